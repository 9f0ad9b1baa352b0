#pragma once
// The address-book import: the contacts of an Outlook Express CSV file
// (through the column-mapping window), of a folder of vCard files or of an
// LDIF file, one row each with a check box; Import adds the ticked ones to
// the address book as new contacts (in memory only), shows a summary and
// closes this window and the import/export window. A source that cannot be
// read shows the refusal and opens nothing.

#include "files/import_export/address_book_import.h"

#include "files/import_export/ui/import_window.h"


class frmImpRubInd : public ImportWindow
{
    Q_OBJECT

public:
    explicit frmImpRubInd(frmIE *ie);

    static void ShowModal(frmIE *ie);

    // Fills the window; false (after the refusal) when the source failed.
    bool Form_Load();
    void InitLang();
    void InitList();
    bool ImportaRubricaOutlookExpress();
    bool ImportaRubricaVCF();
    bool ImportaRubricaNetscape();
    // Adds the working record as one row (ticked by the mode) and empties it.
    void AddToList();
    // Lists the record of index `index` as one row: its numbers cleaned for
    // the phone in place, ticked by the mode.
    void listRecord(qsizetype index);
    // Fits the columns to their captions and values now.
    void fitColumns();
    // The mapping window's OK: the field each column feeds (-1 for none),
    // of which the column map is made (ImportExport::columnMapOf).
    void setVett(const QList<int> &columnFields);
    void pImporta_Click() override;

    // The record a reader fills for the contact being read.
    AddressBookEntry working;

    QLabel *Label2 = nullptr, *Label5 = nullptr;
    QLabel *labFile = nullptr, *labMod = nullptr;

private:
    // Lists the contacts a reader gave, kept as the rows' records (not
    // copied); false when it failed.
    bool listContacts(ImportExport::ContactRows rows);
    bool irmc_ = false;
    QList<int> columnFields_;
    bool mapConfirmed_ = false;
    QString problem_;
    QStringList skipped_;
    // The whole form of the lines of skipped_ that list only part of their
    // numbers (ContactRows::details).
    QStringList details_;
    // The record of each row, by the row's index (kept in the row).
    QList<AddressBookEntry> records_;
};
