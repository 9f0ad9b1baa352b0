// Every command gets its own answer or is told unknown, never another's,
// whatever the timing of the phone's answers. The simulated phone answers
// each line it takes once and in order, each after a delay drawn at random
// (at once, around the command's time-out, around the line probe's limit,
// or far later), and some never; reads and writes are mixed, answered
// with data, a bare OK or a refusal carrying a code of their own. Each
// command's result is checked against what the phone did: its own data,
// its own refusal, a bare OK the phone gave it, or "unknown" (no answer
// taken, and none of another's text). A failing run prints its seed;
// ANSWER_OWNERSHIP_SEED runs that seed alone.

#include "link_fixture.h"

#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "platform/user_prompts.h"
#include "test_support.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>

using namespace LinkFixture;
using PhoneSim::Phone;

namespace {

enum class Fate { Data, BareOk, Refused, Dropped };

// What the phone did with every line it took in one run.
struct PhoneRecord {
    // Command number -> the fates of each time the phone took it.
    QHash<int, QList<Fate>> fates;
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
    for (const QByteArray start : {QByteArray("AT+CPBR="), QByteArray("AT+CPBW=")}) {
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

} // namespace

class tst_answer_ownership : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void everyCommandGetsItsOwnAnswerOrUnknown_data();
    void everyCommandGetsItsOwnAnswerOrUnknown();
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
        // The phone decides, as it takes each line, what it answers and
        // when; the engine's own lines (its Esc, its probe) too.
        const QMetaObject::Connection fates = QObject::connect(
            &link.phone, &Phone::lineReceived, &link.phone, [&link, &random, &record, tick](const QByteArray &line) {
                const int k = commandNumberOf(line);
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
                    bytes = read ? "\r\n" + entryOf(k).toLatin1() + "\r\n\r\nOK\r\n" : QByteArray("\r\nOK\r\n");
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
            switch (reply.outcome) {
            case AtOutcome::Ok:
                if (reply.lines.isEmpty()) {
                    QVERIFY2(!read && did.contains(Fate::BareOk), qPrintable(QStringLiteral("a bare OK not its own: ") + where));
                } else {
                    QVERIFY2(read && did.contains(Fate::Data) && reply.lines == QStringList{entryOf(k)},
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
                    QVERIFY2(line == entryOf(k), qPrintable(QStringLiteral("another's text in an unknown outcome: ") + where));
                QVERIFY2(reply.text.isEmpty() || reply.text == entryOf(k),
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

QTEST_GUILESS_MAIN(tst_answer_ownership)
#include "tst_answer_ownership.moc"
