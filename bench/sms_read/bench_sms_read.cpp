// Reading the SMS memories of the simulated phone at 115200 baud: a full
// SIM (20 messages) and a phone memory of 100 messages, three ways in one
// run (bench/support/bench_reads.h): a bare client sending the program's
// commands, the program without its window, and the program's main window
// (offscreen) when the user clicks the incoming messages; and
// `gammu getallsms` as a peer, in turn with them.
//
//   bench_sms_read [--runs N] [--phonesim PATH] [--no-gammu]
//
// The simulated phone runs as its own process on a pseudo-terminal (at
// real-time priority where the system allows it) and paces its output to
// the baud rate (10 bits a byte). The program reads through its own serial
// link and AT engine (Modulo1::ReadSmsMemory), exactly as it reads a phone.
// The wire time counts every byte both ways: the commands the program sent
// (the phone logs them) replayed against a second simulated phone of the
// same memories, which gives the replies byte for byte.

#include "support/bench_reads.h"
#include "support/bench_window.h"

#include "core/model_tables.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_reader.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int SimMessages = 20;
constexpr int PhoneMessages = 100;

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

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QTemporaryDir dir;
    BenchWindow::useFolders(dir);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Rounds."), QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption phonesimOption(QStringLiteral("phonesim"), QStringLiteral("The simulated phone program."), QStringLiteral("path"),
                                            QStringLiteral(PHONESIM_PROGRAM));
    const QCommandLineOption noGammuOption(QStringLiteral("no-gammu"), QStringLiteral("Leave gammu out."));
    parser.addOptions({runsOption, phonesimOption, noGammuOption});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());

    const BenchPhone::ModelFile model = BenchPhone::writeS45Model(QStringLiteral(PHONESIM_MODELS), dir.path(),
        "sms.sm = " + QByteArray::number(SimMessages) + "\nsms.me = " + QByteArray::number(PhoneMessages) + "\n"
            + memoryLines("sm", SimMessages) + memoryLines("me", PhoneMessages));
    if (model.path.isEmpty()) {
        std::fprintf(stderr, "cannot write the model file\n");
        return 1;
    }

    IrDAMode = 0;
    frmMain *w = BenchReads::mainWindow(5);
    BenchReads::Read read{"SMS memories", "sms", QStringLiteral("SMS_IN"),
                          [] {
                              Modulo1::ClearSmsTable();
                              SmsTableLoaded = false;
                          },
                          [] { Modulo1::ReadSmsMemory(); },
                          [] {
                              Modulo1::CountSmsByStatus();
                              return SmsStatusCounts[0] + SmsStatusCounts[1] + SmsStatusCounts[2] + SmsStatusCounts[3];
                          },
                          nullptr, {}};
    const QString gammu = parser.isSet(noGammuOption) ? QString() : QStandardPaths::findExecutable(QStringLiteral("gammu"));
    if (!gammu.isEmpty()) {
        read.peerName = "gammu getallsms";
        read.peer = BenchReads::gammuPeer(gammu, dir.path(), {QStringLiteral("getallsms")});
    }

    std::printf("SMS memories read: SIM %d and phone %d locations, all used, simulated S45 at %d baud\n", SimMessages,
                PhoneMessages, BenchPhone::Baud);
    BenchReads::printHeader(runs);
    BenchReads::print(read, BenchReads::measure(w, read, parser.value(phonesimOption), model, runs));
    if (gammu.isEmpty())
        std::printf("(gammu not run)\n");
    delete w;
    return 0;
}
