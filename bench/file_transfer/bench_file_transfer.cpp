// bench_file_transfer: a 256 KB file from and to the simulated phone at
// 115200 baud (paced by the phone, 10 bits a byte) over a pseudo-terminal.
//
// 1. The program: GetFileX55 and PutFileX in an open folder-browsing
//    session, on the S55 (384-byte put parts) and the S65 (700-byte parts).
//    Throughput is the file's bytes on the line's capacity: file bytes x 10
//    bits / 115200 baud, divided by the time taken.
// 2. obexftp -g and -p on the same phone (obexftp speaks the maker's framed
//    protocol over a serial line), when it is installed; its time includes
//    its start and the switch into the framed protocol.
//
// Each program figure is the median of three runs. The phone runs in the
// same process; the debug log goes to a temporary program folder.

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

// Runs obexftp on `device` with the event loop running; milliseconds, -1 when it did not end.
double obexftp(const QString &device, const QStringList &args, const QString &folder)
{
    QProcess client;
    client.setWorkingDirectory(folder);
    QElapsedTimer clock;
    clock.start();
    client.start(QStringLiteral("obexftp"), QStringList{QStringLiteral("-t"), device} + args);
    if (!client.waitForStarted(5000))
        return -1;
    while (client.state() != QProcess::NotRunning && clock.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        client.waitForFinished(1);
    }
    return client.state() == QProcess::NotRunning ? clock.nsecsElapsed() / 1e6 : -1;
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

    QList<double> gets, puts;
    bool same = true;
    for (int round = 0; round < 3; ++round) {
        obex.setActive(true);
        Link::MSComm1().setDevicePath(pty.slavePath());
        Link::MSComm1().setSettings(QStringLiteral("115200,N,8,1"));
        Link::PortaApri();
        ObexMode = true;
        ModuloMMC::ObexConnect(ObexCodes::ConnectFolderBrowsing);
        QElapsedTimer clock;
        clock.start();
        QByteArray got;
        same = ModuloMMC::GetFileX55(QStringLiteral("big.bin"), got, QString()) && got == data && same;
        gets.append(clock.nsecsElapsed() / 1e6);
        clock.restart();
        same = ModuloMMC::PutFileX(QStringLiteral("up.bin"), data) && same;
        puts.append(clock.nsecsElapsed() / 1e6);
        same = files.fileData(QStringLiteral("up.bin")) == data && same;
        ModuloMMC::ObexDisconnect(true);
        Link::MSComm1().setPortOpen(false);
        ObexMode = false;
        obex.setActive(false);
    }
    std::printf("%s (model %d, put parts of %d bytes)%s\n", profile, model, FileTransfer::PartSize(),
                same ? "" : " (DATA MISMATCH)");
    std::printf("  program download: %7.0f ms, %5.1f%% of the line\n", median(gets), share(median(gets)));
    std::printf("  program upload:   %7.0f ms, %5.1f%% of the line\n", median(puts), share(median(puts)));

    if (QStandardPaths::findExecutable(QStringLiteral("obexftp")).isEmpty()) {
        std::printf("  obexftp: not installed\n");
        return;
    }
    QTemporaryDir work;
    const double g = obexftp(pty.slavePath(), {QStringLiteral("-g"), QStringLiteral("big.bin")}, work.path());
    QFile fetched(work.filePath(QStringLiteral("big.bin")));
    const bool gotWhole = fetched.open(QIODevice::ReadOnly) && fetched.readAll() == data;
    std::printf("  obexftp -g:       %7.0f ms, %5.1f%% of the line%s\n", g, share(g), gotWhole ? "" : " (not complete)");
    QFile local(work.filePath(QStringLiteral("put.bin")));
    if (local.open(QIODevice::WriteOnly)) {
        local.write(data);
        local.close();
    }
    const double p = obexftp(pty.slavePath(), {QStringLiteral("-p"), QStringLiteral("put.bin")}, work.path());
    const bool stored = files.fileData(QStringLiteral("put.bin")) == data;
    std::printf("  obexftp -p:       %7.0f ms, %5.1f%% of the line%s\n", p, share(p), stored ? "" : " (not stored)");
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
