#pragma once
// Putting a whole phonebook into the phone: the complete overwrite, which
// makes the phone's SIM, phone memory or address book a copy of what the
// program holds (usually a phonebook just opened from a file), and the
// adding transfer, which appends the program's entries to what the phone
// already holds, each at the next free location.
//
// The phone holds the user's only copy of their contacts, so:
//  - only a memory whose content the program holds (PbLoaded,
//    AddressBookLoaded) is ever overwritten; a memory never loaded is
//    neither offered nor sent, since its empty table would delete the
//    phone's entries;
//  - the adding transfer reads the phone's memory first and writes only to
//    locations that read showed free; a read that stopped short ends it;
//    each place is looked at again right before its own write
//    (phonebook/free_locations.h), so an entry the handset adds during the
//    transfer is kept and the entry goes to the next place free on the
//    phone;
//  - every write's reply is examined: a refused write is counted, logged,
//    told to the user by name and makes the result false, and the
//    transfer goes on with the next entry; a lost link ends it at once,
//    and so does Cancel (which the wait window offers once a write takes
//    its time): the entries it kept from the phone are told too, as not
//    put into the phone, with why (none of them as refused);
//  - a refused entry never takes a location of the phone's table: after a
//    refused write, or one of unknown outcome, the table at that location
//    holds what the phone holds there (read back, or the memory marked to
//    be read again); the entry stays where it came from (the file, the
//    import list) and is named in the message;
//  - a write whose answer the user's Cancel cut short is read back
//    (LostAnswers::HeldTelling) and counts by what the phone shows; the
//    writers tell nothing themselves, and one message (the overwrite's
//    failureText, each adding step's own) names each entry as put, not
//    put or of unknown outcome, never "Unable to send" for entries all put;
//  - the overwrite tells the entries at locations the phone does not have
//    (beyond its last location), which it cannot send; the adding transfer
//    names the entries the memory had no room for;
//  - every number goes out as the phone dials it (Modulo1::
//    CleanNumberForPhone; a contact's in its card, Modulo1::SendContact),
//    and one that went changed beyond blanks and separators is named in
//    the message, as written and as sent (changedNumbersText);
//  - on the IrMC models the overwrite deletes the phone's whole address
//    book ("telecom/pb.vcf") and writes every contact again as a new
//    entry, each taking the luid the phone gives it; when the phone keeps
//    its address book, nothing is written;
//  - free and deleted address-book elements (Pos -1) are never sent;
//  - every contact not written is named with why (a card that could not be
//    made for a group the phone does not have, characters the phone may not
//    take, the write cut short, the phone's refusal);
//  - "Add only new numbers" passes over an entry whose number rings a line
//    the phone's memory holds (Modulo1::SameLine: the phone-number
//    library's reading, a national number read in the user's own
//    country), never one that merely ends in the same digits;
//  - "Add only new numbers" passes over a contact only when the phone holds
//    one of the same name as the lists show it (Modulo1::
//    ContactWithListedName: a contact with no name by its company), and
//    names what it passes over when the phone holds it otherwise (an entry
//    whose number it holds under another name, a contact of the same name
//    whose card differs), so nothing the user put in vanishes unnamed;
//  - the adding transfer looks for a free place after the last one it
//    wrote: a place whose write did not go (refused by the phone or by the
//    number rules) is the next entry's, and "full" is said only when the
//    phone has no free place left;
//  - what an adding step did not put into the phone (passed over, refused,
//    left out for want of room, cut short) stays in the program's table,
//    as not in the phone yet, until the user deletes it, when an import
//    put it there or, adding only new ones, when the phone does not hold
//    it (an entry's number, a contact's very card); its message says how
//    many stay;
//  - the wait window names the entry or contact being written and counts
//    them ("Store [Rossi Anna] 3/12"); a complete overwrite that wrote
//    everything ends with its message, as one that did not does.
//
// Both hold the status polling off (PollAllowed) and show the wait window
// (text 364 "Putting Phonebook"), with Cancel once a write takes its time.
// The adding transfer holds the automatic copy back until its end
// (AutomaticCopy::HeldBack), so that Cancel stops the whole transfer and
// the user reads one message.
#include <QString>
#include <QStringList>

namespace PhonebookTransfer {
// The memories the overwrite may offer: bit 1 SIM, bit 4 phone memory,
// bit 16 the address book, each when its content is held by the program
// (the address book only on models that have one).
quint8 overwritableMask();
// The memories the adding transfer may offer: the same.
quint8 addableMask();
// The whole percentage of `index` out of `highest` (100 for a single
// element), in full ints.
int progressPercent(int index, int highest);
// The name a memory of `maxLen` characters receives for an entry of
// `group`: the name cut to maxLen - 1 followed by the group's suffix, or
// cut to maxLen for group 0. A limit of 0 (not reported) cuts nothing.
QString nameWithinLimit(const QString &name, int group, int maxLen);
// The number of writes the last overwrite or adding transfer saw refused.
int lastRefusedWrites();
// The entries the last overwrite did not put into the phone (refused, cut
// off by a lost link, or at a location the phone does not have), one line
// each: "[SIM 005] Rossi Anna  +39333", "[Addressbook] Rossi Anna".
QStringList lastUnsentEntries();
// Text 266 "Unable to send phonebook to phone." (for an overwrite cut
// short by Cancel or the link, text 252: how many of its entries and
// contacts the phone took), and under it the entries of lastUnsentEntries, then those whose
// outcome is unknown with what the writers said of them, then why it
// stopped.
QString failureText();
// The entries the last transfer put whose number went out changed beyond
// blanks and separators (cleaned for the phone: a country's national
// prefix left out, letters as the keypad's digits, an extension after a
// pause), each with its change, under text 394 after an empty line; empty
// when none. The adding transfer's message and failureText carry it; the
// overwrite's window adds it to text 250.
QString changedNumbersText();
// The end of a complete overwrite that wrote everything: text 250
// "Phonebook put into the phone: %1." with the memories of `mask` ("SIM,
// Addressbook").
QString overwrittenText(quint8 mask);
} // namespace PhonebookTransfer

namespace Modulo1 {
// The complete overwrite of the memories in `mask` (1 SIM, 4 phone
// memory, 16 address book; 2 and 8 are ignored). True when every
// location and contact was written; false after any refusal, a memory
// that could not be selected or was never loaded, or a lost link (what
// was written until then stays written).
bool SendPhonebookToPhone(quint8 mask);
// Adds the program's entries of the memories in `mask` to the phone's;
// with `onlyNew`, entries whose number (contacts: whose name) the phone
// already has are passed over. Reports its own results to the user, the
// entries the phone refused named. True when every chosen step ran to its
// end, even when not everything fitted, and the phone refused nothing.
bool TransferPhonebook(quint16 mask, bool onlyNew);
} // namespace Modulo1
