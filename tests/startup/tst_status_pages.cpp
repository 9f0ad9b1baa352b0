// The phone's status in the main window, against the simulated phone on a
// pseudo-terminal reached through a COM number: the identity, power and
// network pages (what they read and when, what they show), the status
// timer end to end (its polls after connecting, the page and the graph
// following a changed signal, a cut link shown in the next tick, the look
// in the current language), the LEDs, polling kept out of other exchanges
// and of nested waits, and screenshots of the pages for a look.

#include "link_fixture.h"

#include "calls/operator_tables.h"
#include "calls/signal_level.h"
#include "core/app_settings.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/connect_handshake.h"
#include "link/link_state.h"
#include "link/phone_identity.h"
#include "link/receive_path.h"
#include "platform/com_ports.h"
#include "platform/settings_store.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "startup/status_timer.h"
#include "startup/ui/status_pictures.h"
#include "test_support.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>

using LinkFixture::Kind;

namespace {

constexpr int ComNumber = 3;
constexpr int FastTickMs = 40;

QStringList linesOf(const PhoneSim::Phone &phone)
{
    QStringList lines;
    for (const QByteArray &line : phone.receivedLines())
        lines << QString::fromLatin1(line);
    return lines;
}

struct ShownRow {
    QString label;
    QString value;
    int picture;
    friend bool operator==(const ShownRow &, const ShownRow &) = default;
};

QList<ShownRow> rowsOf(const QTreeWidget *list)
{
    QList<ShownRow> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        rows.append({item->text(0), item->text(1), item->data(0, StatusPictures::PictureRole).toInt()});
    }
    return rows;
}

// The status timer's ticks from now on, and the tick in which status
// panel 1 first read `text`: how soon the window shows a change, counted
// on the program's own clock, its status timer.
class TickCount
{
public:
    TickCount(frmMain *window, const QString &text) : window_(window), text_(text)
    {
        // Connected after the window's own handler: each count follows its tick.
        QObject::connect(window->Timer1, &QTimer::timeout, &context_, [this] {
            ++ticks_;
            if (shownAt_ < 0 && window_->sbarPanel(1)->text() == text_)
                shownAt_ = ticks_;
        });
    }
    // The tick of the change; when it came between ticks, the ticks run by
    // the time it was seen (0: before the first).
    int shownAt() const { return shownAt_ >= 0 ? shownAt_ : ticks_; }

private:
    frmMain *window_;
    QString text_;
    int ticks_ = 0;
    int shownAt_ = -1;
    QObject context_;
};

// How QCOMPARE shows a row (found by argument-dependent lookup).
char *toString(const ShownRow &row)
{
    return qstrdup(QStringLiteral("(%1 | %2 | %3)").arg(row.label, row.value).arg(row.picture).toUtf8().constData());
}

} // namespace

class tst_status_pages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void identityUnavailable();
    void identityFromTheLastIdentification();
    void identityWhileBusySendsNothing();
    void powerUnavailable();
    void powerReadsOnceThenFromMemory();
    void networkUnavailable();
    void networkPage();
    void networkWhileBusySendsNothing();

    void connectedWindowPollsBatteryThenSignal();
    void pageAndGraphFollowTheSignal();
    void cutLineShowsDisconnectedInTheNextTick();
    void disconnectCommandShowsInOneTick();
    void lookFollowsTheLanguage();
    void refusedBridgeShowsAtOnce();
    void ledShowsACommandInFlight();
    void idleConnectedWindowWakesOnlyForTheStatusTick();
    void pollsLeaveOnlyTheStatusTickRunning();
    void pollsPaintOnlyAChangedReading();
    void noPollWhileAnotherCommandWaits();
    void noPollFromANestedWait();

    void screenshots_data();
    void screenshots();

private:
    // A phone of `model` on a pseudo-terminal that COM 3 names, and the main
    // window loaded with COM 3 as its port.
    void setUpPhone(const QString &model);
    // The same, connected through the connect command; the status timer
    // then ticks every FastTickMs.
    void connectTo(const QString &model);
    bool connectChainEnds(int timeoutMs = 10000);
    void showNode(const QString &key);
    // The S45 on an idle link, both polls due, the status timer ticking
    // every 20 ms.
    void bothPollsDueOnAnIdleLink();

    std::unique_ptr<LinkFixture::PhoneOnLink> link;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    frmMain *window = nullptr;
};

void tst_status_pages::init()
{
    LinkFixture::resetLinkLayer(10);
    Connected = false;
    Identity::resetForTests();
    SettingsStore::resetForTests();
    ComPorts::resetForTests();
    StringTable::resetForTests();
    OperatorTables::resetForTests();
    TestSupport::freshProgramFolder();
    ConnectHandshake::setStepIntervalMsForTests(30);
    StatusTimer::setMainLoopLevel(0);
    resetCurrentViewForTests();
    Shell::InstallServices();
    prompts = std::make_unique<Prompts::ScriptedPrompts>();
}

void tst_status_pages::cleanup()
{
    delete window;
    window = nullptr;
    link.reset();
    prompts.reset();
}

void tst_status_pages::setUpPhone(const QString &model)
{
    link = std::make_unique<LinkFixture::PhoneOnLink>(Kind::Serial);
    link->phone.profile() = PhoneSim::ModelProfile::builtIn(model);
    ComPorts::setDevicePath(ComNumber, link->pty->slavePath());
    Modulo1::SaveAppSetting(SettingsKeys::Config, QStringLiteral("Porta"), QString::number(ComNumber));
    AppSettings.Speed = 3;
    window = new frmMain;
    window->Form_Load();
    window->resize(900, 600);
}

void tst_status_pages::connectTo(const QString &model)
{
    setUpPhone(model);
    link->phone.setEcho(true);
    window->Timer1->setInterval(FastTickMs);
    window->Connetti();
    QVERIFY(connectChainEnds());
    QVERIFY(Connected);
}

bool tst_status_pages::connectChainEnds(int timeoutMs)
{
    return QTest::qWaitFor(
        [this] { return !window->TimerEcho->isActive() && !window->TimerGetT->isActive() && !HandshakeBusy; },
        timeoutMs);
}

void tst_status_pages::showNode(const QString &key)
{
    QTreeWidgetItem *node = window->nodeOf(key);
    QVERIFY(node);
    window->Espandi(key);
    window->D25Tree_NodeClick(node);
}

// --- Pages ------------------------------------------------------------------------

void tst_status_pages::identityUnavailable()
{
    setUpPhone(QStringLiteral("s45"));
    window->sbarPanel(5)->setText(QStringLiteral("kept"));
    window->ShowInfo();
    QCOMPARE(rowsOf(window->List1), (QList<ShownRow>{{"Unavailable", "", 27}}));
    QCOMPARE(window->sbarPanel(5)->text(), QStringLiteral("kept"));
    QCOMPARE(int(CurrentView), int(ViewInfo));
    QVERIFY(window->List1->isHeaderHidden());
}

void tst_status_pages::identityFromTheLastIdentification()
{
    setUpPhone(QStringLiteral("s45"));
    PhoneInfo.Identified = true;
    PhoneInfo.InfoA = QStringLiteral("SIEMENS");
    PhoneInfo.InfoB = QStringLiteral("S45\r\nREVISION 21.00");
    PhoneInfo.Firmware = QStringLiteral("21");
    PhoneInfo.Imei = QStringLiteral("350066012345671");
    PhoneInfo.Imsi = QStringLiteral("222015501234567");
    window->sbarPanel(5)->setText(QStringLiteral("old"));
    window->ShowInfo();
    // A reply of several lines reads on one line; its tooltip has it whole.
    QCOMPARE(rowsOf(window->List1), (QList<ShownRow>{{"Info (A)", "SIEMENS", 1},
                                                     {"Info (B)", "S45  REVISION 21.00", 1},
                                                     {"Software version", "21", 1},
                                                     {"IMEI code", "350066012345671", 1},
                                                     {"IMSI code", "222015501234567", 1}}));
    QCOMPARE(window->List1->topLevelItem(1)->toolTip(1), PhoneInfo.InfoB);
    QVERIFY(window->sbarPanel(5)->text().isEmpty());
    QCOMPARE(window->List1->columnCount(), 2);
}

void tst_status_pages::identityWhileBusySendsNothing()
{
    setUpPhone(QStringLiteral("s45"));
    QVERIFY(link->open());
    Connected = true;
    LinkIdle = false;
    window->ShowInfo();
    QCOMPARE(rowsOf(window->List1).size(), 5);
    QVERIFY(rowsOf(window->List1).at(0).value.isEmpty());
    QTest::qWait(50);
    QVERIFY(link->phone.receivedLines().isEmpty());
}

void tst_status_pages::powerUnavailable()
{
    setUpPhone(QStringLiteral("s45"));
    showNode(QStringLiteral("RUB"));
    window->ShowAlim();
    QCOMPARE(rowsOf(window->List1), (QList<ShownRow>{{"Unavailable", "", 27}}));
    QVERIFY(window->toolbarButton(4)->isVisible());
    QVERIFY(!window->toolbarButton(4)->isEnabled());
    // The tree selection is left alone.
    QCOMPARE(window->selectedKey(), QStringLiteral("RUB"));
}

void tst_status_pages::powerReadsOnceThenFromMemory()
{
    setUpPhone(QStringLiteral("s45"));
    QVERIFY(link->open());
    Connected = true;
    LinkIdle = true;
    window->sbarPanel(5)->setText(QStringLiteral("old"));
    showNode(QStringLiteral("ALIM"));
    QCOMPARE(linesOf(link->phone), QStringList{"AT+CBC"});
    QCOMPARE(rowsOf(window->List1), (QList<ShownRow>{{"Power supply", "External (battery present)", 19},
                                                     {"Battery level", "80%", 25}}));
    QCOMPARE(window->selectedKey(), QStringLiteral("ALIM"));
    QVERIFY(window->toolbarButton(4)->isVisible() && window->toolbarButton(4)->isEnabled());
    QVERIFY(window->sbarPanel(5)->text().isEmpty());
    QCOMPARE(window->IcoBatt->toolTip(), QStringLiteral("80%"));

    // Shown again: from memory. The menu item and the refresh read again.
    link->phone.clearReceived();
    showNode(QStringLiteral("ALIM"));
    QVERIFY(link->phone.receivedLines().isEmpty());
    link->phone.profile().setValue("battery", "0,40");
    window->menuItem(QStringLiteral("mnuTAlim"))->setEnabled(true);
    window->menuItem(QStringLiteral("mnuTAlim"))->trigger();
    QCOMPARE(linesOf(link->phone), QStringList{"AT+CBC"});
    QCOMPARE(rowsOf(window->List1).at(1), (ShownRow{"Battery level", "40%", 23}));
    link->phone.clearReceived();
    window->Aggiorna();
    QCOMPARE(linesOf(link->phone), QStringList{"AT+CBC"});

    // Disconnected afterwards: the values read last.
    window->PortaChiudi();
    window->ShowAlim();
    QCOMPARE(rowsOf(window->List1).size(), 2);
}

void tst_status_pages::networkUnavailable()
{
    setUpPhone(QStringLiteral("s45"));
    window->ShowRete();
    QCOMPARE(rowsOf(window->List1), (QList<ShownRow>{{"Unavailable", "", 27}}));
    QCOMPARE(window->List1->columnCount(), 1);
    QCOMPARE(window->List1->headerItem()->text(0), QStringLiteral("Chiave"));
    QVERIFY(window->SignalBox->isHidden());
    for (int b : {4, 44}) {
        QVERIFY(window->toolbarButton(b)->isVisible());
        QVERIFY(!window->toolbarButton(b)->isEnabled());
    }
}

void tst_status_pages::networkPage()
{
    setUpPhone(QStringLiteral("s45"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(link->open());
    Connected = true;
    LinkIdle = true;
    OperatorNames = {{QStringLiteral("22201"), QStringLiteral("I TIM")}};
    OperatorNamesLoaded = true;
    PhoneInfo.Imsi = QStringLiteral("222105501234567");
    PhoneInfo.SimCardId = QStringLiteral("89390100001234567890");

    window->ShowRete();
    QCOMPARE(linesOf(link->phone), QStringList({"AT+CREG=2", "AT+CREG?", "AT+COPS=3,2", "AT+COPS?", "AT+CSQ"}));
    QCOMPARE(rowsOf(window->List1), (QList<ShownRow>{{"Status", "Checked in \"I TIM\"", 50},
                                                     {"Operator", "22210", 0},
                                                     {"SIM Code", "89390100001234567890", 45},
                                                     {"Area code", "1A2B", 75},
                                                     {"Cell ID", "3C4D", 75},
                                                     {"Signal level", "-83 dBm", 58},
                                                     {"BER", "Unknown", 74}}));
    QCOMPARE(int(CurrentView), int(ViewRete));
    QCOMPARE(window->selectedKey(), QStringLiteral("RETE"));
    for (int b : {4, 44})
        QVERIFY(window->toolbarButton(b)->isVisible() && window->toolbarButton(b)->isEnabled());
    QCOMPARE(window->IcoSegn->toolTip(), QStringLiteral("-83 dBm"));

    // The graph lies over the bottom of the list, 100 twips in from its
    // left and bottom edges, below the seven rows.
    QVERIFY(window->SignalBox->isVisible());
    const QRect list = window->List1->geometry();
    const QRect box = window->SignalBox->geometry();
    QCOMPARE(box.left(), list.left() + 7);
    QCOMPARE(box.bottom(), list.bottom() - 7);
    const QRect lastRow = window->List1->visualItemRect(window->List1->topLevelItem(6));
    QVERIFY(window->List1->viewport()->mapTo(window->List1->parentWidget(), lastRow.bottomLeft()).y() < box.top());

    // Another page hides the graph.
    showNode(QStringLiteral("ALIM"));
    QVERIFY(window->SignalBox->isHidden());
}

void tst_status_pages::networkWhileBusySendsNothing()
{
    setUpPhone(QStringLiteral("s45"));
    QVERIFY(link->open());
    Connected = true;
    LinkIdle = false;
    window->SignalHistory.Add(-70);
    window->SignalHistory.Add(-75);
    window->ShowRete();
    QTest::qWait(50);
    QVERIFY(link->phone.receivedLines().isEmpty());
    QCOMPARE(rowsOf(window->List1).size(), 7);
    QVERIFY(window->SignalBox->isVisibleTo(window));
}

// --- The status timer end to end --------------------------------------------------------

void tst_status_pages::connectedWindowPollsBatteryThenSignal()
{
    connectTo(QStringLiteral("s45"));
    // The look right after the connect chain, before any tick.
    QCOMPARE(window->sbarPanel(1)->text(), QStringLiteral("Connected to COM3"));
    QCOMPARE(window->toolbarButton(2)->toolTip(), QStringLiteral("Disconnect"));
    QVERIFY(!window->menuItem(QStringLiteral("mnuTConn"))->isEnabled());
    QVERIFY(window->menuItem(QStringLiteral("mnuTAlim"))->isEnabled());
    QVERIFY(window->Timer1->isActive());
    QCOMPARE(window->SignalHistory.SampleCount(), qint16(0));

    // The first tick that may poll reads the battery, then the signal.
    QTRY_VERIFY_WITH_TIMEOUT(linesOf(link->phone).contains(QStringLiteral("ATE0+CSQ")), 5000);
    const QStringList lines = linesOf(link->phone);
    QCOMPARE(lines.mid(lines.lastIndexOf(QStringLiteral("AT+CLIP=1")) + 1), QStringList({"AT+CBC", "ATE0+CSQ"}));
    QTRY_VERIFY(window->IcoSegn->isVisibleTo(window));
    QVERIFY(window->IcoBatt->isVisibleTo(window));
    QCOMPARE(window->IcoBatt->toolTip(), QStringLiteral("80%"));
    QCOMPARE(window->IcoSegn->toolTip(), QStringLiteral("-83 dBm"));
    QCOMPARE(PhoneInfo.PowerSourceText, QStringLiteral("External (battery present)"));
    QCOMPARE(window->SignalHistory.SampleCount(), qint16(1));
    QCOMPARE(window->SignalHistory.Sample(0), qint16(-83));
    // Between the polls the green LED is in front.
    QTRY_VERIFY(window->LedLibero[0]->isVisibleTo(window) && !window->LedLibero[1]->isVisibleTo(window));
    // Both counters started again from 0 (the next polls are far away).
    QVERIFY(window->BatteryPollTicks < StatusTimer::SignalPollAfter);
    QVERIFY(window->SignalPollTicks < StatusTimer::SignalPollAfter);
    QVERIFY(!window->txtHpc->text().isEmpty());
}

void tst_status_pages::pageAndGraphFollowTheSignal()
{
    connectTo(QStringLiteral("c55"));
    // The operator table is held: the page does not read it ("AT+COPN",
    // hundreds of lines) before the signal is followed.
    OperatorNames = {{QStringLiteral("22201"), QStringLiteral("I TIM")}};
    OperatorNamesLoaded = true;
    showNode(QStringLiteral("RETE"));
    QCOMPARE(rowsOf(window->List1).at(5), (ShownRow{"Signal level", "-77 dBm", 59}));
    QTRY_COMPARE_WITH_TIMEOUT(window->SignalHistory.SampleCount(), qint16(1), 5000);

    // The phone's signal drops: the next signal poll (46 ticks later) shows it.
    link->phone.profile().setValue("signal", "5,99");
    QTRY_COMPARE_WITH_TIMEOUT(window->SignalHistory.SampleCount(), qint16(2), 10000);
    QCOMPARE(window->SignalHistory.Sample(1), qint16(-103));
    QCOMPARE(rowsOf(window->List1).at(5), (ShownRow{"Signal level", "-103 dBm", 57}));
    QCOMPARE(window->IcoSegn->toolTip(), QStringLiteral("-103 dBm"));
    const SignalMeter::Drawing drawing = window->SignalHistory.DrawingFor(window->SignalBox->contentsRect().width());
    QCOMPARE(drawing.traceSegments, 1);
    QCOMPARE(drawing.lines.last().line.p2().y(), 63.0);

    // No signal at all: no bars, nothing recorded.
    link->phone.profile().setValue("signal", "99,99");
    QTRY_COMPARE_WITH_TIMEOUT(rowsOf(window->List1).at(5), (ShownRow{"Signal level", "Unknown", 55}), 10000);
    QCOMPARE(window->SignalHistory.SampleCount(), qint16(2));
}

void tst_status_pages::cutLineShowsDisconnectedInTheNextTick()
{
    connectTo(QStringLiteral("s45"));
    QTRY_VERIFY_WITH_TIMEOUT(window->IcoSegn->isVisibleTo(window), 5000);
    window->menuItem(QStringLiteral("mnuTAltro"))->setVisible(true);
    CurrentView = ViewSelRete;

    window->Timer1->setInterval(200);
    const TickCount ticks(window, QStringLiteral("Not connected"));
    link->phone.cutLine();
    QTRY_COMPARE_WITH_TIMEOUT(window->sbarPanel(1)->text(), QStringLiteral("Not connected"), 5000);
    QVERIFY2(ticks.shownAt() <= 1, qPrintable(QString::number(ticks.shownAt())));
    QVERIFY(!Connected);
    QVERIFY(LinkIdle);
    QCOMPARE(int(CurrentView), int(ViewRete));
    QCOMPARE(window->toolbarButton(2)->toolTip(), QStringLiteral("Connect"));
    QCOMPARE(window->toolbarButton(2)->property("buttonImage").toInt(), 2);
    QVERIFY(window->toolbarButton(2)->isEnabled());
    for (QWidget *w : {static_cast<QWidget *>(window->LedLibero[0]), static_cast<QWidget *>(window->LedLibero[1]),
                       static_cast<QWidget *>(window->IcoBatt), static_cast<QWidget *>(window->IcoSegn)})
        QVERIFY(!w->isVisibleTo(window));
    QVERIFY(window->menuItem(QStringLiteral("mnuTConn"))->isEnabled());
    for (const char *off : {"mnuTDisc", "mnuTAlim", "mnuTRete", "mnuTAltro", "mnuTSpegni", "mnuRubRic", "mnuSMSRic"})
        QVERIFY2(!window->menuItem(QString::fromLatin1(off))->isEnabled(), off);
    QVERIFY(!window->frameOra->isEnabled());
    QVERIFY(!Watchdog::IsArmed());
    QVERIFY(window->Timer1->isActive());
}

void tst_status_pages::disconnectCommandShowsInOneTick()
{
    connectTo(QStringLiteral("s45"));
    window->Timer1->setInterval(300);
    const TickCount ticks(window, QStringLiteral("Not connected"));
    window->menuItem(QStringLiteral("mnuTDisc"))->trigger();
    QVERIFY(!window->PortaAperta());
    QTRY_COMPARE(window->sbarPanel(1)->text(), QStringLiteral("Not connected"));
    QVERIFY2(ticks.shownAt() <= 1, qPrintable(QString::number(ticks.shownAt())));
    QVERIFY(window->menuItem(QStringLiteral("mnuTConn"))->isEnabled());
    QVERIFY(!window->menuItem(QStringLiteral("mnuTDisc"))->isEnabled());
    QCOMPARE(window->toolbarButton(2)->toolTip(), QStringLiteral("Connect"));
}

void tst_status_pages::lookFollowsTheLanguage()
{
    connectTo(QStringLiteral("s45"));
    LangBase = StringTable::BaseOf(StringTable::Italian);
    Modulo1::InitTables();
    window->InitLang();
    QTRY_COMPARE(window->sbarPanel(1)->text(), QStringLiteral("Connesso a COM3"));
    QCOMPARE(window->toolbarButton(2)->toolTip(), QStringLiteral("Disconnetti"));
    QCOMPARE(window->D25Tree->topLevelItem(0)->text(0), QStringLiteral("SIEMENS S45"));
    showNode(QStringLiteral("ALIM"));
    QCOMPARE(rowsOf(window->List1).at(0).label, QStringLiteral("Alimentazione"));
}

void tst_status_pages::refusedBridgeShowsAtOnce()
{
    // IrDA with nothing listening: the connection is refused after the
    // connect command counted it as open; the echo step puts the window
    // back at once rather than when the first-answer watchdog runs out.
    setUpPhone(QStringLiteral("s45"));
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    Link::setBridgePort(port);
    IrDAMode = 1;
    Watchdog::setTickMsForTests(1000);
    window->Connetti();
    QVERIFY(connectChainEnds());
    QCOMPARE(window->sbarPanel(1)->text(), QStringLiteral("Not connected"));
    QVERIFY(window->menuItem(QStringLiteral("mnuTel"))->isEnabled());
    QVERIFY(window->menuItem(QStringLiteral("mnuTConn"))->isEnabled());
    QVERIFY(window->D25Tree->isEnabled());
    QVERIFY(window->toolbarButton(2)->isEnabled());
    QVERIFY(window->Timer1->isActive() || !prompts->messages().isEmpty());
}

void tst_status_pages::ledShowsACommandInFlight()
{
    setUpPhone(QStringLiteral("s45"));
    QVERIFY(link->open());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    Connected = true;
    LinkIdle = true;
    window->Timer1_Timer();
    QVERIFY(window->LedLibero[0]->isVisible());
    QVERIFY(!window->LedLibero[1]->isVisible());

    Watchdog::setTickMsForTests(200); // 6 seconds of silence are 1.2 s here
    link->phone.setReplyDelay(400);
    bool redWhileWaiting = false;
    bool greenWhileWaiting = true;
    QTimer::singleShot(250, this, [&] {
        redWhileWaiting = window->LedLibero[1]->isVisible();
        greenWhileWaiting = window->LedLibero[0]->isVisible();
    });
    Modulo1::SendAT(QStringLiteral("AT"), 6, true);
    QVERIFY(redWhileWaiting);
    QVERIFY(!greenWhileWaiting);
    QTRY_VERIFY(window->LedLibero[0]->isVisible());
    QVERIFY(!window->LedLibero[1]->isVisible());
}

void tst_status_pages::idleConnectedWindowWakesOnlyForTheStatusTick()
{
    // Connected and left alone, between two polls: the program's timers
    // wake it for the status tick alone (once a second), not for an LED
    // that has nothing to change. Counted per status tick on the event
    // loop, so a slow machine counts the same.
    connectTo(QStringLiteral("s45"));
    QTRY_VERIFY_WITH_TIMEOUT(linesOf(link->phone).contains(QStringLiteral("ATE0+CSQ")), 5000);
    window->Timer1->setInterval(1000);
    QTRY_VERIFY(LinkIdle && window->LedLibero[0]->isVisibleTo(window));
    QVERIFY(window->BatteryPollTicks < StatusTimer::BatteryPollAfter - 5);
    QVERIFY(window->SignalPollTicks < StatusTimer::SignalPollAfter - 5);
    link->phone.clearReceived();

    struct TimerEvents : QObject {
        QObject *phone = nullptr;
        QHash<QString, int> byTimer;
        int total = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() != QEvent::Timer || !qobject_cast<QTimer *>(watched))
                return false;
            for (QObject *o = watched; o; o = o->parent()) {
                if (o == phone)
                    return false; // the simulated phone's own
            }
            ++total;
            ++byTimer[watched->objectName().isEmpty() ? QStringLiteral("(unnamed)") : watched->objectName()];
            return false;
        }
    } events;
    events.phone = &link->phone;
    int ticks = 0;
    connect(window->Timer1, &QTimer::timeout, this, [&ticks] { ++ticks; });
    qApp->installEventFilter(&events);
    QVERIFY(QTest::qWaitFor([&ticks] { return ticks >= 3; }, 10000));
    qApp->removeEventFilter(&events);

    QVERIFY(link->phone.receivedLines().isEmpty()); // no poll fell in between
    QStringList seen;
    for (auto it = events.byTimer.cbegin(); it != events.byTimer.cend(); ++it)
        seen << QStringLiteral("%1 x%2").arg(it.key()).arg(it.value());
    QVERIFY2(events.total <= ticks + 1, qPrintable(QStringLiteral("%1 status ticks: %2").arg(ticks).arg(seen.join(u", "))));
    QVERIFY(window->LedLibero[0]->isVisibleTo(window));
}

void tst_status_pages::pollsLeaveOnlyTheStatusTickRunning()
{
    // Connected and at rest: once a tick's battery and signal polls are
    // answered, the LED is green and no timer of the program but the status
    // tick is left to wake it (the LED tick a poll started is not left to
    // find the link idle 100 ms later).
    connectTo(QStringLiteral("s45"));
    QTRY_VERIFY_WITH_TIMEOUT(linesOf(link->phone).contains(QStringLiteral("ATE0+CSQ")), 5000);
    QTRY_VERIFY(LinkIdle && !window->TimerLed->isActive());
    link->phone.clearReceived();
    window->BatteryPollTicks = StatusTimer::BatteryPollAfter;
    window->SignalPollTicks = StatusTimer::SignalPollAfter;

    QStringList activeAfterPolls;
    bool ledGreen = false;
    QObject context;
    // Connected after the window's own handler: this runs as the tick that
    // polled returns.
    connect(window->Timer1, &QTimer::timeout, &context, [&] {
        if (!activeAfterPolls.isEmpty() || !linesOf(link->phone).contains(QStringLiteral("ATE0+CSQ")))
            return;
        QList<QTimer *> timers = window->findChildren<QTimer *>();
        timers << &Watchdog::TimerOUT() << &ReceivePath::TimerRaw() << &ReceivePath::TOutRaw();
        for (const QTimer *timer : std::as_const(timers))
            if (timer->isActive())
                activeAfterPolls << (timer->objectName().isEmpty() ? QStringLiteral("(unnamed)") : timer->objectName());
        ledGreen = window->LedLibero[0]->isVisibleTo(window) && !window->LedLibero[1]->isVisibleTo(window);
    });
    QTRY_VERIFY_WITH_TIMEOUT(!activeAfterPolls.isEmpty(), 5000);
    QCOMPARE(linesOf(link->phone), QStringList({"AT+CBC", "ATE0+CSQ"}));
    QCOMPARE(activeAfterPolls, QStringList{"Timer1"});
    QVERIFY(ledGreen);
}

void tst_status_pages::pollsPaintOnlyAChangedReading()
{
    // The battery and signal pictures are painted again when a poll reads
    // another value, not at every poll that finds the phone as it was.
    connectTo(QStringLiteral("s45"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY_WITH_TIMEOUT(window->IcoSegn->isVisible() && window->IcoBatt->isVisible(), 5000);
    QTRY_VERIFY(LinkIdle && !window->TimerLed->isActive());
    QTest::qWait(3 * FastTickMs); // the first pictures' own paint is over

    struct Paints : QObject {
        QHash<QObject *, int> count;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++count[watched];
            return false;
        }
    } paints;
    const auto pollBoth = [this] {
        link->phone.clearReceived();
        window->BatteryPollTicks = StatusTimer::BatteryPollAfter;
        window->SignalPollTicks = StatusTimer::SignalPollAfter;
        QTRY_COMPARE_WITH_TIMEOUT(linesOf(link->phone), QStringList({"AT+CBC", "ATE0+CSQ"}), 5000);
        // Two more ticks: whatever the polls changed has been painted.
        int ticks = 0;
        QObject context;
        connect(window->Timer1, &QTimer::timeout, &context, [&ticks] { ++ticks; });
        QTRY_VERIFY(ticks >= 2);
    };
    window->IcoBatt->installEventFilter(&paints);
    window->IcoSegn->installEventFilter(&paints);

    pollBoth();
    QCOMPARE(paints.count.value(window->IcoBatt), 0);
    QCOMPARE(paints.count.value(window->IcoSegn), 0);
    QCOMPARE(window->IcoSegn->toolTip(), QStringLiteral("-83 dBm"));

    link->phone.profile().setValue("signal", "5,99");
    pollBoth();
    QCOMPARE(window->IcoSegn->toolTip(), QStringLiteral("-103 dBm"));
    QVERIFY(paints.count.value(window->IcoSegn) > 0);
    QCOMPARE(paints.count.value(window->IcoBatt), 0);
}

void tst_status_pages::bothPollsDueOnAnIdleLink()
{
    setUpPhone(QStringLiteral("s45"));
    QVERIFY(link->open());
    Connected = true;
    LinkIdle = true;
    window->BatteryPollTicks = 165;
    window->SignalPollTicks = 110;
    window->Timer1->setInterval(20);
    window->Timer1->start();
}

void tst_status_pages::noPollWhileAnotherCommandWaits()
{
    bothPollsDueOnAnIdleLink();
    Watchdog::setTickMsForTests(200); // 6 seconds of silence are 1.2 s here
    link->phone.setReplyDelay(300);
    // The timer ticks many times while this command waits for its reply.
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMI"), 6, true), QStringLiteral("SIEMENS"));
    QCOMPARE(linesOf(link->phone), QStringList{"AT+CGMI"});
    // Once the link is idle, the polls come.
    QTRY_COMPARE_WITH_TIMEOUT(linesOf(link->phone), QStringList({"AT+CGMI", "AT+CBC", "ATE0+CSQ"}), 5000);
}

void tst_status_pages::noPollFromANestedWait()
{
    bothPollsDueOnAnIdleLink();
    // A procedure waits between two of its commands (the link idle, the
    // program's events running in a loop of its own): no poll slips in.
    Modulo1::Delay(300);
    QVERIFY(link->phone.receivedLines().isEmpty());
    QCOMPARE(window->BatteryPollTicks, 165);
    QTRY_COMPARE_WITH_TIMEOUT(linesOf(link->phone), QStringList({"AT+CBC", "ATE0+CSQ"}), 5000);
}

// --- Screenshots ---------------------------------------------------------------------

void tst_status_pages::screenshots_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("language");
    for (const char *model : {"s45", "c55"})
        for (int language : {int(StringTable::English), int(StringTable::Italian)})
            QTest::newRow(QStringLiteral("%1 %2").arg(QLatin1String(model), language == 0 ? "it" : "en").toLatin1())
                << QString::fromLatin1(model) << language;
}

void tst_status_pages::screenshots()
{
    // The three pages a user sees once the phone has answered, with a graph
    // of an hour's readings; saved for a look when MARENTIX_SCREENSHOT_DIR
    // names a folder.
    QFETCH(QString, model);
    QFETCH(int, language);
    LangBase = StringTable::BaseOf(language);
    Modulo1::InitTables();
    connectTo(model);
    window->show();
    QTRY_VERIFY_WITH_TIMEOUT(window->IcoSegn->isVisible(), 5000); // the first polls are in
    window->Timer1->setInterval(1000);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    OperatorNames = {{QStringLiteral("22201"), QStringLiteral("I TIM")}};
    for (int i = 0; i < 80; ++i)
        window->SignalHistory.Add(qint16(-75 - (i * 7) % 23 + (i > 40 ? 10 : 0)));

    const QString folder = qEnvironmentVariable("MARENTIX_SCREENSHOT_DIR");
    for (const char *key : {"D25", "ALIM", "RETE"}) {
        showNode(QString::fromLatin1(key));
        QTest::qWait(30);
        const QPixmap shot = window->grab();
        QVERIFY(!shot.isNull());
        // Nothing cut off: every label and value fits its column.
        const QFontMetrics metrics(window->List1->font());
        for (int i = 0; i < window->List1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = window->List1->topLevelItem(i);
            QVERIFY2(metrics.horizontalAdvance(row->text(0)) + 24 <= window->List1->columnWidth(0), qPrintable(row->text(0)));
        }
        if (!folder.isEmpty())
            QVERIFY(shot.save(QDir(folder).filePath(
                QStringLiteral("status-%1-%2-%3.png").arg(model, language == 0 ? "it" : "en", QString::fromLatin1(key).toLower()))));
    }
    QVERIFY(window->SignalBox->isVisible());
}

QTEST_MAIN(tst_status_pages)
#include "tst_status_pages.moc"
