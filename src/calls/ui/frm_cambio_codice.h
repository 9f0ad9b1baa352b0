#pragma once
// The change-code dialog of a lock: the current code, the new code and its
// confirmation, each masked with a box of its own.

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCambioCodice : public QDialog
{
    Q_OBJECT

public:
    explicit frmCambioCodice(int row, QWidget *parent = nullptr);

    void InitLang();
    void pOK_Click();
    void pAnnulla_Click();

    std::array<QLabel *, 3> lab{};
    std::array<QLineEdit *, 3> txtCod{};
    std::array<QCheckBox *, 3> chkMask{};
    QPushButton *pOK = nullptr;
    QPushButton *pAnnulla = nullptr;

private:
    int row_ = 0;
};
