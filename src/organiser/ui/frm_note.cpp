/*
 * Lets the user edit one note and turns the controls back into an organiser item on OK. The
 * constructor builds and connects the controls, then runs Form_Load, which sets the captions and
 * the length limit for PhoneModel. Text changes go through txtTesto_Change, which holds the text
 * to limit_ and refreshes the counter, with shown_ as the text accepted last. pOK_Click gathers
 * the controls into a NoteEditor::Values and leaves storing, sending and closing to storeItem in
 * the base class.
 */
#include "organiser/ui/frm_note.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "link/link_state.h"
#include "organiser/irmc_organiser_store.h"
#include "organiser/note_editor_rules.h"
#include "organiser/organiser_item_commands.h"
#include "shell/ui/drawn_icons.h"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextCursor>

#include <algorithm>

frmNote::frmNote(QWidget *parent) : OrganiserEditor(parent)
{
    setObjectName(QStringLiteral("frmNote"));
    setWindowIcon(DrawnIcons::treeImage(106));

    FrameGenerale = new QGroupBox(this);
    Label4 = new QLabel(FrameGenerale);
    txtTesto = new QPlainTextEdit(FrameGenerale);
    txtTesto->setObjectName(QStringLiteral("txtTesto"));
    // Tab moves the focus to the next control instead of being typed into the note.
    txtTesto->setTabChangesFocus(true);
    watchTextBox(txtTesto);
    const QFontMetrics fm(txtTesto->font());
    txtTesto->setMinimumSize(fm.horizontalAdvance(QString(34, u'x')), fm.lineSpacing() * 5 + 12);
    Label7 = new QLabel(FrameGenerale);
    labChUsati = new QLabel(QStringLiteral("0"), FrameGenerale);
    labChUsati->setObjectName(QStringLiteral("labChUsati"));
    Label3 = new QLabel(FrameGenerale);
    chkRis = new QCheckBox(FrameGenerale);
    chkRis->setObjectName(QStringLiteral("chkRis"));
    Label1 = new QLabel(FrameGenerale);
    labDataC = new QLabel(QStringLiteral("00/00/0000 00.00.00"), FrameGenerale);
    labDataC->setObjectName(QStringLiteral("labDataC"));
    Label2 = new QLabel(FrameGenerale);
    labDataM = new QLabel(QStringLiteral("00/00/0000 00.00.00"), FrameGenerale);
    labDataM->setObjectName(QStringLiteral("labDataM"));

    auto *general = new QGridLayout(FrameGenerale);
    general->addWidget(Label4, 0, 0, 1, 2);
    general->addWidget(txtTesto, 1, 0, 1, 4);
    general->addWidget(Label7, 2, 2, Qt::AlignRight);
    general->addWidget(labChUsati, 2, 3, Qt::AlignRight);
    general->addWidget(Label3, 3, 0);
    general->addWidget(chkRis, 3, 1);
    general->addWidget(Label1, 4, 0);
    general->addWidget(labDataC, 4, 1, 1, 3);
    general->addWidget(Label2, 5, 0);
    general->addWidget(labDataM, 5, 1, 1, 3);
    general->setColumnStretch(1, 1);

    QBoxLayout *buttons = okAndCancel(pOK, pAnnulla, QStringLiteral("OK"), Qt::Horizontal);

    auto *window = new QGridLayout(this);
    window->addWidget(FrameGenerale, 0, 0);
    window->addLayout(buttons, 1, 0);
    // The window takes its size from the layout and the user cannot resize it.
    window->setSizeConstraint(QLayout::SetFixedSize);

    connect(txtTesto, &QPlainTextEdit::textChanged, this, &frmNote::txtTesto_Change);
    connect(pOK, &QPushButton::clicked, this, &frmNote::pOK_Click);
    connect(pAnnulla, &QPushButton::clicked, this, &frmNote::pAnnulla_Click);

    // Comes last because InitLang writes to the controls made above, the Cancel button from
    // okAndCancel included.
    Form_Load();
}

void frmNote::Form_Load()
{
    InitLang();
    limit_ = NoteEditor::textLimit(PhoneModel);
    // Sized once the captions are in, since they decide the width, and centred after that.
    adjustSize();
    if (QWidget *main = parentWidget())
        Modulo1::CenterForm(this, main);
}

void frmNote::InitLang()
{
    FrameGenerale->setTitle(Txt(534));
    Label4->setText(withColon(Txt(302)));
    Label3->setText(withColon(Txt(866)));
    Label1->setText(Txt(867));
    Label2->setText(Txt(868));
    Label7->setText(Txt(582));
    pAnnulla->setText(Txt(523));
}

void frmNote::txtTesto_Change()
{
    // The box takes no more than the limit, counted as the note is stored
    // (CR LF for each line break): what typing or pasting adds beyond it
    // is cut off, the cursor kept where it was. A text the program put in
    // stays whole and may only get shorter.
    const QString text = txtTesto->toPlainText();
    const int stored = NoteEditor::storedLength(text);
    // With a limit of 150 and a stored note of 170, typing one character gives 171: more than
    // both, so it is cut back to a room of 170. Deleting down to 165 passes, but shown_ is then
    // 165 and the next character is cut again.
    if (!keepWhole_ && stored > limit_ && stored > NoteEditor::storedLength(shown_)) {
        const int room = std::max(limit_, NoteEditor::storedLength(shown_));
        const QString fitting = NoteEditor::fittingText(text, room);
        QTextCursor cursor = txtTesto->textCursor();
        const int position = qMin(cursor.position(), int(fitting.size()));
        // Keeps setPlainText from calling this handler again; signals are back on when the block
        // ends.
        const QSignalBlocker quiet(txtTesto);
        txtTesto->setPlainText(fitting);
        cursor = txtTesto->textCursor();
        cursor.setPosition(position);
        txtTesto->setTextCursor(cursor);
    }
    // Read from the box again because the text may just have been cut. It is the measure for the
    // next change.
    shown_ = txtTesto->toPlainText();
    labChUsati->setText(NoteEditor::counterText(NoteEditor::storedLength(shown_), limit_));
}

void frmNote::setNoteText(const QString &boxText)
{
    // textChanged runs inside setPlainText, so the flag covers just this one change, and shown_
    // then holds the whole text.
    keepWhole_ = true;
    txtTesto->setPlainText(boxText);
    keepWhole_ = false;
}

void frmNote::Sel(const QString &number)
{
    setNoteText(number);
}


void frmNote::pOK_Click()
{
    if (okRunning_)
        return;
    okRunning_ = true;
    const auto done = qScopeGuard([this] { okRunning_ = false; });
    const QString now = NoteEditor::labelOf(QDateTime::currentDateTime());
    // An existing note keeps the creation time its label shows, which is read back from the label
    // below.
    if (OrganiserCommands::targetOf(tagNumber()).isNew)
        labDataC->setText(now);
    labDataM->setText(now);
    NoteEditor::Values v;
    v.text = txtTesto->toPlainText();
    v.confidential = chkRis->isChecked();
    v.created = labDataC->text();
    v.modified = labDataM->text();
    // Polling stays off while the item is stored and sent; the guard turns it on again whichever
    // way storeItem ends.
    PollAllowed = false;
    const auto polling = qScopeGuard([] { PollAllowed = true; });
    // storeItem calls both functions before it returns, so v is still alive when the first one
    // reads it through the reference.
    storeItem([&v](OrganiserItem &item) { NoteEditor::apply(v, item); },
              [](int index) { return OrganiserIrMC::WriteEntry(index, Connected, Connected, true); });
}

void frmNote::pAnnulla_Click()
{
    reject();
}
