/*
 * Converts the loaded table's phone numbers in place.
 */
#include "addressbook/address_book_numbers.h"

#include "addressbook/address_book.h"
#include "core/model_tables.h"
#include "phonebook/phone_numbers.h"

namespace Modulo1 {

void NormalizeAddressBookNumbers(bool noPrefix)
{
    if (!HasAddressBook() || !AddressBookLoaded)
        return;
    // The inner list holds pointers, so the assignment reaches the table's own fields; blank
    // numbers stay as they are.
    for (AddressBookEntry &e : AddressBook)
        for (QString *number : {&e.NumCasa, &e.NumLavoro, &e.NumCell, &e.NumFax, &e.NumFax2})
            if (!number->trimmed().isEmpty())
                *number = ToInternationalNumber(*number, noPrefix);
}

} // namespace Modulo1
