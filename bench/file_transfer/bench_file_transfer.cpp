// bench_file_transfer: a 256 KB file from and to the simulated phone at
// 115200 baud (paced by the phone, 10 bits a byte) over a pseudo-terminal.
//
// 1. The program: GetFileX55 and PutFileX in an open folder-browsing
//    session, on the S55 (384-byte put parts) and the S65 (700-byte parts).
//    Throughput is the file's bytes on the line's capacity: file bytes x 10
//    bits / 115200 baud, divided by the time taken. The phone takes in what
//    the program sends at the line's pace too, so the upload is physical.
// 2. obexftp -g and -p on the same phone (obexftp speaks the maker's framed
//    protocol over a serial line), when it is installed; its time includes
//    its start and the switch into the framed protocol. obexftp's put is far
//    slower than the line against this phone (20 KB take about a minute at
//    115200 baud: it writes each packet's tail again, in blocks the phone
//    drops), so its put of the whole file does not end within the 120 s a
//    run is given and is named as failed.
//
// Each program figure is the median of three runs. A run that fails (an
// error, a file that does not arrive whole) is named as failed and gives no
// figure. The phone runs in the same process; the debug log goes to a
// temporary program folder.

#include "core/model_tables.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "obex/file_transfer.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"
#include "phonesim/obex_front_end.h"
#include "phonesim/phone.h"
#include "phonesim/pty_endpoint.h"
#include "platform/serial_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Baud = 115200;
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
    for (char &c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// One obexftp run: its time, or why it failed.
struct ClientRun
{
    double ms = -1;
    QString failure;   // empty: it did what it was asked
};

// Runs obexftp on `device` with the event loop running; `done` tells
// whether it did its work. A run that does not end, ends with an error
// or does not do its work is a failure, not a figure.
ClientRun obexftp(const QString &device, const QStringList &args, const QString &folder,
                  const std::function<bool()> &done)
{
    QProcess client;
    client.setWorkingDirectory(folder);
    QElapsedTimer clock;
    clock.start();
    client.start(QStringLiteral("obexftp"), QStringList{QStringLiteral("-t"), device} + args);
    if (!client.waitForStarted(5000))
        return {-1, QStringLiteral("did not start")};
    while (client.state() != QProcess::NotRunning && clock.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        client.waitForFinished(1);
    }
    if (client.state() != QProcess::NotRunning) {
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

// A row of figures, or the failure in place of them.
void printRow(const char *label, const ClientRun &run)
{
    if (!run.failure.isEmpty())
        std::printf("  %-17s FAILED: %s\n", label, qPrintable(run.failure));
    else
        std::printf("  %-17s %7.0f ms, %5.1f%% of the line\n", label, run.ms, share(run.ms));
}

// The program's row: the median of its successful runs, the failed ones named.
void printProgramRow(const char *label, const QList<double> &ms, int runs)
{
    if (ms.isEmpty()) {
        std::printf("  %-17s FAILED in all %d runs\n", label, runs);
        return;
    }
    printRow(label, {median(ms), {}});
    if (ms.size() < runs)
        std::printf("  %-17s (%lld of %d runs failed and are not in the figure)\n", "",
                    static_cast<long long>(runs - ms.size()), runs);
}

void measure(const char *profile, int model)
{
    PhoneModel = quint8(model);
    PhoneSim::Phone phone(PhoneSim::ModelProfile::builtIn(QString::fromLatin1(profile)));
    phone.setEcho(false);
    phone.setBaudRate(Baud);
    PhoneSim::PtyEndpoint pty(phone);
    if (!pty.isOpen()) {
        std::printf("no pseudo-terminal\n");
        return;
    }
    PhoneSim::ObexFrontEnd &obex = PhoneSim::ObexFrontEnd::of(phone);
    PhoneSim::PhoneFileSystem &files = obex.files();
    files.setCapacity(8 * 1024 * 1024);
    const QByteArray data = randomBytes(FileSize);
    files.addFile(files.root(), QStringLiteral("big.bin"), data);

    constexpr int Rounds = 3;
    QList<double> gets, puts;
    for (int round = 0; round < Rounds; ++round) {
        obex.setActive(true);
        Link::MSComm1().setDevicePath(pty.slavePath());
        Link::MSComm1().setSettings(QStringLiteral("115200,N,8,1"));
        Link::PortaApri();
        ObexMode = true;
        ModuloMMC::ObexConnect(ObexCodes::ConnectFolderBrowsing);
        QElapsedTimer clock;
        clock.start();
        QByteArray got;
        if (ModuloMMC::GetFileX55(QStringLiteral("big.bin"), got, QString()) && got == data)
            gets.append(clock.nsecsElapsed() / 1e6);
        clock.restart();
        const QString name = QStringLiteral("up.bin");
        if (ModuloMMC::PutFileX(name, data) && files.fileData(name) == data)
            puts.append(clock.nsecsElapsed() / 1e6);
        ModuloMMC::ObexDisconnect(true);
        Link::MSComm1().setPortOpen(false);
        ObexMode = false;
        obex.setActive(false);
    }
    std::printf("%s (model %d, put parts of %d bytes)\n", profile, model, FileTransfer::PartSize());
    printProgramRow("program download:", gets, Rounds);
    printProgramRow("program upload:", puts, Rounds);

    if (QStandardPaths::findExecutable(QStringLiteral("obexftp")).isEmpty()) {
        std::printf("  obexftp: not installed\n");
        return;
    }
    QTemporaryDir work;
    printRow("obexftp -g:", obexftp(pty.slavePath(), {QStringLiteral("-g"), QStringLiteral("big.bin")}, work.path(), [&] {
                 QFile fetched(work.filePath(QStringLiteral("big.bin")));
                 return fetched.open(QIODevice::ReadOnly) && fetched.readAll() == data;
             }));
    QFile local(work.filePath(QStringLiteral("put.bin")));
    if (local.open(QIODevice::WriteOnly)) {
        local.write(data);
        local.close();
    }
    printRow("obexftp -p:", obexftp(pty.slavePath(), {QStringLiteral("-p"), QStringLiteral("put.bin")}, work.path(),
                                    [&] { return files.fileData(QStringLiteral("put.bin")) == data; }));
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QTemporaryDir home;
    qputenv("MARENTIX_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    std::printf("256 KB at %d baud over a pseudo-terminal (line capacity %.0f ms)\n", Baud,
                double(FileSize) * 10.0 * 1000.0 / Baud);
    measure("s55", 11);
    measure("s65", 22);
    return 0;
}
