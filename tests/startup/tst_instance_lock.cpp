// One running program per user: a live holder refuses a second start, a
// holder that crashed never blocks the next one.
#include "startup/single_instance.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace Startup;

namespace {

// Run as a child: take the lock named in the environment, say so, then
// either hold it until stdin closes or crash while holding it.
int runAsHolder()
{
    const QString path = qEnvironmentVariable("MARENTIX_TEST_HOLD_LOCK");
    InstanceLock lock(path);
    if (!lock.acquire()) {
        std::fputs("refused\n", stdout);
        std::fflush(stdout);
        return 2;
    }
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    if (qEnvironmentVariableIsSet("MARENTIX_TEST_CRASH"))
        std::abort();
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

} // namespace

class TestInstanceLock : public QObject
{
    Q_OBJECT

    QString lockPath() const { return m_dir.path() + "/marentix.lock"; }

    // Starts a child that holds the lock; false when it could not take it.
    bool startHolder(QProcess &child, bool crash)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MARENTIX_TEST_HOLD_LOCK", lockPath());
        if (crash)
            env.insert("MARENTIX_TEST_CRASH", "1");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::arguments().constFirst(), {});
        if (!child.waitForStarted(5000) || !child.waitForReadyRead(5000))
            return false;
        return child.readLine().trimmed() == "locked";
    }

    QTemporaryDir m_dir;

private slots:
    void cleanup() { QFile::remove(lockPath()); }

    void defaultLockIsInTheRuntimeFolder()
    {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QVERIFY(!runtime.isEmpty());
        QCOMPARE(InstanceLock::DefaultLockPath(), runtime + "/marentix.lock");
    }

    void secondLockInThisProcessIsRefused()
    {
        InstanceLock first(lockPath());
        InstanceLock second(lockPath());
        QVERIFY(first.acquire());
        QVERIFY(first.acquire()); // taking it again is harmless
        QVERIFY(!second.acquire());
        QVERIFY(!second.isHeld());
        first.release();
        QVERIFY(second.acquire());
    }

    void liveProgramRefusesAnother()
    {
        QProcess child;
        QVERIFY(startHolder(child, false));
        InstanceLock mine(lockPath());
        QVERIFY(!mine.acquire());
        // Age alone never makes a live lock stale.
        QFile lockFile(lockPath());
        QVERIFY(lockFile.open(QIODevice::ReadWrite));
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        lockFile.close();
        QVERIFY(!mine.acquire());
        child.closeWriteChannel();
        QVERIFY(child.waitForFinished(5000));
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(mine.acquire());
    }

    void crashedProgramDoesNotBlock()
    {
        QProcess child;
        QVERIFY(startHolder(child, true));
        QVERIFY(child.waitForFinished(5000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFile::exists(lockPath())); // left behind
        InstanceLock mine(lockPath());
        QVERIFY(mine.acquire());
    }

    void programLockIsHeldForTheRun()
    {
        QVERIFY(!AnotherInstanceRunning());
        QVERIFY(ProgramInstanceLock().isHeld());
        InstanceLock other; // the usual path
        QVERIFY(!other.acquire());
        QVERIFY(!AnotherInstanceRunning()); // asking again does not refuse ourselves
        ProgramInstanceLock().release();
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("MARENTIX_TEST_HOLD_LOCK")) {
        QCoreApplication app(argc, argv);
        // The program's name differs from its file's name, as in the program.
        QCoreApplication::setApplicationName(QStringLiteral("Marentix"));
        return runAsHolder();
    }
    QCoreApplication app(argc, argv);
    TestInstanceLock test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_instance_lock.moc"
