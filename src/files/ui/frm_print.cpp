/*
 * Turns the chosen entry and sort order into a printout composed in a hidden rich-text box, or the
 * contacts into an HTML page. ShowModal builds the dialog and Form_Load fills the list and
 * preselects a row; from then on each change of selection runs cmbRubTip_Click, which keeps the
 * sort options and the HTML button valid for the entry. Handlers ask selectedEntry and not the
 * list itself, because the row of "all" depends on whether the model has an address book.
 * WaitOwner is held from loading until the window is done.
 */
#include "files/ui/frm_print.h"

#include "addressbook/address_book.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "files/address_book_html.h"
#include "files/address_book_printout.h"
#include "files/phonebook_printout.h"
#include "files/ui/html_pictures.h"
#include "link/link_state.h"
#include "platform/user_prompts.h"
#include "printing/ui/print_chooser.h"
#include "printing/ui/print_runs.h"
#include "shell/ui/forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// What WaitOwner holds while this window is open; 0 releases it.
constexpr quint8 PrintWindowOwner = 4;

} // namespace

// Builds the controls only. Captions come from InitLang and the list from Form_Load, so the window
// is of no use until Form_Load has run.
frmPrint::frmPrint(QWidget *owner) : QDialog(owner)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Frame1 = new QGroupBox(this);
    Label1 = new QLabel(Frame1);
    cmbRubTip = new QComboBox(Frame1);
    Label2 = new QLabel(Frame1);
    for (auto &opt : optSort)
        opt = new QRadioButton(Frame1);
    chkRosso = new QCheckBox(Frame1);
    auto *grid = new QGridLayout(Frame1);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cmbRubTip, 0, 1);
    grid->addWidget(Label2, 1, 0, Qt::AlignTop);
    auto *sorts = new QVBoxLayout;
    for (QRadioButton *opt : optSort)
        sorts->addWidget(opt);
    grid->addLayout(sorts, 1, 1);
    grid->addWidget(chkRosso, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    pStampa = new QPushButton(this);
    pHTML = new QPushButton(this);
    pAnnulla = new QPushButton(this);
    pStampa->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(pHTML);
    buttons->addStretch(1);
    buttons->addWidget(pStampa);
    buttons->addWidget(pAnnulla);

    // The box the printouts are composed in; never shown.
    Rtf = new QTextEdit(this);
    Rtf->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);

    // This signal also fires when code changes the row. Form_Load relies on that for the
    // preselection and blocks it while filling the list.
    connect(cmbRubTip, &QComboBox::currentIndexChanged, this, [this] { cmbRubTip_Click(); });
    cmbRubTip->installEventFilter(this);
    connect(pStampa, &QPushButton::clicked, this, &frmPrint::pStampa_Click);
    connect(pHTML, &QPushButton::clicked, this, &frmPrint::pHTML_Click);
    connect(pAnnulla, &QPushButton::clicked, this, &frmPrint::pAnnulla_Click);
}

// done() has normally released WaitOwner already; this covers a window destroyed without passing
// through it.
frmPrint::~frmPrint()
{
    WaitOwner = 0;
}

void frmPrint::ShowModal(QWidget *owner, int index)
{
    auto *form = new frmPrint(owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    Forms::slot<frmPrint>() = form;
    form->Form_Load(index);
    // With WA_DeleteOnClose set, exec deletes the form as it returns, so `form` must not be used
    // after this line.
    form->exec();
}

void frmPrint::Form_Load(int index)
{
    WaitOwner = PrintWindowOwner;
    InitLang();
    withAddressBook_ = Modulo1::HasAddressBook();
    // Blocked so that cmbRubTip_Click does not run on a half-filled list.
    cmbRubTip->blockSignals(true);
    cmbRubTip->clear();
    // Rows 0 to 4 are the phonebook memories and the VIP list. With an address book, row 5 is the
    // address book and row 6 "all"; without one, "all" moves up to row 5.
    for (int memory = 0; memory <= PhonebookPrintout::EntryVip; ++memory)
        cmbRubTip->addItem(PbMemoryNames.value(memory));
    if (withAddressBook_)
        cmbRubTip->addItem(Txt(131));
    cmbRubTip->addItem(Txt(18));
    // Adding the first item to an empty list selects row 0 by itself. Going back to -1 makes the
    // preselection below a real change, so the handler runs even when row 0 is wanted.
    cmbRubTip->setCurrentIndex(-1);
    cmbRubTip->blockSignals(false);
    optSort[PhonebookPrintout::ByLocation]->setChecked(true);
    chkRosso->setChecked(false);
    // Only cmbRubTip_Click enables it, for the address book entry. On a model without an address
    // book that entry never occurs, so the button stays disabled.
    pHTML->setEnabled(false);

    int row = index;
    if (!withAddressBook_ && index >= PhonebookPrintout::EntryAddressBook)
        row = PhonebookPrintout::EntryAddressBook; // "All" stands where the address book would
    // Example without an address book: index 6 became row 5, the last of six rows. A negative
    // index is raised to 0.
    cmbRubTip->setCurrentIndex(qBound(0, row, cmbRubTip->count() - 1));

    // Where the box is hidden it also stays unchecked, as set above, so the printouts see false.
    chkRosso->setVisible(!Modulo1::HasCallerGroups());
    // The size must be final before centring, hence after the box is shown or hidden.
    adjustSize();
    Modulo1::CenterForm(this, parentWidget());
}

void frmPrint::InitLang()
{
    setWindowTitle(Txt(551));
    Frame1->setTitle(Txt(552));
    Label1->setText(Txt(553));
    Label2->setText(Txt(554));
    optSort[0]->setText(Txt(555));
    optSort[1]->setText(Txt(556));
    optSort[2]->setText(Txt(557));
    chkRosso->setText(Txt(558));
    pStampa->setText(Txt(559));
    pAnnulla->setText(Txt(560));
    pHTML->setText(QStringLiteral("Genera &HTML"));
}

// Undoes the shift made in Form_Load: without an address book, row 5 is returned as 6. With
// nothing selected the result is -1, which matches no branch of cmbRubTip_Click.
int frmPrint::selectedEntry() const
{
    const int row = cmbRubTip->currentIndex();
    if (!withAddressBook_ && row == PhonebookPrintout::EntryAddressBook)
        return PhonebookPrintout::EntryAll;
    return row;
}

int frmPrint::sortChoice() const
{
    for (int i = 0; i < int(optSort.size()); ++i)
        if (optSort[size_t(i)]->isChecked())
            return i;
    return PhonebookPrintout::ByLocation;
}

void frmPrint::cmbRubTip_Click()
{
    const int entry = selectedEntry();
    if (entry >= PhonebookPrintout::EntrySim && entry <= PhonebookPrintout::EntryVip) {
        for (QRadioButton *opt : optSort)
            opt->setEnabled(true);
        if (withAddressBook_)
            pHTML->setEnabled(false);
    } else if (entry == PhonebookPrintout::EntryAddressBook) {
        // The choice is moved before the button is disabled: a disabled button keeps its check,
        // and sortChoice would go on returning it.
        if (optSort[PhonebookPrintout::ByNumber]->isChecked())
            optSort[PhonebookPrintout::ByLocation]->setChecked(true);
        optSort[PhonebookPrintout::ByLocation]->setEnabled(true);
        optSort[PhonebookPrintout::ByName]->setEnabled(true);
        optSort[PhonebookPrintout::ByNumber]->setEnabled(false);
        pHTML->setEnabled(true);
    } else if (entry == PhonebookPrintout::EntryAll) {
        if (withAddressBook_) {
            // With an address book, "all" is sorted by name whatever was chosen before. Without
            // one, sorting by number stays possible and only a choice of location is replaced.
            optSort[PhonebookPrintout::ByName]->setChecked(true);
            optSort[PhonebookPrintout::ByNumber]->setEnabled(false);
            pHTML->setEnabled(false);
        } else {
            if (optSort[PhonebookPrintout::ByLocation]->isChecked())
                optSort[PhonebookPrintout::ByName]->setChecked(true);
            optSort[PhonebookPrintout::ByNumber]->setEnabled(true);
        }
        optSort[PhonebookPrintout::ByLocation]->setEnabled(false);
        optSort[PhonebookPrintout::ByName]->setEnabled(true);
    }
}

void frmPrint::pStampa_Click()
{
    const int entry = selectedEntry();
    if (withAddressBook_ && entry == PhonebookPrintout::EntryAddressBook) {
        StampaRubInd();
        return;
    }
    const QList<PhonebookEntry> rows = PhonebookPrintout::gather(entry);
    // Only an empty VIP list stops here with a message; other entries are composed even with no
    // rows.
    if (entry == PhonebookPrintout::EntryVip && rows.isEmpty()) {
        Prompts::MsgBox(Txt(19), Prompts::Buttons::Ok, Prompts::Icon::Warning, Modulo1::AppName());
        return;
    }
    PrintRuns::fill(Rtf, PhonebookPrintout::compose(entry, rows, sortChoice(), chkRosso->isChecked(), Modulo1::AppName()));
    // A cancelled print dialog prints nothing and leaves the window open.
    if (PrintRuns::print(Rtf, this))
        accept();
}

// The printer is chosen before anything is composed, so a cancel costs nothing and leaves the
// window open.
void frmPrint::StampaRubInd()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!PrintChooser::current().choose(printer, false, this))
        return;
    // Any choice but location counts as by name. Number is disabled for this entry, so in practice
    // 0 gives false and 1 gives true.
    const QList<AddressBookEntry> contacts = AddressBookPrintout::ordered(AddressBook, sortChoice() != PhonebookPrintout::ByLocation);
    const QList<QList<PrintRun>> batches =
        AddressBookPrintout::batches(contacts, chkRosso->isChecked(), Modulo1::AppName());
    // The batches go out as one job, each batch from a new page.
    Rtf->clear();
    QTextCursor cursor(Rtf->document());
    for (qsizetype i = 0; i < batches.size(); ++i) {
        // The first batch goes straight into the emptied box; a page break before it would print a
        // blank page.
        if (i == 0) {
            PrintRuns::append(cursor, batches.at(i));
            continue;
        }
        // Only the batch's first line starts a page; the lines after it
        // take the format of the line before, so it is set afterwards.
        cursor.insertBlock(QTextBlockFormat());
        const int start = cursor.position();
        PrintRuns::append(cursor, batches.at(i));
        QTextCursor first(Rtf->document());
        first.setPosition(start);
        QTextBlockFormat pageStart;
        pageStart.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        // Without a selection, merging changes only the block the cursor stands in, the batch's
        // first line.
        first.mergeBlockFormat(pageStart);
    }
    PrintRuns::printDocument(Rtf->document(), printer);
    accept();
}

void frmPrint::pHTML_Click()
{
    GenHtmlRubInd();
}

void frmPrint::GenHtmlRubInd()
{
    const QList<AddressBookEntry> contacts = AddressBookPrintout::ordered(AddressBook, sortChoice() != PhonebookPrintout::ByLocation);
    const QString path = AddressBookHtml::pagePath();
    // A page that cannot be written is reported; no earlier page is opened
    // in its place, and the window stays open.
    if (!AddressBookHtml::write(path, AddressBookHtml::page(contacts, Modulo1::AppName()))) {
        Prompts::MsgBox(Txt(256) + path, Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
        return;
    }
    // The pictures the page shows, where the folder lacks them.
    HtmlPictures::ensure(QFileInfo(path).absolutePath() + QStringLiteral("/img"),
                         QString(Modulo1::AppName()).remove(QStringLiteral("Marenta ")));
    // Opened even if some pictures could not be written, as the result of ensure is not used.
    Modulo1::OpenLocalFile(path);
    accept();
}

void frmPrint::pAnnulla_Click()
{
    reject();
}

// accept, reject and closing the window all end here, so WaitOwner is released on each of these
// ways out.
void frmPrint::done(int result)
{
    WaitOwner = 0;
    QDialog::done(result);
}

bool frmPrint::eventFilter(QObject *watched, QEvent *event)
{
    // The options are set again for the current entry before the list handles the key. If the key
    // then changes the row, currentIndexChanged runs the handler once more.
    if (watched == cmbRubTip && event->type() == QEvent::KeyPress)
        cmbRubTip_Click();
    return QDialog::eventFilter(watched, event);
}
