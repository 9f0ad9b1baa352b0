#pragma once
// The rules of the phonebook entry editor that need no window: the VIP mark
// at the end of the name, the name and location checks, the question for a
// taken location, and the writes that OK makes.
//
// The entry editor works on one memory (SyncPhonebookIndex) and starts
// from one location (the free one an add chose, or the edited entry's).
// OK writes the entry where the location box says: in place; at another,
// free location, after which the starting location is cleared; over the
// occupant of a taken location; or, after moving that occupant to the
// first free location after location 1, at its place.
//
// Writes stop at the first one that fails: a starting location is cleared
// only once the entry has been written elsewhere, and an occupant is
// overwritten only once it has been moved. So a refused write or a lost
// link never loses the entry being edited nor the occupant; the outcome
// says what the editor tells the user. A write whose answer was lost and
// could not be read back (link/lost_answers.h) is neither done nor failed:
// nothing is undone after it.

#include "phonebook/phonebook_store.h"

#include <QString>

#include <optional>

// The memory the entry editor works on, set by its opener (0 to 3).
inline qint16 SyncPhonebookIndex = 0;

namespace EntryEditor {

// The VIP mark: the name's last character "!".
bool hasVipMark(const QString &name);
// The name once the VIP box is ticked: "!" appended when the name is
// shorter (nameLength) than the memory's longest name (or that is not
// known, 0), else its last character replaced by "!". A name that already ends in "!"
// stays as it is.
QString withVipMark(const QString &name, int maxNameLen);
// The name once the VIP box is cleared: a trailing "!" removed.
QString withoutVipMark(const QString &name);

// The places a name takes in a memory, as the phone counts them: its GSM
// codes when the GSM alphabet holds it (a character of the extension
// table, € [ ] { } \ ^ ~ |, takes two: the escape and its code), else its
// characters (such a name goes as UCS-2).
int nameLength(const QString &name);
// The longest start of `name` that takes at most `places` places
// (nameLength): a name cut to fit a memory, never half an escape.
QString nameCutTo(const QString &name, int places);
// The name does not fit the memory: the longest name is known (above 0)
// and the name (nameLength), with the group's suffix character when one
// will be appended, is longer.
bool nameTooLong(const QString &name, int maxNameLen, bool suffixAppended);
// The number does not fit the memory: its longest number is known (above
// 0) and the number, as written ("+" included), is longer.
bool numberTooLong(const QString &number, int maxNumberLen);

// The location typed in the location box (blanks around it allowed), when
// it is a whole number of plain digits; nullopt otherwise.
std::optional<int> typedLocation(const QString &text);

// The question when the typed location `typed` (as typed) holds `occupant`.
QString takenLocationQuestion(const QString &typed, const PhonebookEntry &occupant);
// The notice that the occupant moves to location `to`.
QString occupantMovedNotice(const PhonebookEntry &occupant, int to);

// One entry as OK writes it.
struct EntryWrite {
    int memory = 0;
    int start = 0;         // the starting location
    QString location;      // the location box, trimmed ("007" stays "007")
    QString name;          // as the phone holds it: the group's suffix appended
    QString number;
    bool send = false;     // talk to the phone (connected when OK was pressed)
    bool adding = false;   // a new entry: its starting location held nothing, and nothing is cleared there
};

enum class WriteOutcome {
    Done,             // every write done
    NothingWritten,   // the first write failed: the phone and the store are as before
    StartNotCleared,  // the entry is written, but its old location still holds it (or may: its clearing's outcome is unknown)
    Unknown,          // the answer to the entry's own write was lost: whether it is written is unknown (the user was told)
};

// Same location: the entry written where it starts.
WriteOutcome writeInPlace(const EntryWrite &w);
// Another location, free or taken (the occupant given up): the entry
// written there, then the starting location cleared.
WriteOutcome writeElsewhere(const EntryWrite &w);
// A taken location whose occupant moves to `freeLocation` (its name with
// its own group's suffix), then the entry written at the typed location,
// then the starting location cleared unless the occupant went there. A
// write of the entry the phone did not confirm is judged by what the phone
// shows at the typed location, read back: the entry there (in the phone's
// own form of it) is the write made; the occupant's new copy is cleared
// only when the occupant is still there, and kept whenever anything else
// (or nothing that could be read) is, so the occupant is never lost; the
// outcome is then NothingWritten.
WriteOutcome moveOccupantAndWrite(const EntryWrite &w, int freeLocation);

} // namespace EntryEditor
