// The phonebook store: group coding by name suffix, clearing a memory and
// a call list, the free-location search, and the location bound that
// keeps every loop inside the table.

#include "core/model_tables.h"
#include "phonebook/group_suffixes.h"
#include "phonebook/phonebook_store.h"

#include <QTest>

namespace {

constexpr quint8 S45 = 5;  // no phonebook groups
constexpr quint8 C55 = 10; // phonebook groups
constexpr quint8 C45 = 7;  // phonebook groups
constexpr quint8 S35 = 1;  // default capacity 100
constexpr quint8 CX65 = 20; // default capacity 0

// Builds the name from a numeric code, so a suffix above 0x7F, such as 0xA1, does not depend on
// how this source file is encoded.
QString withCode(const QString &name, int code) { return name + QChar(code); }

// Both ends are included, and from > to writes nothing. Only Pos and Nome are set; a test that
// needs Numero, VIP or Gruppo filled has to set them itself. No bound is checked here, so callers
// keep to locations 1 to 250.
void fill(int memory, int from, int to)
{
    for (int location = from; location <= to; ++location) {
        Phonebooks[memory][location].Pos = QString::number(location);
        Phonebooks[memory][location].Nome = QStringLiteral("N%1").arg(location);
    }
}

} // namespace

// The tests work on the program's global tables: each one sets the model, capacity or entries it
// depends on, calls a Modulo1 function and compares the tables afterwards. QTest pairs a slot with
// its rows by the _data suffix, so both must be renamed together.
class tst_phonebook_store : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void entryGroup_data();
    void entryGroup();
    void groupSuffixes_data();
    void groupSuffixes();
    void groupOutsideTheTable();

    void clearMemory_data();
    void clearMemory();
    void clearCallList();

    void nextSlot_data();
    void nextSlot();
    void lastLocationStaysInTheTable_data();
    void lastLocationStaysInTheTable();
};

// QTest calls this before every data row, not just once per test function, so no row sees entries,
// capacities or the model left by the one before.
void tst_phonebook_store::init()
{
    ModelTables::resetForTests();
    PhonebookStore::resetForTests();
}

void tst_phonebook_store::entryGroup_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("vip");

    QTest::newRow("empty name") << int(C55) << QString() << QString() << 0 << false;
    QTest::newRow("plain name, groups model") << int(C55) << "Anna" << "Anna" << 0 << false;
    QTest::newRow("dollar = group 5 on a groups model") << int(C55) << "Anna$" << "Anna" << 5 << false;
    QTest::newRow("dollar stays on a model without groups") << int(S45) << "Anna$" << "Anna$" << 0 << false;
    QTest::newRow("VIP on a model without groups") << int(S45) << "Bob!" << "Bob" << 1 << true;
    QTest::newRow("VIP on a groups model") << int(C45) << "Bob!" << "Bob" << 1 << true;
    // A name made of the suffix alone ends up empty but still yields its group.
    QTest::newRow("lone suffix") << int(S45) << "!" << "" << 1 << true;
    QTest::newRow("inverted ! = group 2") << int(C55) << withCode("Eva", 0xA1) << "Eva" << 2 << false;
    QTest::newRow("diaeresis = group 3") << int(C55) << withCode("Eva", 0xA8) << "Eva" << 3 << false;
    QTest::newRow("pound = group 4") << int(C55) << withCode("Eva", 0xA3) << "Eva" << 4 << false;
    QTest::newRow("yen = group 6") << int(C55) << withCode("Eva", 0xA5) << "Eva" << 6 << false;
    QTest::newRow("currency = group 7") << int(C55) << withCode("Eva", 0xA4) << "Eva" << 7 << false;
    QTest::newRow("percent = group 8") << int(C55) << "Eva%" << "Eva" << 8 << false;
    QTest::newRow("percent stays without groups") << int(S45) << "100%" << "100%" << 0 << false;
    // The mark is looked for at the end only: in "A!b" the last character is b, so the name stays
    // whole and the group is 0.
    QTest::newRow("only the last character counts") << int(C55) << "A!b" << "A!b" << 0 << false;
}

void tst_phonebook_store::entryGroup()
{
    QFETCH(int, model);
    QFETCH(QString, stored);
    QFETCH(QString, nome);
    QFETCH(int, group);
    QFETCH(bool, vip);

    PhoneModel = quint8(model);
    PhonebookEntry &entry = Phonebooks[MemoryPhone][7];
    entry.Nome = stored;
    // Stale values on purpose: a row expecting group 0 or no VIP fails if the call leaves the old
    // fields in place. For "Anna$" on the C55 the call must return 5, cut the name to "Anna",
    // store 5 over the 4 and clear VIP.
    entry.Gruppo = 4;
    entry.VIP = true;
    QCOMPARE(int(Modulo1::PhonebookEntryGroup(MemoryPhone, 7)), group);
    QCOMPARE(entry.Nome, nome);
    QCOMPARE(int(entry.Gruppo), group);
    QCOMPARE(entry.VIP, vip);
}

void tst_phonebook_store::groupSuffixes_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("code");
    // The index is the group, and the codes are not in ascending order: group 5 is 36 ($), group 7
    // is 164. Group 0 has no suffix, hence code 0.
    const int codes[] = {0, 33, 161, 168, 163, 36, 165, 164, 37};
    for (int g = 0; g < 9; ++g)
        QTest::addRow("group %d", g) << g << codes[g];
    QTest::newRow("outside") << 9 << 0;
    QTest::newRow("negative") << -1 << 0;
}

void tst_phonebook_store::groupSuffixes()
{
    QFETCH(int, group);
    QFETCH(int, code);
    QCOMPARE(int(Modulo1::GroupSuffixCode(group)), code);
    // The way back is checked for groups 1 to 8 only, since the others have code 0 and so no
    // suffix to recognise.
    if (group >= 1 && group <= 8)
        QCOMPARE(int(Modulo1::GroupFromNameSuffix(QStringLiteral("x") + Modulo1::GroupSuffixChar(group))), group);
}

void tst_phonebook_store::groupOutsideTheTable()
{
    // Locations count from 1 to 250, so 0 and 251 are the nearest values outside; a memory index
    // of 4 or -1 must give 0 as well.
    QCOMPARE(int(Modulo1::PhonebookEntryGroup(MemorySim, 0)), 0);
    QCOMPARE(int(Modulo1::PhonebookEntryGroup(MemorySim, 251)), 0);
    QCOMPARE(int(Modulo1::PhonebookEntryGroup(4, 1)), 0);
    QCOMPARE(int(Modulo1::PhonebookEntryGroup(-1, 1)), 0);
}

void tst_phonebook_store::clearMemory_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("capacity");
    QTest::newRow("S45: 50") << int(S45) << 50;
    QTest::newRow("S35: 100") << int(S35) << 100;
    QTest::newRow("CX65: 0") << int(CX65) << 0;
    QTest::newRow("not supported: 0") << 255 << 0;
}

void tst_phonebook_store::clearMemory()
{
    QFETCH(int, model);
    QFETCH(int, capacity);
    PhoneModel = quint8(model);
    // Differs from every capacity the rows expect (50, 100, 0), so the check below passes only if
    // clearing has put the model's default in its place.
    PbCapacity[MemorySim] = 250;
    PbUsed[MemorySim] = 12;
    PbMaxNameLen[MemorySim] = 14;
    PbMaxNumberLen[MemorySim] = 20;
    PbLoaded[MemorySim] = true;
    fill(MemorySim, 1, 250);
    // The last location gets the fields fill() leaves alone. With the S45's default of 50,
    // locations 51 to 250 must be emptied too, so clearing may not stop at the new capacity.
    Phonebooks[MemorySim][250].VIP = true;
    Phonebooks[MemorySim][250].Gruppo = 1;
    Phonebooks[MemorySim][250].Numero = QStringLiteral("123");
    fill(MemoryPhone, 1, 3);

    Modulo1::ClearPhonebookMemory(MemorySim);

    QCOMPARE(int(PbUsed[MemorySim]), 0);
    QCOMPARE(int(PbCapacity[MemorySim]), capacity);
    for (int location = 1; location <= 250; ++location) {
        const PhonebookEntry &e = Phonebooks[MemorySim][location];
        QVERIFY(e.Pos.isEmpty() && e.Nome.isEmpty() && e.Numero.isEmpty() && !e.VIP && e.Gruppo == 0);
    }
    // The limits and the loaded flag stay; other memories are untouched.
    QCOMPARE(int(PbMaxNameLen[MemorySim]), 14);
    QCOMPARE(int(PbMaxNumberLen[MemorySim]), 20);
    QVERIFY(PbLoaded[MemorySim]);
    QCOMPARE(Phonebooks[MemoryPhone][3].Nome, QStringLiteral("N3"));
    // A capacity of 0 makes every location loop do nothing.
    if (capacity == 0)
        QCOMPARE(int(Modulo1::NextPhonebookSlot(MemorySim, 0)), 0);
}

void tst_phonebook_store::clearCallList()
{
    // All three lists are filled, so that a clear reaching into the dialled calls would show.
    for (int kind = 0; kind < 3; ++kind) {
        for (int row = 0; row < 10; ++row)
            CallLists[kind][row] = {QStringLiteral("n"), QStringLiteral("1")};
    }
    CallListLoaded[CallsMissed] = true;
    Modulo1::ClearCallList(CallsMissed);
    for (int row = 0; row < 10; ++row) {
        QVERIFY(CallLists[CallsMissed][row].Nome.isEmpty());
        QVERIFY(CallLists[CallsMissed][row].Numero.isEmpty());
        QCOMPARE(CallLists[CallsDialled][row].Numero, QStringLiteral("1"));
    }
    QVERIFY(CallListLoaded[CallsMissed]);
    // Kinds run from 0 to 2, so 3 is the first one outside.
    Modulo1::ClearCallList(3); // outside: nothing happens
}

void tst_phonebook_store::nextSlot_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("usedFrom");
    QTest::addColumn<int>("usedTo");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("expected");

    QTest::newRow("location 1 free") << 50 << 2 << 10 << 0 << 1;
    QTest::newRow("first free after used") << 50 << 1 << 10 << 0 << 11;
    // Locations 4 to 20 are free but passed over: the search starts at after + 1, here 21.
    QTest::newRow("continues after the last filled") << 50 << 1 << 3 << 20 << 21;
    // A usedFrom of 0 means nothing is filled. The search would start at 51, beyond the capacity
    // of 50, so the result is 0, meaning no location.
    QTest::newRow("after = capacity") << 50 << 0 << 0 << 50 << 0;
    QTest::newRow("full") << 50 << 1 << 50 << 0 << 0;
    QTest::newRow("capacity 0") << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("capacity above the table, table full") << 500 << 1 << 250 << 0 << 0;
    // The search is bounded by the table's 250 locations, not by the 500 claimed; 250 itself still
    // counts.
    QTest::newRow("capacity above the table, 250 free") << 500 << 1 << 249 << 0 << 250;
    QTest::newRow("negative after counts from 1") << 50 << 0 << 0 << -5 << 1;
}

void tst_phonebook_store::nextSlot()
{
    QFETCH(int, capacity);
    QFETCH(int, usedFrom);
    QFETCH(int, usedTo);
    QFETCH(int, after);
    QFETCH(int, expected);
    PbCapacity[MemoryPhone] = qint16(capacity);
    if (usedFrom > 0)
        fill(MemoryPhone, usedFrom, usedTo);
    QCOMPARE(int(Modulo1::NextPhonebookSlot(MemoryPhone, after)), expected);
}

void tst_phonebook_store::lastLocationStaysInTheTable_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("last");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("100") << 100 << 100;
    QTest::newRow("250") << 250 << 250;
    QTest::newRow("251") << 251 << 250;
    // The largest value a qint16 holds, so the cast in the test leaves it unchanged.
    QTest::newRow("32767") << 32767 << 250;
    QTest::newRow("negative") << -3 << 0;
}

void tst_phonebook_store::lastLocationStaysInTheTable()
{
    QFETCH(int, capacity);
    QFETCH(int, last);
    PbCapacity[MemoryOwnNumbers] = qint16(capacity);
    // The result is the capacity held within 0 to 250: 251 gives 250 and -3 gives 0. A loop from 1
    // to this value therefore stays in the table, and does not run at all for 0.
    QCOMPARE(Modulo1::PbLastLocation(MemoryOwnNumbers), last);
    QCOMPARE(Modulo1::PbLastLocation(4), 0);
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_phonebook_store)
#include "tst_phonebook_store.moc"
