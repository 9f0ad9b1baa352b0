#pragma once
// The copy-or-move question of the phonebook transfers: the message and
// three buttons in one row, Copy, Move and Cancel. Its answer is the small
// number it leaves in LastResult: 0 copy, 1 move, 2 cancel (also when it
// is closed from its title bar).

#include <QDialog>

class QLabel;
class QPushButton;

class MsgBoxRub : public QDialog
{
    Q_OBJECT

public:
    explicit MsgBoxRub(QWidget *parent = nullptr);

    void InitLang();
    // Shows `question` modally and returns the answer (also in LastResult).
    static int Ask(const QString &question, QWidget *owner);

    QLabel *Image1 = nullptr;
    QLabel *labMsg = nullptr;
    QPushButton *pCopia = nullptr;
    QPushButton *pSposta = nullptr;
    QPushButton *pAnnulla = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void answer(int value);
};
