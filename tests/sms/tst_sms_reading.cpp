// Reading SMS from the simulated phone through the program's own link (a
// pseudo-terminal as the serial port, or TCP as the IrDA bridge): the exact
// commands, time-outs and progress texts of a full read; the phone memory
// behind the SIM; no phone memory; a one-digit capacity; memories larger
// than the table; errors, silence and cut answers at a location; the copy
// into the disk archive; a new-message indication for either memory, while
// the table is loaded or not and in the middle of a read, for a place the
// memory does not have, with a line before the message or an answer that
// cannot be read, and repeated into every reply; the service centre.

#include "sms_bench.h"

#include "core/app_settings.h"
#include "platform/user_prompts.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/indications.h"
#include "link/initial_reads.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive_hooks.h"
#include "sms/new_sms_indication.h"
#include "sms/sms_reader.h"
#include "sms/sms_sending.h"
#include "sms/sms_services.h"

#include "link/at_link.h"
#include "platform/tcp_link.h"
#include "test_support.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTest>

using LinkFixture::Kind;
using PhoneSim::SimSms;
using SmsBench::Bench;

namespace {

constexpr int TickMs = 50;

const QString kHello = QStringLiteral("hellohello");
const QString kHi = QStringLiteral("Hi");

QStringList readLines(const QString &memory, int from, int to)
{
    QStringList out;
    if (!memory.isEmpty())
        out << QStringLiteral("AT+CPMS=\"%1\",\"%1\",\"%1\"").arg(memory) << QStringLiteral("AT+CPMS?");
    for (int k = from; k <= to; ++k)
        out << QStringLiteral("AT+CMGR=%1").arg(k);
    return out;
}

// The end of a read on a phone without a phone memory: its selection
// refused, and the phone's offer of memories asked, which lacks it.
QStringList noPhoneMemory()
{
    return {QStringLiteral("AT+CPMS=\"ME\",\"ME\",\"ME\""), QStringLiteral("AT+CPMS=?")};
}

// A SIM and a phone memory of six places each, the phone memory's place 3
// holding a message; the link open, the indications' hooks installed.
bool openSixPlaceMemories(Bench &bench)
{
    bench.memory("SM").capacity = 6;
    bench.memory("ME").capacity = 6;
    bench.memory("ME").messages.insert(3, SimSms{1, SmsBench::deliverPdu(QStringLiteral("phone 3"))});
    if (!bench.link.open())
        return false;
    SmsServices::install();
    return true;
}

bool slotIsEmpty(int slot)
{
    const SmsRecord &r = SmsTable[size_t(slot)];
    return r.dataIsBlank() && r.Lunghezza == 0 && r.Testo.isEmpty() && r.PDU.isEmpty() && r.RifConc == -1 && r.Parte == 0;
}

} // namespace

class tst_sms_reading : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fullRead_data() { LinkFixture::addKindRows(); }
    void fullRead();
    void phoneMemoryBehindTheSim();
    void oneDigitCapacity();
    void memoriesLargerThanTheTable();
    void refusedLocation();
    void lineBeforeTheMessage();
    void silenceEndsTheRead();
    void cutAnswerIsNoMessage();
    void archivesEachMessageOnce();
    void noArchiveNoCopy();
    void longMessageIsGrouped();
    void readAfterConnectingByOption();

    void newMessage_data();
    void newMessage();
    void newMessageBeforeTheTableIsRead();
    void newMessageDuringARead();
    void newMessageOutsideTheTable();
    void newMessageWithALineBefore_data();
    void newMessageWithALineBefore();
    void indicationForAPlaceTheMemoryLacks_data();
    void indicationForAPlaceTheMemoryLacks();
    void indicationsInEveryReplyStartNoLoop_data();
    void indicationsInEveryReplyStartNoLoop();
    void indicationsSwitchedOff();

    void readOneSms_data();
    void readOneSms();

    void serviceCentre_data();
    void serviceCentre();
    void serviceCentreOnlyWhenConnected();

    void throughTheIrdaBridge();
};

void tst_sms_reading::init()
{
    LinkFixture::resetLinkLayer(TickMs);
    SmsArchiveHooks::resetForTests();
    Modulo1::ResetArchiveTables();
    InitialReads::resetForTests();
}

void tst_sms_reading::cleanup()
{
    SmsArchiveHooks::resetForTests();
    InitialReads::resetForTests();
}

void tst_sms_reading::fullRead()
{
    QFETCH(Kind, kind);
    Bench bench(kind);
    auto &sim = bench.memory("SM");
    sim.capacity = 15;
    sim.messages.insert(2, SimSms{1, SmsBench::deliverPdu(kHello)});
    sim.messages.insert(7, SimSms{0, SmsBench::deliverPdu(kHi, QStringLiteral("3471234567"))});
    bench.memory("ME").offered = false;
    QVERIFY(bench.link.open());
    // What an earlier read left: a message where the phone now has none, and
    // a phone memory that is no longer there.
    PhoneSmsCapacity = 33;
    SmsTable[4].Testo = QStringLiteral("old");
    SmsTable[4].setData(QStringLiteral("05010100000000"));
    SmsTable[40].Testo = QStringLiteral("old phone memory");
    SmsTable[40].setData(QStringLiteral("05010100000000"));

    Modulo1::ReadSmsMemory();

    QCOMPARE(bench.lines(), readLines(QStringLiteral("SM"), 1, 15) << noPhoneMemory());
    QCOMPARE(bench.timeouts(), QList<int>(bench.sent.size(), 6));
    QCOMPARE(bench.sent[0].waitMessage, QStringLiteral("Getting Messages"));
    QCOMPARE(bench.sent[2].waitMessage, QStringLiteral("Getting Messages [1/15]"));
    QCOMPARE(bench.sent[16].waitMessage, QStringLiteral("Getting Messages [15/15]"));
    QVERIFY(bench.sent[5].cancelOffered);
    QVERIFY(!WaitWindow::IsShown());
    QVERIFY(PollAllowed);

    QVERIFY(SmsTableLoaded);
    QCOMPARE(int(SimSmsCapacity), 15);
    QCOMPARE(int(PhoneSmsCapacity), 33); // kept: the phone refused its memory
    QCOMPARE(SmsTable[2].Stato, quint8(1));
    QCOMPARE(SmsTable[2].Testo, kHello);
    QCOMPARE(SmsTable[2].Numero, QStringLiteral("+393471234567"));
    QCOMPARE(SmsTable[2].Data, QStringLiteral("05031512340000"));
    QCOMPARE(SmsTable[2].PDU, QString::fromLatin1(sim.messages[2].pdu));
    QCOMPARE(SmsTable[7].Stato, quint8(0));
    QCOMPARE(SmsTable[7].Testo, kHi);
    QCOMPARE(SmsTable[7].Numero, QStringLiteral("3471234567"));
    for (int slot : {1, 3, 4, 5, 6, 8, 15, 16, 40, 150})
        QVERIFY2(slotIsEmpty(slot), qPrintable(QString::number(slot)));
    QCOMPARE(SmsTable[4].Memoria, quint8(0));
    // The phone marked the unread message read.
    QCOMPARE(sim.messages[7].stat, 1);
    QCOMPARE(SmsStatusCounts[0], qint16(1));
    QCOMPARE(SmsStatusCounts[1], qint16(1));
}

void tst_sms_reading::phoneMemoryBehindTheSim()
{
    Bench bench;
    bench.memory("SM").capacity = 20;
    bench.memory("SM").messages.insert(20, SimSms{1, SmsBench::deliverPdu(QStringLiteral("last SIM"))});
    auto &me = bench.memory("ME");
    me.capacity = 50;
    me.messages.insert(1, SimSms{1, SmsBench::deliverPdu(QStringLiteral("first phone"))});
    me.messages.insert(50, SimSms{3, SmsBench::deliverPdu(QStringLiteral("last phone"))});
    QVERIFY(bench.link.open());

    Modulo1::ReadSmsMemory();

    QCOMPARE(bench.lines(), readLines(QStringLiteral("SM"), 1, 20) + readLines(QStringLiteral("ME"), 1, 50));
    QCOMPARE(bench.sent.last().waitMessage, QStringLiteral("Getting Messages [50/50]"));
    QCOMPARE(int(SimSmsCapacity), 20);
    QCOMPARE(int(PhoneSmsCapacity), 50);
    QCOMPARE(SmsTable[20].Testo, QStringLiteral("last SIM"));
    QCOMPARE(SmsTable[21].Testo, QStringLiteral("first phone"));
    QCOMPARE(SmsTable[21].Memoria, quint8(1));
    QCOMPARE(SmsTable[70].Testo, QStringLiteral("last phone"));
    QCOMPARE(SmsTable[70].Stato, quint8(3));
    QVERIFY(slotIsEmpty(22));
    QCOMPARE(SmsTable[22].Memoria, quint8(1));
    QVERIFY(slotIsEmpty(71));
    QVERIFY(SmsTableLoaded);
    // The phone is left in its phone memory.
    QCOMPARE(bench.store().readMemory, QByteArray("ME"));
}

void tst_sms_reading::oneDigitCapacity()
{
    Bench bench;
    auto &sim = bench.memory("SM");
    sim.capacity = 5;
    for (int k : {1, 2, 5})
        sim.messages.insert(k, SimSms{1, SmsBench::deliverPdu(QStringLiteral("m%1").arg(k))});
    bench.memory("ME").offered = false;
    QVERIFY(bench.link.open());

    Modulo1::ReadSmsMemory();

    // "+CPMS: "SM",3,5,..." is a total of 5, not 35.
    QCOMPARE(int(SimSmsCapacity), 5);
    QCOMPARE(bench.lines().mid(0, 7), readLines(QStringLiteral("SM"), 1, 5));
    QCOMPARE(SmsTable[5].Testo, QStringLiteral("m5"));
}

void tst_sms_reading::memoriesLargerThanTheTable()
{
    Bench bench;
    bench.memory("SM").capacity = 100;
    auto &me = bench.memory("ME");
    me.capacity = 60;
    me.messages.insert(50, SimSms{1, SmsBench::deliverPdu(QStringLiteral("slot 150"))});
    me.messages.insert(51, SimSms{1, SmsBench::deliverPdu(QStringLiteral("no slot"))});
    QVERIFY(bench.link.open());

    Modulo1::ReadSmsMemory();

    // Phone locations 51 to 60 have no slot and are not read.
    QCOMPARE(bench.lines(), readLines(QStringLiteral("SM"), 1, 100) + readLines(QStringLiteral("ME"), 1, 50));
    QCOMPARE(bench.sent.last().waitMessage, QStringLiteral("Getting Messages [50/60]"));
    QCOMPARE(int(PhoneSmsCapacity), 60);
    QCOMPARE(SmsTable[150].Testo, QStringLiteral("slot 150"));
    QVERIFY(SmsTableLoaded);
    // Free locations are counted only where the table has slots.
    QCOMPARE(Modulo1::SmsSlotInfo(1), qint16(49));
}

void tst_sms_reading::refusedLocation()
{
    Bench bench;
    auto &sim = bench.memory("SM");
    sim.capacity = 5;
    sim.messages.insert(3, SimSms{1, SmsBench::deliverPdu(QStringLiteral("three"))});
    sim.messages.insert(4, SimSms{1, SmsBench::deliverPdu(QStringLiteral("four"))});
    bench.memory("ME").offered = false;
    bench.link.phone.script("AT+CMGR=3", "\r\n+CMS ERROR: 321\r\n");
    QVERIFY(bench.link.open());

    Modulo1::ReadSmsMemory();

    QCOMPARE(bench.lines(), readLines(QStringLiteral("SM"), 1, 5) << noPhoneMemory());
    QVERIFY(slotIsEmpty(3));
    QCOMPARE(SmsTable[4].Testo, QStringLiteral("four"));
    QVERIFY(SmsTableLoaded);
}

void tst_sms_reading::lineBeforeTheMessage()
{
    // A line of another answer ("+CMEC: 0,0,0", a late probe's) before the
    // message's header line: the message is found by its header. A place
    // whose answer holds nothing readable is named to the user, in the
    // user's language, and the read goes on.
    Bench bench;
    auto &sim = bench.memory("SM");
    sim.capacity = 4;
    sim.messages.insert(2, SimSms{1, SmsBench::deliverPdu(QStringLiteral("two"))});
    sim.messages.insert(3, SimSms{1, SmsBench::deliverPdu(QStringLiteral("three"))});
    bench.memory("ME").offered = false;
    PhoneSim::Phone &phone = bench.link.phone;
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&phone](const QByteArray &line) {
        if (line == "AT+CMGR=2")
            phone.injectIntoNextReply("\r\n+CMEC: 0,0,0\r\n", PhoneSim::Phone::Placement::BeforeReply);
    });
    phone.script("AT+CMGR=4", "\r\n+CMGR: 1,,12\r\n0791ZZ\r\n\r\nOK\r\n");
    QVERIFY(bench.link.open());
    Prompts::ScriptedPrompts prompts;
    const int langBase = LangBase;
    const auto back = qScopeGuard([langBase] { LangBase = langBase; });
    LangBase = StringTable::BaseOf(StringTable::Italian);

    Modulo1::ReadSmsMemory();

    QCOMPARE(SmsTable[2].Testo, QStringLiteral("two"));
    QCOMPARE(SmsTable[3].Testo, QStringLiteral("three"));
    QVERIFY(slotIsEmpty(4));
    QVERIFY(SmsTableLoaded);
    QCOMPARE(prompts.shown.size(), 1);
    QCOMPARE(prompts.shown.first().text, Txt(251).arg(QStringLiteral("SIM 4")));
    QVERIFY(prompts.shown.first().text.startsWith(QStringLiteral("Non è stato possibile leggere")));
}

void tst_sms_reading::silenceEndsTheRead()
{
    Bench bench;
    auto &sim = bench.memory("SM");
    sim.capacity = 10;
    sim.messages.insert(2, SimSms{1, SmsBench::deliverPdu(QStringLiteral("two"))});
    sim.messages.insert(5, SimSms{1, SmsBench::deliverPdu(QStringLiteral("five"))});
    // Silent to that read, whenever it comes; the line probes it answers.
    bench.link.phone.script("AT+CMGR=3", QByteArray(), -1);
    QVERIFY(bench.link.open());
    SmsTableLoaded = true;
    SmsTable[5].Testo = QStringLiteral("five, read before");
    SmsTable[5].setData(QStringLiteral("05031512340000"));

    Modulo1::ReadSmsMemory();

    // A phone that stops answering is not asked for every other location:
    // the read it met silence with goes once more (the line in step, it
    // changes nothing), and no further.
    QCOMPARE(bench.lines(), readLines(QStringLiteral("SM"), 1, 3) << QStringLiteral("AT+CMGR=3"));
    QVERIFY(!SmsTableLoaded);
    QCOMPARE(SmsTable[2].Testo, QStringLiteral("two"));
    QVERIFY(slotIsEmpty(3));
    QCOMPARE(SmsTable[5].Testo, QStringLiteral("five, read before"));
    QVERIFY(!WaitWindow::IsShown());
}

void tst_sms_reading::cutAnswerIsNoMessage()
{
    Bench bench;
    auto &sim = bench.memory("SM");
    sim.capacity = 3;
    const QByteArray pdu = SmsBench::deliverPdu(kHello);
    sim.messages.insert(2, SimSms{1, pdu});
    // The answer stops in the middle of the PDU, and the phone with it.
    bench.link.phone.script("AT+CMGR=2", "\r\n+CMGR: 1,,33\r\n" + pdu.left(20));
    bench.link.phone.fallSilentAfterAnswering("AT+CMGR=2");
    AppSettings.AutoSaveInSMS = 1;
    int archived = 0;
    SmsArchiveHooks::IsSmsArchived = [](const QString &) { return false; };
    SmsArchiveHooks::SaveSmsFile = [&archived](SmsArchiveEntry &, const QString &, QString &, int) { return ++archived > 0; };
    QVERIFY(bench.link.open());

    Modulo1::ReadSmsMemory();

    QVERIFY(slotIsEmpty(2));
    QCOMPARE(archived, 0);
    QCOMPARE(DiskArchive.UBound(), 0);
    QVERIFY(!SmsTableLoaded);
}

void tst_sms_reading::archivesEachMessageOnce()
{
    Bench bench;
    auto &sim = bench.memory("SM");
    sim.capacity = 4;
    sim.messages.insert(1, SimSms{0, SmsBench::deliverPdu(kHello)});
    sim.messages.insert(3, SimSms{1, SmsBench::deliverPdu(kHi)});
    bench.memory("ME").offered = false;
    AppSettings.AutoSaveInSMS = 1;
    QStringList written;
    SmsArchiveHooks::IsSmsArchived = [](const QString &pdu) {
        for (int k = 1; k <= DiskArchive.UBound(); ++k) {
            if (DiskArchive.element(k)->Sms.PDU == pdu)
                return true;
        }
        return false;
    };
    SmsArchiveHooks::SaveSmsFile = [&written](SmsArchiveEntry &entry, const QString &name, QString &key, int index) {
        written << QStringLiteral("%1|%2|%3|%4").arg(entry.Sms.Testo, name, key).arg(index);
        return true;
    };
    QVERIFY(bench.link.open());

    Modulo1::ReadSmsMemory();
    Modulo1::ReadSmsMemory();

    QCOMPARE(written, (QStringList{kHello + "|||1", kHi + "|||2"}));
    QCOMPARE(DiskArchive.UBound(), 2);
    const SmsRecord &first = DiskArchive.element(1)->Sms;
    QCOMPARE(first.Stato, quint8(0));
    QCOMPARE(first.Tipo, quint8(0));
    QCOMPARE(first.Data, QStringLiteral("05031512340000")); // a received message keeps its stamp
    QCOMPARE(DiskArchive.element(2)->Indice, 2);
    // The slot keeps its bare PDU.
    QCOMPARE(SmsTable[1].PDU, QString::fromLatin1(sim.messages[1].pdu));
}

void tst_sms_reading::noArchiveNoCopy()
{
    Bench bench;
    bench.memory("SM").capacity = 2;
    bench.memory("SM").messages.insert(1, SimSms{1, SmsBench::deliverPdu(kHello)});
    AppSettings.AutoSaveInSMS = 1;
    QVERIFY(bench.link.open());

    Modulo1::ReadSmsMemory();

    QCOMPARE(SmsTable[1].Testo, kHello);
    QCOMPARE(DiskArchive.UBound(), 0); // the archive is not there to say what it holds
}

void tst_sms_reading::longMessageIsGrouped()
{
    Bench bench;
    const QStringList parts = SmsBench::deliverPdus(SmsBench::alphabetText(400));
    QCOMPARE(parts.size(), 3);
    auto &sim = bench.memory("SM");
    sim.capacity = 10;
    sim.messages.insert(2, SimSms{1, parts[1].toLatin1()});
    sim.messages.insert(4, SimSms{1, parts[0].toLatin1()});
    sim.messages.insert(9, SimSms{1, parts[2].toLatin1()});
    bench.memory("ME").offered = false;
    QVERIFY(bench.link.open());

    Modulo1::ReadSmsMemory();

    int found = -1;
    QCOMPARE(Modulo1::OtherPartSlots(2, &found), (QList<int>{4, 9}));
    QVERIFY(found >= 0);
    QVERIFY(EmsObjects[size_t(found)]->Completo());
    QCOMPARE(EmsObjects[size_t(found)]->Testo(), SmsBench::alphabetText(400));
    QCOMPARE(Modulo1::SmsDisplayText(9, 0), SmsBench::alphabetText(400));
}

void tst_sms_reading::readAfterConnectingByOption()
{
    Bench bench;
    bench.memory("SM").capacity = 2;
    bench.memory("ME").offered = false;
    QVERIFY(bench.link.open());
    SmsServices::install();
    QVERIFY(InitialReads::Names().contains(QStringLiteral("sms")));

    InitialReads::RunAll();
    QVERIFY(bench.lines().isEmpty());

    AppSettings.AutoGetSMS = 1;
    InitialReads::RunAll();
    QCOMPARE(bench.lines(), readLines(QStringLiteral("SM"), 1, 2) << noPhoneMemory());
    QVERIFY(SmsTableLoaded);
}

void tst_sms_reading::newMessage_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("memory");
    QTest::addColumn<int>("location");
    QTest::addColumn<int>("slot");
    QTest::newRow("SIM, serial") << Kind::Serial << QByteArray("SM") << 4 << 4;
    QTest::newRow("phone, serial") << Kind::Serial << QByteArray("ME") << 3 << 23;
    QTest::newRow("phone, socket") << Kind::Socket << QByteArray("ME") << 3 << 23;
}

void tst_sms_reading::newMessage()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, memory);
    QFETCH(int, location);
    QFETCH(int, slot);
    Bench bench(kind);
    bench.memory("SM").capacity = 20;
    bench.memory("ME").capacity = 50;
    for (int k = 1; k < location; ++k)
        bench.memory(memory.constData()).messages.insert(k, SimSms{1, SmsBench::deliverPdu(QStringLiteral("old %1").arg(k))});
    QVERIFY(bench.link.open());
    SmsServices::install();
    Modulo1::ReadSmsMemory();
    QVERIFY(Modulo1::SetNewSmsIndication(true));
    bench.store().receiveMemory = memory;
    bench.clear();

    QCOMPARE(bench.store().deliver(SmsBench::deliverPdu(QStringLiteral("new one"))), location);

    const QStringList expected{QStringLiteral("AT+CPMS=\"%1\",\"%1\",\"%1\"").arg(QLatin1String(memory)),
                               QStringLiteral("AT+CMGR=%1").arg(location)};
    QTRY_COMPARE_WITH_TIMEOUT(bench.lines(), expected, 5000);
    QTRY_VERIFY(!WaitWindow::IsShown());
    QCOMPARE(bench.sent[0].waitMessage, QStringLiteral("Getting Message"));
    QCOMPARE(SmsTable[size_t(slot)].Testo, QStringLiteral("new one"));
    QCOMPARE(SmsTable[size_t(slot)].Stato, quint8(0));
    QCOMPARE(SmsTable[size_t(slot)].Memoria, quint8(memory == "ME" ? 1 : 0));
    QCOMPARE(Indications::Pending(), 0);
    QVERIFY(PollAllowed);
}

void tst_sms_reading::newMessageBeforeTheTableIsRead()
{
    Bench bench;
    bench.memory("SM").capacity = 3;
    bench.memory("ME").offered = false;
    QVERIFY(bench.link.open());
    SmsServices::install();
    QVERIFY(Modulo1::SetNewSmsIndication(true));
    bench.clear();

    bench.store().deliver(SmsBench::deliverPdu(kHi));

    // Both memories are read: the table did not hold them yet.
    QTRY_COMPARE_WITH_TIMEOUT(bench.lines(), readLines(QStringLiteral("SM"), 1, 3) << noPhoneMemory(), 5000);
    QTRY_VERIFY(SmsTableLoaded);
    QCOMPARE(SmsTable[1].Testo, kHi);
}

void tst_sms_reading::newMessageDuringARead()
{
    Bench bench;
    auto &sim = bench.memory("SM");
    sim.capacity = 6;
    bench.memory("ME").offered = false;
    QVERIFY(bench.link.open());
    SmsServices::install();
    // The phone announces a message while the read is under way.
    bench.link.phone.script("AT+CMGR=2", "\r\n+CMGR: 0,,0\r\n\r\nOK\r\n\r\n+CMTI: \"SM\",5\r\n");
    sim.messages.insert(5, SimSms{0, SmsBench::deliverPdu(QStringLiteral("arrived during the read"))});

    Modulo1::ReadSmsMemory();
    QCOMPARE(SmsTable[5].Testo, QStringLiteral("arrived during the read"));
    const int readEnd = int(bench.sent.size());
    QCOMPARE(bench.lines(), readLines(QStringLiteral("SM"), 1, 6) << noPhoneMemory());

    // Then, the link idle again, the one location is read once more.
    QTRY_COMPARE_WITH_TIMEOUT(bench.lines().mid(readEnd), (QStringList{QStringLiteral("AT+CPMS=\"SM\",\"SM\",\"SM\""), QStringLiteral("AT+CMGR=5")}), 5000);
    QTRY_COMPARE(Indications::Pending(), 0);
    QCOMPARE(SmsTable[5].Testo, QStringLiteral("arrived during the read"));
    QVERIFY(SmsTableLoaded);
}

void tst_sms_reading::newMessageOutsideTheTable()
{
    Bench bench;
    bench.memory("SM").capacity = 100;
    bench.memory("ME").capacity = 60;
    QVERIFY(bench.link.open());
    SmsServices::install();
    SimSmsCapacity = 100;
    PhoneSmsCapacity = 60;
    SmsTableLoaded = true;
    QVERIFY(Modulo1::SetNewSmsIndication(true));
    bench.clear();

    bench.link.phone.sendRaw("\r\n+CMTI: \"ME\",55\r\n");
    QTest::qWait(500);
    QVERIFY(bench.lines().isEmpty());
    QCOMPARE(Indications::Pending(), 0);
}

namespace {

// The user's message boxes, each with whether a wait window or a command
// was still under way when it appeared.
struct PromptsSeenOverWaits : Prompts::ScriptedPrompts {
    QList<bool> overAWait;
    Prompts::Answer messageBox(const QString &text, Prompts::Buttons buttons, Prompts::Icon icon, const QString &title) override
    {
        overAWait << (WaitWindow::IsShown() || AtEngine::Busy());
        return ScriptedPrompts::messageBox(text, buttons, icon, title);
    }
};

} // namespace

void tst_sms_reading::newMessageWithALineBefore_data()
{
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("text");   // the slot's text afterwards
    QTest::addColumn<QString>("named");  // the place the user reads of; empty: no box
    QTest::newRow("a line before the message") << true << QStringLiteral("new one") << QString();
    QTest::newRow("an answer that cannot be read") << false << QString() << QStringLiteral("SIM 2");
}

void tst_sms_reading::newMessageWithALineBefore()
{
    // The phone announces a message at SIM place 2 and answers its read
    // with another answer's line before the message, or with nothing that
    // can be read: the message is read and shown, or the place is named to
    // the user once, in the user's language, after the read's wait.
    QFETCH(bool, readable);
    QFETCH(QString, text);
    QFETCH(QString, named);
    Bench bench;
    bench.memory("SM").capacity = 4;
    bench.memory("SM").messages.insert(1, SimSms{1, SmsBench::deliverPdu(QStringLiteral("old 1"))});
    bench.memory("ME").offered = false;
    QVERIFY(bench.link.open());
    SmsServices::install();
    Modulo1::ReadSmsMemory();
    QVERIFY(SmsTableLoaded);
    QVERIFY(Modulo1::SetNewSmsIndication(true));
    QList<int> shown;
    IndicationHooks::ShowNewSms = [&shown](int slot, Indications::Link) { shown << slot; };
    const auto unhook = qScopeGuard([] { IndicationHooks::ShowNewSms = nullptr; });
    PromptsSeenOverWaits prompts;
    const int langBase = LangBase;
    const auto back = qScopeGuard([langBase] { LangBase = langBase; });
    LangBase = StringTable::BaseOf(StringTable::Italian);
    PhoneSim::Phone &phone = bench.link.phone;
    if (readable) {
        QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&phone](const QByteArray &line) {
            if (line == "AT+CMGR=2")
                phone.injectIntoNextReply("\r\n+CMEC: 0,0,0\r\n", PhoneSim::Phone::Placement::BeforeReply);
        });
    } else {
        phone.script("AT+CMGR=2", "\r\n+CMGR: 0,,12\r\n0791ZZ\r\n\r\nOK\r\n");
    }
    const auto unwire = qScopeGuard([&phone] { QObject::disconnect(&phone, &PhoneSim::Phone::lineReceived, &phone, nullptr); });
    bench.clear();

    QCOMPARE(bench.store().deliver(SmsBench::deliverPdu(QStringLiteral("new one"))), 2);

    QTRY_COMPARE_WITH_TIMEOUT(shown, QList<int>{2}, 5000);
    QCOMPARE(bench.lines(), (QStringList{QStringLiteral("AT+CPMS=\"SM\",\"SM\",\"SM\""), QStringLiteral("AT+CMGR=2")}));
    QCOMPARE(SmsTable[2].Testo, text);
    if (text.isEmpty())
        QVERIFY(slotIsEmpty(2));
    QCOMPARE(SmsTable[1].Testo, QStringLiteral("old 1"));
    if (named.isEmpty()) {
        QVERIFY(prompts.shown.isEmpty());
    } else {
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown.first().text, Txt(251).arg(named));
        QVERIFY(prompts.shown.first().text.startsWith(QStringLiteral("Non è stato possibile leggere")));
        QCOMPARE(prompts.overAWait, QList<bool>{false});
    }
    QCOMPARE(Indications::Pending(), 0);
    QVERIFY(PollAllowed);
}

void tst_sms_reading::indicationForAPlaceTheMemoryLacks_data()
{
    QTest::addColumn<QByteArray>("indication");
    QTest::addColumn<bool>("tableLoaded");
    QTest::newRow("SIM location 9 of 6") << QByteArray("+CMTI: \"SM\",9") << true;
    QTest::newRow("phone location 7 of 6") << QByteArray("+CMTI: \"ME\",7") << true;
    QTest::newRow("a memory the table does not hold") << QByteArray("+CMTI: \"BM\",2") << true;
    QTest::newRow("SIM location 9 of 6, table not read yet") << QByteArray("+CMTI: \"SM\",9") << false;
}

void tst_sms_reading::indicationForAPlaceTheMemoryLacks()
{
    // A SIM of 6 places and a phone memory of 6: the SIM's place 9 would be
    // slot 9 of the table, which holds the phone memory's place 3. The
    // indication is logged and left; no other message is read for it.
    QFETCH(QByteArray, indication);
    QFETCH(bool, tableLoaded);
    Bench bench;
    QVERIFY(openSixPlaceMemories(bench));
    if (tableLoaded)
        Modulo1::ReadSmsMemory();
    QCOMPARE(SmsTableLoaded, tableLoaded);
    const SmsRecord before = SmsTable[9];
    QList<int> shown;
    IndicationHooks::ShowNewSms = [&shown](int slot, Indications::Link) { shown << slot; };
    const auto unhook = qScopeGuard([] { IndicationHooks::ShowNewSms = nullptr; });
    bench.clear();

    bench.link.phone.sendRaw("\r\n" + indication + "\r\n");
    QTRY_COMPARE(Indications::Pending(), 0);
    QTest::qWait(300);
    // Only a table not read yet is read (whole), and nothing is shown for
    // the indication.
    QCOMPARE(bench.lines(), tableLoaded ? QStringList() : readLines(QStringLiteral("SM"), 1, 6) + readLines(QStringLiteral("ME"), 1, 6));
    QCOMPARE(SmsTable[9].Testo, tableLoaded ? before.Testo : QStringLiteral("phone 3"));
    QVERIFY(shown.isEmpty());
    QVERIFY(PollAllowed);
}

void tst_sms_reading::indicationsInEveryReplyStartNoLoop_data()
{
    QTest::addColumn<QByteArrayList>("injected"); // in turn, one into each reply
    QTest::addColumn<QStringList>("reads");
    QTest::newRow("a place the SIM lacks") << QByteArrayList{"+CMTI: \"SM\",9"} << QStringList();
    QTest::newRow("the place just read") << QByteArrayList{"+CMTI: \"SM\",2"}
                                         << QStringList{QStringLiteral("AT+CPMS=\"SM\",\"SM\",\"SM\""), QStringLiteral("AT+CMGR=2")};
    QTest::newRow("two places in turn") << QByteArrayList{"+CMTI: \"SM\",2", "+CMTI: \"ME\",1"}
                                        << QStringList{QStringLiteral("AT+CPMS=\"SM\",\"SM\",\"SM\""), QStringLiteral("AT+CMGR=2"),
                                                       QStringLiteral("AT+CPMS=\"ME\",\"ME\",\"ME\""), QStringLiteral("AT+CMGR=1")};
}

void tst_sms_reading::indicationsInEveryReplyStartNoLoop()
{
    // A line that repeats indications into every reply (as during connect,
    // or a phone gone wrong): each place is read once for them, and then
    // the link is quiet.
    QFETCH(QByteArrayList, injected);
    QFETCH(QStringList, reads);
    Bench bench;
    bench.memory("SM").messages.insert(2, SimSms{1, SmsBench::deliverPdu(QStringLiteral("sim 2"))});
    bench.memory("ME").messages.insert(1, SimSms{1, SmsBench::deliverPdu(QStringLiteral("phone 1"))});
    QVERIFY(openSixPlaceMemories(bench));
    Modulo1::ReadSmsMemory();
    QVERIFY(SmsTableLoaded);
    bench.clear();
    auto turn = std::make_shared<int>(0);
    PhoneSim::Phone &phone = bench.link.phone;
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&phone, injected, turn](const QByteArray &) {
        phone.injectIntoNextReply("\r\n" + injected.at((*turn)++ % injected.size()) + "\r\n", PhoneSim::Phone::Placement::AfterFinal);
    });

    phone.sendRaw("\r\n" + injected.first() + "\r\n");
    QTest::qWait(1500);
    QCOMPARE(bench.lines(), reads);
    QCOMPARE(Indications::Pending(), 0);
    QVERIFY(PollAllowed);
    QObject::disconnect(&phone, &PhoneSim::Phone::lineReceived, &phone, nullptr);
}

void tst_sms_reading::indicationsSwitchedOff()
{
    Bench bench;
    QVERIFY(bench.link.open());
    SmsServices::install();
    QVERIFY(Modulo1::SetNewSmsIndication(true));
    QVERIFY(Modulo1::SetNewSmsIndication(false));
    QCOMPARE(bench.lines(), (QStringList{QStringLiteral("AT+CNMI=1,1,0,0,1"), QStringLiteral("AT+CNMI=0,0,0,0,1")}));
    bench.clear();

    QCOMPARE(bench.store().deliver(SmsBench::deliverPdu(kHi)), 1);
    QTest::qWait(500);
    QVERIFY(bench.lines().isEmpty());
    QCOMPARE(Indications::Pending(), 0);
}

void tst_sms_reading::readOneSms_data()
{
    QTest::addColumn<QByteArray>("answer");   // scripted answer to AT+CMGR=3; empty: the phone's own
    QTest::addColumn<bool>("phoneHolds");
    QTest::addColumn<QString>("text");        // the slot's text afterwards
    QTest::newRow("message") << QByteArray() << true << QStringLiteral("fresh");
    QTest::newRow("empty location") << QByteArray() << false << QString();
    QTest::newRow("error") << QByteArray("\r\nERROR\r\n") << true << QStringLiteral("before");
    QTest::newRow("silence") << QByteArray("\r\n+CMGR: 1,,2") << true << QStringLiteral("before");
    QTest::newRow("no PDU") << QByteArray("\r\n+CMGR: 1,,20\r\n\r\nOK\r\n") << true << QString();
}

void tst_sms_reading::readOneSms()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, phoneHolds);
    QFETCH(QString, text);
    Bench bench;
    bench.memory("SM").capacity = 20;
    if (phoneHolds)
        bench.memory("ME").messages.insert(3, SimSms{1, SmsBench::deliverPdu(QStringLiteral("fresh"))});
    if (!answer.isEmpty())
        bench.link.phone.script("AT+CMGR=3", answer);
    // An answer without its end: the phone stopped inside it.
    if (!answer.isEmpty() && !answer.endsWith("\r\n"))
        bench.link.phone.fallSilentAfterAnswering("AT+CMGR=3");
    QVERIFY(bench.link.open());
    SimSmsCapacity = 20;
    SmsTable[23].Testo = QStringLiteral("before");
    SmsTable[23].Lunghezza = 6;
    SmsTable[23].setData(QStringLiteral("05010100000000"));
    Prompts::ScriptedPrompts prompts;

    Modulo1::ReadOneSms(23);

    QCOMPARE(bench.lines(), (QStringList{QStringLiteral("AT+CPMS=\"ME\",\"ME\",\"ME\""), QStringLiteral("AT+CMGR=3")}));
    QCOMPARE(SmsTable[23].Testo, text);
    if (text.isEmpty())
        QVERIFY(slotIsEmpty(23));
    QVERIFY(!WaitWindow::IsShown());
    // Only an answer with nothing readable names its place.
    const bool unreadable = QByteArray(QTest::currentDataTag()) == "no PDU";
    QCOMPARE(prompts.shown.size(), unreadable ? 1 : 0);
    if (unreadable)
        QCOMPARE(prompts.shown.first().text, Txt(251).arg(QStringLiteral("Phone 3")));
}

void tst_sms_reading::serviceCentre_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("number");
    QTest::newRow("the phone's") << QByteArray() << true << QStringLiteral("+393359609600");
    QTest::newRow("national") << QByteArray("\r\n+CSCA: \"3359609600\",129\r\n\r\nOK\r\n") << true << QStringLiteral("3359609600");
    QTest::newRow("error") << QByteArray("\r\nERROR\r\n") << true << QStringLiteral("+390000");
    QTest::newRow("silence") << QByteArray("\r\n+CSCA: \"+39") << false << QStringLiteral("+390000");
}

void tst_sms_reading::serviceCentre()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, loaded);
    QFETCH(QString, number);
    Bench bench;
    if (!answer.isEmpty())
        bench.link.phone.script("AT+CSCA?", answer);
    // An answer without its end: the phone stopped inside it.
    if (!answer.isEmpty() && !answer.endsWith("\r\n"))
        bench.link.phone.fallSilentAfterAnswering("AT+CSCA?");
    QVERIFY(bench.link.open());
    SmscNumber = QStringLiteral("+390000");

    Modulo1::EnsureSmscAddress();
    QCOMPARE(bench.lines(), QStringList{QStringLiteral("AT+CSCA?")});
    QCOMPARE(SmscLoaded, loaded);
    QCOMPARE(SmscNumber, number);

    // Once known, it is not asked again; else it is, once the phone answers.
    bench.link.phone.setSilent(false);
    Modulo1::EnsureSmscAddress();
    QCOMPARE(bench.lines().size(), loaded ? 1 : 2);
}

void tst_sms_reading::serviceCentreOnlyWhenConnected()
{
    Bench bench;
    QVERIFY(bench.link.open());
    Connected = false;
    Modulo1::ReadSmscAddress();
    QVERIFY(bench.lines().isEmpty());
    QVERIFY(!SmscLoaded);
}

void tst_sms_reading::throughTheIrdaBridge()
{
    // The phone on a pseudo-terminal, pentoirda relaying it on TCP, the
    // program on the bridge's socket as with an infrared port.
    Bench bench(Kind::Serial);
    auto &sim = bench.memory("SM");
    sim.capacity = 5;
    sim.messages.insert(2, SimSms{1, SmsBench::deliverPdu(kHello)});
    bench.memory("ME").capacity = 3;
    bench.memory("ME").messages.insert(3, SimSms{3, SmsBench::submitPdus(kHi).first().toLatin1()});
    QProcess bridge;
    bridge.start(TestSupport::buildFile(QStringLiteral("pentoirda/pentoirda")),
                 {QStringLiteral("--device"), bench.link.pty->slavePath(), QStringLiteral("--port"), QStringLiteral("0")});
    const auto stop = qScopeGuard([&bridge] {
        Link::resetForTests();
        bridge.kill();
        bridge.waitForFinished(2000);
    });
    QVERIFY(bridge.waitForStarted(5000) && QTest::qWaitFor([&] { return bridge.canReadLine(); }, 5000));
    const quint16 port = quint16(QString::fromLocal8Bit(bridge.readLine()).trimmed().section(u':', -1).toUInt());
    QVERIFY(port != 0);
    IrDAMode = 1;
    Link::setBridgePort(port);
    Link::PortaApri();
    QVERIFY(Link::PortaAperta());
    QTRY_COMPARE(Link::Sock().State(), int(TcpLink::sckConnected));
    SmsServices::install();

    Modulo1::ReadSmsMemory();
    QCOMPARE(bench.lines(), readLines(QStringLiteral("SM"), 1, 5) + readLines(QStringLiteral("ME"), 1, 3));
    QVERIFY(SmsTableLoaded);
    QCOMPARE(SmsTable[2].Testo, kHello);
    QCOMPARE(SmsTable[8].Testo, kHi);
    QCOMPARE(SmsTable[8].Stato, quint8(3));

    QVERIFY(Modulo1::SetNewSmsIndication(true));
    bench.store().receiveMemory = "SM";
    bench.clear();
    QCOMPARE(bench.store().deliver(SmsBench::deliverPdu(QStringLiteral("through the bridge"))), 1);
    QTRY_COMPARE_WITH_TIMEOUT(bench.lines(), (QStringList{QStringLiteral("AT+CPMS=\"SM\",\"SM\",\"SM\""), QStringLiteral("AT+CMGR=1")}), 5000);
    QTRY_COMPARE(SmsTable[1].Testo, QStringLiteral("through the bridge"));

    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
    QString vp = QStringLiteral("FF");
    QTRY_VERIFY(!AtEngine::Busy() && Indications::Pending() == 0);
    QVERIFY(Modulo1::SendSmsPdu(SmsBench::alphabetText(200), QStringLiteral("+39347123456"), vp, false, QStringLiteral("00"), QString()));
    QCOMPARE(bench.store().sent.size(), 2);
}

QTEST_GUILESS_MAIN(tst_sms_reading)
#include "tst_sms_reading.moc"
