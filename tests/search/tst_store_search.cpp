// The search through the stores, without a window: the text rule (part or
// whole field, with or without case), the number rule (never an empty
// stored number), the hits of the phonebooks, the address book (the
// description names the last matching field), the SMS in the phone and in
// the disk archive (folders, party by number or by name, text), the
// organiser (pictures by model family, deleted items left out) and the call
// lists; the row keys, columns and pictures; the jump targets and the
// call-list line rule; and the name index that stands in for
// FindNameByNumber in a long run.

#include "addressbook/addressbook_services.h"
#include "addressbook/caller_groups.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "phonebook/name_lookups.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_services.h"
#include "search/result_jump.h"
#include "search/store_search.h"
#include "search_fixture.h"
#include "heap_allocations.h"

#include <QTest>

using namespace Search;
using namespace SearchFixture;

namespace {

constexpr quint8 C35 = 2;   // no address book, reminder slots
constexpr quint8 S45 = 5;   // address book in slots, reminders
constexpr quint8 S55 = 11;  // address book over IrMC, organiser

const Query mar{QStringLiteral("mar"), false, false};

QStringList keysOf(const QList<Hit> &hits)
{
    QStringList keys;
    for (const Hit &h : hits)
        keys << h.key();
    return keys;
}

QStringList foundOf(const QList<Hit> &hits)
{
    QStringList found;
    for (const Hit &h : hits)
        found << h.found;
    return found;
}

} // namespace

class tst_store_search : public QObject
{
    Q_OBJECT

private:
    void useModel(quint8 model)
    {
        PhoneModel = model;
        Modulo1::InitTables();
        Modulo1::InitGroupNames();
    }

private slots:
    void init()
    {
        ModelTables::resetForTests();
        AppSettingsState::resetForTests();
        StringTable::resetForTests();
        LangBase = StringTable::BaseOf(StringTable::English);
        PhonebookStore::resetForTests();
        PhonebookHooks::resetForTests();
        AddressBookTable::resetForTests();
        CallerGroupTable::resetForTests();
        OrganiserTable::resetForTests();
        Modulo1::ResetSmsTableState();
        Modulo1::ResetArchiveTables();
        PhonebookServices::install();
        AddressBookServices::install();
        HomePrefix = QStringLiteral("+39");
        useModel(S45);
    }

    void textRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<bool>("hit");
        // The pattern is "mar" throughout.
        QTest::newRow("part, any case: Mario") << "Mario" << false << false << true;
        QTest::newRow("part, any case: OMAR") << "OMAR" << false << false << true;
        QTest::newRow("part, any case: Amaranta") << "Amaranta" << false << false << true;
        QTest::newRow("part, any case: Anna") << "Anna" << false << false << false;
        QTest::newRow("part, case: Mario") << "Mario" << true << false << false;
        QTest::newRow("part, case: OMAR") << "OMAR" << true << false << false;
        QTest::newRow("part, case: Amaranta") << "Amaranta" << true << false << true;
        QTest::newRow("whole, any case: MAR") << "MAR" << false << true << true;
        QTest::newRow("whole, any case: Mar") << "Mar" << false << true << true;
        QTest::newRow("whole, any case: Mario") << "Mario" << false << true << false;
        QTest::newRow("whole, case: Mar") << "Mar" << true << true << false;
        QTest::newRow("whole, case: mar") << "mar" << true << true << true;
        QTest::newRow("accented upper case") << "MARTÈ" << false << false << true;
        QTest::newRow("empty field") << "" << false << false << false;
    }
    void textRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(bool, exact);
        QFETCH(bool, hit);
        QCOMPARE(Compare(text, QStringLiteral("mar"), matchCase, exact), hit);
    }

    void textRuleBeyondAscii()
    {
        // Both sides in upper case: an accented pattern finds its capital,
        // "ß" is "SS" in upper case, and a plain pattern finds its letters
        // in an accented text.
        QVERIFY(Compare(QStringLiteral("CITTÀ"), QStringLiteral("città"), false, true));
        QVERIFY(!Compare(QStringLiteral("CITTÀ"), QStringLiteral("città"), true, true));
        QVERIFY(Compare(QStringLiteral("Straße"), QStringLiteral("STRASSE"), false, true));
        QVERIFY(Compare(QStringLiteral("Perché no"), QStringLiteral("ch"), false, false));
        QVERIFY(!Compare(QStringLiteral("Perche"), QStringLiteral("é"), false, false));
    }

    void numberRule_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("hit");
        QTest::newRow("same text") << "0612345" << "0612345" << true;
        QTest::newRow("international finds national") << "+39612345" << "0612345" << true;
        QTest::newRow("national finds international") << "0612345" << "+39612345" << true;
        QTest::newRow("without prefix finds international") << "3471234567" << "+393471234567" << true;
        QTest::newRow("another number") << "0612345" << "0612346" << false;
        QTest::newRow("part of a number is no number") << "612" << "0612345" << false;
        // An empty stored number is never found, not even by the texts that
        // normalise to nothing.
        QTest::newRow("0 against empty") << "0" << "" << false;
        QTest::newRow("home prefix against empty") << "+39" << "" << false;
        QTest::newRow("0 against blanks") << "0" << "   " << false;
    }
    void numberRule()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, stored);
        QFETCH(bool, hit);
        QCOMPARE(NumberMatches(pattern, stored), hit);
    }

    void phonebookRows()
    {
        entry(MemorySim, 3, QStringLiteral("Mario"), QStringLiteral("0612345"));
        entry(MemorySim, 4, QStringLiteral("Anna"), QStringLiteral("0698765"));
        entry(MemoryPhone, 7, QStringLiteral("Mario"), QStringLiteral("3471234567"), 1);
        entry(MemoryPhone, 8, QStringLiteral("OMAR"), QString(), 5);
        entry(MemoryOwnNumbers, 1, QStringLiteral("Amaranta"), QStringLiteral("+390611"));
        Options options;
        const QList<Hit> hits = CercaRubriche(mar, options);
        QCOMPARE(keysOf(hits), (QStringList{"rub_0_1", "rub_2_2", "rub_2_3", "rub_3_4"}));
        const Hit &phone = hits.at(1);
        QCOMPARE(phone.number(), QStringLiteral("007"));
        QCOMPARE(phone.found, QStringLiteral("Mario   3471234567"));
        QCOMPARE(phone.type, QStringLiteral("Phone"));
        QCOMPARE(phone.picture, 2);              // the VIP group's card
        QCOMPARE(hits.at(2).picture, 13);        // group 5
        QCOMPARE(hits.at(0).picture, 1);         // no group
        QCOMPARE(hits.at(2).found, QStringLiteral("OMAR   "));

        // The memories that are not ticked are left out.
        options.memories[MemoryPhone] = false;
        QCOMPARE(keysOf(CercaRubriche(mar, options)), (QStringList{"rub_0_1", "rub_3_2"}));
        // A number finds its entry in either form; a free location is no entry.
        QCOMPARE(keysOf(CercaRubriche({QStringLiteral("+39612345")}, Options{})), QStringList{"rub_0_1"});
        QVERIFY(CercaRubriche({QStringLiteral("0")}, Options{}).isEmpty());
    }

    void contactRows()
    {
        contact(1, QStringLiteral("Rossi"), QStringLiteral("Mario"));
        const int second = contact(5, QStringLiteral("Bianchi"), QStringLiteral("Luca"));
        AddressBook[second].Ditta = QStringLiteral("Marmi SpA");
        AddressBook[second].Citta = QStringLiteral("Marsala");
        AddressBook[second].VIP = true;
        const int third = contact(6, QStringLiteral("Verdi"), QStringLiteral("Anna"));
        AddressBook[third].NumCasa = QStringLiteral("0612345");
        AddressBook[third].NumLavoro = QStringLiteral("+39698765");
        const int deleted = contact(-1, QStringLiteral("Marini"), QStringLiteral("Gone"));
        Q_UNUSED(deleted);

        Options options;
        options.addressBook[Item::AbCompany] = true;
        options.addressBook[Item::AbCity] = true;
        const QList<Hit> hits = CercaRubriche(mar, options);
        QCOMPARE(keysOf(hits), (QStringList{"rin_1", "rin_2"}));
        QCOMPARE(hits.at(0).found, QStringLiteral("Rossi Mario   "));
        QCOMPARE(hits.at(0).number(), QStringLiteral("001"));
        QCOMPARE(hits.at(0).type, QStringLiteral("Address book"));
        QCOMPARE(hits.at(0).picture, 1);
        // Company and city both match: the city, the later field, is named.
        QCOMPARE(hits.at(1).found, QStringLiteral("Bianchi Luca   (City: Marsala)"));
        QCOMPARE(hits.at(1).number(), QStringLiteral("005"));
        QCOMPARE(hits.at(1).picture, 2);  // VIP, on a model without IrMC groups

        // Numbers: each kind with its label; the home number with its own.
        QCOMPARE(foundOf(CercaRubriche({QStringLiteral("+39612345")}, Options{})),
                 QStringList{"Verdi Anna   (Home: 0612345)"});
        QCOMPARE(foundOf(CercaRubriche({QStringLiteral("0698765")}, Options{})),
                 QStringList{"Verdi Anna   (Off.: +39698765)"});
        // "0" finds no contact through its empty numbers.
        QVERIFY(CercaRubriche({QStringLiteral("0")}, Options{}).isEmpty());

        // Without the address-book search, or on a phone without one, no contact.
        options.addressBook[Item::AbEnabled] = false;
        QVERIFY(CercaRubriche(mar, options).isEmpty());
        useModel(C35);
        QVERIFY(CercaRubriche(mar, Options{}).isEmpty());
    }

    void contactPicturesOnIrMCModels()
    {
        useModel(S55);
        const int a = contact(0, QStringLiteral("Marr"), QString());
        AddressBook[a].Gruppo = 3;
        const int b = contact(1, QStringLiteral("Marx"), QString());
        AddressBook[b].Gruppo = UnknownGroup;
        AddressBook[b].VIP = true;
        const QList<Hit> hits = CercaRubriche(mar, Options{});
        QCOMPARE(keysOf(hits), (QStringList{"rin_1", "rin_2"}));
        QCOMPARE(hits.at(0).number(), QStringLiteral("000"));
        QCOMPARE(hits.at(0).picture, 4);  // group 3's card
        QCOMPARE(hits.at(1).picture, 1);  // a group no group bears
    }

    void phoneSmsRows()
    {
        entry(MemorySim, 1, QStringLiteral("Marco"), QStringLiteral("+393470000001"));
        phoneSms(2, 1, QStringLiteral("03470000001"), QStringLiteral("see you"));   // party known as Marco
        phoneSms(5, 3, QStringLiteral("+390611"), QStringLiteral("Market at 5"));
        phoneSms(9, 2, QStringLiteral("+390622"), QStringLiteral("no match"));
        phoneSms(12, 0, QStringLiteral("+390633"), QStringLiteral("MARATHON"));
        SmsTable[20] = sms(0, QStringLiteral("+390644"), QStringLiteral("mar"));
        SmsTable[20].setData(QString());  // an empty slot: no stamp

        Options options;
        QList<Hit> hits = CercaSMS(false, mar, options);
        QCOMPARE(keysOf(hits), (QStringList{"sms_1", "sms_2", "sms_3"}));
        QCOMPARE(hits.at(0).number(), QStringLiteral("002"));
        QCOMPARE(hits.at(0).found, QStringLiteral("see you"));
        QCOMPARE(hits.at(0).type, QStringLiteral("Incoming SMS"));
        QCOMPARE(hits.at(0).picture, 7);
        QCOMPARE(hits.at(1).type, QStringLiteral("Outgoing SMS"));
        QCOMPARE(hits.at(1).picture, 6);
        QCOMPARE(hits.at(2).number(), QStringLiteral("012"));

        // Folders: an unticked folder's message is never a hit.
        options.phoneSms[Item::SmsIncoming] = false;
        QCOMPARE(foundOf(CercaSMS(false, mar, options)), QStringList{"Market at 5"});
        // Fields: without the party, Marco's message is not found by name;
        // without the text, only the party is looked at.
        options = Options{};
        options.phoneSms[Item::SmsParty] = false;
        QCOMPARE(foundOf(CercaSMS(false, mar, options)), (QStringList{"Market at 5", "MARATHON"}));
        options = Options{};
        options.phoneSms[Item::SmsText] = false;
        QCOMPARE(foundOf(CercaSMS(false, mar, options)), QStringList{"see you"});
        // The party by number, in the other form.
        QCOMPARE(foundOf(CercaSMS(false, {QStringLiteral("0611")}, Options{})), QStringList{"Market at 5"});
    }

    void archivedSmsRows()
    {
        archivedSms(QStringLiteral("\\in\\Anna (1).smi"), 1, QStringLiteral("+390611"), QStringLiteral("hello"));
        const int work = archivedSms(QStringLiteral("\\Work\\2004\\Boss (1).smi"), 0, QStringLiteral("+390622"),
                                     QStringLiteral("Meeting at the MARINA"));
        const int sent = archivedSms(QStringLiteral("\\out\\+390633 (1).smo"), 3, QStringLiteral("+390633"),
                                     QStringLiteral("Marina ok"));
        const int unlisted = archivedSms(QStringLiteral("\\in\\x (1).smi"), 0, QStringLiteral("+390644"),
                                         QStringLiteral("marked"));
        DiskArchive.element(unlisted)->Sms.Lunghezza = -1;

        const QList<Hit> hits = CercaSMS(true, mar, Options{});
        QCOMPARE(keysOf(hits), (QStringList{"sma_1", "sma_2"}));
        // The hit names the archive entry: its index, and through it the
        // folder the message lies in.
        QCOMPARE(hits.at(0).index, work);
        QCOMPARE(hits.at(0).number(), QStringLiteral("002"));
        QVERIFY(DiskArchive.element(hits.at(0).index)->File.startsWith(QStringLiteral("\\Work\\2004\\")));
        QCOMPARE(hits.at(0).picture, 7);
        QCOMPARE(hits.at(1).index, sent);
        QCOMPARE(hits.at(1).type, QStringLiteral("Outgoing SMS"));
        QCOMPARE(hits.at(1).picture, 6);
        const std::optional<JumpTarget> target = JumpTargetOf(hits.at(0).key(), hits.at(0).number());
        QVERIFY(target);
        QCOMPARE(target->kind, Jump::ArchivedSms);
        QCOMPARE(target->n, work);

        // The archive's own options: its outgoing folder unticked.
        Options options;
        options.archiveSms[Item::SmsOutgoing] = false;
        QCOMPARE(keysOf(CercaSMS(true, mar, options)), QStringList{"sma_1"});
        // The phone's options do not apply to the archive.
        options = Options{};
        options.phoneSms[Item::SmsIncoming] = false;
        QCOMPARE(CercaSMS(true, mar, options).size(), 2);
    }

    // A search of the archive takes no heap block per message it looks
    // through nor per hit it finds (a hit's key and number are made when
    // asked for; its texts are the message's own): from 2 000 to 20 000
    // messages, one in ten holding the text, the blocks stay as they were;
    // and every hit is the message it names, in table order.
    void archiveSearchWorkFollowsTheHits()
    {
        if (!HeapAllocations::counted())
            QSKIP("the heap is kept by the sanitizers in this build");
        const auto searchOf = [](int messages, qint64 &blocks) {
            Modulo1::ResetArchiveTables();
            for (int i = 1; i <= messages; ++i)
                archivedSms(QStringLiteral("\\in\\m (%1).smi").arg(i), i % 2 ? 1 : 3, QStringLiteral("+39347%1").arg(i % 97),
                            i % 10 == 0 ? QStringLiteral("see you at the MARINA, %1").arg(i) : QStringLiteral("nothing %1").arg(i));
            const qint64 before = HeapAllocations::count();
            QList<Hit> hits = CercaSMS(true, mar, Options{});
            blocks = HeapAllocations::count() - before;
            return hits;
        };
        qint64 small = 0, large = 0;
        const QList<Hit> few = searchOf(2000, small);
        const QList<Hit> many = searchOf(20000, large);
        QCOMPARE(few.size(), 200);
        QCOMPARE(many.size(), 2000);
        for (qsizetype k = 0; k < many.size(); ++k) {
            const Hit &hit = many.at(k);
            const int index = 10 * int(k + 1);
            QCOMPARE(hit.key(), QStringLiteral("sma_%1").arg(k + 1));
            QCOMPARE(hit.index, index);
            QCOMPARE(hit.number(), QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0')));
            QCOMPARE(hit.found, QStringLiteral("see you at the MARINA, %1").arg(index));
            QCOMPARE(hit.type, QStringLiteral("Outgoing SMS"));
        }
        const double perHit = double(large - small) / double(many.size() - few.size());
        qInfo("heap blocks: %lld for 2 000 messages, %lld for 20 000; %.2f for each further hit", static_cast<long long>(small),
              static_cast<long long>(large), perHit);
        QVERIFY2(perHit < 0.5, qPrintable(QStringLiteral("%1 heap blocks for each further hit").arg(perHit)));
    }

    void organiserRows_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QList<int>>("pictures");
        // The reminder models compare in upper case; the organiser models as stored.
        QTest::newRow("reminder model") << int(S45)
                                        << QStringList{"Meeting", "miscellaneous", "PHONE CALL", "ANNIVERSARY", "Memo"}
                                        << QList<int>{9, 10, 11, 12, 0};
        QTest::newRow("organiser model") << int(S55)
                                         << QStringList{"Meeting", "Memo", "Call", "Birthday", "MEETING"}
                                         << QList<int>{9, 10, 11, 12, 0};
    }
    void organiserRows()
    {
        QFETCH(int, model);
        QFETCH(QStringList, categories);
        QFETCH(QList<int>, pictures);
        useModel(quint8(model));
        for (int i = 0; i < categories.size(); ++i)
            organiserItem(qint16(i + 1), QStringLiteral("Mar %1").arg(i), categories.at(i));
        organiserItem(-1, QStringLiteral("Mar deleted"), categories.at(0));  // waiting to be compacted away
        const QList<Hit> hits = CercaOrganizer(mar);
        QCOMPARE(hits.size(), categories.size());
        for (int i = 0; i < hits.size(); ++i) {
            QCOMPARE(hits.at(i).key(), QStringLiteral("cal_%1").arg(i + 1));
            QCOMPARE(hits.at(i).number(), QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')));
            QCOMPARE(hits.at(i).type, QStringLiteral("Single"));
            QCOMPARE(hits.at(i).picture, pictures.at(i));
        }
    }

    void callListRows()
    {
        call(CallsReceived, 1, QStringLiteral("Anna"), QStringLiteral("+390611"));
        call(CallsReceived, 3, QStringLiteral("Mario"), QStringLiteral("0622"));
        call(CallsDialled, 10, QStringLiteral("Omar"), QStringLiteral("+39347"));
        call(CallsMissed, 2, QStringLiteral("Mario"), QString());
        const QList<Hit> hits = CercaListe(mar);
        QCOMPARE(keysOf(hits), (QStringList{"lst_0_1", "lst_1_2", "lst_2_3"}));
        QCOMPARE(hits.at(0).number(), QStringLiteral("03"));
        QCOMPARE(hits.at(0).found, QStringLiteral("Mario   0622"));
        QCOMPARE(hits.at(0).type, QStringLiteral("Calls received"));
        QCOMPARE(hits.at(0).picture, 8);
        QCOMPARE(hits.at(0).storedNumber, QStringLiteral("0622"));
        QCOMPARE(hits.at(2).number(), QStringLiteral("10"));
        QCOMPARE(hits.at(2).type, QStringLiteral("Calls dialled"));
        QCOMPARE(keysOf(CercaListe({QStringLiteral("0611")})), QStringList{"lst_0_1"});
        QVERIFY(CercaListe({QStringLiteral("0")}).isEmpty());
    }

    void nothingFound()
    {
        entry(MemorySim, 1, QStringLiteral("Anna"), QStringLiteral("0611"));
        for (int store = 0; store < StoreCount; ++store)
            QVERIFY(SearchStore(store, mar, Options{}).isEmpty());
    }

    void jumpTargets_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column1");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("digit");
        QTest::addColumn<int>("n");
        QTest::newRow("phone memory") << "rub_2_1" << "007" << true << int(Jump::Phonebook) << 2 << 7;
        QTest::newRow("contact") << "rin_3" << "012" << true << int(Jump::Contact) << 0 << 12;
        QTest::newRow("sms") << "sms_1" << "150" << true << int(Jump::Sms) << 0 << 150;
        QTest::newRow("archive") << "sma_9" << "1234" << true << int(Jump::ArchivedSms) << 0 << 1234;
        QTest::newRow("organiser") << "cal_1" << "005" << true << int(Jump::Organiser) << 0 << 5;
        QTest::newRow("call list") << "lst_1_4" << "03" << true << int(Jump::CallList) << 1 << 0;
        QTest::newRow("other prefix") << "xyz_1" << "001" << false << 0 << 0 << 0;
        QTest::newRow("no key") << "" << "" << false << 0 << 0 << 0;
    }
    void jumpTargets()
    {
        QFETCH(QString, key);
        QFETCH(QString, column1);
        QFETCH(bool, valid);
        const std::optional<JumpTarget> target = JumpTargetOf(key, column1);
        QCOMPARE(bool(target), valid);
        if (!valid)
            return;
        QFETCH(int, kind);
        QFETCH(int, digit);
        QFETCH(int, n);
        QCOMPARE(int(target->kind), kind);
        QCOMPARE(target->digit, digit);
        QCOMPARE(target->n, n);
    }

    void lineRules()
    {
        QCOMPARE(SmsFolderOf(0), 0);
        QCOMPARE(SmsFolderOf(1), 0);
        QCOMPARE(SmsFolderOf(3), 1);
        QCOMPARE(SmsFolderOf(2), 2);
        QVERIFY(LineHasNumber(QStringLiteral("007"), 7));
        QVERIFY(LineHasNumber(QStringLiteral("0"), 0));
        QVERIFY(!LineHasNumber(QString(), 0));   // an indented line without a position
        QVERIFY(!LineHasNumber(QStringLiteral("070"), 7));
        // A call-list line fits by the whole number: an empty one fits no
        // hit with a number, a shorter one is no part of a longer one.
        QVERIFY(CallLineFits(QStringLiteral("0622"), QStringLiteral("0622")));
        QVERIFY(!CallLineFits(QString(), QStringLiteral("0622")));
        QVERIFY(!CallLineFits(QStringLiteral("622"), QStringLiteral("0622")));
    }

    void archiveSearchFollowsChangedStores()
    {
        // The names of the parties come from an index kept between runs:
        // a store changed between two runs gives the new names.
        archivedSms(QStringLiteral("\\in\\a (1).smi"), 1, QStringLiteral("+390611"), QStringLiteral("hello"));
        archivedSms(QStringLiteral("\\in\\b (1).smi"), 1, QStringLiteral("+390622"), QStringLiteral("ciao"));
        entry(MemorySim, 1, QStringLiteral("Marco"), QStringLiteral("0611"));
        QCOMPARE(foundOf(CercaSMS(true, mar, Options{})), QStringList{"hello"});

        Phonebooks[MemorySim][1].Nome = QStringLiteral("Luca");
        QVERIFY(CercaSMS(true, mar, Options{}).isEmpty());

        const int c = contact(1, QStringLiteral("Marini"), QString(), QStringLiteral("0622"));
        QCOMPARE(foundOf(CercaSMS(true, mar, Options{})), QStringList{"ciao"});

        AddressBook[c].NumCell = QStringLiteral("0633");
        QVERIFY(CercaSMS(true, mar, Options{}).isEmpty());

        // The SIM read again with fewer locations: the entry beyond them is
        // no longer the phone's, nor its name the party's.
        archivedSms(QStringLiteral("\\in\\c (1).smi"), 1, QStringLiteral("+390644"), QStringLiteral("salve"));
        entry(MemorySim, 3, QStringLiteral("Marta"), QStringLiteral("0644"));
        QCOMPARE(foundOf(CercaSMS(true, mar, Options{})), QStringList{"salve"});
        PbCapacity[MemorySim] = 2;
        QVERIFY(CercaSMS(true, mar, Options{}).isEmpty());
    }

    void nameIndexAnswersAsTheLookUp_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("address book") << int(S45);
        QTest::newRow("IrMC address book") << int(S55);
        QTest::newRow("no address book") << int(C35);
    }
    void nameIndexAnswersAsTheLookUp()
    {
        QFETCH(int, model);
        useModel(quint8(model));
        entry(MemorySim, 1, QStringLiteral("Sim Anna"), QStringLiteral("+390611"));
        entry(MemoryPhone, 2, QStringLiteral("Phone Anna"), QStringLiteral("0611"));
        entry(MemoryPhone, 3, QString(), QStringLiteral("0699"));
        entry(MemoryPhone, 4, QStringLiteral("Phone Bea"), QStringLiteral("0699"));
        const int a = contact(1, QStringLiteral("Rossi"), QStringLiteral("Mario"), QStringLiteral("3471111111"));
        AddressBook[a].NumFax2 = QStringLiteral("0677");
        const int b = contact(2, QString(), QString(), QString());
        AddressBook[b].NumCasa = QStringLiteral("0655");  // a nameless contact's home number
        entry(MemorySim, 5, QStringLiteral("Sim Carla"), QStringLiteral("0655"));
        const int c = contact(3, QStringLiteral("Bruni"), QString(), QStringLiteral("+393471111111"));
        AddressBook[c].NumLavoro = QStringLiteral("0611");

        const NumberNameIndex index;
        for (const char *number : {"+390611", "0611", "611", "0699", "3471111111", "+393471111111", "0677",
                                      "0655", "+39", "0", "", "0123", " 0611 "}) {
            QCOMPARE(index.nameOf(number), Modulo1::FindNameByNumber(number));
        }
    }
};

QTEST_GUILESS_MAIN(tst_store_search)
#include "tst_store_search.moc"
