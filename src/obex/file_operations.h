#pragma once
// The file operations the rest of the program calls (ModuloMMC): each
// enters OBEX mode and opens the folder-browsing session when needed, runs
// one transfer of file_transfer.h, and closes the session where said. None
// leaves OBEX mode: the caller calls EsciModoObex when done, or the next AT
// command does.
//
// Download, upload, delete and new folder are offered only on the models
// with FlexMemory (false at once, nothing sent, on the others). When the
// session cannot be opened they return false (ListFolder -1).
//
// Each is one OBEX operation (obex_exchange.h): once it has run a moment
// the wait window offers Cancel, and Cancel stops it at once; then nothing
// more is sent, the session is not closed and OBEX mode is left to the
// next AT command (ObexExchange::Cancelled() tells it).

#include "obex/folder_listing.h"

#include <QByteArray>
#include <QString>

namespace ModuloMMC {

// The listing of the folder `path` into `listing`; the number of entries,
// -1 on failure. Leaves the session open and the phone in that folder.
int ListFolder(const QString &path, FolderListing &listing);

// The file `path` into `bytes`; the session closed afterwards when
// `disconnectAfter`.
bool DownloadFile(const QString &path, QByteArray &bytes, bool disconnectAfter);

// `bytes` as the file `path`; the session closed afterwards.
bool UploadFile(const QString &path, const QByteArray &bytes);

// Deletes the file `path`, or the empty folder `path` ending with "/"; the
// session closed afterwards. True when the phone answered Success.
bool DeleteFile(const QString &path);

// Creates the folders along `path` that are missing; the session closed
// afterwards.
bool CreaCartella(const QString &path);

// The file-system figures in bytes (capacity and free space; -1 when not
// read). True when both were read. The C55 and older: false, nothing sent.
// Leaves the session open.
bool SpazioFS(qint64 &total, qint64 &free);

// DownloadFile into the local file `localPath`; true only when the download
// succeeded and the file was written whole. The file is replaced at once
// at the end, so a failed download or write leaves it as it was.
bool DownloadToDisk(const QString &path, const QString &localPath, bool disconnectAfter);

// The local file `localPath` uploaded as `path`; false when it cannot be read.
bool UploadFromDisk(const QString &localPath, const QString &path);

} // namespace ModuloMMC
