#pragma once
// What the benchmarks against the simulated phone share: the phone as a
// process of its own on a pseudo-terminal, paced to a baud rate, with its
// command log; and the bytes an exchange puts on the wire, both ways,
// replayed against a fresh phone of the same model. Header only.

#include "phonesim/phone.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QElapsedTimer>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace BenchPhone {

// The line speed the benchmarks use unless they say otherwise.
constexpr int Baud = 115200;

// Seconds `bytes` take on a line of `baud` (10 bits a byte).
inline double wireSeconds(qint64 bytes, int baud = Baud) { return double(bytes) * 10.0 / baud; }

// A model file of the simulated phone: the model `name`'s own file (from
// `modelsDir`) with `identity` added, written into `dir`: its text and its
// path, both empty when it cannot be done.
struct ModelFile {
    QByteArray text;
    QString path;
};
inline ModelFile writeModel(const QString &modelsDir, const QString &name, const QString &dir, const QByteArray &identity)
{
    QFile in(modelsDir + u'/' + name + QStringLiteral(".ini"));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    ModelFile model{in.readAll() + "\n[identity]\n" + identity, QDir(dir).filePath(name + QStringLiteral("-bench.ini"))};
    QFile out(model.path);
    if (!out.open(QIODevice::WriteOnly) || out.write(model.text) != model.text.size())
        return {};
    return model;
}
inline ModelFile writeS45Model(const QString &modelsDir, const QString &dir, const QByteArray &identity)
{
    return writeModel(modelsDir, QStringLiteral("s45"), dir, identity);
}

// Whether the simulated phone can run at real-time priority here (chrt
// with the FIFO policy), and what the figures should say about it.
struct Priority {
    bool realTime = false;
    QString note;
};
inline const Priority &phonePriority()
{
    static const Priority priority = [] {
        QProcess chrt;
        chrt.start(QStringLiteral("chrt"), {QStringLiteral("-f"), QStringLiteral("10"), QStringLiteral("true")});
        if (chrt.waitForFinished(5000) && chrt.exitStatus() == QProcess::NormalExit && chrt.exitCode() == 0)
            return Priority{true, QStringLiteral("the simulated phone runs as a process of its own at real-time priority (chrt -f 10)")};
        const QString why = chrt.error() == QProcess::FailedToStart ? QStringLiteral("chrt is not installed")
                                                                    : QString::fromLocal8Bit(chrt.readAllStandardError()).trimmed();
        return Priority{false, QStringLiteral("the simulated phone runs as a process of its own at NORMAL priority: real-time "
                                              "priority was refused (%1), so a busy machine weighs on the figures")
                                   .arg(why.isEmpty() ? QStringLiteral("chrt failed") : why)};
    }();
    return priority;
}

// A command line the phone logged, with its time.
struct Logged
{
    qint64 ms = 0;
    QByteArray line;
};

// The simulated phone as a process; its command log comes on stderr.
class PhoneProcess
{
public:
    ~PhoneProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
        }
    }

    // Starts it with a model file at `baud`, echo off; the device a client
    // opens, empty on failure.
    // The phone holds only what its model file says and answers without a
    // phone's reply delay: the benchmarks weigh the program against the wire.
    // At real-time priority where the system allows it (phonePriority()).
    // `more`: further options of the simulated phone; one given here again
    // takes the place of the value above ("--delay-ms", "2000").
    QString start(const QString &program, const QString &modelFile, int baud = Baud, const QStringList &more = {})
    {
        QStringList arguments{QStringLiteral("--model-file"), modelFile, QStringLiteral("--content"), QStringLiteral("none"),
                              QStringLiteral("--delay-ms"), QStringLiteral("0"), QStringLiteral("--split-ms"), QStringLiteral("-1"),
                              QStringLiteral("--pty"), QStringLiteral("--baud"), QString::number(baud), QStringLiteral("--echo"),
                              QStringLiteral("off"), QStringLiteral("--log"), QStringLiteral("--log-times")};
        arguments += more;
        if (phonePriority().realTime)
            process.start(QStringLiteral("chrt"), QStringList{QStringLiteral("-f"), QStringLiteral("10"), program} + arguments);
        else
            process.start(program, arguments);
        if (!process.waitForStarted(5000) || !process.waitForReadyRead(5000))
            return {};
        return QString::fromLocal8Bit(process.readLine()).trimmed().section(u' ', 1);
    }

    // The command lines logged since the last call.
    QList<QByteArray> takeLog()
    {
        QList<QByteArray> lines;
        for (const Logged &l : takeTimedLog())
            lines.append(l.line);
        return lines;
    }

    // The same, each with the phone's time of it (milliseconds).
    QList<Logged> takeTimedLog()
    {
        QCoreApplication::processEvents();
        process.waitForReadyRead(100);
        QList<Logged> lines;
        for (const QByteArray &line : process.readAllStandardError().split('\n')) {
            if (!line.startsWith("<< @"))
                continue;
            const qsizetype blank = line.indexOf(' ', 4);
            lines.append({line.mid(4, blank - 4).toLongLong(), line.mid(blank + 1)});
        }
        return lines;
    }

    // The command lines that came since the last call, without waiting for
    // more (a line not yet whole waits for the next call).
    QList<QByteArray> takeLogNow()
    {
        pending += process.readAllStandardError();
        QList<QByteArray> lines;
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (!line.startsWith("<< @"))
                continue;
            lines.append(line.mid(line.indexOf(' ', 4) + 1));
        }
        return lines;
    }

    QProcess process;

private:
    QByteArray pending;
};

// The bytes of an exchange: every command line with its CR, the echo while
// it is on, and the phone's replies, from a fresh phone of the same model.
// `lastReplyBytes` receives the size of the last reply.
inline qint64 wireBytes(const QByteArray &modelText, const QList<QByteArray> &commands, qint64 *lastReplyBytes = nullptr)
{
    auto profile = PhoneSim::ModelProfile::parse(modelText, QStringLiteral("bench"));
    PhoneSim::Phone phone(*profile);
    phone.setEcho(false);
    qint64 bytes = 0;
    for (const QByteArray &line : commands) {
        bytes += line.size() + 1;
        if (phone.echo())
            bytes += line.size() + 1;
        const qint64 reply = phone.answer(line).size();
        bytes += reply;
        if (lastReplyBytes)
            *lastReplyBytes = reply;
    }
    return bytes;
}

// The least time these commands can take on this phone: a bare client on
// the terminal writes each line the moment the previous answer has ended
// (a final result line), with nothing else to do. Seconds, or -1 when the
// device cannot be used.
inline double bareClientSeconds(const QString &device, const QList<QByteArray> &commands)
{
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return -1;
    termios raw{};
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
    // A final result ends the answer: OK, ERROR, the data prompt, or a
    // "+CME ERROR:" or "+CMS ERROR:" line with its code (waiting on past
    // one would flatter the program with a stall of the client's own).
    const auto ended = [](const QByteArray &answer) {
        if (answer.endsWith("OK\r\n") || answer.endsWith("ERROR\r\n") || answer.endsWith("> "))
            return true;
        if (!answer.endsWith("\r\n"))
            return false;
        const qsizetype before = answer.lastIndexOf("\r\n", answer.size() - 3);
        const QByteArray last = answer.mid(before < 0 ? 0 : before + 2);
        return last.startsWith("+CME ERROR:") || last.startsWith("+CMS ERROR:");
    };
    QElapsedTimer clock;
    clock.start();
    for (const QByteArray &line : commands) {
        const QByteArray out = line + '\r';
        if (::write(fd, out.constData(), size_t(out.size())) != out.size())
            break;
        QByteArray answer;
        pollfd p{fd, POLLIN, 0};
        while (!ended(answer) && ::poll(&p, 1, 6000) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            answer.append(buffer, n);
        }
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    ::close(fd);
    return seconds;
}

} // namespace BenchPhone
