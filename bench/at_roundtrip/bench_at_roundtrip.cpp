// bench_at_roundtrip: what the AT engine costs.
//
// 1. "AT" round trips through Modulo1::SendAT to the simulated phone on a
//    pseudo-terminal, against the same round trips made by a bare
//    serial-port client (write, wait for "OK" CR LF in an event loop), in
//    nine interleaved rounds of 200 each (bare then engine, engine then
//    bare, ...). Each round gives both times per command and their
//    difference, the engine's own overhead (line splitting, result table,
//    watchdog, the debug log entries, the link state); the medians of the
//    rounds are reported with their spread, so one noisy round on a busy
//    machine does not decide the figure.
// 2. One command whose reply comes after 2 s: the processor time (user and
//    system, getrusage) the program spends while it waits, as a share of
//    one core.
//
// The phone runs as a process of its own (at real-time priority where the
// system allows it), unpaced and without its real reply delay, as a phone
// is a device of its own: in the bench's own process it would share the
// program's event loop. The debug log goes to a temporary program folder.
// The processor time is the program's alone.

#include "support/bench_phone.h"

#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "platform/serial_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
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

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

double engineRoundTripsMs(const QString &device, int count, int *failures)
{
    Link::MSComm1().setDevicePath(device);
    Link::MSComm1().setSettings(QStringLiteral("115200,N,8,1"));
    Link::PortaApri();
    if (!Link::PortaAperta())
        return -1;
    Connected = true;
    LinkIdle = true;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        if (Modulo1::SendAT(QStringLiteral("AT"), 6, true) != QStringLiteral("\r\nOK\r\n"))
            ++*failures;
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    Link::PortaChiudi();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("MARENTIX_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    constexpr int Rounds = 9;
    constexpr int Count = 200;

    const BenchPhone::ModelFile model = BenchPhone::writeS45Model(QStringLiteral(PHONESIM_MODELS), home.path(), QByteArray());
    BenchPhone::PhoneProcess phone;
    const QString device = model.path.isEmpty() ? QString() : phone.start(QStringLiteral(PHONESIM_PROGRAM), model.path, 0);
    if (device.isEmpty()) {
        std::fprintf(stderr, "the simulated phone did not start\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(BenchPhone::phonePriority().note));
    IrDAMode = 0;

    QList<double> bare, engine, overhead;
    int failures = 0;
    const double cpuBefore = cpuSeconds();
    for (int round = 0; round < Rounds; ++round) {
        double b = 0, e = 0;
        if (round % 2 == 0) {
            b = bareRoundTripsMs(device, Count);
            e = engineRoundTripsMs(device, Count, &failures);
        } else {
            e = engineRoundTripsMs(device, Count, &failures);
            b = bareRoundTripsMs(device, Count);
        }
        if (b < 0 || e < 0) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(device));
            return 1;
        }
        bare.append(b / Count);
        engine.append(e / Count);
        overhead.append((e - b) / Count);
    }
    const double cpu = cpuSeconds() - cpuBefore;
    auto spread = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return std::make_pair(v.first(), v.last());
    };

    std::printf("round trips                      %d rounds of %d, interleaved (%d failed)\n", Rounds, Count, failures);
    std::printf("bare client, median              %6.3f ms each (%.3f to %.3f)\n", median(bare), spread(bare).first, spread(bare).second);
    std::printf("engine (SendAT), median          %6.3f ms each (%.3f to %.3f)\n", median(engine), spread(engine).first, spread(engine).second);
    std::printf("engine overhead per command      %6.3f ms, median of the rounds' differences (%.3f to %.3f)\n", median(overhead),
                spread(overhead).first, spread(overhead).second);
    std::printf("processor time, all rounds       %8.1f ms (the program's)\n", cpu * 1000);

    // A reply 2 s late, from a phone that waits that long before each reply.
    BenchPhone::PhoneProcess late;
    const QString lateDevice = late.start(QStringLiteral(PHONESIM_PROGRAM), model.path, 0,
                                          {QStringLiteral("--delay-ms"), QStringLiteral("2000")});
    Link::MSComm1().setDevicePath(lateDevice);
    Link::PortaApri();
    Connected = true;
    LinkIdle = true;
    QElapsedTimer clock;
    clock.start();
    const double cpuWaitBefore = cpuSeconds();
    const QString reply = Modulo1::SendAT(QStringLiteral("AT+CGMI"), 10, true);
    const double waitMs = clock.nsecsElapsed() / 1e6;
    const double waitCpuMs = (cpuSeconds() - cpuWaitBefore) * 1000;
    std::printf("delayed reply                    \"%s\" after %.0f ms\n", qPrintable(reply), waitMs);
    std::printf("processor time while waiting     %8.1f ms = %.2f %% of one core\n", waitCpuMs, 100.0 * waitCpuMs / waitMs);

    Link::PortaChiudi();
    return failures == 0 ? 0 : 1;
}
