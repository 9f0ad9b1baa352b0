// phonesim: one simulated phone on a pseudo-terminal or on TCP.
//
//   phonesim [--model s45 | --model-file FILE] [--content NAME|FILE|none]
//            (--pty [--link PATH] | --device PATH | --tcp PORT)
//            [--baud N] [--delay-ms N] [--split-ms N [--split-at crlf|result]]
//            [--echo on|off] [--log]
//            [--silent-after N] [--cut-after N] [--garbage HEX]
//            [--chunk BYTES[,GAP_MS] | --cuts SEED]
//
// The first line on standard output says where the phone answers:
// "PTY /dev/pts/N", "DEVICE <path>" or "TCP <port>". --device plays the
// phone on a terminal that exists already (one end of a socat pair); the
// client opens the other end. The program runs until it is ended; on
// SIGTERM, SIGINT or SIGHUP it removes the --link it made.
//
// Timing is a real phone's unless given: 40 ms before each reply, each
// line of it as it is produced at the pace of a 115200 bit/s line, the
// final result's closing CR LF 5 ms after the rest. --split-at result holds
// back the whole final result line of every reply (--split-ms after the
// rest) instead of its CR LF. The phone holds the
// realistic content of content/default.ini (contacts, call lists, SMS)
// where its model file holds none; --content none leaves it empty.

#include "phonesim/phone.h"
#include "phonesim/pty_endpoint.h"
#include "phonesim/tcp_endpoint.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace PhoneSim;

namespace {

QString linkToRemove;
volatile std::sig_atomic_t quitRequested = 0;

void removeLink()
{
    if (!linkToRemove.isEmpty() && QFileInfo(linkToRemove).isSymLink())
        QFile::remove(linkToRemove);
    linkToRemove.clear();
}

void quitOnSignal(int)
{
    quitRequested = 1;
}

} // namespace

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
    const QCommandLineOption baudOption(QStringLiteral("baud"), QStringLiteral("Pace both directions as a line of this speed, the output line by line (0: no pacing); framed OBEX responses come in one burst, as the data cable hands them over."), QStringLiteral("bps"), QString::number(Phone::RealBaudRate));
    const QCommandLineOption delayOption(QStringLiteral("delay-ms"), QStringLiteral("Delay before every reply."), QStringLiteral("ms"),
                                         QString::number(Phone::RealReplyDelayMs));
    const QCommandLineOption splitOption(QStringLiteral("split-ms"), QStringLiteral("The final result's closing CR LF this long after the rest, and an OBEX final response this much later (-1: along)."),
                                         QStringLiteral("ms"), QString::number(Phone::RealFinalSplitMs));
    const QCommandLineOption splitAtOption(QStringLiteral("split-at"),
                                           QStringLiteral("What --split-ms holds back: the closing CR LF (crlf) or the whole final result line (result)."),
                                           QStringLiteral("crlf|result"), QStringLiteral("crlf"));
    const QCommandLineOption silentAfterOption(QStringLiteral("silent-after"), QStringLiteral("Say nothing more after N command lines, in OBEX mode neither."), QStringLiteral("n"));
    const QCommandLineOption cutAfterOption(QStringLiteral("cut-after"), QStringLiteral("Cut the line after N command lines."), QStringLiteral("n"));
    const QCommandLineOption garbageOption(QStringLiteral("garbage"), QStringLiteral("Send these bytes (hex) before every reply."), QStringLiteral("hex"));
    const QCommandLineOption chunkOption(QStringLiteral("chunk"), QStringLiteral("Send the output in chunks of this many bytes, with a gap between them."),
                                         QStringLiteral("bytes[,gap-ms]"));
    const QCommandLineOption cutsOption(QStringLiteral("cuts"), QStringLiteral("Cut the output at random byte boundaries, with small random gaps, drawn from this seed."),
                                        QStringLiteral("seed"));
    const QCommandLineOption contentOption(QStringLiteral("content"), QStringLiteral("The phone's content: a built-in set (default), a file, or none."),
                                           QStringLiteral("name|file|none"), QStringLiteral("default"));
    const QCommandLineOption echoOption(QStringLiteral("echo"), QStringLiteral("Echo at start: on or off."), QStringLiteral("on|off"), QStringLiteral("on"));
    const QCommandLineOption logOption(QStringLiteral("log"), QStringLiteral("Print every command line received on standard error."));
    const QCommandLineOption logTimesOption(QStringLiteral("log-times"),
                                            QStringLiteral("With --log: each line after \"@<milliseconds since start> \"."));
    parser.addOptions({modelOption, modelFileOption, ptyOption, linkOption, deviceOption, tcpOption, baudOption, delayOption, splitOption,
                       splitAtOption, echoOption, logOption, logTimesOption, silentAfterOption, cutAfterOption, garbageOption, chunkOption, cutsOption, contentOption});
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
    const QString content = parser.value(contentOption);
    if (content != QLatin1String("none")) {
        QString error;
        if (!profile.addContent(content, &error)) {
            err << "phonesim: " << error << Qt::endl;
            return 2;
        }
    }
    if (int(parser.isSet(ptyOption)) + int(parser.isSet(deviceOption)) + int(parser.isSet(tcpOption)) != 1) {
        err << "phonesim: give one of --pty, --device PATH or --tcp PORT" << Qt::endl;
        return 2;
    }

    Phone phone(profile);
    phone.setBaudRate(parser.value(baudOption).toInt());
    phone.setReplyDelay(parser.value(delayOption).toInt());
    const QString splitAt = parser.value(splitAtOption);
    if (splitAt != QLatin1String("crlf") && splitAt != QLatin1String("result")) {
        err << "phonesim: --split-at takes crlf or result" << Qt::endl;
        return 2;
    }
    phone.setFinalSplit(parser.value(splitOption).toInt(),
                        splitAt == QLatin1String("result") ? Phone::FinalSplit::WholeResult : Phone::FinalSplit::ClosingCrLf);
    phone.setEcho(parser.value(echoOption) != QLatin1String("off"));
    if (parser.isSet(silentAfterOption))
        phone.setSilentAfter(parser.value(silentAfterOption).toInt());
    if (parser.isSet(cutAfterOption))
        phone.setCutAfter(parser.value(cutAfterOption).toInt());
    if (parser.isSet(garbageOption))
        phone.setGarbageBeforeReplies(QByteArray::fromHex(parser.value(garbageOption).toLatin1()));
    if (parser.isSet(chunkOption)) {
        const QStringList chunk = parser.value(chunkOption).split(u',');
        phone.setChunking(chunk.value(0).toInt(), chunk.value(1).toInt());
    }
    if (parser.isSet(cutsOption))
        phone.setRandomCuts(parser.value(cutsOption).toUInt());
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (parser.isSet(logOption)) {
        const bool times = parser.isSet(logTimesOption);
        QObject::connect(&phone, &Phone::lineReceived, [&err, &sinceStart, times](const QByteArray &line) {
            err << "<< ";
            if (times)
                err << '@' << sinceStart.elapsed() << ' ';
            err << QString::fromLatin1(line) << Qt::endl;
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
            // The link goes with the phone: a later client never opens a
            // terminal that another program holds by then.
            linkToRemove = link;
            QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { removeLink(); });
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
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, quitOnSignal);
    std::printf("%s\n", where.toLocal8Bit().constData());
    std::fflush(stdout);
    // The signal only sets a flag; a timer turns it into an orderly quit.
    QTimer signalWatch;
    QObject::connect(&signalWatch, &QTimer::timeout, [] {
        if (quitRequested)
            QCoreApplication::quit();
    });
    signalWatch.start(50);
    const int status = app.exec();
    removeLink();
    return status;
}
