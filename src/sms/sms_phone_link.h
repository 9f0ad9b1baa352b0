#pragma once
// What the SMS reader and writers share on the link: the two memories'
// storage codes, their selection, the time-outs of the SMS commands, and
// how the last exchange ended in the terms they decide on.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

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
// The same, true only when the phone answered OK. A refusal (+CMS ERROR,
// ERROR) leaves what the phone has selected unknown (after a restart, its
// SIM): it is noted (link/selection_refusals.h) and nothing that would act
// on the selection may go out; `ending` (when given) tells how it ended,
// NotSelected for a refusal, and `reply` (when given) takes the answer.
enum class Ending;
bool Select(int memory, Ending *ending = nullptr, QString *reply = nullptr);
// The name the user knows a memory by ("SIM", "Phone").
QString MemoryName(int memory);
// Whether the phone has `memory` at all, by its answer to "AT+CPMS=?"
// (6 s), asked only when needed (a selection refused: a memory the phone
// lacks from one it will not select now) and kept for this opening of the
// link, since opened again it may lead to another phone. nullopt when that
// is not known: the question went unanswered or was refused, or its
// answer lists no memory.
std::optional<bool> MemoryOffered(int memory);

// How the last command ended.
enum class Ending {
    Answered,   // the phone ended its answer with OK
    Refused,    // ERROR, +CME ERROR or +CMS ERROR
    Cancelled,  // the user pressed Cancel in the wait window
    NoAnswer,   // silence, a closed or unopened link: what the phone did is unknown
    NotSelected // the memory's selection was refused: nothing acted on it
};
Ending LastEnding();
// Cancel came while the phone may be showing its data prompt: Esc takes
// it back to commands without sending or storing anything.
void LeavePrompt();
// Silence, a lost link, Cancel or a refused selection: what follows is
// not tried.
bool Stops(Ending ending);

// The other parts of a long message, one step each (sending from storage,
// deleting): true when every step succeeded. A failed step makes the result
// false and the pass goes on, unless it ended the way Stops() names.
bool EachPart(const QList<int> &parts, const std::function<bool(int slot, Ending &ending)> &step);

} // namespace SmsLink
