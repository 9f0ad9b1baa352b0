#pragma once
// The phone's own SMS archive: a folder of its file system on the models
// with FlexMemory (ModuloMMC). Before the phone-side archive reads or
// writes it, FindSmsArchiveFolder finds that folder by name and makes sure
// its three subfolders exist.
//
// Where it is, by model: below the C60 the folder "SMS" of the root; the
// C60 to the C65 the folder "SMS Archive" of the root; from the CX65 up the
// folder "SMS Archive" of "Data". Names are compared in upper case; the
// path keeps the letter case the phone lists.

#include <QString>
#include <QStringList>

// The path of the phone's SMS archive folder from the root, without a
// leading "/" ("sms", "SMS Archive", "Data/SMS Archive"). Written only by
// FindSmsArchiveFolder; the archive appends "/Inbox", "/Sent" and the file
// names to it.
inline QString SmsArchiveFolder;

namespace SmsArchiveFolders {

// The subfolders made below the archive folder, in this order.
const QStringList &Subfolders(); // "/Inbox", "/Sent", "/Draft"

// The name the archive folder has on the model (upper case), and whether
// it lies in "Data".
QString FolderNameFor(int model);
bool UnderDataFor(int model);

} // namespace SmsArchiveFolders

namespace ModuloMMC {

// Lists the searched folder and takes the last folder entry of the model's
// name as SmsArchiveFolder, then makes the subfolders (CreaCartelleSMS).
// True when such a folder was found. False, with SmsArchiveFolder as it
// was and nothing created, when the session, the root or the listing
// cannot be had, or no folder of that name is there. The session is
// closed afterwards; OBEX mode stays on.
bool FindSmsArchiveFolder();

// Makes "/Inbox", "/Sent" and "/Draft" below SmsArchiveFolder where missing,
// then closes the session. True when the session could be opened (whatever
// the folder steps answered); false on a model without FlexMemory.
bool CreaCartelleSMS();

} // namespace ModuloMMC
