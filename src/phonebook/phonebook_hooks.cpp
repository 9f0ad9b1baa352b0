#include "phonebook/phonebook_hooks.h"

namespace PhonebookHooks {

void resetForTests()
{
    AddressBookNumbers = nullptr;
    SavePhonebookFile = nullptr;
}

} // namespace PhonebookHooks
