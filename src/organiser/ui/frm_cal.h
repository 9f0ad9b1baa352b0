#pragma once
// The calendar window: one month view in a small window that stays above
// the others at the main window's bottom-right corner. When the option
// "ShowCal" is on, the reminder list moves it to the selected reminder's
// start and shows it; a double click on a day starts a new reminder on
// that day. It lives while the reminder list is on show.

#include <QWidget>

class QCalendarWidget;

class frmCal : public QWidget
{
    Q_OBJECT

public:
    explicit frmCal(QWidget *parent = nullptr);

    void Form_Load();
    // The window's caption in the language in use (also after the
    // language changed while the window was open).
    void InitLang();
    void Form_Resize();
    void Calendario_DateDblClick(const QDate &date);

    // The month view set to the date of a Stamp ("yyyymmdd..."): year,
    // month, day; a Stamp that names no date leaves it as it was.
    void setDateOf(const QString &stamp);

    // The window if it exists, without making it.
    static frmCal *existing();
    // Closes the window if it exists (the page reset of any other page).
    static void Unload();
    // Whether it exists and is visible.
    static bool shown();
    // The day a new item starts on: the window's selected day when it is
    // shown and the option says the calendar follows, else today.
    static QDate dayForNewItem();

    QCalendarWidget *Calendario = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
