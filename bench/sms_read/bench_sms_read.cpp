// Reading the SMS memories of the simulated phone at 115200 baud: a full
// SIM (20 messages) and a phone memory of 100 messages, as the ratio of the
// time taken to the time its bytes need on the wire, beside
// `gammu getallsms` on the same simulated phone.
//
//   bench_sms_read [--runs N] [--phonesim PATH] [--no-gammu]
//
// The simulated phone runs as its own process on a pseudo-terminal and
// paces its output to the baud rate (10 bits a byte). The program reads
// through its own serial link and AT engine (Modulo1::ReadSmsMemory),
// exactly as it reads a phone. The wire time counts every byte both ways:
// the commands each client sent (the phone logs them) replayed against a
// second simulated phone of the same memories, which gives the replies byte
// for byte. The runs of the two clients alternate, and the median of each
// is printed; beside them the least time the same commands take on this
// simulated phone, sent by a bare client that only writes and reads.

#include "support/bench_phone.h"

#include "core/model_tables.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "phonesim/phone.h"
#include "platform/serial_port.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_reader.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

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
constexpr int SimMessages = 20;
constexpr int PhoneMessages = 100;

double wireSeconds(qint64 bytes) { return BenchPhone::wireSeconds(bytes, Baud); }

// Received messages of every kind the memories hold: short, with accents,
// and the three parts of a long one now and then.
QByteArray memoryLines(const char *memory, int count)
{
    SmscNumber = QStringLiteral("+393401234567");
    QByteArray lines;
    int location = 1;
    for (int k = 0; location <= count; ++k) {
        QString stamp = QStringLiteral("0503151234%1").arg(k % 60, 2, 10, QLatin1Char('0')) + QStringLiteral("00");
        QString text = QStringLiteral("Message %1 from the bench: see you at 8 at the caf\u00e8, bring the \u00e0la carte menu").arg(k);
        if (k % 10 == 9 && location + 2 <= count)
            text = text.repeated(4); // three parts
        const QString encoded = Modulo1::EncodeSmsPdu(text, QStringLiteral("+39347%1").arg(1000000 + k), stamp, false, QStringLiteral("00"), true);
        for (const QString &pdu : StoredSmsRecord::PdusOf(encoded))
            lines += "sms." + QByteArray(memory) + '.' + QByteArray::number(location++) + " = 1," + pdu.toLatin1() + '\n';
    }
    return lines;
}

struct Run {
    double seconds = 0;
    qint64 bytes = 0;
};

template <typename T>
T median(QList<T> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

Run medianRun(const QList<Run> &runs)
{
    QList<double> seconds;
    QList<qint64> bytes;
    for (const Run &r : runs) {
        seconds << r.seconds;
        bytes << r.bytes;
    }
    return {median(seconds), median(bytes)};
}

QString row(const QString &client, const Run &r)
{
    return QStringLiteral("%1 %2 %3 %4 %5\n").arg(client, -34).arg(r.seconds, 8, 'f', 3).arg(wireSeconds(r.bytes), 8, 'f', 3)
        .arg(r.seconds / wireSeconds(r.bytes), 10, 'f', 3).arg(r.bytes, 8);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Reads per client."), QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption phonesimOption(QStringLiteral("phonesim"), QStringLiteral("The simulated phone program."), QStringLiteral("path"),
                                            QStringLiteral(PHONESIM_PROGRAM));
    const QCommandLineOption noGammuOption(QStringLiteral("no-gammu"), QStringLiteral("Leave gammu out."));
    parser.addOptions({runsOption, phonesimOption, noGammuOption});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());

    QTemporaryDir dir;
    qputenv("MARENTIX_HOME", dir.filePath(QStringLiteral("program")).toLocal8Bit());
    const BenchPhone::ModelFile model = BenchPhone::writeS45Model(QStringLiteral(PHONESIM_MODELS), dir.path(),
        "sms.sm = " + QByteArray::number(SimMessages) + "\nsms.me = " + QByteArray::number(PhoneMessages) + "\n"
            + memoryLines("sm", SimMessages) + memoryLines("me", PhoneMessages));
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

    PhoneModel = 5;
    Modulo1::InitTables();
    IrDAMode = 0;
    Link::MSComm1().setDevicePath(device);
    Link::MSComm1().setSettings(QStringLiteral("115200,N,8,1"));
    Connected = true;

    const QString gammu = parser.isSet(noGammuOption) ? QString() : QStandardPaths::findExecutable(QStringLiteral("gammu"));
    const QString rc = dir.filePath(QStringLiteral("gammurc"));
    if (!gammu.isEmpty()) {
        QFile config(rc);
        if (config.open(QIODevice::WriteOnly))
            config.write(QStringLiteral("[gammu]\ndevice = %1\nconnection = at115200\n").arg(device).toLocal8Bit());
    }

    QList<Run> ours, theirs;
    QList<double> bare;
    QList<QByteArray> ourCommands;
    int messages = 0;
    for (int i = 0; i < runs; ++i) {
        Link::PortaApri();
        if (!Link::PortaAperta()) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(device));
            return 1;
        }
        LinkIdle = true;
        // As the connect chain leaves the phone (a client before may have
        // switched echo on).
        Modulo1::SendAT(QStringLiteral("ATE0"), 6, true);
        phone.takeLog();
        QElapsedTimer clock;
        clock.start();
        Modulo1::ReadSmsMemory();
        Run run;
        run.seconds = clock.nsecsElapsed() / 1e9;
        QThread::msleep(200);
        ourCommands = phone.takeLog();
        run.bytes = BenchPhone::wireBytes(modelText, ourCommands);
        ours.append(run);
        Link::PortaChiudi();
        Modulo1::CountSmsByStatus();
        messages = SmsStatusCounts[0] + SmsStatusCounts[1] + SmsStatusCounts[2] + SmsStatusCounts[3];
        bare << BenchPhone::bareClientSeconds(device, ourCommands);
        phone.takeLog();

        if (gammu.isEmpty())
            continue;
        QProcess client;
        clock.restart();
        client.start(gammu, {QStringLiteral("-c"), rc, QStringLiteral("getallsms")});
        client.waitForFinished(300000);
        Run g;
        g.seconds = clock.nsecsElapsed() / 1e9;
        if (client.exitCode() != 0) {
            std::fprintf(stderr, "gammu failed: %s\n", client.readAll().constData());
            return 1;
        }
        QThread::msleep(200);
        g.bytes = BenchPhone::wireBytes(modelText, phone.takeLog());
        theirs.append(g);
    }

    QTextStream cout(stdout);
    cout << "SMS memories read: SIM " << SimMessages << " and phone " << PhoneMessages << " locations, all used (" << messages
         << " read), simulated S45 at " << Baud << " baud; median of " << runs << " interleaved runs\n\n";
    cout << QStringLiteral("%1 %2 %3 %4 %5\n").arg(QStringLiteral("client"), -34).arg(QStringLiteral("time s"), 8)
                .arg(QStringLiteral("wire s"), 8).arg(QStringLiteral("time/wire"), 10).arg(QStringLiteral("bytes"), 8);
    const Run mine = medianRun(ours);
    cout << row(QStringLiteral("Marentix ReadSmsMemory"), mine);
    cout << row(QStringLiteral("bare client, the same commands"), {median(bare), mine.bytes});
    if (!theirs.isEmpty()) {
        const Run g = medianRun(theirs);
        cout << row(QStringLiteral("gammu getallsms"), g);
        cout << "\ngammu's time against the program's wire time: " << QString::number(g.seconds / wireSeconds(mine.bytes), 'f', 3)
             << "; the program is " << QString::number(g.seconds / mine.seconds, 'f', 2) << " times as fast as gammu\n";
    } else {
        cout << "\n(gammu not run)\n";
    }
    return 0;
}
