/*
 * Launches a detached helper program and polls, inside nested event loops, until the caller's
 * check succeeds, the process is gone or the time runs out. The port check looks for a matching
 * row in the kernel's socket tables under /proc/net. The last pid started is kept in a variable of
 * this namespace, replaced only after a successful start.
 */
#include "link/bridge_process.h"

#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <signal.h>

namespace GestioneProcesso {

namespace {

constexpr int PollMs = 25;

const QString BridgeName = QStringLiteral("pentoirda");

ProcessInfo lastStarted;

bool processAlive(qint64 pid)
{
    // Signal 0 delivers nothing and only tests the pid; zero or a negative number would address
    // process groups, hence the guard.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// One socket table of /proc/net: a listening socket (state 0A) on the
// loopback address and `port`.
bool tableListens(const QString &table, const QList<QByteArray> &loopbacks, quint16 port)
{
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The table writes ports as four upper-case hex digits: 39993 becomes "9C39", 80 becomes
    // "0050".
    const QByteArray wantedPort = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    file.readLine(); // the header
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() < 4 || fields.at(3) != "0A")
            continue;
        const QList<QByteArray> local = fields.at(1).split(':');
        if (local.size() == 2 && local.at(1) == wantedPort && loopbacks.contains(local.at(0)))
            return true;
    }
    return false;
}

} // namespace

bool AvviaProcesso(const QString &executablePath, const QString &argument, const std::function<bool()> &ready)
{
    const QStringList arguments = argument.isEmpty() ? QStringList() : QProcess::splitCommand(argument);
    ProcessInfo process;
    if (!QProcess::startDetached(executablePath, arguments, QString(), &process.pid))
        return false;
    lastStarted = process;
    if (ready)
        AttendiProcesso(process, ready);
    return true;
}

bool AttendiProcesso(const ProcessInfo &process, const std::function<bool()> &ready)
{
    const QDeadlineTimer deadline(ReadyTimeoutMs);
    while (true) {
        // Readiness is tested before death and deadline, so a program that got ready just as time
        // ran out still counts.
        if (ready && ready())
            return true;
        if (!processAlive(process.pid) || deadline.hasExpired())
            return false;
        // Events are handled during this pause, so other program code can run before the wait
        // returns.
        QEventLoop loop;
        QTimer::singleShot(PollMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

ProcessInfo LastStarted()
{
    return lastStarted;
}

bool IsListeningLocally(quint16 port)
{
    return tableListens(QStringLiteral("/proc/net/tcp"), {QByteArrayLiteral("0100007F"), QByteArrayLiteral("00000000")},
                        port)
        || tableListens(QStringLiteral("/proc/net/tcp6"),
                        {QByteArrayLiteral("00000000000000000000000001000000"),
                         QByteArrayLiteral("0000000000000000FFFF00000100007F"),
                         QByteArrayLiteral("00000000000000000000000000000000")},
                        port);
}

QString BridgeProgramPath()
{
    for (const QString &folder : {AppPaths::programFolder(), QCoreApplication::applicationDirPath()}) {
        const QFileInfo candidate(folder + u'/' + BridgeName);
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return QString();
}

} // namespace GestioneProcesso
