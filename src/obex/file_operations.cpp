#include "obex/file_operations.h"

#include "core/file_services.h"
#include "core/model_tables.h"
#include "link/link_state.h"
#include "obex/file_transfer.h"
#include "obex/folder_navigation.h"
#include "obex/obex_exchange.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"


namespace {

// OBEX mode and the folder-browsing session, opened when they are not.
bool folderBrowsing()
{
    if (!ObexMode && !ModuloMMC::EntraModoObex())
        return false;
    return ObexConnessoFB || ModuloMMC::ObexConnect(ObexCodes::ConnectFolderBrowsing);
}

// Runs `transfer` in the folder-browsing session on a model with
// FlexMemory, and closes the session afterwards when `disconnect`.
template<typename Transfer>
bool inSession(bool disconnect, Transfer transfer)
{
    if (!Modulo1::HasFlexMemory())
        return false;
    const ObexExchange::Operation operation;
    if (!folderBrowsing())
        return false;
    const bool ok = transfer();
    if (disconnect && !ObexExchange::Cancelled())
        ModuloMMC::ObexDisconnect(false);
    return ok;
}

} // namespace

namespace ModuloMMC {

int ListFolder(const QString &path, FolderListing &listing)
{
    listing.clear();
    const ObexExchange::Operation operation;
    if (!ObexConnessoFB && !ObexConnect(ObexCodes::ConnectFolderBrowsing))
        return -1;
    if (!ChDirPath(path))
        return -1;
    QByteArray bytes;
    if (!ListDir(bytes, QString()))
        return -1;
    return ParseFolderListing(bytes, listing);
}

bool DownloadFile(const QString &path, QByteArray &bytes, bool disconnectAfter)
{
    bytes.clear();
    return inSession(disconnectAfter, [&] { return GetFileX55(path, bytes, QString()); });
}

bool UploadFile(const QString &path, const QByteArray &bytes)
{
    return inSession(true, [&] { return PutFileX(path, bytes); });
}

bool DeleteFile(const QString &path)
{
    return inSession(true, [&] { return PutDeleteX(path); });
}

bool CreaCartella(const QString &path)
{
    return inSession(true, [&] { return ChDirMake(path); });
}

bool SpazioFS(qint64 &total, qint64 &free)
{
    total = -1;
    free = -1;
    if (!Modulo1::HasFileSystemInfo())
        return false;
    const ObexExchange::Operation operation;
    if (!ObexConnessoFB && !ObexConnect(ObexCodes::ConnectFolderBrowsing))
        return false;
    const bool haveTotal = InfoFS(QStringLiteral("01"), total);
    // Both are asked for, unless the phone did not answer the first at all.
    const bool answered = !ObexExchange::Stopped() && ObexExchange::Last().received > 0;
    const bool haveFree = answered && InfoFS(QStringLiteral("02"), free);
    return haveTotal && haveFree;
}

bool DownloadToDisk(const QString &path, const QString &localPath, bool disconnectAfter)
{
    QByteArray bytes;
    if (!DownloadFile(path, bytes, disconnectAfter))
        return false;
    return Modulo1::WriteFileWhole(localPath, bytes);
}

bool UploadFromDisk(const QString &localPath, const QString &path)
{
    // More than any phone of the family holds (and hours over its link).
    constexpr qint64 LargestUpload = 64 * 1024 * 1024;
    // One operation from the read on: a file that cannot be read is not
    // taken for the previous file's failure.
    const ObexExchange::Operation operation;
    const Modulo1::FileContent content = Modulo1::ReadFileWhole(localPath, LargestUpload);
    if (!content.ok())
        return false;
    const QByteArray &bytes = content.bytes;
    return UploadFile(path, bytes);
}

} // namespace ModuloMMC
