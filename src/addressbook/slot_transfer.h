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
// cancelled, the link lost, silence) leaves the old card. Only when the
// phone takes every part and still will not keep the card (no room beside
// the old one) is the slot emptied and the card written again, and should
// that fail too the old card is written back.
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
// user why (text 890 and the reason).

#include <QList>
#include <QString>

#include <functional>

namespace SlotTransfer {

constexpr int ReadTimeout = 20;
constexpr int AnnounceTimeout = 20;
constexpr int PartEndTimeout = 40;
constexpr int DeleteTimeout = 6;
constexpr int ClearTimeout = 20;
constexpr int SelectTimeout = 6;
// +CME ERROR 20, memory full: a refusal for want of room.
constexpr int MemoryFull = 20;
// "The address book was not read completely..."
constexpr int IncompleteReadText = 890;
// "The contact was not written: the phone keeps the one it had."
constexpr int NotWrittenText = 897;

// The sizes, in characters, of the parts a vCard of `length` characters is
// cut into: 126 each, fewer when that would leave a last part below 8.
QList<int> partSizes(int length);
// The hexadecimal vCard of a read reply for `slot`: the data of its parts
// in order, as far as they come without a gap. Empty for an empty slot
// (bare OK), a refusal, and a reply that holds no part of this slot.
QString hexOfReply(const QString &reply, int slot);
// The card that clears a slot.
inline const QString EmptyCard = QStringLiteral("BEGIN:VCARD\r\nVERSION:1.0\r\nEND:VCARD\r\n");
// Whether a slot that reads back `heldHex` (hexadecimal, empty for an
// empty slot) holds `card` (text) as it was written: the same content
// (codecs/content_lines.h, sameContent).
bool holdsCard(const QString &heldHex, const QString &card);

} // namespace SlotTransfer

namespace Modulo1 {

// The whole address book of the connected phone into AddressBook.
void ReadAddressBook();
// The hexadecimal vCard of one slot; empty for an empty or unreadable slot.
QString ReadVCardObject(qint16 position);
// Writes AddressBook(index) to the phone (`send`; without it only VCardHex
// is rebuilt). On the slot models `clearFirst` is not used (see above); on
// the IrMC models it is the write's `finish`. A failed write leaves
// VCardHex as it was.
bool SendContact(qint16 index, bool showWait, bool send, bool clearFirst);
// Empties one slot and writes the empty card into it (slot models only).
bool DeleteVCardSlot(qint16 position);
// Deletes the contact AddressBook(index) on the phone (`send`) and marks
// its element free; true when the phone took it (always without `send`).
// False for an index outside the table or an element already free.
bool DeleteContact(qint16 index, bool showWait, bool send);
// The same for the first contact whose position is `position`; with none,
// a slot model still has that slot emptied.
bool DeleteAddressBookEntry(qint16 position, bool showWait, bool send);

} // namespace Modulo1

namespace AddressBookHooks {
// After an IrMC read that left contacts in groups whose names no group
// bears, the group-names dialog is shown (installed by its window).
inline std::function<void()> ShowGroupNames;
void resetForTests();
} // namespace AddressBookHooks
