#include "files/phonebook_save_reads.h"

#include "files/phonebook_table_copy.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"

namespace PhonebookSaves {

bool ReadIfMissing(int memory)
{
    if (!PbLoaded[memory] && Connected) {
        const PhonebookTableCopy before;
        // A read that stops short is undone here: the user reads that,
        // not the reader's word that what arrived is shown.
        const OperationStop::QuietReads quiet;
        if (!Modulo1::ReadPhonebookMemory(memory))
            before.restore();
    }
    return PbLoaded[memory];
}

} // namespace PhonebookSaves
