#pragma once
// What the SMS archive on the phone needs of the OBEX transfer (subsystem
// 8), each behind one hook that the OBEX subsystem installs at start. Until
// a hook is installed the step that needs it is left out (and says so in the
// debug log and in its result), never faked: the phone-side archive then
// stays unloaded and nothing is written to or deleted from the phone.
//
//  - OpenSession: ModuloMMC.EntraModoObex when the link is not in OBEX mode,
//    then ModuloMMC.ObexConnect(0) when no folder-browsing session is open;
//    true when a session is open.
//  - FindSmsArchiveFolder / SmsArchiveFolder: ModuloMMC.FindSmsArchiveFolder
//    (it finds the phone's SMS archive folder and makes its Inbox, Sent and
//    Draft folders) and the program-wide SmsArchiveFolder it sets: the path
//    from the file system's root with "/" between levels ("SMS",
//    "Data/SMS Archive").
//  - ListFolder: ModuloMMC.ChDirPath, ModuloMMC.ListDir and
//    ModuloMMC.ParseFolderListing of one phone folder; its FolderListing
//    (obex/folder_listing.h) in the phone's order, std::nullopt when the
//    folder cannot be reached or listed. The phone's current folder stays
//    at that folder.
//  - DownloadFile: ModuloMMC.DownloadFile of a file by its full path,
//    without disconnecting; std::nullopt when the download failed.
//  - UploadFile: ModuloMMC.UploadFile of the whole content; true only when
//    the phone took every part.
//  - DeleteFile: ModuloMMC.DeleteFile of one file; true only when the phone
//    answered with success.
//  - LeaveObexMode: ModuloMMC.EsciModoObex.

#include "obex/folder_listing.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace PhoneArchiveHooks {

inline std::function<bool()> OpenSession;
inline std::function<bool()> FindSmsArchiveFolder;
inline std::function<QString()> SmsArchiveFolder;
inline std::function<std::optional<FolderListing>(const QString &folder)> ListFolder;
inline std::function<std::optional<QByteArray>(const QString &path)> DownloadFile;
inline std::function<bool(const QString &path, const QByteArray &content)> UploadFile;
inline std::function<bool(const QString &path)> DeleteFile;
inline std::function<void()> LeaveObexMode;

// Tests: no hook installed.
void resetForTests();

} // namespace PhoneArchiveHooks
