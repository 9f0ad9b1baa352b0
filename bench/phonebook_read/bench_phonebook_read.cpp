// Reading a full SIM phonebook (250 entries) from the simulated phone at
// 115200 baud, as the ratio of the time taken to the time its bytes need on
// the wire, beside `gammu getallmemory SM` on the same kind of simulated phone.
//
//   bench_phonebook_read [--runs N] [--entries N] [--phonesim PATH] [--no-gammu]
//
// The simulated phone runs as its own process on a pseudo-terminal and
// paces its output to the baud rate (10 bits a byte). The program reads
// through its own serial link and AT engine, exactly as it reads a phone.
// The wire time counts every byte both ways: the commands each client
// sent (the phone logs them) replayed against a second simulated phone
// of the same model, which gives the replies, echo included, byte for
// byte. gammu asks for names in UCS-2 (four hex digits a character) and
// reads in small ranges, so its bytes differ: both its own wire time and
// its time against the program's wire time are printed.
//
// The runs alternate (program, gammu, gammu, program, ...), each against a
// simulated phone started for it alone, and the medians are reported.
// gammu's run includes its own start and identification of the phone: its
// phonebook phase alone (from its first phonebook command to the end of the
// reply to its last, by the phone's own clock) is shown beside it.

#include "support/bench_phone.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonesim/phone.h"
#include "platform/serial_port.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

using BenchPhone::Baud;
using BenchPhone::PhoneProcess;
using BenchPhone::wireBytes;
using BenchPhone::wireSeconds;

struct Run {
    double seconds = 0;
    qint64 bytes = 0;
    double phaseSeconds = 0; // the phonebook commands alone
};

QList<QByteArray> linesOf(const QList<BenchPhone::Logged> &log)
{
    QList<QByteArray> lines;
    for (const auto &l : log)
        lines.append(l.line);
    return lines;
}

// From the first phonebook command to the end of the reply to the last
// command, by the phone's clock.
double phonebookPhaseSeconds(const QByteArray &modelText, const QList<BenchPhone::Logged> &log)
{
    qsizetype first = -1;
    for (qsizetype i = 0; i < log.size() && first < 0; ++i) {
        if (log.at(i).line.toUpper().contains("+CPB"))
            first = i;
    }
    if (first < 0)
        return 0;
    qint64 lastReply = 0;
    wireBytes(modelText, linesOf(log), &lastReply);
    return double(log.last().ms - log.at(first).ms) / 1000.0 + wireSeconds(lastReply + log.last().line.size() + 1);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

Run medianRun(const QList<Run> &runs)
{
    QList<double> seconds, bytes, phase;
    for (const Run &r : runs) {
        seconds.append(r.seconds);
        bytes.append(double(r.bytes));
        phase.append(r.phaseSeconds);
    }
    return {median(seconds), qint64(median(bytes)), median(phase)};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Reads per client."), QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption entriesOption(QStringLiteral("entries"), QStringLiteral("SIM entries."), QStringLiteral("n"), QStringLiteral("250"));
    const QCommandLineOption phonesimOption(QStringLiteral("phonesim"), QStringLiteral("The simulated phone program."), QStringLiteral("path"),
                                            QStringLiteral(PHONESIM_PROGRAM));
    const QCommandLineOption noGammuOption(QStringLiteral("no-gammu"), QStringLiteral("Leave gammu out."));
    parser.addOptions({runsOption, entriesOption, phonesimOption, noGammuOption});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int entries = std::clamp(parser.value(entriesOption).toInt(), 0, 250);

    QTemporaryDir dir;
    qputenv("MARENTIX_HOME", dir.filePath(QStringLiteral("program")).toLocal8Bit());
    const BenchPhone::ModelFile model =
        BenchPhone::writeS45Model(QStringLiteral(PHONESIM_MODELS), dir.path(), "pb.sm.sample = " + QByteArray::number(entries) + "\n");
    if (model.path.isEmpty())
        return 1;
    const QByteArray &modelText = model.text;
    const QString &modelFile = model.path;

    // Each run has a phone of its own, started fresh, so that no client
    // finds the phone as the one before left it (gammu switches the echo
    // on, which the program's read would then pay for on the wire without
    // the wire count seeing it).
    const QString phonesim = parser.value(phonesimOption);
    const auto startPhone = [&](PhoneProcess &phone) {
        const QString device = phone.start(phonesim, modelFile);
        if (device.isEmpty())
            std::fprintf(stderr, "the simulated phone did not start\n");
        return device;
    };

    // The program's side: the S45, its serial link opened to each phone.
    PhoneModel = 5;
    Modulo1::InitTables();
    HomePrefix = QStringLiteral("+39");
    IrDAMode = 0;
    Link::MSComm1().setSettings(QStringLiteral("115200,N,8,1"));

    const QString gammu = parser.isSet(noGammuOption) ? QString() : QStandardPaths::findExecutable(QStringLiteral("gammu"));
    const QString rc = dir.filePath(QStringLiteral("gammurc"));

    QList<Run> ours;
    QList<Run> theirs;
    int read = 0;
    bool gammuFailed = false;
    auto runOurs = [&] {
        PhoneProcess phone;
        const QString device = startPhone(phone);
        if (device.isEmpty())
            return;
        Link::MSComm1().setDevicePath(device);
        Link::PortaApri();
        if (!Link::PortaAperta()) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(device));
            return;
        }
        phone.takeLog();
        Connected = true;
        LinkIdle = true;
        QElapsedTimer clock;
        clock.start();
        Modulo1::ReadPhonebookMemory(MemorySim);
        Run run;
        run.seconds = clock.nsecsElapsed() / 1e9;
        QThread::msleep(200);
        const auto log = phone.takeTimedLog();
        run.bytes = wireBytes(modelText, linesOf(log));
        run.phaseSeconds = run.seconds;
        ours.append(run);
        read = 0;
        for (int location = 1; location <= 250; ++location)
            read += Phonebooks[MemorySim][location].Pos.isEmpty() ? 0 : 1;
        Link::PortaChiudi();
    };
    auto runGammu = [&] {
        if (gammu.isEmpty() || gammuFailed)
            return;
        PhoneProcess phone;
        const QString device = startPhone(phone);
        QFile config(rc);
        if (device.isEmpty() || !config.open(QIODevice::WriteOnly))
            return;
        config.write(QStringLiteral("[gammu]\ndevice = %1\nconnection = at115200\n").arg(device).toLocal8Bit());
        config.close();
        phone.takeLog();
        QProcess client;
        QElapsedTimer clock;
        clock.start();
        client.start(gammu, {QStringLiteral("-c"), rc, QStringLiteral("getallmemory"), QStringLiteral("SM")});
        client.waitForFinished(300000);
        Run run;
        run.seconds = clock.nsecsElapsed() / 1e9;
        if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
            std::fprintf(stderr, "gammu failed: %s\n", client.readAll().constData());
            gammuFailed = true;
            return;
        }
        QThread::msleep(200);
        const auto log = phone.takeTimedLog();
        run.bytes = wireBytes(modelText, linesOf(log));
        run.phaseSeconds = phonebookPhaseSeconds(modelText, log);
        theirs.append(run);
    };
    // Interleaved in ABBA order, so a machine that gets busier or quieter
    // during the benchmark weighs on both alike.
    for (int i = 0; i < runs; ++i) {
        if (i % 2 == 0) {
            runOurs();
            runGammu();
        } else {
            runGammu();
            runOurs();
        }
    }
    if (ours.isEmpty())
        return 1;

    const Run mine = medianRun(ours);
    QTextStream cout(stdout);
    cout << "Full SIM phonebook read, " << entries << " entries (" << read << " read), simulated S45 at " << Baud
         << " baud; medians of " << runs << " interleaved runs\n\n";
    cout << QStringLiteral("%1 %2 %3 %4 %5\n").arg(QStringLiteral("client"), -34).arg(QStringLiteral("time s"), 8)
                .arg(QStringLiteral("wire s"), 8).arg(QStringLiteral("time/wire"), 10).arg(QStringLiteral("bytes"), 8);
    cout << QStringLiteral("%1 %2 %3 %4 %5\n").arg(QStringLiteral("Marentix ReadPhonebookMemory(SIM)"), -34)
                .arg(mine.seconds, 8, 'f', 3).arg(wireSeconds(mine.bytes), 8, 'f', 3)
                .arg(mine.seconds / wireSeconds(mine.bytes), 10, 'f', 3).arg(mine.bytes, 8);
    if (!theirs.isEmpty()) {
        const Run g = medianRun(theirs);
        cout << QStringLiteral("%1 %2 %3 %4 %5\n").arg(QStringLiteral("gammu getallmemory SM (whole run)"), -34)
                    .arg(g.seconds, 8, 'f', 3).arg(wireSeconds(g.bytes), 8, 'f', 3)
                    .arg(g.seconds / wireSeconds(g.bytes), 10, 'f', 3).arg(g.bytes, 8);
        cout << QStringLiteral("%1 %2\n").arg(QStringLiteral("gammu, its phonebook phase alone"), -34).arg(g.phaseSeconds, 8, 'f', 3);
        cout << "\ngammu's time against the program's wire time: " << QString::number(g.seconds / wireSeconds(mine.bytes), 'f', 3)
             << "; the program is " << QString::number(g.seconds / mine.seconds, 'f', 2) << " times as fast as gammu's whole run, "
             << QString::number(g.phaseSeconds / mine.seconds, 'f', 2) << " times as fast as its phonebook phase\n";
    } else {
        cout << "\n(gammu not run)\n";
    }
    return 0;
}
