#pragma once
// The reply watchdog TimerOUT: a one-second tick while a reply is awaited
// (and, after opening the link, while the first answer is awaited).
// Each tick takes a second off TimeoutCount; at 0 the wait ends and the
// expiry is counted in TimeoutHits since the link was opened: the first
// is only logged, the second drops a link on which the phone never
// answered (text 100) or warns "Timeout" on a live one, every later one
// drops the link.
//
// The tick is 1000 ms in the program; tests shorten it, the counting
// stays the same.

class QTimer;

namespace Watchdog {

// The watchdog timer (frmMain.TimerOUT).
QTimer &TimerOUT();
// The time-out of the command in flight, in seconds (TimerOUT's Tag): the
// receive path reloads TimeoutCount from it with every chunk.
int Tag();
// Disables the timer, loads TimeoutCount and the Tag with `seconds`, and
// enables it (restarting the tick).
void Arm(int seconds);
void Disarm();
bool IsArmed();

// The tick (frmMain.TimerOUT_Timer).
void TimerOUT_Timer();

// The tick interval: 1000 ms unless a test shortens it.
int TickMs();
void setTickMsForTests(int ms);
void resetForTests();

} // namespace Watchdog
