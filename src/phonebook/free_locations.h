#pragma once
// Looking before writing into a phonebook location the table shows free.
//
// The table is the phone's memory as it was read; since then the handset's
// user may have added an entry (a handset takes the first free location)
// or deleted one. So every write of a new entry into a location the table
// shows free (the entry editor's Add and its move to a free location, the
// occupant's spare place, a copy or move between memories, the adding
// transfer, the import) first reads the places it will use from the phone:
// the next `count` locations the table shows free after `after`, in one
// range read ("AT+CPBR=<first>,<last>", one location alone for a single
// place). Every location of the range read takes what the phone holds
// there: an entry the table did not know is kept and shown, a location
// emptied on the handset becomes free. Where the phone held entries in
// places the table showed free, the places still wanted further on are
// read the same way, until enough are known free or none is left.
//
// The reads wait in the wait window, with Cancel (the caller's, when one is
// shown). Without a connected phone (`send` false) the table is the
// memory, and is taken as it is.

#include <optional>

namespace Modulo1 {

// How many of the `count` places wanted after `after` are free on the phone
// now (at most `count`; fewer when the memory has no more), the table
// brought up to date with what was read; nullopt when the phone did not
// answer (which places are free is then unknown: nothing may be written).
// The free places are then the table's next free locations
// (NextPhonebookSlot) from `after` on. PbUsed is recounted.
std::optional<int> CheckFreePhonebookSlots(int memory, int after, int count, bool send);

// The first location after `after` that is free on the phone now (one
// place checked as above); 0 when the memory has none, nullopt when the
// phone did not answer.
std::optional<int> NextFreePhonebookSlotOnPhone(int memory, int after, bool send);

} // namespace Modulo1
