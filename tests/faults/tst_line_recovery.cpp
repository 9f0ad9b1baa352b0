// A line that recovers by itself, in real time (a watchdog second of
// 1000 ms) against the simulated S45: each row puts the phone in a state
// the engine must bring the line back from (an answer lost with the line
// probe's answer, answers come late past every limit, a phone that refuses
// the line an Esc leads, a phone left at its data prompt), runs the
// operation that meets it, then
// the operations a user runs next. Each step is stated with the longest
// the user may wait for it and the messages it may show:
//   - the operation that meets the fault ends within its bound and shows
//     at most one message, the one stated (never the raw "Timeout" box
//     beside it);
//   - the operations after it are told done, each within its bound (a few
//     milliseconds of work, plus the engine's settling of the line where a
//     row says so), with no message; the link stays open.

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/connect_handshake.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "link/ui/frm_wait.h"
#include "link_fixture.h"
#include "main_window_events.h"
#include "obex/obex_services.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_writer.h"
#include "phonesim/phonebook_commands.h"
#include "phonesim/sms_commands.h"
#include "s45_window.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/sms_reader.h"
#include "sms/sms_storing.h"
#include "sms/sms_table.h"
#include "sms_bench.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

using LinkFixture::Kind;

namespace {

constexpr int RealTickMs = 1000;
// What a busy machine may add to a step's bound (a step may chain three
// waits, each woken on a quarter of the watchdog's second). Without the
// line's recovery a step waits three seconds or more per command.
constexpr int SlackMs = 1500;

const QByteArray Esc(1, char(27));
// The line probe's own limit.
constexpr int ProbeLimitMs = 6000;
const QString To = QStringLiteral("+39347123456");

enum class Condition {
    LateWriteLostProbe,   // a write answered 11 s late, inside the probe's wait, and the probe's answer lost
    SlowPhoneLateRefusal, // every answer 4 s late, a write refused 0.5 s after its time-out
    RefusalPastTheProbe,  // a write refused after its time-out and the line probe's limit
    ProbeOkPastItsLimit,  // a write's answer lost; the probe's value in time, its OK after the probe's limit
    RefusesEscLedLine,    // the phone answers ERROR to a line an Esc leads; a store's announce unanswered
    LeftAtPromptConnected, // the phone sits at its data prompt, unheard, while connected
    LeftAtPromptStruck,    // the same, after a time-out since connect
    PromptBeforeWrite,     // the same, opened between the write's memory choice and the write
    SlowQuery,             // the phone answers a read's query only after its time-out
    SecondStrikeWrite,     // a write's answer lost at the second strike since connect; its read-back refused
    PromptHeardConnected   // the phone goes to its data prompt while connected, and says so
};

enum class Op { PhonebookRead, SmsRead, PhonebookWrite, SmsStore };

const char *nameOf(Op op)
{
    switch (op) {
    case Op::PhonebookRead: return "phonebook read";
    case Op::SmsRead: return "sms read";
    case Op::PhonebookWrite: return "phonebook write";
    case Op::SmsStore: return "sms store";
    }
    return "";
}

// One step of a row: the operation, the longest the user waits for it, the
// message it shows (a text key whose text the one message starts with; 0:
// none), and whether it must be told done.
struct Step {
    Op op;
    int boundMs;
    int messageKey = 0;
    bool done = true;
    // The status poll waits on an unanswered question when it starts.
    bool pollWaiting = false;
    // Before it, the phone is left at its data prompt, unheard (another
    // program's announce).
    bool leftAtPrompt = false;
};

// Another program's announce: the phone at its data prompt, which nobody
// here heard.
void leaveAtPrompt(PhoneSim::Phone &phone)
{
    phone.setEcho(false);
    phone.losePrompt();
    phone.feed("AT+CMGW=19,2\r");
}

void fillPhone(PhoneSim::Phone &phone)
{
    PhoneSim::SimPhonebookMemory &me = PhoneSim::phonebooksOf(phone).memory("ME");
    me.offered = true;
    me.capacity = 20;
    me.entries = {{1, {"+39021111", 129, "Anna"}}, {2, {"+39022222", 129, "Bruno"}}, {5, {"+39025555", 129, "Carla"}}};
    PhoneSim::SimSmsStore &sms = PhoneSim::smsStoreOf(phone);
    sms.memory("SM").capacity = 6;
    sms.memory("SM").messages = {{1, {1, SmsBench::deliverPdu(QStringLiteral("Ciao"))}},
                                 {3, {1, SmsBench::deliverPdu(QStringLiteral("Domani"))}}};
    sms.memory("ME").capacity = 6;
    sms.memory("ME").messages.clear();
}

bool run(Op op)
{
    switch (op) {
    case Op::PhonebookRead:
        return Modulo1::ReadPhonebookMemory(MemoryPhone) && PbLoaded[MemoryPhone];
    case Op::SmsRead:
        Modulo1::ReadSmsMemory();
        return SmsTableLoaded;
    case Op::PhonebookWrite:
        return Modulo1::WritePhonebookEntry(MemoryPhone, QStringLiteral("2"), QStringLiteral("Bruna"), QStringLiteral("+39029999"), true, true);
    case Op::SmsStore: {
        QString vp = QStringLiteral("FF");
        bool toSim = false;
        return Modulo1::StoreComposedSms(QStringLiteral("Ci vediamo alle otto"), To, vp, false, QStringLiteral("00"), 2, toSim);
    }
    }
    return false;
}

} // namespace

class tst_line_recovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lineRecovers_data();
    void lineRecovers();
    void phoneRefusingTheProbe_data();
    void phoneRefusingTheProbe();
    void failedConnectsNeverLockThePort_data();
    void failedConnectsNeverLockThePort();

private:
    // The main window on the simulated S45 (filled), the program's link to
    // it set up but not opened, on a watchdog second of `tickMs`.
    PhoneSim::Phone &setUp(Kind kind, int tickMs);

    frmMain *w = nullptr;
    std::unique_ptr<SmsBench::Bench> bench;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
};

void tst_line_recovery::init()
{
    TestSupport::resetProgramState();
}

void tst_line_recovery::cleanup()
{
    S45Window::tearDown(bench, prompts);
}

PhoneSim::Phone &tst_line_recovery::setUp(Kind kind, int tickMs)
{
    PhoneSim::Phone &phone = S45Window::setUp(w, bench, prompts, kind, tickMs);
    fillPhone(phone);
    return phone;
}

void tst_line_recovery::lineRecovers_data()
{
    QTest::addColumn<Condition>("condition");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QList<Step>>("steps");
    // The first operation after a lost answer puts the line in step: the
    // probe answered at once, or, while an owed command may still answer
    // within its time-out, up to that time-out.
    constexpr int Settles = 4000;
    constexpr int Quick = 500;
    for (Kind k : {Kind::Serial, Kind::Socket}) {
        const char *link = k == Kind::Serial ? "" : " / tcp";
        // The write waits its 6 s; the Esc's refusal comes right after the
        // write's late answer, 5 s on, and may be the probe's: the probe on
        // S10 goes out then, and is waited for its own 6 s. One message, that
        // the outcome is unknown. Then every operation at its own speed,
        // after a new probe answered at once.
        QTest::addRow("write answered 11 s late, the probe's answer lost%s", link)
            << Condition::LateWriteLostProbe << k
            << QList<Step>{{Op::PhonebookWrite, 11000 + ProbeLimitMs, 963, false}, {Op::PhonebookRead, Quick}, {Op::SmsRead, Quick},
                           {Op::PhonebookRead, Quick}, {Op::SmsRead, Quick}, {Op::PhonebookRead, Quick}};
        // Every answer 4 s late, the write refused 0.5 s after its 6 s: the
        // refusal comes once the probe has gone out, and is nobody's; the
        // probe's own answer, 4 s after it, puts the line in step, and the
        // read-back gets its own reply: the write not made (no message: the
        // caller tells its own failure), the entry kept. The reads after it
        // get their own replies. The write selects its memory first, and so
        // does the read-back after the silence (the phone may have
        // restarted): 4 s each.
        QTest::addRow("4 s slow, a write refused after its time-out, then its read-back%s", link)
            << Condition::SlowPhoneLateRefusal << k
            << QList<Step>{{Op::PhonebookWrite, 4000 + 6000 + 4000 + 4000 + 4000 + Quick, 0, false}, {Op::PhonebookRead, Quick}, {Op::SmsRead, Quick}};
        // The write's refusal comes past the probe's limit too: the probe
        // goes unanswered, the write's outcome is unknown (one message), and
        // the next operation's first command goes after a new probe: the
        // refusal, the first probe's answer, and only then the new one's;
        // that read gets its own replies.
        QTest::addRow("a write refused past the probe's limit, then a read%s", link)
            << Condition::RefusalPastTheProbe << k
            << QList<Step>{{Op::PhonebookWrite, 6000 + ProbeLimitMs, 963, false}, {Op::PhonebookRead, 2000}, {Op::SmsRead, Quick}};
        // The probe's value comes in time, its OK after the probe's limit: the
        // line is not in step, the write's outcome unknown (one message); the
        // lone OK that comes during the next read's first wait is dropped
        // before the next probe's answer, and the read, 1.5 s for each of its
        // commands, gets its own replies.
        QTest::addRow("the probe's OK past its limit%s", link)
            << Condition::ProbeOkPastItsLimit << k
            << QList<Step>{{Op::PhonebookWrite, 6000 + ProbeLimitMs, 963, false}, {Op::PhonebookRead, 8 * 1500}};
        // The announce unanswered fails the store (its caller tells); the
        // Esc before the probe is refused, which answers nobody: the probe's
        // own answer puts the line in step.
        QTest::addRow("ERROR to a line an Esc leads, a store's announce unanswered%s", link)
            << Condition::RefusesEscLedLine << k
            << QList<Step>{{Op::SmsStore, 6000 + Settles, 0, false}, {Op::PhonebookRead, Settles}, {Op::SmsRead, Quick},
                           {Op::PhonebookRead, Quick}};
        // The command the phone took in as data meets silence; the Esc
        // before the probe brings the phone back to commands at once, and
        // the command, which changes nothing, goes again: the read is done,
        // after its time-out and the probe, and so is everything after it.
        QTest::addRow("left at its prompt while connected%s", link)
            << Condition::LeftAtPromptConnected << k
            << QList<Step>{{Op::PhonebookRead, 6000 + Quick}, {Op::SmsRead, Quick}, {Op::PhonebookRead, Quick},
                           {Op::SmsRead, Quick}};
        QTest::addRow("left at its prompt while connected, an SMS read meets it%s", link)
            << Condition::LeftAtPromptConnected << k
            << QList<Step>{{Op::SmsRead, 6000 + Quick}, {Op::PhonebookRead, Quick}, {Op::SmsRead, Quick}};
        // The read's silence is the second strike since connect: the read is
        // done all the same, and no "Timeout" box is shown for it.
        QTest::addRow("left at its prompt after a time-out%s", link)
            << Condition::LeftAtPromptStruck << k
            << QList<Step>{{Op::PhonebookRead, 6000 + Quick}, {Op::SmsRead, Quick}, {Op::PhonebookRead, Quick}};
        // A write never goes twice on a guess: it is told not done (the
        // read-back finds the entry as it was; the caller tells its own
        // failure), and the phone received it once.
        QTest::addRow("at its prompt when a write comes%s", link)
            << Condition::PromptBeforeWrite << k
            << QList<Step>{{Op::PhonebookWrite, 6000 + Settles, 0, false}, {Op::PhonebookRead, Quick}, {Op::SmsRead, Quick}};
        // The query's late answer comes after its time-out, before the
        // probe's: it shows the query's own line, and is its answer (a slow
        // phone is not cut); the query is not sent again.
        QTest::addRow("a read's query answered after its time-out%s", link)
            << Condition::SlowQuery << k
            << QList<Step>{{Op::PhonebookRead, 6000 + Quick}, {Op::SmsRead, Quick}, {Op::PhonebookRead, Quick}};
        // The write's silence is the second strike: no "Timeout" box, the one
        // message says that its outcome is unknown.
        QTest::addRow("a write's answer lost at the second strike%s", link)
            << Condition::SecondStrikeWrite << k
            << QList<Step>{{Op::PhonebookWrite, 6000 + Settles, 963, false}, {Op::PhonebookRead, Quick}, {Op::SmsRead, Quick}};
        // A prompt that comes while nothing waits is closed as it comes.
        QTest::addRow("at its prompt while connected, heard%s", link)
            << Condition::PromptHeardConnected << k
            << QList<Step>{{Op::PhonebookRead, Quick}, {Op::SmsRead, Quick}};
        // Each read that meets the unheard prompt is silent once, and the
        // probe after it is answered: that silence is no strike. Two and
        // three such episodes in one connection: no "Timeout" box, the link
        // kept, every read done.
        const Step atPrompt{Op::PhonebookRead, 6000 + Quick, 0, true, false, true};
        QTest::addRow("left at its prompt twice in one connection%s", link)
            << Condition::LeftAtPromptConnected << k
            << QList<Step>{{Op::PhonebookRead, 6000 + Quick}, {Op::SmsRead, Quick}, atPrompt, {Op::SmsRead, Quick}};
        QTest::addRow("left at its prompt three times in one connection%s", link)
            << Condition::LeftAtPromptConnected << k
            << QList<Step>{{Op::PhonebookRead, 6000 + Quick}, atPrompt, {Op::SmsRead, Quick}, atPrompt, {Op::SmsRead, Quick}};
    }
}

void tst_line_recovery::lineRecovers()
{
    QFETCH(Condition, condition);
    QFETCH(Kind, kind);
    QFETCH(QList<Step>, steps);

    PhoneSim::Phone &phone = setUp(kind, RealTickMs);
    QVERIFY(bench->link.open());
    PhoneModel = 5;
    Connected = true;
    LinkIdle = true;
    PollAllowed = true;
    TimeoutHits = 0;
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
    Modulo1::ReadPhonebookMemory(MemoryPhone);

    using Match = PhoneSim::Phone::Match;
    switch (condition) {
    case Condition::LateWriteLostProbe:
        phone.script("AT+CPBW=2,", QList<PhoneSim::Phone::Timed>{{QByteArray("\r\nOK\r\n"), 11000}}, 1, Match::Prefix);
        // The answers of the first probe wait lost, whatever leads their
        // lines: the probe on S7, and the one on S10 that the Esc's refusal
        // sends after it (it may be the probe's).
        QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&phone, lost = 0](const QByteArray &line) mutable {
            if (lost < 2 && AtEngine::IsLineProbe(QString::fromLatin1(line)) && line != Esc) {
                ++lost;
                phone.script(line, QByteArray(), 1);
            }
        });
        break;
    case Condition::SlowPhoneLateRefusal:
        phone.setReplyDelay(4000);
        phone.script("AT+CPBW=2,", QList<PhoneSim::Phone::Timed>{{QByteArray("\r\nERROR\r\n"), 2500}}, 1, Match::Prefix);
        // Once the read-back is answered, the phone is quick again for what
        // the writer and the user do next.
        QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&phone, readBack = false](const QByteArray &line) mutable {
            if (readBack)
                phone.setReplyDelay(PhoneSim::Phone::RealReplyDelayMs);
            readBack = readBack || line == "AT+CPBR=2";
        });
        break;
    case Condition::RefusalPastTheProbe:
        phone.script("AT+CPBW=2,", QList<PhoneSim::Phone::Timed>{{QByteArray("\r\nERROR\r\n"), 6000 + ProbeLimitMs + 1000}}, 1,
                     Match::Prefix);
        break;
    case Condition::ProbeOkPastItsLimit:
        phone.script("AT+CPBW=2,", QByteArray(), 1, Match::Prefix);
        // The first probe: its value at once, its OK half a second past its
        // limit. From then on the phone takes 1.5 s for every answer, so
        // that the next command's own answer comes apart from that OK.
        QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&phone, split = false](const QByteArray &line) mutable {
            if (!split && AtEngine::IsLineProbe(QString::fromLatin1(line)) && line != Esc) {
                split = true;
                constexpr int Slow = 1500;
                phone.setReplyDelay(Slow);
                const QByteArray answer = phone.answer(line);
                const qsizetype ok = answer.lastIndexOf("\r\nOK\r\n");
                phone.script(line, QList<PhoneSim::Phone::Timed>{{answer.left(ok), 0}, {answer.mid(ok), ProbeLimitMs + 500}}, 1);
            }
        });
        break;
    case Condition::RefusesEscLedLine:
        phone.script("AT+CMGW=", QByteArray(), 1, Match::Prefix);
        phone.script(Esc, "\r\nERROR\r\n", -1, Match::Prefix);
        break;
    case Condition::LeftAtPromptStruck:
        TimeoutHits = 1; // an earlier time-out since connect
        [[fallthrough]];
    case Condition::LeftAtPromptConnected:
        leaveAtPrompt(phone);
        break;
    case Condition::PromptBeforeWrite:
        // Another program's announce comes between the write's choice of
        // the memory and the write: its prompt never heard here. (The SIM
        // read last, so that the write chooses the phone memory again.)
        Modulo1::ReadPhonebookMemory(MemorySim);
        QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&phone, opened = false](const QByteArray &line) mutable {
            if (!opened && line == "AT+CPBS=ME") {
                opened = true;
                QTimer::singleShot(0, &phone, [&phone] { leaveAtPrompt(phone); });
            }
        });
        break;
    case Condition::SlowQuery:
        // Busy at its own work: the answer to the memory's query waits until
        // the probe has come, after the query's time-out.
        QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&phone, held = false](const QByteArray &line) mutable {
            if (!held && line == "AT+CPBS?") {
                held = true;
                phone.holdAnswers();
            } else if (phone.holdingAnswers() && AtEngine::IsLineProbe(QString::fromLatin1(line)) && line != Esc) {
                phone.resumeAnswers(300);
            }
        });
        break;
    case Condition::SecondStrikeWrite:
        phone.script("AT+CPBW=2,", QByteArray(), 1, Match::Prefix);
        phone.script("AT+CPBR=2", "\r\nERROR\r\n", 1, Match::Prefix);
        TimeoutHits = 1; // an earlier time-out since connect
        break;
    case Condition::PromptHeardConnected:
        phone.feed("AT+CMGW=19,2\r");
        QVERIFY(QTest::qWaitFor([&phone] { return !phone.outputPending(); }, 5000));
        break;
    }
    phone.clearReceived();

    for (qsizetype s = 0; s < steps.size(); ++s) {
        const Step &step = steps.at(s);
        const QString where = QStringLiteral("step %1 (%2)").arg(s + 1).arg(QLatin1String(nameOf(step.op)));
        if (step.leftAtPrompt)
            leaveAtPrompt(phone);
        prompts->shown.clear();
        bool told = false;
        QElapsedTimer waited;
        waited.start();
        if (step.pollWaiting) {
            // The user starts the operation while the battery poll waits on
            // its question.
            bool ran = false;
            QTimer::singleShot(200, w, [&] {
                waited.restart();
                told = run(step.op);
                ran = true;
            });
            w->BatteryPollTicks = 77;
            w->Timer1_Timer();
            QVERIFY2(QTest::qWaitFor([&ran] { return ran; }, 30000), qPrintable(where + QStringLiteral(": did not run")));
        } else {
            told = run(step.op);
        }
        const qint64 ms = waited.elapsed();
        const QStringList shown = prompts->messages();
        QVERIFY2(ms <= step.boundMs + SlackMs,
                 qPrintable(where + QStringLiteral(": the user waited %1 ms (at most %2)").arg(ms).arg(step.boundMs)));
        QVERIFY2(told == step.done, qPrintable(where + (told ? QStringLiteral(": told done") : QStringLiteral(": failed"))));
        if (step.messageKey == 0) {
            QVERIFY2(shown.isEmpty(), qPrintable(where + QStringLiteral(": showed ") + shown.join(u'|')));
        } else {
            // One message for the operation, never a "Timeout" box beside it.
            QVERIFY2(shown.size() == 1, qPrintable(where + QStringLiteral(": showed ") + shown.join(u'|')));
            QVERIFY2(shown.first().startsWith(Txt(step.messageKey)), qPrintable(where + QStringLiteral(": showed ") + shown.first()));
        }
        QVERIFY2(Connected && Link::PortaAperta(), qPrintable(where + QStringLiteral(": the link was closed")));
        QVERIFY(!AtEngine::InFlight());
    }
    // Nothing is owed any more.
    QCOMPARE(AtEngine::LateReplies(), 0);
    // A silence that the probe after it found answered is no strike.
    if (condition == Condition::LeftAtPromptConnected)
        QCOMPARE(TimeoutHits, qint16(0));

    const auto sent = [&phone](const QByteArray &head) {
        return std::count_if(phone.receivedLines().cbegin(), phone.receivedLines().cend(),
                             [&head](const QByteArray &line) { return line.startsWith(head); });
    };
    switch (condition) {
    case Condition::SlowPhoneLateRefusal:
    case Condition::RefusalPastTheProbe:
    case Condition::ProbeOkPastItsLimit:
        // The write went out once, after it the probe (and, once the probe
        // was answered, the selection and the read-back); every read took its own replies: the
        // table holds what the phone holds.
        QCOMPARE(sent("AT+CPBW=2,"), 1);
        QCOMPARE(sent("AT+CPBR=2"), condition == Condition::SlowPhoneLateRefusal ? 1 : 0);
        {
            const QList<QByteArray> &lines = phone.receivedLines();
            const qsizetype write = std::find_if(lines.cbegin(), lines.cend(), [](const QByteArray &l) { return l.startsWith("AT+CPBW=2,"); })
                - lines.cbegin();
            QVERIFY(write + 2 < lines.size());
            QCOMPARE(lines.at(write + 1), Esc);
            QVERIFY(lines.at(write + 2).startsWith("ATS7="));
            // The read-back selects its memory again first: after the
            // silence the phone may have restarted. (A refusal that may be
            // the probe's sends it on S10 too.)
            if (condition == Condition::SlowPhoneLateRefusal) {
                QList<QByteArray> after;
                for (const QByteArray &l : lines.mid(write + 3))
                    if (!AtEngine::IsLineProbe(QString::fromLatin1(l)))
                        after << l;
                QVERIFY(after.size() >= 2);
                QCOMPARE(after.at(0), QByteArray("AT+CPBS=ME"));
                QCOMPARE(after.at(1), QByteArray("AT+CPBR=2"));
            }
        }
        QVERIFY(PbLoaded[MemoryPhone]);
        // Every memory read (the writer reads the others again too) holds
        // what the phone holds, its size as the phone gives it.
        for (int m = MemorySim; m <= MemoryOwnNumbers; ++m) {
            if (!PbLoaded[m])
                continue;
            const char *const names[] = {"SM", "FD", "ME", "ON"};
            const PhoneSim::SimPhonebookMemory &held = PhoneSim::phonebooksOf(phone).memory(names[m]);
            const QString which = QLatin1String(names[m]);
            QVERIFY2(PbCapacity[m] == held.capacity, qPrintable(which + QStringLiteral(": capacity %1").arg(PbCapacity[m])));
            for (int location = 1; location <= qMin(held.capacity, PbMaxLocations); ++location)
                QVERIFY2(Phonebooks[m][location].Nome == held.entries.value(location).name,
                         qPrintable(which + QStringLiteral(" %1: \"%2\"").arg(location).arg(Phonebooks[m][location].Nome)));
        }
        break;
    case Condition::PromptBeforeWrite:
    case Condition::SecondStrikeWrite: {
        // The write went out once (as data, into the prompt, for one of
        // them), and the phone holds the entry as it was.
        QCOMPARE(phone.receivedBytes().count("AT+CPBW=2,"), 1);
        const auto &me = PhoneSim::phonebooksOf(phone).memory("ME").entries;
        QVERIFY(me.contains(2));
        QCOMPARE(me.value(2).name, QStringLiteral("Bruno"));
        QCOMPARE(Phonebooks[MemoryPhone][2].Nome, QStringLiteral("Bruno"));
        break;
    }
    case Condition::SlowQuery:
        // Asked once by each of the two phonebook reads, the first one's
        // late answer taken (a phone that answers late answered what it
        // was sent: no restart, no second read): the entries as the phone
        // holds them.
        QCOMPARE(sent("AT+CPBS?"), 2);
        QCOMPARE(Phonebooks[MemoryPhone][1].Nome, QStringLiteral("Anna"));
        QCOMPARE(Phonebooks[MemoryPhone][2].Nome, QStringLiteral("Bruno"));
        QCOMPARE(Phonebooks[MemoryPhone][5].Nome, QStringLiteral("Carla"));
        QVERIFY(Phonebooks[MemoryPhone][3].Nome.isEmpty());
        break;
    default:
        break;
    }
}

void tst_line_recovery::phoneRefusingTheProbe_data()
{
    using Way = PhoneSim::Phone::SParameters;
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Way>("way");
    QTest::addColumn<QList<int>>("refused");
    QTest::addColumn<QByteArray>("probe"); // the line probe once connected, as the phone sees it
    QTest::addColumn<bool>("connectedFirst"); // the phone starts its way only once connected
    // The phone gives no answer on S7 nor S10 that cannot be mistaken.
    QTest::addColumn<bool>("neitherWay");
    for (Kind k : {Kind::Serial, Kind::Socket}) {
        const char *link = k == Kind::Serial ? "" : " / tcp";
        QTest::addRow("ERROR to ATS7=%s", link) << k << Way::Refused << QList<int>{7} << QByteArray("ATS10=") << false << false;
        QTest::addRow("+CME ERROR to ATS7=%s", link) << k << Way::RefusedCme << QList<int>{7} << QByteArray("ATS10=") << false << false;
        QTest::addRow("S7 read back in two digits%s", link) << k << Way::TwoDigits << QList<int>{} << QByteArray("ATS7=") << false << false;
        QTest::addRow("S-parameters read back in four digits%s", link)
            << k << Way::FourDigits << QList<int>{} << QByteArray("AT") << false << true;
        QTest::addRow("S-parameters read back named%s", link) << k << Way::Named << QList<int>{} << QByteArray("AT") << false << true;
        QTest::addRow("ERROR to ATS7= and to ATS10=%s", link) << k << Way::Refused << QList<int>{7, 10} << QByteArray("AT") << false << true;
        QTest::addRow("ERROR to ATS7= once connected%s", link) << k << Way::Refused << QList<int>{7} << QByteArray("ATS10=") << true << false;
        QTest::addRow("+CME ERROR to ATS7= and to ATS10= once connected%s", link)
            << k << Way::RefusedCme << QList<int>{7, 10} << QByteArray("AT") << true << true;
    }
}

void tst_line_recovery::phoneRefusingTheProbe()
{
    // A phone that refuses the line probe (it cannot set S7), or reads it
    // back in its own way, answers every other line at once: it connects as
    // any phone (never the box that says to unplug the cable), the probe
    // moving on to the next way as the refusal comes, and once a write's
    // answer is lost, the line is put in step the way the connect found the
    // phone answers (S10), so the read and the write after it work; the
    // lost write is told as not made. A phone that connected on S7 and
    // starts refusing it later is probed on S10 as it refuses, with no
    // strike. A phone that gives no unmistakable answer on either way is
    // told so once a write's answer is lost (the read after it is not
    // made, the link stays: no answer is taken on a guess), and connecting
    // again takes it up.
    using Way = PhoneSim::Phone::SParameters;
    QFETCH(Kind, kind);
    QFETCH(Way, way);
    QFETCH(QList<int>, refused);
    QFETCH(QByteArray, probe);
    QFETCH(bool, connectedFirst);
    QFETCH(bool, neitherWay);
    constexpr int TickMs = 250;
    PhoneSim::Phone &phone = setUp(kind, TickMs);
    phone.setCmee(1);
    if (!connectedFirst)
        phone.setSParameters(way, refused);
    // The link set up as the user's settings have it, then connected as the
    // user does.
    QVERIFY(bench->link.open());
    LinkFixture::ProgramWrites writes;
    QVERIFY(S45Window::connectAsTheUser(w, *bench, kind, TickMs));
    PollAllowed = true;
    QVERIFY2(prompts->messages().isEmpty(), qPrintable(prompts->messages().join(u'|')));
    if (!connectedFirst && way != Way::TwoDigits) {
        // A refusal is an answer: the next way goes out as it comes, not at
        // the probe's limit.
        const qint64 gap = writes.gap("ATS7=", "ATS10=");
        QVERIFY2(gap >= 0 && gap < TickMs, qPrintable(QStringLiteral("S10 went out %1 ms after S7").arg(gap)));
    }
    if (connectedFirst)
        phone.setSParameters(way, refused);

    phone.clearReceived();
    QVERIFY(run(Op::PhonebookRead));
    // A write whose answer is lost: told not made (the phone holds the entry
    // as it was), in one message at most, and never the one to unplug.
    phone.script("AT+CPBW=2,", QByteArray(), 1, PhoneSim::Phone::Match::Prefix);
    QVERIFY(!run(Op::PhonebookWrite));
    QVERIFY2(prompts->messages().size() <= 1, qPrintable(prompts->messages().join(u'|')));
    for (const QString &shown : prompts->messages())
        QVERIFY2(!shown.contains(Txt(100)), qPrintable(shown));
    QCOMPARE(Phonebooks[MemoryPhone][2].Nome, QStringLiteral("Bruno"));
    prompts->shown.clear();
    if (neitherWay) {
        const qsizetype sentBefore = phone.receivedLines().size();
        QVERIFY(!run(Op::PhonebookRead));
        QCOMPARE(prompts->messages().size(), 1);
        // Found at connect, the phone is told to refuse the line check. One
        // that starts refusing it only once connected is not known to: the
        // write whose answer was lost may still answer, and a refusal is the
        // probe's only once everything written before it is answered.
        QVERIFY2(prompts->messages().first().contains(Txt(1200)) != connectedFirst, qPrintable(prompts->messages().first()));
        QVERIFY2(!prompts->messages().first().contains(Txt(100)), qPrintable(prompts->messages().first()));
        // Nothing went out on a guess (the line checked again at most).
        for (const QByteArray &line : phone.receivedLines().mid(sentBefore))
            QVERIFY2(!connectedFirst ? false : AtEngine::IsLineProbe(QString::fromLatin1(line)), line.constData());
        QVERIFY(Connected && Link::PortaAperta());
        prompts->shown.clear();
        PollAllowed = false;
        QVERIFY(S45Window::connectAsTheUser(w, *bench, kind, TickMs));
        PollAllowed = true;
        QVERIFY2(prompts->messages().isEmpty(), qPrintable(prompts->messages().join(u'|')));
    }
    QVERIFY(run(Op::PhonebookRead));
    QVERIFY(run(Op::PhonebookWrite));
    QVERIFY2(prompts->messages().isEmpty(), qPrintable(prompts->messages().join(u'|')));
    QCOMPARE(PhoneSim::phonebooksOf(phone).memory("ME").entries.value(2).name, QStringLiteral("Bruna"));
    QVERIFY(Connected && Link::PortaAperta());
    // After the lost write the line was probed the way the phone answers.
    const QList<QByteArray> &lines = phone.receivedLines();
    const qsizetype write = std::find_if(lines.cbegin(), lines.cend(), [](const QByteArray &l) { return l.startsWith("AT+CPBW=2,"); })
        - lines.cbegin();
    const bool probed = std::any_of(lines.cbegin() + write, lines.cend(), [&probe](const QByteArray &l) {
        return probe == "AT" ? l == probe : l.startsWith(probe);
    });
    QVERIFY2(probed, qPrintable(QString::fromLatin1(lines.mid(write).join(' '))));
}

void tst_line_recovery::failedConnectsNeverLockThePort_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("serial") << Kind::Serial;
    QTest::newRow("tcp") << Kind::Socket;
}

void tst_line_recovery::failedConnectsNeverLockThePort()
{
    // A phone answers the wake-up and falls silent at the line check, connect
    // after connect: each fails with a message that says the phone answered
    // (never the one to unplug the cable), and after fifteen of them the
    // phone, healthy again, connects at the next Connect.
    QFETCH(Kind, kind);
    constexpr int TickMs = 100;
    PhoneSim::Phone &phone = setUp(kind, TickMs);
    bool failing = true;
    int checks = 0;
    QObject context;
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &context, [&](const QByteArray &line) {
        if (line == "ATE0" && !HandshakeBusy)
            phone.setSilent(false); // the echo step of a new Connect
        else if (failing && line.startsWith("ATS7=")) {
            ++checks;
            phone.setSilent(true);
        }
    });
    QVERIFY(bench->link.open());
    for (int attempt = 1; attempt <= 15; ++attempt) {
        QVERIFY2(!S45Window::connectAsTheUser(w, *bench, kind, TickMs), qPrintable(QStringLiteral("attempt %1 connected").arg(attempt)));
        QCOMPARE(checks, attempt);
        const QStringList shown = prompts->messages();
        QVERIFY2(shown.size() == 1, qPrintable(QStringLiteral("attempt %1: ").arg(attempt) + shown.join(u'|')));
        QVERIFY2(!shown.first().contains(Txt(100)), qPrintable(shown.first()));
        QVERIFY2(shown.first().startsWith(Txt(1340)), qPrintable(shown.first()));
        prompts->shown.clear();
    }
    failing = false;
    QVERIFY(S45Window::connectAsTheUser(w, *bench, kind, TickMs));
    QVERIFY2(prompts->messages().isEmpty(), qPrintable(prompts->messages().join(u'|')));
    QVERIFY(run(Op::PhonebookRead));
}

QTEST_MAIN(tst_line_recovery)
#include "tst_line_recovery.moc"
