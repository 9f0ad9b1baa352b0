#pragma once
// What the program knows of the phone's own choices for the phonebook
// commands: the memory that AT+CPBR and AT+CPBW act on (the last one
// selected with AT+CPBS=<code> and answered OK), and whether the phone
// lists UCS2 among its character sets (its answer to AT+CSCS=?). Knowing
// them spares the commands that would only tell the phone what it has
// already: a look at one place of the memory last used is one AT+CPBR.
//
// Only the phonebook code selects a memory (Modulo1::SelectPhonebookStorage),
// so what it remembers of its own selection stays true: a selection the
// phone refused or did not answer (or that was not sent) makes it
// unknown, and the next command selects again; so does the maker's
// "AT^SPBS=ME" that the address book's writes send, taken as a selection
// of the phone's own. The handset's own menus do not move the selection
// of the commands. What is known holds for one opening of the link
// (Link::Openings): opened again, the link may lead to another phone, or
// to one that started afresh from its defaults.

#include <QString>

#include <optional>

namespace PhoneSelection {

// The storage code ("SM", "ME", "RC" ...) the phone has selected; empty
// when that is not known.
QString Storage();
// The phone answered OK to the selection of `code`.
void StorageSelected(const QString &code);
// What the phone has selected is not known (refused, unanswered, not sent).
void ForgetStorage();

// Whether the phone lists UCS2 among its character sets; nullopt until it
// has said so on this opening of the link.
std::optional<bool> OffersUcs2();
void Ucs2Offered(bool offered);

void resetForTests();

} // namespace PhoneSelection
