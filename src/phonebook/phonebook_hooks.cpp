/*
 * Empties the phonebook's process-wide hooks, so that one test's installations cannot reach the
 * next.
 */
#include "phonebook/phonebook_hooks.h"

namespace PhonebookHooks {

void resetForTests()
{
    AddressBookNumbers = nullptr;
    AddressBookLoaded = nullptr;
    ReadAddressBook = nullptr;
    CallerGroupName = nullptr;
    SavePhonebookFile = nullptr;
}

} // namespace PhonebookHooks
