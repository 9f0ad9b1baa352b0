#pragma once
// The print window's address-book printout as formatted runs: a title and
// a count, then per contact a heading line (position and name, the VIP
// mark) and one labelled line per filled field. The runs come in batches:
// a batch is closed after the contact that brings it above 84 runs, and
// every batch starts on a new page. The HTML page shares the contact
// order and name.

#include "addressbook/address_book.h"
#include "printing/print_run.h"

#include <QList>
#include <QString>

namespace AddressBookPrintout {

// Runs held before a batch is closed (it closes once it holds more).
constexpr int BatchRuns = 84;

// The name a contact is printed and sorted by: "Cognome Nome" (the first
// name alone without a last name), the company when both are blank; trimmed.
QString VoceRI(const AddressBookEntry &contact);

// Sorts contacts first..last (from 1) by the upper-case VoceRI.
void QSortRI(QList<AddressBookEntry> &contacts, int first, int last);

// The contacts to print or show: every element of `book` that is a
// contact (Pos 0 or more, element 0 included), in table order, or sorted
// by name.
QList<AddressBookEntry> ordered(const QList<AddressBookEntry> &book, bool byName);

// The printout of `contacts` in batches; the first one opens with the
// title and the count line, every later one with an empty line. Heading
// lines of VIP contacts are red with `redVip`, the others dark blue.
// The count is the phone's contacts against 500, and those the phone does
// not hold counted apart ("Numbers: 12/500 - 3 not on the phone").
QList<QList<PrintRun>> batches(const QList<AddressBookEntry> &contacts, bool redVip, const QString &appName);

// The heading line: position right-aligned in 4, 4 blanks, the name
// padded to 27, "* VIP *" for a VIP contact. A contact the phone does not
// hold has no position there: 4 blanks, and after the name (and the VIP
// mark) "(not on the phone)".
QString headingLine(const AddressBookEntry &contact);
// The count of the title: the phone's contacts "12/500", then " - 3 not
// on the phone" when some of `contacts` are not on the phone.
QString countText(const QList<AddressBookEntry> &contacts);
// A field line: 10 blanks, the label padded to 25, the value.
QString fieldLine(const QString &label, const QString &value);

// The filled fields of a contact that the printout lists, in its order,
// as (label, value): home, office, mobile, fax, street, city, post code,
// country, company, e-mail, web address.
QList<std::pair<QString, QString>> printedFields(const AddressBookEntry &contact);

} // namespace AddressBookPrintout
