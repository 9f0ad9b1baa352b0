#include "sms/archive/archive_services.h"

#include "sms/archive/archive_copies.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/archive_writers.h"
#include "sms/archive/old_archive.h"
#include "sms/archive/phone_archive_hooks.h"
#include "sms/archive_hooks.h"
#include "sms/sms_table.h"

#include "core/loaded_flags.h"
#include "link/indications.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"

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

    // The archive on the phone: the OBEX session and the way back to AT
    // commands. Finding the archive folder, listing, downloading, uploading
    // and deleting files are the file operations of the phone's file system
    // (ModuloMMC.FindSmsArchiveFolder, ListDir, DownloadFile, UploadFile,
    // DeleteFile): they fill their hooks here when they are part of the
    // program; until then the phone-side archive stays unloaded and nothing
    // is written to or deleted from the phone.
    PhoneArchiveHooks::OpenSession = [] {
        return ObexConnessoFB || ModuloMMC::ObexConnect(ObexCodes::ConnectFolderBrowsing);
    };
    PhoneArchiveHooks::LeaveObexMode = [] { ModuloMMC::EsciModoObex(); };
}

} // namespace SmsArchiveServices
