#pragma once
// One running program per user.
//
// The running program holds a lock file in the user's runtime folder for as
// long as it runs. A lock left behind by a program that crashed names a
// process that no longer exists and is taken over, so a crash never keeps
// the program from starting again. A lock held by a live process is never
// taken over, however old it is.

#include <QString>

#include <memory>

class QLockFile;

namespace Startup {

class InstanceLock
{
public:
    // `path` empty: the usual lock file of the user (see DefaultLockPath).
    explicit InstanceLock(const QString &path = QString());
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock; false when another running program holds it. Taking a
    // lock already held by this object succeeds again.
    bool acquire();
    bool isHeld() const;
    void release();
    QString path() const { return m_path; }

    // "marentix.lock" in the user's runtime folder (private to the user).
    static QString DefaultLockPath();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

// The lock of this run, taken by the start-up and held until the program ends.
InstanceLock &ProgramInstanceLock();
// True when another instance of the program is running (the lock of this
// run could not be taken).
bool AnotherInstanceRunning();

} // namespace Startup
