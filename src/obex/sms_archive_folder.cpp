/*
 * Locates the phone's SMS archive folder through a folder browsing session and makes its
 * subfolders. FindSmsArchiveFolder walks to the folder to search, matches the listing against the
 * model's name and stores the path in SmsArchiveFolder. CreaCartelleSMS builds its paths from that
 * variable, so it must be set first.
 */
#include "obex/sms_archive_folder.h"

#include "core/model_tables.h"
#include "link/link_state.h"
#include "obex/file_transfer.h"
#include "obex/folder_listing.h"
#include "obex/folder_navigation.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"

namespace SmsArchiveFolders {

const QStringList &Subfolders()
{
    static const QStringList folders{QStringLiteral("/Inbox"), QStringLiteral("/Sent"), QStringLiteral("/Draft")};
    return folders;
}

QString FolderNameFor(int model)
{
    return Modulo1::NamesSmsArchiveInFull(model) ? QStringLiteral("SMS ARCHIVE") : QStringLiteral("SMS");
}

bool UnderDataFor(int model)
{
    return Modulo1::KeepsSmsArchiveInData(model);
}

} // namespace SmsArchiveFolders

namespace ModuloMMC {

bool FindSmsArchiveFolder()
{
    if (!ObexConnessoFB && !ObexConnect(ObexCodes::ConnectFolderBrowsing))
        return false;
    // A session already open may stand in any folder; the step into Data has to start from the
    // root.
    if (!ChDir(QStringLiteral("/")))
        return false;
    const bool underData = SmsArchiveFolders::UnderDataFor(PhoneModel);
    if (underData && !ChDir(QStringLiteral("Data")))
        return false; // the root's own listing would not hold it
    QByteArray bytes;
    if (!ListDir(bytes, QString()))
        return false;
    FolderListing listing;
    if (ParseFolderListing(bytes, listing) <= 0)
        return false;
    const QString wanted = SmsArchiveFolders::FolderNameFor(PhoneModel);
    QString found;
    for (int i = 0; i < listing.count(); ++i) {
        // Only the comparison is in upper case; `found` takes the name as listed, and a later
        // match replaces an earlier one.
        if (listing.at(FolderListing::Kind, i) == u"D" && listing.at(FolderListing::Name, i).toUpper() == wanted)
            found = listing.at(FolderListing::Name, i);
    }
    if (found.isEmpty())
        return false;
    SmsArchiveFolder = underData ? QStringLiteral("Data/") + found : found;
    // Its result is not used: the folder counts as found even when its subfolders could not be
    // made.
    CreaCartelleSMS();
    return true;
}

bool CreaCartelleSMS()
{
    if (!Modulo1::HasFlexMemory())
        return false;
    if (!ObexMode && !EntraModoObex())
        return false;
    if (!ObexConnessoFB && !ObexConnect(ObexCodes::ConnectFolderBrowsing))
        return false;
    // With "Data/SMS Archive" the first path is "Data/SMS Archive/Inbox".
    for (const QString &sub : SmsArchiveFolders::Subfolders())
        ChDirMake(SmsArchiveFolder + sub);
    ObexDisconnect(false);
    return true;
}

} // namespace ModuloMMC
