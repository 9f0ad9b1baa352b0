// The AT engine against the simulated phone, over a pseudo-terminal (the
// serial port) and over TCP (the IrDA bridge socket): reply shaping, the
// special results, refusals, Cancel, the watchdog's strikes and dialling;
// and the reason a quiet read tells when it stopped.

#include "link_fixture.h"

#include "core/debug_log.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/indications.h"
#include "link/line_probe.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "link/wait_window.h"
#include "platform/serial_port.h"
#include "platform/tcp_link.h"
#include "platform/user_prompts.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <utility>

using namespace LinkFixture;
using PhoneSim::Phone;

namespace {

QString logText()
{
    QFile file(Debug::LogFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

const QByteArray CtrlZ(1, char(26));

// The start of the engine's line probe, "ATS7=<value>S7?".
const QByteArray ProbeStart("ATS7=");

// A command goes unanswered (a delete: it never goes again on a guess), and
// so does the line probe before the next command, which is not sent: the
// line stays out of step, that probe owed its answer. (The phone refuses
// the Esc line before the probe, which may be the probe's refusal: the
// probe on S10 goes out too, and goes unanswered as well.) Returns the
// probe's line as the phone took it.
QByteArray leaveProbeUnanswered(PhoneOnLink &link)
{
    link.phone.script("AT+CMGD=1", QByteArray());
    link.phone.script("ATS", QByteArray(), 2, Phone::Match::Prefix);
    [&link] {
        QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CMGD=1"), 2, true).outcome, AtOutcome::Timeout);
        QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 2, true).outcome, AtOutcome::Timeout);
        QVERIFY(!link.phone.receivedLines().contains("AT+CGMI"));
        QVERIFY(AtEngine::LateReplies() > 0);
    }();
    for (const QByteArray &line : link.phone.receivedLines())
        if (line.startsWith(ProbeStart))
            return line;
    return {};
}

} // namespace

class tst_at_engine : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void replies_data();
    void replies();
    void echoOfTheCommandIsDropped_data();
    void echoOfTheCommandIsDropped();
    void chunksReloadTheSilenceLimit_data();
    void chunksReloadTheSilenceLimit();
    void silentPhoneTimesOutWithThePartialText_data();
    void silentPhoneTimesOutWithThePartialText();
    void silenceStandsUntilThePhoneIsHeard_data();
    void silenceStandsUntilThePhoneIsHeard();
    void closedLinkGivesEmptyAndWritesNothing_data();
    void closedLinkGivesEmptyAndWritesNothing();
    void noWaitResults_data();
    void noWaitResults();
    void loneCtrlZ_data();
    void loneCtrlZ();
    void promptThenData_data();
    void promptThenData();
    void commandsCarryingLineBreaksAreRefused_data();
    void commandsCarryingLineBreaksAreRefused();
    void nestedCallIsRefused_data();
    void nestedCallIsRefused();
    void cancel_data();
    void cancel();
    void cancelWinsOverAnOkInTheSamePump_data();
    void cancelWinsOverAnOkInTheSamePump();
    void cancelBeforeADialIsKept();
    void watchdogStrikes_data();
    void watchdogStrikes();
    void probesSilenceIsAStrikeOnAHeldUpMachine_data();
    void probesSilenceIsAStrikeOnAHeldUpMachine();
    void secondStrikeOfACommandWarns_data();
    void secondStrikeOfACommandWarns();
    void lateProbeAnswerIsNoReply_data();
    void lateProbeAnswerIsNoReply();
    void refusalAfterTheLateReplyAnswersTheProbe_data();
    void refusalAfterTheLateReplyAnswersTheProbe();
    void readBegunDuringTheProbeKeepsItsLimit_data();
    void readBegunDuringTheProbeKeepsItsLimit();
    void lateRefusalBeforeTheProbesAnswerIsNotTheProbes_data();
    void lateRefusalBeforeTheProbesAnswerIsNotTheProbes();
    void probeAnswerLookalikesAreReplyText_data();
    void probeAnswerLookalikesAreReplyText();
    void readNotBegunMeetsSilenceAtTheFirstAnswerWait_data();
    void readNotBegunMeetsSilenceAtTheFirstAnswerWait();
    void begunAnswerPausingWithinTheFirstAnswerWaitIsTakenWhole_data();
    void begunAnswerPausingWithinTheFirstAnswerWaitIsTakenWhole();
    void pauseInsideAnAnswerIsASilence_data();
    void pauseInsideAnAnswerIsASilence();
    void noLimitEndsEarly_data();
    void noLimitEndsEarly();
    void anAnswerInStepForgivesTheStrikes_data();
    void anAnswerInStepForgivesTheStrikes();
    void latePollAnswerNeverSwallowsTheNextCommand_data();
    void latePollAnswerNeverSwallowsTheNextCommand();
    void silenceAfterAMinuteLateAnswerIsToldInSeconds_data();
    void silenceAfterAMinuteLateAnswerIsToldInSeconds();
    void firstDataStopsTheConnectWatchdog_data();
    void firstDataStopsTheConnectWatchdog();
    void watchdogStoppedInsideTheWait_data();
    void watchdogStoppedInsideTheWait();
    void linkClosingEndsTheWait_data();
    void linkClosingEndsTheWait();
    void quietReadsTellTheirFirstStop_data();
    void quietReadsTellTheirFirstStop();
    void serialDialReturnsAtOnceOrBeforeTheTimeOut();
    void serialCallProgressGoesToLastResult_data();
    void serialCallProgressGoesToLastResult();
    void socketDialResults_data();
    void socketDialResults();

private:
    static void addLinkRows(const std::function<void(Kind, const QByteArray &)> &rows);
};

void tst_at_engine::init()
{
    resetLinkLayer();
    TestSupport::freshProgramFolder();
    LangBase = StringTable::BaseOf(StringTable::English);
}

void tst_at_engine::addLinkRows(const std::function<void(Kind, const QByteArray &)> &rows)
{
    for (Kind kind : {Kind::Serial, Kind::Socket})
        rows(kind, nameOf(kind));
}

void tst_at_engine::replies_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("phoneSays");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<AtOutcome>("outcome");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<int>("indications");

    addLinkRows([](Kind k, const QByteArray &n) {
        auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s: %s", n.constData(), name) << k; };
        row("one line") << QByteArray("\r\n+CSQ: 15,99\r\n\r\nOK\r\n") << QStringLiteral("+CSQ: 15,99") << AtOutcome::Ok << -1 << 0;
        row("two lines") << QByteArray("\r\nA\r\nB\r\n\r\nOK\r\n") << QStringLiteral("A\r\nB") << AtOutcome::Ok << -1 << 0;
        row("bare OK whole") << QByteArray("\r\nOK\r\n") << QStringLiteral("\r\nOK\r\n") << AtOutcome::Ok << -1 << 0;
        row("ERROR") << QByteArray("\r\nERROR\r\n") << QStringLiteral("ERRORE") << AtOutcome::Error << -1 << 0;
        row("CME error") << QByteArray("\r\n+CME ERROR: 10\r\n") << QStringLiteral("ERRORE") << AtOutcome::CmeError << 10 << 0;
        row("CMS error") << QByteArray("\r\n+CMS ERROR: 500\r\n") << QStringLiteral("ERRORE") << AtOutcome::CmsError << 500 << 0;
        row("prompt") << QByteArray("\r\n> ") << QStringLiteral(">") << AtOutcome::Prompt << -1 << 0;
        row("a name ERROR does not end the read")
            << QByteArray("\r\n+CPBR: 1,\"1\",129,\"ERROR\"\r\n+CPBR: 2,\"2\",129,\"B\"\r\n\r\nOK\r\n")
            << QStringLiteral("+CPBR: 1,\"1\",129,\"ERROR\"\r\n+CPBR: 2,\"2\",129,\"B\"") << AtOutcome::Ok << -1 << 0;
        row("a registration report after OK") << QByteArray("\r\nX\r\n\r\nOK\r\n\r\n+CREG: 1,\"1A2B\",\"3C4D\"\r\n")
                                              << QStringLiteral("X") << AtOutcome::Ok << -1 << 0;
        row("a new SMS inside the reply")
            << QByteArray("\r\n+CPBR: 1,\"1\",129,\"A\"\r\n\r\n+CMTI: \"SM\",3\r\n+CPBR: 2,\"2\",129,\"B\"\r\n\r\nOK\r\n")
            << QStringLiteral("+CPBR: 1,\"1\",129,\"A\"\r\n+CPBR: 2,\"2\",129,\"B\"") << AtOutcome::Ok << -1 << 1;
        row("a new SMS after ERROR") << QByteArray("\r\nERROR\r\n\r\n+CMTI: \"ME\",1\r\n") << QStringLiteral("ERRORE") << AtOutcome::Error << -1 << 1;
        row("text behind the final result") << QByteArray("\r\nY\r\n\r\nOK\r\nstray") << QStringLiteral("Y") << AtOutcome::Ok << -1 << 0;
    });
}

void tst_at_engine::replies()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, phoneSays);
    QFETCH(QString, expected);
    QFETCH(AtOutcome, outcome);
    QFETCH(int, errorCode);
    QFETCH(int, indications);

    PhoneOnLink link(kind);
    QVERIFY(link.open());
    LinkIdle = false; // keep indications queued so they can be counted
    // Only a command that awaits the data prompt takes it.
    const QString command = outcome == AtOutcome::Prompt ? QStringLiteral("AT+CMGW=23") : QStringLiteral("AT+TEST");
    link.phone.script(command.toLatin1(), phoneSays);
    const AtReply reply = Modulo1::SendATReply(command, 50, true);
    QCOMPARE(reply.text, expected);
    QCOMPARE(reply.outcome, outcome);
    QCOMPARE(reply.errorCode, errorCode);
    QCOMPARE(Modulo1::LastAtReply().text, expected);
    QCOMPARE(RxBuffer, expected);
    // The program's own clock of the wait, the watchdog, never ran out.
    QVERIFY2(TimeoutHits == 0, "the reply waited for its time-out");
    QCOMPARE(link.phone.receivedBytes(), command.toLatin1() + "\r");
    QVERIFY(LinkIdle);
    // An indication behind the final result may still be on its way when
    // the reply has ended (its bytes cut apart from the reply's): it is
    // counted once everything the phone said has come, still queued.
    LinkIdle = false;
    QTRY_VERIFY(!link.phone.outputPending());
    QTest::qWait(20);
    QTRY_COMPARE(Indications::Pending(), indications);
}

void tst_at_engine::echoOfTheCommandIsDropped_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::addRow("%s", n.constData()) << k; });
}

void tst_at_engine::echoOfTheCommandIsDropped()
{
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    link.phone.setEcho(true);
    QVERIFY(link.open());
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMI"), 6, true), QStringLiteral("SIEMENS"));
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT"), 6, true), QStringLiteral("\r\nOK\r\n"));
}

void tst_at_engine::chunksReloadTheSilenceLimit_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::addRow("%s", n.constData()) << k; });
}

void tst_at_engine::chunksReloadTheSilenceLimit()
{
    // 21 bytes in chunks of 2, 15 ms apart: about 150 ms in all, while the
    // silence limit is 4 ticks (60 to 80 ms after each chunk).
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    link.phone.setChunking(2, 15);
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CSQ"), 4, true);
    QCOMPARE(reply.text, QStringLiteral("+CSQ: 15,99"));
    QCOMPARE(reply.outcome, AtOutcome::Ok);
    QCOMPARE(TimeoutHits, qint16(0));
}

void tst_at_engine::silentPhoneTimesOutWithThePartialText_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("phoneSays");
    QTest::addColumn<QString>("expected");
    addLinkRows([](Kind k, const QByteArray &n) {
        QTest::addRow("%s: nothing", n.constData()) << k << QByteArray() << QString();
        QTest::addRow("%s: ERROR without its CR", n.constData()) << k << QByteArray("\r\nERROR") << QStringLiteral("\r\nERROR");
        // Shaped as any reply: the first two and the last eight characters go.
        QTest::addRow("%s: a reply cut short", n.constData()) << k << QByteArray("\r\n+CPBR: 1,\"1\",129,\"A\"\r\n+CPBR: 2")
                                                              << QStringLiteral("+CPBR: 1,\"1\",129,\"A\"\r\n");
    });
}

void tst_at_engine::silentPhoneTimesOutWithThePartialText()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, phoneSays);
    QFETCH(QString, expected);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Connected = true;
    if (phoneSays.isEmpty())
        link.phone.setSilent(true);
    else
        link.phone.script("AT+TEST", phoneSays);
    QElapsedTimer clock;
    clock.start();
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+TEST"), 3, true);
    QCOMPARE(reply.outcome, AtOutcome::Timeout);
    QCOMPARE(reply.text, expected);
    QVERIFY(clock.elapsed() >= 2 * Watchdog::TickMs());
    QCOMPARE(TimeoutHits, qint16(1));
    QVERIFY(Link::PortaAperta());
    QVERIFY(LinkIdle);
}

void tst_at_engine::silenceStandsUntilThePhoneIsHeard_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::addRow("%s", n.constData()) << k; });
}

// A phone that answers neither a command nor the line probe after it is
// silent until a byte of it arrives, or the link is opened again; one that
// answers past the command's time-out, during the probe's wait, is slow,
// not silent, whether the probe is answered or not.
void tst_at_engine::silenceStandsUntilThePhoneIsHeard()
{
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Watchdog::setTickMsForTests(100);
    Connected = true;

    // AT+CSQ answered a tick after the program has given up on it (what
    // the phone says next waits behind it), during the probe's wait.
    LinkFixture::answerAfterTimeouts(link.phone, [](const QByteArray &line) { return line == "AT+CSQ"; }, Watchdog::TickMs());
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CSQ"), 2, true).outcome, AtOutcome::Ok);
    QVERIFY(!AtEngine::PhoneSilent());

    // The same slow answer, and the probes after it never answered: the
    // phone was heard after the probe went out, so it is not silent.
    link.phone.script("ATS", QByteArray(), -1, Phone::Match::Prefix);
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CSQ"), 2, true).outcome, AtOutcome::Ok);
    QVERIFY(logText().contains(QStringLiteral("the line probe's answer is still to come")));
    QVERIFY(!AtEngine::PhoneSilent());
    link.phone.clearScripts();

    QObject::disconnect(&link.phone, &Phone::lineReceived, &link.phone, nullptr);
    link.phone.setSilent(true);
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 2, true).outcome, AtOutcome::Timeout);
    QVERIFY(AtEngine::PhoneSilent());
    link.phone.setSilent(false);
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT"), 2, true).outcome, AtOutcome::Ok);
    QVERIFY(!AtEngine::PhoneSilent());

    link.phone.setSilent(true);
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 2, true).outcome, AtOutcome::Timeout);
    QVERIFY(AtEngine::PhoneSilent());
    Link::PortaChiudi();
    QVERIFY(!AtEngine::PhoneSilent());
}

void tst_at_engine::closedLinkGivesEmptyAndWritesNothing_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::addRow("%s", n.constData()) << k; });
}

void tst_at_engine::closedLinkGivesEmptyAndWritesNothing()
{
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    IrDAMode = kind == Kind::Socket ? 1 : 0;
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 6, true);
    QCOMPARE(reply.text, QString());
    QCOMPARE(reply.outcome, AtOutcome::NotOpen);
    QTest::qWait(50);
    QVERIFY(link.phone.receivedBytes().isEmpty());
    QVERIFY(LinkIdle);
}

void tst_at_engine::noWaitResults_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("noWait");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<AtOutcome>("outcome");
    addLinkRows([](Kind k, const QByteArray &n) {
        QTest::addRow("%s: +++ on model 20", n.constData()) << k << "+++" << 20 << false << "--OK\r\n" << AtOutcome::NoWait;
        QTest::addRow("%s: +++ on model 23", n.constData()) << k << "+++" << 23 << false << "--OK\r\n" << AtOutcome::NoWait;
    });
    QTest::newRow("serial: no-wait flag") << Kind::Serial << "AT+CMGD=1" << 5 << true << "--OK\r\n" << AtOutcome::NoWait;
    QTest::newRow("serial: +++ on model 19 with no-wait") << Kind::Serial << "+++" << 19 << true << "--OK\r\n" << AtOutcome::NoWait;
    // The socket has no no-wait: it waits like any other command.
    QTest::newRow("socket: no-wait flag ignored") << Kind::Socket << "AT+CMGD=1" << 5 << true << "" << AtOutcome::Timeout;
    QTest::newRow("socket: +++ on model 19") << Kind::Socket << "+++" << 19 << false << "" << AtOutcome::Timeout;
}

void tst_at_engine::noWaitResults()
{
    QFETCH(Kind, kind);
    QFETCH(QString, command);
    QFETCH(int, model);
    QFETCH(bool, noWait);
    QFETCH(QString, expected);
    QFETCH(AtOutcome, outcome);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    link.phone.setSilent(true);
    PhoneModel = quint8(model);
    Connected = true;
    const AtReply reply = Modulo1::SendATReply(command, 2, true, noWait);
    QCOMPARE(reply.text, expected);
    QCOMPARE(reply.outcome, outcome);
    QTRY_COMPARE(link.phone.receivedBytes(), command.toLatin1() + "\r");
    QCOMPARE(Watchdog::IsArmed(), false);
}

void tst_at_engine::loneCtrlZ_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("serial: without CR") << Kind::Serial << CtrlZ;
    QTest::newRow("socket: with CR") << Kind::Socket << CtrlZ + "\r";
}

void tst_at_engine::loneCtrlZ()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, written);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    // Ctrl-Z ends the data after a prompt.
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CMGW=23"), 6, true), AtResults::Prompt);
    link.phone.clearReceived();
    link.phone.setSilent(true);
    Modulo1::SendAT(QString(QChar(26)), 1, true);
    QTRY_COMPARE(link.phone.receivedBytes(), written);
}

void tst_at_engine::promptThenData_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::addRow("%s", n.constData()) << k; });
}

void tst_at_engine::promptThenData()
{
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    const QString pdu = QStringLiteral("0011000B913943101932F40000AA0AE8329BFD4697D9EC37");
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CMGS=23"), 10, true), QStringLiteral(">"));
    const AtReply reply = Modulo1::SendATReply(pdu + QChar(26), 30, false);
    QCOMPARE(reply.text, QStringLiteral("+CMGS: 1"));
    QCOMPARE(reply.outcome, AtOutcome::Ok);
    QCOMPARE(link.phone.receivedData(), QList<QByteArray>{pdu.toLatin1()});
}

void tst_at_engine::commandsCarryingLineBreaksAreRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("CR and a second command") << QStringLiteral("ATD0123;\rAT+CPBW=1");
    QTest::newRow("LF in a name") << QStringLiteral("AT+CPBW=1,\"1\",129,\"a\nb\"");
    QTest::newRow("Ctrl-Z before more text") << QStringLiteral("AT+CMGS=5") + QChar(26) + QStringLiteral("ATD1;");
    QTest::newRow("CR at the end") << QStringLiteral("AT\r");
}

void tst_at_engine::commandsCarryingLineBreaksAreRefused()
{
    QFETCH(QString, command);
    PhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    LinkIdle = true;
    const AtReply reply = Modulo1::SendATReply(command, 6, true);
    QCOMPARE(reply.text, QStringLiteral("ERRORE"));
    QCOMPARE(reply.outcome, AtOutcome::Refused);
    QTest::qWait(50);
    QVERIFY(link.phone.receivedBytes().isEmpty());
    QVERIFY(logText().contains(QStringLiteral("command refused")));
}

void tst_at_engine::nestedCallIsRefused_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::addRow("%s", n.constData()) << k; });
}

void tst_at_engine::nestedCallIsRefused()
{
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    link.phone.setReplyDelay(150);
    AtReply inner;
    // 60 s are 1.2 s at the test's tick. Not a read: a read that has not
    // begun its answer within 6 s is met by silence.
    QTimer::singleShot(30, [&inner] { inner = Modulo1::SendATReply(QStringLiteral("AT+CGSN"), 6, true); });
    const AtReply outer = Modulo1::SendATReply(QStringLiteral("AT+CSCA=\"+393401234567\""), 60, true);
    QCOMPARE(outer.text, AtResults::BareOk);
    QCOMPARE(outer.outcome, AtOutcome::Ok);
    QCOMPARE(inner.text, QStringLiteral("ERRORE"));
    QCOMPARE(inner.outcome, AtOutcome::Refused);
    QCOMPARE(link.phone.receivedLines(), QList<QByteArray>{"AT+CSCA=\"+393401234567\""});
}

void tst_at_engine::cancel_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::addRow("%s", n.constData()) << k; });
}

void tst_at_engine::cancel()
{
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    link.phone.setReplyDelay(4000);
    AbortRequested = true; // left from an earlier operation: the next command clears it
    QTimer::singleShot(40, [] { WaitWindow::pAnnulla_Click(); });
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 600, true);
    QCOMPARE(reply.text, QStringLiteral("ERRORE"));
    QCOMPARE(reply.outcome, AtOutcome::Cancelled);
    // Ended at the click: before the phone's answer, long due, was read.
    QVERIFY(link.phone.outputPending());
    QCOMPARE(TimeoutHits, qint16(0));
    QVERIFY(AbortRequested); // stays until the next command
    QVERIFY(LinkIdle);
    QVERIFY(!Watchdog::IsArmed());
}

void tst_at_engine::cancelWinsOverAnOkInTheSamePump_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::addRow("%s", n.constData()) << k; });
}

void tst_at_engine::cancelWinsOverAnOkInTheSamePump()
{
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    // Cancel is pressed just as the complete reply is on its way.
    connect(&link.phone, &Phone::output, this, [] { AbortRequested = true; });
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 6, true);
    QCOMPARE(reply.text, QStringLiteral("ERRORE"));
    QCOMPARE(reply.outcome, AtOutcome::Cancelled);
}

void tst_at_engine::cancelBeforeADialIsKept()
{
    PhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    Dialling = true;
    AbortRequested = true;
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("ATD0123456;"), 6, true);
    QCOMPARE(reply.text, QStringLiteral("ERRORE"));
    QCOMPARE(reply.outcome, AtOutcome::Cancelled);
    QVERIFY(AbortRequested);
}

void tst_at_engine::watchdogStrikes_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("connected");
    // The strikes counted after each command; the last drops the link.
    QTest::addColumn<QList<int>>("strikes");
    addLinkRows([](Kind k, const QByteArray &n) {
        QTest::addRow("%s: phone never answered", n.constData()) << k << false << QList<int>{1, 2};
        QTest::addRow("%s: phone answered before", n.constData()) << k << true << QList<int>{1, 1, 2, 3};
    });
}

void tst_at_engine::watchdogStrikes()
{
    QFETCH(Kind, kind);
    QFETCH(bool, connected);
    QFETCH(QList<int>, strikes);
    Prompts::ScriptedPrompts prompts;
    int statusTimerEnabled = 0;
    LinkHooks::EnableStatusTimer = [&statusTimerEnabled] { ++statusTimerEnabled; };
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    link.phone.setSilent(true);
    Connected = connected;
    TimeoutHits = 0;

    // The first strike falls on the command (on a phone that answered
    // before, a question that changes nothing, the line probe after it,
    // which counts the one silence). Every later command goes after a line
    // probe, as the line stays out of step: the probe's silence is the
    // strike, the command is not sent and returns unanswered, for its
    // caller to tell (the probe shows no box of its own); the strike that
    // drops the link leaves it not sent, the link not open. On a live link
    // the first probe meets the silence of the command before it, not
    // heard since: one silence, one strike.
    for (qsizetype i = 0; i < strikes.size(); ++i) {
        const int strike = strikes.at(i);
        const bool last = i == strikes.size() - 1;
        HandshakeBusy = true;
        const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT"), 2, true);
        QCOMPARE(reply.outcome, last ? AtOutcome::NotOpen : AtOutcome::Timeout);
        QCOMPARE(TimeoutHits, qint16(strike));
        QCOMPARE(statusTimerEnabled, i + 1);
        QVERIFY(!HandshakeBusy);
        QVERIFY(logText().contains(QStringLiteral("timeout! [%1]").arg(strike - 1)));
        if (!last) {
            QVERIFY(prompts.shown.isEmpty()); // logged only
            QVERIFY(Link::PortaAperta());
            QVERIFY(AtEngine::LateReplies() > 0);
        }
    }
    QVERIFY(!Link::PortaAperta());
    QVERIFY(!Connected);
    QCOMPARE(prompts.messages(), QStringList{Txt(100)});
    QCOMPARE(prompts.shown.last().icon, Prompts::Icon::Critical);
    QCOMPARE(prompts.shown.last().title, QStringLiteral("Marenta S45"));
    QVERIFY(Txt(100).startsWith(QStringLiteral("Unable to connect to phone.")));
}

void tst_at_engine::probesSilenceIsAStrikeOnAHeldUpMachine_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::addRow("%s", n.constData()) << k; });
}

void tst_at_engine::probesSilenceIsAStrikeOnAHeldUpMachine()
{
    // The program is held up for four ticks across the end of the line
    // probe's wait (a machine with every core busy): the watchdog loses the
    // seconds it could not tick (it counts a second only when it ticks),
    // while the probe's deadline runs on. The silence still ends through
    // the watchdog, as one strike.
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    const int tick = 50;
    Watchdog::setTickMsForTests(tick);
    Connected = true;
    TimeoutHits = 0;
    link.phone.setSilent(true);
    QObject context;
    QObject::connect(&link.phone, &Phone::lineReceived, &context, [tick](const QByteArray &line) {
        if (line.startsWith(ProbeStart))
            QTimer::singleShot((LineProbe::OwnSeconds - 1) * tick - tick / 2, [tick] { QThread::msleep(4 * tick); });
    });
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 2, true);
    QCOMPARE(reply.outcome, AtOutcome::Timeout);
    QCOMPARE(TimeoutHits, qint16(1));
    QVERIFY(logText().contains(QStringLiteral("timeout! [0]")));
    QVERIFY(AtEngine::PhoneSilent());
}

void tst_at_engine::secondStrikeOfACommandWarns_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::newRow(n.constData()) << k; });
}

void tst_at_engine::secondStrikeOfACommandWarns()
{
    // The second expiry on a live link that falls on a command of the
    // caller's own (the probe before it answered) still warns "Timeout".
    // A delete: it never goes again on a guess.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Connected = true;
    TimeoutHits = 0;
    link.phone.setSilent(true);
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CMGD=1"), 2, true).outcome, AtOutcome::Timeout);
    QVERIFY(prompts.shown.isEmpty());
    // The probe is answered, the command after it is not.
    QObject::connect(&link.phone, &Phone::lineReceived, &link.phone, [&link](const QByteArray &line) {
        if (line.startsWith(ProbeStart)) {
            link.phone.setSilent(false);
            link.phone.setSilentAfter(1);
        }
    });
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CMGD=1"), 2, true).outcome, AtOutcome::Timeout);
    QCOMPARE(TimeoutHits, qint16(2));
    QCOMPARE(prompts.messages(), QStringList{QStringLiteral("Timeout")});
    QVERIFY(Link::PortaAperta());
}

void tst_at_engine::lateProbeAnswerIsNoReply_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::newRow(n.constData()) << k; });
}

void tst_at_engine::lateProbeAnswerIsNoReply()
{
    // A command goes unanswered; the probe before the next goes unanswered
    // too, and that command is not sent. The next command goes after a new
    // probe; the first probe's answer comes at last, right before the new
    // probe's (the phone answers in order): it settles what was owed before
    // it, and the line is in step only with the new probe's answer. Each
    // command then gets its own reply, and nothing is owed.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Connected = true;
    TimeoutHits = 0;
    const QByteArray first = leaveProbeUnanswered(link);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!first.isEmpty());
    const QByteArray firstAnswer = link.phone.answer(first);
    QVERIFY(firstAnswer.startsWith("\r\n" + first.mid(5, 3) + "\r\n"));

    QObject::connect(&link.phone, &Phone::lineReceived, &link.phone, [&link, &first, &firstAnswer](const QByteArray &line) {
        if (line.startsWith(ProbeStart) && line != first)
            link.phone.sendRaw(firstAnswer);
    });
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 2, true);
    QCOMPARE(reply.outcome, AtOutcome::Ok);
    QCOMPARE(reply.lines, QStringList{QStringLiteral("SIEMENS")});
    // The next command gets its own reply too.
    const AtReply next = Modulo1::SendATReply(QStringLiteral("AT+CGMM"), 2, true);
    QCOMPARE(next.outcome, AtOutcome::Ok);
    QCOMPARE(next.lines, QStringList{QStringLiteral("S45")});
    QCOMPARE(AtEngine::LateReplies(), 0);
    QVERIFY(prompts.shown.isEmpty());
}

void tst_at_engine::refusalAfterTheLateReplyAnswersTheProbe_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::newRow(n.constData()) << k; });
}

void tst_at_engine::refusalAfterTheLateReplyAnswersTheProbe()
{
    // A phone busy at its own work answers a read only after its time-out,
    // once the line probe has gone out, and refuses the Esc's line before
    // the probe: the read gets its late reply, the refusal after it is
    // nobody's, and the probe's own answer right behind it ends the wait at
    // once, not at the probe's own limit.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Watchdog::setTickMsForTests(200);
    Connected = true;
    const int tick = Watchdog::TickMs();
    QElapsedTimer sinceProbe;
    QObject::connect(&link.phone, &Phone::lineReceived, &link.phone, [&link, &sinceProbe](const QByteArray &line) {
        if (line == "AT+CSQ") {
            link.phone.holdAnswers();
        } else if (link.phone.holdingAnswers() && line.startsWith(ProbeStart)) {
            sinceProbe.start();
            link.phone.resumeAnswers(0);
        }
    });
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CSQ"), 2, true);
    QCOMPARE(reply.outcome, AtOutcome::Ok);
    QVERIFY(reply.text.startsWith(QStringLiteral("+CSQ:")));
    QVERIFY(sinceProbe.isValid());
    // The probe's own limit is six ticks from its write.
    QVERIFY2(sinceProbe.elapsed() < 3 * tick, qPrintable(QStringLiteral("%1 ms after the probe").arg(sinceProbe.elapsed())));
    QVERIFY(!AtEngine::PhoneSilent());
    QCOMPARE(AtEngine::LateReplies(), 0);
    // The line is in step: the next command goes out at once and gets its
    // own reply.
    link.phone.clearReceived();
    const AtReply next = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 2, true);
    QCOMPARE(next.outcome, AtOutcome::Ok);
    QCOMPARE(next.lines, QStringList{QStringLiteral("SIEMENS")});
    QCOMPARE(link.phone.receivedLines(), QList<QByteArray>{"AT+CGMI"});
    QVERIFY(prompts.shown.isEmpty());
}

void tst_at_engine::readBegunDuringTheProbeKeepsItsLimit_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::newRow(n.constData()) << k; });
}

void tst_at_engine::readBegunDuringTheProbeKeepsItsLimit()
{
    // A read not begun within its first-answer wait is probed. Its answer
    // then begins (a slow phone) and takes far longer to send than the
    // probe's own wait: it is a phone sending, with the read's own limit,
    // and its reply is taken whole; the read goes once.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Connected = true;
    const QByteArray read("AT+CPBR=1,20");
    QByteArray answer = "\r\n";
    for (int n = 1; n <= 20; ++n)
        answer += "+CPBR: " + QByteArray::number(n) + ",\"0612\",129,\"Name " + QByteArray::number(n) + "\"\r\n";
    answer += "\r\nOK\r\n";
    link.phone.script(read, answer, 1);
    // Some 700 bytes, 40 every two ticks: some 36 ticks, six times the
    // probe's wait, on the phone's clock.
    const int tick = Watchdog::TickMs();
    QObject::connect(&link.phone, &Phone::lineReceived, &link.phone, [&link, &read, tick](const QByteArray &line) {
        if (line == read) {
            link.phone.holdAnswers();
        } else if (link.phone.holdingAnswers() && line.startsWith(char(27))) {
            link.phone.setChunking(40, 2 * tick);
            link.phone.resumeAnswers(0);
        }
    });
    const AtReply reply = Modulo1::SendATReply(QString::fromLatin1(read), 120, true);
    QCOMPARE(reply.outcome, AtOutcome::Ok);
    QCOMPARE(reply.lines.size(), 20);
    QCOMPARE(reply.lines.last(), QStringLiteral("+CPBR: 20,\"0612\",129,\"Name 20\""));
    QCOMPARE(link.phone.receivedLines().count(read), 1);
    QVERIFY(!AtEngine::PhoneSilent());
    // The probe's answer, behind the long reply, came after the probe's own
    // limit: it is still owed, and the next command goes after a new probe,
    // with its own reply.
    link.phone.setChunking(0, 0);
    const AtReply next = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 2, true);
    QCOMPARE(next.lines, QStringList{QStringLiteral("SIEMENS")});
    QCOMPARE(AtEngine::LateReplies(), 0);
    QVERIFY(prompts.shown.isEmpty());
}

void tst_at_engine::lateRefusalBeforeTheProbesAnswerIsNotTheProbes_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::newRow(n.constData()) << k; });
}

void tst_at_engine::lateRefusalBeforeTheProbesAnswerIsNotTheProbes()
{
    // A write refused only after its time-out: its refusal comes once the
    // line probe before the next command has gone out, and the probe's own
    // answer after the Esc's refusal. The refusal is the write's late answer,
    // not the probe's: the probe's answer is waited for, and the next
    // command gets its own reply, not the probe's.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Connected = true;
    const QByteArray write("AT+CPBW=5,\"0611\",129,\"Anna\"");
    link.phone.script(write, "\r\nERROR\r\n", 1);
    link.phone.script("AT+CPBR=5", "\r\n+CPBR: 5,\"0612\",129,\"Carla\"\r\n\r\nOK\r\n", 1);
    const int tick = Watchdog::TickMs();
    QObject::connect(&link.phone, &Phone::lineReceived, &link.phone, [&link, &write, tick](const QByteArray &line) {
        if (line == write) {
            link.phone.holdAnswers();
        } else if (link.phone.holdingAnswers() && line.startsWith(char(27))) {
            link.phone.setChunking(9, tick); // "\r\nERROR\r\n", then the Esc's refusal, then the probe's answer
            link.phone.resumeAnswers(0);
        } else if (line == "AT+CPBR=5") {
            link.phone.setChunking(0, 0);
        }
    });
    QCOMPARE(Modulo1::SendATReply(QString::fromLatin1(write), 2, true).outcome, AtOutcome::Timeout);
    const AtReply read = Modulo1::SendATReply(QStringLiteral("AT+CPBR=5"), 2, true);
    QCOMPARE(read.outcome, AtOutcome::Ok);
    QCOMPARE(read.lines, QStringList{QStringLiteral("+CPBR: 5,\"0612\",129,\"Carla\"")});
    // The line stays in step.
    const AtReply next = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 2, true);
    QCOMPARE(next.lines, QStringList{QStringLiteral("SIEMENS")});
    QCOMPARE(AtEngine::LateReplies(), 0);
    QVERIFY(prompts.shown.isEmpty());
}

void tst_at_engine::probeAnswerLookalikesAreReplyText_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("probeOwed"); // a line probe ("ATS7=100S7?") went unanswered before
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("lines");
    const QByteArray entry1 = "+CPBR: 1,\"1\",129,\"A\"";
    const QByteArray entry2 = "+CPBR: 2,\"2\",129,\"B\"";
    const QByteArray pdu = "0791934311015476000C9193431732547600005030512143000004C374F80D";
    addLinkRows([&](Kind k, const QByteArray &n) {
        QTest::addRow("%s: no probe owed, 100 among the entries", n.constData())
            << k << false << QStringLiteral("AT+CPBR=1,2") << "\r\n" + entry1 + "\r\n100\r\n" + entry2 + "\r\n\r\nOK\r\n"
            << QStringList{entry1, "100", entry2};
        QTest::addRow("%s: no probe owed, 100 right before OK", n.constData())
            << k << false << QStringLiteral("AT+CPBR=1,2") << "\r\n" + entry1 + "\r\n100\r\n\r\nOK\r\n"
            << QStringList{entry1, "100"};
        QTest::addRow("%s: no probe owed, 100 before an SMS's PDU", n.constData())
            << k << false << QStringLiteral("AT+CMGR=1") << "\r\n+CMGR: 1,,23\r\n100\r\n" + pdu + "\r\n\r\nOK\r\n"
            << QStringList{"+CMGR: 1,,23", "100", pdu};
        QTest::addRow("%s: a probe owed, its answer among the entries", n.constData())
            << k << true << QStringLiteral("AT+CPBR=1,2") << "\r\n" + entry1 + "\r\n100\r\n" + entry2 + "\r\n\r\nOK\r\n"
            << QStringList{entry1, "100", entry2};
        QTest::addRow("%s: a probe owed, its answer right before OK", n.constData())
            << k << true << QStringLiteral("AT+CPBR=1,2") << QByteArray("\r\n100\r\n\r\nOK\r\n") << QStringList{"100"};
        QTest::addRow("%s: a probe owed, the last probe's answer right before OK", n.constData())
            << k << true << QStringLiteral("AT+CPBR=1,2") << QByteArray("\r\n101\r\n\r\nOK\r\n") << QStringList{"101"};
    });
}

void tst_at_engine::probeAnswerLookalikesAreReplyText()
{
    // A line like a line probe's answer ("100") is a probe's answer only
    // while that probe is owed, the line out of step, alone on its line with
    // OK next. On a line in step it is the reply's text: the reply comes
    // whole, at once, and nothing is sent twice.
    QFETCH(Kind, kind);
    QFETCH(bool, probeOwed);
    QFETCH(QString, command);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, lines);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Connected = true;
    TimeoutHits = 0;
    if (probeOwed) {
        QCOMPARE(leaveProbeUnanswered(link), QByteArray("ATS7=100S7?"));
        TimeoutHits = 0;
    }
    link.phone.clearReceived();
    link.phone.script(command.toLatin1(), reply);
    const AtReply got = Modulo1::SendATReply(command, 6, true);
    QCOMPARE(got.outcome, AtOutcome::Ok);
    QCOMPARE(got.lines, lines);
    QCOMPARE(TimeoutHits, qint16(0));
    QList<QByteArray> sent;
    for (const QByteArray &line : link.phone.receivedLines())
        if (!AtEngine::IsLineProbe(QString::fromLatin1(line)))
            sent << line;
    QCOMPARE(sent, QList<QByteArray>{command.toLatin1()});
    QCOMPARE(AtEngine::LateReplies(), 0);
    QVERIFY(prompts.shown.isEmpty());
}

// Counts the watchdog's ticks from the program's write that starts with
// `from` to the next write that starts with `to` (the program's own clock:
// the ticks it waited, however slow the machine); with `sinceLastChunk`,
// from the last piece of text the program received in between.
class TicksBetweenWrites
{
public:
    TicksBetweenWrites(const QByteArray &from, const QByteArray &to, bool sinceLastChunk = false)
    {
        if (sinceLastChunk) {
            const auto heard = [this] {
                if (counting)
                    ticks = 0;
            };
            QObject::connect(&Link::MSComm1(), &SerialPort::OnComm, &context, heard);
            QObject::connect(&Link::Sock(), &TcpLink::DataArrival, &context, heard);
        }
        const auto note = [this, from, to](const QByteArray &bytes) {
            if (!counting && !ended && bytes.startsWith(from))
                counting = true;
            else if (counting && bytes.startsWith(to))
                counting = false, ended = true;
        };
        QObject::connect(&Link::MSComm1(), &SerialPort::Written, &context, note);
        QObject::connect(&Link::Sock(), &TcpLink::Written, &context, note);
        QObject::connect(&Watchdog::TimerOUT(), &QTimer::timeout, &context, [this] {
            if (counting)
                ++ticks;
        });
    }
    int ticks = 0;
    bool counting = false;
    bool ended = false;

private:
    QObject context;
};

void tst_at_engine::readNotBegunMeetsSilenceAtTheFirstAnswerWait_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::newRow(n.constData()) << k; });
}

void tst_at_engine::readNotBegunMeetsSilenceAtTheFirstAnswerWait()
{
    // A whole memory's read may take 120 s to send, but a phone begins it
    // at once: one that has said nothing within the first-answer wait has
    // met silence, and the line probe goes out then, not at 120 s.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Connected = true;
    TimeoutHits = 0;
    const QByteArray read("AT+CPBR=1,250");
    link.phone.setSilent(true);
    TicksBetweenWrites waited(read, QByteArray(1, char(27)));
    const AtReply reply = Modulo1::SendATReply(QString::fromLatin1(read), 120, true);
    QCOMPARE(reply.outcome, AtOutcome::Timeout);
    QVERIFY(waited.ended);
    QCOMPARE(waited.ticks, AtResults::FirstAnswerSeconds);
    QVERIFY(AtEngine::PhoneSilent());
}

void tst_at_engine::silenceAfterAMinuteLateAnswerIsToldInSeconds_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("probeLost"); // the answer of the probe behind the search never comes
    addLinkRows([](Kind k, const QByteArray &n) {
        QTest::addRow("%s", n.constData()) << k << false;
        QTest::addRow("%s, the probe behind it lost", n.constData()) << k << true;
    });
}

void tst_at_engine::silenceAfterAMinuteLateAnswerIsToldInSeconds()
{
    // A network search (its limit a minute) answered two seconds past it:
    // its answer is taken, once, whether the probe behind it is answered or
    // lost. Then the phone falls silent: each command after it is told
    // unanswered after its first-answer wait and one probe's (12 s), not
    // after the lateness of that search as well. The slowness of a command
    // is waited for as that command's, never as every later one's.
    QFETCH(Kind, kind);
    QFETCH(bool, probeLost);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Connected = true;
    TimeoutHits = 0;
    const int tick = Watchdog::TickMs();
    const QByteArray search("AT+COPS=?");
    link.phone.script(search, "\r\n+COPS: (2,\"I TIM\",,\"22201\")\r\n\r\nOK\r\n");
    if (probeLost)
        link.phone.script(ProbeStart, QByteArray(), 1, Phone::Match::Prefix);
    QObject::connect(&link.phone, &Phone::lineReceived, &link.phone, [&link, &search, tick](const QByteArray &line) {
        if (line == search)
            answerAfterTimeout(link.phone, 2 * tick);
    });
    const AtReply found = Modulo1::SendATReply(QString::fromLatin1(search), 60, true);
    QCOMPARE(found.outcome, AtOutcome::Ok);
    QVERIFY(found.text.startsWith(QStringLiteral("+COPS:")));
    QCOMPARE(link.phone.receivedLines().count(search), 1);
    QVERIFY(QTest::qWaitFor([&link] { return !link.phone.outputPending(); }, 5000));

    link.phone.setSilent(true);
    for (const char *command : {"AT+CPBR=1", "AT+CMGR=1", "AT+CPBW=3,\"0613\",129,\"Carla\""}) {
        // (Strikes aside: the third in a row would close the link.)
        TimeoutHits = 0;
        int ticks = 0;
        QObject context;
        QObject::connect(&Watchdog::TimerOUT(), &QTimer::timeout, &context, [&ticks] { ++ticks; });
        const AtReply reply = Modulo1::SendATReply(QString::fromLatin1(command), 6, true);
        QCOMPARE(reply.outcome, AtOutcome::Timeout);
        QVERIFY(AtEngine::PhoneSilent());
        QVERIFY2(ticks <= AtResults::FirstAnswerSeconds + 6 + 1,
                 qPrintable(QStringLiteral("%1 told after %2 ticks").arg(QLatin1String(command)).arg(ticks)));
    }
}

void tst_at_engine::begunAnswerPausingWithinTheFirstAnswerWaitIsTakenWhole_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::newRow(n.constData()) << k; });
}

void tst_at_engine::begunAnswerPausingWithinTheFirstAnswerWaitIsTakenWhole()
{
    // A read begins its answer within the first-answer wait (its fourth
    // tick), then falls quiet for five ticks before the rest: within that
    // wait, counted again from its first line. The answer is taken whole,
    // and no probe goes out.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Watchdog::setTickMsForTests(100);
    Connected = true;
    TimeoutHits = 0;
    const QByteArray read("AT+CPBR=1,3");
    link.phone.script(read, QByteArray());
    ProgramWrites writes;
    // The phone speaks by the program's ticks: the first line at the fourth
    // tick of the read's wait, the rest five ticks later.
    int ticks = 0;
    QObject context;
    QObject::connect(&Watchdog::TimerOUT(), &QTimer::timeout, &context, [&link, &ticks] {
        ++ticks;
        if (ticks == 4)
            link.phone.sendRaw("\r\n+CPBR: 1,\"0611\",129,\"Anna\"\r\n");
        else if (ticks == 4 + AtResults::FirstAnswerSeconds - 1)
            link.phone.sendRaw("+CPBR: 2,\"0612\",129,\"Bruno\"\r\n+CPBR: 3,\"0613\",129,\"Carla\"\r\n\r\nOK\r\n");
    });
    const AtReply reply = Modulo1::SendATReply(QString::fromLatin1(read), 120, true);
    QCOMPARE(reply.outcome, AtOutcome::Ok);
    QCOMPARE(reply.lines.size(), 3);
    QCOMPARE(reply.lines.last(), QStringLiteral("+CPBR: 3,\"0613\",129,\"Carla\""));
    QCOMPARE(writes.indexOf(QByteArray(1, char(27))), -1);
    QCOMPARE(link.phone.receivedLines(), QList<QByteArray>{read});
    QCOMPARE(TimeoutHits, qint16(0));
}

void tst_at_engine::pauseInsideAnAnswerIsASilence_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QByteArray>("begun");
    addLinkRows([](Kind k, const QByteArray &n) {
        QTest::addRow("%s: the range read", n.constData())
            << k << QByteArray("AT+CPBR=1,250") << 120 << QByteArray("\r\n+CPBR: 1,\"0611\",129,\"Anna\"\r\n");
        QTest::addRow("%s: an SMS read", n.constData()) << k << QByteArray("AT+CMGR=1") << 20 << QByteArray("\r\n+CMGR: 1,,23\r\n");
    });
}

void tst_at_engine::pauseInsideAnAnswerIsASilence()
{
    // The phone stops inside its answer to a read with a long limit: a
    // pause as long as the first-answer wait is a silence, told as soon as
    // one before the answer began. The line probe goes out then, at once;
    // unanswered, the phone is silent, and the read returns what came, as
    // no answer. One strike, no box: the caller tells.
    QFETCH(Kind, kind);
    QFETCH(QByteArray, read);
    QFETCH(int, limit);
    QFETCH(QByteArray, begun);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Watchdog::setTickMsForTests(50);
    Connected = true;
    TimeoutHits = 0;
    link.phone.script(read, begun);
    link.phone.setSilentAfter(1); // the read is the last line it answers
    TicksBetweenWrites waited(read, QByteArray(1, char(27)), true);
    TicksBetweenWrites whole(read, "never written");
    const AtReply reply = Modulo1::SendATReply(QString::fromLatin1(read), limit, true);
    QCOMPARE(reply.outcome, AtOutcome::Timeout);
    QCOMPARE(reply.lines.value(0), QString::fromLatin1(begun.trimmed()));
    QVERIFY(waited.ended);
    // The pause counts from the last piece of the answer's first line.
    QVERIFY2(waited.ticks >= AtResults::FirstAnswerSeconds && waited.ticks <= AtResults::FirstAnswerSeconds + 1,
             qPrintable(QString::number(waited.ticks)));
    QVERIFY2(whole.ticks <= 2 * AtResults::FirstAnswerSeconds + 2, qPrintable(QString::number(whole.ticks)));
    QVERIFY(AtEngine::PhoneSilent());
    QCOMPARE(link.phone.receivedLines().count(read), 1);
    QCOMPARE(TimeoutHits, qint16(1));
    QVERIFY(prompts.shown.isEmpty());
    QVERIFY(Link::PortaAperta());
}

void tst_at_engine::noLimitEndsEarly_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("answered");
    addLinkRows([](Kind k, const QByteArray &n) {
        QTest::addRow("%s: answered inside its limit", n.constData()) << k << true;
        QTest::addRow("%s: silent", n.constData()) << k << false;
    });
}

void tst_at_engine::noLimitEndsEarly()
{
    // The watchdog's timer fires early, half of each wait (a coarse timer
    // may by a few per cent): a limit is still measured from the command's
    // write on the monotonic clock, and never ends before its time. A write
    // answered at the fourth of its six seconds, by the phone's own clock,
    // is answered; on a silent phone, the write's limit and the line
    // probe's after it each last their six seconds.
    QFETCH(Kind, kind);
    QFETCH(bool, answered);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    const int tick = 100;
    Watchdog::setTickMsForTests(tick);
    Watchdog::setEarlyTimerForTests(50);
    Connected = true;
    TimeoutHits = 0;
    const QByteArray write("AT+CPBW=3,\"0613\",129,\"Carla\"");
    ProgramWrites writes;
    if (answered)
        link.phone.script(write, QList<Phone::Timed>{{QByteArray("\r\nOK\r\n"), 4 * tick}});
    else
        link.phone.setSilent(true);
    QElapsedTimer clock;
    clock.start();
    const AtReply reply = Modulo1::SendATReply(QString::fromLatin1(write), 6, true);
    const qint64 writeWaited = clock.elapsed();
    if (answered) {
        QCOMPARE(reply.outcome, AtOutcome::Ok);
        QCOMPARE(writes.indexOf(QByteArray(1, char(27))), -1);
        QCOMPARE(TimeoutHits, qint16(0));
        return;
    }
    QCOMPARE(reply.outcome, AtOutcome::Timeout);
    QVERIFY2(writeWaited >= 6 * tick, qPrintable(QString::number(writeWaited)));
    clock.restart();
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 6, true).outcome, AtOutcome::Timeout);
    const qint64 probeWaited = clock.elapsed();
    QVERIFY(writes.indexOf(ProbeStart) >= 0);
    QVERIFY2(probeWaited >= 6 * tick, qPrintable(QString::number(probeWaited)));
}

void tst_at_engine::anAnswerInStepForgivesTheStrikes_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::newRow(n.constData()) << k; });
}

void tst_at_engine::anAnswerInStepForgivesTheStrikes()
{
    // The strikes that warn and close the link are strikes in a row: two
    // silences, then the phone back and a command answered in step, then
    // one more silence: the link stays, and no box comes.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Connected = true;
    TimeoutHits = 0;
    link.phone.setSilent(true);
    // A delete met silence; the probe before the next command meets the same
    // silence (one strike), the one before the command after it another.
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CMGD=1"), 2, true).outcome, AtOutcome::Timeout);
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 2, true).outcome, AtOutcome::Timeout);
    QCOMPARE(TimeoutHits, qint16(1));
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 2, true).outcome, AtOutcome::Timeout);
    QCOMPARE(TimeoutHits, qint16(2));
    link.phone.setSilent(false);
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 2, true).outcome, AtOutcome::Ok);
    QCOMPARE(TimeoutHits, qint16(0));
    link.phone.setSilent(true);
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CMGD=1"), 2, true).outcome, AtOutcome::Timeout);
    QCOMPARE(TimeoutHits, qint16(1));
    QVERIFY(Link::PortaAperta() && Connected);
    QVERIFY2(prompts.shown.isEmpty(), qPrintable(prompts.messages().join(u'|')));
}

namespace {

// When the user's write starts, beside the battery poll.
enum class WriteWhen {
    AfterTimeOut,         // after the poll's time-out
    WhilePollWaits,       // a second into the poll's wait
    RightAfterQuestion,   // right after its question: its line probe right behind it
    WhileNextPollProbes,  // while the signal poll that follows puts the line in step
};

} // namespace

void tst_at_engine::latePollAnswerNeverSwallowsTheNextCommand_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<WriteWhen>("when");
    addLinkRows([](Kind k, const QByteArray &n) {
        QTest::addRow("%s: after the poll's time-out", n.constData()) << k << WriteWhen::AfterTimeOut;
        QTest::addRow("%s: while the poll waits", n.constData()) << k << WriteWhen::WhilePollWaits;
        QTest::addRow("%s: right after the poll's question", n.constData()) << k << WriteWhen::RightAfterQuestion;
        QTest::addRow("%s: while the next poll probes the line", n.constData()) << k << WriteWhen::WhileNextPollProbes;
    });
}

void tst_at_engine::latePollAnswerNeverSwallowsTheNextCommand()
{
    // The battery poll is answered half a second past its six-second limit
    // (by the phone's clock); the user's write that follows goes out once
    // the line is back in step, and is answered. A poll it went beside
    // does not go out.
    QFETCH(Kind, kind);
    QFETCH(WriteWhen, when);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    const int tick = 100;
    Watchdog::setTickMsForTests(tick);
    Connected = true;
    TimeoutHits = 0;
    link.phone.script("AT+CBC", QList<Phone::Timed>{{QByteArray("\r\n+CBC: 0,80\r\n\r\nOK\r\n"), 6 * tick + tick / 2}});
    const QString write = QStringLiteral("AT+CPBW=3,\"0613\",129,\"Carla\"");
    AtReply written;
    QObject context;
    const auto writeSoon = [&context, &written, &write](int afterMs) {
        QTimer::singleShot(afterMs, &context, [&written, &write] { written = Modulo1::SendATReply(write, 6, true); });
    };
    if (when == WriteWhen::WhilePollWaits || when == WriteWhen::RightAfterQuestion)
        writeSoon(when == WriteWhen::WhilePollWaits ? tick : 0);
    const auto statusPoll = [](const QString &question) {
        const AtEngine::StatusPoll poll;
        return Modulo1::SendATReply(question, 6, true).outcome;
    };
    const AtOutcome battery = statusPoll(QStringLiteral("AT+CBC"));
    bool given = false;
    switch (when) {
    case WriteWhen::AfterTimeOut:
        QCOMPARE(battery, AtOutcome::Timeout);
        written = Modulo1::SendATReply(write, 6, true);
        break;
    case WriteWhen::WhilePollWaits:
    case WriteWhen::RightAfterQuestion:
        QCOMPARE(battery, AtOutcome::Refused);
        break;
    case WriteWhen::WhileNextPollProbes: {
        QCOMPARE(battery, AtOutcome::Timeout);
        connect(&link.phone, &Phone::lineReceived, &context, [&given, &writeSoon](const QByteArray &line) {
            if (AtEngine::IsLineProbe(QString::fromLatin1(line)) && !std::exchange(given, true))
                writeSoon(0);
        });
        QCOMPARE(statusPoll(QStringLiteral("ATE0+CSQ")), AtOutcome::Refused);
        QCOMPARE(link.phone.receivedLines().count("ATE0+CSQ"), 0);
        break;
    }
    }
    QCOMPARE(written.outcome, AtOutcome::Ok);
    QCOMPARE(link.phone.receivedLines().count(write.toLatin1()), 1);
    QVERIFY2(prompts.shown.isEmpty(), qPrintable(prompts.messages().join(u'|')));
    QVERIFY(Link::PortaAperta());
}

void tst_at_engine::firstDataStopsTheConnectWatchdog_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::addRow("%s", n.constData()) << k; });
}

void tst_at_engine::firstDataStopsTheConnectWatchdog()
{
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Connected = false;
    Watchdog::Arm(10); // as the connect command arms it for the first answer
    link.phone.sendRaw("ATE0\r\r\nOK\r\n");
    QTRY_VERIFY(Connected);
    QVERIFY(!Watchdog::IsArmed());
    QCOMPARE(TimeoutCount, qint16(10));
}

void tst_at_engine::watchdogStoppedInsideTheWait_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("statusTick");
    QTest::addColumn<int>("timeoutSeconds");
    QTest::addColumn<AtOutcome>("outcome");
    QTest::addColumn<int>("hits");
    addLinkRows([](Kind k, const QByteArray &n) {
        // Something run inside the wait (an event handler, a timer) stops
        // the watchdog: the wait sees it at once and ends with what arrived,
        // instead of sleeping on a watchdog that will never tick again.
        QTest::addRow("%s: stopped", n.constData()) << k << false << 600 << AtOutcome::WatchdogStopped << 0;
        // The status timer's tick that finds the phone disconnected, again
        // and again inside the wait: the command waits for its silence limit.
        QTest::addRow("%s: status ticks", n.constData()) << k << true << 4 << AtOutcome::Timeout << 1;
    });
}

void tst_at_engine::watchdogStoppedInsideTheWait()
{
    QFETCH(Kind, kind);
    QFETCH(bool, statusTick);
    QFETCH(int, timeoutSeconds);
    QFETCH(AtOutcome, outcome);
    QFETCH(int, hits);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    link.phone.setSilent(true);
    QTimer stopper;
    if (statusTick) {
        connect(&stopper, &QTimer::timeout, [] { Watchdog::DisarmUnlessWaiting(); });
        stopper.start(Watchdog::TickMs() / 2);
    } else {
        stopper.setSingleShot(true);
        connect(&stopper, &QTimer::timeout, [] { Watchdog::Disarm(); });
        stopper.start(5 * Watchdog::TickMs() / 2); // between two ticks
    }
    // A wait that never ends is cancelled, so the test fails instead of hanging.
    QTimer rescue;
    rescue.setSingleShot(true);
    connect(&rescue, &QTimer::timeout, [] { WaitWindow::pAnnulla_Click(); });
    rescue.start(10000);
    QElapsedTimer clock;
    clock.start();

    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT"), timeoutSeconds, true);

    QCOMPARE(reply.outcome, outcome);
    // Either way the phone did not answer: an operation of many commands
    // stops there and tells the user so.
    QCOMPARE(OperationStop::OfLastCommand(), OperationStop::Why::NoAnswer);
    QCOMPARE(OperationStop::Reason(OperationStop::OfLastCommand()), Txt(895));
    QCOMPARE(TimeoutHits, qint16(hits));
    if (outcome == AtOutcome::Timeout)
        QVERIFY(clock.elapsed() >= (timeoutSeconds - 1) * Watchdog::TickMs());
    else // ended long before its own time-out
        QVERIFY2(clock.elapsed() < timeoutSeconds * Watchdog::TickMs() / 2, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(Link::PortaAperta());

    // Between commands the status timer's stop ends the watchdog armed for
    // the first answer after opening.
    stopper.stop();
    Watchdog::Arm(10);
    Watchdog::DisarmUnlessWaiting();
    QVERIFY(!Watchdog::IsArmed());
}

void tst_at_engine::linkClosingEndsTheWait_data()
{
    QTest::addColumn<Kind>("kind");
    addLinkRows([](Kind k, const QByteArray &n) { QTest::addRow("%s", n.constData()) << k; });
}

void tst_at_engine::linkClosingEndsTheWait()
{
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    link.phone.script("AT+CPBR=1,250", "\r\n+CPBR: 1,\"1\",129,\"A\"\r\n");
    QTimer::singleShot(80, &link.phone, [&link] { link.phone.cutLine(); });
    QElapsedTimer clock;
    clock.start();
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CPBR=1,250"), 600, true);
    QCOMPARE(reply.outcome, AtOutcome::Closed);
    QCOMPARE(reply.text, AtResults::shapeReply(QStringLiteral("\r\n+CPBR: 1,\"1\",129,\"A\"\r\n"))); // shaped as any reply
    // Ended by the cut, long before its own time-out.
    QVERIFY2(clock.elapsed() < 600 * Watchdog::TickMs() / 2, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!Link::PortaAperta());
}

void tst_at_engine::quietReadsTellTheirFirstStop_data()
{
    using Why = OperationStop::Why;
    QTest::addColumn<QList<Why>>("outer");
    QTest::addColumn<QList<Why>>("inner");
    QTest::addColumn<QString>("told");
    const QString nothingChanged = Txt(990) + QStringLiteral("\n\n");
    QTest::newRow("no stop") << QList<Why>{} << QList<Why>{} << QString();
    QTest::newRow("one stop") << QList<Why>{Why::LinkLost} << QList<Why>{} << nothingChanged + Txt(894);
    // What follows a stop (the link lost after Cancel, Cancel pressed on a
    // silent phone) is no reason of the read's stop.
    QTest::newRow("cancelled, then the link lost")
        << QList<Why>{Why::Cancelled, Why::LinkLost} << QList<Why>{} << nothingChanged + Txt(893);
    QTest::newRow("silent, then cancelled")
        << QList<Why>{Why::NoAnswer, Why::Cancelled} << QList<Why>{} << nothingChanged + Txt(895);
    // A quiet read inside another tells the outer one, which tells the first stop.
    QTest::newRow("inside another, first")
        << QList<Why>{Why::LinkLost} << QList<Why>{Why::NoAnswer, Why::Cancelled} << nothingChanged + Txt(895);
}

void tst_at_engine::quietReadsTellTheirFirstStop()
{
    using Why = OperationStop::Why;
    QFETCH(QList<Why>, outer);
    QFETCH(QList<Why>, inner);
    QFETCH(QString, told);
    Prompts::ScriptedPrompts prompts;
    {
        const OperationStop::QuietReads quiet;
        if (!inner.isEmpty()) {
            const OperationStop::QuietReads innerQuiet;
            for (Why why : inner)
                OperationStop::TellIncompleteRead(OperationStop::NotAllReadText, why);
        }
        for (Why why : outer)
            OperationStop::TellIncompleteRead(OperationStop::NotAllReadText, why);
        QVERIFY(prompts.messages().isEmpty()); // told once the read is over
    }
    QCOMPARE(prompts.messages(), told.isEmpty() ? QStringList() : QStringList{told});
}

void tst_at_engine::serialDialReturnsAtOnceOrBeforeTheTimeOut()
{
    PhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    Dialling = true;
    Connected = true;
    AtReply reply = Modulo1::SendATReply(QStringLiteral("ATD0123456;"), 30, true);
    QCOMPARE(reply.text, QStringLiteral("--OK\r\n"));
    QCOMPARE(reply.outcome, AtOutcome::DialResult);

    // A phone that says nothing: the dial returns one tick before its time-out.
    link.phone.setSilent(true);
    QElapsedTimer clock;
    clock.start();
    reply = Modulo1::SendATReply(QStringLiteral("ATD0123456;"), 5, true);
    QCOMPARE(reply.text, QStringLiteral("--OK\r\n"));
    QCOMPARE(reply.outcome, AtOutcome::DialResult);
    QCOMPARE(TimeoutHits, qint16(0));
    QVERIFY(clock.elapsed() >= 3 * Watchdog::TickMs());
}

void tst_at_engine::serialCallProgressGoesToLastResult_data()
{
    QTest::addColumn<QByteArrayList>("progress");
    QTest::addColumn<QVariant>("lastResult");
    QTest::newRow("busy") << QByteArrayList{"\r\nBUSY\r\n"} << QVariant(QStringLiteral("BUSY"));
    QTest::newRow("no dial tone") << QByteArrayList{"\r\nNO DIALTONE\r\n"} << QVariant(QStringLiteral("NO DIALTONE"));
    QTest::newRow("busy then error") << QByteArrayList{"\r\nBUSY\r\n", "\r\nERROR\r\n"} << QVariant(QStringLiteral("ERROR"));
    QTest::newRow("no carrier leaves it") << QByteArrayList{"\r\nNO CARRIER\r\n"} << QVariant(QStringLiteral("unchanged"));
}

void tst_at_engine::serialCallProgressGoesToLastResult()
{
    QFETCH(QByteArrayList, progress);
    QFETCH(QVariant, lastResult);
    PhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    Dialling = true;
    Connected = true;
    LastResult = QStringLiteral("unchanged");
    QList<Phone::Timed> parts;
    for (const QByteArray &word : progress)
        parts.append({word, 20});
    link.phone.script("AT+CLCC", parts);
    Modulo1::SendAT(QStringLiteral("AT+CLCC"), 4, true);
    QCOMPARE(LastResult, lastResult);
}

void tst_at_engine::socketDialResults_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("text");
    QTest::newRow("busy") << QByteArray("BUSY") << 800;
    QTest::newRow("no carrier") << QByteArray("NO CARRIER") << 801;
    QTest::newRow("no dial tone") << QByteArray("NO DIALTONE") << 802;
    QTest::newRow("error") << QByteArray("ERROR") << 803;
}

void tst_at_engine::socketDialResults()
{
    QFETCH(QByteArray, word);
    QFETCH(int, text);
    PhoneOnLink link(Kind::Socket);
    QVERIFY(link.open());
    Dialling = true;
    // The phone takes the call with OK, the progress follows later.
    link.phone.script("ATD0123456;", QList<Phone::Timed>{{"\r\nOK\r\n", 0}, {"\r\n" + word + "\r\n", 60}});
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("ATD0123456;"), 30, true);
    QCOMPARE(reply.text, Txt(text));
    QCOMPARE(reply.outcome, AtOutcome::DialResult);
    QCOMPARE(reply.text, QString::fromLatin1(word));
}

QTEST_GUILESS_MAIN(tst_at_engine)
#include "tst_at_engine.moc"
