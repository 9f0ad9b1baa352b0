#pragma once
// What the benchmarks that read from the simulated phone share: the phone
// as its own process on a pseudo-terminal, paced to a baud rate, with its
// command log; and the bytes an exchange puts on the wire.

#include "phonesim/phone.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>

#include <cstdio>

namespace BenchPhone {

constexpr int Baud = 115200;

// Seconds the line needs for `bytes` at `baud` (10 bits a byte).
inline double wireSeconds(qint64 bytes, int baud = Baud) { return double(bytes) * 10.0 / baud; }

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

    // Starts the phone (baud 0: it answers at once); the device to open,
    // empty when it did not start.
    QString start(const QString &program, const QString &modelFile, int baud = Baud)
    {
        process.start(program, {QStringLiteral("--model-file"), modelFile, QStringLiteral("--pty"), QStringLiteral("--baud"),
                                QString::number(baud), QStringLiteral("--echo"), QStringLiteral("off"), QStringLiteral("--log")});
        if (!process.waitForStarted(5000) || !process.waitForReadyRead(5000))
            return {};
        return QString::fromLocal8Bit(process.readLine()).trimmed().section(u' ', 1);
    }

    // The command lines logged since the last call.
    QList<QByteArray> takeLog()
    {
        QCoreApplication::processEvents();
        QList<QByteArray> lines;
        for (const QByteArray &line : process.readAllStandardError().split('\n')) {
            if (line.startsWith("<< "))
                lines.append(line.mid(3));
        }
        return lines;
    }

    QProcess process;
};

// The bytes of an exchange: every command line with its CR, the echo while
// it is on, and the phone's replies, from a fresh phone of the same model.
inline qint64 wireBytes(const QByteArray &modelText, const QList<QByteArray> &commands)
{
    auto profile = PhoneSim::ModelProfile::parse(modelText, QStringLiteral("bench"));
    PhoneSim::Phone phone(*profile);
    phone.setEcho(false);
    qint64 bytes = 0;
    for (const QByteArray &line : commands) {
        bytes += line.size() + 1;
        if (phone.echo())
            bytes += line.size() + 1;
        bytes += phone.answer(line).size();
    }
    return bytes;
}

// The S45's model file from `modelsFolder` with `extra` [identity] lines
// appended, written as "s45-bench.ini" in `folder`: its text and its path
// (both empty, with a message on stderr, when it cannot be done).
struct ModelFile
{
    QByteArray text;
    QString path;
};
inline ModelFile s45ModelWith(const QString &modelsFolder, const QString &folder, const QByteArray &extra)
{
    QFile s45(modelsFolder + QStringLiteral("/s45.ini"));
    if (!s45.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the S45 model file\n");
        return {};
    }
    ModelFile model{s45.readAll() + "\n[identity]\n" + extra + "\n", folder + QStringLiteral("/s45-bench.ini")};
    QFile out(model.path);
    if (!out.open(QIODevice::WriteOnly) || out.write(model.text) != model.text.size()) {
        std::fprintf(stderr, "cannot write the model file\n");
        return {};
    }
    return model;
}

} // namespace BenchPhone
