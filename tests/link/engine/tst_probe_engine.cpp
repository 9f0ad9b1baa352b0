// The engine's line probe against the simulated phone, over a
// pseudo-terminal and over TCP: a refusal moves on at once, the wait a probe
// owes is its own, a silence inside an answer that began late is told in
// seconds and keeps what arrived, no bare number and no line inside a reply
// is taken for a probe's answer, a phone still at a cancelled command is
// busy and not silent, a refusal is the probe's only when nothing written
// before it can still be answered (whether or not the phone answers the
// Esc), and a phone that answers the probe on no way gets nothing sent on a
// guess.

#include "link_fixture.h"

#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/line_probe.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "phonebook/phone_selection.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonesim/phonebook_commands.h"
#include "platform/user_prompts.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

using namespace LinkFixture;
using PhoneSim::Phone;

namespace {

const QByteArray ProbeStart("ATS7=");
const QByteArray Esc(1, char(27));

// Counts the watchdog's ticks while it lives.
class TickCount
{
public:
    TickCount()
    {
        QObject::connect(&Watchdog::TimerOUT(), &QTimer::timeout, &context, [this] { ++ticks; });
    }
    int ticks = 0;

private:
    QObject context;
};

// The value a probe line carries ("ATS7=123S7?" → "123").
QByteArray valueOf(const QByteArray &probe)
{
    const qsizetype eq = probe.indexOf('=');
    const qsizetype s = probe.indexOf('S', eq);
    return probe.mid(eq + 1, s - eq - 1);
}

// The program's link opened to the phone, as after a connect with no
// strike yet.
bool openConnected(PhoneOnLink &link)
{
    if (!link.open())
        return false;
    Connected = true;
    TimeoutHits = 0;
    return true;
}

// A test's data: a column "kind" and a bool column `name`, one row for
// each label and value on each link.
void addKindRowsBy(const char *name, const QList<std::pair<const char *, bool>> &rows)
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>(name);
    for (Kind k : {Kind::Serial, Kind::Socket})
        for (const auto &[label, value] : rows)
            QTest::addRow("%s: %s", nameOf(k), label) << k << value;
}

// The connect's echo step: "ATE0" written without waiting, its answer owed.
void writeEchoStep()
{
    Link::Write("ATE0\r");
    AtEngine::ExpectLateReply();
}

// The connect's check of the line probe puts the line in step as the
// phone's last answer comes, not at the end of the probe's limit.
void lineCheckedAtOnce()
{
    QElapsedTimer took;
    took.start();
    QCOMPARE(AtEngine::CheckLineProbe(), AtEngine::LineCheck::InStep);
    QVERIFY2(took.elapsed() < 2 * Watchdog::TickMs(), qPrintable(QStringLiteral("checked in %1 ms").arg(took.elapsed())));
}

// The line is in step: the next commands get their own replies, and
// nothing is owed.
void nextRepliesAreTheirOwn(int rounds = 1)
{
    for (int i = 0; i < rounds; ++i) {
        QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 6, true).lines, QStringList{QStringLiteral("SIEMENS")});
        QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CGMM"), 6, true).lines, QStringList{QStringLiteral("S45")});
    }
    QCOMPARE(AtEngine::LateReplies(), 0);
}

} // namespace

class tst_probe_engine : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void refusalMovesOnAtOnce_data();
    void refusalMovesOnAtOnce();
    void connectMovesOnAsTheRefusalComes_data();
    void connectMovesOnAsTheRefusalComes();
    void lateRefusalsOfCancelledCommandsAreTheirOwn_data();
    void lateRefusalsOfCancelledCommandsAreTheirOwn();
    void phoneAtACancelledSearchIsBusyNotSilent_data();
    void phoneAtACancelledSearchIsBusyNotSilent();
    void waitBehindACancelledCommandEndsWithItsAnswer_data();
    void waitBehindACancelledCommandEndsWithItsAnswer();
    void probeLostBehindACancelledSearchWaitsItsOwnLimit_data();
    void probeLostBehindACancelledSearchWaitsItsOwnLimit();
    void answerEndedBeforeTheProbesLimitAddsNoWait_data();
    void answerEndedBeforeTheProbesLimitAddsNoWait();
    void twoFinalResultsInOnePieceAreBothCounted_data();
    void twoFinalResultsInOnePieceAreBothCounted();
    void reopenedLinkNeverRefusesTheCheckOnEarlierAnswers_data();
    void reopenedLinkNeverRefusesTheCheckOnEarlierAnswers();
    void chunkInMidSecondKeepsTheWholeLimit_data();
    void chunkInMidSecondKeepsTheWholeLimit();
    void silenceInsideALateBegunAnswerIsToldSoon_data();
    void silenceInsideALateBegunAnswerIsToldSoon();
    void lateBegunReadThatStopsKeepsItsEntry_data();
    void lateBegunReadThatStopsKeepsItsEntry();
    void phoneAnsweringEveryLineLateMeetsNoStrike_data();
    void phoneAnsweringEveryLineLateMeetsNoStrike();
    void cancelledReadIsOwedItsOwnLimitOnly_data();
    void cancelledReadIsOwedItsOwnLimitOnly();
    void bareNumberIsNeverTheProbesAnswer_data();
    void bareNumberIsNeverTheProbesAnswer();
    void valueLineInsideALateReplyIsThatReplys_data();
    void valueLineInsideALateReplyIsThatReplys();
    void phoneRefusingBothWaysGetsNothingOnAGuess_data();
    void phoneRefusingBothWaysGetsNothingOnAGuess();
};

void tst_probe_engine::init()
{
    resetLinkLayer();
    TestSupport::freshProgramFolder();
    LangBase = StringTable::BaseOf(StringTable::English);
}

void tst_probe_engine::refusalMovesOnAtOnce_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QList<int>>("refused");
    QTest::addColumn<bool>("escAnswered");
    QTest::addColumn<bool>("deleteAnswered");
    for (Kind k : {Kind::Serial, Kind::Socket}) {
        QTest::addRow("%s: S7 refused", nameOf(k)) << k << QList<int>{7} << true << false;
        QTest::addRow("%s: S7 refused, the Esc taken as nothing", nameOf(k)) << k << QList<int>{7} << false << false;
        QTest::addRow("%s: S7 and S10 refused, the delete answered late", nameOf(k)) << k << QList<int>{7, 10} << true << true;
        QTest::addRow("%s: S7 and S10 refused, the delete's answer lost", nameOf(k)) << k << QList<int>{7, 10} << true << false;
    }
}

void tst_probe_engine::refusalMovesOnAtOnce()
{
    // Connected on S7, the phone starts refusing it: after a delete that
    // met silence the probe goes out on S10 as the refusal arrives, not at
    // the probe's limit, whether the phone refuses the Esc line before it
    // or takes it as nothing. Refused there too once everything written has
    // been answered (the delete's answer came late), the command is told at
    // once, not sent; with the delete's answer lost for good, no refusal is
    // known to be the probe's (it may be the delete's, late): the command is
    // not sent, told at the probe's limit, and the phone is not taken to
    // refuse the line check.
    QFETCH(Kind, kind);
    QFETCH(QList<int>, refused);
    QFETCH(bool, escAnswered);
    QFETCH(bool, deleteAnswered);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    Watchdog::setTickMsForTests(100);
    link.phone.setSParameters(Phone::SParameters::Refused, refused);
    if (!escAnswered)
        link.phone.script(Esc, QByteArray(), -1);
    if (deleteAnswered) {
        link.phone.script("AT+CMGD=1", "\r\nOK\r\n");
        QObject::connect(&link.phone, &Phone::lineReceived, &link.phone, [&link](const QByteArray &line) {
            if (line == "AT+CMGD=1")
                answerAfterTimeout(link.phone, 0);
        });
    } else {
        link.phone.script("AT+CMGD=1", QByteArray());
    }
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CMGD=1"), 2, true).outcome, AtOutcome::Timeout);
    QTest::qWait(Watchdog::TickMs() / 2);
    ProgramWrites writes;
    QElapsedTimer took;
    took.start();
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 2, true);
    const qint64 ms = took.elapsed();
    const int tick = Watchdog::TickMs();
    const qint64 gap = writes.gap("ATS7=", "ATS10=");
    QVERIFY2(gap >= 0 && gap < tick, qPrintable(QStringLiteral("S10 went out %1 ms after S7").arg(gap)));
    if (refused.contains(10) && !deleteAnswered) {
        QCOMPARE(reply.outcome, AtOutcome::Timeout);
        QVERIFY(reply.notSent);
        QVERIFY(!AtEngine::ProbeRefused());
        QVERIFY(!AtEngine::PhoneSilent());
        QVERIFY(!link.phone.receivedLines().contains("AT+CGMI"));
        QVERIFY2(ms < (LineProbe::OwnSeconds + 2) * tick, qPrintable(QStringLiteral("told after %1 ms").arg(ms)));
    } else if (refused.contains(10)) {
        QCOMPARE(reply.outcome, AtOutcome::Timeout);
        QVERIFY(AtEngine::ProbeRefused());
        QVERIFY(!link.phone.receivedLines().contains("AT+CGMI"));
        QVERIFY2(ms < 2 * tick, qPrintable(QStringLiteral("told after %1 ms").arg(ms)));
        // Not probed again on a guess: the next command is told at once,
        // and nothing goes out.
        const qsizetype before = link.phone.receivedLines().size();
        QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CGMM"), 2, true).outcome, AtOutcome::Timeout);
        QCOMPARE(link.phone.receivedLines().size(), before);
    } else {
        QCOMPARE(reply.lines, QStringList{QStringLiteral("SIEMENS")});
        QVERIFY2(ms < 2 * tick, qPrintable(QStringLiteral("answered after %1 ms").arg(ms)));
        // Probed on S10 from now on.
        link.phone.script("AT+CMGD=1", QByteArray());
        QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CMGD=1"), 2, true).outcome, AtOutcome::Timeout);
        link.phone.clearReceived();
        QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CGMM"), 2, true).lines, QStringList{QStringLiteral("S45")});
        QCOMPARE(link.phone.receivedLines().size(), 3);
        QVERIFY(link.phone.receivedLines().at(1).startsWith("ATS10="));
    }
    // The delete's silence is one strike; an answer in step forgives it.
    QCOMPARE(TimeoutHits, qint16(refused.contains(10) ? 1 : 0));
    QVERIFY(prompts.shown.isEmpty());
}

void tst_probe_engine::connectMovesOnAsTheRefusalComes_data()
{
    addKindRowsBy("escAnswered", {{"the Esc refused", true}, {"the Esc taken as nothing", false}});
}

void tst_probe_engine::connectMovesOnAsTheRefusalComes()
{
    // At connect, a phone that refuses S7: whether it refuses the Esc line
    // before the probe or takes it as nothing, S10 goes out as the refusal
    // comes, the line is in step at once, and commands go out.
    QFETCH(Kind, kind);
    QFETCH(bool, escAnswered);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    Watchdog::setTickMsForTests(100);
    link.phone.setSParameters(Phone::SParameters::Refused, {7});
    if (!escAnswered)
        link.phone.script(Esc, QByteArray(), -1);
    writeEchoStep();
    lineCheckedAtOnce();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(std::any_of(link.phone.receivedLines().cbegin(), link.phone.receivedLines().cend(),
                        [](const QByteArray &line) { return line.startsWith("ATS10="); }));
    nextRepliesAreTheirOwn();
    QCOMPARE(TimeoutHits, qint16(0));
    QVERIFY(prompts.shown.isEmpty());
}

void tst_probe_engine::lateRefusalsOfCancelledCommandsAreTheirOwn_data()
{
    addKindRows();
}

void tst_probe_engine::lateRefusalsOfCancelledCommandsAreTheirOwn()
{
    // A phone answering every line three ticks late, over a 19 200 bit/s
    // line (each answer a chunk of its own). The user cancels a write the
    // phone refuses (the SIM is full), then the next page, each a tick in.
    // The write's late refusal is the write's, the Esc lines' refusals are
    // no probe's: the next read gets its own reply, and the phone is never
    // taken to refuse the line check.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    Watchdog::setTickMsForTests(100);
    const int tick = Watchdog::TickMs();
    link.phone.setBaudRate(19200);
    link.phone.setReplyDelay(3 * tick);
    const QByteArray write("AT+CPBW=5,\"0615\",129,\"Elsa\"");
    link.phone.script(write, "\r\nERROR\r\n");
    int cancels = 0;
    QObject context;
    QObject::connect(&link.phone, &Phone::lineReceived, &context, [&](const QByteArray &line) {
        if (cancels < 2 && (line == write || line.startsWith(ProbeStart))) {
            ++cancels;
            QTimer::singleShot(tick, [] { AbortRequested = true; AtEngine::wake(); });
        }
    });
    QCOMPARE(Modulo1::SendATReply(QString::fromLatin1(write), 6, true).outcome, AtOutcome::Cancelled);
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CPBR=1"), 6, true).outcome, AtOutcome::Cancelled);
    QVERIFY(!AtEngine::ProbeRefused());
    nextRepliesAreTheirOwn(2);
    QVERIFY(!AtEngine::ProbeRefused());
    QCOMPARE(link.phone.receivedLines().count(write), 1);
    QCOMPARE(TimeoutHits, qint16(0));
    QVERIFY2(prompts.shown.isEmpty(), qPrintable(prompts.messages().join(u'|')));
}

void tst_probe_engine::phoneAtACancelledSearchIsBusyNotSilent_data()
{
    addKindRowsBy("silent", {{"the search answers", false}, {"the phone falls silent", true}});
}

void tst_probe_engine::phoneAtACancelledSearchIsBusyNotSilent()
{
    // The user cancels a network search (its limit 60 ticks) a tick in,
    // while the phone searches on for 30. Each page opened meanwhile waits
    // behind it: its wait window says the phone is still busy with the
    // earlier command, Cancel ends the wait, no wait is a strike, nothing
    // tells the phone stopped answering, the link stays open; once the
    // search's answer has come, the next commands get their own replies. A
    // phone that fell silent instead is told at the end of the search's
    // limit and one probe wait, with one strike.
    QFETCH(Kind, kind);
    QFETCH(bool, silent);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    Watchdog::setTickMsForTests(50);
    const int tick = Watchdog::TickMs();
    const QByteArray search("AT+COPS=?");
    const QByteArray found("\r\n+COPS: (2,\"I TIM\",,\"22201\"),,(0-4),(0,2)\r\n\r\nOK\r\n");
    link.phone.script(search, {{found, 30 * tick}});
    QElapsedTimer sinceSearch;
    QObject context;
    QObject::connect(&link.phone, &Phone::lineReceived, &context, [&](const QByteArray &line) {
        if (line != search)
            return;
        sinceSearch.start();
        if (silent)
            link.phone.setSilent(true);
        QTimer::singleShot(tick, [] { AbortRequested = true; AtEngine::wake(); });
    });
    QCOMPARE(Modulo1::SendATReply(QString::fromLatin1(search), 60, true).outcome, AtOutcome::Cancelled);
    QVERIFY(sinceSearch.isValid());

    if (silent) {
        const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 6, true);
        const qint64 told = sinceSearch.elapsed();
        QCOMPARE(reply.outcome, AtOutcome::Timeout);
        QVERIFY(reply.notSent);
        QVERIFY2(told >= 60 * tick && told <= (60 + LineProbe::OwnSeconds + 2) * tick,
                 qPrintable(QStringLiteral("told after %1 ticks").arg(double(told) / tick)));
        QCOMPARE(TimeoutHits, qint16(1));
        QVERIFY(AtEngine::PhoneSilent());
        QVERIFY(Link::PortaAperta());
        return;
    }

    for (const char *page : {"AT+CPBR=1,250", "AT+CPMS=\"SM\"", "AT^SBNR=\"vcf\",1"}) {
        Modulo1::ShowWait(Modulo1::DefaultWaitMessage, true);
        QString said;
        QTimer::singleShot(3 * tick, [&said] {
            said = WaitWindow::Message();
            WaitWindow::pAnnulla_Click();
        });
        const AtReply reply = Modulo1::SendATReply(QString::fromLatin1(page), 20, true);
        const QString after = WaitWindow::Message();
        Modulo1::HideWait();
        QCOMPARE(reply.outcome, AtOutcome::Cancelled);
        QCOMPARE(said, Txt(1610));
        QCOMPARE(after, Txt(363));
        QCOMPARE(TimeoutHits, qint16(0));
        QVERIFY(Connected && Link::PortaAperta());
        QVERIFY(!AtEngine::PhoneSilent());
    }
    // The pages waited while the phone searched.
    QVERIFY2(sinceSearch.elapsed() < 30 * tick, qPrintable(QStringLiteral("%1 ticks").arg(sinceSearch.elapsed() / tick)));
    QTest::qWait(int(31 * tick - sinceSearch.elapsed()));
    nextRepliesAreTheirOwn(2);
    QCOMPARE(link.phone.receivedLines().count(search), 1);
    QCOMPARE(TimeoutHits, qint16(0));
    QVERIFY2(prompts.shown.isEmpty(), qPrintable(prompts.messages().join(u'|')));
}

namespace {

// What keeps the phone busy after the user cancelled it.
enum class Blocker {
    Search,  // a network search, answered 12 ticks after it went out
    Send,    // an SMS send, confirmed 10 ticks after its data
    LateRead // a SIM read, its long answer begun 10 ticks late, at 19 200 bit/s
};
// How the phone's bytes come after it.
enum class Arrival {
    Paced,     // at 19 200 bit/s, the final result's CR LF apart
    Cut,       // cut at random
    EscAfter10, // the Esc and the probe answered 10 ms after the blocker's answer
    EscAfter40  // ... 40 ms after it
};

} // namespace

void tst_probe_engine::waitBehindACancelledCommandEndsWithItsAnswer_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("blockerRow");
    QTest::addColumn<int>("arrivalRow");
    const QList<std::pair<const char *, Blocker>> blockers = {
        {"search", Blocker::Search}, {"send", Blocker::Send}, {"late-begun read", Blocker::LateRead}};
    const QList<std::pair<const char *, Arrival>> arrivals = {{"paced", Arrival::Paced},
                                                              {"cut at random", Arrival::Cut},
                                                              {"Esc answered 10 ms after", Arrival::EscAfter10},
                                                              {"Esc answered 40 ms after", Arrival::EscAfter40}};
    for (Kind k : {Kind::Serial, Kind::Socket})
        for (const auto &[blockerName, blocker] : blockers)
            for (const auto &[arrivalName, arrival] : arrivals)
                QTest::addRow("%s: %s, %s", nameOf(k), blockerName, arrivalName) << k << int(blocker) << int(arrival);
}

void tst_probe_engine::waitBehindACancelledCommandEndsWithItsAnswer()
{
    // The user cancels a command a tick in while the phone goes on with it
    // (a network search, an SMS send it confirms later, a SIM read whose
    // long answer begins late), then opens a page at once. The page's wait
    // says the phone is still busy; it ends with the phone's answer, its
    // bytes coming as a phone sends them, however late the Esc and the
    // probe behind it are answered: the page's command goes out and gets
    // its own reply, with no strike, and nothing tells the phone silent.
    QFETCH(Kind, kind);
    QFETCH(int, blockerRow);
    QFETCH(int, arrivalRow);
    const auto blocker = Blocker(blockerRow);
    const auto arrival = Arrival(arrivalRow);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    Watchdog::setTickMsForTests(40);
    const int tick = Watchdog::TickMs();
    Phone &phone = link.phone;

    const QByteArray search("AT+COPS=?");
    const QByteArray read("AT+CPBR=1,250");
    const QByteArray pdu("0011000B919343103254F60000AA04D4F29C0E");
    QByteArray blockerLine;
    switch (blocker) {
    case Blocker::Search:
        blockerLine = search;
        phone.script(search, {{"\r\n+COPS: (2,\"I TIM\",,\"22201\"),(1,\"vodafone IT\",,\"22210\"),,(0-4),(0,2)\r\n\r\nOK\r\n", 12 * tick}});
        break;
    case Blocker::Send:
        blockerLine = pdu;
        phone.script("AT+CMGS=19", "\r\n> ");
        phone.script(pdu, {{"\r\n+CMGS: 7\r\n\r\nOK\r\n", 10 * tick}});
        break;
    case Blocker::LateRead: {
        blockerLine = read;
        QByteArray entries;
        for (int i = 1; i <= 20; ++i)
            entries += "\r\n+CPBR: " + QByteArray::number(i) + ",\"+3902" + QByteArray::number(1000 + i) + "\",145,\"Entry " + QByteArray::number(i) + '"';
        phone.script(read, {{entries + "\r\n\r\nOK\r\n", 10 * tick}});
        break;
    }
    }
    if (arrival == Arrival::Paced || blocker == Blocker::LateRead) {
        phone.setBaudRate(19200);
        phone.setFinalSplit(Phone::RealFinalSplitMs);
    }
    std::unique_ptr<RandomCuts> cuts;
    if (arrival == Arrival::Cut)
        cuts = std::make_unique<RandomCuts>(phone);

    QObject context;
    const auto cancelOn = [&](const QByteArray &taken) {
        if (taken == blockerLine)
            QTimer::singleShot(tick, &context, [] { AbortRequested = true; AtEngine::wake(); });
    };
    QObject::connect(&phone, &Phone::dataTaken, &context, cancelOn);
    bool escSeen = false;
    QObject::connect(&phone, &Phone::lineReceived, &context, [&](const QByteArray &line) {
        cancelOn(line);
        if (line.startsWith(Esc) && !escSeen) {
            escSeen = true;
            // The phone still at the blocker: what it answers now (the Esc,
            // the probe) waits behind it, then as long as the row says.
            if (arrival == Arrival::EscAfter10 || arrival == Arrival::EscAfter40)
                phone.setReplyDelay(int(phone.outputDueInMs()) + (arrival == Arrival::EscAfter10 ? 10 : 40));
        } else if (escSeen && !line.startsWith(ProbeStart)) {
            phone.setReplyDelay(0);
        }
    });

    if (blocker == Blocker::Send) {
        QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CMGS=19"), 10, true).outcome, AtOutcome::Prompt);
        QCOMPARE(Modulo1::SendATReply(QString::fromLatin1(pdu) + QChar(26), 30, false).outcome, AtOutcome::Cancelled);
    } else {
        QCOMPARE(Modulo1::SendATReply(QString::fromLatin1(blockerLine), blocker == Blocker::Search ? 60 : 120, true).outcome,
                 AtOutcome::Cancelled);
    }

    Modulo1::ShowWait(Modulo1::DefaultWaitMessage, true);
    QString said;
    QTimer::singleShot(3 * tick, &context, [&said] { said = WaitWindow::Message(); });
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 6, true);
    const QString after = WaitWindow::Message();
    Modulo1::HideWait();
    QVERIFY(escSeen);
    QCOMPARE(said, Txt(1610));
    QCOMPARE(after, Txt(363));
    QCOMPARE(reply.outcome, AtOutcome::Ok);
    QCOMPARE(reply.lines, QStringList{QStringLiteral("SIEMENS")});
    QCOMPARE(phone.receivedLines().count("AT+CGMI"), 1);
    QCOMPARE(TimeoutHits, qint16(0));
    QVERIFY(!AtEngine::PhoneSilent());
    QVERIFY(Connected && Link::PortaAperta());
    nextRepliesAreTheirOwn();
    QVERIFY2(prompts.shown.isEmpty(), qPrintable(prompts.messages().join(u'|')));
}

void tst_probe_engine::probeLostBehindACancelledSearchWaitsItsOwnLimit_data()
{
    addKindRows();
}

void tst_probe_engine::probeLostBehindACancelledSearchWaitsItsOwnLimit()
{
    // The user cancels a network search (its limit 60 ticks) a tick in; its
    // answer comes 30 ticks after it went out, and the Esc and the probe of
    // the page opened meanwhile are lost. The page's wait says the phone is
    // busy until the search's answer has come, no longer, and ends the
    // probe's own limit after that answer: not at once, and not at the end
    // of the search's limit.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    Watchdog::setTickMsForTests(50);
    const int tick = Watchdog::TickMs();
    Phone &phone = link.phone;
    const QByteArray search("AT+COPS=?");
    phone.script(search, {{"\r\n+COPS: (2,\"I TIM\",,\"22201\"),,(0-4),(0,2)\r\n\r\nOK\r\n", 30 * tick}});
    phone.script(Esc, QByteArray());
    phone.script(ProbeStart, QByteArray(), 1, Phone::Match::Prefix);
    QObject context;
    QObject::connect(&phone, &Phone::lineReceived, &context, [&](const QByteArray &line) {
        if (line == search)
            QTimer::singleShot(tick, &context, [] { AbortRequested = true; AtEngine::wake(); });
    });
    QElapsedTimer sinceAnswer;
    QObject::connect(&phone, &Phone::output, &context, [&](const QByteArray &chunk) {
        if (chunk.contains("+COPS:"))
            sinceAnswer.start();
    });
    QCOMPARE(Modulo1::SendATReply(QString::fromLatin1(search), 60, true).outcome, AtOutcome::Cancelled);

    Modulo1::ShowWait(Modulo1::DefaultWaitMessage, true);
    QStringList said;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, &context, [&] {
        // What the window says, and whether the search's answer has come.
        said << (sinceAnswer.isValid() && sinceAnswer.elapsed() > tick ? QStringLiteral("after: ") : QStringLiteral("before: "))
                + WaitWindow::Message();
    });
    sample.start(tick / 2);
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 6, true);
    sample.stop();
    Modulo1::HideWait();
    QVERIFY(sinceAnswer.isValid());
    const qint64 ended = sinceAnswer.elapsed();
    QCOMPARE(reply.outcome, AtOutcome::Timeout);
    QVERIFY(reply.notSent);
    QVERIFY2(ended >= (LineProbe::OwnSeconds - 1) * tick && ended < 20 * tick,
             qPrintable(QStringLiteral("the wait ended %1 ticks after the search's answer").arg(double(ended) / tick)));
    QVERIFY(said.contains(QStringLiteral("before: ") + Txt(1610)));
    QVERIFY2(!said.contains(QStringLiteral("after: ") + Txt(1610)), qPrintable(said.join(u'|')));
    QVERIFY(said.contains(QStringLiteral("after: ") + Txt(363)));
    QVERIFY(!phone.receivedLines().contains("AT+CGMI"));
    QVERIFY(Link::PortaAperta());
}

void tst_probe_engine::answerEndedBeforeTheProbesLimitAddsNoWait_data()
{
    addKindRows();
}

void tst_probe_engine::answerEndedBeforeTheProbesLimitAddsNoWait()
{
    // A search given up at its limit (2 ticks) is probed at once; its
    // answer comes a tick before the probe's own limit ends, in small
    // pieces, and the Esc and the probe are lost. The answer has ended
    // before the limit: the wait ends at the probe's own limit (with the
    // search's answer as its reply), never a whole probe wait after it.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    Watchdog::setTickMsForTests(100);
    const int tick = Watchdog::TickMs();
    Phone &phone = link.phone;
    phone.setChunking(6, 1);
    const QByteArray search("AT+COPS=?");
    const int answerAt = (2 + LineProbe::OwnSeconds - 1) * tick;
    phone.script(search, {{"\r\n+COPS: (2,\"I TIM\",,\"22201\"),(1,\"vodafone IT\",,\"22210\"),,(0-4),(0,2)\r\n\r\nOK\r\n", answerAt}});
    phone.script(Esc, QByteArray());
    phone.script(ProbeStart, QByteArray(), 1, Phone::Match::Prefix);
    QElapsedTimer sinceWrite;
    QObject context;
    QObject::connect(&phone, &Phone::lineReceived, &context, [&](const QByteArray &line) {
        if (line == search)
            sinceWrite.start();
    });
    const AtReply reply = Modulo1::SendATReply(QString::fromLatin1(search), 2, true);
    const qint64 ended = sinceWrite.elapsed();
    // The answer that came before the probe's is the search's reply.
    QCOMPARE(reply.outcome, AtOutcome::Ok);
    QVERIFY(reply.text.contains(QStringLiteral("+COPS: (2,\"I TIM\"")));
    // Its own limit from its write, 2 ticks in; a probe wait after the
    // answer would end past 2 + 2 * 6 - 1 ticks.
    QVERIFY2(ended >= (2 + LineProbe::OwnSeconds) * tick - tick / 2 && ended < (2 + LineProbe::OwnSeconds + 3) * tick,
             qPrintable(QStringLiteral("the wait ended %1 ticks after the search's write").arg(double(ended) / tick)));
    QVERIFY(Link::PortaAperta());
}

void tst_probe_engine::twoFinalResultsInOnePieceAreBothCounted_data()
{
    addKindRows();
}

void tst_probe_engine::twoFinalResultsInOnePieceAreBothCounted()
{
    // While the phone is woken, the echo step's late OK and the probe's own
    // OK come in one piece: the probe takes the first, and the second is
    // counted too. Everything written is answered, so a phone that refuses
    // S7 and S10 is checked with the plain AT as its last refusal comes,
    // not at the end of the probe's limit.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    Watchdog::setTickMsForTests(100);
    link.phone.setSParameters(Phone::SParameters::Refused, {7, 10});
    link.phone.script("ATE0", QByteArray());
    link.phone.script("AT", "\r\nOK\r\n\r\nOK\r\n");
    writeEchoStep();
    QTRY_VERIFY(link.phone.receivedLines().contains("ATE0"));
    {
        const AtEngine::WakeUp wakeUp;
        QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT"), 2, true).outcome, AtOutcome::Ok);
    }
    QCOMPARE(AtEngine::LateReplies(), 0);
    lineCheckedAtOnce();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(link.phone.receivedLines().count("AT"), 2);
    nextRepliesAreTheirOwn();
    QCOMPARE(TimeoutHits, qint16(0));
    QVERIFY(prompts.shown.isEmpty());
}

void tst_probe_engine::reopenedLinkNeverRefusesTheCheckOnEarlierAnswers_data()
{
    addKindRows();
}

void tst_probe_engine::reopenedLinkNeverRefusesTheCheckOnEarlierAnswers()
{
    // The phone holds every answer while the user cancels a read and the
    // next command in its probe's wait; the link is closed and opened again
    // (as the connect's echo step leaves it, without the wake-up). The held
    // answers (a reply, the Esc's refusal, the earlier probe's value) come
    // as the next command's probe goes out, its own answer a tick later:
    // no answer of the earlier opening counts toward the phone refusing the
    // line check. The command goes out and gets its own reply, and so do
    // those after it.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    Watchdog::setTickMsForTests(100);
    const int tick = Watchdog::TickMs();
    Phone &phone = link.phone;
    phone.holdAnswers();
    QObject context;
    const auto cancelOn = [&](const QByteArray &start) {
        return QObject::connect(&phone, &Phone::lineReceived, &context, [&phone, start, tick](const QByteArray &line) {
            if (line.startsWith(start) && phone.holdingAnswers())
                QTimer::singleShot(tick, [] { AbortRequested = true; AtEngine::wake(); });
        });
    };
    const QMetaObject::Connection first = cancelOn("AT+CGMI");
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 6, true).outcome, AtOutcome::Cancelled);
    QObject::disconnect(first);
    const QMetaObject::Connection second = cancelOn(ProbeStart);
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CGMM"), 6, true).outcome, AtOutcome::Cancelled);
    QObject::disconnect(second);
    QVERIFY(phone.receivedLines().constLast().startsWith(ProbeStart));

    Link::PortaChiudi();
    if (kind == Kind::Socket)
        QTRY_VERIFY(!link.tcp->hasClient());
    QVERIFY(link.open());
    Connected = true;
    writeEchoStep();
    // The held answers go as the Esc before the next probe comes; that
    // probe, and what follows, are answered a tick late.
    QObject::connect(&phone, &Phone::lineReceived, &context, [&phone, tick](const QByteArray &line) {
        if (line.startsWith(Esc) && phone.holdingAnswers())
            phone.resumeAnswers(0);
        else if (line.startsWith(ProbeStart))
            phone.setReplyDelay(tick);
        else
            phone.setReplyDelay(0);
    });
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CGSN"), 6, true);
    QVERIFY(!AtEngine::ProbeRefused());
    QCOMPARE(reply.outcome, AtOutcome::Ok);
    QCOMPARE(phone.receivedLines().count("AT+CGSN"), 1);
    nextRepliesAreTheirOwn();
    QVERIFY(!AtEngine::ProbeRefused());
    QVERIFY2(prompts.shown.isEmpty(), qPrintable(prompts.messages().join(u'|')));
}

void tst_probe_engine::chunkInMidSecondKeepsTheWholeLimit_data()
{
    addKindRows();
}

void tst_probe_engine::chunkInMidSecondKeepsTheWholeLimit()
{
    // A chunk arrives half-way through a watchdog second, then nothing more:
    // the silence limit runs its whole three seconds from that chunk, not
    // from the second the watchdog was counting.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    Watchdog::setTickMsForTests(100);
    const int tick = Watchdog::TickMs();
    const QByteArray write("AT+CPBW=7,\"0617\",129,\"Gino\"");
    link.phone.script(write, {{"\r\n+CPBW", 3 * tick / 2}});
    QElapsedTimer clock;
    qint64 chunkAt = -1;
    QObject context;
    QObject::connect(&link.phone, &Phone::output, &context, [&] {
        if (chunkAt < 0)
            chunkAt = clock.elapsed();
    });
    clock.start();
    const AtReply reply = Modulo1::SendATReply(QString::fromLatin1(write), 3, true);
    const qint64 waited = clock.elapsed() - chunkAt;
    QCOMPARE(reply.outcome, AtOutcome::Timeout);
    QVERIFY(chunkAt >= 0);
    QVERIFY2(waited >= 3 * tick, qPrintable(QStringLiteral("ended %1 ms after the chunk").arg(waited)));
}

void tst_probe_engine::silenceInsideALateBegunAnswerIsToldSoon_data()
{
    addKindRows();
}

void tst_probe_engine::silenceInsideALateBegunAnswerIsToldSoon()
{
    // A SIM range read (its limit 120 s) begins its answer only during the
    // probe's wait, and stops after a few entries: the silence is told
    // within the first-answer wait after the last line (plus the probe's
    // wait in all), not at the read's 120 s, and the phone is silent for
    // what comes next.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    const int tick = Watchdog::TickMs();
    const QByteArray read("AT+CPBR=1,250");
    link.phone.script(read, QByteArray());
    QObject context;
    QObject::connect(&link.phone, &Phone::lineReceived, &context, [&link, tick](const QByteArray &line) {
        if (line.startsWith(Esc) && link.phone.receivedLines().count(line) == 1) {
            // The read's first entries, half a tick into the probe's wait;
            // then nothing more, to the Esc, the probe or anything after.
            link.phone.sendRaw("\r\n+CPBR: 1,\"0611\",129,\"Anna\"\r\n+CPBR: 2,\"0612\",129,\"Bruno\"\r\n", tick / 2);
            link.phone.script("", QByteArray(), -1, Phone::Match::Prefix);
        }
    });
    TickCount count;
    const AtReply reply = Modulo1::SendATReply(QString::fromLatin1(read), 120, true);
    QCOMPARE(reply.outcome, AtOutcome::Timeout);
    // What arrived is kept, as of an answer that began in time.
    QCOMPARE(reply.lines, (QStringList{QStringLiteral("+CPBR: 1,\"0611\",129,\"Anna\""), QStringLiteral("+CPBR: 2,\"0612\",129,\"Bruno\"")}));
    // The first-answer wait, half a tick, and the first-answer wait inside
    // the answer: within one probe's wait of the first.
    QVERIFY2(count.ticks <= 2 * AtResults::FirstAnswerSeconds + 2, qPrintable(QStringLiteral("told after %1 ticks").arg(count.ticks)));
    QVERIFY(AtEngine::PhoneSilent());
    QCOMPARE(link.phone.receivedLines().count(read), 1);
    // Silent for the next command too, until the phone is heard.
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 6, true).outcome, AtOutcome::Timeout);
    QVERIFY(AtEngine::PhoneSilent());
}

void tst_probe_engine::lateBegunReadThatStopsKeepsItsEntry_data()
{
    addKindRows();
}

void tst_probe_engine::lateBegunReadThatStopsKeepsItsEntry()
{
    // The phone memory's range read begins its answer half a tick after its
    // first-answer wait and stops after one entry line: the entry is kept
    // and shown, and the user is told the read is incomplete with the
    // entries that arrived shown, never that none arrived.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    PhoneSelection::Ucs2Offered(false);
    PhoneSim::SimPhonebookMemory &me = PhoneSim::phonebooksOf(link.phone).memory("ME");
    me.offered = true;
    me.capacity = 20;
    me.entries = {{1, {"+39021111", 145, "Anna"}}, {2, {"+39022222", 145, "Bruno"}}};
    const int tick = Watchdog::TickMs();
    link.phone.script("AT+CPBR=1,", QByteArray(), 1, Phone::Match::Prefix);
    bool begun = false;
    QObject context;
    QObject::connect(&link.phone, &Phone::lineReceived, &context, [&](const QByteArray &line) {
        if (line.startsWith(Esc) && !begun) {
            begun = true;
            link.phone.sendRaw("\r\n+CPBR: 1,\"+39021111\",145,\"Anna\"\r\n", tick / 2);
            link.phone.script("", QByteArray(), -1, Phone::Match::Prefix);
        }
    });
    QVERIFY(!Modulo1::ReadPhonebookMemory(MemoryPhone));
    QVERIFY(begun);
    QCOMPARE(Phonebooks[MemoryPhone][1].Nome, QStringLiteral("Anna"));
    const QString told = prompts.messages().join(u'|');
    QVERIFY2(told.contains(Txt(977)), qPrintable(told));
    QVERIFY2(!told.contains(Txt(1421).arg(PbMemoryNames.value(MemoryPhone))), qPrintable(told));
}

void tst_probe_engine::phoneAnsweringEveryLineLateMeetsNoStrike_data()
{
    addKindRows();
}

void tst_probe_engine::phoneAnsweringEveryLineLateMeetsNoStrike()
{
    // A phone that answers every line eight ticks late: each read meets its
    // six-tick limit, its answer comes during the probe's wait, and the
    // probe right behind it is waited for as late: every command gets its
    // own reply, with no strike and no box.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    Watchdog::setTickMsForTests(100);
    link.phone.setReplyDelay(8 * Watchdog::TickMs());
    for (const char *command : {"AT+CSQ", "AT+CBC", "AT+CSQ"}) {
        const AtReply reply = Modulo1::SendATReply(QString::fromLatin1(command), 6, true);
        QCOMPARE(reply.outcome, AtOutcome::Ok);
        QVERIFY2(reply.text.startsWith(QString::fromLatin1(command).mid(2) + u':'), qPrintable(reply.text));
    }
    // Each went once: its late answer was its reply.
    QCOMPARE(link.phone.receivedLines().count("AT+CSQ"), 2);
    QCOMPARE(link.phone.receivedLines().count("AT+CBC"), 1);
    QCOMPARE(TimeoutHits, qint16(0));
    QVERIFY2(prompts.shown.isEmpty(), qPrintable(prompts.messages().join(u'|')));
    QVERIFY(!AtEngine::PhoneSilent());
}

void tst_probe_engine::cancelledReadIsOwedItsOwnLimitOnly_data()
{
    addKindRows();
}

void tst_probe_engine::cancelledReadIsOwedItsOwnLimitOnly()
{
    // A long read cancelled in a silence, before a line of its answer: the
    // phone may still be at it until its own limit (its first-answer wait)
    // has passed from its write, and what goes out next (here, as after a
    // call-list read, the character set restored) waits for it that long
    // and one probe wait more, no longer (not the read's 120 s).
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    const QByteArray read("AT+CPBR=1,250");
    link.phone.setSilent(true);
    QObject context;
    QObject::connect(&link.phone, &Phone::lineReceived, &context, [&read](const QByteArray &line) {
        if (line == read)
            QTimer::singleShot(Watchdog::TickMs(), [] { AbortRequested = true; AtEngine::wake(); });
    });
    QCOMPARE(Modulo1::SendATReply(QString::fromLatin1(read), 120, true).outcome, AtOutcome::Cancelled);
    TickCount count;
    const AtReply restore = Modulo1::SendATReply(QStringLiteral("AT+CSCS=\"GSM\""), 6, true);
    QCOMPARE(restore.outcome, AtOutcome::Timeout);
    QVERIFY2(count.ticks <= AtResults::FirstAnswerSeconds + LineProbe::OwnSeconds, qPrintable(QStringLiteral("told after %1 ticks").arg(count.ticks)));
    QCOMPARE(TimeoutHits, qint16(1));
}

void tst_probe_engine::bareNumberIsNeverTheProbesAnswer_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("revision");
    for (Kind k : {Kind::Serial, Kind::Socket}) {
        QTest::addRow("%s: 31", nameOf(k)) << k << QByteArray("31");
        QTest::addRow("%s: 031", nameOf(k)) << k << QByteArray("031");
    }
}

void tst_probe_engine::bareNumberIsNeverTheProbesAnswer()
{
    // The firmware revision read answered as a bare number, after its time-
    // out, and the Esc before the probe answered 150 ms late: the number is
    // the read's reply, never the probe's answer, and every reply after it
    // is its own command's.
    QFETCH(Kind, kind);
    QFETCH(QByteArray, revision);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    // 150 ms well within a probe's limit, as on a watchdog second.
    Watchdog::setTickMsForTests(100);
    const QByteArray answer = "\r\n" + revision + "\r\n\r\nOK\r\n";
    link.phone.script("AT+CGMR", answer, 2);
    link.phone.script(Esc, {{"\r\nERROR\r\n", 150}});
    QObject::connect(&link.phone, &Phone::lineReceived, &link.phone, [&link](const QByteArray &line) {
        if (line == "AT+CGMR" && link.phone.receivedLines().count(line) == 1)
            answerAfterTimeout(link.phone, 0);
    });
    const AtReply reply = Modulo1::SendATReply(QStringLiteral("AT+CGMR"), 6, true);
    QCOMPARE(reply.outcome, AtOutcome::Ok);
    QCOMPARE(reply.lines, QStringList{QString::fromLatin1(revision)});
    nextRepliesAreTheirOwn(3);
    QVERIFY(prompts.shown.isEmpty());
}

void tst_probe_engine::valueLineInsideALateReplyIsThatReplys_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("probeAnswered");
    QTest::addColumn<bool>("valueLast");
    for (Kind k : {Kind::Serial, Kind::Socket}) {
        QTest::addRow("%s: the probe answered behind it", nameOf(k)) << k << true << true;
        QTest::addRow("%s: the probe never answered", nameOf(k)) << k << false << true;
        QTest::addRow("%s: the probe never answered, an entry after the value line", nameOf(k)) << k << false << false;
    }
}

void tst_probe_engine::valueLineInsideALateReplyIsThatReplys()
{
    // A read meets silence; its answer comes late, while the line is out of
    // step, with a line equal to the value of the probe owed: its last
    // entry line, right before OK, or its first, an entry after it. The
    // line is the read's text, never the probe's answer: the read gets its
    // entries, and goes out once when the phone never answers that probe
    // (the line then stays out of step until the next command's probe is
    // answered); the next command gets its own reply.
    QFETCH(Kind, kind);
    QFETCH(bool, probeAnswered);
    QFETCH(bool, valueLast);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    const QByteArray read("AT+CPBR=1,2");
    const QByteArray entry("+CPBR: 1,\"0611\",129,\"Anna\"");
    link.phone.script(read, QByteArray());
    if (!probeAnswered)
        link.phone.script(Esc, QByteArray());
    QByteArray value;
    QObject::connect(&link.phone, &Phone::lineReceived, &link.phone, [&](const QByteArray &line) {
        if (line.startsWith(ProbeStart) && value.isEmpty()) {
            value = valueOf(line);
            const QByteArray lines = valueLast ? entry + "\r\n" + value : value + "\r\n" + entry;
            const QByteArray reply = "\r\n" + lines + "\r\n\r\nOK\r\n";
            // The late answer, before the probe's; a second send gets it too.
            link.phone.sendRaw(reply);
            link.phone.script(read, reply);
            if (!probeAnswered)
                link.phone.script(line, QByteArray());
        }
    });
    const AtReply got = Modulo1::SendATReply(QString::fromLatin1(read), 6, true);
    QVERIFY(!value.isEmpty());
    QCOMPARE(got.outcome, AtOutcome::Ok);
    const QStringList expected = valueLast ? QStringList{QString::fromLatin1(entry), QString::fromLatin1(value)}
                                           : QStringList{QString::fromLatin1(value), QString::fromLatin1(entry)};
    QCOMPARE(got.lines, expected);
    if (!probeAnswered) {
        QCOMPARE(link.phone.receivedLines().count(read), 1);
        QVERIFY(AtEngine::LateReplies() > 0);
    }
    nextRepliesAreTheirOwn();
    QVERIFY(prompts.shown.isEmpty());
}

void tst_probe_engine::phoneRefusingBothWaysGetsNothingOnAGuess_data()
{
    addKindRows();
}

void tst_probe_engine::phoneRefusingBothWaysGetsNothingOnAGuess()
{
    // A phone refusing S7 and S10 is checked at connect with a plain AT, the
    // next way going out as each refusal comes. Once connected, a write's
    // answer comes only past its limit (a bare OK), and the next write
    // would be refused: the late OK is never taken for anything, the next
    // write is not sent (the line cannot be put in step) and never told
    // written.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(openConnected(link));
    Watchdog::setTickMsForTests(100);
    link.phone.setSParameters(Phone::SParameters::Refused, {7, 10});
    writeEchoStep();
    lineCheckedAtOnce();
    if (QTest::currentTestFailed())
        return;

    const QByteArray first("AT+CPBW=3,\"0613\",129,\"Carla\"");
    const QByteArray second("AT+CPBW=4,\"0614\",129,\"Dino\"");
    link.phone.script(first, "\r\nOK\r\n");
    link.phone.script(second, "\r\n+CME ERROR: 20\r\n");
    QObject::connect(&link.phone, &Phone::lineReceived, &link.phone, [&link, &first](const QByteArray &line) {
        if (line == first)
            answerAfterTimeout(link.phone, 0);
    });
    QCOMPARE(Modulo1::SendATReply(QString::fromLatin1(first), 2, true).outcome, AtOutcome::Timeout);
    const AtReply next = Modulo1::SendATReply(QString::fromLatin1(second), 2, true);
    QVERIFY(next.outcome != AtOutcome::Ok);
    QCOMPARE(next.outcome, AtOutcome::Timeout);
    QVERIFY(AtEngine::ProbeRefused());
    QVERIFY(!link.phone.receivedLines().contains(second));
    QCOMPARE(link.phone.receivedLines().count("AT"), 1);
}

QTEST_MAIN(tst_probe_engine)
#include "tst_probe_engine.moc"
