// Cache files of the remote files, and opening a cached file with the
// desktop. The host writes a downloaded file into the cache file the
// control names; an empty cache file is the placeholder of a file not yet
// downloaded.

#include "brunvexor.h"

#include "bv_util.h"
#include "cache_names.h"

#include <QFile>

bool Brunvexor::cacheUsable() const
{
    return BV_Util::IsUsableFolder(cachePath_);
}

QString Brunvexor::GetCacheFileName(int index)
{
    if (!table_.isIndex(index))
        return QString();
    ExplorerEntry &e = table_.at(index);
    const QString name = CacheNames::CacheFileName(cachePath_, e.ParentPath, e.Name, e.Date, e.Extension);
    if (name.isEmpty())
        return name;
    if (BV_Util::FileExists(name)) {
        if (CacheNames::HoldsContent(name))
            e.Loaded = true;
    } else if (cacheUsable()) {
        QFile placeholder(name);
        placeholder.open(QIODevice::WriteOnly); // a failure leaves the file not cached
    }
    return name;
}

bool Brunvexor::OpenWithShell(int index)
{
    if (!table_.isIndex(index))
        return true;
    const ExplorerEntry &e = table_.at(index);
    if (e.CacheFile.isEmpty() || !CacheNames::IsSafeName(e.Name))
        return true;
    QString file = e.CacheFile;
    if (BV_Util::IsUsableFolder(tempPath_)) {
        // The copy carries the file's own name, so that the program that
        // opens it sees what the file is called on the phone: as much of it
        // as a local name holds, with its extension.
        const QString copy = tempPath_ + CacheNames::LocalFileName(e.Name);
        KillFile(copy);
        // Without the copy the desktop would be asked for a file that is
        // not there, or for an older one of that name.
        if (!QFile::copy(e.CacheFile, copy))
            return false;
        file = copy;
    }
    BV_Util::ShellOpen(file);
    return true;
}

void Brunvexor::KillFile(const QString &path)
{
    QFile::remove(path);
}
