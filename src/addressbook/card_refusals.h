#pragma once
// Why the phone did not take a contact's card (or a reminder, which the
// organiser tells with its own texts), when the card itself may be the
// cause: a card whose properties carry characters in UTF-8 (those the
// phone's code page, Windows-1252, lacks; vcard_codec.h) can be refused by
// a phone that does not take UTF-8. The phone keeps the card it had; the
// user reads which contact it was, which characters, and that the phone
// refused them.
//
// Only a write the phone answered is a refusal: one that stopped on Cancel,
// a lost link or silence is no answer, and is told as such by its caller.
//
// The commands that write many contacts (copying phonebook entries into
// the address book, moving contacts to another group) note a line for each
// contact the phone did not take, with why, and show the list at their
// end (refusedLine, refusedList).

#include <QString>

namespace CardRefusals {

// Text 974: "The contact "%1" was not written: %2. The phone keeps the card it had."
constexpr int NotWrittenText = 974;
// Text 975: "the phone refused its card, which holds characters outside the
// phone's character set (%1) in UTF-8"
constexpr int ReasonText = 975;

// The characters a card or an organiser object carries in UTF-8 and
// Windows-1252 lacks, each once, a blank between them ("Ω Ж"); empty for
// one of Latin text.
QString listedInUtf8(const QString &object);
// Characters one by one, a blank between them ("ΩЖ" is "Ω Ж").
QString spaced(const QString &characters);
// Text 762: "its slot (%1) was changed on the phone since the address book
// was read, and the program now shows what the phone holds there"; text
// 768: "the phone refused it and would not take back the card it had in
// slot %1, which is now empty; the program keeps the contact".
constexpr int ChangedOnPhoneText = 762;
constexpr int LeftEmptyText = 768;
// A contact not on the phone that found no free slot to be added at: text
// 1852, "the phone's address book has no free slot; the program keeps it,
// not on the phone", and the editor's whole sentence, 1851 ("The contact
// "%1" was not put into the phone: ...").
constexpr int NoFreeSlotText = 1852;
constexpr int NoFreeSlotMessageText = 1851;
// "The phone refused to read slot %1 of the address book: what it holds is
// not known."
constexpr int RefusedSlotReadText = 1423;
// Text 767: the editor's whole sentence for a slot left empty ("The
// contact "%1" was not written: ... slot %2, which is now empty. ...").
constexpr int LeftEmptyMessageText = 767;
// Text 210: "its group “%1” is none of the phone's groups, so its card
// could not be made: ..." (%2: text 680, the group-names window); text
// 680 "Groups management".
constexpr int UnknownGroupText = 210;
constexpr int GroupNamesWindowText = 680;
// After a write of AddressBook(index) that did not succeed: on the IrMC
// models, for a contact whose group no group bears (99), text 210, since
// no card could be made and nothing was sent; for a contact with a number
// no phone dials, why, with the number's caption ("Tel.: ..."; nothing
// was sent either); else, when the phone
// answered it: on the slot models, the slot read back holding a card changed
// on the handset (text 762) or left empty (text 768, slot_transfer.h), or,
// for a contact not on the phone, no free slot to add it at (text 1852) or
// a slot whose read the phone refused (text 1423); else
// text 975 with the characters the card carries in UTF-8 (a blank between
// them), when it carries any; else empty.
QString reason(int index);
// Text 974 for the contact `name` and a reason from reason().
QString notWritten(const QString &name, const QString &why);

// Text 888: "These contacts were not written to the phone:"
constexpr int NotWrittenListText = 888;
// Text 889: "the phone refused it"
constexpr int RefusedText = 889;
// After a write of AddressBook(index) that did not succeed, before anything
// else is sent: `name` and, in brackets, why: the characters in UTF-8 the
// phone refused (reason), else how the write was cut short (Cancel, the
// lost link, silence), else text 889.
QString refusedLine(const QString &name, int index);
// Text 888 and the lines, the first twenty named, the others counted.
QString refusedList(const QStringList &lines);

} // namespace CardRefusals
