// bench_at_roundtrip: what the AT engine costs.
//
// 1. 1000 "AT" round trips through Modulo1::SendAT to the simulated phone on
//    a pseudo-terminal, against the same 1000 round trips made by a bare
//    serial-port client (write, wait for "OK" CR LF in an event loop). The
//    difference per command is the engine's own overhead: line splitting,
//    result table, watchdog, the debug log entries, the link state.
// 2. One command whose reply comes after 2 s: the processor time (user and
//    system, getrusage) the program spends while it waits, as a share of
//    one core.
//
// The phone runs in the same process, unpaced; the debug log goes to a
// temporary program folder.

#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "phonesim/phone.h"
#include "phonesim/pty_endpoint.h"
#include "platform/serial_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The same round trips without the engine: write "AT" CR, wait in an event
// loop until the reply ends in "OK" CR LF.
double bareRoundTripsMs(const QString &device, int count)
{
    QSerialPort port(device);
    port.setBaudRate(115200);
    if (!port.open(QIODevice::ReadWrite))
        return -1;
    QByteArray got;
    QEventLoop loop;
    QObject::connect(&port, &QSerialPort::readyRead, &loop, [&] {
        got += port.readAll();
        if (got.endsWith("OK\r\n"))
            loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        got.clear();
        port.write("AT\r");
        loop.exec();
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    port.close();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("MARENTIX_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    constexpr int Count = 1000;

    PhoneSim::Phone phone;
    phone.setEcho(false);
    PhoneSim::PtyEndpoint pty(phone);
    if (!pty.isOpen()) {
        std::fprintf(stderr, "no pseudo-terminal: %s\n", qPrintable(pty.errorString()));
        return 1;
    }

    const double bareMs = bareRoundTripsMs(pty.slavePath(), Count);

    IrDAMode = 0;
    Link::MSComm1().setDevicePath(pty.slavePath());
    Link::MSComm1().setSettings(QStringLiteral("115200,N,8,1"));
    Link::PortaApri();
    if (!Link::PortaAperta()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(pty.slavePath()));
        return 1;
    }
    Connected = true;
    LinkIdle = true;

    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = cpuSeconds();
    int failures = 0;
    for (int i = 0; i < Count; ++i) {
        if (Modulo1::SendAT(QStringLiteral("AT"), 6, true) != QStringLiteral("\r\nOK\r\n"))
            ++failures;
    }
    const double engineMs = clock.nsecsElapsed() / 1e6;
    const double engineCpu = cpuSeconds() - cpuBefore;

    std::printf("round trips                      %d (%d failed)\n", Count, failures);
    std::printf("bare client                      %8.1f ms  %6.3f ms each\n", bareMs, bareMs / Count);
    std::printf("engine (SendAT)                  %8.1f ms  %6.3f ms each\n", engineMs, engineMs / Count);
    std::printf("engine overhead per command      %8.3f ms\n", (engineMs - bareMs) / Count);
    std::printf("processor time, engine loop      %8.1f ms (phone included)\n", engineCpu * 1000);

    // A reply 2 s late.
    phone.setReplyDelay(2000);
    clock.restart();
    const double cpuWaitBefore = cpuSeconds();
    const QString reply = Modulo1::SendAT(QStringLiteral("AT+CGMI"), 10, true);
    const double waitMs = clock.nsecsElapsed() / 1e6;
    const double waitCpuMs = (cpuSeconds() - cpuWaitBefore) * 1000;
    std::printf("delayed reply                    \"%s\" after %.0f ms\n", qPrintable(reply), waitMs);
    std::printf("processor time while waiting     %8.1f ms = %.2f %% of one core\n", waitCpuMs, 100.0 * waitCpuMs / waitMs);

    Link::PortaChiudi();
    return failures == 0 ? 0 : 1;
}
