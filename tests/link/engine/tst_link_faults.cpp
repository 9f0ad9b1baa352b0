// The engine under the faults real links produce, against the simulated
// phone over a pseudo-terminal and over TCP: late answers after a time-out,
// after "+++" and after Cancel; bytes that are no line before a reply; line
// endings of a bare CR; numeric results; the prompt followed by an
// indication; echo of data ended by Ctrl-Z; call-progress words outside a
// dial; CONNECT; registration reports during "AT+CREG?"; and the routes
// later subsystems add for their own indications.

#include "link_fixture.h"

#include "core/model_tables.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/indications.h"
#include "link/link_state.h"
#include "link/unsolicited_routes.h"
#include "platform/user_prompts.h"
#include "test_support.h"

#include <QTest>

using namespace LinkFixture;

class tst_link_faults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lateAnswerIsNeverTheNextCommandsAnswer_data();
    void lateAnswerIsNeverTheNextCommandsAnswer();
    void lateAnswerOfPlusPlusPlus_data();
    void lateAnswerOfPlusPlusPlus();
    void answerThatNeverComesIsGivenUp_data();
    void answerThatNeverComesIsGivenUp();
    void promptLeftOpenIsClosed();
    void repliesUnderFaults_data();
    void repliesUnderFaults();
    void echoOfDataEndedByCtrlZ_data();
    void echoOfDataEndedByCtrlZ();
    void registrationReportDuringTheQuery_data();
    void registrationReportDuringTheQuery();
    void laterSubsystemsRouteTheirIndications_data();
    void laterSubsystemsRouteTheirIndications();

private:
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
};

namespace {

void addKinds()
{
    QTest::addColumn<Kind>("kind");
    for (Kind kind : {Kind::Serial, Kind::Socket})
        QTest::addRow("%s", nameOf(kind)) << kind;
}

} // namespace

void tst_link_faults::init()
{
    // A 50 ms watchdog tick: the late answers below come a tick or two
    // after their time-out, with room for a busy machine's timers.
    resetLinkLayer(50);
    UnsolicitedRoutes::resetForTests();
    TestSupport::freshProgramFolder();
    prompts = std::make_unique<Prompts::ScriptedPrompts>();
}

void tst_link_faults::cleanup()
{
    UnsolicitedRoutes::resetForTests();
    prompts.reset();
}

void tst_link_faults::lateAnswerIsNeverTheNextCommandsAnswer_data()
{
    addKinds();
}

void tst_link_faults::lateAnswerIsNeverTheNextCommandsAnswer()
{
    // The phone answers 4 ticks late: the first command times out after 3;
    // its answer ("SIEMENS") must not become the model's.
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    link.phone.setReplyDelay(4 * Watchdog::TickMs());
    const AtReply first = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 3, true);
    QCOMPARE(first.outcome, AtOutcome::Timeout);
    QCOMPARE(AtEngine::LateReplies(), 1);
    link.phone.setReplyDelay(0);
    const AtReply model = Modulo1::SendATReply(QStringLiteral("AT+CGMM"), 6, true);
    QCOMPARE(model.outcome, AtOutcome::Ok);
    QCOMPARE(model.text, QStringLiteral("S45"));
    QCOMPARE(AtEngine::LateReplies(), 0);
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGSN"), 6, true), QStringLiteral("350066012345671"));
}

void tst_link_faults::lateAnswerOfPlusPlusPlus_data()
{
    addKinds();
}

void tst_link_faults::lateAnswerOfPlusPlusPlus()
{
    // "+++" goes out with a CR and without a wait; a phone in command mode
    // answers ERROR, here 2 ticks later, after the first probe was written.
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    PhoneModel = 22; // "+++" is not waited for on the socket either
    link.phone.script("+++", QList<PhoneSim::Phone::Timed>{{QByteArray("\r\nERROR\r\n"), 2 * Watchdog::TickMs()}});
    QCOMPARE(Modulo1::SendAT(QStringLiteral("+++"), 6, true, true), AtResults::NoWaitOk);
    const AtReply probe = Modulo1::SendATReply(QStringLiteral("AT"), 6, true);
    QCOMPARE(probe.outcome, AtOutcome::Ok);
    QCOMPARE(probe.text, AtResults::BareOk);
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMI"), 6, true), QStringLiteral("SIEMENS"));
}

void tst_link_faults::answerThatNeverComesIsGivenUp_data()
{
    addKinds();
}

void tst_link_faults::answerThatNeverComesIsGivenUp()
{
    // A phone that lost the command: the engine waits for the quiet line,
    // then goes on.
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    link.phone.script("AT+LOST", QByteArray());
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+LOST"), 2, true).outcome, AtOutcome::Timeout);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMM"), 6, true), QStringLiteral("S45"));
    QVERIFY(clock.elapsed() >= 2 * Watchdog::TickMs());
    QCOMPARE(AtEngine::LateReplies(), 0);
}

void tst_link_faults::promptLeftOpenIsClosed()
{
    // A prompt that arrives after its command timed out would take the next
    // command as message data: Esc closes it first.
    PhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    link.phone.setReplyDelay(4 * Watchdog::TickMs());
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CMGW=23"), 2, true).outcome, AtOutcome::Timeout);
    link.phone.setReplyDelay(0);
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMM"), 6, true), QStringLiteral("S45"));
    QVERIFY(link.phone.receivedBytes().contains(QByteArray(1, char(27))));
    QVERIFY(link.phone.receivedData().isEmpty() || link.phone.receivedData().last().isEmpty());
}

void tst_link_faults::repliesUnderFaults_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("phoneSays");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<AtOutcome>("outcome");
    QTest::addColumn<int>("indications"); // queued for handling (a new SMS)

    const QByteArray cpbs = "\r\n+CPBS: \"SM\",12,250\r\n\r\nOK\r\n";
    const QString status = QStringLiteral("+CPBS: \"SM\",12,250");
    for (Kind k : {Kind::Serial, Kind::Socket}) {
        const char *n = nameOf(k);
        auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s: %s", n, name) << k; };
        row("a noise byte") << "~" + cpbs << status << QStringList{status} << AtOutcome::Ok << 0;
        row("a NUL") << QByteArray(1, '\0') + cpbs << status << QStringList{status} << AtOutcome::Ok << 0;
        row("a stray 0xFF") << "\xff" + cpbs << status << QStringList{status} << AtOutcome::Ok << 0;
        row("an empty line") << "\r\n" + cpbs << status << QStringList{status} << AtOutcome::Ok << 0;
        row("a lone CR LF before a bare OK") << QByteArray("\r\n\r\nOK\r\n") << AtResults::BareOk << QStringList() << AtOutcome::Ok << 0;
        row("noise before a bare OK") << QByteArray("\xff\r\nOK\r\n") << AtResults::BareOk << QStringList() << AtOutcome::Ok << 0;
        row("lines ended by a bare CR")
            << QByteArray("\r+CPBR: 1,\"1\",129,\"A\"\r+CPBR: 2,\"2\",129,\"B\"\r\rOK\r")
            << QStringLiteral("+CPBR: 1,\"1\",129,\"A\"\r\n+CPBR: 2,\"2\",129,\"B\"")
            << QStringList{"+CPBR: 1,\"1\",129,\"A\"", "+CPBR: 2,\"2\",129,\"B\""} << AtOutcome::Ok << 0;
        row("numeric OK") << QByteArray("0\r") << AtResults::BareOk << QStringList() << AtOutcome::Ok << 0;
        row("numeric reply") << QByteArray("+CSQ: 15,99\r\n0\r") << QStringLiteral("+CSQ: 15,99") << QStringList{"+CSQ: 15,99"}
                             << AtOutcome::Ok << 0;
        row("numeric ERROR") << QByteArray("4\r") << AtResults::Errore << QStringList() << AtOutcome::Error << 0;
        row("a prompt and an indication in one chunk") << QByteArray("\r\n> \r\n+CMTI: \"SM\",3\r\n") << AtResults::Prompt
                                                       << QStringList() << AtOutcome::Prompt << 1;
        row("a prompt without its blank") << QByteArray("\r\n>") << AtResults::Prompt << QStringList() << AtOutcome::Prompt << 0;
        // Call progress outside a dial is an indication, logged and dropped.
        row("NO CARRIER outside a dial") << QByteArray("\r\nNO CARRIER\r\n\r\nOK\r\n") << AtResults::BareOk << QStringList()
                                         << AtOutcome::Ok << 0;
        row("BUSY and NO ANSWER outside a dial") << QByteArray("\r\nX\r\n\r\nBUSY\r\n\r\nNO ANSWER\r\n\r\nOK\r\n") << QStringLiteral("X")
                                                 << QStringList{"X"} << AtOutcome::Ok << 0;
        row("CONNECT") << QByteArray("\r\nCONNECT\r\n") << QStringLiteral("CONNECT") << QStringList() << AtOutcome::Connect << 0;
        row("CONNECT with a rate") << QByteArray("\r\nCONNECT 115200\r\n") << QStringLiteral("CONNECT 115200") << QStringList()
                                   << AtOutcome::Connect << 0;
        row("a name CONNECTED is reply text") << QByteArray("\r\nCONNECTED\r\n\r\nOK\r\n") << QStringLiteral("CONNECTED")
                                              << QStringList{"CONNECTED"} << AtOutcome::Ok << 0;
    }
}

void tst_link_faults::repliesUnderFaults()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, phoneSays);
    QFETCH(QString, expected);
    QFETCH(QStringList, lines);
    QFETCH(AtOutcome, outcome);
    QFETCH(int, indications);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    LinkIdle = false; // keep indications queued so they can be counted
    link.phone.script("AT+TEST", phoneSays);
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+TEST"), 20, true);
    QCOMPARE(reply.outcome, outcome);
    QCOMPARE(reply.text, expected);
    QCOMPARE(reply.lines, lines);
    QCOMPARE(Indications::Pending(), indications);
    // Nothing of it leaks into the next reply.
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT"), 6, true), AtResults::BareOk);
}

void tst_link_faults::echoOfDataEndedByCtrlZ_data()
{
    addKinds();
}

void tst_link_faults::echoOfDataEndedByCtrlZ()
{
    // With the echo still on, the echo of the command and of the PDU (which
    // the phone echoes without its Ctrl-Z) is removed whole.
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    link.phone.setEcho(true);
    QVERIFY(link.open());
    const QString pdu = QStringLiteral("0011000B913943721436F50000AA05C8329BFD06");
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CMGW=19"), 10, true), AtResults::Prompt);
    const AtReply stored = Modulo1::SendATReply(pdu + QChar(26), 30, false);
    QCOMPARE(stored.outcome, AtOutcome::Ok);
    QCOMPARE(stored.text, QStringLiteral("+CMGW: 1"));
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMI"), 6, true), QStringLiteral("SIEMENS"));
}

void tst_link_faults::registrationReportDuringTheQuery_data()
{
    addKinds();
}

void tst_link_faults::registrationReportDuringTheQuery()
{
    // A report (stat, area, cell: three fields) arriving before the answer
    // (mode first: four fields) is an indication, not the answer.
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    link.phone.script("AT+CREG?", QByteArray("\r\n+CREG: 1,\"1A2B\",\"3C4D\"\r\n\r\n+CREG: 2,5,\"0001\",\"0002\"\r\n\r\nOK\r\n"));
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CREG?"), 6, true);
    QCOMPARE(reply.outcome, AtOutcome::Ok);
    QCOMPARE(reply.text, QStringLiteral("+CREG: 2,5,\"0001\",\"0002\""));
    // The short answer of mode 0 has two fields.
    link.phone.script("AT+CREG?", QByteArray("\r\n+CREG: 5\r\n\r\n+CREG: 0,1\r\n\r\nOK\r\n"));
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CREG?"), 6, true), QStringLiteral("+CREG: 0,1"));
}

void tst_link_faults::laterSubsystemsRouteTheirIndications_data()
{
    addKinds();
}

void tst_link_faults::laterSubsystemsRouteTheirIndications()
{
    QFETCH(Kind, kind);
    QStringList heard;
    UnsolicitedRoutes::Route ussd;
    ussd.prefix = QStringLiteral("+CUSD:");
    ussd.handle = [&heard](const QString &text, Indications::Link) { heard << text; };
    UnsolicitedRoutes::Register(ussd);
    UnsolicitedRoutes::Route message;
    message.prefix = QStringLiteral("+CMT:");
    message.followingLines = 1; // the PDU
    message.handle = [&heard](const QString &text, Indications::Link) { heard << text; };
    UnsolicitedRoutes::Register(message);

    PhoneOnLink link(kind);
    QVERIFY(link.open());
    link.phone.script("AT+CSQ", QByteArray("\r\n+CMT: ,24\r\n07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07\r\n"
                                           "\r\n+CSQ: 15,99\r\n\r\n+CUSD: 0,\"Credito 5,00\",15\r\n\r\nOK\r\n"));
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CSQ"), 6, true);
    QCOMPARE(reply.text, QStringLiteral("+CSQ: 15,99"));
    QCOMPARE(heard, (QStringList{"+CMT: ,24\r\n07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07",
                                 "+CUSD: 0,\"Credito 5,00\",15"}));
}

QTEST_GUILESS_MAIN(tst_link_faults)
#include "tst_link_faults.moc"
