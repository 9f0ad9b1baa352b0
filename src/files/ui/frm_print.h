#pragma once
// The print window: prints one phonebook memory, the VIP list, all
// phonebooks together or the address book, and writes the address book
// as an HTML page. The main window's print command opens it modally with
// the entry to preselect. A printout is composed as formatted runs in a
// rich-text box of its own (never shown) and printed on the printer the
// print dialog chooses.

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTextEdit;

class frmPrint : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrint(QWidget *owner = nullptr);
    ~frmPrint() override;

    // Shows the window modally over `owner` with entry `index` preselected
    // (0 SIM, 1 fixed-dialling SIM, 2 phone, 3 own numbers, 4 VIP list,
    // 5 address book, 6 all, counted on the list with the address book),
    // and destroys it when it closes.
    static void ShowModal(QWidget *owner, int index);

    QComboBox *cmbRubTip = nullptr;
    std::array<QRadioButton *, 3> optSort{};
    QCheckBox *chkRosso = nullptr;
    QPushButton *pStampa = nullptr;
    QPushButton *pHTML = nullptr;
    QPushButton *pAnnulla = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QTextEdit *Rtf = nullptr;

    void Form_Load(int index);
    void InitLang();
    // The sort options and the HTML button for the entry selected.
    void cmbRubTip_Click();
    void pStampa_Click();
    void pHTML_Click();
    void pAnnulla_Click();
    // The address-book printout and the address-book HTML page.
    void StampaRubInd();
    void GenHtmlRubInd();

    // The entry selected, counted on the full list (5 the address book,
    // 6 all, whether or not the list shows the address book).
    int selectedEntry() const;
    // The sort option selected: 0 memory location, 1 name, 2 number.
    int sortChoice() const;

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool withAddressBook_ = false;
};
