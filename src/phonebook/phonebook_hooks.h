#pragma once
// What the phonebook needs of subsystems that are built elsewhere, each
// behind one hook that its owner installs at start-up. Until a hook is
// installed, the step that needs it is left out (and says so in its
// result), never faked.
//
//  - The address book (subsystem 10): the caller-identification look-up
//    searches its contacts first, and the merged and VIP phonebook pages
//    list them. `AddressBookNumbers` hands over every element of
//    AddressBook in index order (free ones too, with Pos -1) while the
//    address book is listed (AddressBookLoaded, or held to be read again:
//    AddressBookIncomplete; an empty list otherwise), with the display
//    name that Modulo1::AddressBookDisplayName gives. `AddressBookLoaded`
//    answers that flag, and `ReadAddressBook` is Modulo1::ReadAddressBook
//    (the whole book from the phone, with the wait window); the merged
//    page reads the book with it when the model has one and it is not
//    loaded yet.
//  - The caller groups (subsystem 10): `CallerGroupName` gives the current
//    name of group 0 to 8 (CallerGroups(g).Nome, which the user may have
//    changed); until it is installed the phonebook shows the groups'
//    default names (phonebook/caller_group_names.h).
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
    int Index = 0;          // the contact's index in AddressBook
    bool VIP = false;
    quint8 Gruppo = 0;      // caller group 0 to 8
    bool NotOnPhone = false; // kept by the program, not on the phone: Pos is no place of the phone's
};

namespace PhonebookHooks {
inline std::function<QList<ContactNumbers>()> AddressBookNumbers;
inline std::function<bool()> AddressBookLoaded;
inline std::function<void()> ReadAddressBook;
inline std::function<QString(int group)> CallerGroupName;
inline std::function<bool(const QString &path, quint8 selector)> SavePhonebookFile;

// Tests: no hook installed.
void resetForTests();
} // namespace PhonebookHooks
