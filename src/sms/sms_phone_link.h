#pragma once
// What the SMS reader and writers share on the link: the two memories'
// storage codes, their selection, the time-outs of the SMS commands, and
// how the last exchange ended in the terms they decide on.

#include <QList>
#include <QString>

#include <functional>

namespace SmsLink {

// Seconds of silence each command may take.
inline constexpr int CommandTimeout = 6;       // CPMS, CMGR, CSCA, CMGW (both lines), CMGD
inline constexpr int SendAnnounceTimeout = 10; // "AT+CMGS=<n>"
inline constexpr int SendDataTimeout = 30;     // the PDU after the prompt of AT+CMGS
inline constexpr int SendStoredTimeout = 10;   // "AT+CMSS=<index>"

// "SM" for memory 0 (SIM), "ME" for memory 1 (phone).
QString StorageCode(int memory);
// Selects a memory for all three storage roles ("AT+CPMS="SM","SM","SM"")
// and returns the phone's answer.
QString SelectMemory(int memory);

// How the last command ended.
enum class Ending {
    Answered,   // the phone ended its answer with OK
    Refused,    // ERROR, +CME ERROR or +CMS ERROR
    Cancelled,  // the user pressed Cancel in the wait window
    NoAnswer    // silence, a closed or unopened link: what the phone did is unknown
};
Ending LastEnding();
// Cancel came while the phone may be showing its data prompt: Esc takes
// it back to commands without sending or storing anything.
void LeavePrompt();
// Silence, a lost link or Cancel: what follows is not tried.
bool Stops(Ending ending);

// The other parts of a long message, one step each (sending from storage,
// deleting): true when every step succeeded. A failed step makes the result
// false and the pass goes on, unless it ended the way Stops() names.
bool EachPart(const QList<int> &parts, const std::function<bool(int slot, Ending &ending)> &step);

} // namespace SmsLink
