#pragma once
// The import/export window: an import page (path, format, destination,
// mode) and an export page (path, format, stores, number kinds). Exports
// run here and the window stays open for the next one; an import is
// carried out by the phonebook import window or the address-book import
// window, which read this window's controls and, once they have imported,
// close themselves and this window.
//
// The store boxes follow each other: a phonebook memory and the address
// book are never ticked together; the address book unticks and disables
// the number kinds; "Only selected" exports the store the window was
// opened on (its Tag, "0" to "4") and nothing else. Every change of a box,
// by the user or by another box's rule, runs that box's rule.

#include <QDialog>
#include <QStringList>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace ImportExport { struct ExportRequest; }

class frmIE : public QDialog
{
    Q_OBJECT

public:
    frmIE();

    void Form_Load();
    void InitLang();
    void TABIE_Click();
    void Check1_Click(int index);
    void cmbImpRub_Click();
    void cmbEspRub_Click();
    void pBrowse_Click(int index);
    void TimerValid_Timer();
    void pGo_Click(int index);
    void pChiudi_Click();

    bool EsportaRubricaOutlookExpress();
    bool EsportaRubricaVCard();
    bool EsportaRubricaNetscape();
    bool EsportaRubricaPalmDesktop();

    // The export the controls describe, with the selected rows of the main list.
    ImportExport::ExportRequest exportRequest() const;
    // The import destination: the index of the selected option 0 to 4, -1 for none.
    int importDestination() const;
    // The start store ("0" to "4"; empty when opened elsewhere).
    QString tag() const { return tag_; }

    QTabWidget *TABIE = nullptr;
    std::array<QWidget *, 2> box{};
    std::array<QLineEdit *, 2> txtFile{};
    std::array<QPushButton *, 2> pBrowse{};
    QComboBox *cmbImpRub = nullptr;
    QComboBox *cmbEspRub = nullptr;
    std::array<QRadioButton *, 5> opt1{};
    QRadioButton *optImpRubAll = nullptr;
    QRadioButton *optImpRubSync = nullptr;
    std::array<QPushButton *, 2> pGo{};
    std::array<QCheckBox *, 7> Check1{};  // there is no index 5
    std::array<QCheckBox *, 3> chkNum{};  // 0 home, 1 mobile, 2 work
    QPushButton *pChiudi = nullptr;
    QTimer *TimerValid = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame5 = nullptr, *Frame6 = nullptr, *Frame7 = nullptr,
              *Frame8 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;

private:
    bool runExport(bool (*writer)(const ImportExport::ExportRequest &, QString *));
    // The path frame's caption for the page's format.
    void pathCaption(int index);
    QString tag_;
    // The entries the last vCard export could not write, and how many of
    // them its message names.
    QStringList unwritten_;
    // Why the export's one file was not written (empty: no reason known).
    QString exportError_;
    static constexpr int MaxNamedEntries = 10;
};
