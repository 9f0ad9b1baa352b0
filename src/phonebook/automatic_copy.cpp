#include "phonebook/automatic_copy.h"

#include "phonebook/phonebook_hooks.h"
#include "platform/app_paths.h"

namespace Modulo1 {

QString PbReadAllCopyPath()
{
    return AppPaths::programFile(PbReadAllCopy);
}

bool WritePbReadAllCopy()
{
    if (!PhonebookHooks::SavePhonebookFile)
        return false;
    return PhonebookHooks::SavePhonebookFile(PbReadAllCopyPath(), 0);
}

} // namespace Modulo1
