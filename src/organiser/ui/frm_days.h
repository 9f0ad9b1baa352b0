#pragma once
// The weekday picker: seven day boxes, Monday first, that show and store
// WeekdayFlags, the days of a weekly repeat. The reminder and appointment
// editors open it modeless from their day button; its OK stores the ticks
// and closes it, its close box discards them. On the models that repeat
// on one day only (D25, S35, C35, M35) a mouse press on a day unticks the
// others; a box toggled from the keyboard leaves them as they are.

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;

class frmDays : public QDialog
{
    Q_OBJECT

public:
    // Centred over `opener` (the editor that opened it).
    explicit frmDays(QWidget *opener);

    // Opens the picker for `opener`, modeless; one picker at a time.
    static frmDays *Open(QWidget *opener);
    // Closes the picker if it is open; its unconfirmed ticks are lost.
    static void CloseIfOpen();

    void Form_Load();
    void InitLang();
    void pOK_Click();

    std::array<QCheckBox *, 7> chkDay{};
    QPushButton *pOK = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
