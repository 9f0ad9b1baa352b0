#pragma once
// Cases run under a memory limit, as a user with a small machine (or a file
// made to hurt) would meet them: a test function of the running test
// program runs in a child whose address space is capped (as "ulimit -v"
// caps it), and must end normally. The child is the same program started
// again with the test's name and the function's; inside it,
// inMemoryLimitedChild() is true, and the functions that are cases run
// there alone (they skip themselves in the parent).

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace TestSupport {

// Room for the program and Qt, far less than a file made to hurt takes.
constexpr qint64 DefaultAddressSpaceLimit = qint64(1536) * 1024 * 1024;

struct LimitedRun
{
    int exitCode = -1; // -1: the child crashed, was killed or did not end
    QString output;    // its standard output and error
};

// Runs test function `function` of test `testName` (the test class's name
// as well) in a child under `limit` bytes of address space.
LimitedRun runUnderMemoryLimit(const QString &testName, const QString &function,
                               qint64 limit = DefaultAddressSpaceLimit);
// Whether the run ended normally with `function` passed.
bool passedUnderMemoryLimit(const LimitedRun &run, const QString &testName, const QString &function);

// This program is such a child.
bool inMemoryLimitedChild();

// A file of `bytes` bytes at `path` that begins with `head` and takes no
// room on disk beyond it (the rest reads as NUL bytes); its path, or an
// empty text when it could not be made.
QString sparseFile(const QString &path, const QByteArray &head, qint64 bytes);

} // namespace TestSupport
