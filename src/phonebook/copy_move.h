#pragma once
// Copying and moving phonebook entries between the SIM and the phone
// memory, from either into the address book, and from the address book
// into either. A copy writes each entry into the target; a move writes it
// and, only when the phone took that write, deletes it from the source.
// Without a connected phone the same steps change the tables alone.
//
// Every target location is one the program knows to be free: a target the
// connected phone was never read from (or whose last read stopped short)
// is read first, and the transfer stops with "There isn't enought space!"
// rather than write over a used location. Once the user has answered, the
// places the entries will use are read from the phone (one range read, so
// that a target the handset filled meanwhile is told before anything is
// written), and each place is looked at again right before its own write
// (phonebook/free_locations.h): an entry the handset adds during the
// transfer is kept and shown, and the entry goes to the next place free
// on the phone; when none is left, or the phone does not answer a look,
// nothing more is written and the user is told as after a Cancel. A
// selection the phone refuses (the target's before a write, the source's
// before a move takes an entry from it) stops the transfer there: nothing
// more is written or deleted, an entry written whose source could not be
// selected stays in both places, and the one message below names the
// memory refused. A write the phone refuses gives a beep and leaves the
// entry where it was; Cancel
// in the wait window stops the transfer: nothing more is written or deleted
// after it (an entry written whose source was not yet deleted stays in
// both places). A write or delete whose answer the Cancel cut short is read
// back (that one read goes out after the Cancel) and counts by what the
// phone shows. The user reads once, as they cancelled it, how many entries
// were not copied or moved, which were and which were not, which are now
// in both places and which are of unknown outcome (the read back
// unanswered), in that one message (none of them refused, no beep), which
// names every entry, the last one too. The automatic phonebook copy is held back while the
// transfer writes (phonebook/automatic_copy.h): no read of other memories
// under a window of its own takes the transfer's Cancel. The copy into the
// address book names at its end the entries the phone did not take, and
// why (the characters it refused in UTF-8, a write cut short). The success sound ends a transfer only when
// every entry went (and, in a move, left its source).
//
// The entries to transfer are taken by their own memory and location (or
// contact index), never looked up by name, so two entries of one name are
// each taken once.
#include "link/operation_stops.h"
#include "phonebook/phonebook_store.h"

#include <QList>
#include <QString>
#include <functional>

namespace CopyMove {

// The answer of the three-button question: 0 copy, 1 move, 2 cancel.
enum Choice { Copy = 0, Move = 1, Cancel = 2 };
using Ask = std::function<int(const QString &question)>;

// One address-book number to put into a phonebook.
struct ContactNumber {
    int contactIndex = -1; // index in AddressBook
    QString Nome;          // the row's name (display name, with its kind suffix)
    QString Numero;
};

// What became of one entry of the work list.
enum class Fate {
    NotSent, // nothing of it went to the phone
    Done,    // copied, or moved (written, and taken from its source)
    Refused, // the phone refused its write
    InBoth,  // written, and still in its source: a move that stopped before taking it
    Unknown  // its write's (or its source's delete's) answer was lost (told)
};

struct Result {
    bool started = false; // the user chose copy or move and the transfer ran
    int written = 0;
    int refused = 0;
    int moved = 0;        // sources deleted (or numbers cleared) after a move
    bool unknown = false; // a write whose outcome is unknown ended it (told)
    int cancelled = 0;    // entries not sent at all as the transfer stopped (told once, at its end)
    // Why the transfer stopped before its end: the user's Cancel, or the
    // phone silent (the link lost) at the look at a place; None when it was
    // not stopped so.
    OperationStop::Why stopped = OperationStop::Why::None;
    bool noRoomLeft = false; // stopped: the places counted on were taken on the handset (told)
    // Stopped: the phone refused to select this memory (its name; told).
    QString refusedSelection;
    QList<Fate> fates;    // per entry of the work list, in its order

    bool stoppedByCancel() const { return stopped == OperationStop::Why::Cancelled; }
    bool stoppedByRefusal() const { return !refusedSelection.isEmpty(); }
};

// The question of each command (texts 466/467, 489/490, 491/492).
QString questionBetweenMemories(int source);
QString questionIntoAddressBook(int source);
QString questionFromAddressBook(int target);

// SIM <-> phone memory. `ask` is asked once, after the room check.
Result betweenMemories(const QList<PhonebookEntry> &work, int source, int target, const Ask &ask);
// SIM or phone memory -> address book: each entry becomes a contact with
// its name as last name and its number as home number.
Result intoAddressBook(const QList<PhonebookEntry> &work, int source, const Ask &ask);
// Address book -> SIM (0) or phone memory (2). A move clears the moved
// number from its contact and writes the contact again; the contact is
// deleted only when no number is left in it.
Result fromAddressBook(const QList<ContactNumber> &work, int target, const Ask &ask);

// Removes the free elements (Pos -1) from AddressBook; a table left
// without any keeps one free element.
void compactAddressBook();

} // namespace CopyMove
