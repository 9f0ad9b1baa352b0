#pragma once
// The numbers the program holds for people, as the composer's recipients
// and the distribution-list editor offer them: the address book's contacts
// (home, office, mobile and fax numbers, named as FindNameByNumber names
// them) and the used locations of the phonebook memories that are loaded.
// Nothing is read from the phone: what the tables hold now.

#include <QList>
#include <QString>

namespace SmsComposer {

struct NumberSource
{
    QString name;
    QString number;   // as stored; may be empty
    bool vip = false;
};

// Every contact of the address book, first to last, on a model that has one
// while it is loaded: its home, office, mobile and fax numbers that are not
// empty, in that order, under its display name (the office, mobile and fax
// ones with " (Off.)", " (Mob.)" and " (Fax)"); the second fax never.
QList<NumberSource> AddressBookNumbers();

// Every used location (Pos not empty) of the memories SIM, fixed dialling,
// phone and own numbers in turn, those that are loaded, location by location.
QList<NumberSource> PhonebookNumbers();

} // namespace SmsComposer
