/*
 * Builds the window that the contact editors share and carries text between its boxes and an
 * AddressBookEntry. The constructor's `extended` flag decides whether the second fax and e-mail
 * boxes exist; later code tests those pointers instead of the flag. fillTexts, storeTexts and
 * restoreTexts pair boxes with contact fields purely by position, through the parallel lists of
 * textBoxes() and fieldsOf(). Once saveTextTags has run, each box also carries a saved copy of its
 * text, which restoreTexts can put back into a contact. numbersDialable has to pass before
 * storeTexts, which rewrites the numbers without telling the user anything.
 */
#include "addressbook/ui/contact_editor_base.h"

#include "addressbook/card_numbers.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "link/link_state.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// A dynamic Qt property on each text box, separate from the window's own Tag member.
const char *const TagProperty = "Tag";

// The label keys of labRID 0 to 13 and 16 (14 and 15 are 137 and 143 with " (2)").
constexpr int LabelKeys[13] = {132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144};

} // namespace

// Creates the shared controls, but gives a grid to FrameCont, FrameInd and FrameInfo alone.
// FrameNum's boxes, labRID 2 to 5 and 14, labNumbers and the two buttons are created here without
// being placed in a layout.
ContactEditorBase::ContactEditorBase(bool extended, const QString &objectName)
{
    setObjectName(objectName);

    FrameCont = new QGroupBox(this);
    FrameInd = new QGroupBox(this);
    FrameNum = new QGroupBox(this);
    FrameInfo = new QGroupBox(this);
    FrameCont->setObjectName(QStringLiteral("FrameCont"));
    FrameInd->setObjectName(QStringLiteral("FrameInd"));
    FrameNum->setObjectName(QStringLiteral("FrameNum"));
    FrameInfo->setObjectName(QStringLiteral("FrameInfo"));

    // Labels 13 and 16 belong to the editors' own controls.
    for (std::size_t i = 0; i < labRID.size(); ++i) {
        // A skipped entry stays null, so code that runs over labRID must test these four before
        // using them.
        if (i == 13 || i == 16 || (!extended && (i == 14 || i == 15)))
            continue;
        labRID[i] = newLabel(int(i));
    }

    // Created in the tab order of the window.
    txtCognome = newBox(FrameCont, "txtCognome", 24);
    txtNome = newBox(FrameCont, "txtNome", 16);
    txtVia = newBox(FrameInd, "txtVia", 40);
    txtCitta = newBox(FrameInd, "txtCitta", 16);
    txtCAP = newBox(FrameInd, "txtCAP", 8);
    txtStato = newBox(FrameInd, "txtStato", 16);
    txtNumCasa = newBox(FrameNum, "txtNumCasa", 40);
    // Qt's default tab order is the order of creation, so these branches decide whether Tab
    // reaches txtNumLavoro or txtNumCell first. The order in textBoxes() does not depend on it.
    if (extended) {
        txtNumLavoro = newBox(FrameNum, "txtNumLavoro", 40);
        txtNumCell = newBox(FrameNum, "txtNumCell", 40);
    } else {
        txtNumCell = newBox(FrameNum, "txtNumCell", 40);
        txtNumLavoro = newBox(FrameNum, "txtNumLavoro", 40);
    }
    txtNumFax = newBox(FrameNum, "txtNumFax", 40);
    if (extended)
        txtNumFax2 = newBox(FrameNum, "txtNumFax2", 40);
    txtDitta = newBox(FrameInfo, "txtDitta", 16);
    txtEmail = newBox(FrameInfo, "txtEmail", 40);
    if (extended)
        txtEmail2 = newBox(FrameInfo, "txtEmail2", 40);
    txtURL = newBox(FrameInfo, "txtURL", 40);

    auto *cont = new QGridLayout(FrameCont);
    addField(cont, 0, 0, labRID[0], txtCognome);
    addField(cont, 0, 2, labRID[1], txtNome);

    auto *ind = new QGridLayout(FrameInd);
    // Placed by hand because txtVia spans columns 1 to 3, the width of the two label and box pairs
    // below it; addField gives a box one column.
    ind->addWidget(labRID[6], 0, 0);
    ind->addWidget(txtVia, 0, 1, 1, 3);
    addField(ind, 1, 0, labRID[7], txtCitta);
    addField(ind, 1, 2, labRID[8], txtCAP);
    addField(ind, 2, 0, labRID[9], txtStato);

    auto *info = new QGridLayout(FrameInfo);
    int row = 0;
    addField(info, row++, 0, labRID[10], txtDitta);
    addField(info, row++, 0, labRID[11], txtEmail);
    // With the second e-mail box the rows are txtDitta 0, txtEmail 1, txtEmail2 2 and txtURL 3;
    // without it txtURL moves up to row 2.
    if (txtEmail2)
        addField(info, row++, 0, labRID[15], txtEmail2);
    addField(info, row, 0, labRID[12], txtURL);

    pOK = new QPushButton(QStringLiteral("&OK"), this);
    pOK->setObjectName(QStringLiteral("pOK"));
    pOK->setDefault(true);
    pAnnulla = new QPushButton(this);
    pAnnulla->setObjectName(QStringLiteral("pAnnulla"));
    // A button in a dialog otherwise becomes the default while it has the focus; this keeps Enter
    // with pOK.
    pAnnulla->setAutoDefault(false);
    connect(pAnnulla, &QPushButton::clicked, this, &ContactEditorBase::pAnnulla_Click);

    labNumbers = new QLabel(FrameNum);
    labNumbers->setObjectName(QStringLiteral("labNumbers"));
    labNumbers->setWordWrap(true);
    // Characters such as "<" in a note are shown as they stand instead of being read as rich text.
    labNumbers->setTextFormat(Qt::PlainText);
    labNumbers->hide();
    // Connected last, because numberBoxes() leaves out boxes that are still null and the slot
    // writes to labNumbers. textChanged also fires when code sets the text, so filling the editor
    // brings the notes up to date too.
    for (const auto &[box, caption] : numberBoxes())
        connect(box, &QLineEdit::textChanged, this, &ContactEditorBase::showNumberNotes);
}

// The blank entry serves just to obtain the captions. inOrder must follow the order of
// CardNumbers::fieldsOf, since caption i goes to box i; a null txtNumFax2 is dropped, leaving four
// pairs instead of five.
QList<std::pair<QLineEdit *, QString>> ContactEditorBase::numberBoxes() const
{
    AddressBookEntry captions;
    const QList<CardNumbers::Field> fields = CardNumbers::fieldsOf(captions);
    QList<std::pair<QLineEdit *, QString>> boxes;
    QLineEdit *const inOrder[] = {txtNumCasa, txtNumLavoro, txtNumCell, txtNumFax, txtNumFax2};
    for (int i = 0; i < 5; ++i)
        if (inOrder[i])
            boxes.append({inOrder[i], fields.at(i).caption});
    return boxes;
}

// Rebuilds the whole text from the number boxes at each change, so a corrected number loses its
// line. A box gives at most one line: its problem if there is one, otherwise its note.
void ContactEditorBase::showNumberNotes()
{
    QStringList lines;
    for (const auto &[box, caption] : numberBoxes()) {
        if (box->text().trimmed().isEmpty())
            continue;
        const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(box->text());
        const QString problem = CardNumbers::problemOf(cleaned);
        if (!problem.isEmpty() || !cleaned.note.isEmpty())
            lines << CardNumbers::line(caption, problem.isEmpty() ? cleaned.note : problem);
    }
    labNumbers->setText(lines.join(u'\n'));
    labNumbers->setVisible(!lines.isEmpty());
}

// Judges the boxes by the same cleaning as showNumberNotes and stops at the first problem. Blank
// boxes pass, and a note without a problem does not hold a number back.
bool ContactEditorBase::numbersDialable()
{
    for (const auto &[box, caption] : numberBoxes()) {
        if (box->text().trimmed().isEmpty())
            continue;
        const QString problem = CardNumbers::problemOf(Modulo1::CleanNumberForPhone(box->text()));
        if (problem.isEmpty())
            continue;
        Prompts::MsgBox(Txt(386) + QStringLiteral(": ") + CardNumbers::line(caption, problem), Prompts::Buttons::Ok,
                        Prompts::Icon::None, Modulo1::AppNameOf(PhoneModel));
        box->setFocus();
        return false;
    }
    return true;
}

// The window is the first parent; adding the label to a frame's grid moves it into that frame. Its
// text comes later, from initLangCommon or the editor itself.
QLabel *ContactEditorBase::newLabel(int index)
{
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("labRID(%1)").arg(index));
    return label;
}

QLineEdit *ContactEditorBase::newBox(QWidget *frame, const char *name, int limit)
{
    auto *box = new QLineEdit(frame);
    box->setObjectName(QLatin1String(name));
    limitTyping(box, limit);
    return box;
}

// Uses two columns, `column` for the label and the next for the box, which takes the spare width;
// a second pair in the same row therefore starts at column 2. The buddy lets a mnemonic in the
// label move the focus to the box.
void ContactEditorBase::addField(QGridLayout *grid, int row, int column, QLabel *label, QLineEdit *box)
{
    label->setBuddy(box);
    grid->addWidget(label, row, column);
    grid->addWidget(box, row, column + 1);
    grid->setColumnStretch(column + 1, 1);
}

// The order must match fieldsOf() entry for entry. The list has 13 boxes, or 15 in the extended
// editor, where index 6 is txtNumFax2 instead of txtVia.
QList<QLineEdit *> ContactEditorBase::textBoxes() const
{
    QList<QLineEdit *> boxes{txtCognome, txtNome, txtNumCasa, txtNumLavoro, txtNumCell, txtNumFax};
    if (txtNumFax2)
        boxes << txtNumFax2;
    boxes << txtVia << txtCitta << txtCAP << txtStato << txtDitta << txtEmail;
    if (txtEmail2)
        boxes << txtEmail2;
    boxes << txtURL;
    return boxes;
}

// Gives an empty string for a box whose Tag was never set, so restoreTexts before saveTextTags
// would blank the contact's fields.
QString ContactEditorBase::tagOf(const QLineEdit *box)
{
    return box->property(TagProperty).toString();
}

void ContactEditorBase::setBoxText(QLineEdit *box, const QString &text)
{
    box->setText(text);
}

void ContactEditorBase::saveTextTags()
{
    for (QLineEdit *box : textBoxes())
        box->setProperty(TagProperty, box->text());
}

namespace {

// The fields of a contact behind the boxes, in the order of textBoxes().
QList<QString *> fieldsOf(AddressBookEntry &e, bool extended)
{
    // The pointers lead into `e` itself and hold only while it stays in place. `extended` must
    // agree with the boxes that exist, or the fields after NumFax shift by one against them.
    QList<QString *> fields{&e.Cognome, &e.Nome, &e.NumCasa, &e.NumLavoro, &e.NumCell, &e.NumFax};
    if (extended)
        fields << &e.NumFax2;
    fields << &e.Via << &e.Citta << &e.CAP << &e.Stato << &e.Ditta << &e.Email;
    if (extended)
        fields << &e.Email2;
    fields << &e.URL;
    return fields;
}

} // namespace

void ContactEditorBase::fillTexts(const AddressBookEntry &e)
{
    // fieldsOf needs an entry it can hand out writable pointers to, and `e` is const.
    AddressBookEntry copy = e;
    const QList<QString *> fields = fieldsOf(copy, txtNumFax2 != nullptr);
    const QList<QLineEdit *> boxes = textBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        setBoxText(boxes.at(i), *fields.at(i));
}

// Overwrites the text fields, with empty strings too, and then cleans the numbers in the entry.
// The boxes keep what was typed, so the two may differ afterwards.
void ContactEditorBase::storeTexts(AddressBookEntry &e) const
{
    const QList<QString *> fields = fieldsOf(e, txtNumFax2 != nullptr);
    const QList<QLineEdit *> boxes = textBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        *fields.at(i) = boxes.at(i)->text();
    // The notes were shown under the boxes; a refused number never gets here.
    CardNumbers::clean(e, false);
}

// Writes the Tags back exactly as saved, without the number cleaning that storeTexts does.
void ContactEditorBase::restoreTexts(AddressBookEntry &e) const
{
    const QList<QString *> fields = fieldsOf(e, txtNumFax2 != nullptr);
    const QList<QLineEdit *> boxes = textBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        *fields.at(i) = tagOf(boxes.at(i));
}

void ContactEditorBase::initLangCommon()
{
    setWindowTitle(Txt(131));
    FrameCont->setTitle(Txt(826));
    FrameInd->setTitle(Txt(149));
    FrameNum->setTitle(Txt(825));
    FrameInfo->setTitle(Txt(827));
    for (int i = 0; i < 13; ++i)
        labRID[i]->setText(Txt(LabelKeys[i]) + u':');
    // Labels 14 and 15 are created together, so one test covers both. They repeat the captions of
    // labels 5 and 11: Txt(137) gives "...:" on label 5 and "... (2):" on label 14.
    if (labRID[14]) {
        labRID[14]->setText(Txt(137) + QStringLiteral(" (2):"));
        labRID[15]->setText(Txt(143) + QStringLiteral(" (2):"));
    }
    pAnnulla->setText(Txt(523));
}

void ContactEditorBase::showAndWait()
{
    if (QWidget *main = parentWidget())
        Modulo1::CenterForm(this, main);
    // Must come before exec(), which blocks until the editor closes; clearing it afterwards would
    // wipe out what was set meanwhile.
    DialogClosed = false;
    exec();
}

// Ends the exec() in showAndWait without touching a contact.
void ContactEditorBase::pAnnulla_Click()
{
    reject();
}
