// phonesim: one simulated phone on a pseudo-terminal or on TCP.
//
//   phonesim [--model s45 | --model-file FILE]
//            (--pty [--link PATH] | --device PATH | --tcp PORT)
//            [--baud N] [--delay-ms N] [--echo on|off] [--log]
//
// The first line on standard output says where the phone answers:
// "PTY /dev/pts/N", "DEVICE <path>" or "TCP <port>". --device plays the
// phone on a terminal that exists already (one end of a socat pair); the
// client opens the other end. The program runs until it is ended.

#include "phonesim/phone.h"
#include "phonesim/pty_endpoint.h"
#include "phonesim/tcp_endpoint.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace PhoneSim;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("phonesim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A simulated phone for testing, on a pseudo-terminal or on TCP."));
    parser.addHelpOption();
    const QCommandLineOption modelOption(QStringLiteral("model"), QStringLiteral("Built-in model: %1.").arg(ModelProfile::builtInNames().join(QStringLiteral(", "))),
                                         QStringLiteral("name"), QStringLiteral("s45"));
    const QCommandLineOption modelFileOption(QStringLiteral("model-file"), QStringLiteral("A model file instead of a built-in model."), QStringLiteral("file"));
    const QCommandLineOption ptyOption(QStringLiteral("pty"), QStringLiteral("Answer on a new pseudo-terminal."));
    const QCommandLineOption linkOption(QStringLiteral("link"), QStringLiteral("Also make a symbolic link to the pseudo-terminal here."), QStringLiteral("path"));
    const QCommandLineOption deviceOption(QStringLiteral("device"), QStringLiteral("Answer on this existing terminal device."), QStringLiteral("path"));
    const QCommandLineOption tcpOption(QStringLiteral("tcp"), QStringLiteral("Answer on TCP 127.0.0.1:<port> (0: any free port)."), QStringLiteral("port"));
    const QCommandLineOption baudOption(QStringLiteral("baud"), QStringLiteral("Pace the output as a line of this speed (0: no pacing)."), QStringLiteral("bps"), QStringLiteral("0"));
    const QCommandLineOption delayOption(QStringLiteral("delay-ms"), QStringLiteral("Delay before every reply."), QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption echoOption(QStringLiteral("echo"), QStringLiteral("Echo at start: on or off."), QStringLiteral("on|off"), QStringLiteral("on"));
    const QCommandLineOption logOption(QStringLiteral("log"), QStringLiteral("Print every command line received on standard error."));
    parser.addOptions({modelOption, modelFileOption, ptyOption, linkOption, deviceOption, tcpOption, baudOption, delayOption, echoOption, logOption});
    parser.process(app);

    QTextStream err(stderr);
    ModelProfile profile;
    if (parser.isSet(modelFileOption)) {
        QString error;
        auto loaded = ModelProfile::load(parser.value(modelFileOption), &error);
        if (!loaded) {
            err << "phonesim: " << error << Qt::endl;
            return 2;
        }
        profile = *loaded;
    } else {
        const QString name = parser.value(modelOption);
        if (!ModelProfile::builtInNames().contains(name.toLower())) {
            err << "phonesim: no built-in model \"" << name << "\"" << Qt::endl;
            return 2;
        }
        profile = ModelProfile::builtIn(name);
    }
    if (int(parser.isSet(ptyOption)) + int(parser.isSet(deviceOption)) + int(parser.isSet(tcpOption)) != 1) {
        err << "phonesim: give one of --pty, --device PATH or --tcp PORT" << Qt::endl;
        return 2;
    }

    Phone phone(profile);
    phone.setBaudRate(parser.value(baudOption).toInt());
    phone.setReplyDelay(parser.value(delayOption).toInt());
    phone.setEcho(parser.value(echoOption) != QLatin1String("off"));
    if (parser.isSet(logOption)) {
        QObject::connect(&phone, &Phone::lineReceived, [&err](const QByteArray &line) {
            err << "<< " << QString::fromLatin1(line) << Qt::endl;
        });
    }

    std::unique_ptr<PtyEndpoint> pty;
    std::unique_ptr<TcpEndpoint> tcp;
    QString where;
    if (parser.isSet(ptyOption)) {
        pty = std::make_unique<PtyEndpoint>(phone);
        if (!pty->isOpen()) {
            err << "phonesim: no pseudo-terminal: " << pty->errorString() << Qt::endl;
            return 1;
        }
        where = QStringLiteral("PTY ") + pty->slavePath();
        if (parser.isSet(linkOption)) {
            const QString link = parser.value(linkOption);
            QFile::remove(link);
            if (!QFile::link(pty->slavePath(), link)) {
                err << "phonesim: cannot make the link " << link << Qt::endl;
                return 1;
            }
        }
    } else if (parser.isSet(deviceOption)) {
        pty = std::make_unique<PtyEndpoint>(phone, parser.value(deviceOption));
        if (!pty->isOpen()) {
            err << "phonesim: cannot open " << parser.value(deviceOption) << ": " << pty->errorString() << Qt::endl;
            return 1;
        }
        where = QStringLiteral("DEVICE ") + pty->slavePath();
    } else {
        bool ok = false;
        const uint port = parser.value(tcpOption).toUInt(&ok);
        if (!ok || port > 65535) {
            err << "phonesim: bad port " << parser.value(tcpOption) << Qt::endl;
            return 2;
        }
        tcp = std::make_unique<TcpEndpoint>(phone, quint16(port));
        if (!tcp->isListening()) {
            err << "phonesim: cannot listen on port " << port << ": " << tcp->errorString() << Qt::endl;
            return 1;
        }
        where = QStringLiteral("TCP ") + QString::number(tcp->port());
    }
    std::printf("%s\n", where.toLocal8Bit().constData());
    std::fflush(stdout);
    return app.exec();
}
