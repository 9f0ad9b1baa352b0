#pragma once
// The column mapping of a CSV import into the address book: one row per
// column of the file's header (its title, an arrow, a box "import it" and
// the address-book field it feeds: the column map's 14, and the birthday,
// which the IrMC models' contacts keep). A field is preselected for each
// column whose title holds the field's caption, or, in a contact program's
// file, by what the column is; a column whose numbers take their kind from
// a type column beside it says so after its field, and so does a phone
// column of no kind while it feeds "Tel.": its numbers go there, else to
// the first free number field. OK hands the map to the
// address-book import. Closing the window otherwise gives no map, and the
// import does not take place.

#include "files/import_export/address_book_import.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class frmImpRubInd;

class frmPreImpRubInd : public QDialog
{
    Q_OBJECT

public:
    frmPreImpRubInd(frmImpRubInd *import, const QStringList &titles,
                    const ImportExport::ContactCsvLayout &layout = {});

    void Form_Load();
    void InitLang();
    void InitCmb();
    void chkCampo_Click(int index);
    // Shows the hint of a phone column of no kind while it feeds "Tel.".
    void showFreeFieldHint(int index);
    void pOK_Click();

    QGroupBox *frameFile = nullptr;
    QGroupBox *frameRI = nullptr;
    QList<QLabel *> labCampo;
    QList<QLabel *> labF;
    QList<QCheckBox *> chkCampo;
    QList<QComboBox *> cmbCampo;
    // Per row: "by the type in ..." for a column typed by another, else null.
    QList<QLabel *> labTipo;
    // Per row: "or the first free number field" for a phone column of no
    // kind, shown while it feeds "Tel.", else null.
    QList<QLabel *> labLibero;
    QPushButton *pOK = nullptr;

private:
    frmImpRubInd *import_ = nullptr;
    ImportExport::ContactCsvLayout layout_;
};
