#include "sms/archive/disk_archive_folders.h"

#include "sms/archive/archive_paths.h"

#include <QDir>

namespace Modulo1 {

int ListSubfolders(const QString &path, const QString &pattern, int attributes, QStringList &names)
{
    names.clear();
    QDir dir(path);
    if (path.isEmpty() || !dir.exists())
        return -1;
    QDir::Filters filters = QDir::NoDotAndDotDot | QDir::Hidden;
    if (attributes & AttrDirectory)
        filters |= QDir::Dirs | QDir::NoSymLinks;
    else if (attributes & AttrArchive)
        filters |= QDir::Files;
    else
        filters |= QDir::Dirs | QDir::Files;
    const QStringList patterns = pattern == u"*.*" ? QStringList{} : QStringList{pattern};
    names = dir.entryList(patterns, filters, QDir::Name | QDir::IgnoreCase);
    return int(names.size());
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
