#pragma once
// Builders for the phonebook tests: an entry put straight into the
// program's store, and an address-book contact as the address book hands
// it over.

#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "platform/vb.h"

namespace PhonebookTestData {

// Location `location` of `memory` used, as a read leaves it ("007").
inline void put(int memory, int location, const QString &name, const QString &number, int group = 0,
                const QString &pos = QString())
{
    PhonebookEntry &e = Phonebooks[memory][location];
    e.Pos = pos.isEmpty() ? vb::FormatNumber(location, u"00#") : pos;
    e.Nome = name;
    e.Numero = number;
    e.Gruppo = quint8(group);
    e.VIP = group == 1;
}

inline ContactNumbers contact(int index, int pos, const QString &name, const QString &home, bool vip = false,
                              int group = 0)
{
    ContactNumbers c;
    c.Index = index;
    c.Pos = qint16(pos);
    c.DisplayName = name;
    c.NumCasa = home;
    c.VIP = vip;
    c.Gruppo = quint8(group);
    return c;
}

// An address book of `contacts`, loaded.
inline void installAddressBook(const QList<ContactNumbers> &contacts)
{
    PhonebookHooks::AddressBookNumbers = [contacts] { return contacts; };
    PhonebookHooks::AddressBookLoaded = [] { return true; };
}

} // namespace PhonebookTestData
