#pragma once
// Whole files read into memory and written from it, for the local copies of
// the phone's objects (logos, pictures, melodies) and the file transfers.

#include <QByteArray>
#include <QString>

namespace Modulo1 {

// Replaces the file at `path` with exactly `bytes`. The new content is
// written aside and put in place only when it is whole, so a failed write
// leaves the earlier file as it was. False on any failure, and for an
// empty array (there is nothing to write).
bool WriteBinaryFile(const QString &path, const QByteArray &bytes);

// Fills `bytes` with the whole file at `path`. False, with `bytes` left as
// it was, for a missing, empty or unreadable file, one larger than
// `maxBytes` (its size is looked at before anything is read; a negative
// limit takes files up to 16 MB, far beyond any picture or melody of the
// phones), or one that could not be read whole.
bool ReadBinaryFile(const QString &path, QByteArray &bytes, qint64 maxBytes = -1);

// The file at `path` holds more than `maxBytes` bytes.
bool FileLargerThan(const QString &path, qint64 maxBytes);

} // namespace Modulo1
