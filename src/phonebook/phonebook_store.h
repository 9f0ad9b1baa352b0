#pragma once
// The phonebook store: the program-wide copy of the phone's four phonebook
// memories and of its three call lists. Every window and module reads and
// writes it in place; the readers (phonebook/phonebook_reader.h) fill it
// from the phone, the file loaders from a saved phonebook, and the writer
// (phonebook/phonebook_writer.h) keeps it equal to what the phone holds.
//
// Locations: `Phonebooks`[memory][location], location 1 to 250 (0 is never
// used). A location is free exactly when its `Pos` is empty. A phone may
// report more than 250 locations: PbCapacity keeps what it reported, and
// every location loop runs to PbLastLocation(memory), which never passes
// the table.
//
// Caller groups travel in the name: the phone holds the shown name
// followed by the group's suffix character (phonebook/group_suffixes.h);
// the store keeps the name without it, the group in `Gruppo`, and `VIP`
// exactly when the group is 1.

#include <QString>

#include <array>

// PhonebookMemory: the first index of every phonebook table. 4 is the VIP
// phonebook, a view only (PbMemoryNames, PbLoaded), never a memory.
enum PhonebookMemory : quint8 {
    MemorySim = 0,            // "SM"
    MemoryFixedDialling = 1,  // "FD", the special SIM
    MemoryPhone = 2,          // "ME"
    MemoryOwnNumbers = 3,     // "ON"
    MemoryVipView = 4
};
constexpr int PbMemoryCount = 4;
// True for SM, FD, ME and ON: the memories the store keeps.
constexpr bool IsPbMemory(int memory) { return memory >= 0 && memory < PbMemoryCount; }
// The highest location the store holds.
constexpr int PbMaxLocations = 250;

// Several memories at once (the transfers): one bit each.
enum PhonebookMemoryMask : quint8 {
    MaskSim = 1, MaskFixedDialling = 2, MaskPhone = 4, MaskOwnNumbers = 8, MaskAddressBook = 16
};

struct PhonebookEntry
{
    QString Pos;      // the location as text ("005" after a read); empty: a free location
    QString Nome;     // the name as shown, without the group suffix
    QString Numero;   // the number as stored in the phone; "+" marks an international one
    bool VIP = false; // Gruppo == 1
    quint8 Gruppo = 0; // caller group 0 to 8; 0 = none
    // Placed by an import, not put into the phone yet: a read of the memory
    // from the phone keeps it (ReadPhonebookMemory), until it is put.
    bool NotOnPhone = false;
};

inline std::array<std::array<PhonebookEntry, PbMaxLocations + 1>, PbMemoryCount> Phonebooks;
// Locations of each memory as the phone reported them (may exceed 250).
inline std::array<qint16, PbMemoryCount> PbCapacity{};
// Used locations as the phone reported them or a loader counted them.
inline std::array<qint16, PbMemoryCount> PbUsed{};
// The longest number and name each memory accepts; 0 until reported. The
// group suffix counts as part of the name.
inline std::array<quint8, PbMemoryCount> PbMaxNumberLen{};
inline std::array<quint8, PbMemoryCount> PbMaxNameLen{};
// The memory's table holds the phone's (or a loaded file's) content;
// index 4: the phonebooks came from a file.
inline std::array<bool, PbMemoryCount + 1> PbLoaded{};
// The last read of the memory stopped short: its table holds what arrived,
// and locations that look free may hold entries that did not arrive.
inline std::array<bool, PbMemoryCount> PbIncomplete{};

// The call lists: ten rows each, row = the phone's index minus one.
enum CallListKind : quint8 { CallsReceived = 0, CallsMissed = 1, CallsDialled = 2 };
constexpr int CallListCount = 3;
constexpr int CallListRows = 10;

struct CallListEntry
{
    QString Nome;   // the name found for the number, else the phone's text
    QString Numero; // as the phone sent it
};

inline std::array<std::array<CallListEntry, CallListRows>, CallListCount> CallLists;
inline std::array<bool, CallListCount> CallListLoaded{};

namespace Modulo1 {

// The storage code of a memory in "AT+CPBS=": "SM", "FD", "ME", "ON";
// empty for anything else.
QString PhonebookStorageCode(int memory);
// The storage code of a call list: "RC", "MC", "LD"; empty for anything else.
QString CallListStorageCode(int kind);
// The name the user knows a storage code by ("SIM", "Calls missed"); the
// code itself for any other.
QString StorageName(const QString &code);

// The last location a loop over `memory` visits: PbCapacity, never above
// 250 nor below 0.
int PbLastLocation(int memory);

// Calls `visit(location)` for every used location of `memory`, 1 to
// PbLastLocation(memory), in location order.
template <typename Visit>
void ForEachUsedLocation(int memory, Visit visit)
{
    const int last = PbLastLocation(memory);
    for (int location = 1; location <= last; ++location)
        if (!Phonebooks[memory][location].Pos.isEmpty())
            visit(location);
}
// The number of used locations of `memory`, as ForEachUsedLocation visits them.
int UsedLocationCount(int memory);

// The memory's table is no longer the phone's content (a change of
// unknown outcome, a location that could not be read back): PbLoaded and
// PbIncomplete say it is to be read again before any location of it is
// taken as free or as holding what it shows.
void MarkPhonebookForNewRead(int memory);

// The user asks for the memory to be read again: PbLoaded clear, and a
// memory that holds entries is marked for a new read (PbIncomplete), so that
// they stay listed, and no location of it is taken as free, until the new
// read replaces them.
void MarkPhonebookForReadAgain(int memory);

// Empties one memory before it is read or loaded: PbUsed 0, PbCapacity the
// model's default, every location free, PbIncomplete clear. The length
// limits and PbLoaded stay.
void ClearPhonebookMemory(int memory);
// Empties one call list before it is read; CallListLoaded stays.
void ClearCallList(int kind);

// The first free location above `after` and not above the memory's
// capacity (nor 250); 0 when there is none, and always 0 for a memory
// whose last read stopped short (PbIncomplete).
qint16 NextPhonebookSlot(int memory, int after);

// The caller group coded by the name's last character (its Windows-1252
// code compared with the groups' suffixes, and the phone's own "¿" for
// group 3); 0 when none.
quint8 GroupFromNameSuffix(const QString &name);
// Decodes the group of a stored entry whose Nome still ends as the phone
// or the file holds it: sets Gruppo and VIP and cuts the suffix from Nome
// (on models with phonebook groups, or for a VIP entry; elsewhere another
// group's suffix stays part of the name and the group is 0). Returns the
// group; 0 for a location outside the table.
quint8 PhonebookEntryGroup(int memory, int location);

} // namespace Modulo1

namespace PhonebookStore {
// Tests: every table empty, every flag clear, capacities and limits 0.
void resetForTests();
} // namespace PhonebookStore
