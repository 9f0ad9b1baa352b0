#pragma once
// The start-up form: it runs the program's start-up and, unless the user
// switched it off, shows the splash window for two seconds in front of the
// already loaded (and meanwhile disabled) main window. A click or a key
// closes the splash at once.

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

class frmI : public QWidget
{
    Q_OBJECT
public:
    frmI();

    // Loads the main window and returns it, shown. The program loads
    // frmMain; tests put a window of their own in its place.
    using MainWindowLoader = std::function<QWidget *()>;
    static void SetMainWindowLoader(MainWindowLoader loader);
    // Shows the language dialog over the given owner; tests script it.
    using LanguageAsker = std::function<void(QWidget *owner)>;
    static void SetLanguageAsker(LanguageAsker asker);

    // The program's start: runs Form_Load on the program-wide start-up
    // form. False when the program must end at once (another instance runs).
    static bool Start();

    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *labRS = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *labEmail = nullptr;
    QLabel *Logoz = nullptr;
    QTimer *Timer1 = nullptr;

    // The start-up sequence; false when another instance is running.
    bool Form_Load();
    void Form_Click();
    void Timer1_Timer();
    void Form_Unload();

    // The main window this start-up loaded (null before, or when refused).
    QWidget *MainWindow() const { return m_main; }
    bool IsUnloaded() const { return m_unloaded; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void layOut();
    // Shows and focuses the main window, and enables it unless a wait
    // window stands over it (the wait enables it when it ends).
    void handOverToMainWindow();

    QPointer<QWidget> m_main;
    bool m_unloaded = false;
};
