#pragma once
// Putting the phonebook in memory into the phone: which memories (SIM,
// phone memory, the address book on models that have one) and how
// (complete overwrite, add all numbers, add only new numbers). Only the
// memories whose content the program holds can be ticked: overwriting a
// memory never loaded would empty it on the phone. While a transfer runs
// the wait window disables the dialog (WaitOwner 6).

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class frmInviaRub : public QDialog
{
    Q_OBJECT

public:
    explicit frmInviaRub(QWidget *parent = nullptr);

    void Form_Load();
    void InitLang();
    void Check1_Click();
    void pOK_Click();
    void pAnnulla_Click();
    // The memory mask of the ticked boxes (their Tags summed).
    int checkedMask() const;
    // Ticks follow the chosen option: a box whose memory cannot take that
    // kind of transfer is cleared and disabled.
    void updateBoxes();

    QGroupBox *Frame1 = nullptr;
    std::array<QCheckBox *, 5> Check1{};
    QGroupBox *Frame2 = nullptr;
    std::array<QRadioButton *, 3> optX{};
    QPushButton *pOk = nullptr;
    QPushButton *pAnnulla = nullptr;

protected:
    void done(int result) override;
};
