// The main window's connect command and its chain (echo step, handshake,
// identification) against the simulated phone on a pseudo-terminal reached
// through a COM number, as a user's phone would be: what goes over the
// wire, what the window shows afterwards, and every way the chain can fail.

#include "link_fixture.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/bridge_process.h"
#include "link/connect_handshake.h"
#include "link/link_state.h"
#include "link/phone_identity.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "phonebook/automatic_copy.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_writer.h"
#include "phonesim/phonebook_commands.h"
#include "platform/com_ports.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "sound_recorder.h"
#include "test_support.h"
#include "window_shots.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTcpServer>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

#include <signal.h>

using LinkFixture::Kind;

namespace {

constexpr int ComNumber = 3;

// The lines the phone received, without the engine's line probes (and the
// Esc before each): after the wake-up, whose answers are owed, the first
// command goes after one.
QStringList linesOf(const PhoneSim::Phone &phone)
{
    QStringList lines;
    for (const QByteArray &line : phone.receivedLines())
        if (!AtEngine::IsLineProbe(QString::fromLatin1(line)))
            lines << QString::fromLatin1(line);
    return lines;
}

// The probe for a phone in its USB protocol is a binary frame with no line
// end: a phone in AT mode reads it glued to the "AT" that follows.
const QString UsbProbeThenAt = QString::fromLatin1(QByteArray::fromHex("1701000204108011")) + QStringLiteral("AT");
const QString Esc = QString(QChar(27));

// Once the line is in step, the phone is put in the GSM character set
// first, whatever set it was left in.
const QStringList WakeAndFormat = {"ATE0", "+++", "AT", "AT", "AT", "AT", "AT+CSCS=\"GSM\"", "ATQ0V1", "AT+CMEC=2",
                                   "AT+CMEE=0", "ATE0", "ATE0", "ATE0"};
const QStringList Identification = {
    "AT+CGMI", "AT+CGMM", "AT+CGMR", "AT+CGSN", "AT+CIMI", "AT^SCID", "AT+CPWD=?",
    "ATI0", "ATI1", "ATI2", "ATI3", "ATI4", "ATI5", "ATI6", "ATI7", "ATI8", "ATI9",
    "AT^SBNR=?", "AT^SLNG?", "AT+CREG=2", "AT+CREG?", "AT+COPS=3,2", "AT+COPS?", "AT+CSQ"};
// New-message indications by the option (off by default), then caller id.
const QStringList Indications = {"AT+CNMI=0,0,0,0,1", "AT+CLIP=1"};

} // namespace

class tst_connect : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void connectsAndIdentifies_data();
    void connectsAndIdentifies();
    void unsupportedPhoneClosesTheLink_data();
    void unsupportedPhoneClosesTheLink();
    void silentPhoneLosesTheLinkAtTheSecondProbe_data();
    void silentPhoneLosesTheLinkAtTheSecondProbe();
    void attemptShowsItsProgressWithCancel_data();
    void attemptShowsItsProgressWithCancel();
    void phoneAnsweringOnlyTheEchoStepIsToldTheConnectFailed();
    void phoneMissingOnlyTheFirstProbeIsAccepted();
    void wakeUpAnsweredButCutIsNeverToldToReplug_data();
    void wakeUpAnsweredButCutIsNeverToldToReplug();
    void connectingTwiceToggles();
    void missingPortShowsTextOneHundred();
    void diskCopiesStayLoadedWithAutoLoadRub_data();
    void diskCopiesStayLoadedWithAutoLoadRub();
    void commandLineConnectsAtStart();
    void startConnectsAsSoonAsTheWindowShows();
    void creditMenuFollowsTheOperator_data();
    void creditMenuFollowsTheOperator();
    void connectsThroughTheBridgeProgram();
    void bridgeThatRefusesLeavesTheWindowUsable();
    void connectedWindow();
    void initialPhonebookRead_data();
    void initialPhonebookRead();
    void newMessageIndicationsFollowTheOption_data();
    void newMessageIndicationsFollowTheOption();
    void lateAnswersThroughTheWholeChain_data();
    void lateAnswersThroughTheWholeChain();
    void phoneInNumericResultModeIsBroughtBack();
    void connectsEveryTimeHoweverTheBytesCome_data();
    void connectsEveryTimeHoweverTheBytesCome();

private:
    // A phone of `model` on a pseudo-terminal that COM 3 names, and the
    // main window loaded with COM 3 as its port.
    void setUpPhone(const QString &model);
    bool connectChainEnds(int timeoutMs = 10000);

    std::unique_ptr<LinkFixture::PhoneOnLink> link;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    frmMain *window = nullptr;
};

void tst_connect::init()
{
    // A 40 ms watchdog tick: a one-second probe is 40 ms of silence, room
    // enough for a busy machine to answer from the same process.
    LinkFixture::resetLinkLayer(40);
    Identity::resetForTests();
    SettingsStore::resetForTests();
    ComPorts::resetForTests();
    StringTable::resetForTests();
    TestSupport::freshProgramFolder();
    ConnectHandshake::setStepIntervalMsForTests(30);
    resetCurrentViewForTests();
    PbLoaded.fill(false);
    Shell::InstallServices();
    prompts = std::make_unique<Prompts::ScriptedPrompts>();
}

void tst_connect::cleanup()
{
    delete window;
    window = nullptr;
    link.reset();
    prompts.reset();
}

void tst_connect::setUpPhone(const QString &model)
{
    link = std::make_unique<LinkFixture::PhoneOnLink>(Kind::Serial);
    link->phone.profile() = PhoneSim::ModelProfile::builtIn(model);
    link->phone.setEcho(true); // as a phone after power-on
    ComPorts::setDevicePath(ComNumber, link->pty->slavePath());
    Modulo1::SaveAppSetting(SettingsKeys::Config, QStringLiteral("Porta"), QString::number(ComNumber));
    AppSettings.Speed = 3;
    window = new frmMain;
    window->Form_Load();
}

bool tst_connect::connectChainEnds(int timeoutMs)
{
    // The chain has ended when both one-shot steps have run and no
    // handshake is going on.
    return QTest::qWaitFor(
        [this] { return !window->TimerEcho->isActive() && !window->TimerGetT->isActive() && !HandshakeBusy; },
        timeoutMs);
}

void tst_connect::connectsAndIdentifies_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("modelBefore");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("addressBook");
    QTest::addColumn<int>("baud");
    QTest::newRow("S45") << "s45" << 0 << 5 << "SIEMENS S45" << true << 0;
    // At the pace of a cable, the phone's ERROR to "+++" and its OK to the
    // first probe arrive apart: the late OK must not answer the next command.
    QTest::newRow("S45 at 115200 bit/s") << "s45" << 0 << 5 << "SIEMENS S45" << true << 115200;
    QTest::newRow("S45 at 19200 bit/s") << "s45" << 5 << 5 << "SIEMENS S45" << true << 19200;
    // The x65 phones get "+++" without a wait when they were the model of
    // the last run; the wire sees the same.
    QTest::newRow("S65 after an S65") << "s65" << 22 << 22 << "SIEMENS S65" << true << 115200;
    QTest::newRow("C65 after an S45") << "c65" << 5 << 19 << "SIEMENS C65" << false << 0;
}

void tst_connect::connectsAndIdentifies()
{
    QFETCH(QString, file);
    QFETCH(int, modelBefore);
    QFETCH(int, model);
    QFETCH(QString, node);
    QFETCH(bool, addressBook);
    QFETCH(int, baud);
    PhoneModel = quint8(modelBefore);
    setUpPhone(file);
    link->phone.setBaudRate(baud);

    TestSupport::SoundRecorder sounds;
    AppSettings.Sound = 1;
    Sound::InstallSoundFiles();
    window->Connetti();
    QVERIFY(window->PortaAperta());
    QVERIFY(!window->D25Tree->isEnabled());
    QVERIFY(connectChainEnds());

    QCOMPARE(linesOf(link->phone), WakeAndFormat + Identification + Indications);
    QVERIFY(prompts->shown.isEmpty());
    QVERIFY(Connected);
    // The success sound, once the phone is known to be one the program serves.
    QCOMPARE(sounds.heard, QStringList{QStringLiteral("ok.wav")});
    QCOMPARE(int(PhoneModel), model);
    QCOMPARE(Link::MSComm1().CommPort(), ComNumber);
    QCOMPARE(Link::MSComm1().Settings(), QStringLiteral("115200,N,8,1"));
    QCOMPARE(window->D25Tree->topLevelItem(0)->text(0), node);
    QCOMPARE(window->windowTitle(), Modulo1::AppName() + QStringLiteral("   v1.6 BETA"));
    QCOMPARE(window->BatteryPollTicks, 165);
    QCOMPARE(window->SignalPollTicks, 110);
    QCOMPARE(window->nodeOf(QStringLiteral("RUB_MMC")) != nullptr, addressBook);
    QCOMPARE(window->menuItem(QStringLiteral("mnuRubVRI"))->isVisible(), addressBook);
    QCOMPARE(window->menuItem(QStringLiteral("mnuRubGrp"))->isVisible(), Modulo1::HasCallerGroups());
    QVERIFY(window->isEnabled());
    QVERIFY(window->D25Tree->isEnabled());
    QVERIFY(window->toolbarButton(2)->isEnabled());
    QCOMPARE(window->toolbarButton(2)->toolTip(), QStringLiteral("Disconnect"));
    QCOMPARE(window->sbarPanel(1)->text(), QStringLiteral("Connected to COM3"));
    for (const char *menu : {"mnuTel", "mnuRub", "mnuSMS", "mnuCal", "mnuList", "mnuOpzioni", "mnuHelp"}) {
        const QAction *item = window->menuItem(QString::fromLatin1(menu));
        QVERIFY2(item->isEnabled() || !item->isVisible(), menu); // the reminder menu exists on some models only
    }
    QCOMPARE(window->menuItem(QStringLiteral("mnuCal"))->isVisible(), Modulo1::HasReminderCalendar());
    QVERIFY(PhoneInfo.Identified);
    QVERIFY(PhoneInfo.NetworkRead);
}

void tst_connect::unsupportedPhoneClosesTheLink_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("A50") << "a50" << "Phone not supported (SIEMENS A50)";
    QTest::newRow("C62") << "c62" << "Phone not supported (SIEMENS C62)";
    QTest::newRow("another maker") << "nokia" << "Phone not supported (Nokia Mobile Phones 6310i)";
}

void tst_connect::unsupportedPhoneClosesTheLink()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    PhoneModel = 11; // the user's S55, as config.ini named it
    setUpPhone(file);
    const QString title = window->windowTitle();
    TestSupport::SoundRecorder sounds;
    AppSettings.Sound = 1;
    Sound::InstallSoundFiles();

    window->Connetti();
    QVERIFY(connectChainEnds());

    // No success sound for a phone the program does not serve.
    QVERIFY(sounds.heard.isEmpty());
    QCOMPARE(prompts->shown.size(), 1);
    QCOMPARE(prompts->shown.at(0).text, message);
    QCOMPARE(prompts->shown.at(0).title, QStringLiteral("Marenta Tavix"));
    QCOMPARE(prompts->shown.at(0).icon, Prompts::Icon::Information);
    QVERIFY(!window->PortaAperta());
    QVERIFY(!Connected);
    // The user's model stays, so their settings and group names stay too.
    QCOMPARE(int(PhoneModel), 11);
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(window->sbarPanel(1)->text(), QStringLiteral("Not connected"));
    QCOMPARE(window->toolbarButton(2)->toolTip(), QStringLiteral("Connect"));
    QVERIFY(!linesOf(link->phone).contains(QStringLiteral("AT+CLIP=1")));
}

void tst_connect::silentPhoneLosesTheLinkAtTheSecondProbe_data()
{
    // The status timer ticks once a second; when a tick falls inside a
    // probe's wait (after the first probe's expiry the handshake no longer
    // counts as busy, so the tick takes the disconnected look), the probe
    // still waits for its own silence limit. Ticking every 10 ms puts ticks
    // inside every probe.
    QTest::addColumn<int>("statusTickMs");
    QTest::newRow("status tick as the program's") << 0;
    QTest::newRow("status tick inside every probe") << 10;
}

void tst_connect::silentPhoneLosesTheLinkAtTheSecondProbe()
{
    QFETCH(int, statusTickMs);
    PhoneModel = 5;
    setUpPhone(QStringLiteral("s45"));
    link->phone.setSilent(true);
    if (statusTickMs > 0)
        window->Timer1->setInterval(statusTickMs);
    // No wait of this chain lasts a second at the test's tick: one that
    // lasts ten (more than a busy machine makes of a second) is stuck, and
    // is cancelled as a user would, so the test fails instead of hanging.
    bool stuck = false;
    QElapsedTimer busyFor;
    busyFor.start();
    QTimer rescue;
    connect(&rescue, &QTimer::timeout, this, [&] {
        if (!AtEngine::Busy())
            busyFor.start();
        else if (busyFor.elapsed() > 10000) {
            stuck = true;
            WaitWindow::pAnnulla_Click();
            busyFor.start();
        }
    });
    rescue.start(50);

    window->Connetti();
    QVERIFY(connectChainEnds());
    QVERIFY2(!stuck, "a probe's wait did not end by its silence limit");

    QCOMPARE(prompts->messages(), QStringList({Txt(100)}));
    QCOMPARE(prompts->shown.at(0).icon, Prompts::Icon::Critical);
    QCOMPARE(prompts->shown.at(0).title, QStringLiteral("Marenta S45"));
    QVERIFY(!window->PortaAperta());
    QVERIFY(!Connected);
    // "+++" and two probes went out before the link was dropped; after the
    // first, unanswered, the probe for a phone in its USB protocol. The echo
    // step's "ATE0" unanswered, Esc goes out first for a phone that may sit
    // at its prompt: a phone at commands finds it before the next line.
    QCOMPARE(linesOf(link->phone), QStringList({"ATE0", Esc + "+++", "AT", "AT^SQWE=1", UsbProbeThenAt}));
    QVERIFY(window->isEnabled());
    QCOMPARE(window->sbarPanel(1)->text(), QStringLiteral("Not connected"));
}

void tst_connect::attemptShowsItsProgressWithCancel_data()
{
    TestSupport::addShotLanguages();
}

void tst_connect::attemptShowsItsProgressWithCancel()
{
    // No phone answers: the window waits behind the wait window, which
    // names the link and the attempt and offers Cancel; Cancel (a click)
    // closes the link at once, without the box of a failed connect: the
    // only word is that the attempt was cancelled.
    QFETCH(int, language);
    QFETCH(QString, suffix);
    LangBase = StringTable::BaseOf(StringTable::Language(language));
    PhoneModel = 5;
    setUpPhone(QStringLiteral("s45"));
    // A probe of half a second of silence: the click 20 ms after "AT" comes
    // long before it runs out, however busy the machine.
    Watchdog::setTickMsForTests(500);
    InstallWaitWindow();
    link->phone.setSilent(true);
    QStringList progress;
    bool cancelShown = false;
    bool windowDisabled = false;
    QString shot;
    QElapsedTimer sinceCancel;
    qint16 hitsAtCancel = -1;
    connect(&link->phone, &PhoneSim::Phone::lineReceived, this, [&](const QByteArray &line) {
        frmWait *wait = CurrentWaitWindow();
        if (line != "AT" || !wait)
            return;
        progress << wait->labCosa->text();
        if (progress.size() == 1) {
            cancelShown = wait->pAnnulla->isVisible();
            windowDisabled = !window->isEnabled();
            shot = TestSupport::saveWindowShot(wait, QStringLiteral("connect_attempt_%1.png").arg(suffix));
            QTimer::singleShot(20, wait, [wait, &sinceCancel, &hitsAtCancel] {
                sinceCancel.start();
                hitsAtCancel = TimeoutHits;
                TestSupport::giveCancel(wait);
            });
        }
    });

    window->Connetti();
    QVERIFY(connectChainEnds());
    const qint64 cancelMs = sinceCancel.elapsed();

    const QString port = QStringLiteral("COM%1").arg(ComNumber);
    QCOMPARE(progress, QStringList{Txt(896).arg(port).arg(1).arg(4)});
    // Nothing after Cancel: no probe for a phone in its USB protocol, no
    // second attempt.
    QCOMPARE(linesOf(link->phone), QStringList({"ATE0", Esc + "+++", "AT"}));
    QVERIFY(cancelShown);
    QVERIFY(windowDisabled);
    QVERIFY(!shot.isEmpty());
    // At once: the probe's wait ended at the click, before its own clock,
    // the watchdog, ran out (and well within seconds).
    QCOMPARE(TimeoutHits, hitsAtCancel);
    QVERIFY2(cancelMs < 5000, qPrintable(QString::number(cancelMs)));
    QCOMPARE(prompts->messages(), QStringList{Txt(924)});
    QVERIFY(!window->PortaAperta());
    QVERIFY(!Connected);
    QVERIFY(!WaitWindow::IsShown());
    QVERIFY(window->isEnabled());
    QCOMPARE(window->sbarPanel(1)->text(), Txt(78));
}

void tst_connect::phoneAnsweringOnlyTheEchoStepIsToldTheConnectFailed()
{
    setUpPhone(QStringLiteral("s45"));
    // Silent from the second line on: only the echo step's "ATE0" is answered.
    // The probes' time-outs warn of nothing while the connect runs; the one
    // box says that it failed.
    connect(&link->phone, &PhoneSim::Phone::lineReceived, this, [this] {
        if (link->phone.receivedLines().size() == 2)
            link->phone.setSilent(true);
    });

    window->Connetti();
    QVERIFY(connectChainEnds());

    QCOMPARE(prompts->messages(), QStringList({Txt(100)}));
    QVERIFY(!window->PortaAperta());
    QVERIFY(!Connected);
    QCOMPARE(linesOf(link->phone), QStringList({"ATE0", "+++", "AT", Esc + "AT^SQWE=1", UsbProbeThenAt, "AT"}));
}

void tst_connect::phoneMissingOnlyTheFirstProbeIsAccepted()
{
    setUpPhone(QStringLiteral("s45"));
    link->phone.script("AT", QByteArray(), 1);

    window->Connetti();
    QVERIFY(connectChainEnds());

    QVERIFY(prompts->shown.isEmpty());
    QVERIFY(Connected);
    QCOMPARE(int(PhoneModel), 5);
    QVERIFY(linesOf(link->phone).endsWith(QStringLiteral("AT+CLIP=1")));
}

void tst_connect::wakeUpAnsweredButCutIsNeverToldToReplug_data()
{
    // How many of the four wake-up probes get their whole OK; the answers
    // to the others stop after "\r\nO", as on a line cut inside them.
    QTest::addColumn<int>("answeredProbes");
    QTest::newRow("the last answer cut") << 3;
    QTest::newRow("the last two answers cut") << 2;
    QTest::newRow("only the first answered") << 1;
}

void tst_connect::wakeUpAnsweredButCutIsNeverToldToReplug()
{
    // The phone answers the echo step and the "+++" line (ERROR: it is at
    // commands) and some probes, and never finishes the last: the cable
    // reaches it, so the box says the phone answered (text 1340) and never
    // to unplug the cable.
    QFETCH(int, answeredProbes);
    setUpPhone(QStringLiteral("s45"));
    int probes = 0;
    connect(&link->phone, &PhoneSim::Phone::lineReceived, this, [&](const QByteArray &line) {
        if (line == "AT" && ++probes > answeredProbes)
            link->phone.script("AT", QByteArray("\r\nO")); // this probe's answer cut
    });

    window->Connetti();
    QVERIFY(connectChainEnds());

    const QStringList shown = prompts->messages();
    QVERIFY2(shown.size() == 1, qPrintable(shown.join(u'|')));
    QVERIFY2(shown.first().startsWith(Txt(1340)), qPrintable(shown.first()));
    QVERIFY2(!shown.first().contains(Txt(100)), qPrintable(shown.first()));
    QVERIFY(!Connected);
    // Nothing after the wake-up: no line check, no command on a guess.
    QCOMPARE(linesOf(link->phone), QStringList({"ATE0", "+++", "AT", "AT", "AT", "AT"}));
}

void tst_connect::connectingTwiceToggles()
{
    setUpPhone(QStringLiteral("s45"));
    window->Connetti();
    QVERIFY(connectChainEnds());
    QVERIFY(Connected);

    window->Connetti();

    QVERIFY(!window->PortaAperta());
    QVERIFY(!Connected);
    QVERIFY(prompts->shown.isEmpty());
    QCOMPARE(window->sbarPanel(1)->text(), QStringLiteral("Not connected"));
    QCOMPARE(window->toolbarButton(2)->toolTip(), QStringLiteral("Connect"));
    QVERIFY(!window->TimerEcho->isActive());
    QVERIFY(!Watchdog::IsArmed());

    // And a third time connects again.
    link->phone.clearReceived();
    window->Connetti();
    QVERIFY(connectChainEnds());
    QVERIFY(Connected);
    QVERIFY(linesOf(link->phone).endsWith(QStringLiteral("AT+CLIP=1")));
}

void tst_connect::missingPortShowsTextOneHundred()
{
    setUpPhone(QStringLiteral("s45"));
    PhoneModel = 5;
    Link::MSComm1().setCommPort(7); // nothing is mapped to COM 7

    window->Connetti();

    QCOMPARE(prompts->messages(), QStringList({Txt(100)}));
    QCOMPARE(prompts->shown.at(0).icon, Prompts::Icon::Critical);
    QCOMPARE(prompts->shown.at(0).title, QStringLiteral("Marenta S45"));
    QVERIFY(!window->PortaAperta());
    QVERIFY(!window->TimerEcho->isActive());
    QVERIFY(!Watchdog::IsArmed());
    for (const char *menu : {"mnuTel", "mnuRub", "mnuSMS", "mnuOpzioni", "mnuHelp"})
        QVERIFY2(window->menuItem(QString::fromLatin1(menu))->isEnabled(), menu);
    QVERIFY(window->D25Tree->isEnabled());
    QVERIFY(window->toolbarButton(2)->isEnabled());
    QVERIFY(link->phone.receivedLines().isEmpty());
}

void tst_connect::diskCopiesStayLoadedWithAutoLoadRub_data()
{
    QTest::addColumn<int>("autoLoadRub");
    QTest::newRow("option on") << 1;
    QTest::newRow("option off") << 0;
}

void tst_connect::diskCopiesStayLoadedWithAutoLoadRub()
{
    QFETCH(int, autoLoadRub);
    setUpPhone(QStringLiteral("s45"));
    AppSettings.AutoLoadRub = quint8(autoLoadRub);
    PbLoaded.fill(true); // the phonebooks loaded from "Kalo.rub" at start
    CallListLoaded.fill(true);
    PhoneInfo.BatteryRead = true;
    PhoneInfo.NetworkRead = true;
    PhoneInfo.Identified = true;

    window->Connetti();

    for (int i = 0; i < 5; ++i)
        QCOMPARE(PbLoaded[i], autoLoadRub == 1);
    // The phone's other data are read anew either way.
    QVERIFY(!CallListLoaded[0] && !CallListLoaded[1] && !CallListLoaded[2]);
    QVERIFY(!PhoneInfo.BatteryRead);
    QVERIFY(!PhoneInfo.NetworkRead);
    QVERIFY(!PhoneInfo.Identified);
    QVERIFY(connectChainEnds());
}

void tst_connect::commandLineConnectsAtStart()
{
    // The main window's start connects when AutoConnect is set (the "-c"
    // command line does the same).
    AppSettings.AutoConnect = 1;
    setUpPhone(QStringLiteral("s45"));
    QVERIFY(window->PortaAperta());
    QVERIFY(connectChainEnds());
    QVERIFY(Connected);
    QCOMPARE(int(PhoneModel), 5);
}

void tst_connect::startConnectsAsSoonAsTheWindowShows()
{
    // Started to connect, with the real step interval: the main window's
    // start lists the serial ports once, and the first command (the echo
    // step's "ATE0") goes out right after the window shows, before a timer
    // of 300 ms started at the showing fires (timers fire in the order they
    // fall due, however late a busy machine runs them). The handshake
    // still gives the phone a whole step interval of silence before "+++".
    ConnectHandshake::setStepIntervalMsForTests(1000);
    AppSettings.AutoConnect = 1;
    link = std::make_unique<LinkFixture::PhoneOnLink>(Kind::Serial);
    link->phone.profile() = PhoneSim::ModelProfile::builtIn(QStringLiteral("s45"));
    link->phone.setEcho(true);
    ComPorts::setDevicePath(ComNumber, link->pty->slavePath());
    Modulo1::SaveAppSetting(SettingsKeys::Config, QStringLiteral("Porta"), QString::number(ComNumber));
    AppSettings.Speed = 3;
    const int listingsBefore = ComPorts::SystemListings();

    window = new frmMain;
    QElapsedTimer sinceShown;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setInterval(300);
    struct OnShow : QObject {
        std::function<void()> act;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Show && act)
                std::exchange(act, nullptr)();
            return false;
        }
    } onShow;
    onShow.act = [&] {
        sinceShown.start();
        deadline.start();
    };
    window->installEventFilter(&onShow);
    qint64 echoAt = -1;
    qint64 handshakeAt = -1;
    bool echoBeforeDeadline = false;
    connect(window->TimerEcho, &QTimer::timeout, this, [&] {
        echoAt = sinceShown.elapsed();
        echoBeforeDeadline = deadline.isActive();
    });
    connect(window->TimerGetT, &QTimer::timeout, this, [&] { handshakeAt = sinceShown.elapsed(); });

    window->Form_Load();
    QVERIFY(window->PortaAperta());
    QVERIFY(connectChainEnds(20000));
    QVERIFY(Connected);
    QVERIFY(sinceShown.isValid());
    QVERIFY2(echoBeforeDeadline, qPrintable(QStringLiteral("the first command %1 ms after the window showed").arg(echoAt)));
    QCOMPARE(linesOf(link->phone).value(0), QStringLiteral("ATE0"));
    QVERIFY2(handshakeAt - echoAt >= 1000, qPrintable(QStringLiteral("%1 ms before \"+++\"").arg(handshakeAt - echoAt)));
    QCOMPARE(linesOf(link->phone).value(1), QStringLiteral("+++"));
    QCOMPARE(ComPorts::SystemListings() - listingsBefore, 1);
}

void tst_connect::creditMenuFollowsTheOperator_data()
{
    QTest::addColumn<QByteArray>("operatorCode");
    QTest::addColumn<bool>("visible");
    QTest::newRow("prepaid operator") << QByteArray("22288") << true;
    QTest::newRow("another operator") << QByteArray("22201") << false;
}

void tst_connect::creditMenuFollowsTheOperator()
{
    QFETCH(QByteArray, operatorCode);
    QFETCH(bool, visible);
    setUpPhone(QStringLiteral("s45"));
    link->phone.profile().setValue("operator", operatorCode);

    window->Connetti();
    QVERIFY(connectChainEnds());

    QCOMPARE(window->menuItem(QStringLiteral("mnuTCredito"))->isVisible(), visible);
    QCOMPARE(window->menuItem(QStringLiteral("mnuTS3"))->isVisible(), visible);
}

void tst_connect::connectsThroughTheBridgeProgram()
{
    // The IrDA link as the program runs it: the connect command starts
    // "pentoirda" from the program folder, which relays the standard port
    // 127.0.0.1:39993 to the serial device chosen for IrDA.
    if (GestioneProcesso::IsListeningLocally(Link::bridgePort()))
        QSKIP("another program listens on the bridge's port");
    const QString bridge = TestSupport::buildFile(QStringLiteral("pentoirda/pentoirda"));
    if (!QFile::exists(bridge))
        QSKIP("the bridge program is not built");
    setUpPhone(QStringLiteral("s45"));
    QVERIFY(QFile::link(bridge, QDir(qEnvironmentVariable("MARENTIX_HOME")).filePath(QStringLiteral("pentoirda"))));
    ComPorts::setIrdaDevice(link->pty->slavePath());
    IrDAMode = 1;
    const auto stopBridge = qScopeGuard([] {
        const qint64 pid = GestioneProcesso::LastStarted().pid;
        if (pid > 0 && ::kill(pid_t(pid), SIGTERM) == 0)
            (void)QTest::qWaitFor([pid] { return ::kill(pid_t(pid), 0) != 0; }, 5000);
    });

    window->Connetti();
    QVERIFY(GestioneProcesso::LastStarted().pid > 0);
    QVERIFY(connectChainEnds(20000));

    QVERIFY(prompts->shown.isEmpty());
    QVERIFY(Connected);
    QCOMPARE(int(PhoneModel), 5);
    // The bridge adds its own hops to the echo step's answer: on a busy
    // machine it may come after the step's tick, and the connect then
    // leads "+++" with an Esc, for a phone that might be at its prompt
    // (one at commands takes it as nothing). Either is right.
    QStringList lines = linesOf(link->phone);
    if (lines.size() > 1 && lines.at(1) == Esc + QStringLiteral("+++"))
        lines[1] = QStringLiteral("+++");
    QCOMPARE(lines, WakeAndFormat + Identification + Indications);
    QCOMPARE(window->sbarPanel(1)->text(), QStringLiteral("Connected to IrDA"));

    // Closing the link leaves the bridge running, as the next connection
    // finds it.
    window->Connetti();
    QVERIFY(!window->PortaAperta());
    QCOMPARE(::kill(pid_t(GestioneProcesso::LastStarted().pid), 0), 0);
}

void tst_connect::bridgeThatRefusesLeavesTheWindowUsable()
{
    // No bridge program to start and nothing listening: the connection is
    // refused after the connect command has already counted it as open.
    setUpPhone(QStringLiteral("s45"));
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    Link::setBridgePort(port);
    IrDAMode = 1;

    window->Connetti();
    QVERIFY(connectChainEnds());

    // Refused at once (text 100) or while the echo step waited: either way
    // the link is closed and the window usable.
    QVERIFY(prompts->messages().isEmpty() || prompts->messages() == QStringList{Txt(100)});
    QVERIFY(!window->PortaAperta());
    QVERIFY(!Connected);
    QVERIFY(window->D25Tree->isEnabled());
    QVERIFY(window->toolbarButton(2)->isEnabled());
    QVERIFY(window->menuItem(QStringLiteral("mnuTel"))->isEnabled());
    QCOMPARE(window->sbarPanel(1)->text(), QStringLiteral("Not connected"));
    QVERIFY(link->phone.receivedLines().isEmpty());
}

void tst_connect::connectedWindow()
{
    // The window a user sees once the S45 has answered; saved for a look
    // when MARENTIX_SCREENSHOT_DIR names a folder.
    setUpPhone(QStringLiteral("s45"));
    window->resize(900, 600);
    window->Connetti();
    QVERIFY(connectChainEnds());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QPixmap shot = window->grab();
    QVERIFY(!shot.isNull());
    QCOMPARE(window->D25Tree->topLevelItem(0)->text(0), QStringLiteral("SIEMENS S45"));
    const QString folder = qEnvironmentVariable("MARENTIX_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QVERIFY(shot.save(QDir(folder).filePath(QStringLiteral("marentix-connected-s45.png"))));
}

void tst_connect::initialPhonebookRead_data()
{
    QTest::addColumn<int>("autoGetRub");
    QTest::newRow("option on") << 1;
    QTest::newRow("option off") << 0;
}

void tst_connect::initialPhonebookRead()
{
    QFETCH(int, autoGetRub);
    PhonebookStore::resetForTests();
    setUpPhone(QStringLiteral("s45"));
    AppSettings.AutoGetRub = quint8(autoGetRub);
    PhoneSim::SimPhonebookEntry anna;
    anna.number = QStringLiteral("+393471234567");
    anna.type = 145;
    anna.name = QStringLiteral("Anna");
    PhoneSim::phonebooksOf(link->phone).memory("SM").entries.insert(1, anna);

    window->Connetti();
    QVERIFY(connectChainEnds(20000));

    // After the identification, the four memories in turn, each selected,
    // sized and read whole under UCS2 (the phone's character sets asked
    // once), then the service centre for the phonebooks' working copy
    // "tmp.rub", and the S45's address book slot by slot; then the caller
    // id is switched on.
    QStringList reads;
    if (autoGetRub) {
        const QList<QPair<QString, int>> memories = {{"SM", 250}, {"FD", 10}, {"ME", 100}, {"ON", 3}};
        for (const auto &[code, last] : memories) {
            reads << "AT+CPBS=" + code << "AT+CPBS?" << "AT+CPBR=?";
            if (code == u"SM")
                reads << "AT+CSCS=?";
            reads << "AT+CSCS=\"UCS2\"" << QStringLiteral("AT+CPBR=1,%1").arg(last) << "AT+CSCS=\"GSM\"";
        }
        reads << QStringLiteral("AT+CSCA?");
        for (int slot = 0; slot <= 500; ++slot)
            reads << QStringLiteral("AT^SBNR=\"vcf\",%1").arg(slot);
    }
    QCOMPARE(linesOf(link->phone), WakeAndFormat + Identification + reads + Indications);
    for (int memory = 0; memory < PbMemoryCount; ++memory)
        QCOMPARE(PbLoaded[memory], autoGetRub == 1);
    QCOMPARE(Phonebooks[MemorySim][1].Nome, autoGetRub ? QStringLiteral("Anna") : QString());
    QCOMPARE(QFile::exists(Modulo1::PbReadAllCopyPath()), autoGetRub == 1);
}


void tst_connect::newMessageIndicationsFollowTheOption_data()
{
    QTest::addColumn<int>("autoNotSms");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("checked");
    QTest::newRow("on") << 1 << false << "AT+CNMI=1,1,0,0,1" << true;
    QTest::newRow("off") << 0 << false << "AT+CNMI=0,0,0,0,1" << false;
    // A refusal leaves the check mark as it was.
    QTest::newRow("on, refused") << 1 << true << "AT+CNMI=1,1,0,0,1" << false;
}

void tst_connect::newMessageIndicationsFollowTheOption()
{
    QFETCH(int, autoNotSms);
    QFETCH(bool, refused);
    QFETCH(QString, command);
    QFETCH(bool, checked);
    setUpPhone(QStringLiteral("s45"));
    AppSettings.AutoNotSMS = quint8(autoNotSms);
    if (refused)
        link->phone.script(command.toLatin1(), QByteArray("\r\nERROR\r\n"));
    QAction *item = window->menuItem(QStringLiteral("mnuSMSNotifica"));
    item->setChecked(false);

    window->Connetti();
    QVERIFY(connectChainEnds());

    QVERIFY(Connected);
    const QStringList lines = linesOf(link->phone);
    QCOMPARE(lines.mid(lines.size() - 2), (QStringList{command, "AT+CLIP=1"}));
    QCOMPARE(item->isChecked(), checked);

    // The menu item switches them off again, and its mark follows the phone.
    // (The item is enabled with the link by the status timer.)
    if (checked) {
        item->setEnabled(true);
        item->trigger();
        QVERIFY(linesOf(link->phone).endsWith(QStringLiteral("AT+CNMI=0,0,0,0,1")));
        QVERIFY(!item->isChecked());
    }
}

void tst_connect::lateAnswersThroughTheWholeChain_data()
{
    // Reply delays of 300, 500, 1100 and 2000 ms against the program's
    // one-second watchdog tick, scaled to a 50 ms tick: the same counts,
    // twenty times as fast.
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("mustIdentify");
    QTest::newRow("300 ms") << 15 << true;
    QTest::newRow("500 ms") << 25 << true;
    QTest::newRow("1100 ms") << 55 << true;
    // Two seconds: every one-second probe times out, the watchdog may drop
    // the link; whatever happens, no answer is taken for another's.
    QTest::newRow("2000 ms") << 100 << false;
}

void tst_connect::lateAnswersThroughTheWholeChain()
{
    QFETCH(int, delayMs);
    QFETCH(bool, mustIdentify);
    constexpr int TickMs = 50;
    Watchdog::setTickMsForTests(TickMs);
    ConnectHandshake::setStepIntervalMsForTests(TickMs);
    PhonebookStore::resetForTests();
    setUpPhone(QStringLiteral("s45"));
    link->phone.setReplyDelay(delayMs);
    AppSettings.AutoGetRub = 1;
    PhoneSim::SimPhonebooks &books = PhoneSim::phonebooksOf(link->phone);
    for (int n = 1; n <= 12; ++n)
        books.memory("SM").entries.insert(n, {QStringLiteral("+39347000%1").arg(n, 4, 10, QChar(u'0')), 145,
                                             QStringLiteral("Contact %1").arg(n)});
    books.memory("FD").refuseWrite = true;

    window->Connetti();
    QVERIFY(connectChainEnds(120000));

    if (!mustIdentify && (!Connected || PhoneModel != 5)) {
        // The link was given up: nothing read from it may be wrong.
        QVERIFY(PhoneInfo.Model.isEmpty() || PhoneInfo.Model == QLatin1String("S45"));
        QVERIFY(PhoneInfo.Imei.isEmpty() || PhoneInfo.Imei == QLatin1String("350066012345671"));
        return;
    }
    QCOMPARE(int(PhoneModel), 5);
    QCOMPARE(PhoneInfo.Manufacturer, QStringLiteral("SIEMENS"));
    QCOMPARE(PhoneInfo.Model, QStringLiteral("S45"));
    QCOMPARE(PhoneInfo.Firmware, QStringLiteral("21"));
    QCOMPARE(PhoneInfo.Imei, QStringLiteral("350066012345671"));
    QCOMPARE(PhoneInfo.Imsi, QStringLiteral("222015501234567"));
    QCOMPARE(PhoneInfo.SimCardId, QStringLiteral("8939010000123456789")); // the reading drops the last digit
    // The full SIM read whole.
    QVERIFY(PbLoaded[MemorySim]);
    QCOMPARE(int(PbUsed[MemorySim]), 12);
    for (int n = 1; n <= 12; ++n)
        QCOMPARE(Phonebooks[MemorySim][n].Nome, QStringLiteral("Contact %1").arg(n));

    // Five writes in a row, one of them refused: each outcome is its own.
    struct Write { int memory; int location; const char *name; bool accepted; };
    const Write writes[] = {{MemorySim, 20, "Anna", true}, {MemorySim, 21, "Bruno", true}, {MemoryFixedDialling, 1, "Carla", false},
                            {MemorySim, 22, "Dario", true}, {MemorySim, 23, "Elena", true}};
    for (const Write &w : writes) {
        const bool done = Modulo1::WritePhonebookEntry(w.memory, QString::number(w.location), QString::fromLatin1(w.name),
                                                       QStringLiteral("+393470001111"), false, true);
        QCOMPARE(done, w.accepted);
        QCOMPARE(Phonebooks[w.memory][w.location].Nome, w.accepted ? QString::fromLatin1(w.name) : QString());
        if (w.accepted)
            QCOMPARE(books.memory("SM").entries.value(w.location).name, QString::fromLatin1(w.name));
    }
}

void tst_connect::phoneInNumericResultModeIsBroughtBack()
{
    setUpPhone(QStringLiteral("s45"));
    link->phone.setVerbose(false);
    window->Connetti();
    QVERIFY(connectChainEnds());
    QVERIFY(Connected);
    QCOMPARE(int(PhoneModel), 5);
    QVERIFY(link->phone.verbose());
    QCOMPARE(PhoneInfo.Model, QStringLiteral("S45"));
}

void tst_connect::connectsEveryTimeHoweverTheBytesCome_data()
{
    QTest::addColumn<int>("replyDelayMs");
    QTest::addColumn<bool>("cut");
    for (const int delay : {0, 40}) {
        QTest::addRow("%d ms, paced at 19200 bit/s", delay) << delay << false;
        QTest::addRow("%d ms, cut at random", delay) << delay << true;
    }
}

void tst_connect::connectsEveryTimeHoweverTheBytesCome()
{
    // The phone answers as a real one does (its reply delay, the final
    // result's CR LF a moment apart), its bytes paced at the line's speed
    // or cut at random into small pieces. A normal phone, one refusing to
    // set S7, one refusing S7 and S10, and one taking the Esc before the
    // probe as nothing are connected twice each: every connect succeeds,
    // and where the phones differ, from the echo step's line through the
    // wake-up and the line check to the first command after it, one that
    // refuses the probe or ignores the Esc takes no longer than a normal one
    // but for the few lines more it is sent (0.3 s at the most, on the
    // phone's clock). A refusal waited out would cost the probe's limit of
    // six ticks.
    QFETCH(int, replyDelayMs);
    QFETCH(bool, cut);
    PhoneModel = 5;
    setUpPhone(QStringLiteral("s45"));
    Watchdog::setTickMsForTests(250);
    PhoneSim::Phone &phone = link->phone;
    std::unique_ptr<LinkFixture::RandomCuts> cuts;
    if (cut)
        cuts = std::make_unique<LinkFixture::RandomCuts>(phone);

    // The phone's clock: when it took the echo step's line, and the first
    // command after the line check.
    QElapsedTimer phoneClock;
    phoneClock.start();
    qint64 firstLineMs = -1;
    qint64 checkedMs = -1;
    connect(&phone, &PhoneSim::Phone::lineReceived, this, [&](const QByteArray &line) {
        if (line == "ATE0" && firstLineMs < 0)
            firstLineMs = phoneClock.elapsed();
        if (line == "ATQ0V1" && checkedMs < 0) {
            checkedMs = phoneClock.elapsed();
            // The identification that follows is the same for every phone
            // here: it goes fast.
            phone.setReplyDelay(0);
            phone.setBaudRate(0);
            phone.setFinalSplit(-1);
        }
    });

    using SParameters = PhoneSim::Phone::SParameters;
    struct Kind {
        const char *name;
        SParameters sParameters;
        QList<int> refused;
        bool escIgnored;
    };
    const QList<Kind> kinds = {{"normal", SParameters::Standard, {}, false},
                               {"refusing S7", SParameters::Refused, {7}, false},
                               {"refusing S7 and S10", SParameters::Refused, {7, 10}, false},
                               {"taking the Esc as nothing", SParameters::Standard, {}, true}};
    constexpr int Connects = 2;
    qint64 slowestNormalMs = 0;
    for (const Kind &kind : kinds) {
        for (int attempt = 1; attempt <= Connects; ++attempt) {
            const QString what = QStringLiteral("%1, connect %2").arg(QLatin1String(kind.name)).arg(attempt);
            // The phone as after power-on, answering as a real one.
            phone.resetToDefaults();
            phone.clearScripts();
            phone.clearReceived();
            phone.setReplyDelay(replyDelayMs);
            phone.setFinalSplit(PhoneSim::Phone::RealFinalSplitMs);
            phone.setBaudRate(cut ? 0 : 19200);
            phone.setSParameters(kind.sParameters, kind.refused);
            if (kind.escIgnored)
                phone.script(Esc.toLatin1(), QByteArray(), -1);
            firstLineMs = checkedMs = -1;

            window->Connetti();
            QVERIFY2(connectChainEnds(30000), qPrintable(what));
            QVERIFY2(prompts->shown.isEmpty(), qPrintable(what + QStringLiteral(": ") + prompts->messages().join(u'|')));
            QVERIFY2(Connected && PhoneInfo.Identified, qPrintable(what));
            QVERIFY2(linesOf(phone).endsWith(QStringLiteral("AT+CLIP=1")), qPrintable(what));
            QVERIFY2(firstLineMs >= 0 && checkedMs > firstLineMs, qPrintable(what));
            const qint64 tookMs = checkedMs - firstLineMs;
            if (kind.sParameters == SParameters::Standard && !kind.escIgnored)
                slowestNormalMs = qMax(slowestNormalMs, tookMs);
            else
                QVERIFY2(tookMs <= slowestNormalMs + 300,
                         qPrintable(QStringLiteral("%1: %2 ms, a normal phone %3 ms").arg(what).arg(tookMs).arg(slowestNormalMs)));
            QCOMPARE(TimeoutHits, qint16(0));
            // Disconnected again for the next one.
            window->Connetti();
            QVERIFY(!window->PortaAperta());
        }
    }
}

QTEST_MAIN(tst_connect)
#include "tst_connect.moc"
#include "user_clicks.h"
