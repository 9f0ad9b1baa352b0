/*
 * Creates, renames and deletes disk archive folders and keeps DiskArchive in step with them. Keys
 * become host paths through ArchiveHostPath, and an empty path counts as refusal. A rename is a
 * new folder, a move file by file and an rmdir of the old folder, so a failed move leaves both
 * folders standing. CreateFolder and RenameFolder do not test the name rules, so NameAllowed has
 * to be asked first.
 */
#include "sms/archive/archive_folder_commands.h"

#include "core/file_services.h"
#include "core/string_table.h"
#include "sms/archive/archive_deletion.h"
#include "sms/archive/archive_file_moves.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/old_archive.h"

#include <QDir>
#include <QFileInfo>

namespace ArchiveFolders {

namespace {

QString childKey(const QString &parentKey, const QString &name)
{
    return parentKey + u'\\' + name;
}

bool nameTakenIn(const QString &parentKey, const QString &name)
{
    const QString parent = Modulo1::ArchiveHostPath(parentKey);
    if (parent.isEmpty())
        return true;
    // Files count as well as folders, since either would stand in the way of the new folder.
    const QStringList entries = QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString ParentKey(const QString &key)
{
    const qsizetype last = key.lastIndexOf(u'\\');
    // For "\Work\2004" the last "\" is at 5, giving "\Work"; "\in" (0) and "SMS_ARC" (-1) both
    // give an empty key.
    return last <= 0 ? QString() : key.left(last);
}

bool NameAllowed(const QString &name, const QString &parentKey)
{
    if (name.isEmpty())
        return false;
    QString checked = name;
    if (!Modulo1::SafeFileName(checked, false))
        return false;
    const QString lower = name.toLower();
    if (lower == u"in" || lower == u"out")
        return false;
    if (parentKey.isEmpty() && (lower == Txt(42).toLower() || lower == Txt(43).toLower()))
        return false;
    // Names that are no plain folder names on this system.
    if (name == u"." || name == u".." || name.contains(QChar(0)))
        return false;
    return !nameTakenIn(parentKey, name);
}

QString CreateFolder(const QString &parentKey, const QString &name)
{
    const QString key = childKey(parentKey, name);
    const QString host = Modulo1::ArchiveHostPath(key);
    // mkpath also succeeds for a folder that is already there, so existence is tested first;
    // otherwise a rename could merge two folders.
    if (host.isEmpty() || QFileInfo::exists(host) || !QDir().mkpath(host))
        return QString();
    return key;
}

Renaming RenameFolder(const QString &key, const QString &newName)
{
    Renaming result;
    // The messages to move are found in DiskArchive: it is read first.
    if (!DiskArchiveLoaded) {
        Modulo1::LoadOldArchive();
        Modulo1::LoadDiskArchive();
    }
    result.newKey = CreateFolder(ParentKey(key), newName);
    if (result.newKey.isEmpty())
        return result;
    QStringList files;
    // The paths are collected before anything moves, because MoveArchiveFile rewrites the File of
    // entries. Parts of a long message can share one file, which must be moved only once.
    for (int i = 1; i <= DiskArchive.UBound(); ++i) {
        const QString &file = DiskArchive.element(i)->File;
        if (Modulo1::JoinPath(file, key) && !files.contains(file))
            files << file;
    }
    result.ok = true;
    for (const QString &file : files) {
        const QString to = result.newKey + u'\\' + Modulo1::FileNameOfPath(file);
        if (!Modulo1::MoveArchiveFile(file, to)) {
            result.ok = false;
            break;
        }
    }
    const QString old = Modulo1::ArchiveHostPath(key);
    result.oldRemoved = result.ok && !old.isEmpty() && QDir().rmdir(old);
    return result;
}

bool DeleteFolder(const QString &key)
{
    const QString host = Modulo1::ArchiveHostPath(key);
    // An empty key would resolve to the archive root itself, so a key must begin with "\" to go
    // on.
    if (host.isEmpty() || !key.startsWith(u'\\'))
        return false;
    // The folder's messages leave the list with their files.
    bool marked = false;
    for (int i = 1; i <= DiskArchive.UBound(); ++i) {
        if (Modulo1::JoinPath(DiskArchive.element(i)->File, key)) {
            Modulo1::MarkDiskSmsDeleted(i);
            marked = true;
        }
    }
    QDir dir(host);
    for (const QString &file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(file);
    if (marked)
        Modulo1::DeleteArchivedSmsFiles();
    // rmdir fails while anything is left inside; a folder that is already gone counts as success.
    return QDir().rmdir(host) || !QFileInfo::exists(host);
}

} // namespace ArchiveFolders
