// Every command gets its own answer or is told unknown, never another's,
// whatever the timing of the phone's answers. The simulated phone answers
// each line it takes once and in order, each after a delay drawn at random
// (at once, around the command's time-out, around the line probe's limit,
// or far later), and some never; reads and writes are mixed, answered
// with data (some ending in a line like a probe's answer, "045"), a bare
// OK or a refusal carrying a code of their own. A second test holds every
// answer while the user cancels command after command (more than there
// are probe values), then lets them all come. Each
// command's result is checked against what the phone did: its own data,
// its own refusal, a bare OK the phone gave it, or "unknown" (no answer
// taken, and none of another's text). These phones never refuse a line
// probe (they answer it, or not at all), so none is ever taken to refuse
// the line check, whatever refusals of other lines come around it. A
// failing run prints its seed; ANSWER_OWNERSHIP_SEED runs that seed alone.

#include "link_fixture.h"

#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/line_probe.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "platform/user_prompts.h"
#include "test_support.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace LinkFixture;
using PhoneSim::Phone;

namespace {

enum class Fate { Data, BareOk, Refused, Dropped };

// What the phone did with every line it took in one run.
struct PhoneRecord {
    // Command number -> the fates of each time the phone took it.
    QHash<int, QList<Fate>> fates;
    // Command number -> the lines of its data, when it was answered with data.
    QHash<int, QStringList> data;
};

QByteArray readOf(int k)
{
    return "AT+CPBR=" + QByteArray::number(k);
}

QByteArray writeOf(int k)
{
    return "AT+CPBW=" + QByteArray::number(k) + ",\"" + QByteArray::number(k) + "\",129,\"W" + QByteArray::number(k) + "\"";
}

QString entryOf(int k)
{
    return QStringLiteral("+CPBR: %1,\"0%1\",129,\"N%1\"").arg(k);
}

// The number of the command a line carries; -1 for the engine's own lines.
int commandNumberOf(const QByteArray &line)
{
    for (const QByteArray &start : {QByteArray("AT+CPBR="), QByteArray("AT+CPBW=")}) {
        if (line.startsWith(start)) {
            const QByteArray rest = line.mid(start.size());
            const qsizetype comma = rest.indexOf(',');
            return rest.left(comma < 0 ? rest.size() : comma).toInt();
        }
    }
    return -1;
}

// A delay in watchdog ticks, from one of the spans that matter: within the
// time-out (most answers), around it, around the probe's limit after it,
// far later.
int delayTicks(QRandomGenerator &random, int commandSeconds)
{
    const int span = random.bounded(100);
    if (span < 65)
        return random.bounded(commandSeconds);
    if (span < 80)
        return commandSeconds - 1 + random.bounded(3);
    if (span < 92)
        return commandSeconds + 4 + random.bounded(5);
    return commandSeconds + 8 + random.bounded(8);
}

constexpr int ReadSeconds = 2;
constexpr int WriteSeconds = 3;

// The command numbered `k`: a read for an even number, a write for an odd.
bool isRead(int k)
{
    return k % 2 == 0;
}

QString commandOf(int k)
{
    return QString::fromLatin1(isRead(k) ? readOf(k) : writeOf(k));
}

// Every command numbered up to `last` answered as the phone does: a read
// with its own entry, a write refused with its number as the code.
void scriptOwnAnswers(Phone &phone, int last)
{
    for (int k = 1; k <= last; ++k) {
        phone.script(readOf(k), "\r\n" + entryOf(k).toLatin1() + "\r\n\r\nOK\r\n", 1);
        phone.script(writeOf(k), "\r\n+CME ERROR: " + QByteArray::number(k) + "\r\n", 1);
    }
}

// Cancel, pressed two ticks after the phone took a command or a probe.
QMetaObject::Connection cancelAfterEachLine(Phone &phone)
{
    const int tick = Watchdog::TickMs();
    return QObject::connect(&phone, &Phone::lineReceived, &phone, [tick](const QByteArray &line) {
        if (!line.startsWith(char(27)))
            QTimer::singleShot(2 * tick, [] {
                AbortRequested = true;
                AtEngine::wake();
            });
    });
}

// Sends the command numbered `k`: it gets its own answer (true), or is
// told unknown with no text of another's.
void sendForItsOwnAnswer(int k, bool &own)
{
    own = false;
    TimeoutHits = 0;
    const bool read = isRead(k);
    const QString command = commandOf(k);
    const AtReply reply = Modulo1::SendATReply(command, read ? ReadSeconds : WriteSeconds, true);
    const QString where = QStringLiteral("%1: outcome %2, code %3, text \"%4\"").arg(command).arg(int(reply.outcome)).arg(reply.errorCode).arg(reply.text);
    QVERIFY2(!AtEngine::ProbeRefused(), qPrintable(QStringLiteral("taken to refuse the line check: ") + where));
    switch (reply.outcome) {
    case AtOutcome::Ok:
        QVERIFY2(read && reply.lines == QStringList{entryOf(k)}, qPrintable(QStringLiteral("not its own: ") + where));
        own = true;
        break;
    case AtOutcome::CmeError:
        QVERIFY2(!read && reply.errorCode == k, qPrintable(QStringLiteral("not its own: ") + where));
        own = true;
        break;
    case AtOutcome::Timeout:
        QVERIFY2(reply.text.isEmpty() && reply.lines.isEmpty(), qPrintable(QStringLiteral("another's text: ") + where));
        break;
    default:
        QFAIL(qPrintable(QStringLiteral("neither its own answer nor unknown: ") + where));
    }
}

// Sends the `count` commands numbered on from `k`, each checked as above,
// `afterEach` run after each; `own`: how many got their own answer.
void sendForTheirOwnAnswers(int &k, int count, int &own, const std::function<void()> &afterEach = {})
{
    own = 0;
    for (int c = 0; c < count; ++c) {
        bool itsOwn = false;
        sendForItsOwnAnswer(++k, itsOwn);
        if (QTest::currentTestFailed())
            return;
        own += itsOwn;
        if (afterEach)
            afterEach();
    }
}

} // namespace

class tst_answer_ownership : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void everyCommandGetsItsOwnAnswerOrUnknown_data();
    void everyCommandGetsItsOwnAnswerOrUnknown();
    void longCancelStretchesReuseNoOwedValue_data();
    void longCancelStretchesReuseNoOwedValue();
    void probeValuesStayUniqueAcrossReconnects_data();
    void probeValuesStayUniqueAcrossReconnects();
};

void tst_answer_ownership::init()
{
    resetLinkLayer();
    TestSupport::freshProgramFolder();
    LangBase = StringTable::BaseOf(StringTable::English);
}

void tst_answer_ownership::everyCommandGetsItsOwnAnswerOrUnknown_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("runs");
    QTest::newRow("serial") << Kind::Serial << 24;
    QTest::newRow("socket") << Kind::Socket << 12;
}

void tst_answer_ownership::everyCommandGetsItsOwnAnswerOrUnknown()
{
    QFETCH(Kind, kind);
    QFETCH(int, runs);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Connected = true;
    const int tick = Watchdog::TickMs();

    bool ok = false;
    const quint32 onlySeed = qEnvironmentVariableIntValue("ANSWER_OWNERSHIP_SEED", &ok);
    const quint32 firstSeed = ok ? onlySeed : 9200 + (kind == Kind::Serial ? 0 : 1000);
    if (ok)
        runs = 1;
    constexpr int CommandsPerRun = 8;
    int number = 0; // command numbers run on across runs: a late answer of the last run is no one's of this
    int own = 0, unknown = 0;

    for (int run = 0; run < runs; ++run) {
        const quint32 seed = firstSeed + quint32(run);
        QRandomGenerator random(seed);
        PhoneRecord record;
        int lastProbeValue = 100;
        // The phone decides, as it takes each line, what it answers and
        // when; the engine's own lines (its Esc, its probe) too.
        const QMetaObject::Connection fates = QObject::connect(
            &link.phone, &Phone::lineReceived, &link.phone, [&link, &random, &record, &lastProbeValue, tick](const QByteArray &line) {
                const int k = commandNumberOf(line);
                if (line.startsWith("ATS7="))
                    lastProbeValue = line.mid(5, line.indexOf('S', 5) - 5).toInt();
                const bool read = line.startsWith("AT+CPBR=");
                Fate fate = Fate::Dropped;
                QByteArray bytes;
                const int roll = random.bounded(100);
                if (k < 0) {
                    // The engine's Esc and line probe: answered as the phone
                    // answers them, or never.
                    if (roll >= 10) {
                        bytes = link.phone.answer(line);
                        fate = Fate::BareOk;
                    }
                } else if (roll < 65) {
                    fate = read ? Fate::Data : Fate::BareOk;
                    bytes = "\r\nOK\r\n";
                    if (read) {
                        // Some data end in a line like a probe's answer,
                        // right before OK: the value of the last probe sent,
                        // or of the next (which a late reply meets).
                        QStringList lines{entryOf(k)};
                        if (random.bounded(3) == 0)
                            lines << QString::number(100 + (lastProbeValue - 100 + random.bounded(2)) % 155);
                        record.data[k] = lines;
                        bytes = "\r\n" + lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n" + bytes;
                    }
                } else if (roll < 90) {
                    fate = Fate::Refused;
                    bytes = "\r\n+CME ERROR: " + QByteArray::number(k) + "\r\n";
                }
                if (k >= 0)
                    record.fates[k].append(fate);
                const int seconds = k < 0 ? 6 : read ? ReadSeconds : WriteSeconds;
                link.phone.script(line, {{bytes, delayTicks(random, seconds) * tick}}, 1);
            });

        for (int c = 0; c < CommandsPerRun; ++c) {
            const int k = ++number;
            const bool read = random.bounded(2) == 0;
            const QString command = QString::fromLatin1(read ? readOf(k) : writeOf(k));
            // The test is of whose answer is whose, not of the strikes.
            TimeoutHits = 0;
            if (!Link::PortaAperta()) {
                // The third strike closed the link: opened again, with
                // whatever the phone still sends owed, as the connect's
                // echo step leaves it.
                QVERIFY(link.open());
                Connected = true;
                AtEngine::ExpectLateReply();
            }
            const AtReply reply = Modulo1::SendATReply(command, read ? ReadSeconds : WriteSeconds, true);
            const QList<Fate> did = record.fates.value(k);
            const QString where = QStringLiteral("seed %1, command %2 (%3): outcome %4, text \"%5\"")
                                      .arg(seed)
                                      .arg(c)
                                      .arg(command)
                                      .arg(int(reply.outcome))
                                      .arg(reply.text);
            QVERIFY2(!AtEngine::ProbeRefused(), qPrintable(QStringLiteral("taken to refuse the line check: ") + where));
            switch (reply.outcome) {
            case AtOutcome::Ok:
                if (reply.lines.isEmpty()) {
                    QVERIFY2(!read && did.contains(Fate::BareOk), qPrintable(QStringLiteral("a bare OK not its own: ") + where));
                } else {
                    QVERIFY2(read && did.contains(Fate::Data) && reply.lines == record.data.value(k),
                             qPrintable(QStringLiteral("data not its own: ") + where));
                }
                ++own;
                break;
            case AtOutcome::CmeError:
                QVERIFY2(did.contains(Fate::Refused) && reply.errorCode == k,
                         qPrintable(QStringLiteral("a refusal not its own: ") + where));
                ++own;
                break;
            case AtOutcome::Timeout:
            case AtOutcome::WatchdogStopped:
            case AtOutcome::Closed:
            case AtOutcome::NotOpen:
                // Unknown: no answer taken, and no text but its own.
                for (const QString &line : reply.lines)
                    QVERIFY2(record.data.value(k).contains(line), qPrintable(QStringLiteral("another's text in an unknown outcome: ") + where));
                QVERIFY2(reply.text.isEmpty() || record.data.value(k).join(QStringLiteral("\r\n")).startsWith(reply.text),
                         qPrintable(QStringLiteral("another's text in an unknown outcome: ") + where));
                ++unknown;
                break;
            default:
                QFAIL(qPrintable(QStringLiteral("an outcome that is neither its own answer nor unknown: ") + where));
            }
        }
        QObject::disconnect(fates);
        link.phone.clearScripts();
    }
    qInfo("%d own answers, %d unknown", own, unknown);
    // The runs reach both ends: answers taken and answers given up.
    QVERIFY(own > 0);
    QVERIFY(unknown > 0);
}

void tst_answer_ownership::longCancelStretchesReuseNoOwedValue_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("cancels");
    for (Kind kind : {Kind::Serial, Kind::Socket}) {
        for (int cancels : {LineProbe::MostOwed + 1, LineProbe::MostOwed + 2, LineProbe::MostOwed + 12})
            QTest::addRow("%s, %d cancels", nameOf(kind), cancels) << kind << cancels;
    }
}

void tst_answer_ownership::longCancelStretchesReuseNoOwedValue()
{
    // The phone holds every answer while the user cancels one command after
    // another, each during its wait (the command's own, or the line probe's
    // before it): each probe stays owed, more of them than there are
    // values. Then every held answer comes, in order (the Esc lines refused,
    // as a phone at commands does). No value still owed is handed out again,
    // so no command takes another's answer: each write gets its own refusal
    // (it carries its number) or is told unknown, each read its own entry.
    // Where half the values are owed the line counts as lost: nothing is
    // sent (the last probe's answer is waited for again), and the command is
    // told unanswered, until the answers come.
    QFETCH(Kind, kind);
    QFETCH(int, cancels);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Connected = true;
    const int tick = Watchdog::TickMs();
    scriptOwnAnswers(link.phone, cancels + 12);

    link.phone.holdAnswers();
    const QMetaObject::Connection press = cancelAfterEachLine(link.phone);
    int lost = 0;
    int k = 0;
    for (int c = 0; c < cancels; ++c) {
        ++k;
        TimeoutHits = 0;
        const QString command = commandOf(k);
        const qsizetype heardBefore = link.phone.receivedLines().size();
        const AtReply reply = Modulo1::SendATReply(command, isRead(k) ? ReadSeconds : WriteSeconds, true);
        if (reply.outcome == AtOutcome::Timeout) {
            // Not sent: no line reached the phone.
            QCOMPARE(link.phone.receivedLines().size(), heardBefore);
            ++lost;
            continue;
        }
        QVERIFY2(reply.outcome == AtOutcome::Cancelled, qPrintable(QStringLiteral("%1: outcome %2").arg(command).arg(int(reply.outcome))));
    }
    QObject::disconnect(press);
    QTest::qWait(4 * tick);
    // The first command and a probe before each later one are owed: half
    // the values once one command more was cancelled.
    QCOMPARE(lost, qMax(0, cancels - (LineProbe::MostOwed + 1)));
    QVERIFY(Link::PortaAperta());
    link.phone.resumeAnswers(0);

    int own = 0;
    sendForTheirOwnAnswers(k, 12, own);
    if (QTest::currentTestFailed())
        return;
    // Once the held answers have come, the line is in step again.
    QVERIFY(prompts.shown.isEmpty());
    QVERIFY2(own >= 11, qPrintable(QStringLiteral("%1 of 12 commands got their answer").arg(own)));
}

void tst_answer_ownership::probeValuesStayUniqueAcrossReconnects_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("serial") << Kind::Serial;
    QTest::newRow("socket") << Kind::Socket;
}

void tst_answer_ownership::probeValuesStayUniqueAcrossReconnects()
{
    // The phone holds every answer while the user cancels command after
    // command, over two openings of the link (closed and opened again in
    // between, as the connect leaves it: the echo step's answer owed), with
    // fifteen probes or more owed on each. The link is opened a third time,
    // and the held answers start to come as the phone takes its first line
    // there, before its answer to that line: the answer "100" of the first
    // opening's probe is no answer of a probe of this one (its value stays
    // reserved on the port), so no command takes another's answer.
    QFETCH(Kind, kind);
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(kind);
    const auto reopen = [&link] {
        Link::PortaChiudi();
        if (link.kind == Kind::Socket && !QTest::qWaitFor([&link] { return !link.tcp->hasClient(); }, 5000))
            return false;
        if (!link.open())
            return false;
        Connected = true;
        AtEngine::ExpectLateReply();
        return true;
    };
    QVERIFY(link.open());
    Connected = true;
    const int tick = Watchdog::TickMs();
    scriptOwnAnswers(link.phone, 16 + 15 + 12);

    link.phone.holdAnswers();
    const QMetaObject::Connection press = cancelAfterEachLine(link.phone);
    int k = 0;
    // The first opening owes its first command and 15 probes; the second,
    // opened with an answer owed, a probe for each command.
    for (const int cancels : {16, 15}) {
        for (int c = 0; c < cancels; ++c) {
            ++k;
            TimeoutHits = 0;
            const QString command = commandOf(k);
            const AtReply reply = Modulo1::SendATReply(command, isRead(k) ? ReadSeconds : WriteSeconds, true);
            QVERIFY2(reply.outcome == AtOutcome::Cancelled, qPrintable(QStringLiteral("%1: outcome %2").arg(command).arg(int(reply.outcome))));
        }
        QTest::qWait(4 * tick);
        QVERIFY(reopen());
    }
    QObject::disconnect(press);
    // What the phone holds comes at once; what it answers from now on, a
    // tick after each line.
    link.phone.setReplyDelay(tick);
    const QMetaObject::Connection resume = QObject::connect(&link.phone, &Phone::lineReceived, &link.phone, [&link] {
        if (link.phone.holdingAnswers())
            link.phone.resumeAnswers(0);
    });

    int own = 0;
    sendForTheirOwnAnswers(k, 12, own, [&link, tick] {
        if (link.phone.holdingAnswers()) {
            // Not a line went out: every value may still be answered by
            // what the phone holds. It gives it now.
            link.phone.resumeAnswers(0);
            QTest::qWait(4 * tick);
        }
    });
    QObject::disconnect(resume);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(prompts.shown.isEmpty());
    QVERIFY2(own >= 10, qPrintable(QStringLiteral("%1 of 12 commands got their answer").arg(own)));
}

QTEST_GUILESS_MAIN(tst_answer_ownership)
#include "tst_answer_ownership.moc"
