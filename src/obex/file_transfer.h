#pragma once
// Transfers on the phone's file system inside an open OBEX session
// (ModuloMMC): getting one object with its continuation packets, putting a
// file in body parts, deleting, moving or renaming, listing the current
// folder, and the file-system figures. None of them opens or closes a
// session (file_operations.h does).
//
// Paths are text with "/" between the components ("/Data/Pictures/a.bmp"),
// from the root; a bare name is one in the current folder. The
// names are as the folder listing reader decoded them; they travel as OBEX's
// UTF-16 Name headers and are never decoded again. Below the A65 a leading
// "/" is dropped before a path is sent (those phones take paths relative
// to the current folder only). A path with a "/" longer than 50 characters
// is reached by changing into its folder first and naming the file alone;
// when that walk fails the operation fails and sends nothing more, so no
// same-named file in another folder is ever touched.
//
// Contents are plain byte arrays: an empty object is an empty array, a file
// holding one zero byte is that byte. Deleting is an operation of its own
// (PutDeleteX), never a put of special content.
//
// The gets and puts go through the transfer core (obex_transfer.h), whose
// outcomes follow the phone's answers strictly, and whose recovery after
// Database Locked brings the phone back to the folder it left.
//
// A put never removes the file it replaces before the new one is whole on
// the phone: the phones add a put to the end of a file of the same name, so
// the data go under a name of their own first (TempPrefix and the name, in
// the same folder), and only once the phone has taken the last packet is
// the old file moved aside (BackupPrefix), the new one given its name and
// the old one deleted. What an interrupted put left is tidied first: the
// old file aside gets its name back, stale copies are deleted. When the phone refuses a step the old file gets its name back
// and the new data are deleted; when it stops answering, the old file is
// still on the phone (under its name, or aside) and the new data under
// their own name. Every phone with a file system takes the move action
// (FlexMemory's rename is made of it), so no put has to delete the old
// file first.

#include "obex/obex_transfer.h"

#include <QByteArray>
#include <QString>

namespace FileTransfer {

// Time-outs of the exchanges (milliseconds of silence).
constexpr int GetTimeoutMs = 500;
constexpr int GetNextTimeoutMs = 250;
constexpr int ListTimeoutMs = 1000;
constexpr int PutTimeoutMs = 200;
constexpr int MoveTimeoutMs = 500;
constexpr int InfoTimeoutMs = 500;

// Sends of one request at most (E1 and D0 retried).
constexpr int MaxSends = ObexTransfer::MaxSends;
// The names a put's new data and the old file take until the new file is whole.
inline const QString TempPrefix = QStringLiteral("~new-");
inline const QString BackupPrefix = QStringLiteral("~old-");
// Paths longer than this (with a "/") are reached folder first.
constexpr int LongPathLength = 50;

// The size of a put's body parts on the current model: 384 bytes below the
// C65, 700 from the C65 up.
int PartSize();

// How a path travels: the Name to send and, for a long path, the folder to
// change into first. A path that names folders ("Data/a.txt", or one that
// began with "/" on a phone that takes no leading "/") means them from the
// root: when the phone may stand elsewhere (ObexAtRoot clear) it goes to
// the root first. A bare name stays relative to the current folder (the
// IrMC stores' "cc.log" in a luid folder).
struct PreparedPath
{
    QString name;
    QString folder;
    bool viaFolder = false;
    bool fromRoot = false;
};
PreparedPath PreparePath(const QString &path);
// Where a transfer of a prepared path works, in `session` (its sessions
// and luid folder).
ObexTransfer::Place PlaceOf(const PreparedPath &prepared, const ObexTransfer::Place &session = {});

// GetFileX55 in the session `session` (the IrMC stores pass theirs). A
// file of a luid folder, without a wait text, leaves the wait window's
// message as it is: the file's name would say nothing to the user.
bool GetObject(const QString &path, QByteArray &bytes, const QString &waitText, const ObexTransfer::Place &session);

// The percentage of the rough progress of a get or a listing after `count`
// packets (the first continuation counts 2): count * 100 / 180, at most 98.
int RoughProgress(int count);

} // namespace FileTransfer

namespace ModuloMMC {

// Gets the object `path` into `bytes`. `waitText`: the wait window's
// message, to which the progress is added (" [p%]"); empty: the file name
// and, for objects over 20000 bytes, the share, size and speed are shown.
// Needs a session (folder browsing or IRMC-SYNC).
bool GetFileX55(const QString &path, QByteArray &bytes, const QString &waitText);

// Puts `data` as the file `path`, replacing a file of that name only once
// the new one is whole (above). Needs the folder-browsing session.
bool PutFileX(const QString &path, const QByteArray &data);

// Deletes the file `path`, or the empty folder `path` ending with "/", with
// a final PUT that names it and carries no body. True when the phone
// answered Success. Needs the folder-browsing session.
bool PutDeleteX(const QString &path);

// The current folder's listing document into `bytes`; `waitText` as for
// GetFileX55 (only its " [p%]" form). Needs the folder-browsing session.
bool ListDir(QByteArray &bytes, const QString &waitText);

// Moves or renames `source` to `destination` (full paths). False at once,
// sending nothing, without the folder-browsing session.
bool MoveRename(const QString &source, const QString &destination);

// One figure of the file system: `selector` "01" the capacity, "02" the
// free space, in bytes (0 to 4 GiB - 1). `value` is -1 unless read. The
// C55 and older models have no such query: false, nothing sent.
bool InfoFS(const QString &selector, qint64 &value);

} // namespace ModuloMMC
