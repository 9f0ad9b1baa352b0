#pragma once
// The automatic copy of the phone's phonebooks, "tmp.rub" in the program
// folder, in the phonebook file format (all phonebooks). It is written
// after a read that leaves all four memories loaded, after every write sent
// to the phone (accepted or not) and at the end of each bulk transfer; the
// adding transfer reads it back; connecting deletes it, so that it never
// outlives the connection it describes.

#include <QString>

// The copy's file name in the program folder.
inline const QString PbReadAllCopy = QStringLiteral("tmp.rub");

namespace Modulo1 {

// The copy's full path.
QString PbReadAllCopyPath();
// Writes the copy with the phonebook file writer, selector 0 (all
// phonebooks). False when it was not written, or when the file writer is
// not installed yet (PhonebookHooks::SavePhonebookFile).
bool WritePbReadAllCopy();

} // namespace Modulo1
