#pragma once
// The address book to and from the phone's own database pair (a data file
// whose name carries "5F", its index file "7F"): what the main window's
// open and save commands do once the data file is chosen.

#include <QString>

namespace PhoneAddressBookFiles {

// The index file proposed for a data file: the same folder, its name with
// every "5F" turned into "7F", or "7F02.adr" in the program folder when the
// name holds none.
QString proposedIndexFile(const QString &dataFile);
// Layout 20 for a data file whose name holds "5F03", else 19.
quint8 layoutFor(const QString &dataFile);

// Reads the pair and, when it loads, replaces AddressBook by its contacts
// (Pos = their order, the vCard rebuilt as hex); false leaves the table.
bool load(const QString &dataFile, const QString &indexFile);
// Writes the contacts of AddressBook (Pos 0 or more) that have a first or
// a last name; those without one are left out and logged.
// False when none has (no file is written then, the old ones stay) or the
// pair cannot be written.
bool save(const QString &dataFile, const QString &indexFile);

// The result codes of the main window's procedures.
enum Result : quint8 { Done = 0, Failed = 1, Cancelled = 2 };

} // namespace PhoneAddressBookFiles
