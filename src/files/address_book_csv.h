#pragma once
// The address book as a comma-separated file for spreadsheets (".csv"):
// the banner "File generato da <application>   -   ATTENZIONE: ...", the
// title "Addressbook", then one line per contact. 15 fields (position,
// last name, first name, company, home, office, mobile and fax numbers,
// street, postcode, city, country, e-mail, web address, VIP), or 17 on the
// models that exchange their contacts as IrMC vCards (a second fax and a
// second e-mail, the caller-group name instead of VIP). Numbers carry a
// leading apostrophe; "," and ";" in the text fields are written as
// blanks, and a line break in any field too (a street of two lines from
// an LDIF import or the contact synchronisation stays one field of one
// line). Windows-1252 text, CR LF line ends.

#include <QString>

#include <optional>

namespace Modulo1 {

// Writes every contact whose Pos is 0 or more, in table order; the book
// is read from the phone first when it is not loaded and the phone is
// connected. The book in memory changes only by a read that comes to its
// end: without a phone, or after a read that failed, what memory holds is
// written. A book never read that holds no contact is not written: False,
// with the reason in FileIo::LastRefusal. False on a file error, the old
// file then whole. The entries Windows-1252 cannot hold are noted in
// CodePageLosses.
bool SaveAddressBookCsv(const QString &path);
// After a save: how many contacts had "," or ";" in a text field, which
// the file (whose banner forbids them) holds as blanks, the first few by
// name; empty when none had.
QString AddressBookCsvSeparatorsNotice();
// After a save: the contacts whose birthday the file has no column for,
// nor, in the form of the slot models, their second fax, second e-mail
// address and group, named with those fields (files/fields_not_written.h);
// empty when none.
QString AddressBookCsvFieldsNotWritten();

// Replaces the address book with the file's contacts. The separator is
// chosen from the first contact line ("," else ";"); the fields are read as
// every CSV file is (files/csv_records.h), so a field a spreadsheet put in
// double quotes keeps its separators and line breaks. A record of exactly
// 15 fields is read in that layout, any other in the 17-field one (missing
// fields stay empty). Blank lines are skipped; a contact whose position
// cannot be read gets the next free one; at most 500 contacts are read.
// True, with AddressBookLoaded set.
// The whole file is checked before anything changes: a file that cannot be
// read, holds no text, has fewer than two lines, a contact record without
// a separator, no record with a position, neither the program's banner nor
// a contact, or a quoted field that never ends refuses the file: False,
// the address book and its flags as they were, and the reason in
// FileIo::LastRefusal.
bool LoadAddressBookCsv(const QString &path);

// A Boolean as the program's CSV files and imports write it: "True" and
// "False" in any case, or a number (0 False); none for any other text.
std::optional<bool> BooleanText(const QString &field);

} // namespace Modulo1
