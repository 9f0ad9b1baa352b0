// Putting a phonebook into the phone, end to end against the simulated
// S45: the complete overwrite of the SIM, the phone memory and the address
// book (exact commands, time-outs, names within the limits, free locations
// deleted), the adding transfer (reads the phone first, next free
// locations, only-new, full memories and their reports), and what a
// refusal or a cut link in the middle leaves: the phone's memories are
// compared with the program's tables and with what was asked, and nothing
// the phone held is gone unless the overwrite was asked to replace it.

#include "phonebook_transfer_bench.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "addressbook/slot_transfer.h"
#include "files/import_export/phonebook_candidates.h"
#include "phonebook/group_suffixes.h"
#include "phonebook/numbers_for_phone.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_transfer.h"
#include "phonebook/phonebook_writer.h"
#include "platform/user_prompts.h"
#include "random_numbers.h"
#include "test_support.h"

#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

using LinkFixture::Kind;
using namespace TransferBench;

namespace {

constexpr int TickMs = 50;

QStringList deletes(int from, int to)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << QStringLiteral("AT+CPBW=%1").arg(n);
    return out;
}

AddressBookEntry contact(qint16 pos, const QString &last, const QString &first, const QString &home)
{
    AddressBookEntry c;
    c.Pos = pos;
    c.Cognome = last;
    c.Nome = first;
    c.NumCasa = home;
    return c;
}

} // namespace

class tst_phonebook_transfer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void helpers();
    void overwriteSim_data() { LinkFixture::addKindRows(); }
    void overwriteSim();
    void overwritePhoneMemoryCutsToItsLimits();
    void overwriteNeverLoadedMemorySendsNothing();
    void overwriteRefusedSelectionSendsNothing();
    void overwriteRefusalInTheMiddle();
    void overwriteCutLinkInTheMiddle();
    void overwriteCutLinkTellsEachEntryOnce();
    void overwriteCancelledTellsTheRestOnce();
    void overwriteAddressBookSkipsFreeElements();
    void overwriteAddressBookLeavesTheSimToBeSelectedAgain();
    void overwriteNamesTheContactsRefusedInUtf8();
    void overwriteSendsNoControlCharacter();

    void addAllReadsThePhoneFirst_data() { LinkFixture::addKindRows(); }
    void addAllReadsThePhoneFirst();
    void addOnlyNewPassesKnownNumbers();
    void addOnlyNewNamesANumberWrittenOtherwise();
    void addOnlyNewComparesLines_data();
    void addOnlyNewComparesLines();
    void randomNumbersThroughTheImportAndTheWriter();
    void addToFullMemory();
    void addDeclinedWhenTooFew();
    void addToEmptyPhoneMemoryStartsAtTwo();
    void addRefusalInTheMiddle();
    void addUsesEveryFreePlace();
    void addKeepsWhatItDidNotPut();
    void addCutLinkInTheMiddle();
    void addContactsToTheAddressBook();
    void addUsesEveryFreeSlot();
    void overwriteAddressBookCleansTheNumbers();

private:
    Prompts::ScriptedPrompts *prompts = nullptr;
};

void tst_phonebook_transfer::init()
{
    TestSupport::resetProgramState();
    LinkFixture::resetLinkLayer(TickMs);
    PhonebookStore::resetForTests();
    PhonebookHooks::resetForTests();
    AddressBookTable::resetForTests();
    HomePrefix = QStringLiteral("+39");
    prompts = new Prompts::ScriptedPrompts;
}

void tst_phonebook_transfer::cleanup()
{
    delete prompts;
    prompts = nullptr;
    PhonebookHooks::resetForTests();
}

void tst_phonebook_transfer::helpers()
{
    // Percentages in full ints, one element is all of it.
    QCOMPARE(PhonebookTransfer::progressPercent(0, 0), 100);
    QCOMPARE(PhonebookTransfer::progressPercent(400, 500), 80);
    QCOMPARE(PhonebookTransfer::progressPercent(499, 499), 100);
    // Group marks survive a cut name; no limit cuts nothing.
    QCOMPARE(PhonebookTransfer::nameWithinLimit(QStringLiteral("Alessandro Rossi"), 1, 14), QStringLiteral("Alessandro Ro!"));
    QCOMPARE(PhonebookTransfer::nameWithinLimit(QStringLiteral("Alessandro Rossi"), 0, 14), QStringLiteral("Alessandro Ros"));
    QCOMPARE(PhonebookTransfer::nameWithinLimit(QStringLiteral("Anna"), 1, 0), QStringLiteral("Anna!"));
    QCOMPARE(PhonebookTransfer::nameWithinLimit(QStringLiteral("Anna"), 0, 0), QStringLiteral("Anna"));
    // A character of the GSM extension table takes two places, as on the phone;
    // a name the GSM alphabet cannot hold goes as UCS-2 and counts characters.
    QCOMPARE(PhonebookTransfer::nameWithinLimit(QStringLiteral("[Rossi] {Anna}"), 0, 10), QStringLiteral("[Rossi] "));
    QCOMPARE(PhonebookTransfer::nameWithinLimit(QStringLiteral("Euro€€"), 1, 7), QStringLiteral("Euro€!"));
    QCOMPARE(PhonebookTransfer::nameWithinLimit(QStringLiteral("Иван €€"), 0, 6), QStringLiteral("Иван €"));
    // Only memories whose content the program holds are offered.
    QCOMPARE(int(PhonebookTransfer::overwritableMask()), 0);
    PbLoaded[MemoryPhone] = true;
    QCOMPARE(int(PhonebookTransfer::overwritableMask()), int(MaskPhone));
    AddressBookLoaded = true;
    QCOMPARE(int(PhonebookTransfer::overwritableMask()), int(MaskPhone | MaskAddressBook)); // the S45 keeps slots
}

void tst_phonebook_transfer::overwriteSim()
{
    QFETCH(Kind, kind);
    Bench bench(kind);
    QVERIFY(bench.link.open());
    auto &sim = bench.memory("SM");
    sim.capacity = 8;
    sim.entries.insert(2, simEntry(QStringLiteral("Old two"), QStringLiteral("222")));
    sim.entries.insert(8, simEntry(QStringLiteral("Old eight"), QStringLiteral("888")));
    PbLoaded[MemorySim] = true;
    PbLoaded[MemoryVipView] = true; // from a file
    PbCapacity[MemorySim] = 250;
    setEntry(MemorySim, 1, QStringLiteral("Anna"), QStringLiteral("+393471234567"));
    setEntry(MemorySim, 3, QStringLiteral("Alessandro Rossi"), QStringLiteral("0612345"), 1);
    setEntry(MemorySim, 4, QStringLiteral("Cafe, \"Bar\""), QStringLiteral("  112  "));
    setEntry(MemorySim, 9, QStringLiteral("Beyond the SIM"), QStringLiteral("999"));

    // Location 9 lies beyond the SIM's last: not sent, and told.
    QVERIFY(!Modulo1::SendPhonebookToPhone(MaskSim | MaskFixedDialling | MaskOwnNumbers));
    QCOMPARE(PhonebookTransfer::lastUnsentEntries(),
             QStringList{QStringLiteral("[%1 009] Beyond the SIM: 999 (beyond the phone's last location)")
                             .arg(PbMemoryNames.value(MemorySim))});

    QStringList expected{"AT+CPBS=SM", "AT+CPBR=?", "AT+CPBW=1,\"+393471234567\",145,\"Anna\"", "AT+CPBW=2",
                         "AT+CPBW=3,\"0612345\",129,\"Alessandro Ro!\"", "AT+CPBW=4,\"112\",129,\"Cafe\\2C \\22Bar\\22\""};
    expected << deletes(5, 8);
    QCOMPARE(bench.lines(), expected);
    QCOMPARE(bench.sent[0].timeout, 6);
    QCOMPARE(bench.sent[1].timeout, 6);
    for (int i = 2; i < bench.sent.size(); ++i)
        QCOMPARE(bench.sent[i].timeout, 10);
    // Each location named, and counted against the SIM's.
    QCOMPARE(bench.sent[2].waitMessage, QStringLiteral("Store [Anna] 1/8"));
    QCOMPARE(bench.sent[3].waitMessage, QStringLiteral("Store [empty] 2/8"));
    QCOMPARE(bench.sent.last().waitMessage, QStringLiteral("Store [empty] 8/8"));
    QVERIFY(!WaitWindow::IsShown());
    QVERIFY(PollAllowed);
    QCOMPARE(int(PbCapacity[MemorySim]), 8);
    QCOMPARE(int(PbMaxNameLen[MemorySim]), 14);
    // The phone is the store, as far as the SIM reaches.
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "Anna|+393471234567"},
                                                         {3, "Alessandro Ro!|0612345"},
                                                         {4, "Cafe, \"Bar\"|112"}}));
    QCOMPARE(PhonebookTransfer::lastRefusedWrites(), 0);
}

// Names with line breaks, a tab and a NUL in the program's table (from a
// file of another program): the complete overwrite sends a blank for each,
// the phone holds no control character, and every location is confirmed.
void tst_phonebook_transfer::overwriteSendsNoControlCharacter()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("SM").capacity = 4;
    PbLoaded[MemorySim] = true;
    setEntry(MemorySim, 1, QStringLiteral("Line\nBreak"), QStringLiteral("+393331234567"));
    setEntry(MemorySim, 2, QStringLiteral("Tab\tCR\r\nLF and"), QStringLiteral("0612"), 1);
    setEntry(MemorySim, 3, QString::fromUtf8("Zo\u00eb\n") + QChar(0), QStringLiteral("0613"));
    // The SIM's 14 places count the name as it goes: CR LF is one blank;
    // the blanks a name would end in do not go.
    setEntry(MemorySim, 4, QStringLiteral("Alessandro\r\nRo"), QStringLiteral("0614"), 1);

    QVERIFY(Modulo1::SendPhonebookToPhone(MaskSim));

    QCOMPARE(bench.linesStartingWith(QStringLiteral("AT+CPBW")),
             (QStringList{"AT+CPBW=1,\"+393331234567\",145,\"Line Break\"", "AT+CPBW=2,\"0612\",129,\"Tab CR LF and!\"",
                          "AT+CPBW=3,\"0613\",129,\"005A006F00EB\"",
                          "AT+CPBW=4,\"0614\",129,\"Alessandro Ro!\""}));
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "Line Break|+393331234567"}, {2, "Tab CR LF and!|0612"},
                                                         {3, QString::fromUtf8("Zo\u00eb|0613")},
                                                         {4, "Alessandro Ro!|0614"}}));
    QCOMPARE(PhonebookTransfer::lastRefusedWrites(), 0);
    QVERIFY(PhonebookTransfer::lastUnsentEntries().isEmpty());
}

void tst_phonebook_transfer::overwritePhoneMemoryCutsToItsLimits()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    auto &me = bench.memory("ME");
    me.capacity = 3;
    me.maxNameLen = 16;
    me.entries.insert(3, simEntry(QStringLiteral("Old"), QStringLiteral("3")));
    PbLoaded[MemoryPhone] = true;
    PbCapacity[MemoryPhone] = 3;
    setEntry(MemoryPhone, 1, QStringLiteral("A name far longer than sixteen"), QStringLiteral("0299"), 2);
    setEntry(MemoryPhone, 2, QStringLiteral("Short"), QStringLiteral("+4930"));

    QVERIFY(Modulo1::SendPhonebookToPhone(MaskPhone));

    QCOMPARE(bench.lines().mid(0, 2), (QStringList{"AT+CPBS=ME", "AT+CPBR=?"}));
    const QString suffix = QString(Modulo1::GroupSuffixChar(2));
    QCOMPARE(bench.phoneBook("ME"), (QMap<int, QString>{{1, "A name far long" + suffix + "|0299"}, {2, "Short|+4930"}}));
}

void tst_phonebook_transfer::overwriteNeverLoadedMemorySendsNothing()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("ME").entries.insert(1, simEntry(QStringLiteral("Keep me"), QStringLiteral("1")));
    PbLoaded[MemorySim] = true; // only the SIM came from the file

    QVERIFY(!Modulo1::SendPhonebookToPhone(MaskPhone));

    QVERIFY(bench.linesStartingWith(QStringLiteral("AT+CPBW")).isEmpty());
    QCOMPARE(bench.phoneBook("ME"), (QMap<int, QString>{{1, "Keep me|1"}}));
    QVERIFY(PollAllowed);
}

void tst_phonebook_transfer::overwriteRefusedSelectionSendsNothing()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("ME").offered = false;
    bench.memory("SM").entries.insert(1, simEntry(QStringLiteral("SIM one"), QStringLiteral("1")));
    PbLoaded[MemoryPhone] = true; // an empty phone memory from a file

    QVERIFY(!Modulo1::SendPhonebookToPhone(MaskPhone));

    QCOMPARE(bench.lines(), QStringList{"AT+CPBS=ME"});
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "SIM one|1"}}));
}

void tst_phonebook_transfer::overwriteRefusalInTheMiddle()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    auto &sim = bench.memory("SM");
    sim.capacity = 5;
    sim.entries.insert(3, simEntry(QStringLiteral("Phone three"), QStringLiteral("333")));
    PbLoaded[MemorySim] = true;
    for (int n = 1; n <= 5; ++n)
        setEntry(MemorySim, n, QStringLiteral("New %1").arg(n), QStringLiteral("10%1").arg(n));
    bench.link.phone.script("AT+CPBW=3,", "\r\n+CME ERROR: 100\r\n", 1, PhoneSim::Phone::Match::Prefix);

    QVERIFY(!Modulo1::SendPhonebookToPhone(MaskSim));

    // Counted, and every other location still written; the refused
    // location read back: the table shows what the phone kept there.
    QCOMPARE(PhonebookTransfer::lastRefusedWrites(), 1);
    QCOMPARE(bench.linesStartingWith(QStringLiteral("AT+CPBW")).size(), 5);
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "New 1|101"}, {2, "New 2|102"}, {3, "Phone three|333"},
                                                         {4, "New 4|104"}, {5, "New 5|105"}}));
    QCOMPARE(tableOf(MemorySim), bench.phoneBook("SM"));
    QVERIFY(PbLoaded[MemorySim]);
    QVERIFY(!WaitWindow::IsShown());
    QVERIFY(PollAllowed);
}

void tst_phonebook_transfer::overwriteCutLinkInTheMiddle()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    auto &sim = bench.memory("SM");
    sim.capacity = 6;
    for (int n = 1; n <= 6; ++n)
        sim.entries.insert(n, simEntry(QStringLiteral("Phone %1").arg(n), QStringLiteral("90%1").arg(n)));
    PbLoaded[MemorySim] = true;
    PbLoaded[MemoryPhone] = true;
    setEntry(MemorySim, 1, QStringLiteral("New 1"), QStringLiteral("101"));
    setEntry(MemorySim, 2, QStringLiteral("New 2"), QStringLiteral("102"));
    bench.memory("ME").entries.insert(1, simEntry(QStringLiteral("Phone memory"), QStringLiteral("1")));
    bench.cutOn(QStringLiteral("AT+CPBW=3"), 1);

    QVERIFY(!Modulo1::SendPhonebookToPhone(MaskSim | MaskPhone));

    // Written up to the cut (location 3, to be emptied as asked, went
    // before the line did); nothing after it, the phone memory untouched.
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "New 1|101"}, {2, "New 2|102"},
                                                         {4, "Phone 4|904"}, {5, "Phone 5|905"}, {6, "Phone 6|906"}}));
    QCOMPARE(bench.phoneBook("ME"), (QMap<int, QString>{{1, "Phone memory|1"}}));
    QVERIFY(bench.linesStartingWith(QStringLiteral("AT+CPBW=4")).isEmpty());
    QVERIFY(bench.linesStartingWith(QStringLiteral("AT+CPBS=ME")).isEmpty());
    QVERIFY(!WaitWindow::IsShown());
    QVERIFY(PollAllowed);
}

void tst_phonebook_transfer::overwriteCutLinkTellsEachEntryOnce()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("SM").capacity = 4;
    PbLoaded[MemorySim] = true;
    setEntry(MemorySim, 1, QStringLiteral("New 1"), QStringLiteral("101"));
    setEntry(MemorySim, 2, QStringLiteral("New 2"), QStringLiteral("102"));
    setEntry(MemorySim, 3, QStringLiteral("New 3"), QStringLiteral("103"));
    setEntry(MemorySim, 9, QStringLiteral("Beyond the SIM"), QStringLiteral("999"));
    bench.cutOn(QStringLiteral("AT+CPBW=2"), 1);

    QVERIFY(!Modulo1::SendPhonebookToPhone(MaskSim));

    // The entry beyond the SIM's last location is told once, as such;
    // then those the cut kept from the phone. Location 2's write reached
    // the phone before the line went: not "unsent", but of unknown outcome,
    // named in the one failure text, and the SIM is to be read again.
    const QString sim = PbMemoryNames.value(MemorySim);
    QCOMPARE(bench.phoneBook("SM").value(2), QStringLiteral("New 2|102"));
    QCOMPARE(PhonebookTransfer::lastUnsentEntries(),
             (QStringList{QStringLiteral("[%1 009] Beyond the SIM: 999 (beyond the phone's last location)").arg(sim),
                          QStringLiteral("[%1 003] New 3: 103").arg(sim)}));
    QVERIFY(prompts->messages().isEmpty());
    // Cut short: how many of its entries the phone took, never that it
    // could not be sent.
    QCOMPARE(PhonebookTransfer::failureText(),
             Txt(252).arg(1).arg(4) + QStringLiteral("\r\n\r\n") + Txt(883)
                 + QStringLiteral("\r\n[%1 009] Beyond the SIM: 999 (beyond the phone's last location)"
                                  "\r\n[%1 003] New 3: 103\r\n\r\n").arg(sim)
                 + Txt(4) + QStringLiteral("\r\n[%1 002] New 2: 102\r\n").arg(sim) + Txt(963) + u' ' + Txt(964)
                 + QStringLiteral("\n\n") + Txt(894));
    QVERIFY(!PbLoaded[MemorySim] && PbIncomplete[MemorySim]);
}

// Cancel pressed while the phone leaves location 2's write unanswered:
// location 2 is read back (the phone did not take it), and it and the
// locations after it are told once as not put into the phone, because the
// user cancelled, none of them as refused, in the one failure text; the
// phone memory is not touched, and the table shows what the SIM holds at 2.
void tst_phonebook_transfer::overwriteCancelledTellsTheRestOnce()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("SM").capacity = 4;
    PbLoaded[MemorySim] = true;
    PbLoaded[MemoryPhone] = true;
    for (int n = 1; n <= 4; ++n)
        setEntry(MemorySim, n, QStringLiteral("New %1").arg(n), QStringLiteral("10%1").arg(n));
    bench.memory("ME").entries.insert(1, simEntry(QStringLiteral("Phone memory"), QStringLiteral("1")));
    bench.link.phone.script("AT+CPBW=2,", QByteArray(), 1, PhoneSim::Phone::Match::Prefix);
    QObject::connect(&bench.link.phone, &PhoneSim::Phone::lineReceived, &bench.link.phone, [&bench](const QByteArray &line) {
        if (line.startsWith("AT+CPBW=2,"))
            pressCancelWhenOffered(&bench.link.phone);
    });

    QVERIFY(!Modulo1::SendPhonebookToPhone(MaskSim | MaskPhone));

    QVERIFY(bench.linesStartingWith(QStringLiteral("AT+CPBW=3")).isEmpty());
    QVERIFY(bench.linesStartingWith(QStringLiteral("AT+CPBS=ME")).isEmpty());
    QCOMPARE(bench.phoneBook("ME"), (QMap<int, QString>{{1, "Phone memory|1"}}));
    QCOMPARE(PhonebookTransfer::lastRefusedWrites(), 0);
    const QString sim = PbMemoryNames.value(MemorySim);
    QCOMPARE(PhonebookTransfer::lastUnsentEntries(),
             (QStringList{QStringLiteral("[%1 002] New 2: 102").arg(sim), QStringLiteral("[%1 003] New 3: 103").arg(sim),
                          QStringLiteral("[%1 004] New 4: 104").arg(sim)}));
    QCOMPARE(PhonebookTransfer::failureText(), Txt(252).arg(1).arg(4) + QStringLiteral("\r\n\r\n") + Txt(883)
                                                   + QStringLiteral("\r\n[%1 002] New 2: 102\r\n[%1 003] New 3: 103"
                                                                    "\r\n[%1 004] New 4: 104\n\n").arg(sim)
                                                   + Txt(893));
    QVERIFY(prompts->messages().isEmpty());
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "New 1|101"}}));
    QVERIFY(Phonebooks[MemorySim][2].Pos.isEmpty());
    QVERIFY(!WaitWindow::IsShown());
    QVERIFY(PollAllowed);
}

void tst_phonebook_transfer::overwriteAddressBookSkipsFreeElements()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    Modulo1::InitGroupNames();
    AddressBookLoaded = true;
    AddressBook = {FreeAddressBookEntry(), contact(3, QStringLiteral("Rossi"), QStringLiteral("Anna"), QStringLiteral("0612345"))};
    AddressBook[1].Luid = QStringLiteral("12");

    QVERIFY(Modulo1::SendPhonebookToPhone(MaskAddressBook));

    const QStringList lines = bench.lines();
    QCOMPARE(lines.first(), QStringLiteral("AT^SPBS=ME"));
    QVERIFY(bench.linesStartingWith(QStringLiteral("AT^SBNW=\"vcf\",-1")).isEmpty());
    QCOMPARE(bench.linesStartingWith(QStringLiteral("AT^SBNW=\"vcf\",3,1,")).size(), 1);
    QVERIFY(bench.contactSlots().cards.value(3).contains("Rossi"));
    QCOMPARE(bench.contactSlots().cards.size(), 1);
    QVERIFY(AddressBook[1].Luid.isEmpty());
    QVERIFY(!WaitWindow::IsShown());
}

// The SIM and the address book overwritten: the address book's AT^SPBS=ME
// may have moved the phone's selection, so the next write into the SIM
// selects it again before anything else.
void tst_phonebook_transfer::overwriteAddressBookLeavesTheSimToBeSelectedAgain()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    Modulo1::InitGroupNames();
    bench.memory("SM").capacity = 2;
    PbLoaded[MemorySim] = true;
    setEntry(MemorySim, 1, QStringLiteral("Anna"), QStringLiteral("+393471234567"));
    AddressBookLoaded = true;
    AddressBook = {contact(3, QStringLiteral("Rossi"), QStringLiteral("Anna"), QStringLiteral("0612345"))};
    QVERIFY(Modulo1::SendPhonebookToPhone(MaskSim | MaskAddressBook));
    QVERIFY(bench.lines().contains(QStringLiteral("AT^SPBS=ME")));
    QCOMPARE(bench.lines().first(), QStringLiteral("AT+CPBS=SM"));
    bench.sent.clear();

    QVERIFY(Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("2"), QStringLiteral("Bruno"), QStringLiteral("+392"), false, true));

    QVERIFY(!bench.lines().isEmpty());
    QCOMPARE(bench.lines().first(), QStringLiteral("AT+CPBS=SM"));
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "Anna|+393471234567"}, {2, "Bruno|+392"}}));
}

// A phone that refuses cards in UTF-8: the contacts whose names it cannot
// take in its code page are named, with why and which characters; the
// contact of Latin text is written.
void tst_phonebook_transfer::overwriteNamesTheContactsRefusedInUtf8()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    Modulo1::InitGroupNames();
    AddressBookLoaded = true;
    bench.contactSlots().refuseUtf8Cards = true;
    AddressBook = {FreeAddressBookEntry(), contact(3, QStringLiteral("Rossi"), QString::fromUtf8("Fran\u00e7ois"), QStringLiteral("0612345")),
                   contact(4, QString::fromUtf8("\u0401\u043b\u043a\u0438\u043d"), QStringLiteral("Anna"), QStringLiteral("0612346"))};

    QVERIFY(!Modulo1::SendPhonebookToPhone(MaskAddressBook));

    QCOMPARE(PhonebookTransfer::lastUnsentEntries(),
             QStringList{u'[' + Txt(131) + QStringLiteral("] ") + QString::fromUtf8("\u0401\u043b\u043a\u0438\u043d Anna (")
                         + Txt(975).arg(QString::fromUtf8("\u0401 \u043b \u043a \u0438 \u043d")) + u')'});
    QVERIFY(bench.contactSlots().cards.value(3).contains("N:Rossi;Fran\xe7ois\r\n"));
    QVERIFY(!bench.contactSlots().cards.contains(4));
}

void tst_phonebook_transfer::addAllReadsThePhoneFirst()
{
    QFETCH(Kind, kind);
    Bench bench(kind);
    QVERIFY(bench.link.open());
    auto &sim = bench.memory("SM");
    sim.capacity = 10;
    sim.entries.insert(1, simEntry(QStringLiteral("Phone one"), QStringLiteral("111")));
    sim.entries.insert(2, simEntry(QStringLiteral("Phone two"), QStringLiteral("222")));
    sim.entries.insert(4, simEntry(QStringLiteral("Phone four"), QStringLiteral("444")));
    // From a file: its locations say nothing of the phone's.
    PbLoaded[MemorySim] = true;
    PbCapacity[MemorySim] = 10;
    setEntry(MemorySim, 1, QStringLiteral("File one"), QStringLiteral("+39061"), 1);
    setEntry(MemorySim, 2, QStringLiteral("File two"), QStringLiteral("062"));

    QVERIFY(Modulo1::TransferPhonebook(MaskSim, false));

    QCOMPARE(bench.lines().mid(0, 7), (QStringList{"AT+CPBS=SM", "AT+CPBS?", "AT+CPBR=?", "AT+CSCS=?", "AT+CSCS=\"UCS2\"",
                                                   "AT+CPBR=1,10", "AT+CSCS=\"GSM\""}));
    // The next free locations; the VIP mark stays behind.
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "Phone one|111"}, {2, "Phone two|222"}, {3, "File one|+39061"},
                                                         {4, "Phone four|444"}, {5, "File two|062"}}));
    QCOMPARE(tableOf(MemorySim), bench.phoneBook("SM"));
    QCOMPARE(prompts->messages(), QStringList{"Added numbers: 2 of 2."});
    // Each place looked at right before its write; no range read of the
    // memory beside the transfer's own full read.
    QCOMPARE(writesNotLookedAt(bench.lines()), QStringList());
    QCOMPARE(bench.lines().filter(QRegularExpression(QStringLiteral("^AT\\+CPBR=\\d+,"))), QStringList{"AT+CPBR=1,10"});
    QVERIFY(PollAllowed);
}

void tst_phonebook_transfer::addOnlyNewPassesKnownNumbers()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    auto &sim = bench.memory("SM");
    sim.capacity = 10;
    sim.entries.insert(1, simEntry(QStringLiteral("Anna"), QStringLiteral("+393471234567")));
    PbLoaded[MemorySim] = true;
    setEntry(MemorySim, 1, QStringLiteral("Anna again"), QStringLiteral("347 1234567")); // without the country code
    setEntry(MemorySim, 2, QStringLiteral("Bob"), QStringLiteral("555"));

    QVERIFY(Modulo1::TransferPhonebook(MaskSim, true));
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "Anna|+393471234567"}, {2, "Bob|555"}}));
    // The entry passed over is named, with the name the phone has for it.
    QCOMPARE(prompts->messages(),
             QStringList{QStringLiteral("Added numbers: 1 of 1 new.\r\n\r\n"
                                        "Not added, as the phone holds them already (an entry by its number, a contact by its name):\r\n"
                                        "[%1] Anna again: 347 1234567 (on the phone as \u201cAnna\u201d)")
                             .arg(PbMemoryNames.value(MemorySim))});

    // Everything is there now.
    prompts->shown.clear();
    QVERIFY(Modulo1::TransferPhonebook(MaskSim, true));
    QCOMPARE(prompts->messages(), QStringList{"There are no new numbers in the selected phonebook."});
}

// The file's number written with spaces, the phone's without: passed over
// as the same number, and named with the name the phone has for it.
void tst_phonebook_transfer::addOnlyNewNamesANumberWrittenOtherwise()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    auto &sim = bench.memory("SM");
    sim.capacity = 10;
    sim.entries.insert(1, simEntry(QStringLiteral("Anna"), QStringLiteral("+393471234567")));
    PbLoaded[MemorySim] = true;
    setEntry(MemorySim, 1, QStringLiteral("Anna Rossi"), QStringLiteral("+39 347 123 4567"));

    QVERIFY(Modulo1::TransferPhonebook(MaskSim, true));

    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "Anna|+393471234567"}}));
    QCOMPARE(prompts->messages().size(), 1);
    const QString told = prompts->messages().first();
    QVERIFY2(told.startsWith(Txt(442)), qPrintable(told));
    QVERIFY2(told.contains(Txt(214) + QStringLiteral("\r\n[%1] Anna Rossi: +39 347 123 4567 (on the phone as \u201cAnna\u201d)")
                                          .arg(PbMemoryNames.value(MemorySim))),
             qPrintable(told));
}

// "Add only new numbers" against a SIM that holds numbers of other
// countries: an entry is passed over only when its number rings a line
// the SIM holds (the same country code and national number, a number
// without a country code read in the user's own country; with no home
// prefix, only the same national number), never for its last digits, and
// named with the name the phone has for it.
void tst_phonebook_transfer::addOnlyNewComparesLines_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("passedOver");
    const QStringList added{"Brescia|0301234567", "Flowers US|8003569377", "London|02079460000", "Hans Berg|+49612345678"};
    QTest::newRow("home +39") << QStringLiteral("+39") << added
                              << QStringList{"Roma again: +39 06 1234 5678 (on the phone as \u201cUfficio Roma\u201d)",
                                             "Berlin again: 0049 30 1234567 (on the phone as \u201cBerlin\u201d)"};
    QTest::newRow("no home prefix") << QString() << (QStringList(added) << "Roma again|+390612345678")
                                    << QStringList{"Berlin again: 0049 30 1234567 (on the phone as \u201cBerlin\u201d)"};
}

void tst_phonebook_transfer::addOnlyNewComparesLines()
{
    QFETCH(QString, prefix);
    QFETCH(QStringList, added);
    QFETCH(QStringList, passedOver);
    HomePrefix = prefix;
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    auto &sim = bench.memory("SM");
    sim.capacity = 12;
    const QStringList held{"Berlin|+49301234567", "Free DE|08003569377", "UK|+442079460000",
                           "Ufficio Roma|0612345678", "Paris|+33612345678", "Madrid|+34612345678"};
    for (int n = 0; n < held.size(); ++n)
        sim.entries.insert(n + 1, simEntry(held.at(n).section(u'|', 0, 0), held.at(n).section(u'|', 1)));
    PbLoaded[MemorySim] = true;
    const QStringList file{"Brescia|030 1234567", "Flowers US|(800) FLOWERS", "London|020 7946 0000",
                           "Hans Berg|+49 612 345678", "Roma again|+39 06 1234 5678", "Berlin again|0049 30 1234567"};
    for (int n = 0; n < file.size(); ++n)
        setEntry(MemorySim, n + 1, file.at(n).section(u'|', 0, 0), file.at(n).section(u'|', 1));

    QVERIFY(Modulo1::TransferPhonebook(MaskSim, true));

    QMap<int, QString> expected;
    for (int n = 0; n < held.size(); ++n)
        expected.insert(n + 1, held.at(n));
    for (int n = 0; n < added.size(); ++n)
        expected.insert(held.size() + n + 1, added.at(n));
    QCOMPARE(bench.phoneBook("SM"), expected);
    QCOMPARE(prompts->messages().size(), 1);
    const QString told = prompts->messages().first();
    QVERIFY2(told.startsWith(QStringLiteral("Added numbers: %1 of %1 new.").arg(added.size())), qPrintable(told));
    QStringList lines;
    for (const QString &line : passedOver)
        lines << u'[' + PbMemoryNames.value(MemorySim) + QStringLiteral("] ") + line;
    QVERIFY2(told.endsWith(Txt(214) + QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n"))), qPrintable(told));
    // Nothing is said to be held as Ufficio Roma but its own line.
    QCOMPARE(told.count(QStringLiteral("Ufficio Roma")), prefix.isEmpty() ? 0 : 1);
}

// Random texts (each from its own seed, named when it fails) read by the
// LDIF import, then written by the phonebook writer onto the simulated SIM:
// each listed number is the number cleaned, cleaning it again changes
// nothing, and the wire and the SIM carry it exactly as listed.
void tst_phonebook_transfer::randomNumbersThroughTheImportAndTheWriter()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    auto &sim = bench.memory("SM");
    sim.capacity = 250;
    sim.maxNumberLen = 20;
    QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
    constexpr quint32 FirstSeed = 9410000;
    constexpr int Texts = 400;
    QByteArray ldif;
    for (int n = 0; n < Texts; ++n)
        ldif += "dn: cn=r" + QByteArray::number(n) + "\ncn: r" + QByteArray::number(n) + "\ntelephonenumber:: "
            + RandomNumbers::text(FirstSeed + quint32(n), 6).toUtf8().toBase64() + "\n\n";
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("random.ldif")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ldif);
    file.close();

    const ImportExport::PhonebookCandidates listed = ImportExport::readPhonebookLdif(file.fileName());
    QVERIFY(listed.ok);
    int location = 0;
    for (const ImportExport::PhonebookCandidate &row : listed.rows) {
        const quint32 seed = FirstSeed + row.name.mid(1).toUInt();
        const QString written = RandomNumbers::text(seed, 6);
        const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(written);
        const QString told = QStringLiteral("seed %1: \"%2\" listed as \"%3\"").arg(seed).arg(written, row.number);
        // (A number longer than a memory holds starts unticked too.)
        QVERIFY2(row.number == cleaned.number && (!cleaned.refused() || !row.valid), qPrintable(told));
        if (!row.valid || row.number.size() > 20)
            continue;
        const Modulo1::NumberForPhone again = Modulo1::CleanNumberForPhone(row.number);
        QVERIFY2(again.number == row.number && again.note.isEmpty() && !again.refused(), qPrintable(told));
        bench.sent.clear();
        ++location;
        QVERIFY2(Modulo1::WritePhonebookEntry(MemorySim, QString::number(location), row.name, row.number, false, true),
                 qPrintable(told));
        const QStringList writes = bench.linesStartingWith(QStringLiteral("AT+CPBW="));
        QVERIFY2(writes.size() == 1
                     && writes.first().startsWith(QStringLiteral("AT+CPBW=%1,\"%2\",").arg(location).arg(row.number)),
                 qPrintable(told + u' ' + writes.join(u' ')));
        QVERIFY2(bench.phoneBook("SM").value(location) == row.name + u'|' + row.number, qPrintable(told));
    }
    // The texts tried numbers the SIM holds, not only refusals.
    QVERIFY2(location > 100, qPrintable(QString::number(location)));
}

void tst_phonebook_transfer::addToFullMemory()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    auto &sim = bench.memory("SM");
    sim.capacity = 2;
    sim.entries.insert(1, simEntry(QStringLiteral("One"), QStringLiteral("1")));
    sim.entries.insert(2, simEntry(QStringLiteral("Two"), QStringLiteral("2")));
    PbLoaded[MemorySim] = true;
    setEntry(MemorySim, 1, QStringLiteral("New"), QStringLiteral("3"));

    QVERIFY(!Modulo1::TransferPhonebook(MaskSim, false));
    QCOMPARE(prompts->messages(), QStringList{"Unable to send numbers. Phonebook full."});
    QVERIFY(bench.linesStartingWith(QStringLiteral("AT+CPBW")).isEmpty());

    // Only new: no space check, the report says none fitted. The store now
    // holds the phone's content, so the file's entry is given again; not
    // put, it finds no place in the table either, and is named so.
    prompts->shown.clear();
    setEntry(MemorySim, 3, QStringLiteral("New"), QStringLiteral("3"));
    PbLoaded[MemorySim] = true;
    QVERIFY(Modulo1::TransferPhonebook(MaskSim, true));
    QCOMPARE(prompts->messages(),
             (QStringList{Txt(447).arg(PbMemoryNames.value(MemorySim)) + QStringLiteral("\r\nNew  3"),
                          "Unable to add all numbers. Phonebook full.\r\nAdded numbers: 0 of 1 new.\r\n\r\n"
                          "These entries were not put into the phone:\r\n[SIM] New: 3"}));
    QVERIFY(bench.linesStartingWith(QStringLiteral("AT+CPBW")).isEmpty());
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "One|1"}, {2, "Two|2"}}));
}

void tst_phonebook_transfer::addDeclinedWhenTooFew()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    auto &sim = bench.memory("SM");
    sim.capacity = 3;
    sim.entries.insert(1, simEntry(QStringLiteral("One"), QStringLiteral("1")));
    PbLoaded[MemorySim] = true;
    for (int n = 1; n <= 3; ++n)
        setEntry(MemorySim, n, QStringLiteral("New %1").arg(n), QStringLiteral("5%1").arg(n));

    prompts->answers = {Prompts::No};
    QVERIFY(!Modulo1::TransferPhonebook(MaskSim, false));
    QCOMPARE(prompts->messages(), QStringList{"There's not enough memory available in the phonebook. I send only the first 2 numbers of 3."});
    QVERIFY(bench.linesStartingWith(QStringLiteral("AT+CPBW")).isEmpty());

    // Yes fills the free locations and says not all fitted, naming the one left out.
    prompts->shown.clear();
    for (int n = 1; n <= 3; ++n)
        setEntry(MemorySim, n, QStringLiteral("New %1").arg(n), QStringLiteral("5%1").arg(n));
    prompts->answers = {Prompts::Yes};
    QVERIFY(Modulo1::TransferPhonebook(MaskSim, false));
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "One|1"}, {2, "New 1|51"}, {3, "New 2|52"}}));
    QCOMPARE(prompts->messages().last(), QStringLiteral("Unable to add all numbers. Phonebook full.\r\nAdded numbers: 2 of 3.\r\n\r\n"
                                                        "These entries were not put into the phone:\r\n[SIM] New 3: 53"));
}

void tst_phonebook_transfer::addToEmptyPhoneMemoryStartsAtTwo()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    bench.memory("ME").capacity = 5;
    PbLoaded[MemoryPhone] = true;
    setEntry(MemoryPhone, 1, QStringLiteral("Only"), QStringLiteral("77"));

    QVERIFY(Modulo1::TransferPhonebook(MaskPhone, false));
    QCOMPARE(bench.phoneBook("ME"), (QMap<int, QString>{{2, "Only|77"}}));
}

void tst_phonebook_transfer::addRefusalInTheMiddle()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    auto &sim = bench.memory("SM");
    sim.capacity = 10;
    sim.entries.insert(1, simEntry(QStringLiteral("Keep"), QStringLiteral("1")));
    PbLoaded[MemorySim] = true;
    for (int n = 1; n <= 3; ++n)
        setEntry(MemorySim, n, QStringLiteral("New %1").arg(n), QStringLiteral("5%1").arg(n));
    bench.link.phone.script("AT+CPBW=3,", "\r\n+CME ERROR: 100\r\n", 1, PhoneSim::Phone::Match::Prefix);

    QVERIFY(!Modulo1::TransferPhonebook(MaskSim, false));

    // The refused entry is told by name, and why as far as the program can
    // tell (the phone gives no reason); the next one is added all the same,
    // at the place the refused one left free.
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "Keep|1"}, {2, "New 1|51"}, {3, "New 3|53"}}));
    QCOMPARE(tableOf(MemorySim), bench.phoneBook("SM"));
    QCOMPARE(PhonebookTransfer::lastRefusedWrites(), 1);
    QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Added numbers: 2 of 3.\r\n\r\n"
                                                             "These entries were not put into the phone:\r\n"
                                                             "[%1] New 2: 52 (the phone refused it)")
                                                  .arg(PbMemoryNames.value(MemorySim))});
    QVERIFY(!WaitWindow::IsShown());
    QVERIFY(PollAllowed);
}

// A SIM with fewer free places than entries, some entries refused (one by
// the number rules, before anything is sent; one too long for the memory
// and one at random, by the phone): every free place takes an entry, a
// place whose write did not go taking the next; "full" is said only when
// no place is left, and the counts are true. Then "Add only new numbers"
// with the memory full says so; with a place freed on the handset, it
// fills it and says nothing of "full".
void tst_phonebook_transfer::addUsesEveryFreePlace()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    auto &phoneSim = bench.memory("SM");
    fillMemory(phoneSim, {{2, "Two|0602"}, {5, "Five|0605"}, {7, "Seven|0607"}, {9, "Nine|0609"}});
    PbLoaded[MemorySim] = true;
    const QString local = QStringLiteral("tel:7042;phone-context=example.com");
    const QString tooLong = QStringLiteral("0612345678901234567890123");
    const QList<QPair<QString, QString>> entries = {{"A", "071"},    {"Local", local},  {"B", "073"}, {"Refused", "074"},
                                                    {"C", "075"},    {"Long", tooLong}, {"D", "076"}, {"E", "077"},
                                                    {"F", "078"},    {"G", "079"}};
    for (int n = 0; n < entries.size(); ++n)
        setEntry(MemorySim, n + 1, entries[n].first, entries[n].second);
    // The phone refuses the write of "Refused", at place 4.
    bench.link.phone.script("AT+CPBW=4,", "\r\n+CME ERROR: 100\r\n", 1, PhoneSim::Phone::Match::Prefix);
    prompts->answers = {Prompts::Yes};

    QVERIFY(!Modulo1::TransferPhonebook(MaskSim, false));

    // Asked first: six places for ten entries.
    QCOMPARE(prompts->messages().first(),
             QStringLiteral("There's not enough memory available in the phonebook. I send only the first 6 numbers of 10."));
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "A|071"}, {2, "Two|0602"}, {3, "B|073"}, {4, "C|075"},
                                                         {5, "Five|0605"}, {6, "D|076"}, {7, "Seven|0607"}, {8, "E|077"},
                                                         {9, "Nine|0609"}, {10, "F|078"}}));
    QCOMPARE(tableOf(MemorySim), bench.phoneBook("SM"));
    QCOMPARE(PhonebookTransfer::lastRefusedWrites(), 3);
    const QString sim = PbMemoryNames.value(MemorySim);
    QCOMPARE(prompts->messages().last(),
             QStringLiteral("Unable to add all numbers. Phonebook full.\r\nAdded numbers: 6 of 10.\r\n\r\n"
                            "These entries were not put into the phone:\r\n[%1] Local: %2 (%3)\r\n"
                            "[%1] Refused: 074 (the phone refused it)\r\n"
                            "[%1] Long: %4 (the number has 25 characters, this phonebook holds 20)\r\n[%1] G: 079")
                 .arg(sim, local, Modulo1::CleanNumberForPhone(local).refusal, tooLong));
    QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
    // Nothing was sent for the number no phone dials; every other write
    // went to a place free on the phone.
    QCOMPARE(bench.linesStartingWith(QStringLiteral("AT+CPBW=")).filter(QStringLiteral("7042")), QStringList());
    QCOMPARE(writesNotLookedAt(bench.lines()), QStringList());

    // The memory full, "Add only new numbers" says so: no place is free.
    // The entry not put finds no place in the program's table either (it
    // holds what the phone holds), and is named so.
    prompts->shown.clear();
    setEntry(MemorySim, 1, QStringLiteral("G"), QStringLiteral("079"));
    QVERIFY(Modulo1::TransferPhonebook(MaskSim, true));
    QCOMPARE(prompts->messages(),
             (QStringList{Txt(447).arg(sim) + QStringLiteral("\r\nG  079"),
                          QStringLiteral("Unable to add all numbers. Phonebook full.\r\nAdded numbers: 0 of 1 "
                                         "new.\r\n\r\nThese entries were not put into the phone:\r\n[%1] G: 079")
                              .arg(sim)}));

    // A place freed on the handset: taken, and no word of "full".
    phoneSim.entries.remove(6);
    prompts->shown.clear();
    for (PhonebookEntry &e : Phonebooks[MemorySim])
        e = PhonebookEntry{};
    setEntry(MemorySim, 1, QStringLiteral("G"), QStringLiteral("079"));
    QVERIFY(Modulo1::TransferPhonebook(MaskSim, true));
    QCOMPARE(bench.phoneBook("SM").value(6), QStringLiteral("G|079"));
    QCOMPARE(bench.phoneBook("SM").size(), 10);
    QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Added numbers: 1 of 1 new.")});
}

// Imported entries the phone refuses stay in the program's phonebook, as
// not in the phone, and the message says so; those put are the phone's.
void tst_phonebook_transfer::addKeepsWhatItDidNotPut()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    fillMemory(bench.memory("SM"), {{1, "Keep|0601"}});
    PbLoaded[MemorySim] = true;
    setEntry(MemorySim, 1, QStringLiteral("New"), QStringLiteral("0711"));
    setEntry(MemorySim, 2, QStringLiteral("Refused"), QStringLiteral("0712"));
    for (int location : {1, 2})
        Phonebooks[MemorySim][location].NotOnPhone = true;
    bench.link.phone.script("AT+CPBW=3,", "\r\n+CME ERROR: 100\r\n", 1, PhoneSim::Phone::Match::Prefix);

    QVERIFY(!Modulo1::TransferPhonebook(MaskSim, false));

    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "Keep|0601"}, {2, "New|0711"}}));
    QCOMPARE(tableOf(MemorySim), (QMap<int, QString>{{1, "Keep|0601"}, {2, "New|0711"}, {3, "Refused|0712"}}));
    QVERIFY(Phonebooks[MemorySim][3].NotOnPhone);
    QVERIFY(!Phonebooks[MemorySim][2].NotOnPhone);
    QCOMPARE(prompts->messages(),
             QStringList{QStringLiteral("Added numbers: 1 of 2.\r\n\r\nThese entries were not put into the phone:\r\n"
                                        "[%1] Refused: 0712 (the phone refused it)\r\n\r\n"
                                        "Entries not put into the phone, kept in the program's phonebook until you delete them: 1.")
                             .arg(PbMemoryNames.value(MemorySim))});
}

void tst_phonebook_transfer::addCutLinkInTheMiddle()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    auto &sim = bench.memory("SM");
    sim.capacity = 10;
    sim.entries.insert(1, simEntry(QStringLiteral("Keep"), QStringLiteral("1")));
    PbLoaded[MemorySim] = true;
    PbLoaded[MemoryPhone] = true;
    for (int n = 1; n <= 3; ++n)
        setEntry(MemorySim, n, QStringLiteral("New %1").arg(n), QStringLiteral("5%1").arg(n));
    bench.cutOn(QStringLiteral("AT+CPBW=3"), 1);

    QVERIFY(!Modulo1::TransferPhonebook(MaskSim | MaskPhone, false));

    // The phone took the write whose answer the cut line lost: it holds
    // what it held and what was asked, the table no more than the phone.
    QCOMPARE(bench.phoneBook("SM"), (QMap<int, QString>{{1, "Keep|1"}, {2, "New 1|51"}, {3, "New 2|52"}}));
    QCOMPARE(tableOf(MemorySim), (QMap<int, QString>{{1, "Keep|1"}, {2, "New 1|51"}}));
    QVERIFY(bench.linesStartingWith(QStringLiteral("AT+CPBS=ME")).isEmpty());
    // One message names each entry: put, not put, or of unknown outcome.
    const QString simName = PbMemoryNames.value(MemorySim);
    QCOMPARE(prompts->messages(),
             QStringList{QStringLiteral("Added numbers: 1 of 3.\r\n\r\n") + Txt(3) + QStringLiteral("\r\n[%1 002] New 1: 51\r\n\r\n").arg(simName)
                         + Txt(883) + QStringLiteral("\r\n[%1] New 3: 53\r\n\r\n").arg(simName) + Txt(4)
                         + QStringLiteral("\r\n[%1 003] New 2: 52\r\n").arg(simName) + Txt(963) + u' ' + Txt(964)
                         + QStringLiteral("\n\n") + Txt(894)});
    QVERIFY(!WaitWindow::IsShown());
    QVERIFY(PollAllowed);
}

void tst_phonebook_transfer::addContactsToTheAddressBook()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    Modulo1::InitGroupNames();
    // The phone holds a contact at slot 1 and one named like a file's.
    AddressBookLoaded = true;
    AddressBook = {contact(1, QStringLiteral("Phone"), QStringLiteral("One"), QStringLiteral("1"))};
    QVERIFY(Modulo1::SendContact(0, false, true, false));
    AddressBook = {contact(4, QStringLiteral("Rossi"), QStringLiteral("Anna"), QStringLiteral("4"))};
    QVERIFY(Modulo1::SendContact(0, false, true, false));
    // The file's contacts, with a deleted one among them.
    AddressBook = {contact(0, QStringLiteral("Bianchi"), QStringLiteral("Bruno"), QStringLiteral("+44 (0)20 7946 0000")),
                   FreeAddressBookEntry(),
                   contact(7, QStringLiteral(" Rossi "), QStringLiteral("Anna"), QStringLiteral("40"))};
    bench.sent.clear();

    QVERIFY(Modulo1::TransferPhonebook(MaskAddressBook, true));

    // Read first, then only Bruno (Anna is known by name) at the first free
    // position, which is read once more just before the write.
    QCOMPARE(bench.linesStartingWith(QStringLiteral("AT^SBNR")).size(), 501 + 1);
    QCOMPARE(bench.contactSlots().cards.keys(), (QList<int>{1, 2, 4}));
    QVERIFY(bench.contactSlots().cards.value(2).contains("Bianchi"));
    // Its number as the phone dials it, named; the file's Anna, whose card
    // is not the phone's, is named.
    QVERIFY(bench.contactSlots().cards.value(2).contains("TEL;HOME:+442079460000\r\n"));
    QCOMPARE(prompts->messages(),
             QStringList{QStringLiteral("Added numbers: 1 of 1 new.\r\n\r\n"
                                        "These numbers went onto the phone as it dials them:\r\n"
                                        "[Address book] Bianchi Bruno: Tel.: +44 (0)20 7946 0000 \u2192 +442079460000 "
                                        "(the national prefix left out after the country code)\r\n\r\n"
                                        "Not added, as the phone holds them already (an entry by its number, a contact by its name):\r\n"
                                        "[Address book] Rossi  Anna\r\n\r\n"
                                        "Contacts not put into the phone, kept in the program's address book until you delete "
                                        "them: 1.")});
    // The file's Anna stays in the program, beside the phone's.
    QCOMPARE(AddressBook.last().Cognome, QStringLiteral(" Rossi "));
    QCOMPARE(AddressBook.last().NumCasa, QStringLiteral("40"));
    QVERIFY(AddressBook.last().NotOnPhone);
    QVERIFY(PollAllowed);
}

// An address book with three slots free (3, 250 and 500), five contacts
// to add, the card of the second refused by the phone: the slot it was
// refused at takes the next contact, so every free slot takes one; "full"
// is said only once no slot is left, and the contact left out is named, as
// is the refused one.
void tst_phonebook_transfer::addUsesEveryFreeSlot()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    Modulo1::InitGroupNames();
    PhoneSim::SimContactSlots &phoneSlots = bench.contactSlots();
    phoneSlots.refuseUtf8Cards = true;
    const QList<int> free{3, 250, 500};
    for (int slot = 1; slot <= LastSlot; ++slot)
        if (!free.contains(slot))
            phoneSlots.cards.insert(slot, "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Held;" + QByteArray::number(slot) + "\r\nEND:VCARD\r\n");
    const QString cyrillic = QString::fromUtf8("\u0401\u043b\u043a\u0438\u043d");
    AddressBook = {contact(1, QStringLiteral("Alfa"), QStringLiteral("Anna"), QStringLiteral("061")),
                   contact(2, cyrillic, QStringLiteral("Boris"), QStringLiteral("062")),
                   contact(3, QStringLiteral("Carli"), QStringLiteral("Carlo"), QStringLiteral("063")),
                   contact(4, QStringLiteral("Dini"), QStringLiteral("Dora"), QStringLiteral("064")),
                   contact(5, QStringLiteral("Esposito"), QStringLiteral("Elio"), QStringLiteral("065"))};
    AddressBookLoaded = true;
    prompts->answers = {Prompts::Yes};

    QVERIFY(!Modulo1::TransferPhonebook(MaskAddressBook, false));

    // Slot 250 refused the second contact's card and took the third's.
    QCOMPARE(phoneSlots.cards.size(), LastSlot);
    QVERIFY(phoneSlots.cards.value(3).contains("N:Alfa;Anna\r\n"));
    QVERIFY(phoneSlots.cards.value(250).contains("N:Carli;Carlo\r\n"));
    QVERIFY(phoneSlots.cards.value(500).contains("N:Dini;Dora\r\n"));
    // (The first part of each card; the refused one's, in UTF-8, takes two.)
    QCOMPARE(bench.linesStartingWith(QStringLiteral("AT^SBNW=\"vcf\",")).filter(QRegularExpression(QStringLiteral(",1,\\d$"))),
             (QStringList{"AT^SBNW=\"vcf\",3,1,1", "AT^SBNW=\"vcf\",250,1,2", "AT^SBNW=\"vcf\",250,1,1", "AT^SBNW=\"vcf\",500,1,1"}));
    QCOMPARE(PhonebookTransfer::lastRefusedWrites(), 1);
    const QString book = u'[' + Txt(131) + QStringLiteral("] ");
    QCOMPARE(prompts->messages(),
             (QStringList{QStringLiteral("There's not enough memory available in the phonebook. I send only the first 3 numbers of 5."),
                          Txt(439) + QStringLiteral("\r\nAdded numbers: 3 of 5.\r\n\r\n") + Txt(883) + QStringLiteral("\r\n") + book + cyrillic
                 + QStringLiteral(" Boris (") + Txt(975).arg(QString::fromUtf8("\u0401 \u043b \u043a \u0438 \u043d")) + QStringLiteral(")\r\n")
                 + book + QStringLiteral("Esposito Elio")}));
    QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
    // The table holds what the phone holds.
    QMap<int, QString> table;
    for (const AddressBookEntry &c : std::as_const(AddressBook))
        if (c.Pos >= 0)
            table.insert(c.Pos, Modulo1::DisplayNameOf(c));
    QCOMPARE(table.size(), LastSlot);
    QCOMPARE(table.value(3), QStringLiteral("Alfa Anna"));
    QCOMPARE(table.value(250), QStringLiteral("Carli Carlo"));
    QCOMPARE(table.value(500), QStringLiteral("Dini Dora"));
    QVERIFY(PollAllowed);
}

// Contacts put into the S45's address book with numbers as the program's
// own address-book file and older files hold them: each card carries the
// numbers as the phone dials them, the changes named in the message; a
// contact with a number no phone dials is not sent, and named with why.
void tst_phonebook_transfer::overwriteAddressBookCleansTheNumbers()
{
    Bench bench(Kind::Serial);
    QVERIFY(bench.link.open());
    Modulo1::InitGroupNames();
    AddressBookLoaded = true;
    AddressBookEntry uk = contact(1, QStringLiteral("Smith"), QStringLiteral("John"), QStringLiteral("+44 (0)20 7946 0000"));
    uk.NumFax = QStringLiteral("0800-FLOWERS");
    AddressBookEntry local = contact(2, QStringLiteral("Local"), QStringLiteral("Lia"), QStringLiteral("tel:7042;phone-context=example.com"));
    AddressBook = {uk, local};
    bench.sent.clear();

    QVERIFY(!Modulo1::SendPhonebookToPhone(MaskAddressBook));

    QCOMPARE(bench.contactSlots().cards.keys(), QList<int>{1});
    const QByteArray card = bench.contactSlots().cards.value(1);
    QVERIFY2(card.contains("TEL;HOME:+442079460000\r\n"), card.constData());
    QVERIFY2(card.contains("TEL;FAX:08003569377\r\n"), card.constData());
    // Nothing of Lia's went to slot 2.
    QVERIFY(bench.linesStartingWith(QStringLiteral("AT^SBNW=\"vcf\",2")).isEmpty());
    QCOMPARE(AddressBook.at(0).NumCasa, QStringLiteral("+442079460000"));
    const QString told = PhonebookTransfer::failureText();
    QVERIFY2(told.contains(QStringLiteral("[Address book] Local Lia (Tel.: the number 7042 is local to \"example.com\" and cannot be "
                                          "dialled from a phone)")),
             qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("[Address book] Smith John: Tel.: +44 (0)20 7946 0000 \u2192 +442079460000 (the national "
                                          "prefix left out after the country code)")),
             qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("[Address book] Smith John: Fax: 0800-FLOWERS \u2192 08003569377 (letters as the keypad's digits)")),
             qPrintable(told));
}

QTEST_GUILESS_MAIN(tst_phonebook_transfer)
#include "tst_phonebook_transfer.moc"
