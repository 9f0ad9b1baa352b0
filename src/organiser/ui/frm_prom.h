#pragma once
// The reminder editor: a reminder of the slot phones with its category,
// start (and, on the models that know one, end), repeat with the days of
// a weekly repeat, alarm and text. OK checks the text's length and hands
// everything to Modulo1::SendReminder, which writes the reminder to the
// slot named by the Tag while the phone is connected (else only into the
// table); the editor then closes.

#include "organiser/ui/organiser_editor.h"

#include <array>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QToolButton;

class frmProm : public OrganiserEditor
{
    Q_OBJECT

public:
    explicit frmProm(QWidget *parent = nullptr);

    // Handlers and procedures.
    void Form_Load();
    void InitLang();
    void optCat_Click(int index);
    void optRic_Click(int index);
    void pkData_Change();
    void pkOra_Change();
    void txtTesto_DblClick();
    void pPop_Click();
    void pOK_Click();
    void pAnnulla_Click();
    bool TuttoValido();
    // The number picker's choice: the whole text.
    void Sel(const QString &number) override;

    // The selected option of a group.
    int selectedCategory() const;
    int selectedRepeat() const;

    // Controls.
    QGroupBox *Frame1 = nullptr;  // text
    QGroupBox *Frame2 = nullptr;  // category
    QGroupBox *Frame3 = nullptr;  // repeat
    QGroupBox *Frame4 = nullptr;  // alarm
    QGroupBox *Frame5 = nullptr;  // start
    QGroupBox *Frame6 = nullptr;  // end
    std::array<QRadioButton *, 4> optCat{};
    std::array<QRadioButton *, 5> optRic{};
    QDateEdit *pkData = nullptr;
    QTimeEdit *pkOra = nullptr;
    QDateEdit *pkData2 = nullptr;
    QTimeEdit *pkOra2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QToolButton *pPop = nullptr;
    QCheckBox *chkAttivo = nullptr;
    QLineEdit *txtTesto = nullptr;
    QPushButton *pOK = nullptr;
    QPushButton *pAnnulla = nullptr;
};
