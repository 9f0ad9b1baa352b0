// The rows of the phonebook pages made from the store and the address
// book's contacts: the memory pages, the caller-group and VIP pages (their
// contacts, the deleted ones left out), the merged page (only the memories
// read, memory pictures, contacts by model), the "00#" positions, and the
// caller groups' names, codes and pictures.

#include "core/model_tables.h"
#include "core/string_table.h"
#include "phonebook/caller_group_names.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_page_rows.h"
#include "phonebook/phonebook_store.h"
#include "phonebook_test_data.h"

#include <QTest>

namespace {

// Checks, without a window, the functions that turn the phonebook tables and a list of contacts
// into page rows, and those that name and number the caller groups. A test fills locations with
// put or builds contacts, calls a PhonebookPages or Modulo1 function and compares fields of the
// result. The model, language, tables and hooks are globals that the tests share, so init puts
// them back first and a test sets what differs. Rows are compared by index, so their order is part
// of what is checked.
constexpr quint8 S45 = 5;   // address book, no phonebook groups
constexpr quint8 C55 = 10;  // phonebook groups
constexpr quint8 S55 = 11;  // address book over IrMC
constexpr quint8 S65 = 22;  // address book over IrMC, memory card

// Keeps the order of the rows, so one comparison shows which entries got in, how many there are
// and where each one stands.
QStringList names(const QList<PhonebookPageRow> &rows)
{
    QStringList out;
    for (const PhonebookPageRow &r : rows)
        out << r.name;
    return out;
}

} // namespace

using namespace PhonebookTestData;

class tst_phonebook_page_rows : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void positionText_data();
    void positionText();
    void memoryPage();
    void memoryPageStaysInTheTable();
    void groupPage();
    void vipPageContacts();
    void mergedPage();
    void mergedContactsByModel_data();
    void mergedContactsByModel();
    void mergedWithoutAddressBook();
    void views();

    void groupNames_data();
    void groupNames();
    void groupNamesFromTheAddressBook();
    void groupCodesAndPictures();
};

// Qt Test runs this before each test function and again before each data row. The resets stand
// first so that they cannot undo the model and the capacities set after them.
void tst_phonebook_page_rows::init()
{
    ModelTables::resetForTests();
    StringTable::resetForTests();
    PhonebookStore::resetForTests();
    PhonebookHooks::resetForTests();
    PhoneModel = S45;
    // 250 takes in the highest location used here, so a row missing from a page is missing for
    // another reason than the capacity.
    for (int m = 0; m < PbMemoryCount; ++m)
        PbCapacity[m] = 250;
}

void tst_phonebook_page_rows::positionText_data()
{
    QTest::addColumn<QString>("pos");
    QTest::addColumn<QString>("shown");
    // Blanks are dropped first and zeros then fill the text up to three digits: " 9 " gives "009",
    // while "007" and "250" stay as they are.
    QTest::newRow("one digit") << "7" << "007";
    QTest::newRow("as read") << "007" << "007";
    QTest::newRow("two digits") << "12" << "012";
    QTest::newRow("three digits") << "250" << "250";
    QTest::newRow("blanks") << " 9 " << "009";
    // Position 0 is a real place for a contact, so it must give digits and not an empty text.
    QTest::newRow("contact 0") << "0" << "000";
}

void tst_phonebook_page_rows::positionText()
{
    QFETCH(QString, pos);
    QFETCH(QString, shown);
    QCOMPARE(PhonebookPages::positionText(pos), shown);
}

void tst_phonebook_page_rows::memoryPage()
{
    put(MemorySim, 3, QStringLiteral("Carla"), QStringLiteral("333"));
    put(MemorySim, 1, QStringLiteral("anna"), QStringLiteral("111"), 1);
    // The last argument is the position text as stored, a bare "7" here; the row must show it
    // padded to "007".
    put(MemorySim, 7, QStringLiteral("Bruno"), QStringLiteral("+39347"), 0, QStringLiteral("7"));
    put(MemoryPhone, 2, QStringLiteral("Other memory"), QStringLiteral("222"));
    // A free location keeps stale text, which no page shows.
    Phonebooks[MemorySim][5].Nome = QStringLiteral("stale");

    const QList<PhonebookPageRow> rows = PhonebookPages::memoryRows(MemorySim);
    // The entries were put in as 3, 1, 7 and come out as 1, 3, 7, so the order comes from the
    // table and not from the order of filling.
    QCOMPARE(names(rows), (QStringList{"anna", "Carla", "Bruno"})); // location order; the list sorts
    QCOMPARE(rows.at(0).icon, 81);  // the VIP group's picture
    QCOMPARE(rows.at(1).icon, 80);
    QCOMPARE(rows.at(2).position, QStringLiteral("007"));
    QCOMPARE(rows.at(2).number, QStringLiteral("+39347"));
    QCOMPARE(rows.at(2).memory, 0);
    QCOMPARE(rows.at(2).location, 7);
    QVERIFY(rows.at(2).memoryText.isEmpty());
    // -1 marks a row that comes from a phone memory and not from a contact. Rows of contacts have
    // it the other way round: memory is -1 and contactIndex is set.
    QCOMPARE(rows.at(2).contactIndex, -1);
}

void tst_phonebook_page_rows::memoryPageStaysInTheTable()
{
    PbCapacity[MemorySim] = 500; // a phone reporting more than the table holds
    // 250 is the table's last location, so this also shows that the end of the table is included
    // while the capacity of 500 is not followed past it.
    put(MemorySim, 250, QStringLiteral("Last"), QStringLiteral("1"));
    QCOMPARE(names(PhonebookPages::memoryRows(MemorySim)), QStringList{"Last"});
    // A memory number outside the table gives no rows instead of reading past its end.
    QVERIFY(PhonebookPages::memoryRows(7).isEmpty());
}

void tst_phonebook_page_rows::groupPage()
{
    PhoneModel = C55;
    put(MemorySim, 1, QStringLiteral("Sim five"), QStringLiteral("1"), 5);
    put(MemorySim, 2, QStringLiteral("Sim three"), QStringLiteral("2"), 3);
    put(MemoryPhone, 4, QStringLiteral("Phone five"), QStringLiteral("4"), 5);
    // Fixed dialling and own numbers hold an entry of the same group, to show that a group page
    // takes its entries from the SIM and the phone memory alone.
    put(MemoryFixedDialling, 1, QStringLiteral("FD five"), QStringLiteral("9"), 5);
    put(MemoryOwnNumbers, 1, QStringLiteral("ON five"), QStringLiteral("9"), 5);

    // A group page is asked for by its code, 31 plus the group: 36 - 31 = 5. "Sim three", in group
    // 3, therefore stays out.
    const QList<PhonebookPageRow> rows = PhonebookPages::groupRows(36, {});
    QCOMPARE(names(rows), (QStringList{"Sim five", "Phone five"}));
    QCOMPARE(rows.at(0).memoryText, PbMemoryNames.at(0));
    QCOMPARE(rows.at(1).memoryText, PbMemoryNames.at(2));
    QCOMPARE(rows.at(1).memory, 2);
    QCOMPARE(rows.at(1).location, 4);
    QCOMPARE(rows.at(0).icon, 89); // group 5's picture
    // 30 and 40 lie just outside the codes 31 to 39, and both give an empty page.
    QVERIFY(PhonebookPages::groupRows(30, {}).isEmpty());
    QVERIFY(PhonebookPages::groupRows(40, {}).isEmpty());
}

void tst_phonebook_page_rows::vipPageContacts()
{
    put(MemoryPhone, 9, QStringLiteral("Phone VIP"), QStringLiteral("9"), 1);
    // The arguments are the contact's index, its place on the phone, name, number and VIP mark.
    // The index and the place differ on purpose, so that a row mixing them up is noticed.
    const QList<ContactNumbers> contacts = {
        contact(0, 0, QString(), QString(), true),                          // the empty element
        contact(1, 3, QStringLiteral("Rossi Anna"), QStringLiteral("0612"), true),
        contact(2, 4, QStringLiteral("Verdi Bea"), QStringLiteral("0613"), false),
        contact(3, -1, QStringLiteral("Deleted Vip"), QStringLiteral("0614"), true), // deleted, not compacted
        contact(4, 0, QStringLiteral("At zero"), QStringLiteral("0615"), true),
    };
    // 32 is the code of group 1, the VIPs. The entry of the phone memory comes before the
    // contacts, which keep the order of their list. A place of 0 does not exclude a contact: "At
    // zero" is shown, while the nameless one at 0 is not.
    const QList<PhonebookPageRow> rows = PhonebookPages::groupRows(32, contacts);
    QCOMPARE(names(rows), (QStringList{"Phone VIP", "Rossi Anna", "At zero"}));
    const PhonebookPageRow &anna = rows.at(1);
    QCOMPARE(anna.memoryText, QStringLiteral("MMC"));
    QCOMPARE(anna.number, QStringLiteral("0612"));
    QCOMPARE(anna.position, QStringLiteral("003"));
    // The key and contactIndex lead back to the contact by its index, 1, whereas the position
    // shows its place, 3.
    QCOMPARE(anna.contactKey, QStringLiteral("1"));
    QCOMPARE(anna.icon, 81);
    QCOMPARE(anna.memory, -1);
    QCOMPARE(anna.contactIndex, 1);
}

void tst_phonebook_page_rows::mergedPage()
{
    put(MemorySim, 1, QStringLiteral("Sim"), QStringLiteral("1"));
    put(MemoryFixedDialling, 1, QStringLiteral("Fixed"), QStringLiteral("2"));
    put(MemoryPhone, 5, QStringLiteral("Phone"), QStringLiteral("3"), 1);
    put(MemoryOwnNumbers, 1, QStringLiteral("Own"), QStringLiteral("4"));
    // The loaded flag decides here, not the content: "Fixed" is in its table, but that flag stays
    // unset and the entry is left out.
    PbLoaded[MemorySim] = PbLoaded[MemoryPhone] = PbLoaded[MemoryOwnNumbers] = true;  // FD never read

    const QList<PhonebookPageRow> rows = PhonebookPages::mergedRows({}, false, false, false);
    QCOMPARE(names(rows), (QStringList{"Sim", "Phone", "Own"}));
    // The memory picture is the same for the SIM and the own numbers, 124, and differs for the
    // phone memory, 125.
    QCOMPARE(rows.at(0).memoryIcon, 124);
    QCOMPARE(rows.at(1).memoryIcon, 125);
    QCOMPARE(rows.at(2).memoryIcon, 124);
    QCOMPARE(rows.at(1).memoryText, PbMemoryNames.at(2));
    QCOMPARE(rows.at(1).position, QStringLiteral("005"));
    QCOMPARE(rows.at(1).icon, 81);
}

void tst_phonebook_page_rows::mergedContactsByModel_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("memory");
    QTest::addColumn<int>("memoryIcon");
    QTest::addColumn<int>("vipIcon");
    QTest::addColumn<int>("plainIcon");
    // The plain picture is that of the contact in group 3. The S45 tells only VIP from the rest,
    // so it gives 80; the other two give group 3's own picture, 83.
    QTest::newRow("S45: Flex, VIP or not") << int(S45) << "Flex" << 126 << 81 << 80;
    QTest::newRow("S55: Flex, group pictures") << int(S55) << "Flex" << 126 << 81 << 83;
    QTest::newRow("S65: memory card, group pictures") << int(S65) << "MMC" << 127 << 81 << 83;
}

void tst_phonebook_page_rows::mergedContactsByModel()
{
    QFETCH(int, model);
    QFETCH(QString, memory);
    QFETCH(int, memoryIcon);
    QFETCH(int, vipIcon);
    QFETCH(int, plainIcon);
    PhoneModel = quint8(model);
    QList<ContactNumbers> contacts = {
        contact(0, 0, QStringLiteral("Zero"), QStringLiteral("100"), true, 1),
        contact(1, -1, QStringLiteral("Gone"), QStringLiteral("101")),
        contact(2, 12, QStringLiteral("Office three"), QStringLiteral("102"), false, 3),
        contact(3, 5, QStringLiteral("Kept"), QStringLiteral("103")),
    };
    // The last one the program keeps, not on the phone: no slot of the
    // phone's is shown for it, whatever place the table keeps it at.
    contacts[3].NotOnPhone = true;
    // Set because the text for a contact that is not on the phone comes from the string table, and
    // English is compared below.
    LangBase = StringTable::BaseOf(StringTable::English);
    const QList<PhonebookPageRow> rows =
        PhonebookPages::mergedRows(contacts, true, Modulo1::UsesIrMC(), Modulo1::HasMemoryCard());
    QCOMPARE(names(rows), (QStringList{"Zero", "Office three", "Kept"}));
    // "Kept" has place 5 but is flagged as not on the phone, so its position is a text. The
    // deleted contact at index 1 gives no row, yet the rows after it keep their own indexes: the
    // second row has 2 and the third 3.
    QVERIFY(rows.at(0).onPhone && rows.at(1).onPhone && !rows.at(2).onPhone);
    QCOMPARE(rows.at(2).position, QStringLiteral("not on the phone"));
    QCOMPARE(rows.at(2).contactIndex, 3);
    QCOMPARE(rows.at(0).position, QStringLiteral("000"));
    QCOMPARE(rows.at(0).memoryText, memory);
    QCOMPARE(rows.at(0).memoryIcon, memoryIcon);
    QCOMPARE(rows.at(0).icon, vipIcon);
    QCOMPARE(rows.at(1).icon, plainIcon);
    QCOMPARE(rows.at(1).number, QStringLiteral("102"));
    QCOMPARE(rows.at(1).contactIndex, 2);
}

void tst_phonebook_page_rows::mergedWithoutAddressBook()
{
    PbLoaded[MemorySim] = true;
    put(MemorySim, 1, QStringLiteral("Sim"), QStringLiteral("1"));
    const QList<ContactNumbers> contacts = {contact(0, 1, QStringLiteral("Contact"), QStringLiteral("2"))};
    // The second argument says whether there is an address book. When it is false the contacts are
    // dropped even though the list is not empty.
    QCOMPARE(names(PhonebookPages::mergedRows(contacts, false, false, false)), QStringList{"Sim"});
}

void tst_phonebook_page_rows::views()
{
    // The VIP page's number 4 is not in the range of group codes, which starts at 31.
    QVERIFY(!PhonebookPages::isGroupView(4));
    QVERIFY(PhonebookPages::isGroupView(31));
    QVERIFY(PhonebookPages::isGroupView(39));
    QVERIFY(!PhonebookPages::isGroupView(40));
    QCOMPARE(PhonebookPages::pageMemory(2), 2);
    QCOMPARE(PhonebookPages::pageMemory(3), 3);
    // A group page has no single memory of its own, so its code gives 0, the SIM's number.
    QCOMPARE(PhonebookPages::pageMemory(32), 0);
    QCOMPARE(PhonebookPages::pageMemory(39), 0);
}

void tst_phonebook_page_rows::groupNames_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("expected");
    // The same number means another group on another model: 1 is "VIP" on the C55 and "Family" on
    // the S55. The list's order is therefore the group numbers 0 to 8.
    QTest::newRow("C55 English") << int(C55) << int(StringTable::English)
                                 << QStringList{"Normal", "VIP", "Leisure", "Office", "Family", "Friends", "Group A", "Group B", "Group C"};
    QTest::newRow("S55 English") << int(S55) << int(StringTable::English)
                                 << QStringList{"No group", "Family", "Friends", "Office", "VIP", "Leisure", "Private", "Business", "Received"};
    QTest::newRow("C55 German") << int(C55) << int(StringTable::German)
                                << QStringList{"Normal", "VIP", "Freizeit", "Büro", "Familie", "Freunde", "Gruppe A", "Gruppe B", "Gruppe C"};
}

void tst_phonebook_page_rows::groupNames()
{
    QFETCH(int, model);
    QFETCH(int, language);
    QFETCH(QStringList, expected);
    PhoneModel = quint8(model);
    LangBase = StringTable::BaseOf(language);
    QStringList names;
    for (int g = 0; g < 9; ++g)
        names << Modulo1::CallerGroupName(g);
    QCOMPARE(names, expected);
    // Numbers on either side of 0 to 8 give an empty name, so a caller has to expect one.
    QVERIFY(Modulo1::CallerGroupName(9).isEmpty());
    QVERIFY(Modulo1::CallerGroupName(-1).isEmpty());
}

void tst_phonebook_page_rows::groupNamesFromTheAddressBook()
{
    PhoneModel = C55;
    // The hook goes before the built-in names, while DefaultCallerGroupName passes it by. The hook
    // stays set until the next reset, which init does.
    PhonebookHooks::CallerGroupName = [](int g) { return QStringLiteral("Mine %1").arg(g); };
    QCOMPARE(Modulo1::CallerGroupName(3), QStringLiteral("Mine 3"));
    QCOMPARE(Modulo1::DefaultCallerGroupName(3), QStringLiteral("Office"));
}

void tst_phonebook_page_rows::groupCodesAndPictures()
{
    // The pictures are not one unbroken run: groups 0 to 4 have 80 to 84 and groups 5 to 8 have 89
    // to 92. Adding the group to 80 would go wrong from group 5 on.
    const int pictures[] = {80, 81, 82, 83, 84, 89, 90, 91, 92};
    for (int g = 0; g < 9; ++g) {
        QCOMPARE(Modulo1::CallerGroupCode(g), 31 + g);
        QCOMPARE(Modulo1::CallerGroupOfCode(31 + g), g);
        QCOMPARE(Modulo1::CallerGroupListImage(g), pictures[g]);
    }
    // The two directions report a bad value differently: no group is -1, because 0 is a group, and
    // no code is 0.
    QCOMPARE(Modulo1::CallerGroupOfCode(30), -1);
    QCOMPARE(Modulo1::CallerGroupOfCode(40), -1);
    QCOMPARE(Modulo1::CallerGroupCode(9), 0);
}

// This gives the tests a QCoreApplication only, so nothing they call may create a widget.
QTEST_GUILESS_MAIN(tst_phonebook_page_rows)
#include "tst_phonebook_page_rows.moc"
