#pragma once
// The question before a message goes to a distribution list: the list's
// members, OK or Annulla. The outcome is left in LastResult: 1 for OK, 2
// for Annulla, the close box or Escape.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class frmLDConferma : public QDialog
{
    Q_OBJECT

public:
    explicit frmLDConferma(QWidget *owner = nullptr);

    void pOK_Click();
    void pAnnulla_Click();

    QLabel *labTit = nullptr;
    QListWidget *Lista = nullptr;
    QPushButton *pOK = nullptr;
    QPushButton *pAnnulla = nullptr;

    // Escape and the buttons all end here.
    void reject() override;

protected:
    // Form_QueryUnload: the close box cancels.
    void closeEvent(QCloseEvent *event) override;
};
