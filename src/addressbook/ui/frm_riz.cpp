/*
 * Builds the contact editor with caller group, birthday and number picking, and moves those values
 * between AddressBook and the widgets. The group's combo index is the group number itself, and its
 * Tag property holds the number the contact came with. EditContact sets that Tag before SaveData,
 * which selects the group from it; pOK_Click then passes commit a store and a restore callback. A
 * picture button goes through pickNum_Click to the installed picker, and Sel writes the choice
 * into the box remembered in pickTarget_.
 */
#include "addressbook/ui/frm_riz.h"

#include "addressbook/caller_groups.h"
#include "addressbook/contact_editing.h"
#include "core/desktop_services.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "phonebook/caller_group_names.h"
#include "platform/sound.h"
#include "shell/ui/drawn_icons.h"
#include "shell/ui/forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int GroupPictureSize = 16;
// Stands for a contact without a birthday: EditContact reads it as an unchecked box and pOK_Click
// writes it for one.
const QString NoBirthday = QStringLiteral("0000-00-00");

QPixmap groupPicture(int group)
{
    return DrawnIcons::listImage(Modulo1::CallerGroupListImage(group)).pixmap(GroupPictureSize, GroupPictureSize);
}

} // namespace

// Returns a reference to one function object shared by all editors, so assigning to the result
// installs a picker. Until then it is empty and tests false.
frmRIz::NumberPicker &frmRIz::numberPicker()
{
    static NumberPicker picker;
    return picker;
}

frmRIz::frmRIz() : ContactEditorBase(true, QStringLiteral("frmRIz"))
{
    // Numbers: one column, a picture button right of each box.
    auto *num = new QGridLayout(FrameNum);
    // The position in this array is the index pickNum_Click receives, so its own array must keep
    // the same order.
    QLineEdit *const numberBoxes[5] = {txtNumCasa, txtNumLavoro, txtNumCell, txtNumFax, txtNumFax2};
    QLabel *const numberLabels[5] = {labRID[2], labRID[3], labRID[4], labRID[5], labRID[14]};
    for (int i = 0; i < 5; ++i) {
        pickNum[i] = new QToolButton(FrameNum);
        pickNum[i]->setObjectName(QStringLiteral("pickNum(%1)").arg(i));
        pickNum[i]->setText(QStringLiteral("..."));
        pickNum[i]->setAutoRaise(true);
        // Keeps the Tab key moving from number box to number box without stopping at the buttons.
        pickNum[i]->setFocusPolicy(Qt::NoFocus);
        addField(num, i, 0, numberLabels[i], numberBoxes[i]);
        // Wide enough for an international mobile number.
        numberBoxes[i]->setMinimumWidth(numberBoxes[i]->fontMetrics().horizontalAdvance(QStringLiteral("+39 333 1234567 8")));
        num->addWidget(pickNum[i], i, 2);
        // i is captured by value, as each button needs its own index after the loop has ended.
        connect(pickNum[i], &QToolButton::clicked, this, [this, i] { pickNum_Click(i); });
    }
    num->addWidget(labNumbers, 5, 0, 1, 3);

    // Misc: the group and the birthday.
    FrameAltro = new QGroupBox(this);
    FrameAltro->setObjectName(QStringLiteral("FrameAltro"));
    labRID[13] = newLabel(13);
    labRID[16] = newLabel(16);
    cmbGruppo = new QComboBox(FrameAltro);
    cmbGruppo->setObjectName(QStringLiteral("cmbGruppo"));
    imgGruppo = new QLabel(FrameAltro);
    imgGruppo->setObjectName(QStringLiteral("imgGruppo"));
    imgGruppo->setFixedSize(GroupPictureSize, GroupPictureSize);
    imgGruppo->setPixmap(groupPicture(0));
    chkCompl = new QCheckBox(FrameAltro);
    chkCompl->setObjectName(QStringLiteral("chkCompl"));
    DCompl = new QDateEdit(FrameAltro);
    DCompl->setObjectName(QStringLiteral("DCompl"));
    DCompl->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DCompl->setCalendarPopup(true);
    DCompl->setDate(QDate(1900, 1, 1));
    labRID[13]->setBuddy(cmbGruppo);
    labRID[16]->setBuddy(chkCompl);
    auto *altro = new QGridLayout(FrameAltro);
    altro->addWidget(labRID[13], 0, 0);
    altro->addWidget(imgGruppo, 0, 1);
    altro->addWidget(cmbGruppo, 0, 2, 1, 2);
    altro->addWidget(labRID[16], 1, 0);
    altro->addWidget(chkCompl, 1, 1);
    altro->addWidget(DCompl, 1, 2);
    altro->setColumnStretch(3, 1);
    altro->setRowStretch(2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pOK);
    buttons->addWidget(pAnnulla);

    auto *window = new QGridLayout(this);
    window->addWidget(FrameCont, 0, 0, 1, 2);
    window->addWidget(FrameInd, 1, 0, 1, 2);
    window->addWidget(FrameNum, 2, 0);
    window->addWidget(FrameAltro, 2, 1);
    window->addWidget(FrameInfo, 3, 0, 1, 2);
    window->addLayout(buttons, 4, 0, 1, 2);
    window->setColumnStretch(0, 3);
    window->setColumnStretch(1, 2);
    window->setSizeConstraint(QLayout::SetFixedSize);

    // Puts the group and birthday widgets into the Tab chain between the second fax number and the
    // company box.
    setTabOrder(txtNumFax2, cmbGruppo);
    setTabOrder(cmbGruppo, chkCompl);
    setTabOrder(chkCompl, DCompl);
    setTabOrder(DCompl, txtDitta);
    setTabOrder(txtURL, pOK);
    setTabOrder(pOK, pAnnulla);

    connect(chkCompl, &QCheckBox::toggled, this, &frmRIz::chkCompl_Click);
    connect(cmbGruppo, &QComboBox::currentIndexChanged, this, &frmRIz::cmbGruppo_Click);
    connect(pOK, &QPushButton::clicked, this, &frmRIz::pOK_Click);
    // Runs after the widgets exist and the signals are connected, because it fills the combo and
    // sets captions on them.
    Form_Load();
}

void frmRIz::Form_Load()
{
    WaitOwner = 0;
    InitLang();
    setMinimumWidth(fontMetrics().averageCharWidth() * 90);
    // Adding the first group to the empty combo makes it current and so runs cmbGruppo_Click.
    // Setting the index to -1 afterwards does not change the picture, which stays that of group 0.
    for (std::size_t g = 0; g < CallerGroups.size(); ++g)
        cmbGruppo->addItem(QIcon(groupPicture(int(g))), CallerGroups[g].Nome);
    // Nothing selected until an opener chooses the group.
    cmbGruppo->setCurrentIndex(-1);
    chkCompl_Click();
    // The buttons follow the picker as it is when this runs, so it has to be installed before the
    // editor is built.
    const bool picker = bool(numberPicker());
    for (QToolButton *button : pickNum)
        button->setEnabled(picker);
}

void frmRIz::InitLang()
{
    initLangCommon();
    FrameAltro->setTitle(Txt(487));
    labRID[13]->setText(Txt(653) + u':');
    labRID[16]->setText(Txt(564) + u':');
    for (QToolButton *button : pickNum)
        button->setToolTip(Txt(35) + QStringLiteral(" ..."));
}

void frmRIz::SaveData()
{
    saveTextTags();
    bool ok = false;
    // Reads the group Tag instead of writing it. A missing, non-numeric or out-of-range Tag
    // selects nothing: with 10 groups listed, 9 is selected but 12 gives -1.
    const int group = cmbGruppo->property("Tag").toString().toInt(&ok);
    cmbGruppo->setCurrentIndex(ok && group >= 0 && group < cmbGruppo->count() ? group : -1);
}

void frmRIz::chkCompl_Click()
{
    DCompl->setEnabled(chkCompl->isChecked());
}

void frmRIz::cmbGruppo_Click()
{
    const int group = cmbGruppo->currentIndex();
    // An index of -1 means no selection and has no picture to show.
    if (group >= 0)
        imgGruppo->setPixmap(groupPicture(group));
}

void frmRIz::pickNum_Click(int index)
{
    QLineEdit *const boxes[5] = {txtNumCasa, txtNumLavoro, txtNumCell, txtNumFax, txtNumFax2};
    if (index < 0 || index >= 5 || !numberPicker())
        return;
    // Remembered before the picker opens, because Sel writes to this box.
    pickTarget_ = boxes[index];
    // Below the box, as the picker stands under the field it fills.
    const QPoint at = pickTarget_->mapToGlobal(QPoint(0, pickTarget_->height() + 20));
    // A picker closed without a choice returns no value, and the box keeps its text.
    if (const std::optional<QString> number = numberPicker()(this, pickTarget_->text(), at))
        Sel(*number);
}

void frmRIz::Sel(const QString &number)
{
    // Null until a picture button has been pressed, in which case the number is dropped.
    if (pickTarget_)
        setBoxText(pickTarget_, number);
}

void frmRIz::pOK_Click()
{
    if (!numbersDialable())
        return;
    ContactEditing::EditorFields fields;
    fields.clearLuidOfNew = true;
    fields.store = [this](AddressBookEntry &e) {
        storeTexts(e);
        // Year first with padded month and day, the fixed positions EditContact cuts apart again:
        // 9 April 1975 becomes 1975-04-09.
        e.Compleanno = chkCompl->isChecked() ? DCompl->date().toString(QStringLiteral("yyyy-MM-dd")) : NoBirthday;
        // With nothing selected the entry keeps its group, so a number the combo does not list
        // survives an edit.
        if (cmbGruppo->currentIndex() >= 0)
            e.Gruppo = quint8(cmbGruppo->currentIndex());
    };
    fields.restore = [this](AddressBookEntry &e) {
        restoreTexts(e);
        bool ok = false;
        const int group = cmbGruppo->property("Tag").toString().toInt(&ok);
        // Accepts whatever fits the quint8 field, not just listed groups, so an unlisted original
        // number can be put back too.
        if (ok && group >= 0 && group <= 255)
            e.Gruppo = quint8(group);
    };
    // Tag holds either an AddressBook index or NewContactTag plus a position. The editor closes
    // only when the outcome is Written.
    if (ContactEditing::commit(Tag.toInt(), fields) == ContactEditing::Outcome::Written) {
        Modulo1::PlaySoundFile(Sound::OkWav);
        accept();
    }
}

void frmRIz::EditContact(int index)
{
    if (index < 0 || index >= AddressBook.size())
        return;
    frmRIz *editor = Forms::instance<frmRIz>();
    const AddressBookEntry &e = AddressBook.at(index);
    editor->fillTexts(e);
    // Must be set before SaveData below, which picks the combo entry from it.
    editor->cmbGruppo->setProperty("Tag", QString::number(e.Gruppo));
    const bool birthday = !e.Compleanno.isEmpty() && e.Compleanno != NoBirthday;
    editor->chkCompl->setChecked(birthday);
    // Set directly because toggled is emitted only when the checked state changes.
    editor->DCompl->setEnabled(birthday);
    // Cuts by position: 1975-04-09 gives 1975, 04 and 09. Text that forms no real date, such as
    // 1975-02-30, shows 1 January 1900 instead.
    const QDate date = birthday ? QDate(e.Compleanno.left(4).toInt(), e.Compleanno.mid(5, 2).toInt(),
                                        e.Compleanno.right(2).toInt())
                                : QDate(1900, 1, 1);
    editor->DCompl->setDate(date.isValid() ? date : QDate(1900, 1, 1));
    editor->setWindowTitle(Txt(114));
    editor->Tag = QString::number(index);
    editor->SaveData();
    editor->showAndWait();
}

void frmRIz::NewContact(int position, int group)
{
    frmRIz *editor = Forms::instance<frmRIz>();
    editor->setWindowTitle(Txt(102));
    editor->Tag = QString::number(ContactEditing::NewContactTag + position);
    // A group outside the list falls back to 0, so a new contact starts with the first group
    // selected.
    editor->cmbGruppo->setCurrentIndex(group >= 0 && group < editor->cmbGruppo->count() ? group : 0);
    editor->showAndWait();
}
