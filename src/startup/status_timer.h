#pragma once
// The main window's status timer (frmMain.Timer1, one tick a second) as
// plain rules over the link state, so that each tick can be checked
// without a window: which look the window takes (connected or not), what
// the status bar, the connect button and the menus show, whether the
// battery and the signal are polled, and what their replies show.
//
// The window (startup/ui/frm_main_status.cpp) gathers a TickInput, asks
// PlanTick for the tick's plan, applies the look and runs the polls; the
// LED tick (TimerLed, ten a second) only shows which of the two LEDs is in
// front.
//
// Polling never interleaves with another exchange: it needs LinkIdle and
// an idle engine, PollAllowed (long operations clear it), no OBEX mode, no
// connect chain in progress, and a tick that runs from the program's own
// event loop rather than from inside a nested wait (a command waiting for
// its reply, a delay, a modal dialog).

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace StatusTimer {

// The connect button (toolbar button 2): picture 1 is the connected look
// (its click disconnects), picture 2 the disconnected one.
struct ConnectButton {
    int picture = 2;
    bool enabled = true;
    QString tooltip;

    friend bool operator==(const ConnectButton &, const ConnectButton &) = default;
};
constexpr int ConnectedPicture = 1;
constexpr int DisconnectedPicture = 2;

// What a tick reads.
struct TickInput {
    bool portOpen = false;        // frmMain.PortaAperta
    bool connected = false;       // Connected
    bool handshakeBusy = false;   // HandshakeBusy
    bool pollAllowed = false;     // PollAllowed
    bool linkIdle = false;        // LinkIdle, and no command in flight
    bool obexMode = false;        // ObexMode
    bool quietTick = false;       // no connect chain running, not inside a nested wait
    bool irda = false;            // IrDAMode
    int commPort = 0;             // the serial port number
    quint8 currentView = 0;       // CurrentView
    int batteryPollTicks = 0;
    int signalPollTicks = 0;
    ConnectButton button;         // as the toolbar shows it now
};

// One menu item's state after the tick ("mnuSMSVM" with index 0 to 3).
struct MenuState {
    const char *name;
    int index;
    bool enabled;
};

// What the tick does.
struct TickPlan {
    bool clearConnected = false;           // the link was found closed
    bool connected = false;                // the branch taken
    std::optional<QString> statusText;     // status-bar panel 1, when written
    ConnectButton button;                  // the connect button afterwards
    bool ledsShown = false;                // the link LEDs (and, when false, the status pictures hidden)
    QList<MenuState> menus;                // written (only where they differ)
    bool panelsDisabled = false;           // ring-tone and clock panels disabled
    bool stopWatchdog = false;             // the reply watchdog stopped (a command in flight keeps its own)
    bool setLinkIdle = false;
    quint8 currentView = 0;                // 13 becomes 14 while disconnected
    bool relayout = false;                 // Form_Resize
    // Polling: the counters after this tick, and which polls are due (each
    // still needs the link idle when its turn comes; the counter of a poll
    // that runs goes back to 0).
    bool pollingAllowed = false;
    int batteryPollTicks = 0;
    int signalPollTicks = 0;
    bool batteryDue = false;
    bool signalDue = false;
};

// The counters pass these to poll: every 78th and every 46th allowed tick.
constexpr int BatteryPollAfter = 77;
constexpr int SignalPollAfter = 45;

TickPlan PlanTick(const TickInput &in);

// The menus of each look, in the order they are written.
const QList<MenuState> &ConnectedMenus();
const QList<MenuState> &DisconnectedMenus();

// Status-bar panel 1 while connected: text 87 ("Connected to COM") and the
// port number, or text 87 without its last three characters and "IrDA".
QString ConnectedText(bool irda, int commPort);

// The battery poll's reply ("AT+CBC", trimmed): an empty reply changes
// nothing (none). Otherwise the power fields of PhoneInfo take what the
// reply holds (a reply that cannot be read leaves them as they were) and
// the battery picture shows the level held then.
struct StatusPicture {
    std::optional<int> picture;   // of the status strip's images, 1 to 12; none when out of range
    QString tooltip;
};
std::optional<StatusPicture> TakeBatteryReply(const QString &reply);
// The status strip's battery picture of a level text ("80%"): 1 to 6 for
// 0 to 100 % (the level / 20, half to even, plus 1); none out of range.
std::optional<int> BatteryPicture(const QString &levelText);
// The status strip's signal picture of a signal text: its level + 7 (7 to 12).
StatusPicture SignalPicture(const QString &signal);

// The PC clock fields of the clock page: day, month, two-digit year, hour, minute.
std::array<QString, 5> ClockFields(const QDateTime &now);

// The loop level of the program's own event loop (0 until the program's
// start says otherwise: tests run their events without one), and whether
// a tick at `loopLevel` runs inside a nested wait.
void setMainLoopLevel(int level);
bool InNestedWait(int loopLevel);

} // namespace StatusTimer
