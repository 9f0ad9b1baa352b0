#pragma once
// What a read of one store costs the user, measured three ways in one run
// against the same simulated phone, a process of its own (at real-time
// priority where the system allows it):
//   bare client: the commands the program sends for the read, written by a
//     client that does nothing but write each line and wait for its final
//     result; the least the read can take on this phone; once with the
//     commands of the headless read and once with those of the window's
//     (the page may ask the phone for more than the read itself);
//   headless: the program's read (the module's own function) with no window
//     shown and the silent wait display;
//   window: the main window (offscreen) with its wait window, and the click
//     on the store's node in the navigation tree that a user makes, which
//     reads the store and fills its page, timed until the page's list has
//     painted its rows (the repaint the event loop does after the click).
// The four runs (the bare client's two) and a peer, where there is one,
// take turns in a rotating order, each round against a phone started fresh;
// every figure is the median of the rounds. Header only, for the benches
// that link the windows.

#include "support/bench_phone.h"

#include "core/model_tables.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "platform/serial_port.h"
#include "platform/wait_display.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace BenchReads {

// One store's read.
struct Read {
    const char *name;                  // for the table: "SIM phonebook"
    const char *figure;                // for the figure lines: "phonebook_sim"
    QString node;                      // the tree node a user clicks: "RUB_SIM"
    std::function<void()> forget;      // the store as never read (its loaded flag cleared, its table empty)
    std::function<void()> headless;    // the module's read
    std::function<int()> itemsRead;    // what the last read brought in, to check that each way read it all
    // A peer program doing the same read, on a phone of its own started
    // fresh in each round (a peer may leave the phone changed: gammu
    // switches the echo on); its seconds, or a negative value when it
    // failed. Empty: no peer.
    const char *peerName = nullptr;
    std::function<double(const QString &device, BenchPhone::PhoneProcess &phone)> peer;
};

struct Figures {
    QList<double> bare, headless, window, bareWindow, peer;  // seconds
    int commands = 0;          // lines the program sent, headless
    int windowCommands = 0;    // and through the window
    qint64 bytes = 0;          // on the wire, both ways, headless
    int items = 0;             // read headless
    int windowItems = 0;       // read through the window
    QString failure;
    QString peerFailure;
};

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// gammu as the peer of a read: `gammu <arguments>` with a configuration in
// `dir` for the peer's phone; its whole run, or -1 when it fails.
inline std::function<double(const QString &, BenchPhone::PhoneProcess &)> gammuPeer(const QString &gammu, const QString &dir,
                                                                                     const QStringList &arguments)
{
    return [gammu, dir, arguments](const QString &device, BenchPhone::PhoneProcess &) {
        QFile config(dir + QStringLiteral("/gammurc"));
        if (!config.open(QIODevice::WriteOnly))
            return -1.0;
        config.write(QStringLiteral("[gammu]\ndevice = %1\nconnection = at115200\n").arg(device).toLocal8Bit());
        config.close();
        QProcess client;
        QElapsedTimer clock;
        clock.start();
        client.start(gammu, QStringList{QStringLiteral("-c"), config.fileName()} + arguments);
        client.waitForFinished(300000);
        const double seconds = clock.nsecsElapsed() / 1e9;
        return client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0 ? seconds : -1.0;
    };
}

// The main window of the S45, loaded and shown offscreen, with the
// program's services; the wait window is installed for each window read.
// Call once, after the QApplication is made (BenchWindow::useFolders before).
inline frmMain *mainWindow(quint8 model)
{
    Shell::InstallServices();
    PhoneModel = model;
    Modulo1::InitTables();
    frmMain *w = Forms::instance<frmMain>();
    w->Form_Load();
    w->resize(940, 620);
    return w;
}

// Notes the paints of a list's rows, and when the last came.
class Paints : public QObject
{
public:
    explicit Paints(QWidget *viewport) : viewport_(viewport)
    {
        clock.start();
        viewport->installEventFilter(this);
    }
    ~Paints() override { viewport_->removeEventFilter(this); }
    QElapsedTimer clock;
    qint64 lastNs = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            lastNs = clock.nsecsElapsed();
        return false;
    }

private:
    QWidget *viewport_;
};

// The user's wait for a click that fills the main list: the click's own
// work, then what the event loop does for it afterwards (the columns fitted
// to the new rows, the list painted again), until the loop has been quiet
// for `quietMs`; seconds from the click to the list's last paint (or to the
// click's end where nothing painted).
inline double clickUntilPainted(frmMain *w, const std::function<void()> &click, int quietMs = 100)
{
    Paints paints(w->List1->viewport());
    click();
    const qint64 clickEndNs = paints.clock.nsecsElapsed();
    QElapsedTimer quiet;
    quiet.start();
    qint64 seen = paints.lastNs;
    while (quiet.elapsed() < quietMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (paints.lastNs != seen) {
            seen = paints.lastNs;
            quiet.restart();
        }
    }
    return qMax(clickEndNs, paints.lastNs) / 1e9;
}

// Opens the program's link to `device`, as connected and idle.
inline bool openLink(const QString &device)
{
    Link::MSComm1().setDevicePath(device);
    Link::MSComm1().setSettings(QStringLiteral("115200,N,8,1"));
    Link::PortaApri();
    Connected = true;
    LinkIdle = true;
    return Link::PortaAperta();
}

// A click on a node of the tree, as a user makes it.
inline bool clickNode(frmMain *w, const QString &key)
{
    QTreeWidgetItem *node = w->nodeOf(key);
    if (!node)
        return false;
    w->D25Tree->scrollToItem(node);
    QTest::mouseClick(w->D25Tree->viewport(), Qt::LeftButton, {}, w->D25Tree->visualItemRect(node).center());
    return true;
}

// `runs` rounds of every way on phones made from `model`. `neutral`:
// a node whose page reads nothing from the phone, clicked (untimed) before
// each window read so that the store's node is a new choice.
inline Figures measure(frmMain *w, const Read &read, const QString &phonesim, const BenchPhone::ModelFile &model, int runs,
                       const QString &neutral = QStringLiteral("SMS_ARC"))
{
    Figures f;
    QList<QByteArray> commands, windowCommands;
    for (int round = -1; round < runs && f.failure.isEmpty(); ++round) {
        BenchPhone::PhoneProcess phone;
        const QString device = phone.start(phonesim, model.path);
        if (device.isEmpty() || !openLink(device)) {
            f.failure = QStringLiteral("the simulated phone did not start");
            break;
        }
        const auto headless = [&] {
            WaitDisplay::install(nullptr);
            w->hide();
            read.forget();
            phone.takeLog();
            QElapsedTimer clock;
            clock.start();
            read.headless();
            const double seconds = clock.nsecsElapsed() / 1e9;
            QThread::msleep(100);
            commands = phone.takeLog();
            f.commands = int(commands.size());
            f.items = read.itemsRead();
            return seconds;
        };
        const auto window = [&] {
            InstallWaitWindow();
            w->show();
            QApplication::setActiveWindow(w);
            clickNode(w, neutral);
            QTest::qWait(50);
            read.forget();
            phone.takeLog();
            // Until the page's list has painted its rows, the columns fitted.
            const double seconds = clickUntilPainted(w, [&] {
                if (!clickNode(w, read.node))
                    f.failure = QStringLiteral("no node %1 in the tree").arg(read.node);
            });
            QThread::msleep(100);
            windowCommands = phone.takeLog();
            f.windowCommands = int(windowCommands.size());
            f.windowItems = read.itemsRead();
            return seconds;
        };
        const auto bare = [&](const QList<QByteArray> &lines) {
            Link::PortaChiudi();
            const double seconds = BenchPhone::bareClientSeconds(device, lines);
            openLink(device);
            return seconds;
        };
        if (round < 0) {
            // Not counted: the commands of both reads, and everything warm.
            headless();
            window();
            f.bytes = BenchPhone::wireBytes(model.text, commands);
            Link::PortaChiudi();
            continue;
        }
        // A rotating order, so a machine that grows busier or quieter
        // during the bench weighs on every way alike.
        const auto peer = [&] {
            BenchPhone::PhoneProcess own;
            const QString ownDevice = own.start(phonesim, model.path);
            const double seconds = ownDevice.isEmpty() ? -1 : read.peer(ownDevice, own);
            if (seconds < 0 && f.peerFailure.isEmpty())
                f.peerFailure = ownDevice.isEmpty() ? QStringLiteral("its simulated phone did not start") : QStringLiteral("it failed");
            else if (seconds >= 0)
                f.peer << seconds;
        };
        const int ways = read.peer && f.peerFailure.isEmpty() ? 5 : 4;
        for (int k = 0; k < ways; ++k) {
            switch ((round + k) % ways) {
            case 0: f.headless << headless(); break;
            case 1: f.window << window(); break;
            case 2: f.bare << bare(commands); break;
            case 3: f.bareWindow << bare(windowCommands); break;
            default: peer(); break;
            }
        }
        Link::PortaChiudi();
    }
    WaitDisplay::install(nullptr);
    w->hide();
    return f;
}

// The store's rows of the table, and its figure lines for bench/compare_builds.sh.
inline void print(const Read &read, const Figures &f)
{
    if (!f.failure.isEmpty() || f.bare.isEmpty()) {
        std::printf("%-18s FAILED: %s\n", read.name, qPrintable(f.failure.isEmpty() ? QStringLiteral("no round") : f.failure));
        return;
    }
    const double bare = median(f.bare), headless = median(f.headless), window = median(f.window);
    const double bareWindow = median(f.bareWindow);
    const double wire = BenchPhone::wireSeconds(f.bytes);
    std::printf("%-18s %5d %6d %8.3f %8.3f %8.3f %8.3f   %6.3f %6.3f %6.3f %6.3f\n", read.name, f.items, f.commands, wire,
                bare, headless, window, bare / wire, headless / bare, window / bareWindow, window / headless);
    if (f.windowCommands != f.commands || f.windowItems != f.items)
        std::printf("%-18s   (through the window: %d commands, a bare client %.3f s for them; %d read)\n", "",
                    f.windowCommands, bareWindow, f.windowItems);
    // The spread: each round's ratios (the ways of a round share a phone
    // and a moment of the machine), least / median / most.
    const auto ratios = [](const QList<double> &a, const QList<double> &b) {
        QList<double> r;
        for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
            if (b.at(i) > 0)
                r << a.at(i) / b.at(i);
        std::sort(r.begin(), r.end());
        return r;
    };
    const QList<double> wb = ratios(f.window, f.bareWindow), hb = ratios(f.headless, f.bare);
    if (!wb.isEmpty() && !hb.isEmpty())
        std::printf("%-18s   per round: w/bare %.3f / %.3f / %.3f, h/bare %.3f / %.3f / %.3f (least / median / most)\n", "",
                    wb.first(), median(wb), wb.last(), hb.first(), median(hb), hb.last());
    if (read.peer) {
        if (f.peer.isEmpty()) {
            std::printf("%-18s   %s: FAILED, %s\n", "", read.peerName, qPrintable(f.peerFailure));
        } else {
            const double peer = median(f.peer);
            std::printf("%-18s   %s: %.3f s, %.3f times the bare client, %.2f times the program through the window\n", "",
                        read.peerName, peer, peer / bare, peer / window);
            std::printf("figure: read.%s.peer_over_window %.4f\n", read.figure, peer / window);
        }
    }
    std::printf("figure: read.%s.bare_s %.4f\n", read.figure, bare);
    std::printf("figure: read.%s.bare_window_s %.4f\n", read.figure, bareWindow);
    std::printf("figure: read.%s.headless_s %.4f\n", read.figure, headless);
    std::printf("figure: read.%s.window_s %.4f\n", read.figure, window);
    std::printf("figure: read.%s.headless_over_bare %.4f\n", read.figure, headless / bare);
    std::printf("figure: read.%s.window_over_bare %.4f\n", read.figure, window / bareWindow);
    std::printf("figure: read.%s.window_over_headless %.4f\n", read.figure, window / headless);
}

inline void printHeader(int runs)
{
    std::printf("%s; medians of %d rounds, the ways in turn\n", qPrintable(BenchPhone::phonePriority().note), runs);
    std::printf("%-18s %5s %6s %8s %8s %8s %8s   %6s %6s %6s %6s\n", "read", "items", "cmds", "wire s", "bare s",
                "headless", "window", "b/wire", "h/bare", "w/bare", "w/h");
    std::printf("(w/bare: the window against a bare client sending the window's own commands)\n");
}

} // namespace BenchReads
