#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

namespace AppPaths {

namespace {

QString cachedProgramFolder;
QString cachedScratchFolder;

bool isWritableFolder(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    QTemporaryFile probe(path + QStringLiteral("/.marentix-write-probe-XXXXXX"));
    return probe.open();
}

// A folder that only this user can enter: created 0700 when missing; an
// existing one must be a real folder owned by us, and is narrowed to 0700.
bool ensurePrivateFolder(const QString &path)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) != 0) {
        if (!QDir().mkpath(path))
            return false;
        if (::lstat(native.constData(), &st) != 0)
            return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

QString programFolder()
{
    if (!cachedProgramFolder.isEmpty())
        return cachedProgramFolder;
    QString folder = qEnvironmentVariable("MARENTIX_HOME");
    if (folder.isEmpty()) {
        const QString exeFolder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        if (isWritableFolder(exeFolder))
            folder = exeFolder;
    }
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Marentix");
    }
    QDir().mkpath(folder);
    cachedProgramFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return cachedProgramFolder;
}

QString programFile(const QString &name)
{
    QString relative = name;
    relative.replace(u'\\', u'/');
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    return programFolder() + u'/' + relative;
}

QString scratchFolder()
{
    if (!cachedScratchFolder.isEmpty())
        return cachedScratchFolder;
    // The runtime folder is private by definition; else our own folder below
    // the per-user cache; the shared temporary folder only under a name that
    // carries the user id, and only when it passes the same checks.
    QStringList candidates;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        candidates << runtime + QStringLiteral("/marentix-scratch");
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty())
        candidates << cache + QStringLiteral("/Marentix/scratch");
    candidates << QDir::tempPath() + QStringLiteral("/marentix-%1").arg(::geteuid());
    for (const QString &candidate : std::as_const(candidates)) {
        if (ensurePrivateFolder(candidate)) {
            cachedScratchFolder = QDir::cleanPath(candidate);
            return cachedScratchFolder;
        }
    }
    return {};
}

void resetForTests()
{
    cachedProgramFolder.clear();
    cachedScratchFolder.clear();
}

} // namespace AppPaths
