#pragma once
// What the control's tests share: the library file of this build, a phone
// folder to play the phone's file system, and a host with the control.

#include "folder_host.h"
#include "platform/control_library.h"
#include "test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace BrunvexTest {

// The library as the build places it, beside the program.
inline QString libraryFile()
{
    return TestSupport::buildFile(QStringLiteral("src/libbrunvex.so"));
}

// Makes the host find this build's library when no record names one.
inline void useBuiltLibrary()
{
    ControlLibrary::setDefaultServerPathForTests(libraryFile());
}

// A file of `size` bytes (of "x") at `path`, its folders made, with a
// fixed modification time so that dates in the list are known.
inline void makeFile(const QString &path, qint64 size, const QDateTime &modified = QDateTime(QDate(2005, 3, 15), QTime(15, 10)))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QByteArray(size, 'x'));
    file.flush(); // before the time is set: writing later would change it
    file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// A listing from explicit items "kind|name|size|time".
inline QVariant listingOf(const QStringList &items)
{
    QStringList kinds, names, sizes, times, perms;
    for (const QString &item : items) {
        const QStringList f = item.split(u'|');
        kinds << f.value(0);
        names << f.value(1);
        sizes << f.value(2);
        times << f.value(3);
        perms << QStringLiteral("RWD");
    }
    return Brunvex::MakeFolderListing(kinds, names, sizes, times, perms);
}

// The standard phone: /a (with /a/b/c/deep.txt, /a/x.jpg, /a/README),
// /Data (empty), /top.mid, /A.JPG, /x.jpeg.
inline void makePhone(const QString &root)
{
    makeFile(root + QStringLiteral("/a/b/c/deep.txt"), 100);
    makeFile(root + QStringLiteral("/a/x.jpg"), 1536);
    makeFile(root + QStringLiteral("/a/README"), 0);
    QDir().mkpath(root + QStringLiteral("/Data"));
    makeFile(root + QStringLiteral("/top.mid"), 2560);
    makeFile(root + QStringLiteral("/A.JPG"), 3584);
    makeFile(root + QStringLiteral("/x.jpeg"), 10240);
}

} // namespace BrunvexTest
