#include "phonebook/phonebook_transfer.h"

#include "addressbook/address_book.h"
#include "addressbook/address_book_file.h"
#include "addressbook/slot_transfer.h"
#include "platform/app_paths.h"
#include "core/debug_log.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/status_queries.h"
#include "link/wait_window.h"
#include "obex/obex_session.h"
#include "phonebook/automatic_copy.h"
#include "phonebook/group_suffixes.h"
#include "phonebook/phone_numbers.h"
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
// Models below this index in PhoneModelList select the phone memory with
// AT^SPBS before the address book is written.
constexpr int FirstModelWithoutSpbs = 20;

int refusedWrites = 0;

// Every early end of a transfer: the wait window closed, polling allowed.
bool endTransfer(bool result)
{
    Modulo1::HideWait();
    PollAllowed = true;
    return result;
}

// "Added numbers: 3 of 5 new." and its variants, as each step reports.
void reportAdded(int written, int toAdd, bool onlyNew)
{
    const QString sentence = Txt(440) + QString::number(written) + Txt(441) + QString::number(toAdd)
        + (onlyNew ? Txt(443) : QStringLiteral("."));
    if (toAdd == 0)
        Prompts::MsgBox(Txt(442), Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppName());
    else if (written == toAdd)
        Prompts::MsgBox(sentence, Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppName());
    else
        Prompts::MsgBox(Txt(439) + QStringLiteral("\r\n") + sentence, Prompts::Buttons::Ok, Prompts::Icon::Critical,
                        Modulo1::AppName());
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

int usedLocations(int memory)
{
    int used = 0;
    for (int location = 1; location <= Modulo1::PbLastLocation(memory); ++location)
        if (!Phonebooks[memory][location].Pos.isEmpty())
            ++used;
    return used;
}

// One memory of the complete overwrite. False when the memory could not
// be selected or sized, or when a write was refused; `linkLost` when the
// link went away under it.
bool overwriteMemory(int memory, bool &linkLost)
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
    if (memory == MemorySim)
        PbCapacity[memory] = qint16(std::clamp(range->last, 0, 32767));
    PbMaxNumberLen[memory] = quint8(std::clamp(range->maxNumberLen, 0, 255));
    PbMaxNameLen[memory] = quint8(std::clamp(range->maxNameLen, 0, 255));

    bool allWritten = true;
    const int last = std::min(range->last, PbMaxLocations);
    for (int location = std::max(range->first, 1); location <= last; ++location) {
        if (!Connected) {
            linkLost = true;
            return false;
        }
        const PhonebookEntry &e = Phonebooks[memory][location];
        QString command;
        if (!e.Pos.isEmpty()) {
            Modulo1::SetWaitMessage(Txt(451) + u'[' + vb::Trim(e.Nome) + u']');
            QString number = vb::Trim(e.Numero);
            if (PbMaxNumberLen[memory] > 0)
                number = number.left(PbMaxNumberLen[memory]);
            const QString name = PhonebookTransfer::nameWithinLimit(e.Nome, e.Gruppo, PbMaxNameLen[memory]);
            command = QStringLiteral("AT+CPBW=%1,%2,%3,%4")
                          .arg(location)
                          .arg(Modulo1::EscapePhonebookText(number),
                               number.startsWith(u'+') ? QStringLiteral("145") : QStringLiteral("129"),
                               Modulo1::EscapePhonebookText(name));
        } else {
            Modulo1::SetWaitMessage(Txt(451) + u'[' + Txt(448) + u']');
            command = QStringLiteral("AT+CPBW=%1").arg(location);
        }
        if (!StatusReplies::IsBareOk(Modulo1::SendAT(command, WriteTimeout, true))) {
            if (!Connected) {
                linkLost = true;
                return false;
            }
            ++refusedWrites;
            allWritten = false;
            Debug::LogDebug(QStringLiteral("PutRubrica ##### write refused: ") + command);
        }
    }
    return allWritten;
}

// The address book of the complete overwrite, on the slot models.
bool overwriteAddressBook(bool &linkLost)
{
    if (!AddressBookLoaded || Modulo1::UsesIrMC()) {
        Debug::LogDebug(QStringLiteral("PutRubrica: address book not sent"));
        return false;
    }
    if (PhoneModel < FirstModelWithoutSpbs)
        Modulo1::SendAT(QStringLiteral("AT^SPBS=ME"), SelectTimeout, true);
    bool allWritten = true;
    const int highest = int(AddressBook.size()) - 1;
    for (int i = 0; i <= highest; ++i) {
        if (AddressBook[i].Pos < 0)
            continue;
        if (!Connected) {
            linkLost = true;
            return false;
        }
        AddressBook[i].Luid.clear();
        if (!Modulo1::SendContact(qint16(i), false, Connected, false)
            && !Modulo1::SendContact(qint16(i), false, Connected, false)) {
            if (!Connected) {
                linkLost = true;
                return false;
            }
            Debug::LogDebug(QStringLiteral("PutRubrica ##### errore invio contatto (%1)  %2 %3")
                                  .arg(i)
                                  .arg(AddressBook[i].Cognome, AddressBook[i].Nome));
            ++refusedWrites;
            allWritten = false;
        }
        Modulo1::SetWaitMessage(Txt(364) + QStringLiteral(" [") + QString::number(PhonebookTransfer::progressPercent(i, highest))
                                + QStringLiteral("%]"));
    }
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
    PbUsed[memory] = qint16(usedLocations(memory));
    const int capacity = Modulo1::PbLastLocation(memory);
    if (!onlyNew && !roomAccepted(capacity - PbUsed[memory], int(entries.size())))
        return endTransfer(false);

    Modulo1::ShowWait(Txt(364), false);
    int cursor = memory == MemorySim ? 0 : 1;
    int toAdd = 0;
    int written = 0;
    bool full = false;
    for (const PhonebookEntry &e : entries) {
        if (onlyNew) {
            bool known = false;
            for (int location = 1; location <= capacity && !known; ++location) {
                const PhonebookEntry &held = Phonebooks[memory][location];
                known = !held.Pos.isEmpty() && Modulo1::SameNumber(e.Numero, held.Numero);
            }
            if (known)
                continue;
        }
        ++toAdd;
        if (full)
            continue;
        cursor = Modulo1::NextPhonebookSlot(memory, cursor);
        if (cursor == 0) {
            full = true;
            continue;
        }
        Modulo1::SetWaitMessage(Txt(450) + u'[' + e.Nome + u']');
        if (!Modulo1::WritePhonebookEntry(memory, QString::number(cursor), e.Nome, e.Numero, false, true)) {
            ++refusedWrites;
            Debug::LogDebug(QStringLiteral("TransferPhonebook ##### write refused at"), cursor, e.Nome);
            return endTransfer(false);
        }
        ++PbUsed[memory];
        ++written;
    }
    Modulo1::HideWait();
    reportAdded(written, toAdd, onlyNew);
    Modulo1::WritePbReadAllCopy();
    return true;
}

bool sameName(const AddressBookEntry &a, const AddressBookEntry &b)
{
    return vb::Trim(a.Cognome) == vb::Trim(b.Cognome) && vb::Trim(a.Nome) == vb::Trim(b.Nome);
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
    int contacts = 0;
    for (const AddressBookEntry &c : copy)
        if (c.Pos >= 0)
            ++contacts;
    if (!onlyNew) {
        int held = 0;
        for (const AddressBookEntry &c : std::as_const(AddressBook))
            if (c.Pos >= 0)
                ++held;
        if (!roomAccepted(AddressBookCapacity - held, contacts))
            return endTransfer(false);
    }

    Modulo1::ShowWait(Txt(364), false);
    qint16 cursor = 0;
    int toAdd = 0;
    int written = 0;
    bool full = false;
    for (int i = 0; i <= copyHighest; ++i) {
        const AddressBookEntry &c = copy[i];
        if (c.Pos < 0)
            continue;
        Modulo1::SetWaitMessage(Txt(450) + u'[' + QString::number(PhonebookTransfer::progressPercent(i, copyHighest))
                                + QStringLiteral("%]"));
        if (onlyNew) {
            Debug::LogDebug(c.Nome + u' ' + c.Cognome);
            if (std::any_of(AddressBook.cbegin(), AddressBook.cend(),
                            [&c](const AddressBookEntry &held) { return held.Pos >= 0 && sameName(held, c); }))
                continue;
        }
        ++toAdd;
        const qint16 position = full || !AddressBookTable::hasRoom() ? qint16(0) : Modulo1::NextAddressBookIndex(cursor);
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
                AddressBookTable::removeLast();
                ++refusedWrites;
                Debug::LogDebug(QStringLiteral("TransferPhonebook ##### contact refused"), i, c.Cognome);
                if (Modulo1::UsesIrMC())
                    ModuloMMC::EsciModoObex();
                return endTransfer(false);
            }
            ++written;
        }
        Debug::LogDebug(QStringLiteral("%1 --> %2    %3").arg(i).arg(position).arg(c.Cognome));
    }
    if (Modulo1::UsesIrMC())
        ModuloMMC::EsciModoObex();
    Modulo1::HideWait();
    reportAdded(written, toAdd, onlyNew);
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
    if (Modulo1::HasAddressBook() && AddressBookLoaded && !Modulo1::UsesIrMC())
        mask |= MaskAddressBook;
    return mask;
}

quint8 addableMask()
{
    quint8 mask = overwritableMask();
    if (Modulo1::HasAddressBook() && AddressBookLoaded)
        mask |= MaskAddressBook;
    return mask;
}

int progressPercent(int index, int highest)
{
    if (highest <= 0)
        return 100;
    return int(qint64(index) * 100 / highest);
}

QString nameWithinLimit(const QString &name, int group, int maxLen)
{
    const QChar suffix = Modulo1::GroupSuffixChar(group);
    const bool grouped = group > 0 && !suffix.isNull();
    if (maxLen <= 0)
        return grouped ? name + suffix : name;
    if (grouped)
        return name.left(std::max(maxLen - 1, 0)) + suffix;
    return name.left(maxLen);
}

int lastRefusedWrites()
{
    return refusedWrites;
}

} // namespace PhonebookTransfer

namespace Modulo1 {

bool SendPhonebookToPhone(quint8 mask)
{
    refusedWrites = 0;
    if (!Connected || AtEngine::Busy())
        return false;
    PollAllowed = false;
    ShowWait(Txt(364), false);
    bool ok = true;
    bool linkLost = false;
    if ((mask & MaskSim) && !linkLost)
        ok = overwriteMemory(MemorySim, linkLost) && ok;
    if ((mask & MaskPhone) && !linkLost)
        ok = overwriteMemory(MemoryPhone, linkLost) && ok;
    if ((mask & MaskAddressBook) && !linkLost)
        ok = overwriteAddressBook(linkLost) && ok;
    HideWait();
    if (!linkLost)
        WritePbReadAllCopy();
    PollAllowed = true;
    return ok && !linkLost;
}

bool TransferPhonebook(quint16 mask, bool onlyNew)
{
    refusedWrites = 0;
    if (!Connected || AtEngine::Busy())
        return false;
    PollAllowed = false;
    QList<PhonebookEntry> entries[PbMemoryCount];
    for (int memory : {int(MemorySim), int(MemoryPhone)})
        for (int location = 1; location <= PbMaxLocations; ++location)
            if (!Phonebooks[memory][location].Pos.isEmpty())
                entries[memory].append(Phonebooks[memory][location]);
    const QList<AddressBookEntry> copy = AddressBook;

    if ((mask & MaskSim) && !addToMemory(MemorySim, entries[MemorySim], onlyNew))
        return false;
    if ((mask & MaskPhone) && !addToMemory(MemoryPhone, entries[MemoryPhone], onlyNew))
        return false;
    if ((mask & MaskAddressBook) && !addToAddressBook(copy, onlyNew))
        return false;
    PollAllowed = true;
    return true;
}

} // namespace Modulo1
