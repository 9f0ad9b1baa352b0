#pragma once
// Deleting a phonebook entry that a list row shows: the phone is asked
// first what the location holds (one AT+CPBR, the look before a write:
// Modulo1::ReadBackPhonebookLocation), and the entry is deleted only when
// the location holds what the table shows there, as the phone keeps an
// entry (Modulo1::PhoneHoldsPhonebookWrite). A location that holds another
// entry now (changed on the handset since the memory was read, or never
// holding what the table says) is left as it is, and the table shows what
// the phone holds there; the caller names the row and reads the memory
// again. A location the phone holds empty already is the entry gone: the
// table's location becomes free, nothing is sent, and the automatic copy
// (phonebook/automatic_copy.h) is written as after a delete. Without the phone
// (`send` false) the table alone changes, as the writer does it.

#include <QString>
#include <QStringList>

namespace Modulo1 {

enum class ShownDelete {
    Deleted,    // deleted (or found empty) on the phone; without the phone, from the table
    NotDeleted, // refused, unanswered (the look or the delete), or its outcome unknown (told then)
    HoldsOther  // the location holds another entry: left as it is, and the table shows it
};

// The entry at `location` (1 to 250) of `memory`, as the table shows it.
// `showWait`: the wait window around the look and the delete.
ShownDelete DeleteShownPhonebookEntry(int memory, int location, bool showWait, bool send);

// The message that names the entries (`names`, as rows name them) whose
// places hold other entries now: left as they are, the memory read again.
QString HeldOtherText(const QStringList &names);

} // namespace Modulo1
