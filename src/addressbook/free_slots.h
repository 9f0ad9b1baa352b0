#pragma once
// Looking before writing a new contact into a slot the table shows free
// (the slot models: SL45, S45, ME45).
//
// The table is the address book as it was read; since then the handset's
// user may have stored a card in a slot the table shows free. So a new
// contact written to the phone (the New contact command, a phonebook entry
// copied or moved into the address book, the import, the desktop sync)
// first reads the slot it is to take ("AT^SBNR"): a card the handset
// stored there is taken into the table as a contact of its own, and the
// next slot the table shows free is read the same way, until one is empty
// on the phone. A card that does not parse still leaves its slot taken.
//
// The reads wait in the wait window, with Cancel (the caller's, when one
// is shown). Without a connected phone (`send` false), and on the IrMC
// models, the table is the book, and is taken as it is.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace Modulo1 {

// The first slot after `after` that the table shows free and the phone
// holds empty now (NextAddressBookIndex's numbering: 0 when none is free,
// -1 when the table was never dimensioned); nullopt when the phone did not
// answer, or refused to read the slot (which slots are free is then
// unknown: nothing may be written). A slot the phone calls an invalid index
// is past its last: none is free. `refusedSlot`, when given, receives the
// slot whose read the phone refused (-1 when it did not answer).
std::optional<qint16> NextFreeAddressBookSlotOnPhone(qint16 after, bool send, qint16 *refusedSlot = nullptr);
// The slot the contact AddressBook(index), not on the phone, is added at
// (slot models, a connected phone): the place the table keeps it at when
// the phone holds that slot empty now (so that contacts an import placed
// go where it placed them), else the first free one as
// NextFreeAddressBookSlotOnPhone finds it (a card the handset stored at
// its place stays there; the table learns it at the next read). The same
// results as NextFreeAddressBookSlotOnPhone.
std::optional<qint16> FreeSlotForContactNotOnPhone(int index, qint16 *refusedSlot = nullptr);
// What a write that found no free slot known says: text 266 ("Unable to
// send phonebook to phone."), and, after it, the slot the phone refused to
// read (text 1423) when it refused one.
QString NoFreeSlotKnownText(qint16 refusedSlot);

} // namespace Modulo1
