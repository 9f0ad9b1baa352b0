// The phone's unsolicited indications against the simulated phone: kept out
// of replies, queued, and handled when the link is idle; the new-SMS steps,
// the incoming-call announcement, and the receive path's binary mode.

#include "link_fixture.h"

#include "core/app_settings.h"
#include "core/debug_log.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/indications.h"
#include "link/link_state.h"
#include "link/receive_path.h"
#include "link/wait_window.h"
#include "platform/sound.h"
#include "sound_recorder.h"
#include "platform/user_prompts.h"
#include "sms/sms_services.h"
#include "sms/sms_table.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QTest>

using namespace LinkFixture;
using PhoneSim::Phone;

namespace {

// What the owners' procedures were asked to do, and in which state.
struct HookLog {
    // Entries stand in the order of the calls, and the tests compare the whole list, so a missing,
    // extra or misplaced call fails them.
    QStringList calls;
    // Once set it stays set, so a single call made at the wrong moment still shows when the test
    // looks at the end.
    bool calledInsideAWait = false;

    void record(const QString &call)
    {
        calls.append(call);
        // Either sign is enough: the engine reports a command in progress, or the link is not
        // marked idle.
        if (AtEngine::Busy() || !LinkIdle)
            calledInsideAWait = true;
    }
};

// The hooks keep a reference to `log`, so it must outlive the last indication that can be handled.
// The tests declare it before the PhoneOnLink, which is therefore destroyed first.
void installHooks(HookLog &log)
{
    IndicationHooks::ReadOneSms = [&log](int slot) {
        log.record(QStringLiteral("read %1").arg(slot));
        // The owner may talk to the phone here: the link is idle.
        Modulo1::SendAT(QStringLiteral("AT+CMGR=%1").arg(slot), 6, true);
    };
    IndicationHooks::ReadSmsMemory = [&log] { log.record(QStringLiteral("read all")); };
    IndicationHooks::ShowNewSms = [&log](int slot, Indications::Link) { log.record(QStringLiteral("show %1").arg(slot)); };
    // Answering false means a message would count as not archived yet. The expected lists hold no
    // "archived?" entry, so a needless question would fail the comparison too.
    IndicationHooks::IsSmsArchived = [&log](int slot) {
        log.record(QStringLiteral("archived? %1").arg(slot));
        return false;
    };
    IndicationHooks::CopySmsPhoneToDisk = [&log](int slot, const QString &) { log.record(QStringLiteral("archive %1").arg(slot)); };
}

// Message boxes that stay open for a while, with events running, as a real
// one does while the user reads it.
class SlowPrompts : public Prompts::ScriptedPrompts
{
public:
    // Milliseconds a box stays open; a test sets it longer than the stretch of events it wants to
    // fall inside the box.
    int openMs = 150;
    int openNow = 0;
    // The highest number of boxes open at once. A second one opened from within the first one's
    // event loop makes it 2.
    int mostOpen = 0;
    Prompts::Answer messageBox(const QString &text, Prompts::Buttons buttons, Prompts::Icon icon, const QString &title) override
    {
        ++openNow;
        mostOpen = std::max(mostOpen, openNow);
        // The nested loop keeps timers and link data going while the box is open; a plain sleep
        // would stop them, and a second announcement could not show itself.
        QEventLoop loop;
        QTimer::singleShot(openMs, &loop, &QEventLoop::quit);
        loop.exec();
        --openNow;
        // The base class is called after the loop has ended, so what it records appears when the
        // box closes, not when it opens.
        return ScriptedPrompts::messageBox(text, buttons, icon, title);
    }
};

} // namespace

// QTest runs init() before each test function and again before each data row, and feeds a test
// from the function of the same name ending in _data.
class tst_indications : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void newSmsDuringACommandIsHandledAfterIt_data();
    void newSmsDuringACommandIsHandledAfterIt();
    void newSms_data();
    void newSms();
    void partsOfALongMessageWaitForTheLast_data();
    void partsOfALongMessageWaitForTheLast();
    void newSmsArchiveOption_data();
    void newSmsArchiveOption();
    void waitsWhileTheLinkIsBusy();
    void floodOfNewSmsIsBounded();
    void incomingCall_data();
    void incomingCall();
    void repeatedRingsGiveOneAnnouncement();
    void socketAnnouncesNoCall();
    void parsers_data();
    void parsers();
    void binaryMode_data();
    void binaryMode();
    void rawTimeOutTick();
    void ledFollowsTheChunks_data();
    void ledFollowsTheChunks();
};

// The link layer, hooks and settings are globals, so they are put back to a known state here;
// otherwise a result could depend on which row ran before.
void tst_indications::init()
{
    resetLinkLayer();
    TestSupport::freshProgramFolder();
    SmsServices::install();
    // The announcement texts are compared literally in English, so the language has to be fixed.
    LangBase = StringTable::BaseOf(StringTable::English);
    // The memories' sizes as a read of the table found them.
    SimSmsCapacity = 20;
    // The SIM's size is also the offset of the phone's own memory in the table: with 20 SIM
    // places, "ME" 3 becomes slot 23.
    PhoneSmsCapacity = 50;
}

void tst_indications::newSmsDuringACommandIsHandledAfterIt_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("serial") << Kind::Serial;
    QTest::newRow("socket") << Kind::Socket;
}

void tst_indications::newSmsDuringACommandIsHandledAfterIt()
{
    QFETCH(Kind, kind);
    HookLog log;
    installHooks(log);
    // With the table marked as read, a new message needs its one slot read; otherwise the whole
    // memory would be read.
    SmsTableLoaded = true;
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    link.phone.script("AT+CPBR=1,2", "\r\n+CPBR: 1,\"1\",129,\"A\"\r\n+CPBR: 2,\"2\",129,\"B\"\r\n\r\nOK\r\n");
    link.phone.script("AT+CMGR=3", "\r\n+CMGR: 0,,23\r\n0011\r\n\r\nOK\r\n");
    // The indication lands in the middle of the next scripted reply, the hardest place to lift it
    // from. It must be set up before SendAT, which uses up that reply.
    link.phone.injectIntoNextReply("\r\n+CMTI: \"SM\",3\r\n", Phone::Placement::Middle);

    const QString reply = Modulo1::SendAT(QStringLiteral("AT+CPBR=1,2"), 120, true);
    // Both phonebook lines come back whole and joined as if nothing had been between them.
    QCOMPARE(reply, QStringLiteral("+CPBR: 1,\"1\",129,\"A\"\r\n+CPBR: 2,\"2\",129,\"B\""));
    QVERIFY(log.calls.isEmpty()); // nothing happened inside the command
    // The macro runs the event loop while it waits, which gives the queued indication its chance
    // once the command is over.
    QTRY_COMPARE(log.calls, (QStringList{QStringLiteral("read 3"), QStringLiteral("show 3")}));
    QVERIFY(!log.calledInsideAWait);
    // The second line comes from the ReadOneSms hook, so handling the message sends nothing else
    // of its own.
    QCOMPARE(link.phone.receivedLines(), (QList<QByteArray>{"AT+CPBR=1,2", "AT+CMGR=3"}));
    QVERIFY(PollAllowed);
    QCOMPARE(Indications::Pending(), 0);
}

// Each row gives the chunks as the phone sends them, the SIM's size, whether the table was read,
// and the exact hook calls expected; an empty list means the indication is ignored.
void tst_indications::newSms_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<int>("simCapacity");
    QTest::addColumn<bool>("tableLoaded");
    QTest::addColumn<QStringList>("calls");

    const QStringList none;
    QTest::newRow("SIM slot") << QByteArrayList{"\r\n+CMTI: \"SM\",5\r\n"} << 20 << true
                              << QStringList{QStringLiteral("read 5"), QStringLiteral("show 5")};
    // 20 SIM places come first, so place 3 of the phone memory is 20 + 3 = 23.
    QTest::newRow("phone memory follows the SIM slots") << QByteArrayList{"\r\n+CMTI: \"ME\",3\r\n"} << 20 << true
                                                        << QStringList{QStringLiteral("read 23"), QStringLiteral("show 23")};
    QTest::newRow("split after the keyword") << QByteArrayList{"\r\n+CMTI:", " \"SM\",7\r\n"} << 20 << true
                                             << QStringList{QStringLiteral("read 7"), QStringLiteral("show 7")};
    // No single chunk holds the whole keyword, so the receive path has to join them before it can
    // recognise the line.
    QTest::newRow("split inside the keyword") << QByteArrayList{"\r\n+CM", "TI: \"SM\",8", "\r\n"} << 20 << true
                                              << QStringList{QStringLiteral("read 8"), QStringLiteral("show 8")};
    // Reading the whole memory takes the place of reading slot 2 alone, but the new message is
    // still shown.
    QTest::newRow("table not read yet") << QByteArrayList{"\r\n+CMTI: \"SM\",2\r\n"} << 20 << false
                                        << QStringList{QStringLiteral("read all"), QStringLiteral("show 2")};
    // 30 + 200 = 230 lies beyond the 30 + 50 places of the two memories, so nothing may be read or
    // shown.
    QTest::newRow("slot beyond the table") << QByteArrayList{"\r\n+CMTI: \"ME\",200\r\n"} << 30 << true << none;
    // Places count from 1, so 0 names none and must not reach the hooks.
    QTest::newRow("slot 0") << QByteArrayList{"\r\n+CMTI: \"SM\",0\r\n"} << 30 << true << none;
    QTest::newRow("no number") << QByteArrayList{"\r\n+CMTI: \"SM\",\r\n"} << 30 << true << none;
}

void tst_indications::newSms()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(int, simCapacity);
    QFETCH(bool, tableLoaded);
    QFETCH(QStringList, calls);
    HookLog log;
    installHooks(log);
    TestSupport::SoundRecorder sounds;
    AppSettings.Sound = 1;
    SimSmsCapacity = quint8(simCapacity);
    SmsTableLoaded = tableLoaded;
    PhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    for (const QByteArray &chunk : chunks)
        link.phone.sendRaw(chunk, 30);
    // Rows that expect no calls would pass the next check at once, before any data came. The fixed
    // wait gives a wrong call time to appear: 180 ms for one chunk, 240 ms for three.
    QTest::qWait(150 + 30 * int(chunks.size()));
    QTRY_COMPARE(log.calls, calls);
    // One sound for an accepted message, however many chunks it came in, and silence for a
    // rejected one.
    QCOMPARE(sounds.heard.size(), calls.isEmpty() ? 0 : 1);
    QVERIFY(!RxBuffer.contains(QStringLiteral("+CMTI"))); // never reply text
    QVERIFY(PollAllowed);
}

void tst_indications::partsOfALongMessageWaitForTheLast_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("part");
    QTest::addColumn<bool>("shown");
    QTest::newRow("serial: part 1 of 2") << Kind::Serial << 1 << false;
    QTest::newRow("serial: part 2 of 2") << Kind::Serial << 2 << true;
    QTest::newRow("socket: part 1 of 2") << Kind::Socket << 1 << true; // the socket path has no such test
}

// Whether a message is shown depends on what the read put in the table, so the hook fills the
// slot's fields itself instead of asking the phone.
void tst_indications::partsOfALongMessageWaitForTheLast()
{
    QFETCH(Kind, kind);
    QFETCH(int, part);
    QFETCH(bool, shown);
    QStringList calls;
    SmsTableLoaded = true;
    // Reference 7 with two parts makes the slot one piece of a long message; `part` says which
    // piece. On serial, 1 of 2 stays hidden and 2 of 2 is shown.
    IndicationHooks::ReadOneSms = [&calls, part](int slot) {
        calls.append(QStringLiteral("read %1").arg(slot));
        SmsTable[size_t(slot)].RifConc = 7;
        SmsTable[size_t(slot)].Parti = 2;
        SmsTable[size_t(slot)].Parte = quint8(part);
    };
    IndicationHooks::ShowNewSms = [&calls](int slot, Indications::Link) { calls.append(QStringLiteral("show %1").arg(slot)); };
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    link.phone.sendRaw("\r\n+CMTI: \"SM\",4\r\n");
    // Waiting for the read first proves that the indication was handled, so a missing "show" is a
    // decision and not a delay.
    QTRY_VERIFY(!calls.isEmpty());
    // What must come is waited for; what must not gets its time to show.
    if (shown)
        QTRY_VERIFY(calls.contains(QStringLiteral("show 4")));
    QTest::qWait(50);
    QCOMPARE(calls.contains(QStringLiteral("show 4")), shown);
    QVERIFY(PollAllowed);
}

// A copy is expected when the option is on and the message is not archived yet; either condition
// failing alone prevents it.
void tst_indications::newSmsArchiveOption_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("alreadyArchived");
    QTest::addColumn<bool>("copied");
    QTest::newRow("option off") << 0 << false << false;
    QTest::newRow("option on") << 1 << false << true;
    QTest::newRow("option on, already archived") << 1 << true << false;
}

void tst_indications::newSmsArchiveOption()
{
    QFETCH(int, option);
    QFETCH(bool, alreadyArchived);
    QFETCH(bool, copied);
    QStringList calls;
    SmsTableLoaded = true;
    AppSettings.AutoSaveInSMS = quint8(option);
    IndicationHooks::ReadOneSms = [](int) {};
    IndicationHooks::IsSmsArchived = [alreadyArchived](int) { return alreadyArchived; };
    IndicationHooks::CopySmsPhoneToDisk = [&calls](int slot, const QString &name) {
        calls.append(QStringLiteral("archive %1 '%2'").arg(slot).arg(name));
    };
    PhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    link.phone.sendRaw("\r\n+CMTI: \"SM\",9\r\n");
    // What must come is waited for; what must not gets its time to show.
    if (copied)
        QTRY_VERIFY(!calls.isEmpty());
    // The wait also runs when the copy has already come, so a second copy of the same message
    // would be caught by the exact comparison.
    QTest::qWait(150);
    QCOMPARE(calls, copied ? QStringList{QStringLiteral("archive 9 ''")} : QStringList());
}

void tst_indications::waitsWhileTheLinkIsBusy()
{
    HookLog log;
    installHooks(log);
    SmsTableLoaded = true;
    PhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    // Clearing PollAllowed holds handling back although no command is in flight; the indication is
    // still received and queued.
    PollAllowed = false; // a long operation is running
    link.phone.sendRaw("\r\n+CMTI: \"SM\",1\r\n");
    QTest::qWait(300);
    QVERIFY(log.calls.isEmpty());
    QCOMPARE(Indications::Pending(), 1);
    // Nothing more is sent by the phone, so the queue has to notice by itself that it may go on.
    PollAllowed = true; // ... and ends
    QTRY_COMPARE(log.calls, (QStringList{QStringLiteral("read 1"), QStringLiteral("show 1")}));

    // What still waits when the link closes is dropped with it.
    log.calls.clear();
    PollAllowed = false;
    link.phone.sendRaw("\r\n+CMTI: \"SM\",2\r\n");
    // The indication must be in the queue before the link closes; otherwise the zero count below
    // would prove nothing.
    QTRY_COMPARE(Indications::Pending(), 1);
    Link::PortaChiudi();
    QCOMPARE(Indications::Pending(), 0);
    // Handling is allowed again, so the silence that follows can come only from the emptied queue,
    // not from the hold.
    PollAllowed = true;
    QTest::qWait(300);
    QVERIFY(log.calls.isEmpty());
}

void tst_indications::floodOfNewSmsIsBounded()
{
    // 20 000 new-message indications for places of their own (340 KB from
    // the phone) while a long operation runs, then a call: each line costs
    // one lookup, at most MaxQueuedSms places wait, and the rest are
    // dropped with the table marked for a new read, so no message is lost.
    HookLog log;
    installHooks(log);
    // Replaces the hook set just above. It marks the table as read, as a real read would; left
    // unmarked, the places after the first would ask for the whole memory again.
    IndicationHooks::ReadSmsMemory = [&log] {
        log.record(QStringLiteral("read all"));
        SmsTableLoaded = true;
    };
    SmsTableLoaded = true;
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    PollAllowed = false;
    QByteArray flood;
    // Each number is different, so no line can be merged with one already waiting.
    for (int k = 1; k <= 20000; ++k)
        flood += "\r\n+CMTI: \"SM\"," + QByteArray::number(k) + "\r\n";
    flood += "\r\nRING\r\n\r\n+CLIP: \"+393471234567\",145\r\n";
    QElapsedTimer took;
    took.start();
    link.phone.sendRaw(flood);
    // The call arrives last: everything before it was taken.
    QTRY_COMPARE_WITH_TIMEOUT(Indications::Pending(), Indications::MaxQueuedSms + 1, 60000);
    // Before, every line was compared with every one waiting: 108 s.
    QVERIFY2(took.elapsed() < 15000, qPrintable(QString::number(took.elapsed())));
    // The cleared mark is what makes up for the dropped places: the next one handled reads the
    // whole memory and finds their messages.
    QVERIFY(!SmsTableLoaded);
    QVERIFY(log.calls.isEmpty());

    PollAllowed = true;
    QTRY_COMPARE_WITH_TIMEOUT(Indications::Pending(), 0, 30000);
    // The first place handled reads the memories whole; then the places of
    // the SIM's 20 are read and shown, the others left, and the call told.
    QStringList calls{QStringLiteral("read all"), QStringLiteral("show 1")};
    // Place 1 needed no read of its own after "read all". Places 2 to 20 get both steps, and the
    // queued ones above 20 leave no trace in the log.
    for (int k = 2; k <= 20; ++k)
        calls << QStringLiteral("read %1").arg(k) << QStringLiteral("show %1").arg(k);
    QCOMPARE(log.calls, calls);
    QCOMPARE(prompts.shown.size(), 1);
    QVERIFY(SmsTableLoaded);
}

// `lookup` says whether a phonebook hook is installed. With one, the box shows the name it
// returns; without one, the bare number.
void tst_indications::incomingCall_data()
{
    QTest::addColumn<QByteArray>("clip");
    QTest::addColumn<bool>("lookup");
    QTest::addColumn<QString>("shown");
    QTest::newRow("known caller") << QByteArray("+CLIP: \"+393401234567\",145") << true << QStringLiteral("Incoming call: Anna");
    QTest::newRow("with the phone's extra fields") << QByteArray("+CLIP: \"+393401234567\",145,,,,0") << true
                                                   << QStringLiteral("Incoming call: Anna");
    QTest::newRow("withheld") << QByteArray("+CLIP: \"\",128") << true << QStringLiteral("Incoming call: ");
    QTest::newRow("no phonebook to ask") << QByteArray("+CLIP: \"+393401234567\",145") << false
                                         << QStringLiteral("Incoming call: +393401234567");
}

void tst_indications::incomingCall()
{
    QFETCH(QByteArray, clip);
    QFETCH(bool, lookup);
    QFETCH(QString, shown);
    Prompts::ScriptedPrompts prompts;
    QStringList asked;
    if (lookup) {
        // The number and scope are noted so that the test can count the questions: one per call,
        // even for a withheld number, where the hook gets an empty string and returns no name.
        IndicationHooks::FindNameByNumber = [&asked](const QString &number, quint8 &scope) {
            asked.append(number + QStringLiteral("/%1").arg(scope));
            return number.isEmpty() ? QString() : QStringLiteral("Anna");
        };
    }
    PhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    link.phone.sendRaw("\r\nRING\r\n\r\n" + clip + "\r\n");
    QTRY_COMPARE(prompts.messages(), QStringList{shown});
    QCOMPARE(prompts.shown.first().title, QStringLiteral("Marenta S45"));
    QCOMPARE(prompts.shown.first().icon, Prompts::Icon::Information);
    if (lookup)
        QCOMPARE(asked.size(), 1);
    QVERIFY(!CallBoxShown);
    QVERIFY(PollAllowed);
}

void tst_indications::repeatedRingsGiveOneAnnouncement()
{
    SlowPrompts prompts;
    prompts.openMs = 250;
    PhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    // The phone rings on while the announcement is open, and once more
    // while a command is in flight before it.
    link.phone.script("AT+CGMI", QList<Phone::Timed>{{"\r\nRING\r\n\r\n+CLIP: \"+39340\",145\r\n", 0}, {"\r\nSIEMENS\r\n\r\nOK\r\n", 30}});
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMI"), 6, true), QStringLiteral("SIEMENS"));
    for (int i = 0; i < 3; ++i)
        link.phone.sendRaw("\r\nRING\r\n\r\n+CLIP: \"+39340\",145\r\n", 60);
    // `shown` grows when the box closes, so the time limit has to cover the 250 ms it stays open.
    QTRY_COMPARE_WITH_TIMEOUT(prompts.shown.size(), 1, 2000);
    // 300 ms is longer than the 250 ms of a box, so a second one would have opened, closed and
    // been counted by now.
    QTest::qWait(300);
    QCOMPARE(prompts.shown.size(), 1);
    // Catches a box opened on top of the first, which the count of finished boxes alone might
    // miss.
    QCOMPARE(prompts.mostOpen, 1);
}

void tst_indications::socketAnnouncesNoCall()
{
    Prompts::ScriptedPrompts prompts;
    PhoneOnLink link(Kind::Socket);
    QVERIFY(link.open());
    link.phone.sendRaw("\r\nRING\r\n\r\n+CLIP: \"+39340\",145\r\n");
    QTest::qWait(200);
    QVERIFY(prompts.shown.isEmpty());
    // The call lines are kept out of the reply text on the socket too, although nobody is told of
    // the call.
    QVERIFY(RxBuffer.isEmpty());
}

// Both parsers get each line. An index of -1 means that no message must be found, and an empty
// number means no caller.
void tst_indications::parsers_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("memory");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("number");
    QTest::newRow("SIM") << "+CMTI: \"SM\",5" << "SM" << 5 << "";
    QTest::newRow("phone memory") << "+CMTI: \"ME\",12" << "ME" << 12 << "";
    QTest::newRow("unquoted memory") << "+CMTI: ME,3" << "ME" << 3 << "";
    // A bad index gives no result at all, not a memory name without a usable place.
    QTest::newRow("bad index") << "+CMTI: \"SM\",x" << "" << -1 << "";
    QTest::newRow("caller") << "+CLIP: \"+393401234567\",145" << "" << -1 << "+393401234567";
    // The number is the first field; the quoted name further on must not be taken for it.
    QTest::newRow("caller with extra fields") << "+CLIP: \"0612\",129,,,\"Anna\",0" << "" << -1 << "0612";
    QTest::newRow("withheld") << "+CLIP: \"\",128" << "" << -1 << "";
    QTest::newRow("caller without quotes") << "+CLIP: 0612,129" << "" << -1 << "0612";
}

void tst_indications::parsers()
{
    QFETCH(QString, line);
    QFETCH(QString, memory);
    QFETCH(int, index);
    QFETCH(QString, number);
    const auto sms = Indications::parseNewSms(line);
    QCOMPARE(sms.has_value(), index >= 0);
    if (sms) {
        QCOMPARE(sms->memory, memory);
        QCOMPARE(sms->index, index);
    }
    // Run on the +CMTI rows as well, where it must give an empty number and not pick up the memory
    // name.
    QCOMPARE(Indications::parseCallerNumber(line), number);
}

// The first byte selects the behaviour: after 0xa0 a later chunk restarts the tick timer, after
// 0x16 it does not. The length 3 is given because the zero byte inside would otherwise end the
// literal early.
void tst_indications::binaryMode_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<bool>("laterChunksRestartTicks");
    QTest::newRow("serial: OBEX packet") << Kind::Serial << QByteArray("\xa0\x00\x07", 3) << true;
    QTest::newRow("serial: framed reply") << Kind::Serial << QByteArray("\x16\x02\x00", 3) << false;
    QTest::newRow("socket: OBEX packet") << Kind::Socket << QByteArray("\xa0\x00\x07", 3) << true;
    QTest::newRow("socket: framed reply") << Kind::Socket << QByteArray("\x16\x02\x00", 3) << false;
}

void tst_indications::binaryMode()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, first);
    QFETCH(bool, laterChunksRestartTicks);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    // What is looked at is how each chunk moves the idle ticks: each packet
    // below arrives as one chunk, however a run cuts the phone's output.
    link.phone.setChunking(64, 0);
    // As the OBEX layer starts a wait: one zero byte, count 0.
    ObexRawMode = true;
    // The first chunk has to replace this placeholder byte: the buffer is later expected to equal
    // the two packets exactly, with no zero in front.
    ObexRxBuffer = QByteArray(1, '\0');
    ObexRxCount = 0;
    link.phone.sendRaw(first);
    QTRY_COMPARE(ObexRxCount, int(first.size()));
    // The first chunk of a reply always starts the idle ticks.
    QVERIFY(ReceivePath::TimerRaw().isActive());
    // Waiting for three ticks gives the count a value above zero, so its return to 0 after the
    // second chunk can be seen.
    QTRY_VERIFY(ReceivePath::TimerRawTag >= 3); // 10 ms ticks since the chunk

    // A framed reply (0x16) ends by its frame: later chunks leave the ticks alone.
    ReceivePath::TimerRaw().stop();
    const QByteArray second("\x10\x00\x20\r\nOK\r\n", 9);
    link.phone.sendRaw(second);
    QTRY_COMPARE(ObexRxCount, int(first.size() + second.size()));
    QCOMPARE(ObexRxBuffer, first + second);
    // The count goes back to 0 in all four rows; what differs between them is whether the timer
    // runs again.
    QCOMPARE(ReceivePath::TimerRawTag, 0);
    QCOMPARE(ReceivePath::TimerRaw().isActive(), laterChunksRestartTicks);
    QVERIFY(RxBuffer.isEmpty()); // binary bytes are no reply text, not even "OK"
}

void tst_indications::rawTimeOutTick()
{
    // Started directly with 30 ms, so the timeout handler is tested without a phone or an open
    // link.
    ReceivePath::TOutRaw().start(30);
    // The timer must be inactive after firing, so one timeout does not repeat.
    QTRY_VERIFY(!ReceivePath::TOutRaw().isActive());
    QFile log(Debug::LogFilePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("......... timeout RAW"));
}

// Three chunks show the alternation: the second changes the colour and the third brings the first
// one back. Each kind of link has its own pair.
void tst_indications::ledFollowsTheChunks_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QList<quint32>>("colours");
    QTest::newRow("serial") << Kind::Serial << QList<quint32>{WaitWindow::LedDarkBlue, WaitWindow::LedOrange, WaitWindow::LedDarkBlue};
    QTest::newRow("socket") << Kind::Socket << QList<quint32>{WaitWindow::LedGreen, WaitWindow::LedRed, WaitWindow::LedGreen};
}

void tst_indications::ledFollowsTheChunks()
{
    QFETCH(Kind, kind);
    QFETCH(QList<quint32>, colours);
    PhoneOnLink link(kind);
    QVERIFY(link.open());
    Modulo1::ShowWait(QStringLiteral("kaboom"), false);
    // The starting colour is checked because the first chunk must visibly change it, to dark blue
    // on serial or green on the socket.
    QCOMPARE(WaitWindow::LedColour(), WaitWindow::LedRed);
    for (quint32 colour : colours) {
        // The buffer is not emptied between rounds, so its size is taken anew each time.
        const QByteArray before = RxBuffer.toLatin1();
        link.phone.sendRaw("x");
        // One byte makes one chunk, and its arrival is awaited before the colour is read, so each
        // colour belongs to exactly one chunk.
        QTRY_COMPARE(RxBuffer.size(), before.size() + 1);
        QCOMPARE(WaitWindow::LedColour(), colour);
    }
    Modulo1::HideWait();
}

QTEST_GUILESS_MAIN(tst_indications)
#include "tst_indications.moc"
