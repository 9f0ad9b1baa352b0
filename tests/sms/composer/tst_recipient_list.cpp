// The composer's recipients without a window: which numbers are offered
// (address book first, then the four phonebook memories, each number once
// under the first name it came with), the names of a contact's numbers, the
// combo's order, RecipientNumbers, and which entry a typed number selects:
// the holder's entry with that same number, never another person of the
// same name.

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "phonebook/name_lookups.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "phonebook_test_data.h"
#include "sms/composer/recipient_list.h"
#include "test_support.h"

#include <QTest>

using PhonebookTestData::contact;
using PhonebookTestData::installAddressBook;
using PhonebookTestData::put;
using SmsComposer::RecipientList;

namespace {

constexpr quint8 S45 = 5;   // has an address book
constexpr quint8 C55 = 10;  // has none

void loaded(int memory, int capacity = 250)
{
    PbLoaded[size_t(memory)] = true;
    PbCapacity[size_t(memory)] = qint16(capacity);
}

QStringList names(const RecipientList &list)
{
    QStringList out;
    for (const RecipientList::Entry &e : list.entries())
        out << e.name;
    return out;
}

// "name=number" per entry, in the combo's order.
QStringList offered(const RecipientList &list)
{
    QStringList out;
    for (const RecipientList::Entry &e : list.entries())
        out << e.name + u'=' + list.numberOf(e.index);
    return out;
}

} // namespace

class tst_recipient_list : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void addingAndOrder();
    void entryTexts();
    void numberOfferedOnce();
    void contactNumbers();
    void emptyNumbersAddNothing();
    void withoutAddressBook();
    void memoriesNotLoadedOrBeyondCapacity();
    void followNumber_data();
    void followNumber();
};

void tst_recipient_list::init()
{
    TestSupport::resetProgramState();
    PhonebookStore::resetForTests();
    PhonebookHooks::resetForTests();
    PhoneModel = S45;
    HomePrefix = QStringLiteral("+39");
    LangBase = StringTable::BaseOf(StringTable::English);
}

void tst_recipient_list::addingAndOrder()
{
    RecipientList list;
    QCOMPARE(list.numbers(), QStringList{QString()});
    QCOMPARE(list.add(QStringLiteral("Zeta"), QStringLiteral("1")), 0);
    QCOMPARE(list.add(QStringLiteral("alfa"), QStringLiteral("2")), 0);   // case does not count
    QCOMPARE(list.add(QStringLiteral("Beta"), QStringLiteral("3")), 1);
    QCOMPARE(list.add(QStringLiteral("Beta"), QStringLiteral("3")), -1);  // the same number
    QCOMPARE(list.add(QStringLiteral("Gamma"), QString()), -1);           // no number
    QCOMPARE(names(list), (QStringList{"alfa", "Beta", "Zeta"}));
    QCOMPARE(list.numbers(), (QStringList{QString(), "1", "2", "3"}));
    QCOMPARE(list.numberOf(0), QStringLiteral("1"));
    QCOMPARE(list.numberOf(2), QStringLiteral("3"));
    QVERIFY(list.numberOf(3).isEmpty());
    QVERIFY(list.numberOf(-1).isEmpty());
    list.clear();
    QVERIFY(list.entries().isEmpty());
    QCOMPARE(list.numbers(), QStringList{QString()});
}

void tst_recipient_list::entryTexts()
{
    // Name, 50 blanks, the index: the combo sorts by that text, so of two
    // entries of one name index "10" comes before "2".
    RecipientList list;
    for (int k = 0; k < 11; ++k)
        list.add(k == 2 || k == 10 ? QStringLiteral("Mario") : QStringLiteral("Other %1").arg(k, 2, 10, QChar(u'0')),
                 QString::number(1000 + k));
    QCOMPARE(list.entries().at(0).text, QStringLiteral("Mario") + QString(50, u' ') + QStringLiteral("10"));
    QCOMPARE(list.entries().at(1).text, QStringLiteral("Mario") + QString(50, u' ') + QStringLiteral("2"));
    QCOMPARE(list.numberOf(list.entries().at(0).index), QStringLiteral("1010"));
    // A shorter name sorts before a longer one that begins with it.
    list.add(QStringLiteral("Mario Rossi"), QStringLiteral("5"));
    QCOMPARE(list.entries().at(2).name, QStringLiteral("Mario Rossi"));
}

void tst_recipient_list::numberOfferedOnce()
{
    installAddressBook({contact(1, 1, QStringLiteral("Rossi Mario"), QStringLiteral("+393471111111"))});
    put(0, 1, QStringLiteral("Mario"), QStringLiteral("+393471111111"));
    put(0, 2, QStringLiteral("Anna"), QStringLiteral("0612345"));
    put(2, 5, QStringLiteral("Anna casa"), QStringLiteral("0612345"));
    put(2, 6, QStringLiteral("Bruno"), QStringLiteral("3332222"));
    loaded(0);
    loaded(2);
    RecipientList list;
    list.rebuild();
    QCOMPARE(offered(list), (QStringList{"Anna=0612345", "Bruno=3332222", "Rossi Mario=+393471111111"}));
    // Rebuilding starts over.
    list.rebuild();
    QCOMPARE(list.entries().size(), 3);
    QCOMPARE(list.numbers().size(), 4);
}

void tst_recipient_list::contactNumbers()
{
    ContactNumbers c = contact(1, 1, QStringLiteral("Verdi Anna"), QStringLiteral("061111"));
    c.NumLavoro = QStringLiteral("062222");
    c.NumCell = QStringLiteral("3473333");
    c.NumFax = QStringLiteral("064444");
    c.NumFax2 = QStringLiteral("065555");   // the second fax is not offered
    installAddressBook({c});
    RecipientList list;
    list.rebuild();
    QCOMPARE(offered(list), (QStringList{"Verdi Anna=061111", "Verdi Anna (Fax)=064444", "Verdi Anna (Mob.)=3473333",
                                         "Verdi Anna (Off.)=062222"}));
    // Named as the caller look-up names the same numbers.
    for (const RecipientList::Entry &e : list.entries())
        QCOMPARE(Modulo1::FindNameByNumber(list.numberOf(e.index), 0), e.name);
    // In Italian.
    LangBase = StringTable::BaseOf(StringTable::Italian);
    list.rebuild();
    QVERIFY(names(list).contains(QStringLiteral("Verdi Anna (Cell.)")));
    QVERIFY(names(list).contains(QStringLiteral("Verdi Anna (Uff.)")));
}

void tst_recipient_list::emptyNumbersAddNothing()
{
    installAddressBook({contact(1, 1, QStringLiteral("Nobody"), QString())});
    put(0, 1, QStringLiteral("Name only"), QString());
    loaded(0);
    RecipientList list;
    list.rebuild();
    QVERIFY(list.entries().isEmpty());
}

void tst_recipient_list::withoutAddressBook()
{
    installAddressBook({contact(1, 1, QStringLiteral("Rossi Mario"), QStringLiteral("+393471111111"))});
    put(0, 1, QStringLiteral("Mario"), QStringLiteral("+393471111111"));
    loaded(0);
    RecipientList list;
    // A model without an address book.
    PhoneModel = C55;
    list.rebuild();
    QCOMPARE(offered(list), QStringList{"Mario=+393471111111"});
    // The address book not loaded.
    PhoneModel = S45;
    PhonebookHooks::AddressBookLoaded = [] { return false; };
    list.rebuild();
    QCOMPARE(offered(list), QStringList{"Mario=+393471111111"});
    // No address book built in the program.
    PhonebookHooks::resetForTests();
    list.rebuild();
    QCOMPARE(offered(list), QStringList{"Mario=+393471111111"});
}

void tst_recipient_list::memoriesNotLoadedOrBeyondCapacity()
{
    put(0, 1, QStringLiteral("Sim"), QStringLiteral("111"));
    put(0, 20, QStringLiteral("Beyond"), QStringLiteral("222"));
    put(1, 1, QStringLiteral("Fixed"), QStringLiteral("333"));
    put(3, 1, QStringLiteral("Own"), QStringLiteral("444"));
    loaded(0, 10);
    loaded(3);
    RecipientList list;
    list.rebuild();
    QCOMPARE(offered(list), (QStringList{"Own=444", "Sim=111"}));
}

void tst_recipient_list::followNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");   // "name=number", empty: none
    QTest::newRow("the holder's entry") << "3331111111" << "Mario=3331111111";
    QTest::newRow("the other Mario's") << "3332222222" << "Mario=3332222222";
    QTest::newRow("the same number written otherwise") << "+393332222222" << "Mario=3332222222";
    QTest::newRow("a contact's mobile") << "3475555" << "Bianchi Luca (Mob.)=3475555";
    QTest::newRow("nobody's number") << "3339999999" << "";
    QTest::newRow("a name longer than 50 characters") << "3337777" << "";
}

void tst_recipient_list::followNumber()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    ContactNumbers luca = contact(1, 1, QStringLiteral("Bianchi Luca"), QString());
    luca.NumCell = QStringLiteral("3475555");
    installAddressBook({luca});
    // Two locations of one name: the typed number must keep its holder.
    put(0, 1, QStringLiteral("Mario"), QStringLiteral("3331111111"));
    put(0, 2, QStringLiteral("Mario"), QStringLiteral("3332222222"));
    put(0, 3, QString(51, u'L'), QStringLiteral("3337777"));
    loaded(0);
    RecipientList list;
    list.rebuild();
    const int row = list.followNumber(Modulo1::FindNameByNumber(typed, 0), typed);
    if (chosen.isEmpty()) {
        QCOMPARE(row, -1);
        return;
    }
    QVERIFY(row >= 0);
    const RecipientList::Entry &e = list.entries().at(row);
    QCOMPARE(e.name + u'=' + list.numberOf(e.index), chosen);
}

QTEST_GUILESS_MAIN(tst_recipient_list)
#include "tst_recipient_list.moc"
