// pentoirda: the IrDA bridge. Marentix starts it from its program folder
// and connects to 127.0.0.1, port 39993; the bridge relays the AT byte
// stream to the serial device named under "Marenta Tavix", section
// "Ports", key "IRDA" (or given with --device).
//
//   pentoirda [--device PATH] [--port N] [--speed BPS]
//
// The first line on standard output is "LISTEN 127.0.0.1:<port>" once it
// listens; messages go to standard error. SIGTERM, SIGINT and SIGHUP end it
// in order: the device is closed and its lock file removed, so that the
// next program to open the device does not find a lock of a process that
// is gone (whose number another process may carry by then).

#include "irda_bridge.h"

#include "platform/com_ports.h"
#include "platform/tcp_link.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t quitRequested = 0;
void quitOnSignal(int) { quitRequested = 1; }
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pentoirda"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Relays the phone's AT byte stream between 127.0.0.1 and a serial device."));
    parser.addHelpOption();
    const QCommandLineOption deviceOption(QStringLiteral("device"), QStringLiteral("The serial device (default: the IrDA device of the settings)."),
                                          QStringLiteral("path"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("The TCP port on 127.0.0.1 (0: any free port)."), QStringLiteral("n"),
                                        QString::number(TcpLink::BridgePort));
    const QCommandLineOption speedOption(QStringLiteral("speed"), QStringLiteral("The device's speed in bit/s."), QStringLiteral("bps"),
                                         QStringLiteral("115200"));
    parser.addOptions({deviceOption, portOption, speedOption});
    parser.process(app);

    QTextStream err(stderr);
    const QString device = parser.isSet(deviceOption) ? parser.value(deviceOption) : ComPorts::irdaDevice();
    if (device.isEmpty()) {
        err << "pentoirda: no device: give --device or choose the IrDA device in the settings" << Qt::endl;
        return 2;
    }
    bool portOk = false;
    bool speedOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    const uint speed = parser.value(speedOption).toUInt(&speedOk);
    if (!portOk || !speedOk || port > 65535 || speed == 0) {
        err << "pentoirda: bad port or speed" << Qt::endl;
        return 2;
    }

    IrdaBridge bridge(device, QStringLiteral("%1,N,8,1").arg(speed));
    QObject::connect(&bridge, &IrdaBridge::message, [&err](const QString &text) { err << "pentoirda: " << text << Qt::endl; });
    if (!bridge.listen(quint16(port))) {
        err << "pentoirda: cannot listen on 127.0.0.1:" << port << ": " << bridge.errorString() << Qt::endl;
        return 1;
    }
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, quitOnSignal);
    QTimer signalWatch;
    QObject::connect(&signalWatch, &QTimer::timeout, [] {
        if (quitRequested)
            QCoreApplication::quit();
    });
    signalWatch.start(50);
    std::printf("LISTEN 127.0.0.1:%u\n", unsigned(bridge.port()));
    std::fflush(stdout);
    return app.exec();
}
