#pragma once
// The numbers of a contact as they go to the phone's address book: each of
// the home, office, mobile, fax and second fax numbers through the one
// cleaning of phonebook/numbers_for_phone.h, so that a contact's card
// carries numbers the phone dials, as a phonebook entry does. The address-
// book import, the desktop synchronisation, the contact editors and every
// write of a contact to the phone (Modulo1::SendContact) call it.

#include "addressbook/address_book.h"
#include "phonebook/numbers_for_phone.h"

#include <QList>
#include <QStringList>

namespace CardNumbers {

// One number field of a contact: its caption (texts 134 to 137, the second
// fax "Fax (2)") and its place in `contact`.
struct Field {
    QString caption;
    QString *number;
};
// The five number fields of `contact`, in the order of the editors' boxes.
QList<Field> fieldsOf(AddressBookEntry &contact);

// The caption and a note or refusal on one line: "Tel. Office: ...".
QString line(const QString &caption, const QString &text);

// Why a number cleaned for the phone (`cleaned`) cannot go into the
// phone's address book: the cleaning's refusal, or a number dialled first
// (before a pause or a code's sign) longer than the longest a phone dials
// (PhonebookFit::numberProblem); empty when it can, and for a field with
// no number at all.
QString problemOf(const Modulo1::NumberForPhone &cleaned);

struct Told {
    QStringList changes;   // "Fax: 0800-FLOWERS → 08003569377 (...)"
    QStringList refusals;  // "Tel.: the number 7042 is local to ..."
};

// Each number of `contact` as it goes, in place; a number no phone dials
// (refused by the cleaning, or longer than the longest a phone dials) is
// kept as written without blanks and separators, or left out when
// `dropRefused`. What changed and what the phone cannot take is told.
Told clean(AddressBookEntry &contact, bool dropRefused);

} // namespace CardNumbers
