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
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/status_queries.h"
#include "link/wait_window.h"
#include "obex/file_operations.h"
#include "obex/obex_session.h"
#include "phonebook/automatic_copy.h"
#include "phonebook/entry_editor_rules.h"
#include "phonebook/entry_fit.h"
#include "phonebook/free_locations.h"
#include "phonebook/group_suffixes.h"
#include "phonebook/numbers_for_phone.h"
#include "phonebook/phone_numbers.h"
#include "phonebook/phonebook_page_rows.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_replies.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_writer.h"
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
    // Why it ended before its end (the link lost, Cancel); None when it ran through.
    OperationStop::Why stop = OperationStop::Why::None;
    // What "Add only new numbers" passed over as on the phone already, when
    // the phone holds it otherwise: an entry whose number it holds under
    // another name, a contact of the same name whose card differs.
    QStringList alreadyOnPhone;
};
TransferRecord record;
// At most this many of them are named in a message; the rest are counted.
constexpr int NamedUnsentEntries = 20;
// Text 214: "Not added, as the phone holds them already (...):"; text
// 217: "on the phone as “%1”".
constexpr int AlreadyOnPhoneText = 214;
constexpr int OnPhoneAsText = 217;
// Text 250: "Phonebook put into the phone: %1."
constexpr int OverwrittenText = 250;

const QString AddressBookStore = QStringLiteral("telecom/pb.vcf");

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
        line += QStringLiteral("  ") + vb::Trim(number);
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

// The wait window's message while a contact goes to the phone, the `n`th
// of `total`: "Adding [Rossi Anna] 3/12" (`verb`: text 450 "Adding ", 451
// "Store ").
void showContactGoing(int verb, const AddressBookEntry &contact, int n, int total)
{
    Modulo1::SetWaitMessage(Txt(verb) + u'[' + Modulo1::DisplayNameOf(contact) + QStringLiteral("] ")
                            + QString::number(n) + u'/' + QString::number(total));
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

// Every early end of a transfer: the wait window closed, polling allowed.
bool endTransfer(bool result)
{
    Modulo1::HideWait();
    PollAllowed = true;
    return result;
}

// "Added numbers: 3 of 5 new." and its variants, as each step reports;
// the entries the phone refused are named after it. `full`: the memory
// had no room for some.
void reportAdded(int written, int toAdd, bool onlyNew, bool full)
{
    const QString sentence = Txt(440) + QString::number(written) + Txt(441) + QString::number(toAdd)
        + (onlyNew ? Txt(443) : QStringLiteral("."));
    // The entries passed over as on the phone already are named under it.
    const QString passedOver = record.alreadyOnPhone.isEmpty()
        ? QString()
        : QStringLiteral("\r\n\r\n") + Txt(AlreadyOnPhoneText)
            + StringTable::ListedLines(record.alreadyOnPhone, NamedUnsentEntries);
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
}

// An entry "Add only new numbers" passes over, since the phone holds its
// number: named when the phone holds it under another name.
void noteEntryOnPhone(int memory, const PhonebookEntry &e)
{
    for (int location = 1; location <= PbMaxLocations; ++location) {
        const PhonebookEntry &held = Phonebooks[memory][location];
        if (held.Pos.isEmpty() || !Modulo1::SameNumber(e.Numero, held.Numero))
            continue;
        if (vb::Trim(held.Nome) != vb::Trim(e.Nome))
            record.alreadyOnPhone << entryLine(memory, 0, e.Nome, e.Numero) + QStringLiteral(" (")
                    + Txt(OnPhoneAsText).arg(vb::Trim(held.Nome)) + u')';
        return;
    }
}

// A contact "Add only new numbers" passes over, since the phone holds one
// of its name: named unless it is that contact's very card (the program's
// copy of what the phone held).
void noteContactOnPhone(const AddressBookEntry &c)
{
    for (const AddressBookEntry &held : std::as_const(AddressBook)) {
        if (vb::Trim(held.Cognome) != vb::Trim(c.Cognome) || vb::Trim(held.Nome) != vb::Trim(c.Nome))
            continue;
        if (c.VCardHex.isEmpty() || c.VCardHex != held.VCardHex)
            record.alreadyOnPhone << contactLine(c);
        return;
    }
}

// The end of an adding step cut short by a lost link or Cancel: what was
// not put into the phone is told, and why, then the transfer ends.
bool stoppedWhileAdding()
{
    Modulo1::HideWait();
    Prompts::MsgBox(PhonebookTransfer::failureText(), Prompts::Buttons::Ok, Prompts::Icon::Critical,
                    Modulo1::AppName());
    record.unsentEntries.clear();
    return endTransfer(false);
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
    if (!Modulo1::SelectPhonebookStorage(Modulo1::PhonebookStorageCode(memory))) {
        Debug::LogDebug(QStringLiteral("PutRubrica: memory not selected"), Modulo1::PhonebookStorageCode(memory));
        return false;
    }
    const auto range = PhonebookReplies::parseLocationRange(Modulo1::SendAT(QStringLiteral("AT+CPBR=?"), SelectTimeout, true));
    if (!range) {
        Debug::LogDebug(QStringLiteral("PutRubrica: no location range"), Modulo1::PhonebookStorageCode(memory));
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
        const PhonebookEntry &e = Phonebooks[memory][location];
        bool confirmed = false;
        OperationStop::Why lost = OperationStop::Why::None;
        // What goes out (both empty for a delete).
        QString name;
        QString number;
        // "Store [Rossi Anna] 12/250": where the overwrite stands.
        const QString count = u' ' + QString::number(location - first + 1) + u'/' + QString::number(last - first + 1);
        if (!e.Pos.isEmpty()) {
            Modulo1::SetWaitMessage(Txt(451) + u'[' + vb::Trim(e.Nome) + u']' + count);
            // The number as the phone dials it, never cut: a number cut to
            // the memory's length is another number. One too long for the
            // memory is refused by the phone and told, with why; one no
            // phone dials is not sent, and told so (the location keeps
            // what the phone has there).
            const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(e.Numero);
            if (cleaned.refused()) {
                allWritten = false;
                noteRefused(refusedEntryLine(memory, location, e.Nome, e.Nome, e.Numero));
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
        // An answer lost: the location is read back. The store is the copy
        // being put into the phone and stays as it is.
        const LostAnswers::Outcome outcome = LostAnswers::Settle(confirmed, lost, [&]() -> std::optional<bool> {
            const std::optional<Modulo1::HeldPhonebookLocation> held = Modulo1::ReadBackPhonebookLocation(memory, location);
            return held ? std::optional<bool>(Modulo1::PhoneHoldsPhonebookWrite(memory, location, *held, name, number))
                        : std::nullopt;
        }, nullptr);
        if (outcome != LostAnswers::Outcome::Done) {
            allWritten = false;
            if (cutShortNow()) {
                // This location too, unless its outcome is unknown (told).
                stopped = true;
                noteUnsentFrom(memory, outcome == LostAnswers::Outcome::Unknown ? location + 1 : location, last);
                return false;
            }
            if (outcome == LostAnswers::Outcome::NotDone) {
                noteRefused(e.Pos.isEmpty() ? entryLine(memory, location, Txt(448))
                                            : refusedEntryLine(memory, location, e.Nome, name, number));
                Debug::LogDebug(QStringLiteral("PutRubrica ##### write refused: location %1").arg(location));
            }
        }
    }
    return allWritten;
}

// The contacts of the complete overwrite, in table order, free elements
// passed over: each written, once more (after leaving OBEX mode on the
// IrMC models) when the phone refused it. A contact refused twice is
// logged and told; one whose outcome is unknown was told so and is not
// sent again; a lost link or Cancel ends the walk, the contacts not
// reached told too.
bool writeEveryContact(bool &stopped)
{
    bool allWritten = true;
    const int highest = int(AddressBook.size()) - 1;
    const int total = contactCount(AddressBook);
    int n = 0;
    const auto cutShort = [&stopped, highest](int from) {
        stopped = true;
        for (int rest = from; rest <= highest; ++rest)
            if (AddressBook[rest].Pos >= 0)
                record.unsentEntries << contactLine(AddressBook.at(rest));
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
        // Once more, unless whether it went is unknown (told): a new entry
        // put twice could be stored twice.
        const bool unknown = !written && LostAnswers::AnyUnknown();
        if (!written && !unknown && !cutShortNow()) {
            if (Modulo1::UsesIrMC())
                ModuloMMC::EsciModoObex();
            written = Modulo1::SendContact(qint16(i), false, true, false);
        }
        if (unknown) {
            allWritten = false;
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
    if (Modulo1::SelectsMemoryWithSpbs())
        Modulo1::SendAT(QStringLiteral("AT^SPBS=ME"), SelectTimeout, true);
    if (Modulo1::UsesIrMC()) {
        if (!Connected || !ModuloMMC::DeleteFile(AddressBookStore)) {
            Debug::LogDebug(QStringLiteral("PutRubrica: the phone's address book was not deleted"));
            stopped = cutShortNow();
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

// One phonebook step of the adding transfer. False ends the transfer.
bool addToMemory(int memory, const QList<PhonebookEntry> &entries, bool onlyNew)
{
    // What the phone holds, read afresh: an automatic copy or a table that
    // came from a file may show locations free that the phone uses.
    if (!Connected || !Modulo1::ReadPhonebookMemory(memory))
        return endTransfer(false);
    PollAllowed = false; // the read gives it back at its end
    PbUsed[memory] = qint16(Modulo1::UsedLocationCount(memory));
    const int capacity = Modulo1::PbLastLocation(memory);
    if (!onlyNew && !roomAccepted(capacity - PbUsed[memory], int(entries.size())))
        return endTransfer(false);

    Modulo1::ShowWait(Txt(364), false);
    int cursor = memory == MemorySim ? 0 : 1;
    // With onlyNew, an entry whose number (as it would go) the phone
    // already has is passed over.
    const auto passedOver = [&](const PhonebookEntry &e) {
        if (!onlyNew)
            return false;
        const QString number = Modulo1::CleanNumberForPhone(e.Numero).number;
        for (int location = 1; location <= capacity; ++location) {
            const PhonebookEntry &held = Phonebooks[memory][location];
            if (!held.Pos.isEmpty() && Modulo1::SameNumber(number, held.Numero))
                return true;
        }
        return false;
    };
    // The places the entries will take, read from the phone right before
    // the writes: the handset may have taken some since the read.
    const auto wanted = std::count_if(entries.cbegin(), entries.cend(), [&](const PhonebookEntry &e) { return !passedOver(e); });
    if (!Modulo1::CheckFreePhonebookSlots(memory, cursor, int(wanted), true)) {
        if (record.stop == OperationStop::Why::None)
            record.stop = OperationStop::OfLastCommand();
        for (const PhonebookEntry &e : entries)
            if (!passedOver(e))
                record.unsentEntries << entryLine(memory, 0, e.Nome, e.Numero);
        return stoppedWhileAdding();
    }
    int toAdd = 0;
    int written = 0;
    bool full = false;
    for (qsizetype n = 0; n < entries.size(); ++n) {
        const PhonebookEntry &e = entries.at(n);
        if (passedOver(e)) {
            noteEntryOnPhone(memory, e);
            continue;
        }
        ++toAdd;
        if (full)
            continue;
        // After Cancel (pressed while nothing was in flight) nothing more goes out.
        if (cutShortNow()) {
            for (qsizetype rest = n; rest < entries.size(); ++rest)
                if (!passedOver(entries.at(rest)))
                    record.unsentEntries << entryLine(memory, 0, entries.at(rest).Nome, entries.at(rest).Numero);
            return stoppedWhileAdding();
        }
        cursor = Modulo1::NextPhonebookSlot(memory, cursor);
        if (cursor == 0) {
            full = true;
            continue;
        }
        Modulo1::SetWaitMessage(Txt(450) + u'[' + e.Nome + u']');
        if (!Modulo1::WritePhonebookEntry(memory, QString::number(cursor), e.Nome, e.Numero, false, true)) {
            // An entry whose outcome is unknown (told) ends the transfer
            // too: the memory's free locations are no longer known.
            const bool unknown = LostAnswers::AnyUnknown();
            if (cutShortNow() || unknown) {
                // The entries after it never reached the phone; nor did
                // this one, unless its outcome is unknown.
                for (qsizetype rest = unknown ? n + 1 : n; rest < entries.size(); ++rest)
                    record.unsentEntries << entryLine(memory, 0, entries.at(rest).Nome, entries.at(rest).Numero);
                return stoppedWhileAdding();
            }
            // Refused: told at the end, with why, and the next entry goes
            // on. The entry stays in the program's phonebook, where the
            // write would have put it (on the phone that location is free):
            // it is not lost from the list the user put into the phone.
            noteRefused(refusedEntryLine(memory, 0, e.Nome, e.Nome, e.Numero));
            Phonebooks[memory][cursor] = e;
            Phonebooks[memory][cursor].Pos = QString::number(cursor);
            Debug::LogDebug(QStringLiteral("TransferPhonebook ##### write refused at"), cursor, e.Nome);
            continue;
        }
        ++PbUsed[memory];
        ++written;
    }
    Modulo1::HideWait();
    reportAdded(written, toAdd, onlyNew, full);
    Modulo1::WritePbReadAllCopy();
    return true;
}

// The address-book step of the adding transfer. False ends the transfer.
bool addToAddressBook(const QList<AddressBookEntry> &copy, bool onlyNew)
{
    if (Connected)
        Modulo1::ReadAddressBook();
    if (!Connected || !AddressBookLoaded)
        return endTransfer(false);
    PollAllowed = false;
    const int copyHighest = int(copy.size()) - 1;
    const int contacts = contactCount(copy);
    if (!onlyNew && !roomAccepted(AddressBookCapacity - contactCount(AddressBook), contacts))
        return endTransfer(false);

    Modulo1::ShowWait(Txt(364), false);
    // The contacts from the `first`th on never reached the phone.
    const auto unsentFrom = [&](int first) {
        for (int rest = first; rest <= copyHighest; ++rest)
            if (copy[rest].Pos >= 0)
                record.unsentEntries << contactLine(copy[rest]);
    };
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
            if (Modulo1::ContactNameExists(c)) {
                noteContactOnPhone(c);
                continue;
            }
        }
        ++toAdd;
        // The slot is read first: the handset may have stored a card there.
        const std::optional<qint16> free = full || !AddressBookTable::hasRoom()
            ? std::optional<qint16>(0)
            : Modulo1::NextFreeAddressBookSlotOnPhone(cursor, true);
        if (!free) {
            if (record.stop == OperationStop::Why::None)
                record.stop = OperationStop::OfLastCommand();
            unsentFrom(i);
            return stoppedWhileAdding();
        }
        const qint16 position = *free;
        if (position <= 0) {
            full = true;
        } else {
            cursor = position;
            const int index = AddressBookTable::append();
            AddressBook[index] = c;
            AddressBook[index].Pos = position;
            AddressBook[index].Luid.clear();
            AddressBook[index].VCardHex.clear();
            if (!Modulo1::SendContact(qint16(index), false, true, false)) {
                // Not on the phone: not in the table either.
                const QString refused = refusedContactLine(index);
                AddressBookTable::removeLast();
                if (cutShortNow()) {
                    unsentFrom(i);
                    return stoppedWhileAdding();
                }
                noteRefused(refused);
                Debug::LogDebug(QStringLiteral("TransferPhonebook ##### contact refused"), i, c.Cognome);
                if (Modulo1::UsesIrMC())
                    ModuloMMC::EsciModoObex();
                continue;
            }
            ++written;
        }
        Debug::LogDebug(QStringLiteral("%1 --> %2    %3").arg(i).arg(position).arg(c.Cognome));
    }
    if (Modulo1::UsesIrMC())
        ModuloMMC::EsciModoObex();
    Modulo1::HideWait();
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
    const QString text = record.unsentEntries.isEmpty() ? Txt(266) : Txt(266) + QStringLiteral("\r\n\r\n") + unsentText();
    return OperationStop::WithReason(text, record.stop);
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
    if (!Connected || AtEngine::Busy())
        return false;
    PollAllowed = false;
    ShowWait(Txt(364), false);
    bool ok = true;
    bool stopped = false;
    if ((mask & MaskSim) && !stopped)
        ok = overwriteMemory(MemorySim, stopped) && ok;
    if ((mask & MaskPhone) && !stopped)
        ok = overwriteMemory(MemoryPhone, stopped) && ok;
    if ((mask & MaskAddressBook) && !stopped)
        ok = overwriteAddressBook(stopped) && ok;
    HideWait();
    if (!stopped)
        WritePbReadAllCopy();
    PollAllowed = true;
    return ok && !stopped;
}

bool TransferPhonebook(quint16 mask, bool onlyNew)
{
    record = {};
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
