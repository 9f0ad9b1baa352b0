#include "phonebook/phonebook_transfer.h"

#include "addressbook/address_book.h"
#include "addressbook/card_refusals.h"
#include "addressbook/contact_editing.h"
#include "addressbook/free_slots.h"
#include "addressbook/slot_transfer.h"
#include "platform/app_paths.h"
#include "core/debug_log.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/address_book_ri.h"
#include "link/at_engine.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/selection_refusals.h"
#include "link/status_queries.h"
#include "link/wait_window.h"
#include "obex/file_operations.h"
#include "obex/irmc_transfer.h"
#include "obex/obex_session.h"
#include "phonebook/automatic_copy.h"
#include "phonebook/entry_editor_rules.h"
#include "phonebook/entry_fit.h"
#include "phonebook/free_locations.h"
#include "phonebook/group_suffixes.h"
#include "phonebook/numbers_for_phone.h"
#include "phonebook/phone_numbers.h"
#include "phonebook/phone_selection.h"
#include "phonebook/phonebook_page_rows.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_replies.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_writer.h"
#include "phonebook/same_line.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"

#include <algorithm>

namespace {

constexpr int SelectTimeout = 6;
constexpr int WriteTimeout = 10;

// What the last transfer could not do: the writes the phone refused, and
// the entries it did not put into the phone, as the user is told them.
// Each transfer starts it anew; PhonebookTransfer's accessors read it.
struct TransferRecord {
    int refusedWrites = 0;
    QStringList unsentEntries;
    // Of a step cut short: the entries it put into the phone, and those
    // whose outcome is unknown (their answer lost, the place not read back).
    QStringList putEntries;
    QStringList unknownEntries;
    // What the writers held back of the unknown outcomes (LostAnswers::
    // HeldTelling), and why their answer was lost.
    QString unknownText;
    OperationStop::Why unknownWhy = OperationStop::Why::None;
    // Why it ended before its end (the link lost, Cancel); None when it ran through.
    OperationStop::Why stop = OperationStop::Why::None;
    // Of the complete overwrite: the entries and contacts it was to put,
    // and those the phone took (told when it stopped short).
    int toPut = 0;
    int put = 0;
    // What "Add only new numbers" passed over as on the phone already, when
    // the phone holds it otherwise: an entry whose number it holds under
    // another name, a contact of the same name whose card differs.
    QStringList alreadyOnPhone;
    // The entries put whose number went out changed beyond blanks and
    // separators, each with the change ("+44 (0)20 7946 0000 →
    // +442079460000"), so that no change goes unnamed.
    QStringList changedNumbers;
    // The selection the phone refused (a memory, the address book), named:
    // nothing was written there after it.
    QString refusedSelection;
    // Of an adding step: that the entries or contacts it did not put into
    // the phone stay in the program's table (how many), told with its end.
    QString keptText;
};
TransferRecord record;
// At most this many of them are named in a message; the rest are counted.
constexpr int NamedUnsentEntries = 20;
// "These entries were put into the phone:", "Whether these entries were
// put into the phone is not known:"
constexpr int PutEntriesText = 3;
constexpr int UnknownEntriesText = 4;
// Text 214: "Not added, as the phone holds them already (...):"; text
// 217: "on the phone as “%1”".
constexpr int AlreadyOnPhoneText = 214;
constexpr int OnPhoneAsText = 217;
// Text 250: "Phonebook put into the phone: %1."
constexpr int OverwrittenText = 250;
// Text 252: "Phonebook put into the phone only in part: %1 of %2 entries
// written."
constexpr int OverwrittenInPartText = 252;
// "These numbers went onto the phone as it dials them:"
constexpr int ChangedNumbersText = 394;
// "No numbers were added to %1."
constexpr int NothingAddedText = 1120;
// "Contacts not put into the phone, kept in the program's address book
// until you delete them: %1."; "Entries ... in the program's phonebook ...".
constexpr int ContactsKeptText = 1650;
constexpr int EntriesKeptText = 1651;

const QString AddressBookStore = QStringLiteral("telecom/pb.vcf");

// A selection the phone refused just now: named in the transfer's message.
void noteRefusedSelection()
{
    if (SelectionRefusals::Any() && !OperationStop::Stopped() && record.refusedSelection.isEmpty())
        record.refusedSelection = SelectionRefusals::Text();
}

// A write the phone refused: counted, and its entry told.
void noteRefused(const QString &line)
{
    ++record.refusedWrites;
    record.unsentEntries << line;
}

// "[SIM 005] Rossi Anna  +39333": where the entry was to go (no location
// for an added entry, which had none yet), its name and its number.
QString entryLine(int memory, int location, const QString &name, const QString &number = QString())
{
    QString line = u'[' + PbMemoryNames.value(memory);
    if (location > 0)
        line += u' ' + PhonebookPages::positionText(location);
    line += QStringLiteral("] ") + vb::Trim(name);
    if (!vb::Trim(number).isEmpty())
        line += QStringLiteral(": ") + vb::Trim(number);
    return line;
}

// The line of an entry the phone refused, with why: what of the name or
// number that went out (`sentName`, its group's suffix appended, and
// `sentNumber`) the memory cannot hold, else that the phone refused it.
QString refusedEntryLine(int memory, int location, const QString &name, const QString &sentName, const QString &sentNumber)
{
    return entryLine(memory, location, name, sentNumber) + QStringLiteral(" (")
        + PhonebookFit::refusalReason(memory, sentName, 0, sentNumber) + u')';
}

QString contactLine(const AddressBookEntry &contact)
{
    return u'[' + Txt(131) + QStringLiteral("] ") + Modulo1::DisplayNameOf(contact);
}

// The line of AddressBook(index), not written: with why (a card that could
// not be made, characters the phone may not take, the write cut short, or
// the phone's refusal).
QString refusedContactLine(int index)
{
    return u'[' + Txt(131) + QStringLiteral("] ")
        + CardRefusals::refusedLine(Modulo1::DisplayNameOf(AddressBook.at(index)), index);
}

// The wait window's message while an entry or a contact named `name` goes
// to the phone, the `n`th of `total`: "Adding [Rossi Anna] 3/12" (`verb`:
// text 450 "Adding ", 451 "Store ").
void showGoing(int verb, const QString &name, int n, int total)
{
    Modulo1::SetWaitMessage(Txt(verb) + u'[' + name + QStringLiteral("] ") + QString::number(n) + u'/' + QString::number(total));
}

void showContactGoing(int verb, const AddressBookEntry &contact, int n, int total)
{
    showGoing(verb, Modulo1::DisplayNameOf(contact), n, total);
}

// The number of contacts (not free elements) of `book`.
int contactCount(const QList<AddressBookEntry> &book)
{
    return int(std::count_if(book.cbegin(), book.cend(), [](const AddressBookEntry &c) { return c.Pos >= 0; }));
}

// The entries not put into the phone, under text 883: the first ones
// named, the others counted.
QString unsentText()
{
    return Txt(883) + StringTable::ListedLines(record.unsentEntries, NamedUnsentEntries);
}

// After the text of a transfer that did not put everything: the entries
// put (when `withPut`), those not put, and those of unknown outcome with
// what the writers said of them, each list after an empty line.
QString entriesText(bool withPut)
{
    QString text;
    if (withPut && !record.putEntries.isEmpty())
        text += QStringLiteral("\r\n\r\n") + Txt(PutEntriesText) + StringTable::ListedLines(record.putEntries, NamedUnsentEntries);
    if (!record.unsentEntries.isEmpty())
        text += QStringLiteral("\r\n\r\n") + unsentText();
    if (!record.unknownEntries.isEmpty() || !record.unknownText.isEmpty()) {
        text += QStringLiteral("\r\n\r\n") + Txt(UnknownEntriesText) + StringTable::ListedLines(record.unknownEntries, NamedUnsentEntries);
        if (!record.unknownText.isEmpty())
            text += QStringLiteral("\r\n") + record.unknownText;
    }
    return text;
}

// Why the transfer did not put everything: its stop, else why an answer
// was lost.
OperationStop::Why reasonTold()
{
    return record.stop != OperationStop::Why::None ? record.stop : record.unknownWhy;
}

// What the writers held back of unknown outcomes, taken into the record
// (the first one's text and why).
void takeUnknownOutcome(LostAnswers::HeldTelling &lost)
{
    const OperationStop::Why why = lost.why();
    if (const QString text = lost.take(); !text.isEmpty() && record.unknownText.isEmpty()) {
        record.unknownText = text;
        record.unknownWhy = why;
    }
}

// The transfer cannot go on: the link is gone, or the user pressed Cancel
// in its wait window (the first of them is the reason told).
bool cutShortNow()
{
    if (Connected && !WaitWindow::CancelPressed())
        return false;
    if (record.stop == OperationStop::Why::None)
        record.stop = Connected ? OperationStop::Why::Cancelled : OperationStop::Why::LinkLost;
    return true;
}

// The command just sent went unanswered: the user's Cancel, a lost link, a
// silent phone. The complete overwrite stops there (`stopped`), and tells
// why; an answer (a refusal included) stops nothing.
bool stoppedNow(bool &stopped)
{
    const OperationStop::Why why = OperationStop::OfLastCommand();
    if (why == OperationStop::Why::None)
        return false;
    if (record.stop == OperationStop::Why::None)
        record.stop = why;
    stopped = true;
    return true;
}

// Every early end of a transfer: the wait window closed, polling allowed.
bool endTransfer(bool result)
{
    Modulo1::HideWait();
    PollAllowed = true;
    return result;
}

// An entry put at `location` whose number went out changed (`cleaned`'s
// note): named in the transfer's message.
void noteNumberChanged(int memory, int location, const QString &name, const Modulo1::NumberForPhone &cleaned)
{
    if (!cleaned.note.isEmpty())
        record.changedNumbers << entryLine(memory, location, name) + QStringLiteral(": ") + cleaned.note;
}

// The numbers of the contact just written that went changed (SendContact
// cleans them as the phone dials them).
void noteContactNumbersChanged(const AddressBookEntry &contact, const QStringList &changes = Modulo1::LastNumberChanges())
{
    for (const QString &change : changes)
        record.changedNumbers << contactLine(contact) + QStringLiteral(": ") + change;
}

// The entries passed over as on the phone already, named under a step's
// sentence, then that those not put stay in the program's table; empty
// when neither.
QString alreadyOnPhoneText()
{
    QString text = record.alreadyOnPhone.isEmpty() ? QString()
                                                   : QStringLiteral("\r\n\r\n") + Txt(AlreadyOnPhoneText)
            + StringTable::ListedLines(record.alreadyOnPhone, NamedUnsentEntries);
    if (!record.keptText.isEmpty())
        text += QStringLiteral("\r\n\r\n") + record.keptText;
    return text;
}

// "Added numbers: 3 of 5 new." (with `onlyNew`) or "... of 5.".
QString addedSentence(int written, int toAdd, bool onlyNew)
{
    return Txt(440) + QString::number(written) + Txt(441) + QString::number(toAdd) + (onlyNew ? Txt(443) : QStringLiteral("."));
}

// That sentence and its variants, as each step reports; the entries the
// phone refused are named after it. `full`: the memory had no room for some.
void reportAdded(int written, int toAdd, bool onlyNew, bool full)
{
    const QString sentence = addedSentence(written, toAdd, onlyNew);
    const QString passedOver = PhonebookTransfer::changedNumbersText() + alreadyOnPhoneText();
    if (toAdd == 0) {
        Prompts::MsgBox(Txt(442) + passedOver, Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppName());
    } else if (written == toAdd) {
        Prompts::MsgBox(sentence + passedOver, Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppName());
    } else {
        QString text = full ? Txt(439) + QStringLiteral("\r\n") + sentence : sentence;
        if (!record.unsentEntries.isEmpty())
            text += QStringLiteral("\r\n\r\n") + unsentText();
        Prompts::MsgBox(text + passedOver, Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
    }
    record.unsentEntries.clear();
    record.alreadyOnPhone.clear();
    record.changedNumbers.clear();
    record.keptText.clear();
}

// The lines the numbers of `memory` ring (Modulo1::LineKey), by location;
// an empty key for a free location.
QList<QString> linesOf(int memory)
{
    const int last = Modulo1::PbLastLocation(memory);
    QList<QString> keys(last + 1);
    for (int location = 1; location <= last; ++location) {
        const PhonebookEntry &held = Phonebooks[memory][location];
        if (!held.Pos.isEmpty())
            keys[location] = Modulo1::LineKey(held.Numero);
    }
    return keys;
}

// The entry of `memory` whose number rings the line of `e`'s (`lines`: the
// memory's, linesOf); nullptr when none does.
const PhonebookEntry *entryWithItsNumber(int memory, const QList<QString> &lines, const PhonebookEntry &e)
{
    const QString key = Modulo1::LineKey(e.Numero);
    if (key.isEmpty())
        return nullptr;
    const int location = int(lines.indexOf(key, 1));
    return location > 0 ? &Phonebooks[memory][location] : nullptr;
}

// An entry "Add only new numbers" passes over, since the phone holds its
// number (`held`): named when the phone holds it under another name.
void noteEntryOnPhone(int memory, const PhonebookEntry &e, const PhonebookEntry &held)
{
    if (vb::Trim(held.Nome) != vb::Trim(e.Nome))
        record.alreadyOnPhone << entryLine(memory, 0, e.Nome, e.Numero) + QStringLiteral(" (")
                + Txt(OnPhoneAsText).arg(vb::Trim(held.Nome)) + u')';
}

// Whether the program's contact `c` is the phone's contact `held`, as read
// again: the same card (the program's copy of what the phone held), or, on
// the IrMC models, the same luid, which the phone gave the contact when it
// was put there (its card as the phone gives it back carries that luid,
// which the card the program sent could not).
bool sameContactOfPhone(const AddressBookEntry &c, const AddressBookEntry &held)
{
    if (!c.VCardHex.isEmpty() && c.VCardHex == held.VCardHex)
        return true;
    const QString luid = vb::Trim(c.Luid);
    return Modulo1::UsesIrMC() && IrMCTransfer::isPlainLuid(luid) && luid == vb::Trim(held.Luid);
}

// A contact "Add only new numbers" passes over, since the phone holds one
// of its name (`held`): named unless it is that very contact of the phone.
void noteContactOnPhone(const AddressBookEntry &c, const AddressBookEntry &held)
{
    if (!sameContactOfPhone(c, held))
        record.alreadyOnPhone << contactLine(c);
}

// Whether the phone, as read, holds the program's contact `c` itself (its
// card, or on the IrMC models its luid), not only one of its name.
bool phoneHoldsContact(const AddressBookEntry &c)
{
    return std::any_of(AddressBook.cbegin(), AddressBook.cend(), [&c](const AddressBookEntry &held) {
        return held.Pos >= 0 && !held.NotOnPhone && sameContactOfPhone(c, held);
    });
}

// At the end of the address-book step: the contacts of `copy` that did not
// go (`gone` false: passed over, refused, left out for want of room, or not
// reached) and that the phone does not hold itself stay in the table as
// not in the phone yet, until the user deletes them: those an import
// added, and, when adding only new ones, any other (`phoneRead`: the table
// holds the phone's address book as read, which tells those it holds). The
// step's message says so.
void keepContactsNotPut(const QList<AddressBookEntry> &copy, const QList<bool> &gone, bool onlyNew, bool phoneRead)
{
    QList<AddressBookEntry> kept;
    for (qsizetype i = 0; i < copy.size(); ++i) {
        const AddressBookEntry &c = copy.at(i);
        if (c.Pos < 0 || gone.at(i))
            continue;
        if (!c.NotOnPhone && !(onlyNew && phoneRead && !phoneHoldsContact(c)))
            continue;
        kept << c;
        kept.last().NotOnPhone = true;
    }
    if (const int n = Modulo1::KeepContactsNotOnPhone(kept); n > 0)
        record.keptText = Txt(ContactsKeptText).arg(n);
}

// The end of an adding step cut short (a lost link, Cancel, a silent phone,
// a write of unknown outcome): one message says how many of its entries
// were added, names each as put, not put or of unknown outcome (with what
// the writers held back of that, `lost`), and why it stopped; then the
// transfer ends.
bool stoppedWhileAdding(bool onlyNew, LostAnswers::HeldTelling &lost)
{
    Modulo1::HideWait();
    takeUnknownOutcome(lost);
    const int put = int(record.putEntries.size());
    const int toAdd = put + int(record.unsentEntries.size() + record.unknownEntries.size());
    const bool allPut = put == toAdd;
    const QString text = addedSentence(put, toAdd, onlyNew) + entriesText(true) + PhonebookTransfer::changedNumbersText()
        + alreadyOnPhoneText();
    // A wait the user cancelled, told among the entries, says the Cancel
    // already.
    const OperationStop::Why why = reasonTold();
    const bool cancelTold = record.unknownWhy == OperationStop::Why::Cancelled && !record.unknownText.isEmpty();
    Prompts::MsgBox(cancelTold && why == OperationStop::Why::Cancelled ? text : OperationStop::WithReason(text, why),
                    Prompts::Buttons::Ok, allPut ? Prompts::Icon::Information : Prompts::Icon::Critical,
                    Modulo1::AppName());
    record.unsentEntries.clear();
    record.putEntries.clear();
    record.unknownEntries.clear();
    record.alreadyOnPhone.clear();
    record.changedNumbers.clear();
    record.keptText.clear();
    return endTransfer(false);
}

// After a write of an adding step that did not go: when its outcome is
// unknown (named so; the entries after it, `notPutFrom(n + 1)`, not put)
// or the user cancelled (it and the rest, `notPutFrom(n)`, not put), the
// step keeps what it did not put (`keep`) and ends with its one message;
// nullopt when it goes on (a refusal).
template <class NotPutFrom, class Keep>
std::optional<bool> endAfterFailedWrite(const QString &line, qsizetype n, NotPutFrom notPutFrom, Keep keep, bool onlyNew,
                                        LostAnswers::HeldTelling &lost)
{
    if (LostAnswers::AnyUnknown()) {
        record.unknownEntries << line;
        if (!cutShortNow())
            record.stop = lost.why();
        notPutFrom(n + 1);
        keep();
        return stoppedWhileAdding(onlyNew, lost);
    }
    if (cutShortNow()) {
        notPutFrom(n);
        keep();
        return stoppedWhileAdding(onlyNew, lost);
    }
    return std::nullopt;
}

// At the end of an adding step: the entries that did not go (`gone`
// false: refused, left out for want of room, or not reached) and are not
// in the phone (placed by an import, or, when adding only new numbers, any
// whose number the phone does not hold) stay in the table as not in the
// phone yet, until the user deletes them or a transfer puts them; the
// step's message says so.
void keepRowsNotPut(int memory, const QList<PhonebookEntry> &entries, const QList<bool> &gone, bool onlyNew)
{
    QList<PhonebookEntry> rows;
    for (qsizetype n = 0; n < entries.size(); ++n) {
        if (gone.at(n) || !(onlyNew || entries.at(n).NotOnPhone))
            continue;
        rows << entries.at(n);
        rows.last().NotOnPhone = true;
    }
    if (const int kept = Modulo1::KeepRowsNotOnPhone(memory, rows); kept > 0)
        record.keptText = Txt(EntriesKeptText).arg(kept);
}

// The space check of "Add all numbers": false when the memory is full or
// the user declines to send only the first `free` of `total`.
bool roomAccepted(int free, int total)
{
    if (free <= 0) {
        Prompts::MsgBox(Txt(438), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
        return false;
    }
    if (total > free) {
        const QString question = Txt(445) + QString::number(free) + Txt(446) + QString::number(total) + u'.';
        return Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, Modulo1::AppName()) == Prompts::Yes;
    }
    return true;
}

// The used locations of `memory` from `location` to `last`, which a lost
// link kept from the phone. (Those beyond the phone's last location were
// told already.)
void noteUnsentFrom(int memory, int location, int last)
{
    for (; location <= last; ++location)
        if (!Phonebooks[memory][location].Pos.isEmpty())
            record.unsentEntries << entryLine(memory, location, Phonebooks[memory][location].Nome,
                                       Phonebooks[memory][location].Numero);
}

// After a change at `location` that the phone did not make: the table
// takes what the phone holds there, read back; unanswered, the memory is
// marked to be read again.
void takeWhatThePhoneHolds(int memory, int location)
{
    if (const std::optional<Modulo1::HeldPhonebookLocation> held = Modulo1::ReadBackPhonebookLocation(memory, location))
        Phonebooks[memory][location] = held->entry;
    else
        Modulo1::MarkPhonebookForNewRead(memory);
}

// One memory of the complete overwrite. False when the memory could not
// be selected or sized, or when a write was refused; `stopped` when the
// link went away under it or the user cancelled (the locations not reached
// are told as not put into the phone, none of them as refused).
bool overwriteMemory(int memory, bool &stopped)
{
    if (!PbLoaded[memory]) {
        Debug::LogDebug(QStringLiteral("PutRubrica: memory never loaded, not sent"), memory);
        return false;
    }
    // The selection, the range and the writes follow each other back to
    // back. Once a command went unanswered (the phone may have restarted
    // in that silence, with the SIM selected), the memory is selected again
    // before the next write.
    const PhoneSelection::Run run;
    if (!Modulo1::SelectPhonebookStorage(Modulo1::PhonebookStorageCode(memory))) {
        Debug::LogDebug(QStringLiteral("PutRubrica: memory not selected"), Modulo1::PhonebookStorageCode(memory));
        noteRefusedSelection();
        if (stoppedNow(stopped))
            noteUnsentFrom(memory, 1, PbMaxLocations);
        return false;
    }
    const auto range = PhonebookReplies::parseLocationRange(Modulo1::SendAT(QStringLiteral("AT+CPBR=?"), SelectTimeout, true));
    if (!range) {
        Debug::LogDebug(QStringLiteral("PutRubrica: no location range"), Modulo1::PhonebookStorageCode(memory));
        if (stoppedNow(stopped))
            noteUnsentFrom(memory, 1, PbMaxLocations);
        return false;
    }
    const int first = std::max(range->first, 1);
    const int last = std::min(range->last, PbMaxLocations);
    // Entries the program holds at locations the phone does not have are
    // not sent: the phone is no copy of the store then, and the user is told.
    bool allWritten = true;
    for (int location = 1; location <= PbMaxLocations; ++location) {
        const PhonebookEntry &e = Phonebooks[memory][location];
        if (!e.Pos.isEmpty() && (location < first || location > last)) {
            record.unsentEntries << entryLine(memory, location, e.Nome, e.Numero) + QStringLiteral(" (") + Txt(884) + u')';
            allWritten = false;
        }
    }
    if (memory == MemorySim)
        PbCapacity[memory] = qint16(std::clamp(range->last, 0, 32767));
    PbMaxNumberLen[memory] = quint8(std::clamp(range->maxNumberLen, 0, 255));
    PbMaxNameLen[memory] = quint8(std::clamp(range->maxNameLen, 0, 255));

    for (int location = first; location <= last; ++location) {
        if (cutShortNow()) {
            stopped = true;
            noteUnsentFrom(memory, location, last);
            return false;
        }
        if (!Modulo1::SelectPhonebookStorage(Modulo1::PhonebookStorageCode(memory))) {
            Debug::LogDebug(QStringLiteral("PutRubrica: memory not selected again"), Modulo1::PhonebookStorageCode(memory));
            noteRefusedSelection();
            stoppedNow(stopped);
            noteUnsentFrom(memory, location, last);
            return false;
        }
        // The store's entry, as it is put (the table may take the phone's below).
        const PhonebookEntry e = Phonebooks[memory][location];
        bool confirmed = false;
        OperationStop::Why lost = OperationStop::Why::None;
        // What goes out (both empty for a delete).
        QString name;
        QString number;
        Modulo1::NumberForPhone cleaned;
        // "Store [Rossi Anna] 12/250": where the overwrite stands.
        const QString count = u' ' + QString::number(location - first + 1) + u'/' + QString::number(last - first + 1);
        if (!e.Pos.isEmpty()) {
            Modulo1::SetWaitMessage(Txt(451) + u'[' + vb::Trim(e.Nome) + u']' + count);
            // The number as the phone dials it, never cut: a number cut to
            // the memory's length is another number. One too long for the
            // memory is refused by the phone and told, with why; one no
            // phone dials is not sent, and told so (the location keeps
            // what the phone has there).
            cleaned = Modulo1::CleanNumberForPhone(e.Numero);
            if (cleaned.refused()) {
                allWritten = false;
                noteRefused(refusedEntryLine(memory, location, e.Nome, e.Nome, e.Numero));
                // Nor does it stand in the table for what the phone keeps there.
                takeWhatThePhoneHolds(memory, location);
                continue;
            }
            number = cleaned.number;
            // The limit counts the name as it goes out (a line break as one blank).
            name = PhonebookTransfer::nameWithinLimit(Modulo1::PhonebookNameOnPhone(e.Nome), e.Gruppo, PbMaxNameLen[memory]);
            confirmed = Modulo1::SendPhonebookWrite(QString::number(location), name, number, WriteTimeout, &lost);
        } else {
            Modulo1::SetWaitMessage(Txt(451) + u'[' + Txt(448) + u']' + count);
            confirmed = StatusReplies::IsBareOk(Modulo1::SendAT(QStringLiteral("AT+CPBW=%1").arg(location), WriteTimeout, true));
            lost = LostAnswers::OfLastCommand();
        }
        // An answer lost (or its wait cancelled): the location is read back,
        // and the table takes what the phone holds there, made or not.
        bool readBack = false;
        const LostAnswers::Outcome outcome = LostAnswers::Settle(
            confirmed, lost,
            [&]() -> std::optional<bool> {
                const std::optional<Modulo1::HeldPhonebookLocation> held = Modulo1::ReadBackPhonebookLocation(memory, location);
                if (!held)
                    return std::nullopt;
                readBack = true;
                const bool holds = Modulo1::PhoneHoldsPhonebookWrite(memory, location, *held, name, number);
                Phonebooks[memory][location] = held->entry;
                return holds;
            },
            // The location may hold the entry or what it held.
            [memory] { Modulo1::MarkPhonebookForNewRead(memory); });
        if (outcome == LostAnswers::Outcome::Done) {
            Phonebooks[memory][location].NotOnPhone = false;
            if (!e.Pos.isEmpty())
                ++record.put;
            noteNumberChanged(memory, location, e.Nome, cleaned);
            continue;
        }
        allWritten = false;
        // What the phone did not make never stands in the table for what it
        // holds: a refused entry is no entry of the phone's.
        if (outcome == LostAnswers::Outcome::Unknown)
            record.unknownEntries << (e.Pos.isEmpty() ? entryLine(memory, location, Txt(448)) : entryLine(memory, location, e.Nome, e.Numero));
        else if (!readBack)
            takeWhatThePhoneHolds(memory, location);
        if (cutShortNow()) {
            // This location too, when it was not made.
            stopped = true;
            if (outcome == LostAnswers::Outcome::NotDone && !e.Pos.isEmpty())
                record.unsentEntries << entryLine(memory, location, e.Nome, e.Numero);
            noteUnsentFrom(memory, location + 1, last);
            return false;
        }
        if (outcome == LostAnswers::Outcome::NotDone) {
            noteRefused(e.Pos.isEmpty() ? entryLine(memory, location, Txt(448))
                                        : refusedEntryLine(memory, location, e.Nome, name, number));
            Debug::LogDebug(QStringLiteral("PutRubrica ##### write refused: location %1").arg(location));
        }
    }
    return allWritten;
}

// The contacts of the table from index `from` on, which the overwrite did
// not reach: told as not put into the phone.
void noteContactsUnsentFrom(int from)
{
    for (qsizetype rest = from; rest < AddressBook.size(); ++rest)
        if (AddressBook.at(rest).Pos >= 0)
            record.unsentEntries << contactLine(AddressBook.at(rest));
}

// The contacts of the complete overwrite, in table order, free elements
// passed over: each written, once more (after leaving OBEX mode on the
// IrMC models) when the phone refused it. A contact refused twice is
// logged and told; one whose outcome is unknown is told so and is not
// sent again; a lost link or Cancel ends the walk, the contacts not
// reached told too.
bool writeEveryContact(bool &stopped)
{
    bool allWritten = true;
    const int highest = int(AddressBook.size()) - 1;
    const int total = contactCount(AddressBook);
    int n = 0;
    const auto cutShort = [&stopped](int from) {
        stopped = true;
        noteContactsUnsentFrom(from);
        return false;
    };
    for (int i = 0; i <= highest; ++i) {
        if (AddressBook[i].Pos < 0)
            continue;
        if (cutShortNow())
            return cutShort(i);
        showContactGoing(451, AddressBook.at(i), ++n, total);
        AddressBook[i].Luid.clear();
        bool written = Modulo1::SendContact(qint16(i), false, true, false);
        // (The first try cleans the contact's numbers: a second has none to.)
        QStringList changes = Modulo1::LastNumberChanges();
        // Once more, unless whether it went is unknown (told): a new entry
        // put twice could be stored twice.
        const bool unknown = !written && LostAnswers::AnyUnknown();
        if (!written && !unknown && !cutShortNow()) {
            if (Modulo1::UsesIrMC())
                ModuloMMC::EsciModoObex();
            written = Modulo1::SendContact(qint16(i), false, true, false);
            changes << Modulo1::LastNumberChanges();
        }
        if (written) {
            noteContactNumbersChanged(AddressBook.at(i), changes);
            ++record.put;
        }
        if (unknown) {
            allWritten = false;
            record.unknownEntries << contactLine(AddressBook.at(i));
            if (cutShortNow())
                return cutShort(i + 1);
        } else if (!written) {
            if (cutShortNow())
                return cutShort(i);
            Debug::LogDebug(QStringLiteral("PutRubrica ##### errore invio contatto (%1)  %2 %3")
                                  .arg(i)
                                  .arg(AddressBook[i].Cognome, AddressBook[i].Nome));
            allWritten = false;
            noteRefused(refusedContactLine(i));
        }
    }
    return allWritten;
}

// The address book of the complete overwrite. On the IrMC models the
// phone's whole address book is deleted first, and each contact goes in
// as a new entry, with the luid the phone gives it; when the phone keeps
// its address book (the delete refused), nothing is written.
bool overwriteAddressBook(bool &stopped)
{
    if (!AddressBookLoaded) {
        Debug::LogDebug(QStringLiteral("PutRubrica: address book not sent"));
        return false;
    }
    // On the slot models the cards go to the address book the phone has
    // selected: refused or unanswered, none goes out. (The IrMC models name
    // their store over OBEX.)
    if (Modulo1::SelectsMemoryWithSpbs() && !SlotTransfer::selectAddressBook() && !Modulo1::UsesIrMC()) {
        Debug::LogDebug(QStringLiteral("PutRubrica: address book not selected"));
        noteRefusedSelection();
        if (stoppedNow(stopped))
            noteContactsUnsentFrom(0);
        return false;
    }
    if (Modulo1::UsesIrMC()) {
        if (!Connected || !ModuloMMC::DeleteFile(AddressBookStore)) {
            Debug::LogDebug(QStringLiteral("PutRubrica: the phone's address book was not deleted"));
            if (stoppedNow(stopped))
                noteContactsUnsentFrom(0);
            if (Connected)
                ModuloMMC::EsciModoObex();
            return false;
        }
        // The phone's luids are gone with its entries.
        for (AddressBookEntry &c : AddressBook)
            c.Luid.clear();
    }
    const bool allWritten = writeEveryContact(stopped);
    if (Modulo1::UsesIrMC())
        ModuloMMC::EsciModoObex();
    return allWritten;
}

// The read an adding step starts with. Stopped short (Cancel, a lost link,
// a silent phone), the user reads in one message that nothing was added,
// that the read did not finish, and why.
bool readBeforeAdding(int memory)
{
    const OperationStop::QuietReads quiet(OperationStop::QuietReads::AtEnd::TellNothing);
    if (Modulo1::ReadPhonebookMemory(memory))
        return true;
    const OperationStop::Why why = OperationStop::OfLastCommand();
    // (One stop, one message: the watchdog that closed the link said so.)
    if (!quiet.stopped() || (why == OperationStop::Why::LinkLost && Watchdog::TakeClosingTold()))
        return false;
    Prompts::MsgBox(OperationStop::WithReason(Txt(NothingAddedText).arg(PbMemoryNames.value(memory))
                                                  + QStringLiteral("\n\n") + Modulo1::IncompleteReadText(memory),
                                              why),
                    Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
    return false;
}

// One phonebook step of the adding transfer. False ends the transfer.
bool addToMemory(int memory, const QList<PhonebookEntry> &entries, bool onlyNew)
{
    // What the phone holds, read afresh: an automatic copy or a table that
    // came from a file may show locations free that the phone uses.
    if (!Connected || !readBeforeAdding(memory))
        return endTransfer(false);
    // The imported entries not in the phone yet, which the read kept, are
    // among `entries`: put below, or named as not put.
    Modulo1::TakeRowsNotOnPhone(memory);
    PollAllowed = false; // the read gives it back at its end
    PbUsed[memory] = qint16(Modulo1::UsedLocationCount(memory));
    const int capacity = Modulo1::PbLastLocation(memory);
    if (!onlyNew && !roomAccepted(capacity - PbUsed[memory], int(entries.size())))
        return endTransfer(false);

    Modulo1::ShowWait(Txt(364), false);
    // The writes tell nothing themselves: this step tells each entry once.
    LostAnswers::HeldTelling lostAnswers;
    // The last location an entry was put at: the next free place is looked
    // for after it. A place whose write did not go stays the next entry's.
    int cursor = memory == MemorySim ? 0 : 1;
    // With onlyNew, an entry whose number (as it would go) the phone
    // already has is passed over.
    // (Kept up with each entry written: one the file holds twice goes once.)
    QList<QString> lines = onlyNew ? linesOf(memory) : QList<QString>();
    const auto passedOver = [&](const PhonebookEntry &e) -> const PhonebookEntry * {
        return onlyNew ? entryWithItsNumber(memory, lines, e) : nullptr;
    };
    // The entries from the `first`th on that were to be added: not put.
    const auto notPutFrom = [&](qsizetype first) {
        for (qsizetype rest = first; rest < entries.size(); ++rest)
            if (!passedOver(entries.at(rest)))
                record.unsentEntries << entryLine(memory, 0, entries.at(rest).Nome, entries.at(rest).Numero);
    };
    // The entries put, or whose outcome is unknown: the others, when not in
    // the phone before, are still the user's only copy of them.
    // (Those passed over, as the phone holds their numbers, are none of them.)
    QList<bool> gone(entries.size(), false);
    const auto keepNotPut = [&] {
        for (qsizetype n = 0; n < entries.size(); ++n)
            gone[n] = gone.at(n) || passedOver(entries.at(n));
        keepRowsNotPut(memory, entries, gone, onlyNew);
    };
    const auto stopped = [&] {
        keepNotPut();
        return stoppedWhileAdding(onlyNew, lostAnswers);
    };
    // The wait window counts the entries to add, not those passed over.
    int adding = 0;
    for (const PhonebookEntry &e : entries)
        adding += passedOver(e) ? 0 : 1;
    int toAdd = 0;
    int written = 0;
    qsizetype noRoomFrom = -1; // the first entry the memory had no room for
    // The looks and writes follow each other with no wait for the user:
    // the first look selects the memory, and the later ones go on in it
    // while the phone answers every command (it selects again after a
    // silence, in which it may have restarted).
    const PhoneSelection::Run run;
    for (qsizetype n = 0; n < entries.size(); ++n) {
        const PhonebookEntry &e = entries.at(n);
        if (const PhonebookEntry *held = passedOver(e)) {
            noteEntryOnPhone(memory, e, *held);
            continue;
        }
        ++toAdd;
        if (noRoomFrom >= 0)
            continue;
        // After Cancel (pressed while nothing was in flight) nothing more goes out.
        if (cutShortNow()) {
            notPutFrom(n);
            return stopped();
        }
        // The place, looked at right before its write: the handset may
        // have taken it since the read or the last write.
        const std::optional<int> place = Modulo1::NextFreePhonebookSlotOnPhone(memory, cursor, true);
        if (!place) {
            if (!cutShortNow())
                record.stop = OperationStop::OfLastCommand();
            notPutFrom(n);
            return stopped();
        }
        // Full only when no place is free on the phone.
        if (*place == 0) {
            noRoomFrom = n;
            continue;
        }
        const int location = *place;
        // How far the adding has come, as for contacts.
        showGoing(450, e.Nome, toAdd, adding);
        if (Modulo1::WritePhonebookEntry(memory, QString::number(location), e.Nome, e.Numero, false, true)) {
            cursor = location;
            gone[n] = true;
            ++PbUsed[memory];
            ++written;
            if (location < lines.size())
                lines[location] = Modulo1::LineKey(Phonebooks[memory][location].Numero);
            record.putEntries << entryLine(memory, location, e.Nome, e.Numero);
            noteNumberChanged(memory, location, e.Nome, Modulo1::CleanNumberForPhone(e.Numero));
            continue;
        }
        // Its outcome unknown (the memory's free locations are no longer
        // known), or Cancel: the step ends.
        gone[n] = LostAnswers::AnyUnknown();
        if (const std::optional<bool> ended =
                endAfterFailedWrite(entryLine(memory, location, e.Nome, e.Numero), n, notPutFrom, keepNotPut, onlyNew, lostAnswers))
            return *ended;
        // Its answer lost (the phone restarted, say) and the place read
        // back without it: not put, and no refusal of the phone's.
        if (LostAnswers::LostSinceBegin() != OperationStop::Why::None) {
            record.unsentEntries << entryLine(memory, 0, e.Nome, e.Numero);
            continue;
        }
        // Refused: told at the end, with why, and the next entry goes on,
        // to the same place when it is still free. The table keeps what
        // the phone holds at that place (free, when looked at): the entry
        // stays where the user put it from (the file, the import), never at
        // a location of the phone's table.
        noteRefused(refusedEntryLine(memory, 0, e.Nome, e.Nome, e.Numero));
        Debug::LogDebug(QStringLiteral("TransferPhonebook ##### write refused at"), location, e.Nome);
    }
    // Cancel pressed during the last write, or the link lost after it: the
    // user reads what became of each entry all the same.
    if (cutShortNow()) {
        if (noRoomFrom >= 0)
            notPutFrom(noRoomFrom);
        return stopped();
    }
    Modulo1::HideWait();
    record.putEntries.clear();
    // The entries the memory had no room for are named with those refused;
    // both stay in the table when they are not in the phone.
    if (noRoomFrom >= 0)
        notPutFrom(noRoomFrom);
    keepNotPut();
    reportAdded(written, toAdd, onlyNew, noRoomFrom >= 0);
    Modulo1::WritePbReadAllCopy();
    return true;
}

// The address-book step of the adding transfer. False ends the transfer.
// Whatever of `copy` it does not put into the phone, and the phone does not
// hold, stays in the table (keepContactsNotPut), however the step ends.
bool addToAddressBook(const QList<AddressBookEntry> &copy, bool onlyNew)
{
    // The imported contacts not in the phone yet are in `copy`: out of the
    // table before the read, which then holds the phone's alone; put below,
    // or kept again at the end.
    Modulo1::TakeContactsNotOnPhone();
    QList<bool> gone(copy.size(), false);
    if (Connected)
        Modulo1::ReadAddressBook();
    if (!Connected || !AddressBookLoaded) {
        keepContactsNotPut(copy, gone, onlyNew, false);
        return endTransfer(false);
    }
    PollAllowed = false;
    const int copyHighest = int(copy.size()) - 1;
    const int contacts = contactCount(copy);
    if (!onlyNew && !roomAccepted(AddressBookCapacity - contactCount(AddressBook), contacts)) {
        keepContactsNotPut(copy, gone, onlyNew, true);
        return endTransfer(false);
    }

    Modulo1::ShowWait(Txt(364), false);
    LostAnswers::HeldTelling lostAnswers;
    // The contacts from the `first`th on never reached the phone.
    const auto unsentFrom = [&](int first) {
        for (int rest = first; rest <= copyHighest; ++rest)
            if (copy[rest].Pos >= 0)
                record.unsentEntries << contactLine(copy[rest]);
    };
    const auto stopped = [&] {
        keepContactsNotPut(copy, gone, onlyNew, true);
        return stoppedWhileAdding(onlyNew, lostAnswers);
    };
    // The last position a contact was put at: the next free one is looked
    // for after it. A position whose write did not go stays the next
    // contact's.
    qint16 cursor = 0;
    int toAdd = 0;
    int written = 0;
    bool full = false;
    int n = 0;
    for (int i = 0; i <= copyHighest; ++i) {
        const AddressBookEntry &c = copy[i];
        if (c.Pos < 0)
            continue;
        showContactGoing(450, c, ++n, contacts);
        if (onlyNew) {
            Debug::LogDebug(c.Nome + u' ' + c.Cognome);
            // The same contact is the one of the same name as the lists
            // show it (a contact with no name by its company).
            if (const qsizetype held = Modulo1::ContactWithListedName(c); held >= 0) {
                noteContactOnPhone(c, AddressBook.at(held));
                continue;
            }
        }
        ++toAdd;
        // The slot is read first: the handset may have stored a card there.
        // Full only when no position is free on the phone.
        const std::optional<qint16> free = full || !AddressBookTable::hasRoom()
            ? std::optional<qint16>(0)
            : Modulo1::NextFreeAddressBookSlotOnPhone(cursor, true);
        if (!free) {
            if (record.stop == OperationStop::Why::None)
                record.stop = OperationStop::OfLastCommand();
            unsentFrom(i);
            return stopped();
        }
        const qint16 position = *free;
        if (position <= 0) {
            full = true;
            record.unsentEntries << contactLine(c);
        } else {
            const int index = AddressBookTable::append();
            AddressBook[index] = c;
            // Added at the place just read free: the contact's own, once
            // written (a kept one among them no longer where it was kept).
            AddressBook[index].Pos = position;
            AddressBook[index].NotOnPhone = false;
            AddressBook[index].Luid.clear();
            AddressBook[index].VCardHex.clear();
            if (!Modulo1::SendContact(qint16(index), false, true, false)) {
                // Not on the phone (or not known to be, the book to be read
                // again): not in the table either.
                const QString refused = refusedContactLine(index);
                AddressBookTable::removeLast();
                gone[i] = LostAnswers::AnyUnknown();
                const auto keep = [&] { keepContactsNotPut(copy, gone, onlyNew, true); };
                if (const std::optional<bool> ended = endAfterFailedWrite(contactLine(c), i, unsentFrom, keep, onlyNew, lostAnswers))
                    return *ended;
                noteRefused(refused);
                Debug::LogDebug(QStringLiteral("TransferPhonebook ##### contact refused"), i, c.Cognome);
                if (Modulo1::UsesIrMC())
                    ModuloMMC::EsciModoObex();
                continue;
            }
            cursor = position;
            gone[i] = true;
            ++written;
            noteContactNumbersChanged(AddressBook.at(index));
            record.putEntries << contactLine(c);
        }
        Debug::LogDebug(QStringLiteral("%1 --> %2    %3").arg(i).arg(position).arg(c.Cognome));
    }
    if (Modulo1::UsesIrMC())
        ModuloMMC::EsciModoObex();
    if (cutShortNow())
        return stopped();
    Modulo1::HideWait();
    record.putEntries.clear();
    keepContactsNotPut(copy, gone, onlyNew, true);
    reportAdded(written, toAdd, onlyNew, full);
    Modulo1::SaveAddressBookRi(AppPaths::programFile(WorkingCopyFile));
    return true;
}

} // namespace

namespace PhonebookTransfer {

quint8 overwritableMask()
{
    quint8 mask = 0;
    if (PbLoaded[MemorySim])
        mask |= MaskSim;
    if (PbLoaded[MemoryPhone])
        mask |= MaskPhone;
    if (Modulo1::HasAddressBook() && AddressBookLoaded)
        mask |= MaskAddressBook;
    return mask;
}

quint8 addableMask()
{
    return overwritableMask();
}

int progressPercent(int index, int highest)
{
    if (highest <= 0)
        return 100;
    return int(qint64(index) * 100 / highest);
}

QString nameWithinLimit(const QString &name, int group, int maxLen)
{
    if (maxLen <= 0)
        return Modulo1::NameWithGroupSuffix(name, group);
    // The suffix takes the last character the memory allows.
    const bool grouped = Modulo1::GroupSuffixCode(group) != 0;
    return Modulo1::NameWithGroupSuffix(EntryEditor::nameCutTo(name, grouped ? maxLen - 1 : maxLen), group);
}

int lastRefusedWrites()
{
    return record.refusedWrites;
}

QStringList lastUnsentEntries()
{
    return record.unsentEntries;
}

QString failureText()
{
    // Cut short (Cancel, the link lost), or some of it put: how far it
    // came, never that it could not be sent. Nothing put for the phone's
    // refusal of a selection: that refusal, named.
    const bool nothingPut = record.stop == OperationStop::Why::None && record.put == 0;
    QString text;
    if (nothingPut && !record.refusedSelection.isEmpty())
        text = record.refusedSelection;
    else if (nothingPut)
        text = Txt(266);
    else
        text = Txt(OverwrittenInPartText).arg(record.put).arg(record.toPut)
            + (record.refusedSelection.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + record.refusedSelection);
    return OperationStop::WithReason(text + entriesText(false) + changedNumbersText(), reasonTold());
}

QString changedNumbersText()
{
    return record.changedNumbers.isEmpty() ? QString()
                                           : QStringLiteral("\r\n\r\n") + Txt(ChangedNumbersText)
            + StringTable::ListedLines(record.changedNumbers, NamedUnsentEntries);
}

QString overwrittenText(quint8 mask)
{
    QStringList memories;
    if (mask & MaskSim)
        memories << PbMemoryNames.value(MemorySim);
    if (mask & MaskPhone)
        memories << PbMemoryNames.value(MemoryPhone);
    if (mask & MaskAddressBook)
        memories << Txt(131);
    return Txt(OverwrittenText).arg(memories.join(QStringLiteral(", ")));
}

} // namespace PhonebookTransfer

namespace Modulo1 {

bool SendPhonebookToPhone(quint8 mask)
{
    record = {};
    SelectionRefusals::Begin();
    if (!Connected || AtEngine::Busy())
        return false;
    PollAllowed = false;
    for (int memory : {int(MemorySim), int(MemoryPhone)})
        if ((mask & (memory == MemorySim ? MaskSim : MaskPhone)) && PbLoaded[memory])
            for (int location = 1; location <= PbMaxLocations; ++location)
                record.toPut += Phonebooks[memory][location].Pos.isEmpty() ? 0 : 1;
    if ((mask & MaskAddressBook) && AddressBookLoaded)
        record.toPut += contactCount(AddressBook);
    ShowWait(Txt(364), false);
    // The writes tell nothing themselves: failureText tells each entry once.
    LostAnswers::HeldTelling lostAnswers;
    bool ok = true;
    bool stopped = false;
    if ((mask & MaskSim) && !stopped)
        ok = overwriteMemory(MemorySim, stopped) && ok;
    if ((mask & MaskPhone) && !stopped)
        ok = overwriteMemory(MemoryPhone, stopped) && ok;
    if ((mask & MaskAddressBook) && !stopped)
        ok = overwriteAddressBook(stopped) && ok;
    HideWait();
    takeUnknownOutcome(lostAnswers);
    // Not while a memory is to be read again: the copy would read it at once.
    if (!stopped && !PbIncomplete[MemorySim] && !PbIncomplete[MemoryPhone])
        WritePbReadAllCopy();
    PollAllowed = true;
    return ok && !stopped;
}

bool TransferPhonebook(quint16 mask, bool onlyNew)
{
    record = {};
    SelectionRefusals::Begin();
    if (!Connected || AtEngine::Busy())
        return false;
    PollAllowed = false;
    QList<PhonebookEntry> entries[PbMemoryCount];
    for (int memory : {int(MemorySim), int(MemoryPhone)})
        for (int location = 1; location <= PbMaxLocations; ++location)
            if (!Phonebooks[memory][location].Pos.isEmpty())
                entries[memory].append(Phonebooks[memory][location]);
    const QList<AddressBookEntry> copy = AddressBook;

    // The automatic copy waits for the transfer's end: a write of it would
    // read the memories it lacks, each under a wait window of its own that
    // would take the transfer's Cancel.
    AutomaticCopy::HeldBack copyHeld;
    const auto ended = [&copyHeld] {
        // Cut short (Cancel, the link lost) or refused: the copy only
        // from memories all loaded, no read for it.
        copyHeld.end(true);
        return false;
    };
    if ((mask & MaskSim) && !addToMemory(MemorySim, entries[MemorySim], onlyNew))
        return ended();
    if ((mask & MaskPhone) && !addToMemory(MemoryPhone, entries[MemoryPhone], onlyNew))
        return ended();
    if ((mask & MaskAddressBook) && !addToAddressBook(copy, onlyNew))
        return ended();
    copyHeld.end(false);
    PollAllowed = true;
    // Every step ran to its end; the entries the phone refused were told.
    return record.refusedWrites == 0;
}

} // namespace Modulo1
