#include "sms/archive/archive_services.h"

#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_tables.h"
#include "sms/sms_table.h"

#include "core/loaded_flags.h"
#include "link/indications.h"

namespace SmsArchiveServices {

void install()
{
    IndicationHooks::IsSmsArchived = [](int slot) {
        const SmsRecord *record = Modulo1::SmsRecordAt(OriginSmsTable, slot);
        return record && Modulo1::IsSmsArchived(record->PDU);
    };
    LoadedFlagHooks::setClearer(LoadedFlag::DiskArchiveLoaded, [] { DiskArchiveLoaded = false; });
    LoadedFlagHooks::setClearer(LoadedFlag::FlexArchiveLoaded, [] { FlexArchiveLoaded = false; });
}

} // namespace SmsArchiveServices
