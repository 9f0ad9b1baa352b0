/*
 * Rewrites the stored numbers of the loaded phonebook memories in place, each through
 * ToInternationalNumber.
 */
#include "phonebook/number_normalisation.h"

#include "phonebook/phone_numbers.h"
#include "phonebook/phonebook_store.h"

namespace Modulo1 {

void NormalizePhonebookNumbers(bool noPrefix)
{
    for (int memory = 0; memory < PbMemoryCount; ++memory) {
        if (!PbLoaded[memory])
            continue;
        // The whole table, whatever the memory's capacity.
        for (int location = 1; location <= PbMaxLocations; ++location) {
            // Must stay a reference: the assignment below has to reach the store, not a copy.
            PhonebookEntry &entry = Phonebooks[memory][location];
            if (!entry.Numero.isEmpty())
                entry.Numero = ToInternationalNumber(entry.Numero, noPrefix);
        }
    }
}

} // namespace Modulo1
