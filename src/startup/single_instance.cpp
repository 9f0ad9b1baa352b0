/*
 * Guards against a second running program by means of a QLockFile, which is created on acquire and
 * dropped on release or failure. The start-up question AnotherInstanceRunning is answered by
 * trying to take the lock, so a "no" also leaves this run holding it. The lock object of the run
 * is shared through ProgramInstanceLock.
 */
#include "startup/single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace Startup {

InstanceLock::InstanceLock(const QString &path)
    : m_path(path.isEmpty() ? DefaultLockPath() : path)
{
}

// Defined here, where QLockFile is a complete type; the unique_ptr could not delete it from the
// header's forward declaration.
InstanceLock::~InstanceLock() = default;

QString InstanceLock::DefaultLockPath()
{
    // An empty answer means the system offers no runtime folder. The folder is created next
    // because a lock file cannot be made in a missing one.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/marentix.lock");
}

bool InstanceLock::acquire()
{
    if (isHeld())
        return true;
    m_lock = std::make_unique<QLockFile>(m_path);
    // Never judge a lock by its age: only a lock whose process is gone is stale.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    // Only a lock held by someone leads to a second try; other errors, such as missing rights,
    // fail at once. The second tryLock still decides, as another start may take the lock in
    // between.
    if (m_lock->error() == QLockFile::LockFailedError && m_lock->removeStaleLockFile() && m_lock->tryLock(0))
        return true;
    m_lock.reset();
    return false;
}

bool InstanceLock::isHeld() const
{
    return m_lock && m_lock->isLocked();
}

void InstanceLock::release()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

InstanceLock &ProgramInstanceLock()
{
    // Built on the first call and destroyed at normal program exit, which also gives up the lock.
    static InstanceLock lock;
    return lock;
}

bool AnotherInstanceRunning()
{
    return !ProgramInstanceLock().acquire();
}

} // namespace Startup
