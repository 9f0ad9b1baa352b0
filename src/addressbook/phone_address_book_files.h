#pragma once
// The address book to and from the phone's own database pair (a data file
// whose name carries "5F", its index file "7F"): what the main window's
// open and save commands do once the data file is chosen.

#include <QList>
#include <QString>
#include <QStringList>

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

// A contact that would not be written whole: its texts hold characters the
// pair's code page lacks (the phone's file keeps one Windows-1252 byte for
// each character, its 16-bit fields too: the byte, then 0), which would be
// written as "?"; or a field is longer than its length byte can say (a
// text over 126 or 254 characters, a number over 508 digits), and only
// its beginning would be written.
struct Loss {
    QString name;       // the contact as the address book shows it
    QString characters; // each character once, a blank between them ("Ω Ж"); empty when none
    QStringList cut;    // each field cut, by its label and what it keeps (text 929)
};
// The contacts save() would write that lose characters so, in table order:
// the user is told before the pair is written.
QList<Loss> losses();
// Text 887, the question before such a save: the losses named (the first
// twenty, the others counted), "Save the file anyway?".
QString lossesQuestion(const QList<Loss> &losses);

// The result codes of the main window's procedures.
enum Result : quint8 { Done = 0, Failed = 1, Cancelled = 2 };

} // namespace PhoneAddressBookFiles
