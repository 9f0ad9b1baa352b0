// The engine under the faults real links produce, against the simulated
// phone over a pseudo-terminal and over TCP: late answers after a time-out,
// after "+++" and after Cancel; bytes that are no line before a reply; line
// endings of a bare CR; numeric results; the prompt followed by an
// indication; echo of data ended by Ctrl-Z; call-progress words outside a
// dial; CONNECT; registration reports during "AT+CREG?"; and the routes
// later subsystems add for their own indications. Then what a slow, silent
// or busy phone does to an operation: Cancel stops the whole operation,
// a change whose answer is lost has an unknown outcome (the phone asked
// about it while the link answers, never after Cancel), data wait for
// their own prompt, a prompt no command awaits is closed at once, a late
// answer (an Esc's too) is never the next command's, the status poll
// steps aside for a user's command, and a reply that never ends is cut at
// its ceiling. Each of these ends with the next command working (where
// the line is still there). Waits are measured on the program's clock,
// with margins of whole ticks.

#include "link_fixture.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/indications.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/receive_path.h"
#include "link/status_queries.h"
#include "link/unsolicited_routes.h"
#include "link/wait_window.h"
#include "platform/serial_port.h"
#include "platform/tcp_link.h"
#include "platform/user_prompts.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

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
    void cancelStopsEveryLaterCommandOfTheOperation_data();
    void cancelStopsEveryLaterCommandOfTheOperation();
    void changeWhoseAnswerIsLost_data();
    void changeWhoseAnswerIsLost();
    void dataWaitForTheirOwnPrompt_data();
    void dataWaitForTheirOwnPrompt();
    void promptNoCommandAwaitsIsClosedAtOnce_data();
    void promptNoCommandAwaitsIsClosedAtOnce();
    void commandTakenInAsDataIsSentAgain_data();
    void commandTakenInAsDataIsSentAgain();
    void lateAnswerOfTheEscIsNotTheNextAnswer_data();
    void lateAnswerOfTheEscIsNotTheNextAnswer();
    void statusPollStepsAsideForAUsersCommand_data();
    void statusPollStepsAsideForAUsersCommand();
    void replyThatNeverEndsIsNoAnswer_data();
    void replyThatNeverEndsIsNoAnswer();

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
    // The phone answers the first command (sent again once the line is in
    // step: a read) a tick after its time-out of 3 ticks has run out, each
    // time; its answer ("SIEMENS") must not become the model's.
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    answerAfterTimeouts(link.phone, [](const QByteArray &line) { return line == "AT+CGMI"; }, Watchdog::TickMs());
    const AtReply first = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 3, true);
    QCOMPARE(first.outcome, AtOutcome::Timeout);
    QCOMPARE(AtEngine::LateReplies(), 1);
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
    // A phone that lost the command: the line probe goes at once before the
    // next command; the probe answered, the next command goes.
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    link.phone.script("AT+LOST", QByteArray());
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+LOST"), 2, true).outcome, AtOutcome::Timeout);
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMM"), 6, true), QStringLiteral("S45"));
    QList<QByteArray> lines = link.phone.receivedLines();
    // The Esc on a line of its own, then the probe, then the command (with
    // the S10 probe beside the first when the Esc's refusal came after the
    // probe's write, and so may be its refusal).
    QVERIFY(lines.removeIf([](const QByteArray &line) { return line.startsWith("ATS10="); }) <= 1);
    QCOMPARE(lines, (QList<QByteArray>{"AT+LOST", QByteArray(1, char(27)), "ATS7=100S7?", "AT+CGMM"}));
    QCOMPARE(AtEngine::LateReplies(), 0);
}

void tst_link_faults::promptLeftOpenIsClosed()
{
    // A prompt that arrives after its command timed out would take the next
    // command as message data: Esc closes it first.
    PhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    answerAfterTimeout(link.phone, 2 * Watchdog::TickMs());
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CMGW=23"), 2, true).outcome, AtOutcome::Timeout);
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
    // Only a command that awaits the data prompt takes it.
    const QString command = outcome == AtOutcome::Prompt ? QStringLiteral("AT+CMGW=23") : QStringLiteral("AT+TEST");
    link.phone.script(command.toLatin1(), phoneSays);
    const AtReply reply = Modulo1::SendATReply(command, 20, true);
    QCOMPARE(reply.outcome, outcome);
    QCOMPARE(reply.text, expected);
    QCOMPARE(reply.lines, lines);
    // An indication behind the final result may still be on its way when
    // the reply has ended: counted once everything the phone said has come.
    LinkIdle = false;
    QTRY_VERIFY(!link.phone.outputPending());
    QTest::qWait(20);
    QTRY_COMPARE(Indications::Pending(), indications);
    LinkIdle = true;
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

namespace {

const QByteArray Esc(1, char(27));
const QString Pdu = QStringLiteral("0011000B913943721436F50000AA05C8329BFD06");

// Presses Cancel in the wait window once the phone has left `line`
// unanswered for a tick and a half; `clock` starts at the press.
void pressCancelAfterSilenceOn(PhoneOnLink &link, const QByteArray &line, QElapsedTimer &clock)
{
    QObject::connect(&link.phone, &PhoneSim::Phone::lineReceived, &link.phone, [&clock, line](const QByteArray &got) {
        if (got != line)
            return;
        QTimer::singleShot(Watchdog::TickMs() * 3 / 2, [&clock] {
            clock.start();
            WaitWindow::pAnnulla_Click();
        });
    });
}

} // namespace

void tst_link_faults::cancelStopsEveryLaterCommandOfTheOperation_data()
{
    addKinds();
}

void tst_link_faults::cancelStopsEveryLaterCommandOfTheOperation()
{
    // The identification's last steps, with the phone silent from the lock
    // question on and Cancel pressed during that silence: the menu-language
    // and network reads that follow send nothing, and the operation ends
    // within a second of the press.
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Modulo1::ShowWait(QStringLiteral("Getting Information"), true);
    QElapsedTimer sinceCancel;
    pressCancelAfterSilenceOn(link, "AT+CPWD=?", sinceCancel);
    link.phone.setSilentAfter(1);

    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMI"), 6, true), QStringLiteral("SIEMENS"));
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CPWD=?"), 6, true).outcome, AtOutcome::Cancelled);
    Modulo1::GetPhoneLanguage();
    Modulo1::ReadNetworkStatus(true);
    QVERIFY(sinceCancel.isValid());
    const qint64 tookMs = sinceCancel.elapsed();
    QCOMPARE(Modulo1::LastAtReply().outcome, AtOutcome::Refused); // not sent
    Modulo1::HideWait();

    QCOMPARE(link.phone.receivedLines(), (QList<QByteArray>{"AT+CGMI", "AT+CPWD=?"}));
    QVERIFY2(tookMs < 1000, qPrintable(QStringLiteral("the operation ended %1 ms after Cancel").arg(tookMs)));
    // The next operation works.
    link.phone.setSilentAfter(-1);
    link.phone.setSilent(false);
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMM"), 6, true), QStringLiteral("S45"));
}

namespace {

// How the answer of a change goes missing.
enum class AnswerLost {
    Silence,         // the phone says nothing until the time-out
    WatchdogStopped, // something inside the wait stops the watchdog
    Cancel,          // the user presses Cancel in the wait window
    LineCut          // the line goes before the answer comes
};

} // namespace

void tst_link_faults::changeWhoseAnswerIsLost_data()
{
    using Why = OperationStop::Why;
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<AnswerLost>("lost");
    QTest::addColumn<AtOutcome>("outcome");
    QTest::addColumn<Why>("why");
    QTest::addColumn<bool>("asked");
    for (Kind kind : {Kind::Serial, Kind::Socket}) {
        const char *k = nameOf(kind);
        QTest::addRow("%s: silence", k) << kind << AnswerLost::Silence << AtOutcome::Timeout << Why::NoAnswer << true;
        QTest::addRow("%s: watchdog stopped", k)
            << kind << AnswerLost::WatchdogStopped << AtOutcome::WatchdogStopped << Why::NoAnswer << true;
        QTest::addRow("%s: cancel", k) << kind << AnswerLost::Cancel << AtOutcome::Cancelled << Why::Cancelled << false;
        QTest::addRow("%s: line cut", k) << kind << AnswerLost::LineCut << AtOutcome::Closed << Why::LinkLost << false;
    }
}

void tst_link_faults::changeWhoseAnswerIsLost()
{
    // A phonebook write the phone leaves unanswered, its answer lost in
    // each way a wait can end without one. The phone may have made the
    // change: its outcome is unknown, never "not done". The phone is asked
    // while the link answers, not after the user's Cancel (that stops the
    // operation) nor on a line that is gone; when it cannot tell (here its
    // read-back goes unanswered too), the store is marked for a new read
    // and the user is told why the answer was lost.
    QFETCH(Kind, kind);
    QFETCH(AnswerLost, lost);
    QFETCH(AtOutcome, outcome);
    QFETCH(OperationStop::Why, why);
    QFETCH(bool, asked);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    const QByteArray change = "AT+CPBW=2,\"+39022222\",145,\"Bruna\"";
    link.phone.setSilent(true);
    Modulo1::ShowWait(QStringLiteral("Writing"), true);
    QElapsedTimer sinceCancel;
    QTimer strike;
    strike.setSingleShot(true);
    switch (lost) {
    case AnswerLost::Silence:
        break;
    case AnswerLost::WatchdogStopped:
        connect(&strike, &QTimer::timeout, [] { Watchdog::Disarm(); });
        strike.start(5 * Watchdog::TickMs() / 2); // between two ticks
        break;
    case AnswerLost::Cancel:
        pressCancelAfterSilenceOn(link, change, sinceCancel);
        break;
    case AnswerLost::LineCut:
        connect(&strike, &QTimer::timeout, &link.phone, [&link] { link.phone.cutLine(); });
        strike.start(Watchdog::TickMs() * 3 / 2);
        break;
    }

    QCOMPARE(Modulo1::SendATReply(QString::fromLatin1(change), 6, true).outcome, outcome);
    QCOMPARE(LostAnswers::OfLastCommand(), why);

    bool phoneAsked = false;
    bool markedStale = false;
    LostAnswers::Begin();
    const LostAnswers::Outcome settled = LostAnswers::Settle(
        false, LostAnswers::OfLastCommand(),
        [&phoneAsked]() -> std::optional<bool> {
            phoneAsked = true;
            return std::nullopt;
        },
        [&markedStale] { markedStale = true; });
    Modulo1::HideWait();

    QCOMPARE(settled, LostAnswers::Outcome::Unknown);
    QCOMPARE(phoneAsked, asked);
    QVERIFY(markedStale);
    QVERIFY(LostAnswers::AnyUnknown());
    QCOMPARE(prompts->messages(), QStringList{OperationStop::WithReason(Txt(963) + u' ' + Txt(964), why)});
    // The next operation works where the line is still there.
    if (lost != AnswerLost::LineCut) {
        link.phone.setSilent(false);
        QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMM"), 6, true), QStringLiteral("S45"));
    }
}

void tst_link_faults::dataWaitForTheirOwnPrompt_data()
{
    addKinds();
}

void tst_link_faults::dataWaitForTheirOwnPrompt()
{
    // The announce of a message goes unanswered past its time-out: its data
    // are not sent (they would be the phone's next command line), the
    // caller learns that the announce went unanswered, and the prompt that
    // comes late is closed.
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    answerAfterTimeout(link.phone, 2 * Watchdog::TickMs());
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CMGW=19,2"), 2, true).outcome, AtOutcome::Timeout);
    const AtReply data = Modulo1::SendATReply(Pdu + QChar(26), 6, true);
    QCOMPARE(data.outcome, AtOutcome::Timeout);
    QCOMPARE(data.text, AtResults::Errore);
    QTRY_VERIFY(link.phone.receivedBytes().contains(Esc));
    QVERIFY(!link.phone.receivedBytes().contains(Pdu.toLatin1()));
    // A refusal after an answered command is a refusal.
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 6, true).outcome, AtOutcome::Ok);
    QCOMPARE(Modulo1::SendATReply(Pdu + QChar(26), 6, true).outcome, AtOutcome::Refused);
    QVERIFY(!link.phone.receivedBytes().contains(Pdu.toLatin1()));
    // The next operation works.
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMM"), 6, true), QStringLiteral("S45"));
}

void tst_link_faults::promptNoCommandAwaitsIsClosedAtOnce_data()
{
    addKinds();
}

void tst_link_faults::promptNoCommandAwaitsIsClosedAtOnce()
{
    // The prompt of a command that timed out arrives while no command
    // waits: Esc goes out as it arrives, not at the next command, and the
    // phone is at commands again.
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    answerAfterTimeout(link.phone, 2 * Watchdog::TickMs());
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CMGS=19"), 1, true).outcome, AtOutcome::Timeout);
    QVERIFY(!link.phone.receivedBytes().contains(Esc));
    QTRY_VERIFY_WITH_TIMEOUT(link.phone.receivedBytes().endsWith(Esc), 20 * Watchdog::TickMs());
    QCOMPARE(link.phone.receivedLines(), QList<QByteArray>{"AT+CMGS=19"});
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMM"), 6, true), QStringLiteral("S45"));
    QCOMPARE(AtEngine::LateReplies(), 0);
}

void tst_link_faults::commandTakenInAsDataIsSentAgain_data()
{
    addKinds();
}

void tst_link_faults::commandTakenInAsDataIsSentAgain()
{
    // The phone is so late with a prompt that it is still on its way when
    // the next command is due (past its command's time-out, within the line
    // probe's). The prompt that may be open is closed with Esc before that
    // command, and the line probed: the command goes out once, as a
    // command, and is answered; the late prompt is never taken for its
    // answer.
    QFETCH(Kind, kind);
    Watchdog::setTickMsForTests(100);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    answerAfterTimeout(link.phone, 2 * Watchdog::TickMs());
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CMGW=19,2"), 1, true).outcome, AtOutcome::Timeout);
    const AtReply maker = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 20, true);
    QCOMPARE(maker.outcome, AtOutcome::Ok);
    QCOMPARE(maker.text, QStringLiteral("SIEMENS"));
    QVERIFY(link.phone.receivedBytes().contains(Esc));
    QCOMPARE(link.phone.receivedBytes().count("AT+CGMI\r"), 1);
    QCOMPARE(link.phone.receivedLines().count("AT+CGMI"), 1);
    QVERIFY(link.phone.receivedData().isEmpty() || !link.phone.receivedData().last().contains("AT+CGMI"));
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMM"), 6, true), QStringLiteral("S45"));
}

void tst_link_faults::lateAnswerOfTheEscIsNotTheNextAnswer_data()
{
    addKinds();
}

void tst_link_faults::lateAnswerOfTheEscIsNotTheNextAnswer()
{
    // A phone late by more than the time-out answers the Esc that closes
    // its late prompt as late: that OK is not the answer of the command
    // sent next, once the phone is quick again.
    QFETCH(Kind, kind);
    Watchdog::setTickMsForTests(200);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    // The prompt two ticks after the time-out has run out, the Esc's OK
    // five ticks after the Esc.
    const int late = 5 * Watchdog::TickMs();
    link.phone.setReplyDelay(late);
    answerAfterTimeout(link.phone, 2 * Watchdog::TickMs());
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CMGW=19,2"), 3, true).outcome, AtOutcome::Timeout);
    QTRY_VERIFY_WITH_TIMEOUT(link.phone.receivedBytes().contains(Esc), 4 * late);
    link.phone.setReplyDelay(0);
    link.phone.script("AT+CPMS?", QByteArray("\r\n+CPMS: \"ME\",3,50,\"ME\",3,50,\"ME\",3,50\r\n\r\nOK\r\n"));
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CPMS?"), 6, true);
    QCOMPARE(reply.outcome, AtOutcome::Ok);
    QCOMPARE(reply.text, QStringLiteral("+CPMS: \"ME\",3,50,\"ME\",3,50,\"ME\",3,50"));
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMM"), 6, true), QStringLiteral("S45"));
}

void tst_link_faults::statusPollStepsAsideForAUsersCommand_data()
{
    addKinds();
}

void tst_link_faults::statusPollStepsAsideForAUsersCommand()
{
    // The status poll waits on a phone that does not answer it; the user's
    // write, made meanwhile, goes out and is answered; the poll gives way.
    QFETCH(Kind, kind);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    link.phone.script("ATE0+CSQ", QByteArray());
    AtReply write;
    bool busyDuringPoll = true;
    QTimer::singleShot(Watchdog::TickMs(), [&] {
        busyDuringPoll = AtEngine::Busy();
        write = Modulo1::SendATReply(QStringLiteral("AT+CPBW=3,\"+391234\",145,\"Anna\""), 6, true);
    });
    QString signal;
    {
        const AtEngine::StatusPoll poll;
        signal = Modulo1::ReadSignal();
    }
    const AtReply pollReply = Modulo1::LastAtReply();
    QVERIFY(!busyDuringPoll);
    QCOMPARE(write.outcome, AtOutcome::Ok);
    QCOMPARE(write.text, AtResults::BareOk);
    QCOMPARE(pollReply.outcome, AtOutcome::Refused);
    QVERIFY(!AtEngine::InFlight());
    QVERIFY(LinkIdle);
    // The next poll and the next command work.
    {
        const AtEngine::StatusPoll poll;
        QCOMPARE(Modulo1::ReadSignal(), QStringLiteral("-83 dBm"));
    }
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMM"), 6, true), QStringLiteral("S45"));
}

void tst_link_faults::replyThatNeverEndsIsNoAnswer_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("chunkBytes");
    QTest::addColumn<int>("everyMs");
    QTest::addColumn<bool>("pastTheSize");
    for (Kind k : {Kind::Serial, Kind::Socket}) {
        // Past the size ceiling long before the time ceiling.
        QTest::addRow("%s: a flood", nameOf(k)) << k << 8192 << 2 << true;
        // A trickle that keeps the silence count from ever running out.
        QTest::addRow("%s: a trickle", nameOf(k)) << k << 16 << 20 << false;
    }
}

void tst_link_faults::replyThatNeverEndsIsNoAnswer()
{
    QFETCH(Kind, kind);
    QFETCH(int, chunkBytes);
    QFETCH(int, everyMs);
    QFETCH(bool, pastTheSize);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    // A silence limit far longer than the stream's gaps, even on a busy
    // machine: only a ceiling ends the wait.
    const int timeout = 10;
    const qint64 ceilingMs = (2 * timeout + AtEngine::LargestReplySeconds) * qint64(Watchdog::TickMs());
    const qsizetype ceiling = AtEngine::ReplyCeilingChars;
    QByteArray line(chunkBytes - 2, 'x');
    line += "\r\n";
    qsizetype sent = 0; // what the phone has sent
    QTimer stream;
    QObject::connect(&stream, &QTimer::timeout, &link.phone, [&link, &line, &sent] {
        link.phone.sendRaw(line);
        sent += line.size();
    });
    link.phone.script("AT+CGMI", QByteArray());
    // Each part of the stream goes out whole as it is made, the pieces of a
    // run with random cuts too: the stream is the phone's fastest.
    link.phone.setChunking(8192, 0);
    stream.start(everyMs);
    // Were the ceilings missing, the wait would last as long as the stream.
    QTimer streamEnd;
    streamEnd.setSingleShot(true);
    QObject::connect(&streamEnd, &QTimer::timeout, &stream, &QTimer::stop);
    streamEnd.start(ceilingMs + 8000);

    QElapsedTimer clock;
    clock.start();
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), timeout, true);
    const qint64 waited = clock.elapsed();
    const qsizetype sentByTheEnd = sent;
    streamEnd.stop();
    QCOMPARE(reply.outcome, AtOutcome::Timeout);
    QVERIFY(reply.text.isEmpty());
    QVERIFY2(waited <= ceilingMs + 1000, qPrintable(QStringLiteral("waited %1 ms, ceiling %2 ms").arg(waited).arg(ceilingMs)));
    // The size ceiling ends the wait as the reply passes it: by then the
    // phone has sent little more than the ceiling, not the megabytes a
    // flood comes to before the time ceiling.
    if (pastTheSize)
        QVERIFY2(sentByTheEnd < 2 * ceiling,
                 qPrintable(QStringLiteral("the wait ended after %1 characters, ceiling %2").arg(sentByTheEnd).arg(ceiling)));

    // While nothing waits, the stream is not kept either: the phone floods
    // several times the ceiling, in lines and in an indication that never
    // ends, and the program keeps no more than the ceiling's worth of each.
    stream.stop();
    // The program has taken all the phone sent once its line has been
    // quiet for a while.
    QElapsedTimer sinceArrival;
    sinceArrival.start();
    QObject arrivals;
    QObject::connect(&Link::MSComm1(), &SerialPort::OnComm, &arrivals, [&sinceArrival] { sinceArrival.start(); });
    QObject::connect(&Link::Sock(), &TcpLink::DataArrival, &arrivals, [&sinceArrival] { sinceArrival.start(); });
    const auto allTaken = [&link, &sinceArrival] {
        return QTest::qWaitFor([&] { return !link.phone.outputPending() && sinceArrival.elapsed() >= 200; }, 60000);
    };
    QVERIFY(allTaken());
    const QByteArray endless(8192, 'x');
    const std::pair<QByteArray, QByteArray> floods[] = {{{}, endless.left(8190) + "\r\n"}, {"\r\n+CLIP: \"", endless}};
    for (const auto &[start, more] : floods) {
        if (!start.isEmpty())
            link.phone.sendRaw(start);
        line = more;
        const qsizetype before = sent;
        stream.start(2);
        QTRY_VERIFY_WITH_TIMEOUT(sent - before >= 4 * ceiling, 60000);
        stream.stop();
        QVERIFY(allTaken());
        const qsizetype kept = RxBuffer.size() + ReceivePath::Splitter().held().size();
        QVERIFY2(kept <= 2 * ceiling, qPrintable(QStringLiteral("%1 characters kept of %2 sent while idle").arg(kept).arg(sent - before)));
    }
    link.phone.sendRaw("\r\n");
    QVERIFY(allTaken());
    // The next operation works.
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMM"), 6, true), QStringLiteral("S45"));
}

QTEST_GUILESS_MAIN(tst_link_faults)
#include "tst_link_faults.moc"
