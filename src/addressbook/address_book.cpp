/*
 * Does the contact table's bookkeeping: finding and choosing positions, forming names, and
 * tracking whether the table is current. An element's index and its Pos are separate things, so
 * lookups scan the list and assume no order. The functions share the program-wide table and its
 * flags.
 */
#include "addressbook/address_book.h"

#include "core/model_tables.h"
#include "platform/vb.h"

#include <algorithm>

namespace Modulo1 {

qint16 FindAddressBookById(qint16 position)
{
    for (qsizetype i = 0; i < AddressBook.size(); ++i) {
        if (AddressBook.at(i).Pos == position)
            return qint16(i);
    }
    return -1;
}

qint16 NextAddressBookIndex(qint16 after)
{
    if (AddressBook.isEmpty())
        return -1;
    if (AddressBook.size() - 1 >= LastSlot)
        return 0;
    int n = after + 1;
    if (n >= LastSlot)
        return qint16(n);
    // The smallest position above `after` that no element holds; a free
    // element (Pos -1) never blocks one.
    bool taken = true;
    // The scan restarts after each step, as an earlier element may hold the new number. With
    // positions 0, 3, 1 and `after` 0, n goes from 1 to 2, which is free.
    while (taken) {
        taken = false;
        for (const AddressBookEntry &entry : std::as_const(AddressBook)) {
            if (entry.Pos == n) {
                ++n;
                taken = true;
                break;
            }
        }
    }
    return qint16(n);
}

QString AddressBookDisplayName(qint16 index)
{
    if (index < 0 || index >= AddressBook.size())
        return {};
    return DisplayNameOf(AddressBook.at(index));
}

QString DisplayNameOf(const AddressBookEntry &entry)
{
    QString s = entry.Cognome;
    if (!vb::Trim(entry.Cognome).isEmpty())
        s += u' ';
    s += entry.Nome;
    if (vb::Trim(s).isEmpty())
        s += u' ' + entry.Ditta;
    return vb::Trim(s);
}

void MarkAddressBookForReadAgain()
{
    const bool holdsContacts =
        std::any_of(AddressBook.cbegin(), AddressBook.cend(), [](const AddressBookEntry &c) { return c.Pos >= 0; });
    // Tested before AddressBookLoaded is cleared below, so a loaded table without contacts is
    // marked too.
    if (AddressBookLoaded || holdsContacts)
        AddressBookIncomplete = true;
    AddressBookLoaded = false;
}

bool AddressBookListed()
{
    return AddressBookLoaded || AddressBookIncomplete;
}

} // namespace Modulo1

namespace AddressBookTable {

void resetToFreeElement()
{
    AddressBook = {FreeAddressBookEntry()};
}

int append()
{
    // Pos starts at 0, not -1, so the element counts as position 0 until the caller sets it.
    AddressBook.append(AddressBookEntry{});
    return int(AddressBook.size() - 1);
}

void removeLast()
{
    if (!AddressBook.isEmpty())
        AddressBook.removeLast();
}

bool hasRoom()
{
    const qsizetype upperBound = AddressBook.size() - 1;
    // With 500 elements the upper bound is 499: a slot model takes one more, an IrMC model none.
    return upperBound < (Modulo1::UsesIrMC() ? AddressBookCapacity - 1 : LastSlot);
}

void resetForTests()
{
    resetToFreeElement();
    AddressBookLoaded = false;
    AddressBookFromFile = false;
    AddressBookIncomplete = false;
    ParsedContact = AddressBookEntry{};
    CardsNotTaken.clear();
}

} // namespace AddressBookTable
