#include "phonebook/ui/frm_input_voce_rub.h"

#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/selection_refusals.h"
#include "link/ui/frm_wait.h"
#include "phonebook/caller_group_names.h"
#include "phonebook/entry_editor_rules.h"
#include "phonebook/entry_fit.h"
#include "phonebook/free_locations.h"
#include "phonebook/phone_selection.h"
#include "phonebook/group_suffixes.h"
#include "phonebook/numbers_for_phone.h"
#include "phonebook/phonebook_store.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/selected_entry.h"
#include "shell/ui/drawn_icons.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

namespace {

constexpr int EditorOwnerCode = 2;

// The phone did not say which places are free (silent, the link lost, or
// the user cancelled): nothing is written, the user is told why, and the
// editor keeps what was typed.
// Nothing written: the memory the phone refused to select is named, else
// the write could not be sent.
QString notWrittenText()
{
    return SelectionRefusals::Any() ? SelectionRefusals::Text() : Txt(266);
}

std::nullopt_t freePlaceUnknown()
{
    LostAnswers::TellNotDone(notWrittenText(), OperationStop::OfLastCommand());
    return std::nullopt;
}

// The places a typed number takes on the phone (one it cannot take, as
// written without blanks and separators).
int lengthOnPhone(const QString &typed)
{
    return int(Modulo1::CleanNumberForPhone(typed).number.size());
}

int editedMemory()
{
    return qBound(0, int(SyncPhonebookIndex), PbMemoryCount - 1);
}

QLabel *picture(QWidget *parent, int listImage)
{
    auto *label = new QLabel(parent);
    label->setPixmap(DrawnIcons::listImage(listImage).pixmap(16, 16));
    label->setFixedSize(16, 16);
    return label;
}

} // namespace

frmInputVoceRub::frmInputVoceRub(QWidget *parent) : EditorDialog(parent)
{
    setObjectName(QStringLiteral("frmInputVoceRub"));
    setWindowIcon(DrawnIcons::treeImage(13));

    frameContatto = new QGroupBox(this);
    Label1 = new QLabel(frameContatto);
    Label2 = new QLabel(frameContatto);
    Label3 = new QLabel(frameContatto);
    txtNome = new QLineEdit(frameContatto);
    txtNome->setObjectName(QStringLiteral("txtNome"));
    txtNumero = new QLineEdit(frameContatto);
    txtNumero->setObjectName(QStringLiteral("txtNumero"));
    txtMem = new QLineEdit(frameContatto);
    txtMem->setObjectName(QStringLiteral("txtMem"));
    txtMem->setMaximumWidth(txtMem->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    Label1->setBuddy(txtNome);
    Label2->setBuddy(txtNumero);
    Label3->setBuddy(txtMem);

    picVip = new QWidget(frameContatto);
    chkRossa = new QCheckBox(picVip);
    chkRossa->setObjectName(QStringLiteral("chkRossa"));
    labVIP = new QLabel(picVip);
    // The box carries the VIP picture and caption itself, so that a click
    // on the caption ticks it too.
    chkRossa->setIcon(DrawnIcons::listImage(81));
    labVIP->hide();
    auto *vipRow = new QHBoxLayout(picVip);
    vipRow->setContentsMargins(0, 0, 0, 0);
    vipRow->addWidget(chkRossa);
    vipRow->addWidget(labVIP);
    vipRow->addStretch();

    auto *fields = new QGridLayout(frameContatto);
    fields->addWidget(picture(frameContatto, 80), 0, 0);
    fields->addWidget(Label1, 0, 1);
    fields->addWidget(txtNome, 0, 2, 1, 2);
    fields->addWidget(Label2, 1, 1);
    fields->addWidget(txtNumero, 1, 2, 1, 2);
    fields->addWidget(Label3, 2, 1);
    fields->addWidget(txtMem, 2, 2);
    fields->addWidget(picVip, 2, 3);
    labNumero = new QLabel(frameContatto);
    labNumero->setObjectName(QStringLiteral("labNumero"));
    labNumero->setWordWrap(true);
    labNumero->setTextFormat(Qt::PlainText);
    labNumero->hide();
    fields->addWidget(labNumero, 3, 1, 1, 3);
    fields->setColumnStretch(3, 1);

    frameGruppo = new QGroupBox(this);
    auto *options = new QGridLayout(frameGruppo);
    for (int g = 0; g < 9; ++g) {
        optGruppo[g] = new QRadioButton(frameGruppo);
        optGruppo[g]->setObjectName(QStringLiteral("optGruppo(%1)").arg(g));
        IcoGrp[g] = picture(frameGruppo, Modulo1::CallerGroupListImage(g));
        options->addWidget(IcoGrp[g], g, 0);
        options->addWidget(optGruppo[g], g, 1);
    }
    options->setColumnStretch(1, 1);

    pOK = new QPushButton(QStringLiteral("&OK"), this);
    pOK->setObjectName(QStringLiteral("pOK"));
    pOK->setDefault(true);
    pOK->setAutoDefault(true);
    pAnnulla = new QPushButton(this);
    pAnnulla->setObjectName(QStringLiteral("pAnnulla"));
    pAnnulla->setAutoDefault(false);

    connect(chkRossa, &QCheckBox::toggled, this, [this] { chkRossa_Click(); });
    connect(txtNome, &QLineEdit::textChanged, this, [this] { txtNome_Change(); });
    connect(txtNumero, &QLineEdit::textChanged, this, [this] { txtNumero_Change(); });
    connect(pOK, &QPushButton::clicked, this, &frmInputVoceRub::pOK_Click);
    connect(pAnnulla, &QPushButton::clicked, this, &frmInputVoceRub::pAnnulla_Click);

    Form_Load();
}

void frmInputVoceRub::Form_Load()
{
    WaitOwner = EditorOwnerCode;
    WaitOwnerWindows::Register(EditorOwnerCode, this);
    InitLang();
    applyGroupLayout();
    SelectedEntryIndex = qint16(txtMem->text().toInt());
    // The memory's limits stop typing only: a stored name or number that
    // is longer is shown whole, and OK refuses it rather than write it cut.
    const int m = editedMemory();
    if (PbMaxNameLen[m] != 0)
        limitTyping(txtNome, PbMaxNameLen[m], EntryEditor::nameLength);
    // A number's limit counts it as it goes to the phone: blanks and
    // brackets typed take no place.
    if (PbMaxNumberLen[m] != 0)
        limitTyping(txtNumero, PbMaxNumberLen[m], lengthOnPhone);
}

void frmInputVoceRub::InitLang()
{
    frameContatto->setTitle(Txt(826));
    Label1->setText(Txt(543));
    Label2->setText(Txt(544));
    Label3->setText(Txt(545));
    chkRossa->setText(Txt(145));
    labVIP->setText(Txt(145));
    frameGruppo->setTitle(Txt(653));
    for (int g = 0; g < 9; ++g)
        optGruppo[g]->setText(Modulo1::CallerGroupName(g));
    pAnnulla->setText(Txt(523));
}

void frmInputVoceRub::applyGroupLayout()
{
    const bool groups = Modulo1::PhonebookHasGroups();
    picVip->setVisible(!groups);
    picVip->setEnabled(!groups);
    frameGruppo->setVisible(groups);
    frameGruppo->setEnabled(groups);
    const int shown = groups ? (Modulo1::PhonebookGroupField() ? 9 : 5) : 0;
    for (int g = 0; g < 9; ++g) {
        optGruppo[g]->setVisible(g < shown);
        IcoGrp[g]->setVisible(g < shown);
    }
    optGruppo[0]->setChecked(true);

    delete layout();
    auto *buttons = new QBoxLayout(groups ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    buttons->addWidget(pOK);
    buttons->addWidget(pAnnulla);
    auto *window = new QGridLayout(this);
    window->addWidget(frameContatto, 0, 0, 1, 2);
    if (groups) {
        // The group options below the entry, OK and Cancel at their foot.
        window->addWidget(frameGruppo, 1, 0);
        window->addLayout(buttons, 1, 1, Qt::AlignBottom);
    } else {
        window->addLayout(buttons, 1, 1, Qt::AlignRight);
    }
    window->setColumnStretch(0, 1);
    window->setSizeConstraint(QLayout::SetFixedSize);
}

int frmInputVoceRub::visibleGroupOptions() const
{
    if (!frameGruppo->isVisibleTo(this))
        return 0;
    int n = 0;
    for (QRadioButton *option : optGruppo)
        if (option->isVisibleTo(frameGruppo))
            ++n;
    return n;
}

int frmInputVoceRub::chosenGroup() const
{
    for (int g = 0; g < 9; ++g)
        if (optGruppo[g]->isChecked())
            return g;
    return 0;
}

void frmInputVoceRub::ShowModal()
{
    if (QWidget *main = parentWidget())
        Modulo1::CenterForm(this, main);
    DialogClosed = false;
    exec();
}

// --- The VIP mark -------------------------------------------------------------

void frmInputVoceRub::chkRossa_Click()
{
    matchVipMarkToBox();
}

void frmInputVoceRub::txtNome_Change()
{
    chkRossa->setChecked(EntryEditor::hasVipMark(txtNome->text()));
}

void frmInputVoceRub::txtNumero_Change()
{
    const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(txtNumero->text());
    labNumero->setText(cleaned.refused() ? cleaned.refusal : cleaned.note);
    labNumero->setVisible(!labNumero->text().isEmpty());
}

void frmInputVoceRub::matchVipMarkToBox()
{
    const QString name = txtNome->text();
    if (chkRossa->isChecked() && !EntryEditor::hasVipMark(name))
        txtNome->setText(EntryEditor::withVipMark(name, PbMaxNameLen[editedMemory()]));
    else if (!chkRossa->isChecked() && EntryEditor::hasVipMark(name))
        txtNome->setText(EntryEditor::withoutVipMark(name));
}

// --- OK and Cancel ---------------------------------------------------------------

void frmInputVoceRub::pOK_Click()
{
    const QString title = Modulo1::AppNameOf(PhoneModel);
    // The phone is asked once for the whole of OK: a link lost half-way
    // makes the later writes fail, never turns them into changes of the
    // program's tables alone.
    const bool send = Connected;
    const int group = frameGruppo->isEnabled() ? chosenGroup() : 0;

    // 1, 2. Name and number.
    if (!nameAndNumberFit(group, title))
        return;
    // 3. The VIP mark and the box agree.
    if (picVip->isEnabled())
        matchVipMarkToBox();
    // 4 to 9. What is written, and where.
    SelectionRefusals::Begin();
    const std::optional<EntryEditor::WriteOutcome> outcome = writeWhereTyped(entryToWrite(group, send), title);
    if (!outcome)
        return;
    // 10. Done.
    closeAfterWrite(*outcome, title);
}

bool frmInputVoceRub::nameAndNumberFit(int group, const QString &title)
{
    const int m = editedMemory();
    const bool suffixAppended = Modulo1::GroupSuffixCode(group) != 0;
    if (EntryEditor::nameTooLong(txtNome->text(), PbMaxNameLen[m], suffixAppended)) {
        Prompts::MsgBox(Txt(385), Prompts::Buttons::Ok, Prompts::Icon::None, title);
        txtNome->setFocus();
        return false;
    }
    // What is wrong with the number, if anything: why no phone dials it, or
    // its length (the memory's, else the longest number a phone dials), as
    // the write sends it.
    const QString why = PhonebookFit::numberProblem(txtNumero->text(), PbMaxNumberLen[m]);
    if (!why.isEmpty()) {
        Prompts::MsgBox(Txt(386) + QStringLiteral(": ") + why, Prompts::Buttons::Ok, Prompts::Icon::None, title);
        txtNumero->setFocus();
        return false;
    }
    return true;
}

EntryEditor::EntryWrite frmInputVoceRub::entryToWrite(int group, bool send)
{
    EntryEditor::EntryWrite w;
    w.memory = editedMemory();
    w.start = SelectedEntryIndex;
    w.name = Modulo1::NameWithGroupSuffix(txtNome->text(), group);
    w.number = txtNumero->text();
    w.send = send;
    txtMem->setText(txtMem->text().trimmed());
    w.location = txtMem->text();
    w.adding = w.start >= 1 && w.start <= PbMaxLocations && Phonebooks[w.memory][w.start].Pos.isEmpty();
    return w;
}

std::optional<EntryEditor::WriteOutcome> frmInputVoceRub::writeWhereTyped(EntryEditor::EntryWrite w,
                                                                          const QString &title)
{
    const std::optional<int> typed = EntryEditor::typedLocation(w.location);
    // 6. The entry stays where it is.
    if (typed && *typed == w.start && !w.adding)
        return EntryEditor::writeInPlace(w);
    // 7. Another location (or a new entry's), within the memory.
    if (!typed || *typed < 1 || *typed > Modulo1::PbLastLocation(w.memory))
        return std::nullopt;
    // 8. Free, as the phone holds it now: the handset may have taken it
    // since the memory was read.
    if (Phonebooks[w.memory][*typed].Pos.isEmpty()) {
        // The look selects the memory and proves where it looked; the write
        // follows it at once, in the same run.
        const PhoneSelection::Run run;
        const std::optional<int> free = Modulo1::NextFreePhonebookSlotOnPhone(w.memory, *typed - 1, w.send);
        if (!free)
            return freePlaceUnknown();
        if (*free == *typed)
            return EntryEditor::writeElsewhere(w);
        // A new entry at the place proposed goes to the next one free.
        if (w.adding && *typed == w.start) {
            if (*free == 0) {
                Prompts::MsgBox(Txt(101), Prompts::Buttons::Ok, Prompts::Icon::Critical, title);
                return std::nullopt;
            }
            w.location = QString::number(*free);
            w.start = *free;
            txtMem->setText(w.location);
            SelectedEntryIndex = qint16(*free);
            return EntryEditor::writeElsewhere(w);
        }
        // A location the user typed, taken on the handset: as any taken one.
    }
    // 9. Taken: overwrite, move the occupant, or think again.
    return writeOverOccupant(w, Phonebooks[w.memory][*typed], title);
}

std::optional<EntryEditor::WriteOutcome> frmInputVoceRub::writeOverOccupant(const EntryEditor::EntryWrite &w,
                                                                            const PhonebookEntry &occupant,
                                                                            const QString &title)
{
    const Prompts::Answer answer = Prompts::MsgBox(EntryEditor::takenLocationQuestion(w.location, occupant),
                                                   Prompts::Buttons::YesNoCancel, Prompts::Icon::Question, title);
    if (answer == Prompts::Yes)
        return EntryEditor::writeElsewhere(w);
    if (answer != Prompts::No)
        return std::nullopt;
    // The occupant's new place, free on the phone now.
    const std::optional<int> free = Modulo1::NextFreePhonebookSlotOnPhone(w.memory, 1, w.send);
    if (!free)
        return freePlaceUnknown();
    if (*free == 0) {
        Prompts::MsgBox(Txt(483), Prompts::Buttons::Ok, Prompts::Icon::Critical, title);
        return std::nullopt;
    }
    Prompts::MsgBox(EntryEditor::occupantMovedNotice(occupant, *free), Prompts::Buttons::Ok,
                    Prompts::Icon::Information, title);
    return EntryEditor::moveOccupantAndWrite(w, *free);
}

void frmInputVoceRub::closeAfterWrite(EntryEditor::WriteOutcome outcome, const QString &title)
{
    // The sound and the editor closes. A refused write is told (an unknown
    // outcome was told already); the editor keeps the input unless the
    // entry is already written.
    if (outcome == EntryEditor::WriteOutcome::Done) {
        Modulo1::PlaySoundFile(Sound::OkWav);
        accept();
        return;
    }
    if (!LostAnswers::AnyUnknown())
        Prompts::MsgBox(notWrittenText(), Prompts::Buttons::Ok, Prompts::Icon::Critical, title);
    if (outcome == EntryEditor::WriteOutcome::StartNotCleared)
        accept();
}

void frmInputVoceRub::pAnnulla_Click()
{
    reject();
}
