#pragma once
// The address-book import: the contacts of an Outlook Express CSV file
// (through the column-mapping window), of a folder of vCard files or of an
// LDIF file, one row each with a check box; Import adds the ticked ones to
// the address book as new contacts (in memory only), shows a summary and
// closes this window and the import/export window. A source that cannot be
// read shows the refusal and opens nothing.

#include "files/import_export/address_book_import.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class frmIE;

class frmImpRubInd : public QDialog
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
    // Widens the columns to their captions and values.
    void fitColumns();
    // The mapping window's OK.
    void setVett(const ImportExport::ColumnMap &map);
    void TimerSel_Timer();
    void pImporta_Click();
    void pAnnulla_Click();

    // The record a reader fills for the contact being read.
    AddressBookEntry working;

    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QLabel *labFile = nullptr, *labTot = nullptr, *labSel = nullptr, *labMod = nullptr;
    QTreeWidget *Lista = nullptr;
    QProgressBar *PBar = nullptr;
    QPushButton *pImporta = nullptr;
    QPushButton *pAnnulla = nullptr;
    QTimer *TimerSel = nullptr;

private:
    frmIE *ie_ = nullptr;
    bool irmc_ = false;
    ImportExport::ColumnMap map_{};
    bool mapConfirmed_ = false;
    QString problem_;
    QStringList skipped_;
    // The record of each row, by the row's index (kept in the row).
    QList<AddressBookEntry> records_;
};
