#pragma once
// The reply watchdog TimerOUT: a one-second tick while a reply is awaited
// (and, after opening the link, while the first answer is awaited).
// Each tick takes a second off TimeoutCount; at 0 the wait ends and the
// expiry is counted in TimeoutHits, the expiries in a row since the link
// was opened or a command was last answered in step (Forgive): the first
// is only logged, the second drops a link on which the phone never
// answered (text 100) or warns "Timeout" on a live one, every later one
// drops the link.
//
// While a command waits, the watchdog is that command's: stopping it ends
// the wait (with what arrived), and the wait sees a stop at once, whoever
// makes it. The status timer's stop leaves a command's watchdog alone, so
// a wait ends by its own silence limit whenever the status tick falls.
//
// While the connect handshake runs, the second expiry on a live link warns
// of nothing: a phone that answers the wake-up probes late is no failure,
// and whether the connect failed is the handshake's to say. Nor while an
// operation shows its wait window: the operation tells the user what
// stopped it, in the user's language, in its one message (the bare
// "Timeout" box would stand beside it).
//
// The tick is 1000 ms in the program; tests shorten it, the counting
// stays the same. A second is taken off the count only once it has passed
// on a monotonic clock, counted from the moment the watchdog was armed
// (the command's write): the timer (a precise one) only wakes the wait,
// and one that fires early wakes it again when the second is due. No
// limit ends before its time.

class QTimer;

namespace Watchdog {

// The watchdog timer (frmMain.TimerOUT).
QTimer &TimerOUT();
// The time-out of the command in flight, in seconds (TimerOUT's Tag): the
// receive path reloads TimeoutCount from it with every chunk (Reload).
int Tag();
// TimeoutCount loaded again with the Tag, so that a running count lasts
// the Tag's seconds from now at least.
void Reload();
// Disables the timer, loads TimeoutCount and the Tag with `seconds`, and
// enables it (restarting the tick).
void Arm(int seconds);
// Stops the timer; a command's wait that runs on it ends at once.
void Disarm();
// The status timer's stop on a tick that finds the phone disconnected:
// the watchdog armed for the first answer after opening stops, the one of
// a command in flight runs on to its silence limit.
void DisarmUnlessWaiting();
bool IsArmed();

// A command was answered on a line in step: the phone is heard, and the
// strikes that warn and close the link are strikes in a row, so they count
// anew (TimeoutHits back to 0).
void Forgive();

// The link was closed at a strike, with its message, since the last command
// was armed: true once (the operation that stopped there tells nothing
// more of the link lost).
bool TakeClosingTold();

// The connect handshake runs: no "Timeout" warning meanwhile, and a link
// closed at a strike is told by the handshake, not here.
void SetConnecting(bool connecting);

// While one lives, an expiry still counts, but the second on a live link
// shows no "Timeout" box: the wait is one whose caller tells the user
// itself what stopped (the engine's own line probe, whose command returns
// unanswered; the read that asks the phone whether a change was made), so
// that one operation shows one message.
class CallerTells
{
public:
    CallerTells();
    ~CallerTells();
    CallerTells(const CallerTells &) = delete;
    CallerTells &operator=(const CallerTells &) = delete;
    // A "Timeout" box was held back while this one lived.
    bool withheld() const;

private:
    int withheldBefore_;
};

// The "Timeout" box of a second expiry on a live link, held back by a
// CallerTells scope whose caller finds it tells nothing after all; inside
// another CallerTells scope, or while a wait window is shown, it is held
// back again.
void WarnTimeout();

// The tick (frmMain.TimerOUT_Timer).
void TimerOUT_Timer();

// The tick interval: 1000 ms unless a test shortens it.
int TickMs();
void setTickMsForTests(int ms);
// The timer fires `percent` of each wait early, as a coarse timer may.
void setEarlyTimerForTests(int percent);
void resetForTests();

} // namespace Watchdog
