// The phonebook readers and writer against the simulated phone, through
// the program's own link (a pseudo-terminal as the serial port, or TCP as
// the IrDA bridge): the exact commands and time-outs of a full read, a
// refused memory, the one-by-one fallback, more locations than the table
// holds, GSM and UCS-2 names, a name holding "ERROR", the automatic copy,
// the call lists, and writes and deletes that the phone reads back.

#include "link_fixture.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/initial_reads.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/wait_window.h"
#include "phonebook/group_suffixes.h"
#include "phonebook/phonebook_delete.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_services.h"
#include "phonebook/phone_charset.h"
#include "phonebook/phone_selection.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_writer.h"
#include "phonesim/phonebook_commands.h"
#include "platform/user_prompts.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

using LinkFixture::Kind;
using PhoneSim::SimPhonebookEntry;

namespace {

constexpr int TickMs = 50;

struct Sent {
    QString line;
    int timeout;
    QString waitMessage;
};

// The program's link to a simulated S45 that records every command line
// with the time-out it was sent with and the wait window's text.
class Bench
{
public:
    explicit Bench(Kind kind) : link(kind)
    {
        QObject::connect(&link.phone, &PhoneSim::Phone::lineReceived, [this](const QByteArray &line) {
            sent.append({QString::fromLatin1(line), AtEngine::CommandSeconds(), WaitWindow::IsShown() ? WaitWindow::Message() : QString()});
        });
    }

    PhoneSim::SimPhonebookMemory &memory(const char *code) { return PhoneSim::phonebooksOf(link.phone).memory(code); }
    // The command lines the operations sent, and the time-outs they
    // were sent with, in order (the engine's own line probes left out).
    QStringList lines() const
    {
        QStringList out;
        for (const Sent &s : sent)
            if (!AtEngine::IsLineProbe(s.line))
                out << s.line;
        return out;
    }
    QList<int> timeouts() const
    {
        QList<int> out;
        for (const Sent &s : sent)
            if (!AtEngine::IsLineProbe(s.line))
                out << s.timeout;
        return out;
    }

    LinkFixture::PhoneOnLink link;
    QList<Sent> sent;
};

SimPhonebookEntry entry(const QString &number, const QString &name)
{
    SimPhonebookEntry e;
    e.number = number;
    e.type = number.startsWith(u'+') ? 145 : 129;
    e.name = name;
    return e;
}

} // namespace

class tst_phonebook_phone : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fullRead_data() { LinkFixture::addKindRows(); }
    void fullRead();
    void refusedMemory();
    void refusedSelectionOfAnOfferedMemory_data();
    void refusedSelectionOfAnOfferedMemory();
    void characterSetsAskedAgainAfterReconnecting();
    void oneByOneFallback();
    void readOnAPhoneWithoutUcs2();
    void moreLocationsThanTheTable();
    void emptyMemory();
    void rangeReadCutShort();
    void foreignLinesAreNoEntries();
    void fewerEntriesThanUsed();
    void noiseBeforeTheSelectionChangesNothing_data();
    void noiseBeforeTheSelectionChangesNothing();
    void bareCrLinesAreReadWhole();
    void chainStopsAtTheFirstTimeOut();
    void cancelStopsTheRead();
    void characterSetPutBackBeforeAGsmWrite_data();
    void characterSetPutBackBeforeAGsmWrite();
    void writeUcs2NameUnderUcs2_data() { LinkFixture::addKindRows(); }
    void writeUcs2NameUnderUcs2();
    void writeUcs2NameWithoutUcs2_data() { LinkFixture::addKindRows(); }
    void writeUcs2NameWithoutUcs2();
    void automaticCopyAfterTheFourth();
    void callLists();
    void refusedCallList_data();
    void refusedCallList();

    void writeAndReadBack_data();
    void writeAndReadBack();
    void writeCommand();
    void heldAsWritten_data();
    void heldAsWritten();
    void writeNameWithoutControlCharacters_data();
    void writeNameWithoutControlCharacters();
    void deleteEntry();
    void deleteOfAPlaceFoundEmpty();
    void refusedSelectionWritesNothing();
    void selectionTakenOnlyWhileProven_data();
    void selectionTakenOnlyWhileProven();
    void paddedNameReadBackIsTheEntry_data();
    void paddedNameReadBackIsTheEntry();
    void refusedWriteKeepsTheStore();
    void writeWithoutSending();
    void writeRefusesABadLocation();
    void nothingStartsInsideAnotherWait();

private:
    int copies = 0;
};

void tst_phonebook_phone::init()
{
    // One watchdog tick of 50 ms: a 6-second limit is 300 ms of silence,
    // room enough for a busy machine.
    LinkFixture::resetLinkLayer(TickMs);
    PhonebookStore::resetForTests();
    PhonebookHooks::resetForTests();
    HomePrefix = QStringLiteral("+39");
    copies = 0;
    PhonebookHooks::SavePhonebookFile = [this](const QString &path, quint8 selector) {
        if (path.endsWith(QLatin1String("tmp.rub")) && selector == 0)
            ++copies;
        return true;
    };
}

void tst_phonebook_phone::cleanup()
{
    PhonebookHooks::resetForTests();
}

void tst_phonebook_phone::fullRead()
{
    QFETCH(Kind, kind);
    Bench bench(kind);
    QVERIFY(bench.link.open());
    auto &sim = bench.memory("SM");
    sim.entries.insert(1, entry(QStringLiteral("+393471234567"), QStringLiteral("Anna")));
    sim.entries.insert(2, entry(QStringLiteral("0612345"), QStringLiteral("ERROR desk")));
    sim.entries.insert(3, entry(QStringLiteral("112"), QString::fromUtf8("Caf\u00e9 @home $")));
    sim.entries.insert(4, entry(QStringLiteral("555"), QString::fromUtf8("Zo\u00eb")));
    sim.entries.insert(249, entry(QStringLiteral("+4930123"), QStringLiteral("Bob!")));
    sim.entries.insert(250, entry(QStringLiteral("007"), QStringLiteral("007 Agent")));
    PollAllowed = true;

    Modulo1::ReadPhonebookMemory(MemorySim);

    // The entries come under UCS2, which the phone lists; then GSM again.
    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=SM", "AT+CPBS?", "AT+CPBR=?", "AT+CSCS=?", "AT+CSCS=\"UCS2\"", "AT+CPBR=1,250",
                                         "AT+CSCS=\"GSM\""}));
    QCOMPARE(bench.timeouts(), (QList<int>{6, 6, 6, 6, 6, 120, 6}));
    QCOMPARE(bench.link.phone.var("CSCS", "GSM"), QByteArray("GSM"));
    for (const Sent &s : bench.sent)
        QCOMPARE(s.waitMessage, QStringLiteral("Getting Phonebook SIM"));
    QVERIFY(!WaitWindow::IsShown());
    QVERIFY(PollAllowed);

    QVERIFY(PbLoaded[MemorySim]);
    QCOMPARE(int(PbUsed[MemorySim]), 6);
    QCOMPARE(int(PbCapacity[MemorySim]), 250);
    QCOMPARE(int(PbMaxNumberLen[MemorySim]), 20);
    QCOMPARE(int(PbMaxNameLen[MemorySim]), 14);
    const auto &book = Phonebooks[MemorySim];
    QCOMPARE(book[1].Pos, QStringLiteral("001"));
    QCOMPARE(book[1].Nome, QStringLiteral("Anna"));
    QCOMPARE(book[1].Numero, QStringLiteral("+393471234567"));
    QCOMPARE(book[2].Nome, QStringLiteral("ERROR desk"));
    // Read under UCS2, every name arrives whole.
    QCOMPARE(book[3].Nome, QString::fromUtf8("Caf\u00e9 @home $"));
    QCOMPARE(book[4].Nome, QString::fromUtf8("Zo\u00eb"));
    QCOMPARE(book[249].Nome, QStringLiteral("Bob"));
    QCOMPARE(int(book[249].Gruppo), 1);
    QVERIFY(book[249].VIP);
    QCOMPARE(book[250].Pos, QStringLiteral("250"));
    QCOMPARE(book[250].Nome, QStringLiteral("007 Agent"));
    for (int location = 5; location < 249; ++location)
        QVERIFY(book[location].Pos.isEmpty());
    QCOMPARE(copies, 0); // the other three memories are not read yet
}

void tst_phonebook_phone::refusedMemory()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("FD").offered = false;
    // Leftovers of an earlier read must go.
    Phonebooks[MemoryFixedDialling][3] = {QStringLiteral("003"), QStringLiteral("Old"), QStringLiteral("1"), false, 0};
    PbCapacity[MemoryFixedDialling] = 10;

    Modulo1::ReadPhonebookMemory(MemoryFixedDialling);

    // Whether the phone has the memory at all: it lists the others only.
    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=FD", "AT+CPBS=?"}));
    QVERIFY(PbLoaded[MemoryFixedDialling]);
    QCOMPARE(int(PbCapacity[MemoryFixedDialling]), int(DefaultPbCapacity[5])); // S45: 50
    QCOMPARE(int(PbUsed[MemoryFixedDialling]), 0);
    QVERIFY(Phonebooks[MemoryFixedDialling][3].Pos.isEmpty());
    QVERIFY(!WaitWindow::IsShown());
}

// A memory the phone lists and refuses to select now (as after switching
// on): unreadable, never empty. Nothing more is asked of it, the table
// keeps what it knew, the memory is not marked read, and the user reads
// which memory the phone refused. The phone's list is asked once for each
// opening of the link.
void tst_phonebook_phone::refusedSelectionOfAnOfferedMemory_data()
{
    QTest::addColumn<bool>("wasLoaded");
    QTest::newRow("read before") << true;
    QTest::newRow("never read") << false;
}

void tst_phonebook_phone::refusedSelectionOfAnOfferedMemory()
{
    QFETCH(bool, wasLoaded);
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    Prompts::ScriptedPrompts prompts;
    bench.memory("ME").entries.insert(1, entry(QStringLiteral("+391"), QStringLiteral("Anna")));
    bench.link.phone.refuseSelections("+CPBS", 2, "ME");
    Phonebooks[MemoryPhone][1] = {QStringLiteral("001"), QStringLiteral("Anna"), QStringLiteral("+391"), false, 0};
    Phonebooks[MemoryPhone][4] = {QStringLiteral("004"), QStringLiteral("Bruno"), QStringLiteral("+394"), false, 0};
    PbCapacity[MemoryPhone] = 100;
    PbUsed[MemoryPhone] = 2;
    PbLoaded[MemoryPhone] = wasLoaded;

    QVERIFY(!Modulo1::ReadPhonebookMemory(MemoryPhone));
    QVERIFY(!Modulo1::ReadPhonebookMemory(MemoryPhone));

    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=ME", "AT+CPBS=?", "AT+CPBS=ME"}));
    QCOMPARE(PbLoaded[MemoryPhone], wasLoaded);
    QVERIFY(!PbIncomplete[MemoryPhone]);
    QCOMPARE(Phonebooks[MemoryPhone][1].Nome, QStringLiteral("Anna"));
    QCOMPARE(Phonebooks[MemoryPhone][4].Nome, QStringLiteral("Bruno"));
    QCOMPARE(int(PbCapacity[MemoryPhone]), 100);
    QCOMPARE(int(PbUsed[MemoryPhone]), 2);
    QCOMPARE(prompts.messages(), (QStringList{Txt(1034).arg(PbMemoryNames.value(MemoryPhone)),
                                              Txt(1034).arg(PbMemoryNames.value(MemoryPhone))}));
    QVERIFY(!WaitWindow::IsShown());
    // Taken once the phone selects it again.
    QVERIFY(Modulo1::ReadPhonebookMemory(MemoryPhone));
    QCOMPARE(Phonebooks[MemoryPhone][1].Nome, QStringLiteral("Anna"));
    QVERIFY(Phonebooks[MemoryPhone][4].Pos.isEmpty());
}

// Which character sets the phone offers is its make: the link opened again
// may lead to another phone, one without UCS2, which is asked again and
// never sent a switch it does not list.
void tst_phonebook_phone::characterSetsAskedAgainAfterReconnecting()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("SM").entries.insert(1, entry(QStringLiteral("1"), QStringLiteral("Anna")));
    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
    QVERIFY(bench.lines().contains(QStringLiteral("AT+CSCS=\"UCS2\"")));

    Link::PortaChiudi();
    bench.link.phone.profile().setValue("charsets", "GSM");
    QVERIFY(bench.link.open());
    Connected = true;
    bench.sent.clear();
    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));

    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=SM", "AT+CPBS?", "AT+CPBR=?", "AT+CSCS=?", "AT+CPBR=1,250"}));
    QCOMPARE(Phonebooks[MemorySim][1].Nome, QStringLiteral("Anna"));
}

void tst_phonebook_phone::oneByOneFallback()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    auto &me = bench.memory("ME");
    me.capacity = 5;
    me.refuseRangeRead = true;
    me.entries.insert(2, entry(QStringLiteral("0612"), QStringLiteral("Two")));
    me.entries.insert(5, entry(QStringLiteral("0615"), QStringLiteral("Five")));

    Modulo1::ReadPhonebookMemory(MemoryPhone);

    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=ME", "AT+CPBS?", "AT+CPBR=?", "AT+CSCS=?", "AT+CSCS=\"UCS2\"", "AT+CPBR=1,5",
                                         "AT+CPBR=1", "AT+CPBR=2", "AT+CPBR=3", "AT+CPBR=4", "AT+CPBR=5", "AT+CSCS=\"GSM\""}));
    QCOMPARE(bench.timeouts(), (QList<int>{6, 6, 6, 6, 6, 120, 6, 6, 6, 6, 6, 6}));
    QCOMPARE(Phonebooks[MemoryPhone][2].Nome, QStringLiteral("Two"));
    QCOMPARE(Phonebooks[MemoryPhone][2].Pos, QStringLiteral("002"));
    QCOMPARE(Phonebooks[MemoryPhone][5].Nome, QStringLiteral("Five"));
    QCOMPARE(Phonebooks[MemoryPhone][5].Numero, QStringLiteral("0615"));
    for (int location : {1, 3, 4})
        QVERIFY(Phonebooks[MemoryPhone][location].Pos.isEmpty());
    QCOMPARE(int(PbCapacity[MemoryPhone]), 5);
    QCOMPARE(int(PbMaxNumberLen[MemoryPhone]), 40);
    QCOMPARE(int(PbMaxNameLen[MemoryPhone]), 16);
}

// A phone that lists no UCS2 sends names in the GSM alphabet (the standard
// one: ø is code 12, € the escape and "e") and the names it cannot hold in
// the UCS-2 hexadecimal form, which is decoded whole.
void tst_phonebook_phone::readOnAPhoneWithoutUcs2()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.link.phone.profile().setValue("charsets", "GSM");
    auto &sim = bench.memory("SM");
    sim.entries.insert(1, entry(QStringLiteral("1"), QString::fromUtf8("S\u00f8ren \u00d8")));
    sim.entries.insert(2, entry(QStringLiteral("2"), QString::fromUtf8("\u20ac[x]{y}\\^~|")));
    sim.entries.insert(3, entry(QStringLiteral("3"), QString::fromUtf8("\u0394\u03a6 Caf\u00e9 @$")));
    sim.entries.insert(4, entry(QStringLiteral("4"), QString::fromUtf8("\u039d\u03af\u03ba\u03bf\u03c2")));
    sim.entries.insert(5, entry(QStringLiteral("5"), QString::fromUtf8("\u0418\u0432\u0430\u043d")));
    sim.entries.insert(6, entry(QStringLiteral("6"), QStringLiteral("ABBA")));

    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));

    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=SM", "AT+CPBS?", "AT+CPBR=?", "AT+CSCS=?", "AT+CPBR=1,250"}));
    const auto &book = Phonebooks[MemorySim];
    for (int location = 1; location <= 6; ++location)
        QCOMPARE(book[location].Nome, sim.entries.value(location).name);
}

void tst_phonebook_phone::moreLocationsThanTheTable()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    auto &me = bench.memory("ME");
    me.capacity = 260;
    me.refuseRangeRead = true;
    me.entries.insert(250, entry(QStringLiteral("250"), QStringLiteral("Last kept")));
    me.entries.insert(255, entry(QStringLiteral("255"), QStringLiteral("Beyond")));

    Modulo1::ReadPhonebookMemory(MemoryPhone);

    const QStringList lines = bench.lines();
    QCOMPARE(lines.size(), 7 + 250);
    QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("AT+CPBR=250"));
    QCOMPARE(int(PbCapacity[MemoryPhone]), 260); // as the phone reported it
    QCOMPARE(Phonebooks[MemoryPhone][250].Nome, QStringLiteral("Last kept"));
    QCOMPARE(Modulo1::PbLastLocation(MemoryPhone), 250);

    // A range read that returns locations above 250 keeps 1 to 250 only.
    bench.sent.clear();
    me.refuseRangeRead = false;
    Modulo1::ReadPhonebookMemory(MemoryPhone);
    QCOMPARE(bench.lines().at(bench.lines().size() - 2), QStringLiteral("AT+CPBR=1,260"));
    QCOMPARE(Phonebooks[MemoryPhone][250].Nome, QStringLiteral("Last kept"));
}

void tst_phonebook_phone::emptyMemory()
{
    Bench bench(Kind::Socket);
    QVERIFY(bench.link.open());
    Modulo1::ReadPhonebookMemory(MemoryOwnNumbers);
    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=ON", "AT+CPBS?", "AT+CPBR=?", "AT+CSCS=?", "AT+CSCS=\"UCS2\"", "AT+CPBR=1,3",
                                         "AT+CSCS=\"GSM\""}));
    QVERIFY(PbLoaded[MemoryOwnNumbers]);
    QCOMPARE(int(PbCapacity[MemoryOwnNumbers]), 3);
    for (int location = 1; location <= 3; ++location)
        QVERIFY(Phonebooks[MemoryOwnNumbers][location].Pos.isEmpty());
}

void tst_phonebook_phone::rangeReadCutShort()
{
    // The read waits out its whole 120-second limit: shorter ticks.
    Watchdog::setTickMsForTests(20);
    Prompts::ScriptedPrompts prompts;
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("SM").entries.insert(1, entry(QStringLiteral("1"), QStringLiteral("Anna")));
    bench.memory("SM").entries.insert(2, entry(QStringLiteral("22"), QStringLiteral("Bob Bobson")));
    bench.memory("SM").entries.insert(3, entry(QStringLiteral("333"), QStringLiteral("Carla")));
    // The phone stops in the middle of its reply and falls silent: the
    // reply ends by time-out, without its final OK.
    bench.link.phone.script("AT+CPBR=1,250",
                            QByteArray("\r\n+CPBR: 1,\"1\",129,\"Anna\"\r\n+CPBR: 2,\"22\",129,\"Bob Bobson\"\r\n+CPBR: 3,\"333\",12"));
    bench.link.phone.fallSilentAfterAnswering("AT+CPBR=1,");
    QVERIFY(!Modulo1::ReadPhonebookMemory(MemorySim));
    // What arrived whole is kept and shown; the entry whose end was lost is
    // not kept damaged.
    QCOMPARE(Phonebooks[MemorySim][1].Nome, QStringLiteral("Anna"));
    QCOMPARE(Phonebooks[MemorySim][2].Nome, QStringLiteral("Bob Bobson"));
    QVERIFY2(Phonebooks[MemorySim][3].Pos.isEmpty(), qPrintable(Phonebooks[MemorySim][3].Nome));
    // But nothing may trust it as the phone's whole memory.
    QVERIFY(!PbLoaded[MemorySim]);
    QVERIFY(PbIncomplete[MemorySim]);
    QCOMPARE(int(Modulo1::NextPhonebookSlot(MemorySim, 0)), 0);
    QCOMPARE(copies, 0);
    QCOMPARE(prompts.shown.size(), 1);
    QCOMPARE(prompts.shown.at(0).text, Txt(977) + QStringLiteral("\n\n") + Txt(895));
    // A read that goes through makes it whole again.
    bench.link.phone.setSilent(false);
    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
    QVERIFY(PbLoaded[MemorySim]);
    QVERIFY(!PbIncomplete[MemorySim]);
    QCOMPARE(Phonebooks[MemorySim][3].Nome, QStringLiteral("Carla"));
}

void tst_phonebook_phone::foreignLinesAreNoEntries()
{
    // Lines of the range read's reply that are not its entry lines, though
    // shaped like one (the fields alone, another answer's), become no entry.
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("SM").entries.insert(1, entry(QStringLiteral("1"), QStringLiteral("Anna")));
    bench.memory("SM").entries.insert(2, entry(QStringLiteral("22"), QStringLiteral("Bob")));
    bench.link.phone.script("AT+CPBR=1,250", QByteArray("\r\n+CPBR: 1,\"1\",129,\"Anna\"\r\n4,\"0444\",129,\"Dario\"\r\n"
                                                     "+CPBF: 5,\"0555\",129,\"Elena\"\r\n+CPBR: 2,\"22\",129,\"Bob\"\r\n\r\nOK\r\n"));
    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
    QCOMPARE(Phonebooks[MemorySim][1].Nome, QStringLiteral("Anna"));
    QCOMPARE(Phonebooks[MemorySim][2].Nome, QStringLiteral("Bob"));
    QVERIFY2(Phonebooks[MemorySim][4].Pos.isEmpty(), qPrintable(Phonebooks[MemorySim][4].Nome));
    QVERIFY2(Phonebooks[MemorySim][5].Pos.isEmpty(), qPrintable(Phonebooks[MemorySim][5].Nome));
}

void tst_phonebook_phone::fewerEntriesThanUsed()
{
    // The phone said it holds five; two arrived, and the reply ended OK.
    Prompts::ScriptedPrompts prompts;
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("SM").entries.insert(1, entry(QStringLiteral("1"), QStringLiteral("Anna")));
    bench.memory("SM").entries.insert(2, entry(QStringLiteral("22"), QStringLiteral("Bob")));
    bench.link.phone.script("AT+CPBS?", QByteArray("\r\n+CPBS: \"SM\",5,250\r\n\r\nOK\r\n"));
    QVERIFY(!Modulo1::ReadPhonebookMemory(MemorySim));
    QVERIFY(!PbLoaded[MemorySim]);
    QVERIFY(PbIncomplete[MemorySim]);
    QCOMPARE(Phonebooks[MemorySim][2].Nome, QStringLiteral("Bob"));
    QCOMPARE(prompts.shown.size(), 1);
}

void tst_phonebook_phone::noiseBeforeTheSelectionChangesNothing_data()
{
    QTest::addColumn<QByteArray>("noise");
    QTest::newRow("a noise byte") << QByteArray("~");
    QTest::newRow("a NUL") << QByteArray(1, '\0');
    QTest::newRow("a stray 0xFF") << QByteArray("\xff");
    QTest::newRow("an empty line") << QByteArray("\r\n");
}

void tst_phonebook_phone::noiseBeforeTheSelectionChangesNothing()
{
    QFETCH(QByteArray, noise);
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    for (int n = 1; n <= 250; ++n)
        bench.memory("SM").entries.insert(n, entry(QStringLiteral("+3934700%1").arg(n, 5, 10, QChar(u'0')), QStringLiteral("Name %1").arg(n)));
    bench.link.phone.script("AT+CPBS=SM", noise + "\r\nOK\r\n");
    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
    QVERIFY(PbLoaded[MemorySim]);
    QCOMPARE(int(PbUsed[MemorySim]), 250);
    QCOMPARE(int(PbCapacity[MemorySim]), 250);
    QCOMPARE(Phonebooks[MemorySim][250].Nome, QStringLiteral("Name 250"));
}

void tst_phonebook_phone::bareCrLinesAreReadWhole()
{
    // A phone that ends its lines with a bare CR: every entry is stored.
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    QByteArray reply = "\r";
    for (int n = 1; n <= 250; ++n)
        reply += "+CPBR: " + QByteArray::number(n) + ",\"" + QByteArray::number(1000 + n) + "\",129,\"N" + QByteArray::number(n) + "\"\r";
    reply += "\rOK\r";
    bench.link.phone.script("AT+CPBR=1,250", reply);
    bench.link.phone.script("AT+CPBS?", QByteArray("\r+CPBS: \"SM\",250,250\r\rOK\r"));
    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
    QCOMPARE(Modulo1::LastAtReply().outcome, AtOutcome::Ok);
    for (int n = 1; n <= 250; ++n)
        QCOMPARE(Phonebooks[MemorySim][n].Numero, QString::number(1000 + n));
}

void tst_phonebook_phone::chainStopsAtTheFirstTimeOut()
{
    // A phone that falls silent after the first selection: the initial
    // reads stop there instead of walking through every memory, each
    // timing out.
    Watchdog::setTickMsForTests(20);
    Prompts::ScriptedPrompts prompts;
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    InitialReads::resetForTests();
    PhonebookServices::install();
    AppSettings.AutoGetRub = 1;
    int later = 0;
    InitialReads::Register(InitialReads::SmsMemories, QStringLiteral("later"), [&later] { ++later; });
    bench.link.phone.setSilentAfter(1);
    InitialReads::RunAll();
    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=SM", "AT+CPBS?"}));
    QCOMPARE(later, 0);
    for (int memory = 0; memory < PbMemoryCount; ++memory)
        QVERIFY(!PbLoaded[memory]);
    InitialReads::resetForTests();
}

void tst_phonebook_phone::cancelStopsTheRead()
{
    // Cancel in the wait window during the range read.
    Watchdog::setTickMsForTests(20);
    Prompts::ScriptedPrompts prompts;
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("SM").entries.insert(1, entry(QStringLiteral("1"), QStringLiteral("Anna")));
    bench.link.phone.script("AT+CPBR=1,250", QByteArray("\r\n+CPBR: 1,\"1\",129,\"Anna\"\r\n"));
    QObject::connect(&bench.link.phone, &PhoneSim::Phone::lineReceived, [](const QByteArray &line) {
        if (line == "AT+CPBR=1,250") {
            QVERIFY(WaitWindow::CancelOffered());
            QTimer::singleShot(50, [] { WaitWindow::pAnnulla_Click(); });
        }
    });
    QVERIFY(!Modulo1::ReadPhonebookMemory(MemorySim));
    // The read stops there, at once: nothing more goes out, the way back
    // to GSM is owed.
    QCOMPARE(bench.lines().mid(bench.lines().indexOf(QStringLiteral("AT+CPBR=1,250"))),
             (QStringList{"AT+CPBR=1,250"}));
    QVERIFY(PhoneCharset::RestorePending());
    QCOMPARE(bench.link.phone.var("CSCS", "GSM"), QByteArray("UCS2"));
    // A name in the GSM alphabet written next: GSM goes back first, before
    // the SIM is selected again (the phone may have restarted since the
    // read) and the name written.
    QVERIFY(Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("2"), QStringLiteral("Bruno"), QStringLiteral("2"), false, true));
    QCOMPARE(bench.lines().mid(bench.lines().indexOf(QStringLiteral("AT+CPBR=1,250")) + 1),
             (QStringList{"AT+CSCS=\"GSM\"", "AT+CPBS=SM", "AT+CPBW=2,\"2\",129,\"Bruno\""}));
    QVERIFY(!PhoneCharset::RestorePending());
    QCOMPARE(bench.link.phone.var("CSCS", "GSM"), QByteArray("GSM"));
    QVERIFY(!PbLoaded[MemorySim]);
    QCOMPARE(Phonebooks[MemorySim][1].Nome, QStringLiteral("Anna"));
    // What is shown is only a part: the user reads so, and that they cancelled.
    QCOMPARE(prompts.messages(), QStringList{Txt(977) + QStringLiteral("\n\n") + Txt(893)});
}

void tst_phonebook_phone::characterSetPutBackBeforeAGsmWrite_data()
{
    QTest::addColumn<QString>("stop");       // how the read of the SIM ended
    QTest::addColumn<int>("gsmRefusals");    // AT+CSCS="GSM" answered ERROR that many times from the read on
    QTest::addColumn<bool>("written");       // the write of a GSM name goes out
    // Cancelled under UCS2: the way back is made up before the write, the
    // user's next operation, and while the phone will not go back no GSM
    // name is written in UCS2.
    QTest::newRow("cancelled read, GSM refused") << "cancel" << 1 << false;
    // The phone took AT+CSCS="UCS2" but its answer was lost: the switch may
    // have been made, so it is put back all the same.
    QTest::newRow("silent right after the switch") << "silent" << 0 << true;
    QTest::newRow("silent right after the switch, GSM refused") << "silent" << 1 << false;
    // A read that went through, whose way back the phone refused: not sent
    // again in that operation; the write asks again.
    QTest::newRow("whole read, GSM refused at its end") << "none" << 1 << true;
}

void tst_phonebook_phone::characterSetPutBackBeforeAGsmWrite()
{
    QFETCH(QString, stop);
    QFETCH(int, gsmRefusals);
    QFETCH(bool, written);
    Watchdog::setTickMsForTests(20);
    Prompts::ScriptedPrompts prompts;
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    PhoneSim::Phone &phone = bench.link.phone;
    bench.memory("SM").entries.insert(1, entry(QStringLiteral("1"), QStringLiteral("Anna")));
    if (gsmRefusals > 0)
        phone.script("AT+CSCS=\"GSM\"", QByteArray("\r\nERROR\r\n"), gsmRefusals);
    const QMetaObject::Connection during = QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&](const QByteArray &line) {
        if (stop == u"cancel" && line == "AT+CPBR=1,250") {
            QTimer::singleShot(50, [] { WaitWindow::pAnnulla_Click(); });
        } else if (stop == u"silent" && line == "AT+CSCS=\"UCS2\"") {
            phone.setVar("CSCS", "UCS2"); // taken; the answer never comes
            phone.setSilent(true);
        }
    });
    if (stop == u"cancel")
        phone.script("AT+CPBR=1,250", QByteArray("\r\n+CPBR: 1,\"1\",129,\"Anna\"\r\n"));
    QCOMPARE(Modulo1::ReadPhonebookMemory(MemorySim), stop == u"none");
    QObject::disconnect(during);
    phone.setSilent(false);
    // Owed; a way back refused in the read waits for the next operation.
    QCOMPARE(PhoneCharset::RestorePending(), stop != u"none");
    QCOMPARE(phone.var("CSCS", "GSM"), QByteArray("UCS2"));

    // The user's next operation: a write with its wait window.
    bench.sent.clear();
    QCOMPARE(Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("2"), QStringLiteral("Bruno"), QStringLiteral("2"), true, true),
             written);
    // GSM put back first; refused, the phone is asked its set, and nothing
    // goes out after it (not even the selection of the SIM, whose name is
    // a text of the set), nor is the switch sent again in this operation.
    QStringList expected{"AT+CSCS=\"GSM\""};
    if (written)
        expected << "AT+CPBS=SM" << "AT+CPBW=2,\"2\",129,\"Bruno\"";
    else
        expected << "AT+CSCS?";
    QCOMPARE(bench.lines(), expected);
    QVERIFY(!PhoneCharset::RestorePending());
    QCOMPARE(phone.var("CSCS", "GSM"), written ? QByteArray("GSM") : QByteArray("UCS2"));
    QCOMPARE(bench.memory("SM").entries.contains(2), written);
    if (written)
        QCOMPARE(bench.memory("SM").entries.value(2).name, QStringLiteral("Bruno"));
}

void tst_phonebook_phone::automaticCopyAfterTheFourth()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("FD").offered = false;
    for (int memory : {0, 1, 2}) {
        Modulo1::ReadPhonebookMemory(memory);
        QCOMPARE(copies, 0);
    }
    Modulo1::ReadPhonebookMemory(MemoryOwnNumbers);
    QCOMPARE(copies, 1);
    // Reading one memory again writes it again: the others are still read.
    Modulo1::ReadPhonebookMemory(MemorySim);
    QCOMPARE(copies, 2);
    // Until a refresh clears a flag.
    PbLoaded[MemoryPhone] = false;
    Modulo1::ReadPhonebookMemory(MemorySim);
    QCOMPARE(copies, 2);
}

void tst_phonebook_phone::callLists()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    auto &received = bench.memory("RC");
    received.entries.insert(1, entry(QStringLiteral("+393471234567"), QStringLiteral("Net name")));
    received.entries.insert(2, entry(QStringLiteral("0612345"), QStringLiteral("Desk@")));
    received.entries.insert(10, entry(QStringLiteral("112"), QString()));
    received.entries.insert(3, entry(QStringLiteral("+30210"), QString::fromUtf8("\u0395\u03bb\u03ad\u03bd\u03b7")));
    // The phonebook knows the first caller in its national form.
    PbCapacity[MemoryPhone] = 100;
    Phonebooks[MemoryPhone][7] = {QStringLiteral("007"), QStringLiteral("Anna"), QStringLiteral("03471234567"), false, 0};
    CallLists[CallsReceived][5] = {QStringLiteral("stale"), QStringLiteral("1")};

    Modulo1::ReadCallList(CallsReceived);

    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=RC", "AT+CSCS=?", "AT+CSCS=\"UCS2\"", "AT+CPBR=1,10", "AT+CSCS=\"GSM\""}));
    QCOMPARE(bench.timeouts(), (QList<int>{6, 6, 6, 6, 6}));
    QCOMPARE(bench.sent.first().waitMessage, QStringLiteral("Getting Records 0"));
    QVERIFY(CallListLoaded[CallsReceived]);
    QCOMPARE(CallLists[CallsReceived][0].Nome, QStringLiteral("Anna"));
    QCOMPARE(CallLists[CallsReceived][0].Numero, QStringLiteral("+393471234567"));
    QCOMPARE(CallLists[CallsReceived][1].Nome, QStringLiteral("Desk@"));
    QCOMPARE(CallLists[CallsReceived][2].Nome, QString::fromUtf8("\u0395\u03bb\u03ad\u03bd\u03b7"));
    QCOMPARE(CallLists[CallsReceived][9].Numero, QStringLiteral("112"));
    QVERIFY(CallLists[CallsReceived][5].Numero.isEmpty());
    QVERIFY(!WaitWindow::IsShown());
}

// A call list the phone refuses to select: one it does not list is empty
// (and read); one it lists is unreadable now, the rows known kept and the
// user told. Never are another memory's rows shown as calls.
void tst_phonebook_phone::refusedCallList_data()
{
    QTest::addColumn<bool>("offered");
    QTest::newRow("not offered") << false;
    QTest::newRow("offered, refused now") << true;
}

void tst_phonebook_phone::refusedCallList()
{
    QFETCH(bool, offered);
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    Prompts::ScriptedPrompts prompts;
    if (offered)
        bench.link.phone.refuseSelections("+CPBS", 1, "MC");
    else
        bench.memory("MC").offered = false;
    // The own numbers are still selected from an earlier read: they must
    // not show as missed calls.
    bench.memory("ON").entries.insert(1, entry(QStringLiteral("+39340"), QStringLiteral("Me")));
    PhoneSim::phonebooksOf(bench.link.phone).selected = "ON";
    CallLists[CallsMissed][0].Numero = QStringLiteral("+39555");
    CallListLoaded[CallsMissed] = true;

    Modulo1::ReadCallList(CallsMissed);

    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=MC", "AT+CPBS=?"}));
    QCOMPARE(CallListLoaded[CallsMissed], !offered);
    QCOMPARE(CallLists[CallsMissed][0].Numero, offered ? QStringLiteral("+39555") : QString());
    for (const CallListEntry &row : CallLists[CallsMissed])
        QVERIFY(row.Numero != u"+39340");
    QCOMPARE(prompts.messages(), offered ? QStringList{Txt(1034).arg(Txt(49))} : QStringList{});
}

void tst_phonebook_phone::writeAndReadBack_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("held"); // the number as the phone and the store hold it
    QTest::newRow("VIP") << 5 << "Anna!" << "+393471234567" << "Anna" << 1 << "+393471234567";
    QTest::newRow("GSM specials") << 5 << QString::fromUtf8("@$\u00e8\u00e9_%,.\u00a1\u00a3 \"q\"") << "0612"
                                  << QString::fromUtf8("@$\u00e8\u00e9_%,.\u00a1\u00a3 \"q\"") << 0 << "0612";
    QTest::newRow("group 5 on a groups model") << 10 << "Rossi$" << "0612" << "Rossi" << 5 << "0612";
    QTest::newRow("group 7 on a groups model") << 10 << QString::fromUtf8("Bianchi\u00a4") << "0612" << "Bianchi" << 7 << "0612";
    QTest::newRow("UCS-2 name") << 5 << QString::fromUtf8("Zo\u00eb") << "555" << QString::fromUtf8("Zo\u00eb") << 0 << "555";
    // Written as the phone dials it.
    QTest::newRow("number with blanks and a hyphen") << 5 << "Bob" << "+39 06-1234" << "Bob" << 0 << "+39061234";
    QTest::newRow("number of a contact program") << 5 << "Gino" << "tel:(07) 3899.5174" << "Gino" << 0 << "0738995174";
    QTest::newRow("semicolon in the name") << 5 << "a;b" << "1" << "a;b" << 0 << "1";
}

void tst_phonebook_phone::writeAndReadBack()
{
    QFETCH(int, model);
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QString, held);
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("ME").maxNameLen = 40;
    PhoneModel = quint8(model);

    QVERIFY(Modulo1::WritePhonebookEntry(MemoryPhone, QStringLiteral("7"), name, number, true, true));

    // The phone holds exactly what was written, suffix included.
    const auto &onPhone = bench.memory("ME").entries;
    QVERIFY(onPhone.contains(7));
    QCOMPARE(onPhone.value(7).name, name);
    QCOMPARE(onPhone.value(7).number, held);
    QCOMPARE(onPhone.value(7).type, number.startsWith(u'+') ? 145 : 129);
    // The store took it with the group decoded.
    const PhonebookEntry &stored = Phonebooks[MemoryPhone][7];
    QCOMPARE(stored.Pos, QStringLiteral("7"));
    QTEST(stored.Nome, "nome");
    QTEST(int(stored.Gruppo), "group");
    QCOMPARE(stored.Numero, held);
    QCOMPARE(copies, 1);
    QVERIFY(!WaitWindow::IsShown());

    // Reading the memory back gives the same entry.
    Modulo1::ReadPhonebookMemory(MemoryPhone);
    QTEST(Phonebooks[MemoryPhone][7].Nome, "nome");
    QTEST(int(Phonebooks[MemoryPhone][7].Gruppo), "group");
    QCOMPARE(Phonebooks[MemoryPhone][7].Numero, held);
}

void tst_phonebook_phone::writeUcs2NameUnderUcs2()
{
    // A name the GSM alphabet cannot hold goes out under AT+CSCS="UCS2", and
    // the character set goes back to "GSM" after it; the number stays plain.
    QFETCH(Kind, kind);
    Bench bench(kind);
    QVERIFY(bench.link.open());
    const QString name = QString::fromUtf8("\u0418\u0432\u0430\u043d");
    QVERIFY(Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("3"), name, QStringLiteral("+79161234567"), false, true));
    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=SM", "AT+CSCS=?", "AT+CSCS=\"UCS2\"",
                                         "AT+CPBW=3,\"+79161234567\",145,\"041804320430043D\"", "AT+CSCS=\"GSM\""}));
    QCOMPARE(bench.memory("SM").entries.value(3).name, name);
    QCOMPARE(bench.memory("SM").entries.value(3).number, QStringLiteral("+79161234567"));
    QCOMPARE(bench.link.phone.var("CSCS", "GSM"), QByteArray("GSM"));

    // Brackets are in the GSM alphabet's extension table: no UCS-2 for them.
    bench.sent.clear();
    QVERIFY(Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("4"), QStringLiteral("Ab[c]"), QStringLiteral("1"), false, true));
    // (The SIM selected again right before the write: the phone may have
    // restarted since; its character sets are known.)
    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=SM", "AT+CPBW=4,\"1\",129,\"Ab\\1B\\3Cc\\1B\\3E\""}));
    QCOMPARE(bench.memory("SM").entries.value(4).name, QStringLiteral("Ab[c]"));

}

void tst_phonebook_phone::writeUcs2NameWithoutUcs2()
{
    // A phone without UCS-2 gets the escaped form, which it stores as GSM
    // text (one character for each it cannot hold).
    QFETCH(Kind, kind);
    Bench bench(kind);
    bench.link.phone.profile().setValue("charsets", "GSM");
    QVERIFY(bench.link.open());
    QVERIFY(Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("5"), QString::fromUtf8("Zo\u00eb"), QStringLiteral("1"), false, true));
    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=SM", "AT+CSCS=?", "AT+CPBW=5,\"1\",129,\"Zo\\81\""}));
}

void tst_phonebook_phone::writeCommand()
{
    Bench bench(Kind::Socket);
    QVERIFY(bench.link.open());
    // The number goes out as the phone dials it, its blank taken out.
    QVERIFY(Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("007"), QStringLiteral("Anna!"), QStringLiteral("+39 347"), false, true));
    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=SM", "AT+CPBW=007,\"+39347\",145,\"Anna!\""}));
    QCOMPARE(bench.timeouts(), (QList<int>{6, 6}));
    QCOMPARE(Phonebooks[MemorySim][7].Pos, QStringLiteral("007"));

    bench.sent.clear();
    QVERIFY(Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("8"), QStringLiteral("Bob"), QStringLiteral("0612"), false, true));
    QCOMPARE(bench.lines().last(), QStringLiteral("AT+CPBW=8,\"0612\",129,\"Bob\""));
}

void tst_phonebook_phone::heldAsWritten_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("name");      // as written, the group's suffix appended
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("heldName");  // as the phone gives it back; empty with an empty number: free
    QTest::addColumn<QString>("heldNumber");
    QTest::addColumn<int>("heldType");
    QTest::addColumn<bool>("holds");
    const int s45 = 5;
    const int c55 = 10;
    QTest::newRow("as written") << s45 << "Anna" << "+39347" << "Anna" << "+39347" << 145 << true;
    QTest::newRow("another entry") << s45 << "Anna" << "+39347" << "Xeno" << "+39023" << 145 << false;
    QTest::newRow("another number") << s45 << "Anna" << "+39347" << "Anna" << "+39348" << 145 << false;
    QTest::newRow("free") << s45 << "Anna" << "+39347" << "" << "" << 0 << false;
    QTest::newRow("name cut to the memory's 14 places")
        << s45 << "Alessandro Rossi" << "0612" << "Alessandro Ros" << "0612" << 129 << true;
    QTest::newRow("an extension character takes two places")
        << s45 << "Alessandro €€" << "0612" << "Alessandro €" << "0612" << 129 << true;
    QTest::newRow("a name shorter than the cut") << s45 << "Alessandro Rossi" << "0612" << "Alessandro Ro" << "0612" << 129 << false;
    QTest::newRow("'+' number kept under 145") << s45 << "Anna" << "+39347" << "Anna" << "39347" << 145 << true;
    QTest::newRow("'+' dropped under 129") << s45 << "Anna" << "+39347" << "Anna" << "39347" << 129 << false;
    QTest::newRow("VIP mark") << s45 << "Anna!" << "1" << "Anna!" << "1" << 129 << true;
    QTest::newRow("VIP mark lost") << s45 << "Anna!" << "1" << "Anna" << "1" << 129 << false;
    QTest::newRow("VIP mark cut with the name")
        << s45 << "Alessandro Ros!" << "1" << "Alessandro Ros" << "1" << 129 << true;
    QTest::newRow("group 3's mark held as the phone's code") << c55 << "Marco\u00A8" << "1" << "Marco\u00BF" << "1" << 129 << true;
    QTest::newRow("another group") << c55 << "Marco\u00A8" << "1" << "Marco$" << "1" << 129 << false;
    QTest::newRow("letters the GSM alphabet lacks, held as the phone made them")
        << s45 << "\u0418\u0432\u0430\u043D" << "1" << "????" << "1" << 129 << true;
    QTest::newRow("a line break held as the blank it went as")
        << s45 << "Line\nBreak" << "1" << "Line Break" << "1" << 129 << true;
    QTest::newRow("CR LF takes one place of the cut")
        << s45 << "Alessandro\r\nRossi" << "0612" << "Alessandro Ros" << "0612" << 129 << true;
    // The phone's own form of a written entry.
    QTest::newRow("blanks at the end not kept") << s45 << "Two  " << "1" << "Two" << "1" << 129 << true;
    QTest::newRow("letters in the phone's case") << s45 << "Anna Rossi" << "1" << "ANNA ROSSI" << "1" << 129 << true;
    QTest::newRow("a pause in the phone's case") << s45 << "Anna" << "0612p34w5" << "Anna" << "0612P34W5" << 129 << true;
    QTest::newRow("a blank inside lost") << s45 << "A B" << "1" << "AB" << "1" << 129 << false;
    QTest::newRow("another letter") << s45 << "Anna" << "1" << "Anne" << "1" << 129 << false;
    QTest::newRow("deleted") << s45 << "" << "" << "" << "" << 0 << true;
    QTest::newRow("not deleted") << s45 << "" << "" << "Anna" << "1" << 129 << false;
}

// What a location read back after a write whose answer was lost must hold
// for the write to count as made: what was written, as a phone keeps it.
void tst_phonebook_phone::heldAsWritten()
{
    QFETCH(int, model);
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QString, heldName);
    QFETCH(QString, heldNumber);
    QFETCH(int, heldType);
    PhoneModel = quint8(model);
    PbMaxNameLen[MemorySim] = 14;
    Modulo1::HeldPhonebookLocation held;
    if (!heldName.isEmpty() || !heldNumber.isEmpty())
        held.entry = Modulo1::PhonebookEntryAsStored(MemorySim, 5, QStringLiteral("005"), heldName, heldNumber);
    held.numberType = heldType;
    QTEST(Modulo1::PhoneHoldsPhonebookWrite(MemorySim, 5, held, name, number), "holds");
}

// A name never carries a control character to the phone: each line break
// (CR LF as one), tab or NUL goes as a blank, in the GSM form as in UCS-2;
// the phone and the program's table hold the same name.
void tst_phonebook_phone::writeNameWithoutControlCharacters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("held");
    QTest::newRow("line feed") << QStringLiteral("Line\nBreak") << QStringLiteral("AT+CPBW=3,\"0612\",129,\"Line Break\"")
                               << QStringLiteral("Line Break");
    QTest::newRow("CR LF, CR, tab, NUL") << QStringLiteral("A\r\nB\rC\tD") + QChar(0)
                                         << QStringLiteral("AT+CPBW=3,\"0612\",129,\"A B C D\"") << QStringLiteral("A B C D");
    QTest::newRow("VIP mark after a line break") << QStringLiteral("Anna\n!")
                                                 << QStringLiteral("AT+CPBW=3,\"0612\",129,\"Anna !\"") << QStringLiteral("Anna !");
    QTest::newRow("UCS-2") << QString::fromUtf8("\u0418\u0432\n\u0430\u043d")
                           << QStringLiteral("AT+CPBW=3,\"0612\",129,\"0418043200200430043D\"")
                           << QString::fromUtf8("\u0418\u0432 \u0430\u043d");
}

void tst_phonebook_phone::writeNameWithoutControlCharacters()
{
    QFETCH(QString, name);
    QFETCH(QString, command);
    QFETCH(QString, held);
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    QVERIFY(Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("3"), name, QStringLiteral("0612"), false, true));
    QCOMPARE(bench.lines().filter(QStringLiteral("AT+CPBW")), QStringList{command});
    const QString onPhone = bench.memory("SM").entries.value(3).name;
    QCOMPARE(onPhone, held);
    QVERIFY(std::none_of(onPhone.cbegin(), onPhone.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }));
    // The table shows what the phone holds (a VIP mark is one only at the
    // end of the name).
    QCOMPARE(Modulo1::NameWithGroupSuffix(Phonebooks[MemorySim][3].Nome, Phonebooks[MemorySim][3].Gruppo), held);
}

void tst_phonebook_phone::deleteEntry()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("SM").entries.insert(9, entry(QStringLiteral("1"), QStringLiteral("Gone!")));
    Phonebooks[MemorySim][9] = {QStringLiteral("009"), QStringLiteral("Gone"), QStringLiteral("1"), true, 1};

    QVERIFY(Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("9"), QString(), QString(), true, true));

    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=SM", "AT+CPBW=9"}));
    QVERIFY(!bench.memory("SM").entries.contains(9));
    const PhonebookEntry &e = Phonebooks[MemorySim][9];
    QVERIFY(e.Pos.isEmpty() && e.Nome.isEmpty() && e.Numero.isEmpty() && !e.VIP && e.Gruppo == 0);
    QCOMPARE(copies, 1);
}

// The row's location emptied on the handset since the read: the look finds
// it empty, nothing more is sent, the table frees it, and the automatic
// copy is written from the table as after a delete.
void tst_phonebook_phone::deleteOfAPlaceFoundEmpty()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    Phonebooks[MemorySim][9] = {QStringLiteral("009"), QStringLiteral("Gone"), QStringLiteral("1"), false, 0};

    QCOMPARE(Modulo1::DeleteShownPhonebookEntry(MemorySim, 9, true, true), Modulo1::ShownDelete::Deleted);

    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=SM", "AT+CPBR=9"}));
    QVERIFY(Phonebooks[MemorySim][9].Pos.isEmpty());
    QCOMPARE(copies, 1);
    QVERIFY(!WaitWindow::IsShown());
}

void tst_phonebook_phone::refusedSelectionWritesNothing()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("FD").offered = false;
    // The SIM is still selected from an earlier command.
    bench.memory("SM").entries.insert(3, entry(QStringLiteral("1"), QStringLiteral("Keep")));
    Phonebooks[MemoryFixedDialling][3] = {QStringLiteral("003"), QStringLiteral("Old"), QStringLiteral("9"), false, 0};

    QVERIFY(!Modulo1::WritePhonebookEntry(MemoryFixedDialling, QStringLiteral("3"), QString(), QString(), true, true));
    QVERIFY(!Modulo1::WritePhonebookEntry(MemoryFixedDialling, QStringLiteral("3"), QStringLiteral("New"), QStringLiteral("2"), true, true));

    QCOMPARE(bench.lines(), (QStringList{"AT+CPBS=FD", "AT+CPBS=FD"}));
    QCOMPARE(bench.memory("SM").entries.value(3).name, QStringLiteral("Keep"));
    QCOMPARE(Phonebooks[MemoryFixedDialling][3].Nome, QStringLiteral("Old"));
    QVERIFY(!WaitWindow::IsShown());
}

// What happens to the phone between two writes to its phone memory, and
// whether the program may take the memory as still selected: the second
// write lands in the phone memory all the same (the SIM keeps nothing of
// it), with the memory selected right before it.
using PhoneEvent = std::function<void(LinkFixture::PhoneOnLink &)>;

void tst_phonebook_phone::selectionTakenOnlyWhileProven_data()
{
    QTest::addColumn<bool>("inRun"); // both writes inside one run of commands
    QTest::addColumn<PhoneEvent>("between");
    QTest::addColumn<bool>("selectsAgain"); // else the run's last look proved it
    QTest::newRow("two operations, the handset restarted between, unseen")
        << false << PhoneEvent([](LinkFixture::PhoneOnLink &link) { link.phone.restart(); }) << true;
    QTest::newRow("two operations, the phone memory selected by the first")
        << false << PhoneEvent([](LinkFixture::PhoneOnLink &) {}) << true;
    QTest::newRow("a run, the link opened again to a phone that restarted")
        << true << PhoneEvent([](LinkFixture::PhoneOnLink &link) {
               Link::PortaChiudi();
               link.phone.restart();
               link.phone.setEcho(false);
               QVERIFY(link.open());
           }) << true;
    // The phone took the selection of the SIM, its answer lost on the way.
    QTest::newRow("a run, a selection whose answer was lost") << true << PhoneEvent([](LinkFixture::PhoneOnLink &link) {
        QObject::connect(&link.phone, &PhoneSim::Phone::lineReceived, &link.phone, [&link](const QByteArray &line) {
            if (line == "AT+CPBS=SM")
                LinkFixture::answerAfterTimeout(link.phone, TickMs);
        });
        QVERIFY(!Modulo1::SelectPhonebookStorage(QStringLiteral("SM")));
        QTRY_VERIFY(AtEngine::LateReplies() == 0);
        QCOMPARE(PhoneSim::phonebooksOf(link.phone).selected, QByteArray("SM"));
    }) << true;
    // The phone restarts as the look at another place reaches it: the look
    // meets silence, and the phone is back with the SIM selected (which
    // holds an entry there). The look selects the phone memory again and
    // looks once more: it finds the place free, and the write of the run
    // goes on in the memory it proved.
    QTest::newRow("a run, the handset restarted in a silence") << true << PhoneEvent([](LinkFixture::PhoneOnLink &link) {
        PhoneSim::phonebooksOf(link.phone).memory("SM").entries.insert(7, entry(QStringLiteral("+397"), QStringLiteral("Sim")));
        link.phone.restartAfter(0, TickMs);
        const qsizetype from = link.phone.receivedLines().size();
        const std::optional<Modulo1::HeldPhonebookLocation> held = Modulo1::ReadBackPhonebookLocation(MemoryPhone, 7);
        QVERIFY(held);
        QVERIFY(held->entry.Pos.isEmpty());
        QVERIFY(link.phone.receivedLines().mid(from).contains("AT+CPBS=ME"));
    }) << false;
}

void tst_phonebook_phone::selectionTakenOnlyWhileProven()
{
    QFETCH(bool, inRun);
    QFETCH(PhoneEvent, between);
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    std::optional<PhoneSelection::Run> run;
    if (inRun)
        run.emplace();
    QVERIFY(Modulo1::WritePhonebookEntry(MemoryPhone, QStringLiteral("5"), QStringLiteral("Anna"), QStringLiteral("+391"), false, true));
    between(bench.link);
    bench.sent.clear();

    QVERIFY(Modulo1::WritePhonebookEntry(MemoryPhone, QStringLiteral("6"), QStringLiteral("Bruno"), QStringLiteral("+392"), false, true));

    // Selected right before it, unless the run's look has just proved it.
    QFETCH(bool, selectsAgain);
    const QStringList write{"AT+CPBW=6,\"+392\",145,\"Bruno\""};
    QCOMPARE(bench.lines(), selectsAgain ? QStringList{"AT+CPBS=ME"} + write : write);
    QCOMPARE(bench.memory("ME").entries.value(6).name, QStringLiteral("Bruno"));
    QCOMPARE(bench.memory("ME").entries.value(5).name, QStringLiteral("Anna"));
    QVERIFY(!bench.memory("SM").entries.contains(5) && !bench.memory("SM").entries.contains(6));
    QCOMPARE(Phonebooks[MemoryPhone][6].Nome, QStringLiteral("Bruno"));
}

// A phone that gives a name back padded with blanks (to the length the
// memory takes) holds the entry all the same: a write whose answer was
// lost counts as made when its place reads back so, and a row deleted is
// the entry its place holds so.
void tst_phonebook_phone::paddedNameReadBackIsTheEntry_data()
{
    QTest::addColumn<bool>("deleting");
    QTest::newRow("a write whose answer was lost") << false;
    QTest::newRow("a delete, its look at the place") << true;
}

void tst_phonebook_phone::paddedNameReadBackIsTheEntry()
{
    QFETCH(bool, deleting);
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.link.phone.script("AT+CPBR=5", "\r\n+CPBR: 5,\"+391\",145,\"Anna Rossi    \"\r\n\r\nOK\r\n");
    if (deleting) {
        bench.memory("SM").entries.insert(5, entry(QStringLiteral("+391"), QStringLiteral("Anna Rossi")));
        Phonebooks[MemorySim][5] = {QStringLiteral("005"), QStringLiteral("Anna Rossi"), QStringLiteral("+391"), false, 0};
        QCOMPARE(Modulo1::DeleteShownPhonebookEntry(MemorySim, 5, false, true), Modulo1::ShownDelete::Deleted);
        QVERIFY(!bench.memory("SM").entries.contains(5));
        QVERIFY(Phonebooks[MemorySim][5].Pos.isEmpty());
    } else {
        // The phone makes the write; its answer comes after the time-out.
        QObject::connect(&bench.link.phone, &PhoneSim::Phone::lineReceived, &bench.link.phone, [&bench](const QByteArray &line) {
            if (line.startsWith("AT+CPBW=5,"))
                LinkFixture::answerAfterTimeout(bench.link.phone, TickMs);
        });
        QVERIFY(Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("5"), QStringLiteral("Anna Rossi"), QStringLiteral("+391"), false, true));
        QCOMPARE(bench.memory("SM").entries.value(5).name, QStringLiteral("Anna Rossi"));
        QCOMPARE(Phonebooks[MemorySim][5].Nome.trimmed(), QStringLiteral("Anna Rossi"));
        QVERIFY(!LostAnswers::AnyUnknown());
    }
    QVERIFY(bench.lines().contains(QStringLiteral("AT+CPBR=5")));
}

void tst_phonebook_phone::refusedWriteKeepsTheStore()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    Phonebooks[MemorySim][4] = {QStringLiteral("004"), QStringLiteral("Old"), QStringLiteral("9"), false, 0};
    // Longer than the SIM's 14 characters: the phone refuses it.
    QVERIFY(!Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("4"), QStringLiteral("A name far too long"), QStringLiteral("1"), true, true));
    QCOMPARE(Phonebooks[MemorySim][4].Nome, QStringLiteral("Old"));
    QCOMPARE(copies, 1); // written whether the phone accepted or not
    // A location the phone does not have.
    QVERIFY(!Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("251"), QStringLiteral("X"), QStringLiteral("1"), false, true));
}

void tst_phonebook_phone::writeWithoutSending()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    QVERIFY(Modulo1::WritePhonebookEntry(MemoryPhone, QStringLiteral("12"), QStringLiteral("Offline!"), QStringLiteral("3"), false, false));
    QVERIFY(bench.sent.isEmpty());
    QCOMPARE(Phonebooks[MemoryPhone][12].Nome, QStringLiteral("Offline"));
    QVERIFY(Phonebooks[MemoryPhone][12].VIP);
    QCOMPARE(copies, 0);
    QVERIFY(Modulo1::WritePhonebookEntry(MemoryPhone, QStringLiteral("12"), QString(), QString(), false, false));
    QVERIFY(Phonebooks[MemoryPhone][12].Pos.isEmpty());
    // Outside the table: true, the store untouched.
    QVERIFY(Modulo1::WritePhonebookEntry(MemoryPhone, QStringLiteral("300"), QStringLiteral("X"), QStringLiteral("3"), false, false));
    QVERIFY(bench.sent.isEmpty());
}

void tst_phonebook_phone::writeRefusesABadLocation()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    for (const QString &location : {QString(), QStringLiteral("1;+CPBW=2"), QStringLiteral("x"), QStringLiteral("-1"), QStringLiteral("1\r")}) {
        QVERIFY(!Modulo1::WritePhonebookEntry(MemorySim, location, QStringLiteral("A"), QStringLiteral("1"), true, true));
        QVERIFY(!Modulo1::WritePhonebookEntry(MemorySim, location, QStringLiteral("A"), QStringLiteral("1"), false, false));
    }
    QVERIFY(bench.sent.isEmpty());
    QVERIFY(!WaitWindow::IsShown());
}

void tst_phonebook_phone::nothingStartsInsideAnotherWait()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.link.phone.setReplyDelay(150); // well within the 300 ms silence limit
    Phonebooks[MemorySim][1] = {QStringLiteral("001"), QStringLiteral("Kept"), QStringLiteral("1"), false, 0};
    PbCapacity[MemorySim] = 250;
    bool wrote = true;
    // A handler that runs while the engine waits for another reply.
    QTimer::singleShot(50, [&] {
        Modulo1::ReadPhonebookMemory(MemorySim);
        Modulo1::ReadCallList(CallsDialled);
        wrote = Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("1"), QString(), QString(), false, true);
    });
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT"), 6, true), QStringLiteral("\r\nOK\r\n"));
    QVERIFY(!wrote);
    QCOMPARE(bench.lines(), QStringList{"AT"});
    QVERIFY(!PbLoaded[MemorySim]);
    QVERIFY(!CallListLoaded[CallsDialled]);
    QCOMPARE(Phonebooks[MemorySim][1].Nome, QStringLiteral("Kept"));
    QCOMPARE(int(PbCapacity[MemorySim]), 250);
}

QTEST_GUILESS_MAIN(tst_phonebook_phone)
#include "tst_phonebook_phone.moc"
