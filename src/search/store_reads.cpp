#include "search/store_reads.h"

#include "addressbook/slot_transfer.h"
#include "core/model_tables.h"
#include "link/link_state.h"
#include "organiser/irmc_organiser_store.h"
#include "organiser/reminder_slots.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/old_archive.h"
#include "sms/sms_reader.h"

namespace Search {

void ReadStore(int store, const Options &options, OperationStop::Chain &reads)
{
    if (store == StoreSmsArchive) {
        // Converting an old archive file marks the archive as not loaded;
        // the search then reads the archive as the disk holds it now.
        Modulo1::LoadOldArchive();
        if (!DiskArchiveLoaded)
            Modulo1::LoadDiskArchive();
        return;
    }
    if (!Connected)
        return;
    switch (store) {
    case StorePhonebooks:
        for (int memory = 0; memory < PbMemoryCount; ++memory)
            if (options.memories[size_t(memory)])
                reads.run([memory] { return Modulo1::ReadPhonebookMemory(memory); });
        if (options.addressBook[Item::AbEnabled] && Modulo1::HasAddressBook())
            reads.run(Modulo1::ReadAddressBook);
        break;
    case StoreSms:
        reads.run(Modulo1::ReadSmsMemory);
        break;
    case StoreOrganiser:
        // The organiser models keep appointments, tasks and notes in their
        // IrMC stores, not in reminder slots.
        if (Modulo1::HasOrganiser()) {
            if (OrganiserHooks::ReadOrganiser)
                reads.run([] { OrganiserHooks::ReadOrganiser(); });
        } else {
            reads.run(Modulo1::ReadReminders);
        }
        break;
    case StoreCallLists:
        for (int kind = 0; kind < CallListCount; ++kind)
            reads.run([kind] { return Modulo1::ReadCallList(kind); });
        break;
    default:
        break;
    }
}

} // namespace Search
