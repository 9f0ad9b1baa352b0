// Reading a full SIM phonebook (250 entries) from the simulated phone at
// 115200 baud, three ways in one run (bench/support/bench_reads.h): a bare
// client sending the program's commands, the program without its window,
// and the program's main window (offscreen) when the user clicks the SIM
// phonebook; and `gammu getallmemory SM` as a peer, in turn with them.
//
//   bench_phonebook_read [--runs N] [--entries N] [--phonesim PATH] [--no-gammu]
//
// The simulated phone runs as its own process on a pseudo-terminal (at
// real-time priority where the system allows it) and paces its output to
// the baud rate (10 bits a byte). The program reads through its own serial
// link and AT engine, exactly as it reads a phone. The wire time counts
// every byte both ways: the commands the program sent (the phone logs them)
// replayed against a second simulated phone of the same model, which gives
// the replies byte for byte. gammu asks for names in UCS-2 and reads in
// small ranges, so its bytes differ; its run includes its own start and
// identification of the phone.

#include "support/bench_reads.h"
#include "support/bench_window.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"

#include <QCommandLineParser>
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QTemporaryDir dir;
    BenchWindow::useFolders(dir);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Rounds."), QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption entriesOption(QStringLiteral("entries"), QStringLiteral("SIM entries."), QStringLiteral("n"), QStringLiteral("250"));
    const QCommandLineOption phonesimOption(QStringLiteral("phonesim"), QStringLiteral("The simulated phone program."), QStringLiteral("path"),
                                            QStringLiteral(PHONESIM_PROGRAM));
    const QCommandLineOption noGammuOption(QStringLiteral("no-gammu"), QStringLiteral("Leave gammu out."));
    parser.addOptions({runsOption, entriesOption, phonesimOption, noGammuOption});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int entries = std::clamp(parser.value(entriesOption).toInt(), 0, 250);

    const BenchPhone::ModelFile model =
        BenchPhone::writeS45Model(QStringLiteral(PHONESIM_MODELS), dir.path(), "pb.sm.sample = " + QByteArray::number(entries) + "\n");
    if (model.path.isEmpty())
        return 1;

    IrDAMode = 0;
    frmMain *w = BenchReads::mainWindow(5);
    HomePrefix = QStringLiteral("+39");

    BenchReads::Read read{"SIM phonebook", "phonebook_sim", QStringLiteral("RUB_SIM"),
                          [] {
                              PbLoaded[MemorySim] = false;
                              for (auto &entry : Phonebooks[MemorySim])
                                  entry = {};
                          },
                          [] { Modulo1::ReadPhonebookMemory(MemorySim); },
                          [] {
                              int read = 0;
                              for (int location = 1; location <= 250; ++location)
                                  read += Phonebooks[MemorySim][location].Pos.isEmpty() ? 0 : 1;
                              return read;
                          },
                          nullptr, {}};
    const QString gammu = parser.isSet(noGammuOption) ? QString() : QStandardPaths::findExecutable(QStringLiteral("gammu"));
    if (!gammu.isEmpty()) {
        read.peerName = "gammu getallmemory SM";
        read.peer = BenchReads::gammuPeer(gammu, dir.path(), {QStringLiteral("getallmemory"), QStringLiteral("SM")});
    }

    std::printf("Full SIM phonebook read, %d entries, simulated S45 at %d baud\n", entries, BenchPhone::Baud);
    BenchReads::printHeader(runs);
    BenchReads::print(read, BenchReads::measure(w, read, parser.value(phonesimOption), model, runs));
    if (gammu.isEmpty())
        std::printf("(gammu not run)\n");
    delete w;
    return 0;
}
