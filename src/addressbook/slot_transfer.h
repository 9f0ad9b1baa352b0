#pragma once
// The address book between the phone and the table: the whole book read,
// one contact written, one deleted. On the SL45, S45 and ME45 (the slot
// models) contacts live in slots 0 to 500 and travel as hexadecimal vCards
// with the maker's AT^SBNR and AT^SBNW; on the models that use IrMC every
// operation goes to the IrMC store access over OBEX (obex/irmc_stores.h).
//
// Slot commands (CR-terminated; numbers in plain decimal):
//   AT^SBNR="vcf",<slot>            20 s  one block per part; OK alone: empty
//   AT^SPBS=ME                       6 s  before a write that shows the wait
//   AT^SBNW="vcf",<slot>,0           6 s  delete (20 s when clearing first)
//   AT^SBNW="vcf",<slot>,<k>,<n>    20 s  "> ": then the part's hex digits
//                                         ended by Ctrl-Z (40 s): OK
// A read reply part is a header ^SBNR: "vcf",<slot>,<part>,<parts> and a
// line of hexadecimal digits. The headers are read as numbers of any
// length, so a card of ten parts or more reads back whole.
//
// A write counts only when every part's Ctrl-Z was answered OK. The slot
// is never emptied before a write: the phone replaces a card only when the
// new one's last part arrives, so a write that fails half way (refused,
// cancelled, the link lost, silence) leaves the old card. When the phone
// takes every part and still will not keep the card, the slot is read
// before anything else is done, and what the phone holds there stays: a
// card other than the table's (changed or emptied on the handset since the
// read) is kept and becomes the contact's card. Only a slot that holds the
// table's card, the one being replaced, may lack room for the new card
// beside it: once the phone has taken that card again over itself (so it
// will take it back), the slot is emptied and the new card written again;
// refused once more, the slot is read and, found empty, given its card
// back. A phone that refuses everything keeps the card it had.
//
// When the answer to the last part is lost, the slot is read back: the
// write counts only when the slot holds the card as written (its content,
// whatever form the phone gives it); any other card, the one the table had
// included, means not made. The contact's card takes what the slot holds,
// and a slot that holds other than the table had marks the address book
// for a new read.
//
// The whole-book read offers Cancel; it stops at the first slot that the
// phone did not answer (Cancel, a lost link, silence), in its second pass
// too, keeps what it read, leaves AddressBookLoaded clear and tells the
// user why (text 890 and the reason; text 1422 when no contact arrived;
// 1853 and 1854 when contacts the table held of the slots not read are
// kept beside them).
// A slot whose read the phone refuses (ERROR, +CME ERROR) is no empty
// slot: what it holds is not known. The read goes on with the next slot,
// and ends with AddressBookLoaded clear and the refused slots named in the
// same message. At the first refusal the phone is asked which slots it has
// (AT^SBNR=?, its "vcf" range): a slot beyond them is none of the
// phone's, and its ERROR no refusal.

#include "addressbook/address_book.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace SlotTransfer {

constexpr int ReadTimeout = 20;
constexpr int AnnounceTimeout = 20;
constexpr int PartEndTimeout = 40;
constexpr int DeleteTimeout = 6;
constexpr int ClearTimeout = 20;
constexpr int SelectTimeout = 6;
// +CME ERROR 20, memory full: a refusal for want of room.
constexpr int MemoryFull = 20;
// +CME ERROR 21, invalid index: the phone has no such slot.
constexpr int InvalidIndex = 21;
// "The address book was not read completely..."
constexpr int IncompleteReadText = 890;
// "The contact was not written: the phone keeps the one it had."
constexpr int NotWrittenText = 897;

// The sizes, in characters, of the parts a vCard of `length` characters is
// cut into: 126 each, fewer when that would leave a last part below 8.
QList<int> partSizes(int length);
// The address book's slots as the phone lists them in its answer to
// AT^SBNR=? (the "vcf" entry of its list, ("vcf",(0-500))): the first and
// the last; nullopt when the list has no such entry.
std::optional<std::pair<int, int>> listedSlots(const QString &reply);
// The hexadecimal vCard of a read reply for `slot`: the data of its parts
// in order, as far as they come without a gap. Empty for an empty slot
// (bare OK), a refusal, and a reply that holds no part of this slot.
QString hexOfReply(const QString &reply, int slot);
// What the last contact write or delete that did not succeed left in its
// slot, as read back (for the caller's message, card_refusals.h).
enum class SlotLeft {
    Unknown,        // not read back: the write stopped short, or nothing was sent
    Kept,           // the phone refused the card and keeps the one it had
    ChangedOnPhone, // the slot held another card than the table's (or none where the table
                    // had one): kept; the contact now shows it (or is free), the book is to be read again
    Emptied,        // emptied for room, it would not take its own card back: empty; the contact stays in the table
    // A contact not on the phone, to be added: no slot was found free
    // (`slot` -1), or which slot is free is not known, as the phone did not
    // answer a slot's read or refused it (`slot` that slot, else -1). Nothing
    // was written; the contact stays as it was, not on the phone.
    NoFreeSlot,
    FreeSlotUnknown
};
struct WriteLeft {
    SlotLeft left = SlotLeft::Unknown;
    qint16 slot = -1;
};
WriteLeft LastWriteLeft();
// The hexadecimal card a slot holds now, as the phone gives it (empty for
// an empty slot); nullopt when the phone did not answer the read.
std::optional<QString> readBackSlot(qint16 position);
// The card that clears a slot.
inline const QString EmptyCard = QStringLiteral("BEGIN:VCARD\r\nVERSION:1.0\r\nEND:VCARD\r\n");
// Whether a slot that reads back `heldHex` (hexadecimal, empty for an
// empty slot) holds `card` (text) as it was written: the same content
// (codecs/content_lines.h, sameContent).
bool holdsCard(const QString &heldHex, const QString &card);
// Selects the phone's own address book (AT^SPBS=ME) before its writes. The
// phone takes it as a memory selection: the phonebook memory last selected
// is forgotten, so the phonebook commands select theirs again
// (phonebook/phone_selection.h). True when the phone answered a bare OK;
// a refusal is noted (link/selection_refusals.h), and no write follows.
bool selectAddressBook();

} // namespace SlotTransfer

namespace Modulo1 {

// The whole address book of the connected phone into AddressBook. The
// contacts an import added that are not in the phone yet (NotOnPhone) are
// the user's only copy of them: kept, each at the next free position after
// what was read, and those that find none named, so that nothing imported
// is dropped without a word. The adding transfer takes them out itself
// (TakeContactsNotOnPhone). What the table listed of the phone's book
// (loaded, or held to be read again) stays where a read that stops short
// did not replace it: each contact of a slot the read did not learn, and
// on the IrMC models all of them; the table is then marked to be read
// again (AddressBookIncomplete), and the message says what it shows.
void ReadAddressBook();
// The contacts not in the phone yet, in table order, taken out of the table.
QList<AddressBookEntry> TakeContactsNotOnPhone();
// Puts contacts not in the phone yet (NotOnPhone) back into the table, each
// at the next free position; those that find none are named to the user.
// The number of those kept.
int KeepContactsNotOnPhone(const QList<AddressBookEntry> &contacts);
// The hexadecimal vCard of one slot; empty for an empty or unreadable slot.
QString ReadVCardObject(qint16 position);
// Writes AddressBook(index) to the phone (`send`; without it only VCardHex
// is rebuilt). A contact not on the phone (NotOnPhone) has no place of its
// own there, whatever place the table keeps it at (the phone may hold a
// card of the handset's there by now): writing it is adding it. On the
// slot models it goes to the first slot the table shows free and the
// phone, asked right before the write, holds empty (free_slots.h); with
// none, or none known, nothing is written and LastWriteLeft() tells why.
// On the IrMC models it goes in as a new entry, under the luid the phone
// gives it (a luid it carries, from a file or another phone, may name
// another contact there). Written, it is on
// the phone at that place; not written, it stays where the table kept it,
// not on the phone. Its numbers go as the phone dials them, as a phonebook
// entry's do (addressbook/card_numbers.h): the contact takes them, and
// what changed is told by LastNumberChanges(); a contact with a number no
// phone dials is not sent at all (false; CardRefusals::reason tells why). On the slot models `clearFirst` is not used (see above); on
// the IrMC models it is the write's `finish`. A failed write leaves
// VCardHex as it was, but where the slot, read back, holds a card changed
// on the handset: the contact then takes that card (SlotLeft above).
bool SendContact(qint16 index, bool showWait, bool send, bool clearFirst);
// The numbers the last SendContact that sent changed beyond blanks and
// separators, each with its caption and change ("Fax: 0800-FLOWERS →
// 08003569377 (...)"); empty when none.
QStringList LastNumberChanges();
// Empties one slot and writes the empty card into it (slot models only).
bool DeleteVCardSlot(qint16 position);
// Deletes the contact AddressBook(index) on the phone (`send`) and marks
// its element free; true when the phone took it (always without `send`).
// False for an index outside the table or an element already free. On the
// slot models the slot is read first (one AT^SBNR) and emptied only while
// it holds the contact's card as the table has it (VCardHex, the card last
// read from the slot or written to it); found empty, the contact is gone
// already (true, nothing sent). A slot that holds another card now
// (changed on the handset since the read, or a card the table never had
// for it) is left as it is: false, the contact takes the slot's card, the
// book is to be read again, and LastWriteLeft() tells ChangedOnPhone.
// A contact not on the phone (NotOnPhone) leaves the table alone: nothing
// is sent.
bool DeleteContact(qint16 index, bool showWait, bool send);
// The same for the first contact whose position is `position`; with none,
// a slot model still has that slot emptied.
bool DeleteAddressBookEntry(qint16 position, bool showWait, bool send);

} // namespace Modulo1

namespace AddressBookHooks {
// After an IrMC read that left contacts in groups whose names no group
// bears, the group-names dialog is shown (installed by its window).
inline std::function<void()> ShowGroupNames;
// After a read that gave groups the names the phone uses for them: the
// group names shown (the tree's group nodes) follow.
inline std::function<void()> GroupNamesChanged;
void resetForTests();
} // namespace AddressBookHooks
