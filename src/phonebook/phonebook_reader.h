#pragma once
// Reading the phonebook memories and the call lists from the phone into
// the store (phonebook/phonebook_store.h), with the phonebook commands of
// GSM 07.07 through the AT engine.
//
// A memory is read as: "AT+CPBS=<code>" (6 s; always sent: the phone may
// have restarted since, phonebook/phone_selection.h), "AT+CPBS?"
// (6 s: used and capacity), "AT+CPBR=?" (6 s: the range and the length
// limits), then the whole range in one "AT+CPBR=<first>,<last>" (120 s).
// When the phone refuses the range, every location is read alone
// ("AT+CPBR=<n>", 6 s). The entries are read under AT+CSCS="UCS2" where
// the phone lists it (phonebook/phone_charset.h), so that names in any
// script arrive whole; the phone is set back to "GSM" right after.
// A selection the phone refuses is no empty memory: the phone is asked
// once for each opening of the link which memories it offers
// ("AT+CPBS=?", 6 s). A memory it does not list stays empty with the
// model's default capacity and still counts as read, so it is not asked
// for again until a refresh. One it lists (or whose list it does not
// give) is unreadable now, as a phone refuses its memories for a while
// after switching on: the table is left as it was known, entries, figures
// and flags, the user reads which memory the phone refused
// (link/selection_refusals.h), and the read returns false, so that nothing
// is written on its strength. After the read that leaves all four
// memories loaded, the automatic copy "tmp.rub" is written.
//
// A call list is read as "AT+CPBS=<RC|MC|LD>" then "AT+CPBR=1,10" (6 s
// each), the latter under UCS2 as the entries are; a refused selection is
// told as above and leaves the list as it was, not read, so the rows of
// another memory are never shown as calls.
//
// An interrupted read is no complete read. When a step goes unanswered
// (time-out, lost link, the user's Cancel) or fewer entries arrive than
// the phone reported used, the entries that arrived whole are kept and
// shown, but the memory is not marked as loaded, no automatic copy is
// written from it, PbIncomplete marks it so that no location of it is
// taken as free, the user is told (not when they cancelled, nor when the
// link is gone: the watchdog said so once), and the read returns false so
// that a chain of reads stops there. What the user reads says that the
// entries that arrived are shown only when some did; else that none of
// the memory's entries arrived (IncompleteReadText).
//
// A phone that restarts during a read (switched off and on with the line
// open) comes back with the SIM selected, and the engine sends the command
// that met its silence again once the line is back in step: what arrives
// then may be the SIM's. So when a command of a memory's or a list's read
// met silence and the phone answered again (AtEngine::Silences grew between
// the selection and the read's end), the memory is selected again and read
// again, once; should that read meet a silence too, what it brought is
// dropped and the read counts as interrupted (told as above). A read that
// stopped at a silent phone is not tried again: the phone has not answered.
//
// The entries an import placed in a memory and that are not in the phone
// yet (PhonebookEntry::NotOnPhone) are the user's only copy of them: a
// read of the memory keeps them, each at a free location of what was read
// (a read that stopped short included: they are no phone's entries), and
// names those that find none, so that nothing imported is dropped without
// a word. The adding transfer takes them out itself (TakeRowsNotOnPhone).
//
// Both show the wait window with Cancel; the memory reader also holds
// the status polling off (PollAllowed) for its duration. Neither starts
// while another command is in flight (a handler running inside that
// wait): the store and the flags stay as they were.

#include "link/operation_chain.h"
#include "phonebook/phonebook_replies.h"
#include "phonebook/phonebook_store.h"

#include <QList>
#include <QString>

namespace Modulo1 {

// True when the memory (the list) was read whole.
bool ReadPhonebookMemory(int memory);
// The memories 0 to 3 in turn, on `reads`: one that stopped (Cancel, the
// link, silence) ends it, and the others are not read. False when it stopped.
bool ReadPhonebookMemories(OperationStop::Chain &reads);
// What the user reads of a memory the phone did not give whole: that it
// was not read completely and the entries that arrived are shown (text
// 977), or, when the table holds none of the phone's entries of it (the
// read brought none; imported entries not in the phone yet aside), that
// it could not be read and none of its entries arrived (text 1421, naming
// it).
QString IncompleteReadText(int memory);
bool ReadCallList(int kind);

// One entry line of a memory, without its "+CPBR: " prefix, into the
// store. A line that cannot be read, or whose location is outside 1 to
// 250, changes nothing. The name is read in the character set the line
// came in (PhonebookReplies::nameOf).
void ParsePhonebookLine(int memory, const QString &line,
                        PhonebookReplies::NameCoding coding = PhonebookReplies::NameCoding::Gsm);
// One line of a call list: row = index - 1 (indices 1 to 10). The name is
// the one the address book or the phonebooks know for the number, else
// the phone's own text.
void ParseCallListLine(int kind, const QString &line,
                       PhonebookReplies::NameCoding coding = PhonebookReplies::NameCoding::Gsm);

// Selects a phonebook or call-list storage ("AT+CPBS=<code>", 6 s); true
// when the phone answered a bare OK. Nothing is sent only inside a run of
// commands where the phone confirmed that selection and answered every
// command since (phonebook/phone_selection.h); anywhere else it is sent.
bool SelectPhonebookStorage(const QString &code);

// The entries of `memory` not in the phone yet, in location order, taken
// out of the table (their locations free again).
QList<PhonebookEntry> TakeRowsNotOnPhone(int memory);
// Puts `rows` (taken out above, not put into the phone) back at the free
// locations of the table, as a read keeps them; those that find none are
// named. The number of those kept.
int KeepRowsNotOnPhone(int memory, const QList<PhonebookEntry> &rows);

} // namespace Modulo1
