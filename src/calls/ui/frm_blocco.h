#pragma once
// The code dialog of a lock: the code (masked), the service classes of a
// barring, OK to lock or unlock with the code, and "Change code" to open
// frmCambioCodice. The opener sets the row, the mode and the caption.

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmBlocco : public QDialog
{
    Q_OBJECT

public:
    explicit frmBlocco(QWidget *parent = nullptr);

    // The lock (row 0 to 8) and the mode to send (1 lock, 0 unlock); sets
    // the caption (text 329 or 330 and the lock's name) and the controls.
    void Setup(int row, int mode);
    // Shows the dialog modally over the main window until it closes.
    void ShowModal();

    void InitLang();
    void pOK_Click();
    void pAnnulla_Click();
    void pCambia_Click();

    int row() const { return row_; }
    int mode() const { return mode_; }

    QLabel *lab1 = nullptr;
    QLineEdit *txtCodice = nullptr;
    QCheckBox *chkMask = nullptr;
    std::array<QCheckBox *, 4> chkClass{};
    QPushButton *pOK = nullptr;
    QPushButton *pAnnulla = nullptr;
    QPushButton *pCambia = nullptr;

protected:
    void done(int result) override;

private:
    void build();
    int row_ = 0;
    int mode_ = 0;
    bool closed_ = false;
};
