/*
 * Both copies go through the same load and save routines as the user's own files, with each name
 * resolved against the program folder.
 */
#include "files/startup_copies.h"

#include "addressbook/address_book_page.h"
#include "core/model_tables.h"
#include "files/address_book_ri.h"
#include "files/phonebook_file.h"
#include "platform/app_paths.h"

namespace StartupCopies {

bool loadAtStart()
{
    // Kept aside while the address book loads, as the phonebooks alone decide the result.
    const bool phonebooks = Modulo1::LoadPhonebookFile(AppPaths::programFile(PhonebookStartupCopy), 255);
    if (Modulo1::HasAddressBook())
        Modulo1::LoadAddressBookRi(AppPaths::programFile(AddressBookPage::AutomaticCopyFile));
    return phonebooks;
}

void saveAtExit(bool phonebooks, bool addressBook)
{
    if (phonebooks)
        Modulo1::SavePhonebookFile(AppPaths::programFile(PhonebookStartupCopy), 0);
    if (addressBook)
        Modulo1::SaveAddressBookRi(AppPaths::programFile(AddressBookPage::AutomaticCopyFile));
}

} // namespace StartupCopies
