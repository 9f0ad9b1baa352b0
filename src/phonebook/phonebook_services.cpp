#include "phonebook/phonebook_services.h"

#include "link/indications.h"
#include "phonebook/name_lookups.h"

namespace PhonebookServices {

void install()
{
    IndicationHooks::FindNameByNumber = [](const QString &number, quint8 &scope) { return Modulo1::FindNameByNumber(number, scope); };
}

} // namespace PhonebookServices
