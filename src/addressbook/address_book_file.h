#pragma once
// The address-book file ".ri": one line per contact whose position is 0 or
// more, the position as at least three digits ("005") followed by the
// contact's vCard in hexadecimal, each line ended by CR LF. The address
// book keeps its working copy "tmp.ri" in the program folder after every
// write or delete it sends to the phone.

#include <QString>

inline const QString WorkingCopyFile = QStringLiteral("tmp.ri");

namespace Modulo1 {

// Writes the table to `path`, replacing the file; a contact without a
// vCard gets it built (and keeps it) first. False on a file error, the
// old file then left as it was; False too when a contact's position has
// more than three digits (the file is written without it).
bool SaveAddressBookRi(const QString &path);

} // namespace Modulo1
