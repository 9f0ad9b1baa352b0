#include "sms/archive/archive_services.h"

#include "sms/archive/archive_copies.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/archive_writers.h"
#include "sms/archive/old_archive.h"
#include "sms/archive_hooks.h"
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
    IndicationHooks::CopySmsPhoneToDisk = [](int slot, const QString &folderKey) {
        QString key = folderKey;
        Modulo1::CopySmsPhoneToDisk(slot, key);
    };
    SmsArchiveHooks::IsSmsArchived = [](const QString &pdu) { return Modulo1::IsSmsArchived(pdu); };
    SmsArchiveHooks::SaveSmsFile = [](SmsArchiveEntry &entry, const QString &fileName, QString &folderKey, int index) {
        return Modulo1::SaveSmsFile(entry, fileName, folderKey, index);
    };
    SmsArchiveHooks::SaveSmsFlexFile = [](SmsArchiveEntry &entry, const QString &fileName, QString &folderKey,
                                          int index) { return Modulo1::SaveSmsFlexFile(entry, fileName, folderKey, index); };
    SmsArchiveHooks::LoadOldArchive = [] { Modulo1::LoadOldArchive(); };
    LoadedFlagHooks::setClearer(LoadedFlag::DiskArchiveLoaded, [] { DiskArchiveLoaded = false; });
    LoadedFlagHooks::setClearer(LoadedFlag::FlexArchiveLoaded, [] { FlexArchiveLoaded = false; });
}

} // namespace SmsArchiveServices
