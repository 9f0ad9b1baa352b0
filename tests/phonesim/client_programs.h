#pragma once
// For tests that check the simulated phone with AT clients no one here
// wrote (gammu, gsm-utils): the phonesim program run for one test, a model
// file of its own, one run of a client program and gammu's configuration.
// Header only; include it in a Qt Test.

#include "test_support.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace PhoneSimClients {

// A phonesim program run for one test; ended (by its own handle) when the
// test is done.
class SimulatedPhone
{
public:
    ~SimulatedPhone()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
        }
    }

    // Starts phonesim with `args`; returns the device a client opens (the
    // path from its first output line), empty on failure.
    // The phone starts empty (--content none) unless `args` names content,
    // and answers without a phone's reply delay (these checks are of what
    // the clients read, not of timing) unless `args` sets a delay.
    QString start(QStringList args)
    {
        if (!args.contains(QStringLiteral("--content")))
            args << QStringLiteral("--content") << QStringLiteral("none");
        if (!args.contains(QStringLiteral("--delay-ms")))
            args << QStringLiteral("--delay-ms") << QStringLiteral("0") << QStringLiteral("--split-ms") << QStringLiteral("-1");
        process.start(TestSupport::buildFile(QStringLiteral("tests/phonesim/phonesim")), args);
        if (!process.waitForStarted(5000))
            return {};
        if (!QTest::qWaitFor([&] { return process.canReadLine(); }, 5000))
            return {};
        const QString line = QString::fromLocal8Bit(process.readLine()).trimmed();
        return line.section(u' ', 1);
    }

    QProcess process;
};

struct ClientRun {
    int exitCode = -1;
    QString output;
};

// Runs a client to its end (at most 90 s), standard output and error
// merged. Events go on being handled meanwhile, so a phone that runs in the
// test's own process answers it.
inline ClientRun runClient(const QString &program, const QStringList &args,
                           const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess client;
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(program, args);
    ClientRun run;
    if (!client.waitForStarted(5000))
        return run;
    if (!QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 90000)) {
        client.kill();
        client.waitForFinished(2000);
        return run;
    }
    run.exitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    run.output = QString::fromLocal8Bit(client.readAll());
    return run;
}

// The model file tests/phonesim/models/<model>.ini with `identity` lines
// added to its [identity] section, written into `dir`; its path, empty
// when it cannot be written.
inline QString modelFileWith(const QTemporaryDir &dir, const QString &model, const QByteArray &identity)
{
    QFile base(TestSupport::sourceFile(QStringLiteral("tests/phonesim/models/%1.ini").arg(model)));
    if (!base.open(QIODevice::ReadOnly))
        return {};
    const QString path = dir.filePath(model + QStringLiteral("-test.ini"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(base.readAll() + "\n[identity]\n" + identity);
    return path;
}

// Starts `phone` as `model` with `identity` lines added to its model file
// (written into `dir`), on a pseudo-terminal with its echo off; the
// device, empty on failure.
inline QString startModelWith(SimulatedPhone &phone, const QTemporaryDir &dir, const QString &model,
                              const QByteArray &identity)
{
    const QString file = modelFileWith(dir, model, identity);
    if (file.isEmpty())
        return {};
    return phone.start({QStringLiteral("--model-file"), file, QStringLiteral("--pty"), QStringLiteral("--echo"),
                        QStringLiteral("off")});
}

// A gammu configuration for the phone at `device`, written into `dir`; its
// path, empty when it cannot be written.
inline QString gammuConfig(const QTemporaryDir &dir, const QString &device)
{
    const QString path = dir.filePath(QStringLiteral("gammurc"));
    QFile config(path);
    if (!config.open(QIODevice::WriteOnly))
        return {};
    config.write(QStringLiteral("[gammu]\ndevice = %1\nconnection = at115200\n").arg(device).toLocal8Bit());
    return path;
}

// The environment for clients that set the modem lines of the terminal
// when they open it, which a pseudo-terminal refuses: the preload library
// lets that succeed as on a real port.
inline QProcessEnvironment modemLinesEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), TestSupport::buildFile(QStringLiteral("tests/phonesim/libphonesim_modem_lines.so")));
    return env;
}

} // namespace PhoneSimClients
