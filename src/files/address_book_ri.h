#pragma once
// The address-book file (".ri"): one line per contact whose position is 0
// or more, the position as at least three digits ("005") followed by the
// contact's vCard in hexadecimal, each line ended by CR LF. The address
// book keeps its working copy "tmp.ri" in the program folder after every
// write or delete it sends to the phone; "SL45.ri"
// (AddressBookPage::AutomaticCopyFile) is the start-up copy.

#include <QString>

inline const QString WorkingCopyFile = QStringLiteral("tmp.ri");

namespace Modulo1 {

// Writes the table to `path`, replacing the file; a contact without a
// vCard gets it built (and keeps it) first. False on a file error, the
// old file then left as it was; False too when a contact's position has
// more than three digits (the file is written without it).
bool SaveAddressBookRi(const QString &path);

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
