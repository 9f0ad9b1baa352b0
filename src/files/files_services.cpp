/*
 * Points the phonebook's save hook at the real file writer, passing its result back unchanged.
 */
#include "files/files_services.h"

#include "files/phonebook_file.h"
#include "phonebook/phonebook_hooks.h"

namespace FilesServices {

void install()
{
    // Captures nothing, so the hook outlives this call; installing again merely reassigns it.
    PhonebookHooks::SavePhonebookFile = [](const QString &path, quint8 selector) {
        return Modulo1::SavePhonebookFile(path, selector);
    };
}

} // namespace FilesServices
