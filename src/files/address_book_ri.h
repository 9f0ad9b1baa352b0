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
// its first three characters; a line with nothing after it is skipped, and
// so is a blank one. A contact at location 0 fills element 0 while it is
// still the free placeholder, else it is added like any other; at most 500
// contacts are read. AddressBookLoaded is set when at least one contact was
// read. True once the file was read (also an empty one).
// The whole file is checked before anything changes: a file that cannot be
// read, that holds no text, a line that is not three digits and pairs of
// hexadecimal digits, or a card that is cut (no END line) refuses the file:
// False, the address book and its flags as they were, and the reason in
// FileIo::LastRefusal.
bool LoadAddressBookRi(const QString &path);

} // namespace Modulo1
