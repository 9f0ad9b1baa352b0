#pragma once
// What the phonebook needs of subsystems that are built elsewhere, each
// behind one hook that its owner installs at start-up. Until a hook is
// installed, the step that needs it is left out (and says so in its
// result), never faked.
//
//  - The address book (subsystem 10): the caller-identification look-up
//    searches its contacts first. `AddressBookNumbers` hands over the
//    contacts of AddressBook in index order while AddressBookLoaded is
//    set (an empty list otherwise), with the display name that
//    Modulo1::AddressBookDisplayName gives.
//  - The phonebook file (subsystem 14): the automatic copy "tmp.rub" is
//    written with Modulo1::SavePhonebookFile(path, 0). `SavePhonebookFile`
//    is that writer.

#include <QList>
#include <QString>

#include <functional>

struct ContactNumbers
{
    qint16 Pos = -1;        // the contact's position in the phone; -1 free or deleted
    QString DisplayName;    // last name, blank, first name; the company when both are empty
    QString NumCasa;        // home
    QString NumLavoro;      // work
    QString NumCell;        // mobile
    QString NumFax;
    QString NumFax2;        // kept only by the models that use IrMC
};

namespace PhonebookHooks {
inline std::function<QList<ContactNumbers>()> AddressBookNumbers;
inline std::function<bool(const QString &path, quint8 selector)> SavePhonebookFile;

// Tests: no hook installed.
void resetForTests();
} // namespace PhonebookHooks
