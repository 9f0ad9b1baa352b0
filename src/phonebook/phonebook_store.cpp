/*
 * Keeps the rules for the shared phonebook and call list tables: which locations count, which are
 * free, when a memory has to be read again, and how a caller group is taken out of a stored name.
 * The functions work in place on the global arrays, and PbLastLocation bounds the walks over used
 * and free locations. PbLoaded and PbIncomplete are separate flags: marking a memory changes them
 * and leaves its entries listed, while clearing it empties the entries and leaves PbLoaded to the
 * caller.
 */
#include "phonebook/phonebook_store.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "phonebook/group_suffixes.h"
#include "platform/cp1252.h"

#include <algorithm>

namespace Modulo1 {

QString PhonebookStorageCode(int memory)
{
    // The order follows the PhonebookMemory values, which index this table.
    static const char *const codes[PbMemoryCount] = {"SM", "FD", "ME", "ON"};
    return IsPbMemory(memory) ? QString::fromLatin1(codes[memory]) : QString();
}

QString CallListStorageCode(int kind)
{
    static const char *const codes[CallListCount] = {"RC", "MC", "LD"};
    return kind >= 0 && kind < CallListCount ? QString::fromLatin1(codes[kind]) : QString();
}

QString StorageName(const QString &code)
{
    // "Calls received", "Calls missed", "Calls dialled".
    constexpr int FirstCallListText = 48;
    for (int memory = 0; memory < PbMemoryCount; ++memory)
        if (code.compare(PhonebookStorageCode(memory), Qt::CaseInsensitive) == 0)
            return PbMemoryNames.value(memory, code);
    // "mc" matches kind 1 and so gives text 49.
    for (int kind = 0; kind < CallListCount; ++kind)
        if (code.compare(CallListStorageCode(kind), Qt::CaseInsensitive) == 0)
            return Txt(FirstCallListText + kind);
    return code;
}

int PbLastLocation(int memory)
{
    if (!IsPbMemory(memory))
        return 0;
    // A reported capacity of 500 gives 250, which keeps the loops inside the table.
    return std::clamp(int(PbCapacity[memory]), 0, PbMaxLocations);
}

// Entries above PbLastLocation are not counted; an index that is no memory gives 0, as the walk
// then has no locations.
int UsedLocationCount(int memory)
{
    int used = 0;
    ForEachUsedLocation(memory, [&used](int) { ++used; });
    return used;
}

void MarkPhonebookForNewRead(int memory)
{
    if (!IsPbMemory(memory))
        return;
    PbLoaded[memory] = false;
    // This makes NextPhonebookSlot offer no location until the flag is cleared.
    PbIncomplete[memory] = true;
}

void MarkPhonebookForReadAgain(int memory)
{
    if (!IsPbMemory(memory))
        return;
    if (PbLoaded[memory] || UsedLocationCount(memory) > 0)
        MarkPhonebookForNewRead(memory);
    else
        PbLoaded[memory] = false;
}

void ClearPhonebookMemory(int memory)
{
    if (!IsPbMemory(memory))
        return;
    PbUsed[memory] = 0;
    PbIncomplete[memory] = false;
    // A model number outside the table gives capacity 0, and loops up to PbLastLocation then visit
    // nothing.
    PbCapacity[memory] = PhoneModel < ModelCount ? DefaultPbCapacity[PhoneModel] : 0;
    // Runs over the whole table, not to PbLastLocation: the capacity has just changed, and entries
    // above it would otherwise remain.
    for (int location = 1; location <= PbMaxLocations; ++location) {
        PhonebookEntry &entry = Phonebooks[memory][location];
        entry.Nome.clear();
        entry.Numero.clear();
        entry.Pos.clear();
        entry.VIP = false;
        // A free location carries no group either, so that VIP and Gruppo
        // always agree.
        entry.Gruppo = 0;
        entry.NotOnPhone = false;
    }
}

void ClearCallList(int kind)
{
    if (kind < 0 || kind >= CallListCount)
        return;
    for (CallListEntry &row : CallLists[kind]) {
        row.Nome.clear();
        row.Numero.clear();
    }
}

qint16 NextPhonebookSlot(int memory, int after)
{
    if (IsPbMemory(memory) && PbIncomplete[size_t(memory)])
        return 0;
    const int last = PbLastLocation(memory);
    // The search starts after `after`, so 5 begins at 6, and a negative value begins at 1.
    for (int location = std::max(after, 0) + 1; location <= last; ++location) {
        if (Phonebooks[memory][location].Pos.isEmpty())
            return qint16(location);
    }
    return 0;
}

quint8 GroupFromNameSuffix(const QString &name)
{
    if (name.isEmpty())
        return 0;
    // The phone marks group 3 with GSM code 96, which reads as "¿" in the
    // GSM alphabet and in UCS-2; the program's own mark for it is "¨".
    if (name.back() == QChar(PhoneGroup3Mark))
        return 3;
    const quint8 code = Cp1252::fromUnicode(name.back());
    for (int group = 0; group < CallerGroupCount; ++group) {
        if (GroupSuffixCode(group) == code)
            return quint8(group);
    }
    return 0;
}

// Call it once for each name stored: it shortens Nome, so a second call looks at the character
// before the suffix and normally sets the group back to 0.
quint8 PhonebookEntryGroup(int memory, int location)
{
    if (!IsPbMemory(memory) || location < 1 || location > PbMaxLocations)
        return 0;
    PhonebookEntry &entry = Phonebooks[memory][location];
    quint8 group = GroupFromNameSuffix(entry.Nome);
    // Set before the branch, because group 1 is decoded even on models without phonebook groups.
    // In the other branch VIP is false and the group becomes 0, so the two still agree.
    entry.VIP = group == 1;
    if (PhonebookHasGroups() || entry.VIP) {
        if (group > 0)
            entry.Nome.chop(1);
    } else {
        group = 0;
    }
    entry.Gruppo = group;
    return group;
}

} // namespace Modulo1

namespace PhonebookStore {

void resetForTests()
{
    // Replaces location 0 too, and the capacities below become 0, not the model's default that
    // ClearPhonebookMemory sets.
    for (auto &memory : Phonebooks)
        memory.fill(PhonebookEntry{});
    PbCapacity.fill(0);
    PbUsed.fill(0);
    PbMaxNumberLen.fill(0);
    PbMaxNameLen.fill(0);
    PbLoaded.fill(false);
    PbIncomplete.fill(false);
    for (auto &list : CallLists)
        list.fill(CallListEntry{});
    CallListLoaded.fill(false);
}

} // namespace PhonebookStore
