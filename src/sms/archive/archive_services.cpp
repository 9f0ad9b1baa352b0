/*
 * A single call to install() fills the function hooks through which the link code, the SMS engine
 * and the archive reach each other. The lambdas capture nothing and look up tables, flags and
 * session state when they run, so the order of the assignments does not matter. The phone hooks
 * also turn the OBEX functions' result codes into optionals, which keeps a failure apart from an
 * empty result.
 */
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
#include "obex/file_operations.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"
#include "obex/sms_archive_folder.h"

namespace SmsArchiveServices {

void install()
{
    IndicationHooks::IsSmsArchived = [](int slot) {
        // A slot without a record answers false, so it counts as not archived.
        const SmsRecord *record = Modulo1::SmsRecordAt(OriginSmsTable, slot);
        return record && Modulo1::IsSmsArchived(record->PDU);
    };
    IndicationHooks::CopySmsPhoneToDisk = [](int slot, const QString &folderKey) {
        // The hook's key is const, so a local copy is handed on; a change made to it is dropped on
        // return.
        QString key = folderKey;
        Modulo1::CopySmsPhoneToDisk(slot, key);
    };
    SmsArchiveHooks::IsSmsArchived = [](const QString &pdu) { return Modulo1::IsSmsArchived(pdu); };
    // The key goes through by reference, so the caller sees the folder the writer settled on, such
    // as "\in" for an empty key.
    SmsArchiveHooks::SaveSmsFile = [](SmsArchiveEntry &entry, const QString &fileName, QString &folderKey, int index) {
        return Modulo1::SaveSmsFile(entry, fileName, folderKey, index);
    };
    SmsArchiveHooks::SaveSmsFlexFile = [](SmsArchiveEntry &entry, const QString &fileName, QString &folderKey,
                                          int index) { return Modulo1::SaveSmsFlexFile(entry, fileName, folderKey, index); };
    SmsArchiveHooks::LoadOldArchive = [] { Modulo1::LoadOldArchive(); };
    // Only the flag is cleared; the entries stay in the list until it is loaded again.
    LoadedFlagHooks::setClearer(LoadedFlag::DiskArchiveLoaded, [] { DiskArchiveLoaded = false; });
    LoadedFlagHooks::setClearer(LoadedFlag::FlexArchiveLoaded, [] { FlexArchiveLoaded = false; });

    // The archive on the phone: the OBEX session, the file operations of the
    // phone's file system, and the way back to AT commands.
    PhoneArchiveHooks::OpenSession = [] {
        // A session that is already open is reused; a connection is tried only when there is none.
        return ObexConnessoFB || ModuloMMC::ObexConnect(ObexCodes::ConnectFolderBrowsing);
    };
    PhoneArchiveHooks::FindSmsArchiveFolder = [] { return ModuloMMC::FindSmsArchiveFolder(); };
    PhoneArchiveHooks::SmsArchiveFolder = [] { return ::SmsArchiveFolder; };
    PhoneArchiveHooks::ListFolder = [](const QString &folder) -> std::optional<FolderListing> {
        FolderListing listing;
        // Zero or more is success, so an empty folder gives an empty listing and not nullopt.
        if (ModuloMMC::ListFolder(folder, listing) < 0)
            return std::nullopt;
        return listing;
    };
    PhoneArchiveHooks::DownloadFile = [](const QString &path) -> std::optional<QByteArray> {
        QByteArray bytes;
        // Octets received before a failure are dropped with the local array.
        if (!ModuloMMC::DownloadFile(path, bytes, false))
            return std::nullopt;
        return bytes;
    };
    PhoneArchiveHooks::UploadFile = [](const QString &path, const QByteArray &content) {
        return ModuloMMC::UploadFile(path, content);
    };
    PhoneArchiveHooks::DeleteFile = [](const QString &path) { return ModuloMMC::DeleteFile(path); };
    PhoneArchiveHooks::LeaveObexMode = [] { ModuloMMC::EsciModoObex(); };
}

} // namespace SmsArchiveServices
