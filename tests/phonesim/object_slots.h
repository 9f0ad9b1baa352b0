#pragma once
// What the maker's object commands share across object types ("vcs"
// reminders, "mid" melodies): reading an object in parts, and writing it
// part by part after the "> " prompt.
//
//   AT^SBNR=<type>,<n>              per part of 126 bytes a header line
//                                   ^SBNR: "<type>",<n>,<p>,<N> and a line of
//                                   its hexadecimal digits, then OK
//   AT^SBNW=<type>,<n>,<p>,<N>      the prompt, then part p's hexadecimal
//                                   digits up to Ctrl-Z, answered OK; the
//                                   object is whole when its last part arrives
//
// A write starts with part 1 and goes on with the next part of the same
// slot and count; anything else is refused (+CME ERROR 3), as are part
// data that are not an even number of hexadecimal digits or longer than
// 252 digits (ERROR after the Ctrl-Z). Each type's file checks the slot
// numbers, empties a slot and decides what its slots take.

#include "phonesim/command_table.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

namespace PhoneSim {

class Phone;

// The write in progress of one object type.
struct SlotWrite {
    int slot = -1;
    int parts = 0;
    int taken = 0;
    QByteArray object;
    void abandon() { *this = SlotWrite(); }
};

namespace ObjectSlots {

constexpr int PartBytes = 126;

// True for the set form of a command whose first parameter is `type`.
bool isType(const Call &call, const QByteArray &type);

// The read reply of `object` in slot `slot`: its parts, then OK.
Reply readReply(const QByteArray &type, int slot, const QByteArray &object);

// How a type's write reaches its state and decides.
struct WriteRules {
    int maxParts = 9;
    // The write state of the phone's slots of this type.
    std::function<SlotWrite &(Phone &)> state;
    // The part whose data the phone refuses (a fault of the test); 0 none.
    std::function<int(Phone &)> refusedPart;
    // The whole object of `slot` has arrived: the answer to its last part.
    std::function<Reply(Phone &, int slot, const QByteArray &object)> take;
};
// AT^SBNW=<type>,<slot>,<part>,<parts> for a slot the type has checked.
Reply writePart(Phone &phone, int slot, const QList<QByteArray> &params, const WriteRules &rules);

// Adds AT^SBNR and AT^SBNW handlers for `type`; the other types go on to
// the handlers the table had before.
void addObjectType(CommandTable &table, const QByteArray &type, const Handler &read, const Handler &write);

// The first and last slot of a type the phone serves; nullopt when the
// model serves none of it.
using SlotRange = std::function<std::optional<std::pair<int, int>>(Phone &)>;
// What the test forms AT^SBNR=? and AT^SBNW=? list: exactly the types the
// phone serves, each with its slots, in the order of their names
// (^SBNR: ("bmp",(0-3)),("mid",(0-4)),("vcf",(0-500))). ERROR when it
// serves none.
void advertise(const QByteArray &type, SlotRange range);
// The range the model file's "objects" line gives `type`
// (objects = ("bmp",(0-3)),("mid",(0-4)),...); nullopt when it lists none.
std::optional<std::pair<int, int>> listedRange(const QByteArray &objects, const QByteArray &type);
// The number of slots of that range; 0 when it lists none.
int listedCount(const QByteArray &objects, const QByteArray &type);
// `count` slots from `first` on; nullopt for none.
std::optional<std::pair<int, int>> slotRange(int first, int count);
Reply advertised(Phone &phone, const QByteArray &name);

} // namespace ObjectSlots

} // namespace PhoneSim
