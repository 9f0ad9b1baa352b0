#pragma once
// Moving one message file of the disk archive to another relative path, as
// the folder rename and the drag of archived messages onto a folder do:
// the file (and its text copy, when there is one) is copied, the copy read
// back and compared, and only then the old file deleted and every entry of
// DiskArchive that stands for a part of that message given the new path.

#include <QString>

namespace Modulo1 {

// Moves the archive file `from` to `to` (keys relative to the archive
// root). False, with the old file and every entry as they were and no copy
// left behind, when the copy cannot be made or does not read back the
// same, or the old file cannot be deleted.
bool MoveArchiveFile(const QString &from, const QString &to);

// Gives the new path to every DiskArchive entry whose File is `from`, and
// to every other part of the long messages those entries belong to.
void RelocateArchiveEntries(const QString &from, const QString &to);

} // namespace Modulo1
