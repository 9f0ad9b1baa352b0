#pragma once
// Loading the SMS archives into DiskArchive and FlexArchive, and the test
// whether the disk archive already holds a message.
//
// A damaged archive file (cut short, a header that counts more parts than
// it holds, a part that is no message) gives the whole messages it holds;
// the file itself is never changed. Every damaged file is named in the debug
// log with what is wrong with it, and one message box after the load lists
// them, and below them the files and folders not read because their names
// cannot be archive keys.

#include "sms/archive/archive_tables.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Modulo1 {

// The messages of one archive file's content, as both readers take them:
// one entry per record that holds a whole message, Stato 1 for a record
// marked received and 3 for any other, File `file`, the sent ones stamped
// with `sentStamp` (Indice left to the caller). A record that holds no
// message, or only part of one, is left out; what is wrong with the file
// goes to `problems`.
QList<SmsArchiveEntry> ArchiveFileEntries(const QByteArray &content, const QString &file, const QString &sentStamp,
                                          QStringList *problems = nullptr);

// Reads every archive file ("*.sm?") of one disk folder below the archive
// root, and of every folder below it, depth first, into DiskArchive.
void LoadArchiveFolder(const QString &folder);
// Reads the whole disk archive: makes the root and its "in" and "out"
// folders when missing, empties DiskArchive, reads the folder tree, sets
// DiskArchiveLoaded, regroups the long messages and rebuilds the main
// window's tree. The main window is disabled meanwhile, with text 437 and
// the progress bar.
void LoadDiskArchive();
// True when an entry of DiskArchive holds exactly this PDU text; loads the
// disk archive first when it is not loaded. An empty PDU is never archived.
bool IsSmsArchived(const QString &pdu);

// Reads every file of one phone folder, and of every folder below it, into
// FlexArchive over OBEX.
void LoadFlexFolder(const QString &folder);
// Reads the whole phone-side archive over OBEX under the wait window (text
// 369): finds the phone's SMS archive folder, reads it, sets
// FlexArchiveLoaded, regroups the long messages, rebuilds the main window's
// tree and leaves OBEX mode. Returns FlexArchiveLoaded; false (and nothing
// sent) while the OBEX transfer is not installed.
bool LoadFlexArchive();

// The damaged files met by the last load, one line each ("\in\x.smi: the
// header counts 3 parts, the file holds 2").
QStringList LastArchiveProblems();
// The files and folders the last load of the disk archive passed over for
// their names (a name holding "\"), as keys of the folder they lie in and
// their names; the same message box lists them.
QStringList LastRefusedArchiveNames();

} // namespace Modulo1
