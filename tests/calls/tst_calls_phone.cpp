// The calls and settings readers and writers against the simulated phone,
// through the program's own link (a pseudo-terminal as the serial port, or
// TCP as the IrDA bridge): the exact commands and time-outs of the operator
// table, the preferred list and the network search, what a failed read
// keeps, the preferred-position writes, the clock, the clearing of the
// dialled calls, the call monitor's poll in both link modes, and the
// credit query.
#include "link_fixture.h"

#include "calls/call_list_page.h"
#include "calls/network_selection.h"
#include "calls/operator_cache_file.h"
#include "calls/operator_tables.h"
#include "calls/phone_clock.h"
#include "calls/voice_call.h"
#include "core/string_table.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonesim/calls_commands.h"
#include "phonesim/clock_commands.h"
#include "phonesim/network_commands.h"
#include "phonesim/operator_names.h"
#include "phonesim/phonebook_commands.h"
#include "test_support.h"

#include <QFile>
#include <QTest>

using LinkFixture::Kind;

namespace {

// Goes to resetLinkLayer() in init(), so each test here starts with the same setting; the waits
// for silent or slow answers run on the link layer it sets up.
constexpr int TickMs = 20;

// The program's link to a simulated S45 that records every command line
// with the time-out the engine armed for it and the wait window's text.
class Bench
{
public:
    // The initialiser list follows the order the members are declared in below; the search time is
    // set here, before a test opens the link.
    explicit Bench(Kind kind) : link(kind), log(link.phone)
    {
        // A search takes seconds on a phone; a little here.
        PhoneSim::networksOf(link.phone).searchMs = 300;
    }

    // The texts are kept as sent, letter case included, so tests compare whole commands in order.
    // Position n here and position n in timeouts() belong to the same command.
    QStringList lines() const { return log.lines(); }
    QList<int> timeouts() const { return log.timeouts(); }

    // Must stay the first member: C++ builds members in declaration order, log is built from
    // link.phone and sent binds to log.sent. On destruction the log goes before the phone it
    // listens to.
    LinkFixture::PhoneOnLink link;
    LinkFixture::SentLog log;
    // A reference, not a copy, so lines recorded after construction show up in it as well.
    const QList<LinkFixture::SentLog::Sent> &sent = log.sent;
};

// Gives the same empty array for a file that cannot be opened and for an empty one, so a missing
// file fails the comparison with its expected content.
QByteArray fileBytes(const QString &path)
{
    // Opened without the text flag, so "\r\n" arrives unchanged on each platform; the cache tests
    // compare and count these bytes.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds one row per link type, so a test runs once over the serial port and once over the socket.
// The type travels as an int, which QFETCH can read without a registered metatype; the test turns
// it back with Kind(kind).
void addKinds()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("serial") << int(Kind::Serial);
    QTest::newRow("socket") << int(Kind::Socket);
}

} // namespace

// The code under test keeps its results in globals such as OperatorNames, PreferredOperators,
// CallLists and PhoneDate, and the tests read them there. They outlive a test, so each test relies
// on init() to clear what the one before left, and then sets up its phone before opening the link.
class tst_calls_phone : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row, not just before each test function, so the serial
    // and the socket row of one test do not see each other's results.
    void init()
    {
        TestSupport::freshProgramFolder();
        LinkFixture::resetLinkLayer(TickMs);
        StringTable::resetForTests();
        OperatorTables::resetForTests();
        PhonebookStore::resetForTests();
        PhoneClock::resetForTests();
    }
    // Qt Test calls this also after a check has failed and left the test early. The Bench is a
    // local of the test function, so the phone is already gone by then.
    void cleanup() { Link::resetForTests(); }

    // --- Operator table -------------------------------------------------------

    void readsTheWholeOperatorTable_data()
    {
        addKinds();
    }
    void readsTheWholeOperatorTable()
    {
        QFETCH(int, kind);
        Bench bench{Kind(kind)};
        QVERIFY(bench.link.open());
        Modulo1::ReadOperatorNames();
        QCOMPARE(bench.lines(), QStringList{"AT+COPN"});
        QCOMPARE(bench.timeouts(), QList<int>{6});
        QCOMPARE(bench.sent.at(0).waitMessage, QStringLiteral("Getting operators list"));
        QVERIFY(!WaitWindow::IsShown());
        QVERIFY(OperatorNamesLoaded);
        const QList<PhoneSim::OperatorName> &table = PhoneSim::operatorNames();
        // Keeps the comparison below from passing on two empty or cut-down tables.
        QVERIFY(table.size() > 200);
        QCOMPARE(OperatorNames.size(), table.size());
        // Compares index by index: the program has to keep the phone's order, with no entry
        // skipped, doubled or sorted elsewhere.
        for (int i = 0; i < table.size(); ++i) {
            QCOMPARE(OperatorNames.at(i).Codice, QString::fromLatin1(table.at(i).code));
            QCOMPARE(OperatorNames.at(i).Nome, QString::fromLatin1(table.at(i).name));
        }
        // The cache file holds the same table.
        const QByteArray file = fileBytes(Modulo1::OperatorCachePath());
        QVERIFY(file.startsWith("20201,GR COSMOTE\r\n20205,GR VODAFONE\r\n"));
        // One line end per entry, the last one included; together with the start checked above
        // this fixes the form as code, comma, name, CR LF.
        QCOMPARE(file.count("\r\n"), table.size());
        QCOMPARE(Modulo1::OperatorNameOf("26202"), QStringLiteral("Vodafone D2"));
    }

    void bareCodesReadTheSame()
    {
        Bench bench{Kind::Serial};
        // Set before the link is opened. The codes then come without quotes, and the parser has to
        // find as many entries as in the quoted listing.
        bench.link.phone.profile().setValue("unquoted", "1");
        QVERIFY(bench.link.open());
        Modulo1::ReadOperatorNames();
        QCOMPARE(OperatorNames.size(), PhoneSim::operatorNames().size());
        QCOMPARE(Modulo1::OperatorNameOf("22288"), QStringLiteral("I WIND"));
    }

    // A failed read keeps the table, its cache file and the flag.
    void failedReadKeepsTheCache_data()
    {
        QTest::addColumn<QByteArray>("reply"); // empty: silence
        QTest::newRow("error") << QByteArray("\r\nERROR\r\n");
        QTest::newRow("silence") << QByteArray();
        // The first entry is whole, the second stops inside its code and no final OK follows. A
        // reader that stored entries as they came would leave T-Mobile D in the table.
        QTest::newRow("listing cut off") << QByteArray("\r\n+COPN: \"26201\",\"T-Mobile D\"\r\n+COPN: \"262");
    }
    void failedReadKeepsTheCache()
    {
        QFETCH(QByteArray, reply);
        Bench bench{Kind::Serial};
        QVERIFY(bench.link.open());
        // Two entries, far fewer than the phone's own table, so a replaced table or a rewritten
        // file is noticed.
        const QByteArray cache("22201,I TIM\r\n22210,I VODAFONE\r\n");
        {
            // The inner scope closes the file, which writes the bytes out before
            // LoadOperatorFile() opens it below.
            QFile file(Modulo1::OperatorCachePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(cache);
        }
        QVERIFY(Modulo1::LoadOperatorFile(Modulo1::OperatorCachePath()));
        OperatorNamesLoaded = false; // as after a start without the option
        if (reply.isEmpty())
            bench.link.phone.setSilent(true);
        else
            bench.link.phone.script("AT+COPN", reply);
        Modulo1::ReadOperatorNames();
        QVERIFY(!OperatorNamesLoaded);
        // Still the two entries loaded from the cache, also in the cut-off row, where one valid
        // entry had arrived before the listing broke off.
        QCOMPARE(OperatorNames.size(), 2);
        QCOMPARE(OperatorNames.at(1).Nome, QStringLiteral("I VODAFONE"));
        QCOMPARE(fileBytes(Modulo1::OperatorCachePath()), cache);
        QVERIFY(!WaitWindow::IsShown());
    }

    // --- Preferred list ---------------------------------------------------------

    void readsThePreferredList_data()
    {
        addKinds();
    }
    void readsThePreferredList()
    {
        QFETCH(int, kind);
        Bench bench{Kind(kind)};
        PhoneSim::SimNetworks &networks = PhoneSim::networksOf(bench.link.phone);
        // The keys are positions counted from 1, while PreferredOperators counts from 0: position
        // 12 is checked at index 11. The gaps between them must come out as empty entries.
        networks.preferred = {{1, "26201"}, {3, "22210"}, {12, "20810"}};
        QVERIFY(bench.link.open());
        // Just two names are known, and 20810 is left out on purpose so that the fallback to the
        // code can be seen.
        OperatorNames = {OperatorEntry::of(u"26201", "T-Mobile D"), OperatorEntry::of(u"22210", "I VODAFONE")};
        // Index 4 is position 5, which the phone's list does not hold. The read has to empty it,
        // or an old operator would stay in the list.
        PreferredOperators[4] = OperatorEntry::of(u"99999", "left from before");
        Modulo1::ReadPreferredOperators(false);
        // The first command asks for the range of positions, the second reads exactly that range,
        // here 1 to 20.
        QCOMPARE(bench.lines(), (QStringList{"AT^SPLR=?", "AT^SPLR=1,20"}));
        QCOMPARE(bench.timeouts(), (QList<int>{6, 6}));
        QCOMPARE(bench.sent.at(0).waitMessage, Txt(363));
        for (int i = 0; i < PreferredOperatorCount; ++i) {
            const OperatorEntry &e = PreferredOperators.at(size_t(i));
            if (i == 0) {
                QCOMPARE(e.Codice, QStringLiteral("26201"));
                QCOMPARE(e.Nome, QStringLiteral("T-Mobile D"));
            } else if (i == 2) {
                QCOMPARE(e.Nome, QStringLiteral("I VODAFONE"));
            } else if (i == 11) {
                QCOMPARE(e.Codice, QStringLiteral("20810"));
                QCOMPARE(e.Nome, QStringLiteral("20810")); // not in the table: the code
            } else {
                // Index 4 ends up here too, which shows that the old entry was cleared and not
                // just left out of the update.
                QCOMPARE(e.Codice, EmptyOperatorCode);
                QVERIFY(e.Nome.isEmpty());
            }
        }
        QVERIFY(!WaitWindow::IsShown());
    }

    void preferredLinesOutsideTheListAreIgnored()
    {
        Bench bench{Kind::Serial};
        QVERIFY(bench.link.open());
        // Only the listing is scripted; the range question before it gets the phone's own answer.
        // The lines hold a bare code, an empty code, position 25 beyond the list, and then
        // position 20.
        bench.link.phone.script("AT^SPLR=1,20",
                                "\r\n^SPLR: 1,26201\r\n^SPLR: 3,\"\"\r\n^SPLR: 25,\"22201\"\r\n^SPLR: 20,\"22288\"\r\n\r\nOK\r\n");
        Modulo1::ReadPreferredOperators(true);
        QVERIFY(bench.sent.at(0).waitMessage.isEmpty()); // quiet
        QCOMPARE(PreferredOperators.at(0).Codice, QStringLiteral("26201"));
        QCOMPARE(PreferredOperators.at(2).Codice, EmptyOperatorCode);
        // Position 20 comes after the ignored 25, so an outside position must be skipped without
        // ending the parse.
        QCOMPARE(PreferredOperators.at(19).Codice, QStringLiteral("22288"));
    }

    void shortListOfEightPositions()
    {
        Bench bench{Kind::Serial};
        PhoneSim::SimNetworks &networks = PhoneSim::networksOf(bench.link.phone);
        // The phone now reports 8 positions, and the read must ask for 1 to 8 instead of a fixed
        // 20.
        networks.preferredSize = 8;
        networks.preferred = {{8, "23415"}};
        QVERIFY(bench.link.open());
        Modulo1::ReadPreferredOperators(true);
        QCOMPARE(bench.lines(), (QStringList{"AT^SPLR=?", "AT^SPLR=1,8"}));
        QCOMPARE(PreferredOperators.at(7).Codice, QStringLiteral("23415"));
    }

    void writesAndEmptiesPositions()
    {
        Bench bench{Kind::Serial};
        PhoneSim::SimNetworks &networks = PhoneSim::networksOf(bench.link.phone);
        networks.preferred = {{5, "26201"}};
        QVERIFY(bench.link.open());
        // Without a code the command carries the position alone, "AT^SPLW=5", and the phone
        // empties that position.
        QVERIFY(NetworkSelection::WritePreferredOperator(5));
        QVERIFY(NetworkSelection::WritePreferredOperator(7, "22210"));
        QCOMPARE(bench.lines(), (QStringList{"AT^SPLW=5", "AT^SPLW=7,22210"}));
        QCOMPARE(bench.timeouts(), (QList<int>{6, 6}));
        QVERIFY(!networks.preferred.contains(5));
        QCOMPARE(networks.preferred.value(7), QByteArray("22210"));
        // Refused by the phone, not answered, or never sent.
        networks.preferredSize = 10;
        // This call and the next two return false with nothing sent: position 0 is below the first
        // one, a semicolon separates commands on an AT line, and a carriage return would end the
        // line early. The count of lines stays at 2.
        QVERIFY(!NetworkSelection::WritePreferredOperator(0, "22210"));
        QVERIFY(!NetworkSelection::WritePreferredOperator(7, "2221;"));
        QVERIFY(!NetworkSelection::WritePreferredOperator(7, "22210\r"));
        QCOMPARE(bench.lines().size(), 2);
        // This one does go out: the program has no objection to position 15, but the phone's list
        // was cut to 10 above, so the phone refuses it.
        QVERIFY(!NetworkSelection::WritePreferredOperator(15, "22210"));
        bench.link.phone.setSilent(true);
        // The line is sent and recorded, and the missing answer counts as a failed write.
        QVERIFY(!NetworkSelection::WritePreferredOperator(9, "22210"));
        QCOMPARE(bench.lines(), (QStringList{"AT^SPLW=5", "AT^SPLW=7,22210", "AT^SPLW=15,22210", "AT^SPLW=9,22210"}));
    }

    // --- Network search and registration ---------------------------------------

    void searchesTheNetworks_data()
    {
        addKinds();
    }
    void searchesTheNetworks()
    {
        QFETCH(int, kind);
        Bench bench{Kind(kind)};
        QVERIFY(bench.link.open());
        QList<quint8> statuses;
        // Fills two lists in step: statuses[i] belongs to AvailableOperators[i]. Here 2, the
        // status of the network in use, goes with 22201 and 3, a forbidden one, with 22250.
        Modulo1::ScanOperators(statuses);
        QCOMPARE(bench.lines(), QStringList{"AT+COPS=?"});
        // Ten times the 6 of the ordinary commands, because a phone answers a search only when it
        // has listened for all networks.
        QCOMPARE(bench.timeouts(), QList<int>{60});
        QCOMPARE(bench.sent.at(0).waitMessage, Txt(363));
        QCOMPARE(statuses, (QList<quint8>{2, 1, 1, 3}));
        QStringList codes;
        for (const OperatorEntry &e : std::as_const(AvailableOperators))
            codes << e.Codice;
        // The networks the model file names.
        QCOMPARE(codes, (QStringList{"22201", "22210", "22288", "22250"}));
        QCOMPARE(AvailableOperators.at(0).Nome, QStringLiteral("I TIM"));
        QCOMPARE(AvailableOperators.at(1).Nome, QStringLiteral("vodafone IT"));
    }

    // The phones answer the search in the form of their generation: the
    // short names left out (S45), the codes bare as well (D25), the short
    // names there (S55, S65). Each form gives the same networks.
    void searchesInEveryModelsForm_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("form");
        QTest::newRow("S45") << "s45" << QByteArray("(2,\"I TIM\",,\"22201\")");
        QTest::newRow("D25") << "d25" << QByteArray("(2,\"I TIM\",,22201)");
        QTest::newRow("S55") << "s55" << QByteArray("(2,\"I TIM\",\"TIM\",\"22201\")");
        QTest::newRow("S65") << "s65" << QByteArray("(2,\"I TIM\",\"TIM\",\"22201\")");
    }
    void searchesInEveryModelsForm()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, form);
        LinkFixture::PhoneOnLink link(Kind::Serial);
        // The whole profile is replaced before the link opens, so the phone behaves as the row's
        // model from the first command on.
        link.phone.profile() = PhoneSim::ModelProfile::builtIn(model);
        PhoneSim::networksOf(link.phone).searchMs = 100;
        QVERIFY(link.open());
        QByteArray replies;
        // Connected after the link is open, so replies holds what the phone sends from here on,
        // without the opening exchange.
        connect(&link.phone, &PhoneSim::Phone::output, this, [&](const QByteArray &bytes) { replies += bytes; });
        QList<quint8> statuses;
        Modulo1::ScanOperators(statuses);
        // Checks the raw bytes first: if the phone did not really answer in this model's form,
        // equal results below would prove nothing. The comma added to the form shows that a
        // further network follows the first.
        QVERIFY2(replies.contains("+COPS: " + form + ','), replies.constData());
        QCOMPARE(statuses, (QList<quint8>{2, 1, 1, 3}));
        QStringList codes;
        QStringList names;
        for (const OperatorEntry &e : std::as_const(AvailableOperators)) {
            codes << e.Codice;
            names << e.Nome;
        }
        QCOMPARE(codes, (QStringList{"22201", "22210", "22288", "22250"}));
        QCOMPARE(names, (QStringList{"I TIM", "vodafone IT", "WIND", "iliad"}));
    }

    void failedSearchListsNothing()
    {
        Bench bench{Kind::Serial};
        QVERIFY(bench.link.open());
        bench.link.phone.script("AT+COPS=?", "\r\nERROR\r\n");
        // Both lists start with two old entries, so the checks show that a failed search replaces
        // them and does not merely add nothing.
        QList<quint8> statuses{1, 2};
        AvailableOperators = {OperatorEntry::of(u"22201"), OperatorEntry::of(u"22210")};
        Modulo1::ScanOperators(statuses);
        // After a failure the two lists still match in length: one status 0 and one entry without
        // a name.
        QCOMPARE(statuses, QList<quint8>{0});
        QCOMPARE(AvailableOperators.size(), 1);
        QVERIFY(AvailableOperators.at(0).Nome.isEmpty());
    }

    void registersByHand()
    {
        Bench bench{Kind::Serial};
        QVERIFY(bench.link.open());
        NetworkSelection::SelectOperator("22210");
        // Refused before sending because of the semicolon, so the list of lines below holds the
        // first call alone.
        NetworkSelection::SelectOperator("2221;");
        QCOMPARE(bench.lines(), QStringList{"AT+COPS=1,2,22210"});
        QCOMPARE(bench.timeouts(), QList<int>{6});
        QCOMPARE(PhoneSim::networksOf(bench.link.phone).registered, QByteArray("22210"));
    }

    // --- Clock ----------------------------------------------------------------

    void readsAndSetsTheClock_data()
    {
        addKinds();
    }
    void readsAndSetsTheClock()
    {
        QFETCH(int, kind);
        Bench bench{Kind(kind)};
        // The phone's clock reads year, month, day; the program shows day, month, year. So
        // "05/01/09" becomes "09/01/05", and "07:03:00" loses its seconds and is filled with
        // blanks to eight characters.
        bench.link.phone.profile().setValue("clock", "05/01/09,07:03:00");
        QVERIFY(bench.link.open());
        Modulo1::ReadPhoneClock();
        QVERIFY(ClockLoaded);
        QCOMPARE(PhoneDate, QStringLiteral("09/01/05"));
        QCOMPARE(PhoneTime, QStringLiteral("07:03   "));

        // The arguments run day, month, year, hour, minute, second. The one-digit year "3" must go
        // out as "03". After the write the clock is read back, which gives the third command and
        // the new PhoneDate.
        QVERIFY(Modulo1::SetPhoneClock("31", "12", "3", "23", "59", "00"));
        QCOMPARE(bench.lines(), (QStringList{"AT+CCLK?", "AT+CCLK=\"03/12/31,23:59:00\"", "AT+CCLK?"}));
        QCOMPARE(bench.timeouts(), (QList<int>{6, 6, 6}));
        QCOMPARE(PhoneDate, QStringLiteral("31/12/03"));
        QCOMPARE(PhoneTime, QStringLiteral("23:59   "));
        const QDateTime phoneNow = PhoneSim::clockOf(bench.link.phone).now();
        QCOMPARE(phoneNow.date(), QDate(2003, 12, 31));
    }

    void refusedClockIsReadAgain()
    {
        Bench bench{Kind::Serial};
        bench.link.phone.profile().setValue("clock", "05/01/09,07:03:00");
        QVERIFY(bench.link.open());
        // 31 February passes the program's own check and is sent; the phone refuses it. The
        // reading that follows puts the phone's real date in PhoneDate, while the result stays
        // false.
        QVERIFY(!Modulo1::SetPhoneClock("31", "02", "05", "10", "41", "00"));
        QCOMPARE(bench.lines(), (QStringList{"AT+CCLK=\"05/02/31,10:41:00\"", "AT+CCLK?"}));
        QCOMPARE(PhoneDate, QStringLiteral("09/01/05"));
        // A value that cannot be sent: only the reading goes out.
        QVERIFY(!Modulo1::SetPhoneClock("3\"", "02", "05", "10", "41", "00"));
        // Two lines from the first call plus one reading; a quote in the day would have closed the
        // quoted value early, so that write is held back.
        QCOMPARE(bench.lines().size(), 3);
    }

    void failedReadingKeepsTheOldOne()
    {
        Bench bench{Kind::Serial};
        QVERIFY(bench.link.open());
        PhoneDate = "09/01/05";
        PhoneTime = "07:03   ";
        ClockLoaded = true;
        bench.link.phone.script("AT+CCLK?", "\r\nERROR\r\n");
        Modulo1::ReadPhoneClock();
        // An OK does not make the reading valid: a value that cannot be parsed must leave date and
        // time as they were, just like the ERROR before it.
        bench.link.phone.script("AT+CCLK?", "\r\n+CCLK: garbage\r\n\r\nOK\r\n");
        Modulo1::ReadPhoneClock();
        QCOMPARE(PhoneDate, QStringLiteral("09/01/05"));
        QCOMPARE(PhoneTime, QStringLiteral("07:03   "));
    }

    // --- Call lists -------------------------------------------------------------

    void clearsTheDialledCalls()
    {
        Bench bench{Kind::Serial};
        bench.link.phone.profile().setValue("pb.ld.1", "0123456789,129,Bob");
        bench.link.phone.profile().setValue("pb.ld.2", "+393471234567,145,Anna");
        QVERIFY(bench.link.open());
        Modulo1::ReadCallList(CallsDialled);
        QCOMPARE(CallLists[2][1].Numero, QStringLiteral("+393471234567"));

        // The scripted ERROR serves one command only, so the second delete below reaches the
        // phone's own handling and succeeds.
        bench.link.phone.script("AT^SDLD", "\r\nERROR\r\n");
        QVERIFY(!Modulo1::DeleteDialledCalls());
        // A refused delete must leave the rows in memory, since the phone still holds the calls.
        QCOMPARE(CallLists[2][0].Numero, QStringLiteral("0123456789"));

        QVERIFY(Modulo1::DeleteDialledCalls());
        // The list counts as loaded though it is empty: it is known to hold nothing, which differs
        // from not having been read.
        QVERIFY(CallListLoaded[2]);
        for (const CallListEntry &row : CallLists[2])
            QVERIFY(row.Numero.isEmpty());
        QVERIFY(PhoneSim::callsOf(bench.link.phone).log("LD").isEmpty());
        // Reads the list from the phone once more, so the emptiness does not rest on the program's
        // own copy alone.
        Modulo1::ReadCallList(CallsDialled);
        QVERIFY(CallListPage::RowsOf(CallsDialled).isEmpty());
    }

    // The phone restarts as the dialled list's read reaches it (the line
    // lost, the phone on again 100 ms later with the SIM selected), and the
    // engine sends the read again: the list is selected and read again.
    // Restarting at that read too, the list is left unread and empty: never
    // are the SIM's entries shown as dialled calls.
    void dialledCallsAfterARestart_data()
    {
        QTest::addColumn<int>("restarts");
        QTest::addColumn<bool>("read");
        QTest::newRow("once") << 1 << true;
        QTest::newRow("at the second read too") << 2 << false;
    }

    void dialledCallsAfterARestart()
    {
        QFETCH(int, restarts);
        QFETCH(bool, read);
        Bench bench{Kind::Serial};
        bench.link.phone.profile().setValue("pb.ld.1", "0123456789,129,Bob");
        // A decoy: if the read were sent again without selecting the dialled list first, the
        // restarted phone would answer with this SIM entry.
        bench.link.phone.profile().setValue("pb.sm.1", "+391111,145,Sim");
        QVERIFY(bench.link.open());
        // True between the selection of the dialled list and the first read after it. Selecting
        // another list clears it, so reads of other lists never trigger a restart.
        bool selectedJustNow = false;
        QObject::connect(&bench.link.phone, &PhoneSim::Phone::lineReceived, &bench.link.phone, [&](const QByteArray &line) {
            if (line.startsWith("AT+CPBS="))
                selectedJustNow = line == "AT+CPBS=LD";
            // std::exchange uses the flag up, so one selection leads to one restart at most. With
            // restarts = 1 the sequence is select, read lost, select, read answered; with 2 the
            // second read is lost too.
            if (line.startsWith("AT+CPBR=1,") && std::exchange(selectedJustNow, false) && restarts > 0) {
                --restarts;
                bench.link.phone.restartAfter(0, 100); // this line is lost
            }
        });

        QCOMPARE(Modulo1::ReadCallList(CallsDialled), read);

        QCOMPARE(CallListLoaded[2], read);
        QCOMPARE(CallLists[2][0].Numero, read ? QStringLiteral("0123456789") : QString());
        // Two in both rows: the list is selected again after the first loss, and a second loss
        // ends the attempt without a third selection.
        QCOMPARE(bench.lines().count(QStringLiteral("AT+CPBS=LD")), 2);
    }

    // --- Voice calls ----------------------------------------------------------

    // The monitor's poll ends the call when the phone lists none, on both
    // links, while Dialling holds the engine in its dial mode.
    void pollSeesTheCallEnd_data()
    {
        addKinds();
    }
    void pollSeesTheCallEnd()
    {
        QFETCH(int, kind);
        Bench bench{Kind(kind)};
        QVERIFY(bench.link.open());
        // Set by hand in place of a real dial, to put the engine in the mode it has during a call.
        Dialling = true;
        QVERIFY(VoiceCall::PollFindsNoCall());
        // The poll only reports that no call is left; clearing the flag is up to its caller.
        QVERIFY(Dialling);
        QCOMPARE(TimeoutHits, qint16(0));

        // Puts a call into the phone directly, so the next poll must find it and answer false.
        PhoneSim::callsOf(bench.link.phone).call = PhoneSim::SimCalls::VoiceCall{"0123456789", 129, 0};
        QVERIFY(!VoiceCall::PollFindsNoCall());
        QCOMPARE(bench.lines(), (QStringList{"AT+clcc", "AT+clcc"}));
        QCOMPARE(bench.timeouts(), (QList<int>{4, 4}));
        QCOMPARE(TimeoutHits, qint16(0));
        Dialling = false;
    }

    // Over the socket a pending Cancel is not swallowed by the poll.
    void pollLeavesACancelPending()
    {
        Bench bench{Kind::Socket};
        QVERIFY(bench.link.open());
        Dialling = true;
        AbortRequested = true;
        // False here means that the end of the call was not seen, not that a call was found: with
        // a Cancel pending the poll returns without asking the phone.
        QVERIFY(!VoiceCall::PollFindsNoCall());
        QVERIFY(AbortRequested);
        QVERIFY(Dialling);
        QVERIFY(bench.lines().isEmpty());
        Dialling = false;
    }

    void dialability_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("dialable");
        QTest::newRow("digits") << "0123456789" << true;
        QTest::newRow("international") << "+393471234567" << true;
        QTest::newRow("service") << "*21*0123#" << true;
        QTest::newRow("pause") << "0123p45w6" << true;
        QTest::newRow("empty") << "" << false;
        // DialCommand() ends the command with its own semicolon, so this number would give "ATD
        // 012;ATH;" and smuggle a second command into the line.
        QTest::newRow("semicolon") << "012;ATH" << false;
        // The line break would end the dial command, and the rest would run as a command of its
        // own that writes to the phonebook.
        QTest::newRow("line break") << "012\r\nAT+CPBW=1" << false;
        QTest::newRow("blank") << "012 345" << false;
        QTest::newRow("letters") << "Bob" << false;
        // A plus counts only in front, as in the international row above.
        QTest::newRow("plus inside") << "01+2" << false;
        QTest::newRow("41 digits") << QString(41, u'1') << false;
    }
    void dialability()
    {
        QFETCH(QString, number);
        QFETCH(bool, dialable);
        QCOMPARE(VoiceCall::IsDialable(number), dialable);
        // The closing semicolon makes it a voice call; without it the phone would try a data call.
        QCOMPARE(VoiceCall::DialCommand("0123456789"), QStringLiteral("ATD 0123456789;"));
    }

    void creditQuery_data()
    {
        addKinds();
    }
    void creditQuery()
    {
        QFETCH(int, kind);
        Bench bench{Kind(kind)};
        // The credit text comes 60 ms after the command, so QueryCredit() has to go on waiting for
        // it once the command itself is answered.
        PhoneSim::callsOf(bench.link.phone).ussdAfterMs = 60;
        QVERIFY(bench.link.open());
        const QString reply = VoiceCall::QueryCredit();
        QCOMPARE(bench.lines(), QStringList{"ATD*123#;"});
        QCOMPARE(bench.timeouts(), QList<int>{6});
        // The reply is the phone's line as it came, prefix and quotes included but without the
        // line end; the amount is not picked out of it.
        QCOMPARE(reply, QStringLiteral("+CUSD: 0,\"Credito residuo: 5,00 EUR\",15"));
        // Not a call: the dialled list does not get it.
        QVERIFY(PhoneSim::callsOf(bench.link.phone).log("LD").isEmpty());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_calls_phone)
#include "tst_calls_phone.moc"
