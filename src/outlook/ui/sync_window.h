#pragma once
// The shape the three synchronisation windows share: the desktop side
// (index 0) and the phone side (index 1), each with its heading, its
// counters, its "Show only selected items" box (and, in the contact
// windows, "Select all") and a list with tick boxes whose rows are keyed
// "k" and the entry's table index; the direction option (0 towards the
// desktop, chosen at opening); a progress bar with a percentage label; the
// Synchronize and Cancel buttons; the 200 ms counter refresh.
//
// The window is shown modeless while its launcher disables the main
// window and waits for DialogClosed; however it closes (Cancel, the close
// box, the end of a run), it sets DialogClosed, puts WaitOwner back to 0,
// enables the main window and gives it the focus, and is deleted.
//
// The list of the source side takes ticks; the other list shows its ticks
// without taking the user's (the "inactive" list).
//
// Files of the desktop folder that were passed over while reading are
// named under the desktop list (labFolder), never changed.

#include "outlook/folder_reading.h"
#include "outlook/outlook_store.h"
#include "outlook/sync_outcome.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

class SyncWindow : public QDialog
{
    Q_OBJECT

public:
    enum Side { OutlookSide = 0, PhoneSide = 1 };

    // The controls, by the names the windows have always used.
    QLabel *Label1 = nullptr;   // heading of the desktop side
    QLabel *Label2 = nullptr;   // heading of the phone side
    std::array<QLabel *, 2> labTot{};
    std::array<QLabel *, 2> labTotText{};  // Label3, Label4
    std::array<QLabel *, 2> labSel{};
    std::array<QLabel *, 2> labSelText{};  // Label5, Label7
    std::array<QTreeWidget *, 2> Lista{};
    std::array<QCheckBox *, 2> chkShowSel{};
    std::array<QCheckBox *, 2> chkFlagAll{};  // null in the calendar window
    QGroupBox *Frame1 = nullptr;
    std::array<QRadioButton *, 2> optSync{};
    QPushButton *pSync = nullptr;
    QPushButton *pAnnulla = nullptr;
    QProgressBar *PBar = nullptr;
    QLabel *labX = nullptr;
    QLabel *labFolder = nullptr;
    QPushButton *pFolder = nullptr;  // chooses the desktop folder and reads it again
    QTimer *Timer1 = nullptr;

    // The direction chosen: 0 towards the desktop, 1 towards the phone.
    int direction() const;
    // The side whose entries the run copies.
    Side sourceSide() const { return direction() == 0 ? PhoneSide : OutlookSide; }

    void UpdateList(int side, bool onlyTicked);
    void SelSync(bool sourceOnly);
    void FlagAll(int side, bool state);
    void chkShowSel_Click(int side);
    void Lista_ItemCheck(int side, QTreeWidgetItem *row);
    void Timer1_Timer();
    void pAnnulla_Click();
    // Lets the user choose the desktop folder (kept in the settings) and reads it.
    void pFolder_Click();
    // The row of a list whose key is "k<index>"; null when not listed.
    QTreeWidgetItem *rowOf(int side, int index) const;

    // Opens `window` as the launchers do: main window disabled, DialogClosed
    // cleared, the window shown and loaded, window events run until it closes.
    static void showAndWait(SyncWindow *window);
    // The load sequence of the window.
    virtual void Form_Load() = 0;
    // The window has closed (its deletion may still be pending).
    bool isClosed() const { return closedDone_; }
    // The load, unless the window was closed before it could run.
    // A window closed while its load lets events run is deleted only once
    // the load has returned.
    Q_INVOKABLE void load();

signals:
    void closed();

protected:
    // `flagAll`: the contact windows' "Select all" boxes; `kind`: the desktop folder shown.
    SyncWindow(int waitOwner, bool flagAll, OutlookFolderKind kind, QWidget *parent = nullptr);

    // Reads the desktop side (again), redraws both lists with the default
    // ticks of the direction chosen.
    virtual void reloadDesktopSide() = 0;
    // The progress report of a folder read: the bar and the percentage label.
    void readingProgress(int value, int maximum);
    // The end of a read of the desktop side that gave `n` entries: the
    // progress hidden, the folder named, the desktop list drawn and, with
    // `applyDirection`, the default ticks applied to both lists.
    void desktopSideRead(int n, const QString &folder, const QList<SkippedItem> &skipped, bool applyDirection);

    // What each window tells the shared shape.
    virtual QStringList headers() const = 0;
    virtual QList<int> entryIndices(int side) const = 0;     // the entries a full list shows, in order
    virtual QStringList rowTexts(int side, int index) const = 0;
    virtual bool tick(int side, int index) const = 0;
    virtual void setTick(int side, int index, bool state) = 0;
    virtual int totalOf(int side) const = 0;
    virtual int tickedOf(int side) const = 0;
    // The default ticks of the direction chosen; false after a failure.
    virtual bool defaultTicks() = 0;
    // Whether the counter of ticks of the target side is hidden.
    virtual bool hidesTargetTicks() const { return true; }
    // The box with the options of the window (the direction buttons are
    // put in it by the shape); others may be added by the window.
    QVBoxLayout *optionsLayout = nullptr;
    // A place for a window's own frame beside the options.
    QVBoxLayout *extraLayout = nullptr;

    // The load steps shared by all: WaitOwner, captions, counters once,
    // centred over the main window, shown, columns.
    void beginLoad();
    // The folder line under the desktop list: the folder and the files passed over.
    void showFolder(const QString &folder, const QList<SkippedItem> &skipped);
    // Progress of a loop: shown with `maximum`; the percentage label with `percent`.
    void beginProgress(int maximum, bool percent);
    void stepProgress(int value);
    void endProgress();
    // The synchronisation towards the desktop folder over `ticked` entries,
    // with its progress, the window enabled again and the messages of a
    // failure shown. False when the folder could not be written: the window
    // stays open, its timer running again.
    bool runTowardsDesktop(int ticked, const std::function<SyncOutcome(const FolderReading::Progress &)> &run);
    // Lets pending window events run.
    static void pump();

    virtual void InitLang() = 0;
    // The captions every synchronisation window has: the title, the two
    // headings, the counters' words (`countKey` after the totals), the
    // boxes, the options frame, the direction buttons and the buttons.
    void setCaptions(int titleKey, int outlookKey, int phoneKey, int countKey, int towardsDesktopKey, int towardsPhoneKey);
    void InitList();
    void done(int result) override;
    // Closed before it was shown (its load not run yet) too.
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void closeSteps();
    void setActive(int side, bool active);
    void addRow(int side, int index);

    int waitOwner_;
    OutlookFolderKind kind_;
    bool filling_ = false;
    bool closedDone_ = false;
    bool loadRunning_ = false;
    bool deletePending_ = false;
    int loadHeight_ = 0;
};
