// bench_file_transfer: a 256 KB file to and from the simulated phone at
// 115200 baud (paced by the phone, 10 bits a byte) over a pseudo-terminal.
// The phone runs as a process of its own (at real-time priority where the
// system allows it), as a user's phone is a device of its own: a phone in
// the bench's own process would share its event loop with the program and
// understate what the program takes.
//
// Each round starts a fresh phone for each client, in turn (the order
// changes every round):
// 1. The program: PutFileX then GetFileX55 of the same file in one open
//    folder-browsing session, on the S55 (384-byte put parts) and the S65
//    (700-byte parts), after switching the phone to OBEX as it always does
//    (the switch is not timed). The file read back must be the file sent,
//    which checks both. Throughput is the file's bytes on the line's
//    capacity: file bytes x 10 bits / 115200 baud, divided by the time taken.
// 2. obexftp -p then -g on the same phone (obexftp speaks the maker's framed
//    protocol over a serial line), when it is installed; its times include
//    its start and the switch into the framed protocol. Its put of the whole
//    file is far slower than the line against this phone (it writes each
//    packet's tail again, in blocks the phone drops), so it does not end
//    within the 120 s a run is given and is named as failed; its get then
//    fetches a file the program put.
//
//   bench_file_transfer [--runs N] [--no-obexftp]
//
// A run that fails (an error, a file that does not arrive whole) is named
// as failed and gives no figure; each figure is the median of the rounds.

#include "support/bench_phone.h"

#include "core/model_tables.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "obex/file_transfer.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"
#include "platform/serial_port.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using BenchPhone::Baud;
constexpr int FileSize = 256 * 1024;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

double share(double ms)
{
    const double wireMs = double(FileSize) * 10.0 * 1000.0 / Baud;
    return ms > 0 ? wireMs / ms * 100.0 : 0;
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator random(20050315);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// The runs of one client's transfer: the times of those that did their
// work, and why the others failed.
struct Runs
{
    QList<double> ms;
    QStringList failures;
    void add(double time, const QString &failure)
    {
        if (failure.isEmpty())
            ms << time;
        else
            failures << failure;
    }
};

// Runs obexftp on `device` in `folder`; its time, or why it failed. A run
// that does not end, ends with an error or does not do its work
// (`done`) is a failure, not a figure.
std::pair<double, QString> obexftp(const QString &device, const QStringList &args, const QString &folder,
                                   const std::function<bool()> &done)
{
    QProcess client;
    client.setWorkingDirectory(folder);
    QElapsedTimer clock;
    clock.start();
    client.start(QStringLiteral("obexftp"), QStringList{QStringLiteral("-t"), device} + args);
    if (!client.waitForStarted(5000))
        return {-1, QStringLiteral("did not start")};
    if (!client.waitForFinished(120000)) {
        client.kill();
        client.waitForFinished(2000);
        return {-1, QStringLiteral("did not end within 120 s")};
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    // obexftp ends with 255 after a transfer it finished whole too, so
    // what arrived decides, and the exit code only explains a failure.
    if (client.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("crashed")};
    if (!done())
        return {-1, QStringLiteral("ended with exit code %1, and the file did not arrive whole").arg(client.exitCode())};
    return {ms, {}};
}

void printRow(const char *label, const Runs &runs, int rounds)
{
    if (runs.ms.isEmpty()) {
        std::printf("  %-17s FAILED: %s\n", label, qPrintable(runs.failures.value(0, QStringLiteral("not run"))));
        return;
    }
    const double ms = median(runs.ms);
    std::printf("  %-17s %7.0f ms, %5.1f%% of the line\n", label, ms, share(ms));
    if (!runs.failures.isEmpty())
        std::printf("  %-17s (%lld of %d runs failed and are not in the figure: %s)\n", "",
                    static_cast<long long>(runs.failures.size()), rounds, qPrintable(runs.failures.first()));
}

void measure(const char *profile, int model, const QString &phonesim, const QString &dir, int rounds, bool withObexftp)
{
    // The model's file system, with room for the file.
    const BenchPhone::ModelFile modelFile =
        BenchPhone::writeModel(QStringLiteral(PHONESIM_MODELS), QString::fromLatin1(profile), dir, "flexsize = 8388608\n");
    if (modelFile.path.isEmpty()) {
        std::printf("%s: cannot write the model file\n", profile);
        return;
    }
    const QByteArray data = randomBytes(FileSize);
    const QString name = QStringLiteral("big.bin");
    Runs gets, puts, clientGets, clientPuts;
    QTemporaryDir work;
    QFile local(work.filePath(QStringLiteral("put.bin")));
    if (local.open(QIODevice::WriteOnly)) {
        local.write(data);
        local.close();
    }

    const auto program = [&] {
        BenchPhone::PhoneProcess phone;
        const QString device = phone.start(phonesim, modelFile.path);
        PhoneModel = quint8(model);
        Link::MSComm1().setDevicePath(device);
        Link::MSComm1().setSettings(QStringLiteral("115200,N,8,1"));
        Link::PortaApri();
        Connected = true;
        LinkIdle = true;
        if (device.isEmpty() || !Link::PortaAperta() || !ModuloMMC::ObexConnect(ObexCodes::ConnectFolderBrowsing)) {
            puts.add(-1, QStringLiteral("no OBEX session"));
            Link::PortaChiudi();
            return;
        }
        QElapsedTimer clock;
        clock.start();
        const bool put = ModuloMMC::PutFileX(name, data);
        puts.add(clock.nsecsElapsed() / 1e6, put ? QString() : QStringLiteral("PutFileX failed"));
        clock.restart();
        QByteArray got;
        const bool get = put && ModuloMMC::GetFileX55(name, got, QString());
        gets.add(clock.nsecsElapsed() / 1e6, !put ? QStringLiteral("nothing was put") : !get ? QStringLiteral("GetFileX55 failed")
                                                  : got != data ? QStringLiteral("the file read back is not the file sent") : QString());
        ModuloMMC::ObexDisconnect(true);
        ModuloMMC::EsciModoObex();
        Link::PortaChiudi();
    };
    const auto client = [&] {
        if (!withObexftp)
            return;
        // A phone whose file the program put first (not timed), for the get.
        BenchPhone::PhoneProcess phone;
        const QString device = phone.start(phonesim, modelFile.path);
        Link::MSComm1().setDevicePath(device);
        Link::PortaApri();
        const bool seeded = Link::PortaAperta() && ModuloMMC::ObexConnect(ObexCodes::ConnectFolderBrowsing)
                            && ModuloMMC::PutFileX(name, data);
        ModuloMMC::ObexDisconnect(true);
        ModuloMMC::EsciModoObex();
        Link::PortaChiudi();
        QFile::remove(work.filePath(name));
        const auto [getMs, getFailure] = obexftp(device, {QStringLiteral("-g"), name}, work.path(), [&] {
            QFile fetched(work.filePath(name));
            return fetched.open(QIODevice::ReadOnly) && fetched.readAll() == data;
        });
        clientGets.add(getMs, seeded ? getFailure : QStringLiteral("the program could not put the file to fetch"));
        // The put, on a phone of its own: what arrived is read back by the program.
        BenchPhone::PhoneProcess other;
        const QString otherDevice = other.start(phonesim, modelFile.path);
        const auto [putMs, putFailure] = obexftp(otherDevice, {QStringLiteral("-p"), QStringLiteral("put.bin")}, work.path(), [&] {
            Link::MSComm1().setDevicePath(otherDevice);
            Link::PortaApri();
            QByteArray got;
            const bool whole = Link::PortaAperta() && ModuloMMC::GetFileX55(QStringLiteral("put.bin"), got, QString()) && got == data;
            ModuloMMC::ObexDisconnect(true);
            ModuloMMC::EsciModoObex();
            Link::PortaChiudi();
            return whole;
        });
        clientPuts.add(putMs, putFailure);
    };
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            program();
            client();
        } else {
            client();
            program();
        }
    }
    std::printf("%s (model %d, put parts of %d bytes), medians of %d rounds in turn\n", profile, model, FileTransfer::PartSize(),
                rounds);
    printRow("program upload:", puts, rounds);
    printRow("program download:", gets, rounds);
    if (withObexftp) {
        printRow("obexftp -p:", clientPuts, rounds);
        printRow("obexftp -g:", clientGets, rounds);
    }
    if (!puts.ms.isEmpty())
        std::printf("figure: transfer.%s.put_ms %.1f\n", profile, median(puts.ms));
    if (!gets.ms.isEmpty())
        std::printf("figure: transfer.%s.get_ms %.1f\n", profile, median(gets.ms));
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QTemporaryDir home;
    qputenv("MARENTIX_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Rounds."), QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption noObexftpOption(QStringLiteral("no-obexftp"), QStringLiteral("Leave obexftp out."));
    parser.addOptions({runsOption, noObexftpOption});
    parser.process(app);
    const int rounds = std::max(1, parser.value(runsOption).toInt());
    const bool withObexftp = !parser.isSet(noObexftpOption) && !QStandardPaths::findExecutable(QStringLiteral("obexftp")).isEmpty();

    std::printf("256 KB at %d baud over a pseudo-terminal (line capacity %.0f ms)\n", Baud, double(FileSize) * 10.0 * 1000.0 / Baud);
    std::printf("%s\n", qPrintable(BenchPhone::phonePriority().note));
    if (!withObexftp)
        std::printf("(obexftp not run)\n");
    Link::MSComm1().setSettings(QStringLiteral("115200,N,8,1"));
    measure("s55", 11, QStringLiteral(PHONESIM_PROGRAM), home.path(), rounds, withObexftp);
    measure("s65", 22, QStringLiteral(PHONESIM_PROGRAM), home.path(), rounds, withObexftp);
    return 0;
}
