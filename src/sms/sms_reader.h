#pragma once
// Reading SMS from the phone into the SMS table: both memories in full, one
// location again after a new-message indication, and the service-centre
// number. Every command goes through Modulo1::SendAT with a time-out of 6
// seconds; the caller sets WaitOwner first.
//
// A reply that is not an answer (silence, a cut link) is never decoded into
// a slot: a location keeps the empty slot of a full read, or what it held
// before a single read. The first time the phone stays silent ends a full
// read: the slots read so far keep what arrived, and the table does not
// count as loaded, so that the next user of it reads the phone again.

#include <QString>

#include <optional>

namespace Modulo1 {

// Reads the SIM memory, then the phone memory (when the phone offers one)
// into SmsTable, with the wait window showing "Getting Messages [k/n]".
// Sets SimSmsCapacity and PhoneSmsCapacity from the phone, empties the
// slots after the last location read, counts the messages per status,
// sets SmsTableLoaded when every location was answered and rebuilds the
// long-message objects. A phone memory the phone refuses to select is
// told apart by "AT+CPMS=?" (asked then only, once per opening of the
// link): one it does not offer is no memory, the SIM is read alone and
// the table is loaded; one it offers is unreadable now: its slots keep
// what was known of them (PhoneSmsCapacity too), the table is not
// loaded, and the user reads that the phone refused to select it. With the option to archive incoming messages on,
// every message read that the disk archive does not hold yet is added to
// it. Nothing is done while another command is in flight.
void ReadSmsMemory();

// Reads the location behind one table slot again (the SIM for slots up to
// SimSmsCapacity, else the phone memory at slot - SimSmsCapacity): a
// message replaces the slot, an empty location empties it, an error or no
// answer leaves it as it was. An answer with nothing readable as a message
// empties the slot too, and the user reads which place it was ("SIM 4"),
// once the wait window has gone. A slot outside 1 to 150 is not read.
void ReadOneSms(int slot);

// After a change whose answer was lost (link/lost_answers.h): whether the
// location behind `slot` holds a message, read again as ReadOneSms does
// (the slot takes what the phone holds); nullopt when the phone did not
// answer.
std::optional<bool> SmsSlotHoldsMessage(int slot);
// After storing a part whose answer (its location) was lost: the location
// of `memory` (0 SIM, 1 phone) that holds `pdu`, looked for in every
// location in order, as far as the first the phone reports empty (a phone
// stores a message at its first free location, which the table, stale,
// may show used); a location where the table showed that same message
// already is not it. 0 when none holds it. nullopt when the phone did not
// answer. A location found takes the message in the table; a location that
// holds other than the table showed marks the table for a new read
// (SmsTableLoaded cleared).
std::optional<int> FindStoredSmsPdu(int memory, const QString &pdu);

// "AT+CSCA?", only while Connected: SmscNumber from the answer; SmscLoaded
// set once the phone answered (also with an error, which leaves SmscNumber
// as it was). Silence sets nothing.
void ReadSmscAddress();
// ReadSmscAddress as the first step of the user's SMS read (the SMS menu's
// read command, the SMS summary page): when the phone does not answer it
// (or the link goes, or the user cancels), the user reads once that the
// messages were not read, and why, and false: the read asks nothing more.
bool ReadSmscAddressOfRead();
// ReadSmscAddress while SmscLoaded is clear: what every SMS writer and the
// callers of the encoder do first.
void EnsureSmscAddress();

} // namespace Modulo1
