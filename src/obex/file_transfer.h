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
// Outcomes follow the phone's answers strictly:
//   - a get succeeds only on a final Success, and, when the phone said how
//     long the object is (Length header), with exactly that many bytes;
//   - a put succeeds only when its first part was taken (Continue or
//     Success), every further part answered Continue (or Success), and the
//     end of the body answered Success;
//   - Database Locked (E1) is met with the session's recovery
//     (RipristinaObex) and the request sent again, Internal Server Error
//     (D0) with the request sent again, at most five sends in all.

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
constexpr int MaxSends = 5;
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

// Puts `data` as the file `path`: the name-only delete first (so that the
// new file replaces any old one), then the parts and the end of the body.
// Needs the folder-browsing session.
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
