// Reading a full SIM phonebook (250 entries) from the simulated phone at
// 115200 baud, as the ratio of the time taken to the time its bytes need on
// the wire, beside `gammu getallmemory SM` on the same simulated phone.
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

constexpr int Baud = 115200;

double wireSeconds(qint64 bytes) { return BenchPhone::wireSeconds(bytes, Baud); }

struct Run {
    double seconds = 0;
    qint64 bytes = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Reads per client."), QStringLiteral("n"), QStringLiteral("3"));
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
    if (model.path.isEmpty()) {
        std::fprintf(stderr, "cannot write the model file\n");
        return 1;
    }
    const QByteArray &modelText = model.text;

    BenchPhone::PhoneProcess phone;
    const QString device = phone.start(parser.value(phonesimOption), model.path, Baud);
    if (device.isEmpty()) {
        std::fprintf(stderr, "the simulated phone did not start\n");
        return 1;
    }

    // The program's side: the S45, its serial link opened to the phone.
    PhoneModel = 5;
    Modulo1::InitTables();
    HomePrefix = QStringLiteral("+39");
    IrDAMode = 0;
    Link::MSComm1().setDevicePath(device);
    Link::MSComm1().setSettings(QStringLiteral("115200,N,8,1"));
    Link::PortaApri();
    if (!Link::PortaAperta()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(device));
        return 1;
    }
    LinkIdle = true;
    phone.takeLog();

    QList<Run> ours;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        Modulo1::ReadPhonebookMemory(MemorySim);
        Run run;
        run.seconds = clock.nsecsElapsed() / 1e9;
        QThread::msleep(200);
        run.bytes = BenchPhone::wireBytes(modelText, phone.takeLog());
        ours.append(run);
    }
    int read = 0;
    for (int location = 1; location <= 250; ++location)
        read += Phonebooks[MemorySim][location].Pos.isEmpty() ? 0 : 1;
    Link::PortaChiudi();

    QList<Run> theirs;
    const QString gammu = QStandardPaths::findExecutable(QStringLiteral("gammu"));
    if (!parser.isSet(noGammuOption) && !gammu.isEmpty()) {
        const QString rc = dir.filePath(QStringLiteral("gammurc"));
        QFile config(rc);
        if (config.open(QIODevice::WriteOnly)) {
            config.write(QStringLiteral("[gammu]\ndevice = %1\nconnection = at115200\n").arg(device).toLocal8Bit());
            config.close();
        }
        for (int i = 0; i < runs; ++i) {
            QProcess client;
            QElapsedTimer clock;
            clock.start();
            client.start(gammu, {QStringLiteral("-c"), rc, QStringLiteral("getallmemory"), QStringLiteral("SM")});
            client.waitForFinished(300000);
            Run run;
            run.seconds = clock.nsecsElapsed() / 1e9;
            if (client.exitCode() != 0) {
                std::fprintf(stderr, "gammu failed: %s\n", client.readAll().constData());
                break;
            }
            QThread::msleep(200);
            run.bytes = BenchPhone::wireBytes(modelText, phone.takeLog());
            theirs.append(run);
        }
    }

    const auto best = [](const QList<Run> &list) {
        return *std::min_element(list.begin(), list.end(), [](const Run &a, const Run &b) { return a.seconds < b.seconds; });
    };
    const Run mine = best(ours);
    QTextStream cout(stdout);
    cout << "Full SIM phonebook read, " << entries << " entries (" << read << " read), simulated S45 at " << Baud
         << " baud; best of " << runs << "\n\n";
    cout << QStringLiteral("%1 %2 %3 %4 %5\n").arg(QStringLiteral("client"), -34).arg(QStringLiteral("time s"), 8)
                .arg(QStringLiteral("wire s"), 8).arg(QStringLiteral("time/wire"), 10).arg(QStringLiteral("bytes"), 8);
    cout << QStringLiteral("%1 %2 %3 %4 %5\n").arg(QStringLiteral("Marentix ReadPhonebookMemory(SIM)"), -34)
                .arg(mine.seconds, 8, 'f', 3).arg(wireSeconds(mine.bytes), 8, 'f', 3)
                .arg(mine.seconds / wireSeconds(mine.bytes), 10, 'f', 3).arg(mine.bytes, 8);
    if (!theirs.isEmpty()) {
        const Run g = best(theirs);
        cout << QStringLiteral("%1 %2 %3 %4 %5\n").arg(QStringLiteral("gammu getallmemory SM"), -34)
                    .arg(g.seconds, 8, 'f', 3).arg(wireSeconds(g.bytes), 8, 'f', 3)
                    .arg(g.seconds / wireSeconds(g.bytes), 10, 'f', 3).arg(g.bytes, 8);
        cout << "\ngammu's time against the program's wire time: " << QString::number(g.seconds / wireSeconds(mine.bytes), 'f', 3)
             << "; the program is " << QString::number(g.seconds / mine.seconds, 'f', 2) << " times as fast as gammu\n";
    } else {
        cout << "\n(gammu not run)\n";
    }
    return 0;
}
