#pragma once
// The address-book file (".ri"): one line per contact, its position as at
// least three digits followed by its vCard in hexadecimal, CR LF line
// ends. The writer, Modulo1::SaveAddressBookRi, is in
// addressbook/address_book_file.h, beside the working copy "tmp.ri" the
// address book keeps; "SL45.ri" (AddressBookPage::AutomaticCopyFile) is
// the start-up copy.

#include "addressbook/address_book_file.h"

#include <QString>

namespace Modulo1 {

// Replaces the address book with the file's contacts. A line's location is
// its first three characters (0 when they are no number); a line with
// nothing after it is skipped. A contact at location 0 fills element 0
// while it is still the free placeholder, else it is added like any other;
// a contact whose vCard does not parse is left out; at most 500 contacts
// are read. AddressBookLoaded is set when at least one contact was read.
// True once the file was read (also an empty one); False, with
// AddressBookLoaded cleared and the table as it was, when it cannot be read.
bool LoadAddressBookRi(const QString &path);

} // namespace Modulo1
