#pragma once
// The phone's unsolicited indications: a new SMS ("+CMTI:"), an incoming
// call ("RING" then "+CLIP:" with the caller's number), registration
// reports and the like.
//
// The receive path hands every unsolicited line to Take(); nothing is done
// inside the receive event. A new SMS and an incoming call are queued and
// handled when the link is idle (no command in flight, polling allowed, no
// handshake, not in OBEX mode): right after the command in flight returns,
// or soon after the line arrived when nothing was going on. Handling them
// may send commands (re-reading the new message), which is safe only then.
// An indication whose route (link/unsolicited_routes.h) has a handler of
// its own goes to that handler; other indications are logged and dropped.
//
// New SMS: the slot is the index, plus SimSmsCapacity for the phone memory
// ("ME") (IndicationHooks::SmsSlotOf); a place the memory does not have, or
// a slot outside the SMS table (1 to 150), is logged and left.
// Then "\sms.wav" plays, the slot is read again (or, when the table is not
// loaded yet, both memories are read first, and the place judged against
// them), and the message is shown; on the serial link a part of a longer
// message that is not complete yet is not shown, and a shown message is
// copied to the disk archive when that option is on. One read serves every
// indication of the same place that waits; and while the indications are
// worked off, one naming a place read already for them is left, so that
// indications arriving in the replies of those reads cannot keep the
// program reading. At most MaxQueuedSms places wait: an indication beyond
// them (a flood) is logged and dropped, and the SMS table is marked as not
// read, so the next indication handled, or the SMS list, reads the
// memories whole and the message is not lost.
// Incoming call (serial link only): one announcement per call, text 72
// "Incoming call: " and the caller's name, titled with the model's
// application name; repeated RINGs while it is open are dropped.
//
// The steps that belong to other subsystems are reached through
// IndicationHooks, which their owners install at start; a hook that is not
// installed is left out.

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace Indications {

enum class Link { Serial, Socket };

// The new-message indications that may wait, each for a place of its own:
// more than the SMS table has places.
inline constexpr int MaxQueuedSms = 200;

// One unsolicited line from the receive path.
void Take(const QString &line, Link link);
// Works off the queue from the event loop as soon as the link is idle
// (never from inside the caller: the engine calls it when a command ends).
void Schedule();
// Works off the queue now if the link is idle (the queue's own timer).
void RunWhenIdle();
// Indications waiting to be handled.
int Pending();
// The link closed: what still waits is about a phone no longer there.
void Discard();

// "+CMTI: "SM",5" -> memory "SM", index 5; nullopt when the line does not
// have that form.
struct NewSms { QString memory; int index = 0; };
std::optional<NewSms> parseNewSms(QStringView line);
// The caller's number in "+CLIP: "+393401234567",145"; empty when withheld.
QString parseCallerNumber(QStringView line);

// Tests: the queue emptied, nothing pending.
void resetForTests();

} // namespace Indications

namespace IndicationHooks {
// The SMS table (subsystem 5): the slot of a location of a memory ("SM",
// "ME"), 0 when it lies outside the table; whether the table holds both
// memories as last read; whether the message in a slot is a part of a
// longer message that still waits for others.
inline std::function<int(const QString &memory, int index)> SmsSlotOf;
inline std::function<bool()> SmsTableLoaded;
inline std::function<bool(int slot)> AwaitsMoreParts;
// Modulo1.ReadOneSms (subsystem 5): reads one SMS table slot again.
inline std::function<void(int slot)> ReadOneSms;
// Modulo1.ReadSmsMemory (subsystem 5): reads both SMS memories.
inline std::function<void()> ReadSmsMemory;
// Shows a new message: on the serial link the long-message lists are
// rebuilt and the "SMS_IN" node selected first (Modulo1.RebuildSmsLists,
// frmMain.Espandi); then frmMain.ShowSMS 0, frmMain.ShowSMSTxt with the
// slot, the main window restored if not maximised and brought to the front.
inline std::function<void(int slot, Indications::Link link)> ShowNewSms;
// Modulo1.IsSmsArchived and Modulo1.CopySmsPhoneToDisk (subsystem 9).
inline std::function<bool(int slot)> IsSmsArchived;
inline std::function<void(int slot, const QString &name)> CopySmsPhoneToDisk;
// Modulo1.FindNameByNumber (subsystem 4): the caller's display name.
inline std::function<QString(const QString &number, quint8 &scope)> FindNameByNumber;
} // namespace IndicationHooks
