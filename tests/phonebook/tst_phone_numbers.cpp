// Number comparison and look-ups: the comparison form, the five rules of
// SameNumber (one of them one-way), the international form, the validity
// test, the look-ups by number (address book first) and by name, and the
// number index kept between look-ups while nothing it was made from changes.
// The set of numbers that finds one "the same" by keys (an import's row of
// thousands of numbers) agrees with SameNumber, either way round, over
// every pair of a table of notations.

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/indications.h"
#include "phonebook/name_lookups.h"
#include "phonebook/phone_numbers.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_services.h"
#include "phonebook/phonebook_store.h"

#include <QTest>

namespace {

// Three models, one for each way the look-ups treat contacts: C35 skips them, S45 asks them but
// ignores the second fax, S55 asks them and counts the second fax too.
constexpr quint8 S45 = 5;   // address book, no IrMC
constexpr quint8 S55 = 11;  // address book over IrMC (second fax)
constexpr quint8 C35 = 2;   // no address book

// Fills one location as an occupied entry. The location number also goes in as text in the first
// field, because an empty first field marks a location as free whatever the other fields still
// hold. There is no bounds check, so the caller must pass indexes that exist in the table. An
// entry already there is overwritten.
void put(int memory, int location, const QString &name, const QString &number)
{
    Phonebooks[memory][location] = {QString::number(location), name, number, false, 0};
}

// The five numbers are all plain strings, so two arguments in the wrong order still compile. The
// order is home, work, mobile, fax, second fax, and the look-ups add a different suffix to the
// name depending on which field matched.
ContactNumbers contact(const QString &name, const QString &home, const QString &work, const QString &mobile,
                       const QString &fax, const QString &fax2)
{
    ContactNumbers c;
    // The same position serves for each contact made here; the tests tell contacts apart by name
    // and numbers only.
    c.Pos = 1;
    c.DisplayName = name;
    c.NumCasa = home;
    c.NumLavoro = work;
    c.NumCell = mobile;
    c.NumFax = fax;
    c.NumFax2 = fax2;
    return c;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name without the ending, so the two must be renamed together.
class tst_phone_numbers : public QObject
{
    Q_OBJECT

private slots:
    // A name reserved by Qt Test: it runs before each test function and again before each data
    // row, so rows cannot inherit state from one another.
    void init();

    void normalize_data();
    void normalize();
    void sameNumber_data();
    void sameNumber();
    void international_data();
    void international();
    void valid_data();
    void valid();

    void nameByNumber_data();
    void nameByNumber();
    void nameByNumberWithoutAddressBook();
    void nameInMemory_data();
    void nameInMemory();
    void byName_data();
    void byName();
    void unknownNameFollowsTheLanguage();
    void lookupsStayInTheTable();
    void callerIdentificationAsksThePhonebook();
    void keptIndexFollowsTheStores_data();
    void keptIndexFollowsTheStores();
};

// The look-ups read global tables, settings and hooks, so these are all put back before a test
// fills in its own. The home prefix is assigned last, so it holds whatever the resets leave
// behind. Tests without a prefix column rely on this +39.
void tst_phone_numbers::init()
{
    ModelTables::resetForTests();
    AppSettingsState::resetForTests();
    PhonebookStore::resetForTests();
    PhonebookHooks::resetForTests();
    StringTable::resetForTests();
    HomePrefix = QStringLiteral("+39");
}

void tst_phone_numbers::normalize_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("form");
    QTest::newRow("international mobile") << "+39" << "+393471234567" << "3471234567";
    QTest::newRow("national mobile with 0") << "+39" << "03471234567" << "3471234567";
    QTest::newRow("bare mobile") << "+39" << "3471234567" << "3471234567";
    QTest::newRow("blanks trimmed") << "+39" << "  +393471234567 " << "3471234567";
    // The leading 0 is not dropped blindly. 0301234567 keeps it, and the next row shows that the
    // choice is made after the prefix is gone: +390301234567 first becomes 0301234567 and then
    // keeps its 0 as well.
    QTest::newRow("030 keeps its 0") << "+39" << "0301234567" << "0301234567";
    QTest::newRow("+39 030 keeps its 0") << "+39" << "+390301234567" << "0301234567";
    // From here to 0340 the rows sit on the edges of the ranges that keep the 0: 0309 keeps and
    // 0310 loses, 0341 and 0346 keep, while their neighbours 0340 and 0347 lose.
    QTest::newRow("0309 keeps") << "+39" << "0309999" << "0309999";
    QTest::newRow("0310 loses") << "+39" << "0310999" << "310999";
    QTest::newRow("0341 keeps") << "+39" << "0341555" << "0341555";
    QTest::newRow("0346 keeps") << "+39" << "0346555" << "0346555";
    QTest::newRow("0347 loses") << "+39" << "0347555" << "347555";
    QTest::newRow("0340 loses") << "+39" << "0340555" << "340555";
    QTest::newRow("06 loses") << "+39" << "0612345678" << "612345678";
    QTest::newRow("+39 06 loses") << "+39" << "+390612345678" << "612345678";
    // 030 is the start of a range that keeps its 0, but with no further digit it does not count as
    // one, so 30 is left.
    QTest::newRow("short remainder loses its 0") << "+39" << "030" << "30";
    // This row and the next reduce to an empty form. Two unrelated inputs then share one form,
    // which is why the comparison has to refuse empty forms.
    QTest::newRow("the prefix alone") << "+39" << "+39" << "";
    QTest::newRow("0 alone") << "+39" << "0" << "";
    QTest::newRow("foreign number unchanged") << "+39" << "+4930123456" << "+4930123456";
    // The prefix comes from the setting and is not fixed at +39: with +33, the number +33612345678
    // gives 612345678.
    QTest::newRow("another home prefix") << "+33" << "+33612345678" << "612345678";
    QTest::newRow("empty home prefix removes nothing") << "" << "+393471234567" << "+393471234567";
}

void tst_phone_numbers::normalize()
{
    QFETCH(QString, prefix);
    QFETCH(QString, number);
    // Replaces the +39 that init() set, and must come before the call, which reads the global.
    HomePrefix = prefix;
    QTEST(Modulo1::NormalizeNumber(number), "form");
}

void tst_phone_numbers::sameNumber_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("equal") << "+39" << "12345" << "12345" << true;
    // Without its first three characters, +393471234567 is 3471234567, which is b.
    QTest::newRow("rule 2: +39 N against N") << "+39" << "+393471234567" << "3471234567" << true;
    // The same pair swapped. Rule 2 looks for the + in a only, so this match comes from the
    // comparison forms: with +39 as home prefix both are 3471234567.
    QTest::newRow("rule 2 one way; rule 5 with +39") << "+39" << "3471234567" << "+393471234567" << true;
    // With +33 the +39 stays on b, so the forms are 3471234567 and +393471234567. Together with
    // the next row this pins that the order of the arguments matters.
    QTest::newRow("swapped without +39: no rule") << "+33" << "3471234567" << "+393471234567" << false;
    QTest::newRow("rule 2 with any home prefix") << "+33" << "+393471234567" << "3471234567" << true;
    // +49301234 without +49 is 301234, and with a 0 in front it is b. The next row swaps the two
    // and still matches, unlike rule 2.
    QTest::newRow("rule 3: foreign code against 0 M") << "+33" << "+49301234" << "0301234" << true;
    QTest::newRow("rule 4: 0 M against foreign code") << "+33" << "0301234" << "+49301234" << true;
    QTest::newRow("rule 5: 06 forms") << "+39" << "+390612345" << "0612345" << true;
    QTest::newRow("different") << "+39" << "+393471234567" << "+393471234568" << false;
    // Here a has fewer than three characters, so nothing can be left after a country code. Without
    // a length check that nothing would equal the empty b.
    QTest::newRow("a too short for rule 2") << "+39" << "+3" << "" << false;
    // +39 and 0 both have an empty comparison form, and equal empty forms must not count as a
    // match.
    QTest::newRow("empty forms never match") << "+39" << "+39" << "0" << false;
    // The blank makes the two texts differ, so plain equality does not apply; trimmed and without
    // the prefix, both are empty.
    QTest::newRow("empty forms never match (both empty after the prefix)") << "+39" << "+39" << "+39 " << false;
}

void tst_phone_numbers::sameNumber()
{
    QFETCH(QString, prefix);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    HomePrefix = prefix;
    // The arguments must stay in this order, since some rows expect a different answer when they
    // are swapped.
    QCOMPARE(Modulo1::SameNumber(a, b), same);
}

void tst_phone_numbers::international_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("noPrefix");
    QTest::addColumn<QString>("result");
    QTest::newRow("0 N mobile") << "03471234567" << false << "+393471234567";
    // Leaving out the prefix still drops the 0: 03471234567 gives 3471234567.
    QTest::newRow("0 N mobile, no prefix") << "03471234567" << true << "3471234567";
    QTest::newRow("mobile") << "3471234567" << false << "+393471234567";
    // An existing home prefix is taken off before one is added, so it does not end up there twice.
    QTest::newRow("already +39: prefix removed and added") << "+393471234567" << false << "+393471234567";
    QTest::newRow("0301 unchanged") << "0301234567" << false << "0301234567";
    // The ranges differ from those of the comparison form: there 0310999 loses its 0, while here
    // 0319876543 is left as it is. One function's ranges cannot be reused for the other.
    QTest::newRow("0319 unchanged") << "0319876543" << false << "0319876543";
    QTest::newRow("0341 unchanged") << "0341123456" << false << "0341123456";
    QTest::newRow("0390 unchanged") << "0390123456" << false << "0390123456";
    // Unchanged means the text as passed: the +39 removed for the check is still there in the
    // result.
    QTest::newRow("+39 0301 unchanged as passed") << "+390301234567" << false << "+390301234567";
    QTest::newRow("0320 loses its 0") << "0320123456" << false << "+39320123456";
    // The 0 stays behind the prefix, giving +390612345678, whereas the comparison form of the same
    // number is 612345678. The two results are therefore not interchangeable.
    QTest::newRow("06 of 7+ digits keeps its 0") << "0612345678" << false << "+390612345678";
    QTest::newRow("06 with blanks, trimmed") << " 0612345678 " << false << "+390612345678";
    QTest::newRow("short number unchanged") << "112" << false << "112";
    // Blanks are trimmed from a number that gets converted, as in the row for 06 with blanks, but
    // one that is left alone comes back with its blanks.
    QTest::newRow("short with blanks unchanged as passed") << " 12345 " << false << " 12345 ";
    QTest::newRow("foreign unchanged") << "+4930123456" << false << "+4930123456";
    QTest::newRow("star code unchanged") << "*21*0612345678#" << false << "*21*0612345678#";
    // The 0 is kept and no prefix is put before it, so the result equals the input.
    QTest::newRow("no prefix, long landline") << "0612345678" << true << "0612345678";
}

void tst_phone_numbers::international()
{
    QFETCH(QString, number);
    QFETCH(bool, noPrefix);
    // The home prefix is the +39 from init(), as these rows have no column for it.
    QTEST(Modulo1::ToInternationalNumber(number, noPrefix), "result");
}

void tst_phone_numbers::valid_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << "" << false;
    // No digit is required after the +.
    QTest::newRow("lone +") << "+" << true;
    QTest::newRow("20 digits") << QString(20, u'1') << true;
    QTest::newRow("21 digits") << QString(21, u'1') << false;
    // The + is not counted in the limit of 20: this text has 21 characters and passes, while 21
    // digits fail.
    QTest::newRow("+ and 20 digits") << "+" + QString(20, u'1') << true;
    QTest::newRow("code") << "*#06#" << true;
    QTest::newRow("divert code") << "**21*0612#" << true;
    QTest::newRow("blank") << "347 1234" << false;
    QTest::newRow("letter") << "347A" << false;
    QTest::newRow("two +") << "++39" << false;
    // A + is accepted only as the first character.
    QTest::newRow("+ inside") << "39+1" << false;
}

void tst_phone_numbers::valid()
{
    QFETCH(QString, number);
    QTEST(Modulo1::IsValidPhoneNumber(number), "valid");
}

void tst_phone_numbers::nameByNumber_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("name");
    // The model goes in as an int because a row's value must have exactly the type its column was
    // declared with, and the constants are quint8.
    QTest::newRow("empty number") << int(S45) << "" << 0 << "";
    // The contact holds +39612345 and the look-up asks for 0612345; both have the form 612345. A
    // home number gives the name without a suffix.
    QTest::newRow("home number") << int(S45) << "0612345" << 0 << "Rossi Mario";
    // SIM location 3 holds the same number under Office, so the answer shows which source is asked
    // first.
    QTest::newRow("work number wins over the phonebook") << int(S45) << "+390298765" << 0 << "Rossi Mario (Off.)";
    QTest::newRow("mobile number") << int(S45) << "3331112222" << 0 << "Rossi Mario (Mob.)";
    QTest::newRow("fax number") << int(S45) << "0655555" << 0 << "Rossi Mario (Fax)";
    // A number that is found nowhere comes back as passed, so the caller always has something to
    // display.
    QTest::newRow("second fax ignored without IrMC") << int(S45) << "0644444" << 0 << "0644444";
    QTest::newRow("second fax with IrMC") << int(S55) << "0644444" << 0 << "Rossi Mario (Fax)";
    // The contacts are still supplied in this row; it is the model that keeps them from being
    // asked, so Office answers.
    QTest::newRow("no address book on the model: phonebook") << int(C35) << "+390298765" << 0 << "Office";
    QTest::newRow("phonebook, later memory") << int(S45) << "+393477777777" << 0 << "Mamma";
    // Scope 1 leaves out the phonebooks: Mamma has this number but is not found.
    QTest::newRow("address book only") << int(S45) << "+393477777777" << 1 << "+393477777777";
    QTest::newRow("not found: as passed") << int(S45) << " 0699 " << 0 << " 0699 ";
    // The form of +39 is empty, and the contact named Empty has five empty numbers. A match on
    // empty forms would wrongly return that name.
    QTest::newRow("the prefix alone matches nothing") << int(S45) << "+39" << 0 << "+39";
    // Location 100 lies within the capacity of 100 and still holds this number, but its position
    // text is empty, so it counts as free.
    QTest::newRow("a free location is not searched") << int(S45) << "0211111" << 0 << "0211111";
}

void tst_phone_numbers::nameByNumber()
{
    QFETCH(int, model);
    QFETCH(QString, number);
    QFETCH(int, scope);
    PhoneModel = quint8(model);
    // One capacity per memory, in the order of the memory numbers. The phone's 100 lets both
    // location 99 and the free location 100 fall inside the searched range.
    PbCapacity = {50, 0, 100, 2};
    put(MemorySim, 3, QStringLiteral("Office"), QStringLiteral("0298765"));
    put(MemoryPhone, 99, QStringLiteral("Mamma"), QStringLiteral("03477777777"));
    // A free location whose old fields are still there.
    Phonebooks[MemoryPhone][100] = {QString(), QStringLiteral("Old"), QStringLiteral("0211111"), false, 0};
    // A contact whose empty fields must not match an empty form.
    PhonebookHooks::AddressBookNumbers = [] {
        return QList<ContactNumbers>{
            contact(QStringLiteral("Empty"), QString(), QString(), QString(), QString(), QString()),
            contact(QStringLiteral("Rossi Mario"), QStringLiteral("+39612345"), QStringLiteral("0298765"),
                    QStringLiteral("+393331112222"), QStringLiteral("0655555"), QStringLiteral("0644444")),
        };
    };
    QTEST(Modulo1::FindNameByNumber(number, quint8(scope)), "name");
}

void tst_phone_numbers::nameByNumberWithoutAddressBook()
{
    // The address book not loaded (no hook): the phonebooks answer.
    PhoneModel = S45;
    // Locations count from 1 and the capacity is inclusive, so with 3 the entry at location 3 is
    // still searched.
    PbCapacity[MemoryOwnNumbers] = 3;
    put(MemoryOwnNumbers, 3, QStringLiteral("Me"), QStringLiteral("+393401234567"));
    QCOMPARE(Modulo1::FindNameByNumber(QStringLiteral("3401234567")), QStringLiteral("Me"));
    // A match without a name gives the number.
    put(MemoryOwnNumbers, 2, QString(), QStringLiteral("0655"));
    // The entry was added after the first look-up, so the answer must come from the current table
    // and not from what that look-up saw.
    QCOMPARE(Modulo1::FindNameByNumber(QStringLiteral("0655")), QStringLiteral("0655"));
}

void tst_phone_numbers::nameInMemory_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("rule 2") << "+393471234567" << "Anna";
    QTest::newRow("rule 5") << "03471234567" << "Anna";
    // Locations 2 and 3 hold the same number; the lower location wins.
    QTest::newRow("first of two") << "0612" << "First";
    // The entry found holds 0655 but has no name. The result is the number asked for, +390655, and
    // not the stored notation.
    QTest::newRow("no name") << "+390655" << "+390655";
    // 999 is stored at location 11, above the SIM capacity of 10, so this row also checks that the
    // search stops at the capacity.
    QTest::newRow("none") << "999" << "999";
    QTest::newRow("empty number") << "" << "";
    QTest::newRow("free location not searched") << "0211111" << "0211111";
}

void tst_phone_numbers::nameInMemory()
{
    QFETCH(QString, number);
    PbCapacity[MemorySim] = 10;
    put(MemorySim, 1, QStringLiteral("Anna"), QStringLiteral("3471234567"));
    put(MemorySim, 2, QStringLiteral("First"), QStringLiteral("0612"));
    put(MemorySim, 3, QStringLiteral("Second"), QStringLiteral("0612"));
    put(MemorySim, 4, QString(), QStringLiteral("0655"));
    Phonebooks[MemorySim][5] = {QString(), QStringLiteral("Old"), QStringLiteral("0211111"), false, 0};
    put(MemorySim, 11, QStringLiteral("Beyond"), QStringLiteral("999")); // above the capacity
    QTEST(Modulo1::FindNameInMemory(MemorySim, number), "name");
    // Memory 4 lies past the own numbers, which are memory 3. It must give the number back without
    // reading the table.
    QCOMPARE(Modulo1::FindNameInMemory(4, number), number);
}

void tst_phone_numbers::byName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("memory");
    QTest::addColumn<int>("simPosition");
    QTest::addColumn<int>("phonePosition");
    // The SIM holds Anna at 7 and 8 and the phone at 2. The number and memory come from the SIM's
    // first entry, while the position is looked up per memory.
    QTest::newRow("in the SIM and the phone: SIM first") << "Anna" << "111" << 0 << 7 << 2;
    // 255 stands for not found, both as a memory and as a position.
    QTest::newRow("only in the phone") << "Bob" << "222" << 2 << 255 << 5;
    QTest::newRow("own numbers") << "Me" << "333" << 3 << 255 << 255;
    // The number alone cannot tell an entry without a number from a missing name, as both give
    // Unknown. The memory and the position can: here they are 2 and 6, not 255.
    QTest::newRow("empty number: Unknown") << "Nobody's" << "Unknown" << 2 << 255 << 6;
    QTest::newRow("not there") << "Zed" << "Unknown" << 255 << 255 << 255;
    QTest::newRow("case matters") << "anna" << "Unknown" << 255 << 255 << 255;
    QTest::newRow("beyond the capacity") << "Far" << "Unknown" << 255 << 255 << 255;
}

void tst_phone_numbers::byName()
{
    QFETCH(QString, name);
    PbCapacity = {10, 0, 10, 1};
    put(MemorySim, 7, QStringLiteral("Anna"), QStringLiteral("111"));
    put(MemorySim, 8, QStringLiteral("Anna"), QStringLiteral("112"));
    put(MemoryPhone, 2, QStringLiteral("Anna"), QStringLiteral("113"));
    put(MemoryPhone, 5, QStringLiteral("Bob"), QStringLiteral("222"));
    put(MemoryPhone, 6, QStringLiteral("Nobody's"), QString());
    put(MemoryOwnNumbers, 1, QStringLiteral("Me"), QStringLiteral("333"));
    put(MemorySim, 11, QStringLiteral("Far"), QStringLiteral("444"));
    QTEST(Modulo1::FindNumberByName(name), "number");
    // The cast gives QTEST the int type of the column; the positions below need it too.
    QTEST(int(Modulo1::FindMemoryOfName(name)), "memory");
    QTEST(int(Modulo1::FindPositionOfName(name, MemorySim)), "simPosition");
    QTEST(int(Modulo1::FindPositionOfName(name, MemoryPhone)), "phonePosition");
}

void tst_phone_numbers::unknownNameFollowsTheLanguage()
{
    LangBase = StringTable::BaseOf(StringTable::Italian);
    // No entry has this name, so the text for a missing number is returned, in whichever language
    // is set at the time of the call.
    QCOMPARE(Modulo1::FindNumberByName(QStringLiteral("x")), QStringLiteral("Sconosciuto"));
    // The language is global, and other tests expect the English texts.
    LangBase = StringTable::BaseOf(StringTable::English);
}

void tst_phone_numbers::lookupsStayInTheTable()
{
    // A phone that reported more locations than the table holds.
    PbCapacity = {32767, 32767, 500, 251};
    // Location 250 must still be found although 251 locations are claimed, so the limit on the
    // capacity must not cut off the last entry.
    put(MemoryOwnNumbers, 250, QStringLiteral("Last"), QStringLiteral("0612"));
    // 612 finds 0612 because both have the form 612.
    QCOMPARE(Modulo1::FindNameByNumber(QStringLiteral("612")), QStringLiteral("Last"));
    QCOMPARE(Modulo1::FindNameInMemory(MemoryOwnNumbers, QStringLiteral("0612")), QStringLiteral("Last"));
    QCOMPARE(int(Modulo1::FindMemoryOfName(QStringLiteral("Last"))), 3);
    QCOMPARE(int(Modulo1::FindPositionOfName(QStringLiteral("Last"), MemoryOwnNumbers)), 250);
    // A name that is nowhere makes the search run to the end of each memory, where an unlimited
    // capacity of 32767 would leave the table.
    QCOMPARE(Modulo1::FindNumberByName(QStringLiteral("nobody")), QStringLiteral("Unknown"));
}

void tst_phone_numbers::callerIdentificationAsksThePhonebook()
{
    // Cleared first, so that the check after install() proves that the call set the hook.
    IndicationHooks::FindNameByNumber = nullptr;
    PhonebookServices::install();
    QVERIFY(IndicationHooks::FindNameByNumber);
    PbCapacity[MemorySim] = 5;
    put(MemorySim, 5, QStringLiteral("Anna"), QStringLiteral("03471234567"));
    quint8 scope = 0;
    QCOMPARE(IndicationHooks::FindNameByNumber(QStringLiteral("+393471234567"), scope), QStringLiteral("Anna"));
    // A caller who is not in the phonebook is shown by number, so a miss through the hook returns
    // the number and not an empty text.
    QCOMPARE(IndicationHooks::FindNameByNumber(QStringLiteral("+393470000000"), scope), QStringLiteral("+393470000000"));
    // init() does not reset the indication hooks, so this one is put back here.
    IndicationHooks::FindNameByNumber = nullptr;
}

void tst_phone_numbers::keptIndexFollowsTheStores_data()
{
    // The text picks a branch in the test and must match it letter for letter. A misspelt one
    // changes nothing, which a row with equal before and after values would not reveal.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("entry renamed") << "rename entry" << "+393471111111" << "Anna" << "Anna Verdi";
    QTest::newRow("entry's number changed") << "renumber entry" << "+393471111111" << "Anna" << "+393471111111";
    QTest::newRow("location freed") << "free location" << "+393471111111" << "Anna" << "+393471111111";
    // The new entry is stored as +39699 and asked for as 0699; both have the form 699.
    QTest::newRow("entry added") << "add entry" << "0699" << "0699" << "Carla";
    QTest::newRow("capacity raised over an old entry") << "raise capacity" << "0688" << "0688" << "Dora";
    // Lowered below an entry's location: the entry is no longer the phone's.
    QTest::newRow("SIM capacity lowered below an entry") << "lower SIM capacity" << "+393471111111" << "Anna"
                                                         << "+393471111111";
    // The SIM is the first memory and the own numbers are the last, so the two rows together check
    // that a lowered capacity is noticed at both ends.
    QTest::newRow("last memory's capacity lowered below an entry") << "lower own numbers' capacity" << "0611" << "Me"
                                                                   << "0611";
    QTest::newRow("contact renamed") << "rename contact" << "0655555" << "Rossi Mario" << "Rossi Maria";
    QTest::newRow("contact's number changed") << "renumber contact" << "0655555" << "Rossi Mario" << "0655555";
    QTest::newRow("address book no longer loaded") << "drop contacts" << "0655555" << "Rossi Mario" << "0655555";
    // With +41 as home prefix the +39 is no longer taken off, so the number asked for stops
    // matching Anna's 03471111111. Nothing in the tables changed, yet the forms kept in the index
    // are out of date.
    QTest::newRow("home prefix changed") << "home prefix" << "+393471111111" << "Anna" << "+393471111111";
    // Number and entry are the same text, so they match under either prefix. Forms made with the
    // old prefix would miss when compared with one made with the new.
    QTest::newRow("home prefix changed, international entry") << "home prefix" << "+39333444" << "Elsa" << "Elsa";
    // The suffix after the name depends on the language, so a kept name goes stale when the
    // language changes.
    QTest::newRow("language changed") << "language" << "0298765" << "Rossi Mario (Off.)" << "Rossi Mario (Uff.)";
    QTest::newRow("model without IrMC: no second fax") << "model" << "0644444" << "Rossi Mario (Fax)" << "0644444";
}

void tst_phone_numbers::keptIndexFollowsTheStores()
{
    QFETCH(QString, change);
    QFETCH(QString, number);
    PhoneModel = S55;
    LangBase = StringTable::BaseOf(StringTable::English);
    PbCapacity = {10, 0, 10, 1};
    put(MemorySim, 3, QStringLiteral("Anna"), QStringLiteral("03471111111"));
    put(MemoryPhone, 2, QStringLiteral("Bea"), QStringLiteral("0612345"));
    put(MemoryPhone, 12, QStringLiteral("Dora"), QStringLiteral("0688"));   // beyond the capacity
    put(MemorySim, 5, QStringLiteral("Elsa"), QStringLiteral("+39333444"));
    put(MemoryOwnNumbers, 1, QStringLiteral("Me"), QStringLiteral("0611"));
    QList<ContactNumbers> contacts{contact(QStringLiteral("Rossi Mario"), QStringLiteral("0655555"),
                                           QStringLiteral("0298765"), QString(), QString(), QStringLiteral("0644444"))};
    // The list is captured by reference, so later edits to it reach the hook. The hook must
    // therefore not outlive this function.
    PhonebookHooks::AddressBookNumbers = [&contacts] { return contacts; };

    // Holding the pointer keeps the first index alive, so the comparison of pointers below cannot
    // be misled by a new index at the same address.
    const std::shared_ptr<const NumberNameIndex> index = NumberNameIndex::current();
    QTEST(index->nameOf(number), "before");
    // Nothing changed: the same index serves the next look-up.
    QCOMPARE(NumberNameIndex::current(), index);

    if (change == u"rename entry")
        Phonebooks[MemorySim][3].Nome = QStringLiteral("Anna Verdi");
    else if (change == u"renumber entry")
        Phonebooks[MemorySim][3].Numero = QStringLiteral("0349999");
    else if (change == u"free location")
        Phonebooks[MemorySim][3].Pos.clear();
    else if (change == u"add entry")
        put(MemoryPhone, 7, QStringLiteral("Carla"), QStringLiteral("+39699"));
    else if (change == u"raise capacity")
        PbCapacity[MemoryPhone] = 20;
    else if (change == u"lower SIM capacity")
        PbCapacity[MemorySim] = 2;
    else if (change == u"lower own numbers' capacity")
        PbCapacity[MemoryOwnNumbers] = 0;
    else if (change == u"rename contact")
        contacts[0].DisplayName = QStringLiteral("Rossi Maria");
    else if (change == u"renumber contact")
        contacts[0].NumCasa = QStringLiteral("0600");
    else if (change == u"drop contacts")
        contacts.clear();
    else if (change == u"home prefix")
        HomePrefix = QStringLiteral("+41");
    else if (change == u"language")
        LangBase = StringTable::BaseOf(StringTable::Italian);
    else if (change == u"model")
        PhoneModel = S45;

    // The stores were changed directly, with no call to announce it, so current() has to notice
    // the change by itself.
    QTEST(NumberNameIndex::current()->nameOf(number), "after");
    // The index and the public look-up must give the same answer after the change as well.
    QCOMPARE(NumberNameIndex::current()->nameOf(number), Modulo1::FindNameByNumber(number));
    LangBase = StringTable::BaseOf(StringTable::English);
    // Removes the lambda before the list it refers to goes out of scope.
    PhonebookHooks::AddressBookNumbers = nullptr;
}

// Runs the tests with a core application only, so no display is needed. The include after it
// brings in the meta-object code that a Q_OBJECT class defined in a source file needs.
QTEST_GUILESS_MAIN(tst_phone_numbers)
#include "tst_phone_numbers.moc"
