#pragma once
// What the two contact editors (frmRI on the slot models, frmRIz on the
// IrMC models) share once the user presses OK, and the name test that
// keeps the phonebook transfer from adding a contact twice.
//
// An editor's Tag names its target: the contact's index in AddressBook for
// an edit, 10000 plus the position for a new contact. OK appends the new
// element (a position above 499 makes OK do nothing), stores the editor's
// fields, writes the contact (Modulo1::SendContact, to the phone while
// connected, else only its VCardHex), and on a refusal tells which
// contact was not written and why, removes the new element again or puts
// back the edited one's stored values (unless its slot, read back, held a
// card changed on the handset, which the element then shows), and leaves
// the editor open. An edited contact not on the phone is added to it
// (Modulo1::SendContact); when no slot is free, or none is known to be,
// the user is told and it stays as it was, not on the phone.

#include "addressbook/address_book.h"

#include <functional>

namespace Modulo1 {

// The name of a contact as the lists show it (DisplayNameOf: "Cognome
// Nome", the company for a contact with no name), its runs of blanks as
// one, for telling one contact from another by name; empty for a contact
// with neither a name nor a company, which no name tells apart.
QString ListedNameKey(const AddressBookEntry &entry);
// Whether two contacts are listed under one name (ListedNameKey, in the
// case sensitivity given): never for a contact listed under no name.
bool SameListedName(const AddressBookEntry &a, const AddressBookEntry &b, Qt::CaseSensitivity cs = Qt::CaseSensitive);
// The index of the first contact of AddressBook (a free or deleted
// element, Pos -1, is none) listed under the entry's name (ListedNameKey,
// exactly); -1 when none is, and for an entry listed under no name. So
// two contacts with no name are one only when their companies are.
qsizetype ContactWithListedName(const AddressBookEntry &entry);

} // namespace Modulo1

namespace ContactEditing {

// Tags above this are new contacts at the position Tag - NewContactTag.
constexpr int NewContactTag = 10000;
// The last position a new contact can take.
constexpr int LastNewPosition = 499;

enum class Outcome {
    NothingDone, // a new position above 499: nothing stored, no message
    Written,     // stored and (while connected) taken by the phone
    Refused,     // the write failed: reported, the table put back
    Unknown,     // the write's answer was lost and the phone could not be asked: told
                 // (link/lost_answers.h); the table keeps the contact as written, to be read again
};

struct EditorFields {
    // Stores the editor's values into the element.
    std::function<void(AddressBookEntry &)> store;
    // Puts back the values the element had when the editor was filled.
    std::function<void(AddressBookEntry &)> restore;
    // A new contact also gets an empty Luid (the extended editor).
    bool clearLuidOfNew = false;
};

// OK of a contact editor with Tag `tag`: steps 1 to 6 of its Part, with
// PollAllowed clear from before the write until the outcome is handled.
Outcome commit(int tag, const EditorFields &fields);

} // namespace ContactEditing
