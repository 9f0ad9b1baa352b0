/*
 * Starts the running test program again as a child with capped address space, and makes big test
 * files cheaply. runUnderMemoryLimit() marks the child by an environment variable that
 * inMemoryLimitedChild() looks for, and gathers the exit code and output that
 * passedUnderMemoryLimit() judges.
 */
#include "memory_limited.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <sys/resource.h>

namespace TestSupport {

namespace {

const char *const ChildVariable = "MARENTIX_MEMORY_LIMITED";

} // namespace

LimitedRun runUnderMemoryLimit(const QString &testName, const QString &function, qint64 limit)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Runs in the forked child before the program is loaded, so the parent keeps its own limit
    // while the cap carries over to the new program.
    child.setChildProcessModifier([limit] {
        const rlimit capped{rlim_t(limit), rlim_t(limit)};
        setrlimit(RLIMIT_AS, &capped);
    });
    // A folder's test programs are one executable that takes the test's
    // name first; a test built alone takes none.
    const QString program = QCoreApplication::applicationFilePath();
    QStringList args;
    if (QFileInfo(program).fileName() != testName)
        args << testName;
    args << function;
    child.start(program, args);
    if (!child.waitForFinished(120000)) {
        // After two minutes the child is killed; the second wait collects it, so its exit status
        // counts as a crash and exitCode becomes -1.
        child.kill();
        child.waitForFinished();
    }
    LimitedRun run;
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.output = QString::fromLocal8Bit(child.readAll());
    return run;
}

bool passedUnderMemoryLimit(const LimitedRun &run, const QString &testName, const QString &function)
{
    // Exit code 0 is not enough: a skipped function also ends with 0, but prints no PASS line.
    return run.exitCode == 0 && run.output.contains(QStringLiteral("PASS   : ") + testName + QStringLiteral("::") + function);
}

bool inMemoryLimitedChild()
{
    return qEnvironmentVariableIsSet(ChildVariable);
}

QString sparseFile(const QString &path, const QByteArray &head, qint64 bytes)
{
    // `bytes` is the whole length, head included, so a value below head.size() would cut the head
    // short.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(head) != head.size() || !file.resize(bytes))
        return {};
    return path;
}

} // namespace TestSupport
