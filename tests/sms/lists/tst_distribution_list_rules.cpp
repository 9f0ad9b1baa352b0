// The distribution lists without a window: the numbers a phonebook CSV
// file gives (the apostrophe form, semicolons, title lines, empty fields,
// the lines that stop the import), the printout's runs and columns, the
// members and names as the lists keep them, the status texts, and the
// number sources the editor and the composer's recipients share.

#include "core/model_tables.h"
#include "link/link_state.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "platform/vb.h"
#include "sms/composer/distribution_list_editing.h"
#include "sms/composer/number_sources.h"
#include "test_support.h"

#include <QTest>

using namespace DistributionEditing;

namespace {

// Pads or cuts both texts to the widths a member keeps, 16 for the name and 30 for the number, so
// that the result compares equal to stored members. The first field is 0, and a `tipo` of -1 marks
// a VIP.
DistributionMember member(const QString &name, const QString &number, qint16 tipo = 0)
{
    return {0, vb::FixedWidth(name, 16), vb::FixedWidth(number, 30), tipo};
}

using Numbers = QList<QPair<QString, QString>>;

// Leaves out the line numbers, so that an import can be compared in one step with the names and
// numbers of a data row, order included. importLineNumbers() checks the lines.
Numbers numbersOf(const CsvImport &imported)
{
    Numbers out;
    for (const ImportedNumber &n : imported.numbers)
        out.append({n.name, n.number});
    return out;
}

} // namespace

class tst_distribution_list_rules : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        PhonebookHooks::resetForTests();
        PhoneModel = 5;   // S45: has an address book
    }

    void importLines_data();
    void importLines();
    void importLineNumbers();
    void printout();
    void printoutOfAnEmptyList();
    void keptWidths();
    void panelTexts();
    void numberSources();
};

void tst_distribution_list_rules::importLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Numbers>("numbers");
    QTest::addColumn<bool>("failed");
    // Two title lines without a separator: they are passed over, whereas a location and a name
    // without a second separator stop the import.
    const QString banner = QStringLiteral("File generato da Marenta S45\r\nPhonebook SIM\r\n");
    QTest::newRow("the phonebook file") << banner + "1,Anna,'+393471234567\r\n2,Bob,'0612345\r\n"
                                        << Numbers{{"Anna", "+393471234567"}, {"Bob", "0612345"}} << false;
    QTest::newRow("semicolons, apostrophe") << "1;Anna;'+39347\r\n" << Numbers{{"Anna", "+39347"}} << false;
    // Without the apostrophe the number keeps its first digit or "+".
    QTest::newRow("semicolons, no apostrophe") << "1;Anna;+39347\n2;Bob;0612\n"
                                               << Numbers{{"Anna", "+39347"}, {"Bob", "0612"}} << false;
    QTest::newRow("commas, no apostrophe") << "7,Carla,3471234\r" << Numbers{{"Carla", "3471234"}} << false;
    // This title line has both separators; it is passed over because its first field is no number.
    QTest::newRow("a word first is passed over") << "Pos,Name,Number\r\n1,Anna,'1\r\n" << Numbers{{"Anna", "1"}} << false;
    QTest::newRow("an empty field is passed over") << "1,,'123\r\n2,Bob,'2\r\n" << Numbers{{"Bob", "2"}} << false;
    // An empty number is kept with its name, unlike the empty name above, which drops the line.
    QTest::newRow("nothing after the second comma") << "3,Dora,\r\n" << Numbers{{"Dora", ""}} << false;
    // Only the first two separators split the line: here the comma after 12 and the semicolon
    // after 34 stay in the number.
    QTest::newRow("the rest of the line is the number") << "4,Eva,'12,34;56\r\n" << Numbers{{"Eva", "12,34;56"}} << false;
    QTest::newRow("blanks around the location") << " 5 ,Fede,'9\r\n" << Numbers{{"Fede", "9"}} << false;
    QTest::newRow("no separator at all") << "just a line\r\n1,Anna,'1" << Numbers{{"Anna", "1"}} << false;
    QTest::newRow("empty file") << "" << Numbers{} << false;
    // Stops: a location and a name only; numbers before it are kept.
    QTest::newRow("no second separator stops") << "1,Anna,'1\r\n2,Bob\r\n3,Carla,'3\r\n" << Numbers{{"Anna", "1"}} << true;
    // Positions count from 1: "2" is at 1, the first comma at 2, 253 letters fill 3 to 255, and
    // the second comma falls at 256.
    QTest::newRow("second separator beyond 255 stops")
        << "1,Anna,'1\r\n2," + QString(253, u'x') + ",'2\r\n" << Numbers{{"Anna", "1"}} << true;
    // One letter fewer puts the second comma at 255, the last place where it is accepted; the name
    // comes back with its 252 characters uncut.
    QTest::newRow("second separator at 255 is read")
        << "2," + QString(252, u'x') + ",'2\r\n" << Numbers{{QString(252, u'x'), "2"}} << false;
    // 255 digits put the first comma at 256, so the limit holds for it as well and nothing is
    // read.
    QTest::newRow("first separator beyond 255 stops") << QString(255, u'1') + ",A,'1\r\n" << Numbers{} << true;
}

void tst_distribution_list_rules::importLines()
{
    QFETCH(QString, text);
    QFETCH(Numbers, numbers);
    const CsvImport imported = ReadImportFile(text);
    // A stop still hands over the numbers read before it, so both the numbers and the failure mark
    // are compared.
    QCOMPARE(numbersOf(imported), numbers);
    QTEST(imported.failed, "failed");
}

void tst_distribution_list_rules::importLineNumbers()
{
    // Lines count from 1 and skipped ones count too: the title is 1, A is 2, the empty line is 3,
    // B is 4.
    const CsvImport imported = ReadImportFile(QStringLiteral("title\r\n1,A,'1\r\n\r\n2,B,'2\r\n"));
    QCOMPARE(imported.numbers.size(), 2);
    QCOMPARE(imported.numbers[0].line, 2);
    QCOMPARE(imported.numbers[1].line, 4);
}

void tst_distribution_list_rules::printout()
{
    DistributionList list{vb::FixedWidth(QStringLiteral(" Friends"), 30),
                          {member(QStringLiteral("Anna"), QStringLiteral("+393471234567")),
                           member(QStringLiteral("Bob VIP"), QStringLiteral("0612345"), -1)}};
    const QList<PrintRun> runs = Printout(list, QStringLiteral("Marenta S45"));
    // The title, the list's name and the column heading are one run each, then comes one run per
    // member: 3 + 2 = 5.
    QCOMPARE(runs.size(), 5);
    QCOMPARE(runs[0], (PrintRun{"Marenta S45 - Distribution lists\r\n", 9, "Arial", 10, true}));
    QCOMPARE(runs[1], (PrintRun{"Friends\r\n\r\n", 1, "Arial", 9, false}));
    QCOMPARE(runs[2], (PrintRun{"Location  Name                            Number\r\n", 2, "Courier New", 8, true}));
    // A member's colour follows its Tipo: 0 prints in colour 0, the VIP's -1 in colour 12.
    QCOMPARE(runs[3].colour, 0);
    QCOMPARE(runs[4].colour, 12);
    QCOMPARE(runs[3].font, QStringLiteral("Courier New"));
    QCOMPARE(runs[3].points, 8);
    QVERIFY(!runs[3].bold);
    const QString line = runs[4].text;
    QCOMPARE(line, QStringLiteral("   2      Bob VIP                         0612345                       \r\n"));
    // The columns under the heading's words.
    const QString heading = runs[2].text;
    QCOMPARE(line.indexOf(u'B'), heading.indexOf(QStringLiteral("Name")));
    QCOMPARE(line.indexOf(u'0'), heading.indexOf(QStringLiteral("Number")));
    QCOMPARE(line.indexOf(u'B'), 10);
    QCOMPARE(line.indexOf(u'0'), 42);
}

void tst_distribution_list_rules::printoutOfAnEmptyList()
{
    // The title, the name and the column heading are still printed when there are no members.
    QCOMPARE(Printout({vb::FixedWidth(QStringLiteral("None"), 30), {}}, QStringLiteral("Marenta S45")).size(), 3);
}

void tst_distribution_list_rules::keptWidths()
{
    // Leading blanks are kept and count: 2 blanks, 20 characters and "and more" make 30, and the
    // rest is cut.
    QCOMPARE(ListName(QStringLiteral("  Twenty characters!!!and more than thirty")),
             QStringLiteral("  Twenty characters!!!and more"));
    QCOMPARE(ListName(QStringLiteral("A")), vb::FixedWidth(QStringLiteral("A"), 30));
    const DistributionMember m = NewMember(QStringLiteral("A name of twenty chr"), QString(35, u'1'), true);
    QCOMPARE(m.Nome, QStringLiteral("A name of twenty"));
    QCOMPARE(m.Numero, QString(30, u'1'));
    QCOMPARE(m.Tipo, qint16(-1));
    QCOMPARE(m.Flag, quint8(0));
    QCOMPARE(NewMember(QStringLiteral("B"), QStringLiteral("1"), false).Tipo, qint16(0));
    DistributionList list;
    // One octet holds the member count in the file, so 255 is the limit: 254 members leave room
    // for one, the next fills the list.
    for (int i = 0; i < 254; ++i)
        list.Membri << m;
    QVERIFY(!IsFull(list));
    list.Membri << m;
    QVERIFY(IsFull(list));
}

void tst_distribution_list_rules::panelTexts()
{
    QCOMPARE(ListsPanelText(0), QStringLiteral("Available lists: 0"));
    DistributionList list{vb::FixedWidth(QStringLiteral("  Team"), 30), {member(QStringLiteral("A"), QStringLiteral("1"))}};
    QCOMPARE(ListPanelText(list), QStringLiteral("List [Team]: 1 numbers"));
}

// The phonebooks (loaded memories only, used locations only) and the
// address book's numbers with their suffixes and VIP marks.
void tst_distribution_list_rules::numberSources()
{
    PbLoaded[0] = true;
    PbCapacity[0] = 3;
    Phonebooks[0][1] = {QStringLiteral("001"), QStringLiteral("Sim One"), QStringLiteral("111"), true, 1};
    // Location 2 is left unused and gives no row; location 3 gives one although its number is
    // empty.
    Phonebooks[0][3] = {QStringLiteral("003"), QStringLiteral("No number"), QString(), false, 0};
    PbCapacity[2] = 2;
    // PbLoaded[2] stays false, so this entry must not appear, although it has a name, a number and
    // a capacity.
    Phonebooks[2][1] = {QStringLiteral("001"), QStringLiteral("Not loaded"), QStringLiteral("222"), false, 0};
    PbLoaded[3] = true;
    PbCapacity[3] = 1;
    Phonebooks[3][1] = {QStringLiteral("001"), QStringLiteral("Own"), QStringLiteral("333"), false, 0};
    const QList<SmsComposer::NumberSource> phonebooks = SmsComposer::PhonebookNumbers();
    QCOMPARE(phonebooks.size(), 3);
    QCOMPARE(phonebooks[0].name, QStringLiteral("Sim One"));
    QVERIFY(phonebooks[0].vip);
    QCOMPARE(phonebooks[1].name, QStringLiteral("No number"));
    QCOMPARE(phonebooks[2].number, QStringLiteral("333"));

    QVERIFY(SmsComposer::AddressBookNumbers().isEmpty());   // no address book in memory
    ContactNumbers c;
    c.DisplayName = QStringLiteral("Rossi Mario");
    c.NumCasa = QStringLiteral("1");
    c.NumCell = QStringLiteral("3");
    c.NumFax = QStringLiteral("4");
    c.NumFax2 = QStringLiteral("5");
    c.VIP = true;
    PhonebookHooks::AddressBookLoaded = [] { return true; };
    PhonebookHooks::AddressBookNumbers = [c] { return QList<ContactNumbers>{c}; };
    const QList<SmsComposer::NumberSource> contacts = SmsComposer::AddressBookNumbers();
    // Four numbers give three rows: the (Fax) row holds the 4 of NumFax, and the 5 of NumFax2 gets
    // no row.
    QCOMPARE(contacts.size(), 3);
    QCOMPARE(contacts[0].name, QStringLiteral("Rossi Mario"));
    QCOMPARE(contacts[1].name, QStringLiteral("Rossi Mario (Mob.)"));
    QCOMPARE(contacts[2].name, QStringLiteral("Rossi Mario (Fax)"));
    QCOMPARE(contacts[2].number, QStringLiteral("4"));
    QVERIFY(contacts[1].vip);
    // The hooks still offer the contact, so the empty result comes from the phone model alone.
    PhoneModel = 10;   // C55: no address book
    QVERIFY(SmsComposer::AddressBookNumbers().isEmpty());
}

QTEST_GUILESS_MAIN(tst_distribution_list_rules)
#include "tst_distribution_list_rules.moc"
