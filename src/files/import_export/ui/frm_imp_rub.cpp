/*
 * Lists the numbers of an exchange file, lets the user tick them, and hands the ticked ones to the
 * phonebook memory chosen in the import/export window. ShowModal builds the window and runs
 * Form_Load, which picks the reader; each reader passes its result to fill, which makes the rows.
 * fill also leaves the refusal and the notes in refused_ and notes_, and Form_Load shows them
 * before the window opens. Each row carries the index of its contact, which countOf uses to tell
 * contacts from numbers. pImporta_Click builds its candidates from the texts in the list, so what
 * the rows show is what is imported.
 */
#include "files/import_export/ui/frm_imp_rub.h"

#include "addressbook/card_fields.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "files/import_export/phonebook_candidates.h"
#include "files/import_export/phonebook_import.h"
#include "files/import_export/ui/frm_ie.h"
#include "platform/user_prompts.h"
#include "shell/main_layout.h"
#include "shell/ui/column_fit.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int NumberRole = Qt::UserRole;
// The record (contact) a row's number belongs to, counted from 0.
constexpr int NumberRecordRole = Qt::UserRole + 1;

} // namespace

frmImpRub::frmImpRub(frmIE *ie) : ImportWindow(ie, QStringLiteral("frmImpRub"))
{
    addInfo(Label2, labFile, "labFile");
    addInfo(Label3, labTot, "labTot");
    addInfo(Label4, labSel, "labSel");
    addInfo(Label5, labMod, "labMod");
    addInfo(Label6, labRub, "labRub");
    // labFile is null until addInfo has run, so this cannot move above it.
    labFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void frmImpRub::ShowModal(frmIE *ie)
{
    auto *window = new frmImpRub(ie);
    if (!window->Form_Load()) {
        delete window;
        return;
    }
    // Started only after a successful load, so a refused window is deleted with its timer not yet
    // started here.
    window->TimerSel->start();
    window->exec();
}

void frmImpRub::InitLang()
{
    setWindowTitle(Txt(151));
    Frame1->setTitle(Txt(171));
    Label2->setText(Txt(172));
    Label3->setText(Txt(173));
    Label4->setText(Txt(174));
    Label5->setText(Txt(159));
    Label6->setText(Txt(175));
    Label1->setText(Txt(176));
    pImporta->setText(Txt(177));
    pAnnulla->setText(Txt(523));
}

bool frmImpRub::Form_Load()
{
    InitLang();
    // The readers take the path from this label, so it must be filled before the switch below.
    labFile->setText(ie_->txtFile[0]->text());
    labMod->setText(ie_->optImpRubAll->isChecked() ? ie_->optImpRubAll->text() : ie_->optImpRubSync->text());
    for (int i = 0; i <= 3; ++i)
        if (ie_->opt1[i]->isChecked()) {
            labRub->setText(ie_->opt1[i]->text());
            break;
        }
    // The format's index picks the reader: 0 a CSV file, 1 a folder of vCards, 2 an LDIF file. Any
    // other index reads nothing.
    switch (ie_->cmbImpRub->currentIndex()) {
    case 0: ImportaRubricaOutlookExpress2(); break;
    case 1: ImportaRubricaVCF(); break;
    case 2: ImportaRubricaNetscape(); break;
    default: break;
    }
    TimerSel_Timer();
    // The refusal is recognised by its text, which fill stored; the results the readers return are
    // not used here.
    if (!refused_.isEmpty()) {
        Prompts::MsgBox(ImportExport::importRefusal() + QStringLiteral("\n\n") + refused_, Prompts::Buttons::Ok,
                        Prompts::Icon::Critical, Modulo1::AppNameOf(PhoneModel));
        return false;
    }
    if (!notes_.isEmpty())
        CardFields::tell(notes_, Modulo1::AppNameOf(PhoneModel));
    // Centred last, because fill may have widened the window for the notes.
    if (QWidget *over = parentWidget())
        Modulo1::CenterForm(this, over);
    return true;
}

int frmImpRub::destination() const
{
    for (int i = 0; i <= 3; ++i)
        if (ie_->opt1[i]->isChecked())
            return i;
    return -1;
}

bool frmImpRub::fill(const ImportExport::PhonebookCandidates &read)
{
    // The rows as the destination memory will take them: the user sees the
    // shortened names and why a row starts unticked before anything is put.
    ImportExport::PhonebookCandidates rows = read;
    // Works on the copy and before any item is made, so that names, notes and ticks below already
    // fit the chosen memory.
    ImportExport::fitToMemory(rows, destination());
    Lista->clear();
    Lista->setHeaderLabels({Txt(6), Txt(7), Txt(412)});
    ColumnFit::setGivenWidth(Lista, 0, 2600 / Shell::TwipsPerPixel);
    ColumnFit::setGivenWidth(Lista, 1, 2300 / Shell::TwipsPerPixel);
    QList<QTreeWidgetItem *> items;
    // Starts at -1 so that the first row without a counter becomes record 0. Rows whose counters
    // are empty, filled, empty get the records 0, 0 and 1.
    int record = -1;
    for (const ImportExport::PhonebookCandidate &c : rows.rows) {
        // A note that begins with why (not with the number as written, which
        // stays as it was: "tel:863-1234 → ...") begins with a capital
        // letter: "Not a phone number", "Name shortened ...".
        const bool sentence = !c.note.isEmpty() && (c.change.isEmpty() || !c.note.startsWith(c.change));
        const QString note = sentence ? c.note.at(0).toUpper() + c.note.mid(1) : c.note;
        auto *item = new QTreeWidgetItem({c.name, c.number, note});
        // A record's first number has no counter; its further ones have.
        if (c.counter.isEmpty())
            ++record;
        item->setData(0, NumberRecordRole, record);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, c.valid ? Qt::Checked : Qt::Unchecked);
        item->setData(1, NumberRole, c.number);
        // The tip: the CSV column the number came from (the kind of its own
        // a card or an LDIF record names), and the note.
        QStringList tip;
        if (!c.tip.isEmpty())
            tip << c.tip;
        if (!note.isEmpty())
            tip << note;
        if (!c.tip.isNull() || !c.note.isEmpty())
            for (int column = 0; column < 3; ++column)
                item->setToolTip(column, tip.join(u'\n'));
        items.append(item);
    }
    // The items are gathered first and added in one call, which spares the tree an update for each
    // row.
    Lista->addTopLevelItems(items);
    ColumnFit::fit(Lista);
    // Room for the notes beside the names and numbers, as far as the screen allows.
    int noteWidth = 0;
    for (const ImportExport::PhonebookCandidate &c : rows.rows)
        noteWidth = qMax(noteWidth, Lista->fontMetrics().horizontalAdvance(c.note));
    if (noteWidth > 0) {
        // The two given column widths, the widest note and 16 average characters to spare. With
        // notes of 120 and 200 pixels and an average character of 7, this asks for 200 + 112
        // pixels beside the first two columns.
        widenTo((2600 + 2300) / Shell::TwipsPerPixel + noteWidth + 16 * Lista->fontMetrics().averageCharWidth());
    }
    refused_ = rows.problem;
    notes_ = rows.notes;
    return rows.ok;
}

bool frmImpRub::ImportaRubricaOutlookExpress2()
{
    return fill(ImportExport::readPhonebookCsv(labFile->text()));
}

bool frmImpRub::ImportaRubricaVCF()
{
    return fill(ImportExport::readPhonebookVCardFolder(labFile->text()));
}

bool frmImpRub::ImportaRubricaNetscape()
{
    return fill(ImportExport::readPhonebookLdif(labFile->text()));
}


QString frmImpRub::countOf(const QList<const QTreeWidgetItem *> &rows) const
{
    // A set, so a contact with several numbers counts once. Rows of the records 0, 0 and 1 give 2
    // contacts and 3 numbers, and the bracket is added; with one number each, the contact count
    // stands alone.
    QSet<int> records;
    for (const QTreeWidgetItem *row : rows)
        records.insert(row->data(0, NumberRecordRole).toInt());
    QString count = QString::number(records.size());
    if (rows.size() > records.size())
        count += QStringLiteral(" (") + QString::number(rows.size()) + Txt(105) + u')';
    return count;
}

void frmImpRub::pImporta_Click()
{
    const int selected = beginImport();
    const int memory = destination();
    QList<ImportExport::PhonebookCandidate> ticked;
    for (int i = 0; i < Lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = Lista->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) {
            ImportExport::PhonebookCandidate row;
            // Taken from the cells, so the name goes in as fitToMemory left it.
            row.name = item->text(0);
            row.number = item->text(1);
            row.valid = true;
            ticked.append(row);
        }
    }
    const ImportExport::PhonebookImportResult result = ImportExport::importIntoPhonebook(
        ticked, memory, ie_->optImpRubSync->isChecked(), [this](int n) { PBar->setValue(n); });
    // Comes last, since the window closes once the import is done. The number ticked at the start
    // goes along with the number imported, for the summary.
    endImport(result.full, result.imported, selected, ImportExport::notYetOnPhoneNote(), result.passedOver);
}
