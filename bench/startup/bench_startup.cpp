// From starting the program to a connected window, as a user starts it
// connected ("marentix -c", offscreen) to a simulated S45 on a
// pseudo-terminal: the time to its first command to the phone, and to the
// moment the window shows the phone connected: its status bar painted with
// "Connected to COM1" while the window is usable (the wait window of the
// connect gone, the window enabled), after the whole connect chain with
// any reads it runs. Times are on this bench's clock from the moment it
// starts the program; the first command is taken when the phone's log line
// of it reaches the bench.
//
// To see the window, the program runs as this bench's own child in a mode
// that is the program's entry (src/app/main.cpp) and nothing else, with a
// watcher of the status bar's paints that prints the moment on the
// system's monotonic clock, which both processes share. Beside it, in the
// same run and in turn: a bare client sending the same commands to a phone
// of its own (the least the chain can take on the line), and `gammu
// identify` (a peer's start to an identified phone, its whole run). Every
// round has fresh phones and a fresh program folder and settings; the
// figures are medians, with their spread (least and most) beside them.
//
//   bench_startup [--runs N] [--phonesim PATH] [--no-gammu] [--commands]
//
// The lines "figure: <name> <value>" are for bench/compare_builds.sh.

#include "support/bench_phone.h"

#include "link/wait_window.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "startup/status_timer.h"
#include "startup/ui/program_start.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// The environment variable that makes this bench run as the program.
const char *const AsProgram = "BENCH_STARTUP_AS_PROGRAM";
// The line the program mode prints once the window shows the phone connected.
const QByteArray ShownLine = "window shows connected at ";

qint64 monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Watches the program's events until its main window exists, then the
// paints of its status bar's first panel: the first paint that shows the
// connected text in a usable window is the moment the user sees it.
class ConnectedShown : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!panel_) {
            frmMain *w = Forms::slot<frmMain>().data();
            if (w && w->sbarPanel(1)) {
                panel_ = w->sbarPanel(1);
                qApp->removeEventFilter(this);
                panel_->installEventFilter(this);
            }
            return false;
        }
        if (watched == panel_ && event->type() == QEvent::Paint && !shown_) {
            frmMain *w = Forms::slot<frmMain>().data();
            if (w && w->isEnabled() && !WaitWindow::IsShown()
                && panel_->text() == StatusTimer::ConnectedText(false, 1)) {
                shown_ = true;
                std::printf("%s%lld\n", ShownLine.constData(), static_cast<long long>(monotonicNs()));
                std::fflush(stdout);
            }
        }
        return false;
    }

private:
    QLabel *panel_ = nullptr;
    bool shown_ = false;
};

// The program's own start, with the watcher.
int runAsProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    ConnectedShown watcher;
    app.installEventFilter(&watcher);
    return ProgramStart::Run(app);
}

QString spread(const QList<double> &values)
{
    if (values.isEmpty())
        return QStringLiteral("-");
    return QStringLiteral("%1 to %2").arg(*std::min_element(values.begin(), values.end()), 0, 'f', 3)
        .arg(*std::max_element(values.begin(), values.end()), 0, 'f', 3);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? -1 : n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Start {
    double firstCommand = -1;  // seconds from the start
    double lastCommand = -1;   // the last command of the chain (AT+CLIP=1)
    double shown = -1;         // the window shows the phone connected
    QList<QByteArray> commands;
    QString failure;
};

// The program started connected against `phone` on `device`, with a
// program folder and settings of its own in `home`.
Start startProgram(const QString &program, const QString &device, BenchPhone::PhoneProcess &phone, const QString &home)
{
    const QString config = home + QStringLiteral("/config");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MARENTIX_HOME"), home + QStringLiteral("/program"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    QDir().mkpath(home + QStringLiteral("/runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // COM 1 is the phone's terminal; the program starts as an S45 on COM 1
    // at 115200 bit/s, in English, as run.sh sets it up.
    if (!writeFile(config + QStringLiteral("/Marentix/Marenta Tavix.ini"), "[ports]\ncom1=" + device.toLocal8Bit() + '\n')
        || !writeFile(config + QStringLiteral("/Marentix/Marenta S45.ini"), "[%General]\nlanguage=1\n")
        || !writeFile(home + QStringLiteral("/program/config.ini"), "TEL=5\r\nPORT=1\r\nSPEED=3\r\n"))
        return {-1, -1, -1, {}, QStringLiteral("cannot write its settings")};

    env.insert(QString::fromLatin1(AsProgram), QStringLiteral("1"));
    Start start;
    phone.takeLog();
    phone.process.setReadChannel(QProcess::StandardError);
    QProcess marentix;
    marentix.setProcessEnvironment(env);
    marentix.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray output;
    QElapsedTimer clock;
    const qint64 startNs = monotonicNs();
    clock.start();
    marentix.start(program, {QStringLiteral("-c")});
    double lastLine = -1;
    // Until the window shows the phone connected, or two quiet seconds
    // after a command without it.
    while (clock.elapsed() < 30000) {
        phone.process.waitForReadyRead(2);
        const double now = clock.nsecsElapsed() / 1e9;
        const QList<QByteArray> lines = phone.takeLogNow();
        for (const QByteArray &line : lines) {
            if (start.firstCommand < 0)
                start.firstCommand = now;
            start.commands << line;
            lastLine = now;
            if (line.trimmed().toUpper() == "AT+CLIP=1")
                start.lastCommand = now;
        }
        // Without an event loop here, the program's output reaches its
        // buffer only when asked for.
        marentix.waitForReadyRead(0);
        output += marentix.readAll();
        const qsizetype at = output.indexOf(ShownLine);
        if (at >= 0 && output.indexOf('\n', at) > at) {
            const qint64 shownNs = output.mid(at + ShownLine.size(), output.indexOf('\n', at) - at - ShownLine.size()).toLongLong();
            start.shown = (shownNs - startNs) / 1e9;
            break;
        }
        if (lastLine >= 0 && now - lastLine > 2.0)
            break;
        if (marentix.state() == QProcess::NotRunning) {
            start.failure = QStringLiteral("the program ended: ") + QString::fromLocal8Bit(output + marentix.readAll()).trimmed();
            break;
        }
    }
    if (start.shown < 0 && start.failure.isEmpty())
        start.failure = start.firstCommand < 0 ? QStringLiteral("no command within 30 s")
                                               : QStringLiteral("the window did not show the phone connected after %1 commands")
                                                     .arg(start.commands.size());
    marentix.terminate();
    if (!marentix.waitForFinished(5000)) {
        marentix.kill();
        marentix.waitForFinished(2000);
    }
    return start;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(AsProgram))
        return runAsProgram(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Rounds."), QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption phonesimOption(QStringLiteral("phonesim"), QStringLiteral("The simulated phone program."),
                                            QStringLiteral("path"), QStringLiteral(PHONESIM_PROGRAM));
    const QCommandLineOption noGammuOption(QStringLiteral("no-gammu"), QStringLiteral("Leave gammu out."));
    const QCommandLineOption commandsOption(QStringLiteral("commands"), QStringLiteral("Print the commands of the chain."));
    parser.addOptions({runsOption, phonesimOption, noGammuOption, commandsOption});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const QString phonesim = parser.value(phonesimOption);
    const QString gammu = parser.isSet(noGammuOption) ? QString() : QStandardPaths::findExecutable(QStringLiteral("gammu"));

    QTemporaryDir dir;
    const BenchPhone::ModelFile model = BenchPhone::writeS45Model(QStringLiteral(PHONESIM_MODELS), dir.path(), QByteArray());
    if (!dir.isValid() || model.path.isEmpty())
        return 1;

    QList<double> first, lastCommand, shown, bare, peer;
    QList<QByteArray> commands;
    QString failure, peerFailure;
    for (int round = 0; round < runs; ++round) {
        const auto program = [&] {
            BenchPhone::PhoneProcess phone;
            const QString device = phone.start(phonesim, model.path);
            QTemporaryDir home;
            const Start s = device.isEmpty() ? Start{-1, -1, -1, {}, QStringLiteral("the simulated phone did not start")}
                                             : startProgram(QCoreApplication::applicationFilePath(), device, phone, home.path());
            if (!s.failure.isEmpty()) {
                failure = s.failure;
                return;
            }
            first << s.firstCommand;
            lastCommand << s.lastCommand;
            shown << s.shown;
            commands = s.commands;
        };
        const auto bareClient = [&] {
            if (commands.isEmpty())
                return;
            BenchPhone::PhoneProcess phone;
            const QString device = phone.start(phonesim, model.path);
            if (!device.isEmpty())
                bare << BenchPhone::bareClientSeconds(device, commands);
        };
        const auto gammuIdentify = [&] {
            if (gammu.isEmpty() || !peerFailure.isEmpty())
                return;
            BenchPhone::PhoneProcess phone;
            const QString device = phone.start(phonesim, model.path);
            const QString rc = dir.filePath(QStringLiteral("gammurc"));
            if (device.isEmpty() || !writeFile(rc, QStringLiteral("[gammu]\ndevice = %1\nconnection = at115200\n").arg(device).toLocal8Bit()))
                return;
            QProcess client;
            QElapsedTimer clock;
            clock.start();
            client.start(gammu, {QStringLiteral("-c"), rc, QStringLiteral("identify")});
            client.waitForFinished(60000);
            if (client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0)
                peer << clock.nsecsElapsed() / 1e9;
            else
                peerFailure = QString::fromLocal8Bit(client.readAll()).trimmed();
        };
        if (round == 0) {
            program();   // the bare client needs the program's commands first
            bareClient();
            gammuIdentify();
        } else {
            // A rotating order.
            const std::function<void()> ways[] = {program, bareClient, gammuIdentify};
            for (int k = 0; k < 3; ++k)
                ways[(round + k) % 3]();
        }
        if (!failure.isEmpty())
            break;
    }
    std::printf("start of the program (-c, offscreen) to its connected window, simulated S45 at %d baud\n", BenchPhone::Baud);
    std::printf("%s; medians of %d rounds, in turn (least to most in brackets)\n", qPrintable(BenchPhone::phonePriority().note), runs);
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("machine load (1, 5, 15 min) at the end: %s", load.readAll().constData());
    if (!failure.isEmpty() || first.isEmpty()) {
        std::printf("the program: FAILED, %s\n", qPrintable(failure));
        return 1;
    }
    std::printf("the program: first command after %.3f s (%s), window shows connected after %.3f s (%s), %lld commands\n",
                median(first), qPrintable(spread(first)), median(shown), qPrintable(spread(shown)),
                static_cast<long long>(commands.size()));
    if (!lastCommand.isEmpty() && median(lastCommand) >= 0)
        std::printf("  (its last command, AT+CLIP=1, went out after %.3f s)\n", median(lastCommand));
    std::printf("a bare client sending the same commands: %.3f s (%s); the program took %.3f times that from its start\n",
                median(bare), qPrintable(spread(bare)), median(shown) / median(bare));
    if (!peer.isEmpty())
        std::printf("gammu identify (its whole run): %.3f s (%s)\n", median(peer), qPrintable(spread(peer)));
    else if (!gammu.isEmpty())
        std::printf("gammu identify: FAILED, %s\n", qPrintable(peerFailure));
    if (parser.isSet(commandsOption))
        for (const QByteArray &command : commands)
            std::printf("  %s\n", command.constData());
    std::printf("figure: start.first_command_s %.4f\n", median(first));
    std::printf("figure: start.connected_s %.4f\n", median(shown));
    std::printf("figure: start.last_command_s %.4f\n", median(lastCommand));
    std::printf("figure: start.bare_client_s %.4f\n", median(bare));
    std::printf("figure: start.connected_over_bare %.4f\n", median(shown) / median(bare));
    if (!peer.isEmpty())
        std::printf("figure: start.gammu_identify_s %.4f\n", median(peer));
    return 0;
}
