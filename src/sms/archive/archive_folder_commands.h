#pragma once
// The folder commands of the disk archive's tree nodes: a new subfolder,
// renaming a folder and deleting a folder with its messages. They change
// the folders on disk and DiskArchive; the main window changes its tree
// nodes only after a command succeeded.
//
// Folder keys are relative to the archive root, as the tree keys them
// ("\in", "\Work\2004"); the root's own key is "SMS_ARC", and a parent key
// is empty for a folder lying directly in the root.

#include <QString>

namespace ArchiveFolders {

// The parent key of a folder key (empty for a folder of the root, and for
// the root itself).
QString ParentKey(const QString &key);

// Whether a new folder may be called `name` below `parentKey`: not empty,
// none of the characters SafeFileName refuses, neither "in" nor "out" in
// any letter case, directly in the root not the caption of the "in" or
// "out" folder in the user's language (texts 42 and 43, any letter case),
// and nothing of that name (in any letter case) in the parent folder yet.
bool NameAllowed(const QString &name, const QString &parentKey);

// Makes the folder `name` below `parentKey`; its key, or empty when the
// folder could not be made.
QString CreateFolder(const QString &parentKey, const QString &name);

struct Renaming {
    bool ok = false;          // the new folder exists and every message was moved into it
    QString newKey;           // the new folder's key ("" when it could not be made)
    bool oldRemoved = false;  // the old folder is gone (it stays while it holds subfolders or other files)
};

// Renames folder `key` to `newName` (a name NameAllowed accepts): loads
// the disk archive first when it is not loaded, makes the new folder,
// moves each message file lying directly in the old folder into it (a
// verified copy before the old file goes), gives every entry of such a
// message the new path, and removes the old folder when it is left empty.
// At the first file that cannot be moved it stops: the files moved so far
// are in the new folder, the others in the old one, and nothing is lost.
Renaming RenameFolder(const QString &key, const QString &newName);

// Deletes every file of folder `key` and the folder itself; the messages
// of those files leave DiskArchive at once. False when the folder is still
// there afterwards (it holds subfolders, or a file could not be deleted).
bool DeleteFolder(const QString &key);

} // namespace ArchiveFolders
