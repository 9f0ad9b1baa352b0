/*
 * Lists the contacts of an exchange file and puts the ticked ones into the address book. Form_Load
 * runs the reader for the chosen format; a CSV file first passes through a window that maps its
 * columns to fields. All three readers end in listContacts, which moves the contacts into records_
 * and has listRecord make a row for each. A row holds only its contact's index, so records_ and
 * the list must be emptied and filled together. pImporta_Click takes the contacts from records_ by
 * that index, and the cells serve for display.
 */
#include "files/import_export/ui/frm_imp_rub_ind.h"

#include "addressbook/card_fields.h"
#include "addressbook/card_numbers.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "files/import_export/import_files.h"
#include "files/import_export/phonebook_import.h"
#include "files/import_export/ui/frm_ie.h"
#include "files/import_export/ui/frm_pre_imp_rub_ind.h"
#include "platform/user_prompts.h"
#include "shell/main_layout.h"
#include "shell/ui/column_fit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Kept in column 0 of a row: the index of its contact in records_.
constexpr int RecordRole = Qt::UserRole;
// Text 412 "Note".
constexpr int NoteText = 412;
// More columns than any address book has: a header beyond it is not one.
constexpr int MaxCsvColumns = 256;

// Text 327 "Yes": the VIP column marks a VIP contact, and is empty for the others.
constexpr int YesText = 327;

QString vipMark(bool value)
{
    return value ? Txt(YesText) : QString();
}

// The list's columns: caption and the value of a record.
struct Column {
    QString caption;
    // A plain function pointer, so the lambdas below cannot capture anything.
    QString (*value)(const AddressBookEntry &);
};

// InitList takes the captions from here and listRecord the values, both with irmc_, so the two
// stay in step. There are 14 columns, or 16 with irmc, which adds a second fax and a second e-mail
// and shows the group in place of the VIP mark. The note column is not among them; both callers
// append it.
QList<Column> columnsFor(bool irmc)
{
    using E = AddressBookEntry;
    QList<Column> c = {
        {Txt(132), [](const E &e) { return e.Cognome; }}, {Txt(133), [](const E &e) { return e.Nome; }},
        {Txt(134), [](const E &e) { return e.NumCasa; }}, {Txt(135), [](const E &e) { return e.NumLavoro; }},
        {Txt(136), [](const E &e) { return e.NumCell; }}, {Txt(137), [](const E &e) { return e.NumFax; }},
    };
    if (irmc)
        c << Column{Txt(137) + QStringLiteral(" (2)"), [](const E &e) { return e.NumFax2; }};
    c << Column{Txt(138), [](const E &e) { return e.Via; }} << Column{Txt(139), [](const E &e) { return e.Citta; }}
      << Column{Txt(140), [](const E &e) { return e.CAP; }} << Column{Txt(141), [](const E &e) { return e.Stato; }}
      << Column{Txt(142), [](const E &e) { return e.Ditta; }} << Column{Txt(143), [](const E &e) { return e.Email; }};
    if (irmc)
        c << Column{Txt(143) + QStringLiteral(" (2)"), [](const E &e) { return e.Email2; }};
    c << Column{Txt(144), [](const E &e) { return e.URL; }};
    if (irmc)
        c << Column{Txt(653), [](const E &e) { return e.NomeGruppo; }};
    else
        c << Column{Txt(145), [](const E &e) { return vipMark(e.VIP); }};
    return c;
}

} // namespace

// irmc_ is set once here, so the columns, the readers and the import of one window all work with
// the same value.
frmImpRubInd::frmImpRubInd(frmIE *ie) : ImportWindow(ie, QStringLiteral("frmImpRubInd")), irmc_(Modulo1::UsesIrMC())
{
    addInfo(Label2, labFile, "labFile");
    addInfo(Label5, labMod, "labMod");
    addInfo(Label3, labTot, "labTot");
    addInfo(Label4, labSel, "labSel");
    Lista->setMinimumSize(640, 240);
    // Every number beside its change, read as it is, never cut.
    ColumnFit::keepTextsWhole(Lista);
}

void frmImpRubInd::ShowModal(frmIE *ie)
{
    auto *window = new frmImpRubInd(ie);
    if (!window->Form_Load()) {
        delete window;
        return;
    }
    window->TimerSel->start();
    window->exec();
}

void frmImpRubInd::InitLang()
{
    setWindowTitle(Txt(178));
    Frame1->setTitle(Txt(171));
    Label2->setText(Txt(172));
    Label5->setText(Txt(159));
    Label3->setText(Txt(173));
    Label4->setText(Txt(174));
    Label1->setText(Txt(176));
    pImporta->setText(Txt(177));
    pAnnulla->setText(Txt(523));
}

bool frmImpRubInd::Form_Load()
{
    InitLang();
    // Centred before the file is read, because the column mapping window of a CSV import is in
    // turn centred on this one.
    if (QWidget *over = parentWidget())
        Modulo1::CenterForm(this, over);
    // Lets pending events be handled before the read, which holds up the event loop.
    QCoreApplication::processEvents();
    labFile->setText(ie_->txtFile[0]->text());
    labMod->setText(ie_->optImpRubAll->isChecked() ? ie_->optImpRubAll->text() : ie_->optImpRubSync->text());
    // Stays false for a format without a reader, which then ends in the refusal below.
    bool read = false;
    switch (ie_->cmbImpRub->currentIndex()) {
    case 0: read = ImportaRubricaOutlookExpress(); break;
    case 1: read = ImportaRubricaVCF(); break;
    case 2: read = ImportaRubricaNetscape(); break;
    default: break;
    }
    TimerSel_Timer();
    fitColumns();
    const QString title = Modulo1::AppNameOf(PhoneModel);
    if (!read) {
        QString text = ImportExport::importRefusal();
        if (!problem_.isEmpty())
            text += QStringLiteral("\n\n") + problem_;
        Prompts::MsgBox(text, Prompts::Buttons::Ok, Prompts::Icon::Critical, title);
        return false;
    }
    if (!skipped_.isEmpty())
        CardFields::tell(skipped_, title, details_);
    return true;
}

// Every reader calls this first: rows and records_ are emptied together, since a row left behind
// would point at another contact or none.
void frmImpRubInd::InitList()
{
    Lista->clear();
    QStringList captions;
    for (const Column &c : columnsFor(irmc_))
        captions << c.caption;
    // Last, the note: how a number goes to the phone, or why it cannot.
    captions << Txt(NoteText);
    Lista->setHeaderLabels(captions);
    for (int i = 0; i < captions.size(); ++i)
        ColumnFit::setGivenWidth(Lista, i, 1000 / Shell::TwipsPerPixel);
    working = AddressBookEntry{};
    records_.clear();
}

void frmImpRubInd::AddToList()
{
    // The contact is moved out, so working is set afresh before its next use. The new row gets the
    // last index: the third contact is listed as 2.
    records_.append(std::move(working));
    working = AddressBookEntry{};
    listRecord(records_.size() - 1);
}

void frmImpRubInd::listRecord(qsizetype index)
{
    // A reference into records_, not a copy: whatever clean changes in the contact is what the row
    // shows and what the import later takes.
    AddressBookEntry &record = records_[index];
    // The numbers as they go to the phone; a contact with one no phone
    // dials starts unticked, with why.
    const CardNumbers::Told told = CardNumbers::clean(record, false);
    QStringList texts;
    for (const Column &c : columnsFor(irmc_))
        texts << c.value(record);
    // Changes come before refusals, separated by semicolons in the cell and set on lines of their
    // own in the tip.
    const QString note = (told.changes + told.refusals).join(QStringLiteral("; "));
    texts << note;
    auto *item = new QTreeWidgetItem(texts);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    if (!note.isEmpty())
        for (int column = 0; column < texts.size(); ++column)
            item->setToolTip(column, (told.changes + told.refusals).join(u'\n'));
    const bool all = ie_->optImpRubAll->isChecked();
    // A refused number unticks the contact in either mode. Otherwise the "all" mode ticks everyone
    // without looking up names, and the other mode ticks only contacts whose name is not there
    // yet.
    const bool ticked = (all || !ImportExport::namesAlreadyThere(record)) && told.refusals.isEmpty();
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    item->setData(0, RecordRole, QVariant::fromValue(int(index)));
    Lista->addTopLevelItem(item);
}

void frmImpRubInd::fitColumns()
{
    ColumnFit::fit(Lista);
    // As wide as the columns ask, as far as the screen allows; beyond that
    // the list scrolls sideways.
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    widenTo(ColumnFit::wholeWidth(Lista) + margins.left() + margins.right());
}

// Stores the field chosen for each CSV column and marks the mapping as confirmed.
// ImportaRubricaOutlookExpress goes on only if this was called while the mapping window was open.
void frmImpRubInd::setVett(const QList<int> &columnFields)
{
    columnFields_ = columnFields;
    mapConfirmed_ = true;
}

bool frmImpRubInd::ImportaRubricaOutlookExpress()
{
    InitList();
    ImportExport::CsvTable table = ImportExport::readAddressBookCsv(labFile->text());
    problem_ = table.problem;
    if (!table.ok)
        return false;
    // Checked before the mapping window is built from the titles: 256 columns pass, 257 are
    // refused with a reason.
    if (table.titles.size() > MaxCsvColumns) {
        problem_ = ImportFiles::tooManyColumns(labFile->text(), MaxCsvColumns);
        return false;
    }
    // Cleared before the window opens, so that only a confirmation given in this run counts.
    mapConfirmed_ = false;
    auto *mapping = new frmPreImpRubInd(this, table.titles, table.layout);
    Modulo1::CenterForm(mapping, this);
    mapping->exec();
    if (!mapConfirmed_)
        return false;
    // (The file's rows are let go as their contacts are made.)
    return listContacts(ImportExport::csvContacts(std::move(table), columnFields_, irmc_));
}

bool frmImpRubInd::listContacts(ImportExport::ContactRows rows)
{
    // The reason is stored before the test of ok, since Form_Load needs it for the message when
    // the read failed.
    problem_ = rows.problem;
    skipped_ = std::move(rows.skipped);
    details_ = std::move(rows.details);
    if (!rows.ok)
        return false;
    // The reader's contacts are the rows' records: one copy of each.
    records_ = std::move(rows.contacts);
    for (qsizetype i = 0; i < records_.size(); ++i)
        listRecord(i);
    return true;
}

bool frmImpRubInd::ImportaRubricaVCF()
{
    InitList();
    return listContacts(ImportExport::readAddressBookVCardFolder(labFile->text(), irmc_));
}

bool frmImpRubInd::ImportaRubricaNetscape()
{
    InitList();
    return listContacts(ImportExport::readAddressBookLdif(labFile->text(), irmc_));
}


void frmImpRubInd::pImporta_Click()
{
    const int selected = beginImport();
    // Copies of the ticked contacts in list order; records_ itself stays as it is.
    QList<AddressBookEntry> ticked;
    for (int i = 0; i < Lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = Lista->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            ticked.append(records_.value(item->data(0, RecordRole).toInt()));
    }
    const ImportExport::AddressBookImportResult result =
        ImportExport::importIntoAddressBook(ticked, irmc_, [this](int n) { PBar->setValue(n); });
    endImport(result.full, result.imported, selected, ImportExport::notYetOnPhoneNote());
}
