/*
 * Makes writes below a folder, or the replacement of one file, fail while an object lives. Each
 * constructor tries a mount and keeps the outcome in m_mounted; the destructors follow that flag,
 * so each undoes what was set up. FullDisk injects its fault only in fill(), BusyFile already on
 * construction.
 */
#include "full_disk.h"

#include "core/file_services.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace TestSupport {

namespace {

bool mayMount()
{
    return ::geteuid() == 0 && qEnvironmentVariableIntValue("MARENTIX_TEST_INJECTED_FAULTS") == 0;
}

// Writes `path` until the file system refuses: first in pages, then octet
// by octet, so not one octet of room is left.
void fillUp(const QString &path)
{
    // Meant for the small mount alone: on an ordinary folder this would use up the whole disk.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        qFatal("cannot make the filler %s", qPrintable(path));
    const QByteArray page(4096, 'x');
    while (::write(fd, page.constData(), size_t(page.size())) > 0) {
    }
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
}

} // namespace

FullDisk::FullDisk(const QString &folder)
    : m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
{
    QDir().mkpath(m_folder);
    // A refused mount, as for root in a restricted container, leaves m_mounted false, and fill()
    // then injects the fault.
    if (mayMount())
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, "size=128k,mode=0755") == 0;
}

FullDisk::~FullDisk()
{
    // MNT_DETACH works even while a file below is still open, where a plain unmount would fail as
    // busy.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    else
        Modulo1::InjectWriteFault(QString(), Modulo1::WriteFault::DiskFull);
}

void FullDisk::fill()
{
    if (m_mounted)
        fillUp(m_folder + QStringLiteral("/.filler"));
    else
        Modulo1::InjectWriteFault(m_folder, Modulo1::WriteFault::DiskFull);
}

BusyFile::BusyFile(const QString &path)
    : m_path(QFileInfo(path).absoluteFilePath())
{
    const QByteArray native = QFile::encodeName(m_path);
    if (mayMount())
        m_mounted = ::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) == 0;
    // The fault is given the parent folder, so it reaches wider than the bind mount, which pins
    // this file alone.
    if (!m_mounted)
        Modulo1::InjectWriteFault(QFileInfo(m_path).absolutePath(), Modulo1::WriteFault::TargetBusy);
}

BusyFile::~BusyFile()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    else
        Modulo1::InjectWriteFault(QString(), Modulo1::WriteFault::TargetBusy);
}

} // namespace TestSupport
