#include "sms/archive/disk_archive_folders.h"

#include "sms/archive/archive_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace Modulo1 {

namespace {

// What every listing of the archive sorts by: the name, letter case not
// considered.
constexpr QDir::SortFlags ArchiveListingOrder = QDir::Name | QDir::IgnoreCase;

} // namespace

int ListSubfolders(const QString &path, const QString &pattern, int attributes, QStringList &names)
{
    names.clear();
    QDir dir(path);
    if (path.isEmpty() || !dir.exists())
        return -1;
    QDir::Filters filters = QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks;
    if (attributes & AttrDirectory)
        filters |= QDir::Dirs;
    else if (attributes & AttrArchive)
        filters |= QDir::Files;
    else
        filters |= QDir::Dirs | QDir::Files;
    const QStringList patterns = pattern == u"*.*" ? QStringList{} : QStringList{pattern};
    names = dir.entryList(patterns, filters, ArchiveListingOrder);
    return int(names.size());
}

bool ListArchiveFolder(const QString &path, QStringList &files, QStringList &folders)
{
    files.clear();
    folders.clear();
    QDir dir(path);
    if (path.isEmpty() || !dir.exists())
        return false;
    // Files and folders together, in the order of the listings of each
    // kind: the sort is by name alone, and equal names keep the order in
    // which the system lists them. The filters are those of the two
    // listings: archive files by name (folders never), and no links.
    static const QRegularExpression archiveFile =
        QRegularExpression::fromWildcard(u"*.sm?", Qt::CaseInsensitive);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, ArchiveListingOrder);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            folders << entry.fileName();
        } else if (archiveFile.match(entry.fileName()).hasMatch()) {
            files << entry.fileName();
        }
    }
    return true;
}

bool CreateArchiveFolders()
{
    bool ok = true;
    for (const QString &key : {QString(), QStringLiteral("\\in"), QStringLiteral("\\out")}) {
        const QString folder = ArchiveHostPath(key);
        ok = !folder.isEmpty() && (QDir(folder).exists() || QDir().mkpath(folder)) && ok;
    }
    return ok;
}

} // namespace Modulo1
