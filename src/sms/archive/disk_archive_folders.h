#pragma once
// The folders of the SMS archive on disk: listing one folder, and making the
// archive root with its "in" and "out" folders.

#include <QString>
#include <QStringList>

namespace Modulo1 {

// Attribute values of a listing, as the archive asks for them: folders, and
// files that carry the archive attribute. This system keeps no archive
// attribute, so every file counts as carrying it (a backup program that
// clears it on another system hides no message here).
inline constexpr int AttrDirectory = 16;
inline constexpr int AttrArchive = 32;

// The entries of the disk folder `path` that match `pattern` ("*.sm?",
// "*.*"; letter case not considered): folders for AttrDirectory, files for
// AttrArchive, both for 0. "." and ".." never appear, nor links: a link to
// a folder above could make the walk endless, and a link to a file could
// read one from outside the archive as its own. Names in
// alphabetical order, letter case not considered. Returns their count, or
// -1 when the folder cannot be listed.
int ListSubfolders(const QString &path, const QString &pattern, int attributes, QStringList &names);

// The archive files ("*.sm?") and the folders of the disk folder `path`
// from one listing of it, each list as ListSubfolders gives it with
// AttrArchive and with AttrDirectory. False (both lists empty) when the
// folder cannot be listed.
bool ListArchiveFolder(const QString &path, QStringList &files, QStringList &folders);

// Creates the archive root AppSettings.SMSArcDir and its "in" and "out"
// folders, each when missing. True when all three exist afterwards.
bool CreateArchiveFolders();

} // namespace Modulo1
