#pragma once
// The call-divert editor: the divert-to number (typed, or picked by name
// from the phonebooks in memory), whether the divert is active, and for
// "if no answer" the time the phone rings first.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class frmTrasf : public QDialog
{
    Q_OBJECT

public:
    explicit frmTrasf(QWidget *parent = nullptr);

    // What the row of the page shows: its "Number" column (a number or a
    // name), whether it is active (or the toolbar's switch is down), and
    // its "Time" column.
    struct Row {
        QString number;
        bool active = false;
        QString time;
    };
    // Reason 0 to 3, slot 0 to 2: fills the controls from the row.
    void Setup(int reason, int slot, const Row &row);
    void ShowModal();

    void InitLang();
    void SetCmbRubrica();
    void txtNum_Change();
    void cmbRub_Click();
    void pOK_Click();
    void pAnnulla_Click();

    quint8 Motivo = 0;
    quint8 Classe = 0;

    QLabel *labNum = nullptr;
    QLineEdit *txtNum = nullptr;
    QComboBox *cmbRub = nullptr;
    QCheckBox *chkAttivo = nullptr;
    QWidget *boxAttesa = nullptr;
    QLabel *labAttesa = nullptr;
    QComboBox *cmbAttesa = nullptr;
    QLabel *labSecondi = nullptr;
    QPushButton *pOK = nullptr;
    QPushButton *pAnnulla = nullptr;

protected:
    void done(int result) override;

private:
    // Offers to load the phonebooks when the SIM's is not in memory.
    void offerPhonebooks();
    bool closed_ = false;
};
