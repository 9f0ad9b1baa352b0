#pragma once
// The phonebook import: the numbers of an exchange file, one row each, as
// the destination memory will take them (numbers made dialable, names
// shortened to the memory), ticked when the number fits; a third column
// says why a row is unticked and what was shortened. Import puts the ticked
// rows into free locations of the chosen phonebook memory (in memory
// only), shows a summary and closes this window and the import/export
// window. A file that cannot be taken at all (unreadable, too large, a
// line too long, a broken base64 value) is refused with its reason.

#include "files/import_export/ui/import_window.h"


namespace ImportExport { struct PhonebookCandidates; }

class frmImpRub : public ImportWindow
{
    Q_OBJECT

public:
    explicit frmImpRub(frmIE *ie);

    // Opens the window over `ie` and waits until it is closed; a refused
    // file shows its message and opens nothing.
    static void ShowModal(frmIE *ie);

    // Fills the window; false when the file was refused (after the message).
    bool Form_Load();
    void InitLang();
    bool ImportaRubricaOutlookExpress2();
    bool ImportaRubricaVCF();
    bool ImportaRubricaNetscape();
    void pImporta_Click() override;
    // The contacts the rows are (a record's further numbers are rows of
    // their own), and the numbers when they are more: "5 (10 numbers)".
    QString countOf(const QList<const QTreeWidgetItem *> &rows) const override;

    QLabel *Label2 = nullptr, *Label5 = nullptr, *Label6 = nullptr;
    QLabel *labFile = nullptr, *labMod = nullptr, *labRub = nullptr;

private:
    bool fill(const ImportExport::PhonebookCandidates &read);
    // The memory chosen in the import/export window (0 to 3), -1 when none.
    int destination() const;
    QString refused_;
    QStringList notes_;  // what the reader could not read as written
};
