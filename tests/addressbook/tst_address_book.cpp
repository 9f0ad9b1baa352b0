// The address-book table's services, the caller groups with "custom.grp",
// and the address-book file the writers keep as "tmp.ri".

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/contact_editing.h"
#include "addressbook/vcard_codec.h"
#include "codecs/hex_codec.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/address_book_ri.h"
#include "platform/app_paths.h"
#include "test_support.h"

#include <QFile>
#include <QTest>

namespace {

// Values for PhoneModel. The model matters to these tests in two ways: S55 has its own default
// group names, while S45 and C45 share the older ones, and the table may grow by one element more
// on S45 than on S55.
constexpr int S45 = 5;
constexpr int S55 = 11;
constexpr int C45 = 7;

// Sets just the position and the names and leaves the other fields at their defaults. A position
// of -1 makes a free element.
AddressBookEntry contact(qint16 pos, const QString &cognome = {}, const QString &nome = {},
                         const QString &ditta = {})
{
    AddressBookEntry e;
    e.Pos = pos;
    e.Cognome = cognome;
    e.Nome = nome;
    e.Ditta = ditta;
    return e;
}

// Replaces the whole table with nameless contacts, element i holding positions[i]. The order given
// is kept, since the searches tested below depend on it.
void tableOfPositions(const QList<int> &positions)
{
    AddressBook.clear();
    for (int p : positions)
        AddressBook.append(contact(qint16(p)));
}

// A file that cannot be opened gives the same empty result as an empty file, so callers check for
// expected content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY leaves only this helper, not the test that called it, though the test is still
// marked as failed. The file is closed on return, so the bytes are there for the code that reads
// it next.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The functions under test work on program-wide state: the AddressBook table, the CallerGroups
// array and PhoneModel. Each test therefore sets up what it needs and calls InitGroupNames itself
// when it depends on the group names, after choosing the model.
class TestAddressBook : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row, so a table or
    // model set by one row does not reach the next.
    void init()
    {
        TestSupport::resetProgramState();
        PhoneModel = S45;
    }

    // After the reset the table is not empty but holds one element with position -1. That element
    // is not found as a contact, and the first position given out after 0 is 1.
    void startsWithOneFreeElement()
    {
        QCOMPARE(AddressBook.size(), 1);
        QCOMPARE(AddressBook.at(0).Pos, qint16(-1));
        QCOMPARE(Modulo1::FindAddressBookById(0), qint16(-1));
        QCOMPARE(Modulo1::NextAddressBookIndex(0), qint16(1));
    }

    // The answer is the lowest position above `after` that no contact holds. The row {3, 2, 1}
    // needs the search to begin again after each clash: a single pass would move from 1 to 2 at
    // the last element and miss that 2 is taken. After 499 the answer is 500 without a look at the
    // table, even if 500 is held there.
    void nextIndex_data()
    {
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("expected");
        QTest::newRow("gap after 0") << QList<int>{1, 2, 4} << 0 << 3;
        QTest::newRow("after 3") << QList<int>{1, 2, 4} << 3 << 5;
        QTest::newRow("499 unchecked") << QList<int>{500} << 499 << 500;
        QTest::newRow("free element blocks nothing") << QList<int>{-1, 1, 2, 3} << 0 << 4;
        QTest::newRow("deleted 7 free again") << QList<int>{6, -1, 8} << 6 << 7;
        QTest::newRow("restart after a later match") << QList<int>{3, 2, 1} << 0 << 4;
        QTest::newRow("scan goes past 499") << QList<int>{-1, 499} << 498 << 500;
    }
    void nextIndex()
    {
        QFETCH(QList<int>, positions);
        QFETCH(int, after);
        QFETCH(int, expected);
        tableOfPositions(positions);
        QCOMPARE(Modulo1::NextAddressBookIndex(qint16(after)), qint16(expected));
    }

    // Two results are not positions to use: 0 when the table is full, here with 501 elements for 0
    // to 500, and -1 when it has no elements at all.
    void nextIndexFullOrUndimensioned()
    {
        QList<int> full;
        for (int p = 0; p <= 500; ++p)
            full << p;
        tableOfPositions(full);
        QCOMPARE(Modulo1::NextAddressBookIndex(0), qint16(0));
        QCOMPARE(Modulo1::NextAddressBookIndex(499), qint16(0));
        AddressBook.clear();
        QCOMPARE(Modulo1::NextAddressBookIndex(0), qint16(-1));
        // Every position up to 499 taken, table below its bound: 500.
        full.removeLast();
        // Dropping position 0 as well leaves 499 elements holding 1 to 499, so the table is not
        // full and the search can go on to 500.
        tableOfPositions(full.mid(1));
        QCOMPARE(Modulo1::NextAddressBookIndex(0), qint16(500));
    }

    // The result is the index in the table, not the position: 7 stands at indexes 1 and 2, and the
    // first is given. A position nobody holds gives -1.
    void findGivesTheLowerIndex()
    {
        tableOfPositions({4, 7, 7});
        QCOMPARE(Modulo1::FindAddressBookById(7), qint16(1));
        QCOMPARE(Modulo1::FindAddressBookById(5), qint16(-1));
    }

    // Last and first name are joined with one blank, and the company stands in only when both are
    // empty. Blanks at the outer ends go but inner ones stay: "Rossi " and "Anna" give two blanks
    // between them, while a last name of two blanks leaves just "Anna".
    void displayName_data()
    {
        QTest::addColumn<QString>("cognome");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("ditta");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << "Rossi" << "Anna" << "Acme" << "Rossi Anna";
        QTest::newRow("first only") << "" << "Anna" << "" << "Anna";
        QTest::newRow("company") << "" << "" << "Acme" << "Acme";
        QTest::newRow("nothing") << "" << "" << "" << "";
        QTest::newRow("trailing blank kept inside") << "Rossi " << "Anna" << "" << "Rossi  Anna";
        QTest::newRow("blank last name") << "  " << "Anna" << "" << "Anna";
    }
    void displayName()
    {
        QFETCH(QString, cognome);
        QFETCH(QString, nome);
        QFETCH(QString, ditta);
        QFETCH(QString, expected);
        AddressBook = {contact(1, cognome, nome, ditta)};
        QCOMPARE(Modulo1::AddressBookDisplayName(0), expected);
        // Index 1 is past the end of the one-element table and gives an empty name.
        QCOMPARE(Modulo1::AddressBookDisplayName(1), QString());
    }

    // The transfer's test of a contact the phone has: the same name as the
    // lists show it, blanks aside, a contact with no name by its company;
    // never by an empty name, nor by a free element.
    void contactWithListedName_data()
    {
        QTest::addColumn<QStringList>("held");     // cognome, nome, ditta of the table's contact at index 1
        QTest::addColumn<QStringList>("entry");
        QTest::addColumn<bool>("found");
        QTest::newRow("same name") << QStringList{"Rossi", "Anna", ""} << QStringList{"Rossi", "Anna", "Acme"} << true;
        QTest::newRow("blanks aside") << QStringList{"Rossi", "Anna", ""} << QStringList{" Rossi ", "Anna", ""} << true;
        // The joined names are compared, not the separate fields, so "Rossi Anna" held wholly as a
        // last name matches Rossi and Anna.
        QTest::newRow("first name elsewhere") << QStringList{"Rossi Anna", "", ""} << QStringList{"Rossi", "Anna", ""} << true;
        QTest::newRow("other first name") << QStringList{"Rossi", "Anna", ""} << QStringList{"Rossi", "Anne", ""} << false;
        QTest::newRow("case counts") << QStringList{"Rossi", "Anna", ""} << QStringList{"rossi", "anna", ""} << false;
        QTest::newRow("nameless, other companies")
            << QStringList{"", "", "Forno Bianchi"} << QStringList{"", "", "Pizzeria Da Gino"} << false;
        QTest::newRow("nameless, one company")
            << QStringList{"", "", "Pizzeria Da Gino"} << QStringList{"", "", "Pizzeria Da Gino"} << true;
        // A contact without a name is listed by its company, so it also matches a contact whose
        // last name is that same text.
        QTest::newRow("a name against a company") << QStringList{"", "", "Pizzeria"} << QStringList{"Pizzeria", "", "Acme"} << true;
        QTest::newRow("neither name nor company") << QStringList{"", "", ""} << QStringList{"", "", ""} << false;
        QTest::newRow("blank names, no company") << QStringList{"  ", "", ""} << QStringList{"", "  ", ""} << false;
        QTest::newRow("a tab shows as a blank") << QStringList{"Rossi", "Anna", ""} << QStringList{"\tRossi", "Anna", ""} << true;
    }
    void contactWithListedName()
    {
        QFETCH(QStringList, held);
        QFETCH(QStringList, entry);
        QFETCH(bool, found);
        // The free element at index 0 bears exactly the name sought. If free elements were
        // compared, the rows with a name would give 0 instead of the expected 1 or -1.
        AddressBookEntry freed = contact(-1, entry[0], entry[1], entry[2]);
        AddressBook = {freed, contact(3, held[0], held[1], held[2])};
        // The positions differ, 7 against 3, to show that they play no part in the match.
        QCOMPARE(Modulo1::ContactWithListedName(contact(7, entry[0], entry[1], entry[2])), found ? 1 : -1);
        AddressBook.clear();
        QCOMPARE(Modulo1::ContactWithListedName(contact(7, entry[0], entry[1], entry[2])), -1);
    }

    // The limit depends on the model: the table with upper bound 499 is full for the S55 but still
    // has room for the S45, which is full at 500. The model is switched between the checks on the
    // same table.
    void room()
    {
        QList<int> positions;
        for (int p = 0; p < 499; ++p)
            positions << p;
        tableOfPositions(positions); // upper bound 498
        PhoneModel = S55;
        QVERIFY(AddressBookTable::hasRoom());
        AddressBook.append(contact(499)); // upper bound 499
        QVERIFY(!AddressBookTable::hasRoom());
        PhoneModel = S45;
        QVERIFY(AddressBookTable::hasRoom());
        AddressBook.append(contact(500)); // upper bound 500
        QVERIFY(!AddressBookTable::hasRoom());
    }

    // --- caller groups ----------------------------------------------------

    void defaultGroupNames_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("x55") << S55
                             << QStringList{"No group", "Family", "Friends", "Office", "VIP", "Leisure", "Private",
                                            "Business", "Received"};
        // The same name can stand at another number: VIP is group 1 here but group 4 in the row
        // above, so a group number has a meaning only together with its model.
        QTest::newRow("older") << C45
                               << QStringList{"Normal", "VIP", "Leisure", "Office", "Family", "Friends", "Group A",
                                              "Group B", "Group C"};
    }
    void defaultGroupNames()
    {
        QFETCH(int, model);
        QFETCH(QStringList, names);
        PhoneModel = quint8(model);
        Modulo1::InitGroupNames();
        // With no file of custom names present, the current name and the default name of all nine
        // groups are the same.
        for (int g = 0; g < 9; ++g) {
            QCOMPARE(CallerGroups[g].Nome, names.at(g));
            QCOMPARE(CallerGroups[g].NomePredefinito, names.at(g));
        }
    }

    // Each array is indexed by group, 0 to 8. Apart from the codes, which are 31 plus the group,
    // the values follow no even step, so a change to one entry has to be made here as well.
    void groupConstants()
    {
        Modulo1::InitGroupNames();
        const int codes[] = {31, 32, 33, 34, 35, 36, 37, 38, 39};
        const int suffixes[] = {0, 33, 161, 168, 163, 36, 165, 164, 37};
        const int list[] = {80, 81, 82, 83, 84, 89, 90, 91, 92};
        const int dialog[] = {1, 2, 3, 4, 5, 13, 14, 15, 16};
        const int node[] = {101, 3, 87, 68, 85, 93, 95, 97, 99};
        const int selected[] = {102, 5, 88, 69, 86, 94, 96, 98, 100};
        for (int g = 0; g < 9; ++g) {
            QCOMPARE(int(CallerGroups[g].Codice), codes[g]);
            QCOMPARE(int(CallerGroups[g].Suffisso), suffixes[g]);
            QCOMPARE(int(CallerGroups[g].ImgLista), list[g]);
            QCOMPARE(int(CallerGroups[g].ImgGruppi), dialog[g]);
            QCOMPARE(int(CallerGroups[g].ImgNodo), node[g]);
            QCOMPARE(int(CallerGroups[g].ImgNodoSel), selected[g]);
        }
    }

    // Goes through the file of custom names in order: too many lines, too few lines, saving in
    // Windows-1252, then saving in UTF-8. Each part starts from the names the previous one left.
    void customNamesFile()
    {
        PhoneModel = S55;
        const QString path = AppPaths::programFile(CustomGroupsFile);
        // Line n names group n, starting at 1, so "Zero?" goes to group 1 and "Affari", the eighth
        // line, to group 8. Group 0 keeps its built-in name, and the last two lines are not used.
        writeFile(path, "Zero?\r\nCasa\r\nAmici\r\nLavoro\r\nVIP\r\nSport\r\nPrivato\r\nAffari\r\nRicevuti\r\nNinth\r\n");
        Modulo1::InitGroupNames();
        QCOMPARE(CallerGroups[0].Nome, QStringLiteral("No group"));
        QCOMPARE(CallerGroups[1].Nome, QStringLiteral("Zero?"));
        QCOMPARE(CallerGroups[8].Nome, QStringLiteral("Affari"));
        // A custom name replaces Nome alone; the built-in name stays in NomePredefinito.
        QCOMPARE(CallerGroups[1].NomePredefinito, QStringLiteral("Family"));

        // Three lines change groups 1 to 3 only.
        writeFile(path, "Uno\r\nDue\r\nTre\r\n");
        Modulo1::InitGroupNames();
        QCOMPARE(CallerGroups[3].Nome, QStringLiteral("Tre"));
        // Group 4 was "Lavoro" from the longer file. It is "VIP" again because InitGroupNames puts
        // the defaults back before it reads the file.
        QCOMPARE(CallerGroups[4].Nome, QStringLiteral("VIP"));

        // Saved: eight lines, Windows-1252, CR LF; read back the same.
        CallerGroups[2].Nome = QStringLiteral("Café");
        // Names are kept one to a line, so a line break inside one would push every later name to
        // the next group. It is saved as two blanks, one each for CR and LF, and the count of
        // eight line ends below depends on that.
        CallerGroups[5].Nome = QStringLiteral("Line\r\nbreak");
        QVERIFY(Modulo1::SaveGroupNames());
        const QByteArray saved = readFile(path);
        QCOMPARE(saved.count("\r\n"), 8);
        QVERIFY(saved.startsWith("Uno\r\nCaf\xE9\r\nTre\r\nVIP\r\nLine  break\r\n"));
        Modulo1::InitGroupNames();
        QCOMPARE(CallerGroups[2].Nome, QStringLiteral("Café"));
        QCOMPARE(CallerGroups[5].Nome, QStringLiteral("Line  break"));
        QCOMPARE(CallerGroups[6].Nome, QStringLiteral("Private"));

        // A name Windows-1252 cannot hold: UTF-8 behind a byte-order mark,
        // every name back as it was.
        CallerGroups[3].Nome = u"\u039F\u03B9\u03BA\u03BF\u03B3\u03AD\u03BD\u03B5\u03B9\u03B1"_qs;
        CallerGroups[4].Nome = u"\u0414\u0440\u0443\u0437\u044C\u044F \u0141\u00F3d\u017A 5\u20AC"_qs;
        const auto names = CallerGroups;
        QVERIFY(Modulo1::SaveGroupNames());
        QVERIFY(readFile(path).startsWith("\xEF\xBB\xBF"));
        Modulo1::InitGroupNames();
        // Group 0 is left out because the file does not hold it. "Café" in group 2 is compared
        // too, so a name that would fit Windows-1252 must also survive the UTF-8 form.
        for (int g = 1; g <= 8; ++g)
            QCOMPARE(CallerGroups[g].Nome, names[g].Nome);
    }

    void missingOrUnreadableFile()
    {
        // Nothing has been written yet at this point, and a missing file makes loading report
        // false.
        QVERIFY(!Modulo1::LoadGroupNames());
        // A folder in the file's place: neither read nor written, names kept.
        QVERIFY(QDir(AppPaths::programFolder()).mkdir(CustomGroupsFile));
        Modulo1::InitGroupNames();
        QCOMPARE(CallerGroups[1].Nome, QStringLiteral("VIP"));
        // A folder cannot be opened as a file, so saving and loading both report false, and the
        // defaults set by InitGroupNames remain.
        QVERIFY(!Modulo1::SaveGroupNames());
        QVERIFY(!Modulo1::LoadGroupNames());
        QCOMPARE(CallerGroups[1].Nome, QStringLiteral("VIP"));
    }

    // The comparison is exact, in case and in blanks, and 99 stands for a name not found. The
    // empty name is not found either.
    void groupIndexByName_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        QTest::newRow("VIP x55") << S55 << "VIP" << 4;
        QTest::newRow("VIP older") << S45 << "VIP" << 1;
        QTest::newRow("case matters") << S55 << "vip" << 99;
        QTest::newRow("no trimming") << S55 << "VIP " << 99;
        QTest::newRow("group 0") << S55 << "No group" << 0;
        QTest::newRow("empty") << S55 << "" << 99;
    }
    void groupIndexByName()
    {
        QFETCH(int, model);
        QFETCH(QString, name);
        QFETCH(int, expected);
        PhoneModel = quint8(model);
        Modulo1::InitGroupNames();
        QCOMPARE(Modulo1::GroupIndexByName(name), qint16(expected));
    }

    // "Family" is now the name of groups 1 and 6, and the answer is 6. This is the opposite of
    // FindAddressBookById, which gives the first match.
    void duplicateNamesGiveTheHigherGroup()
    {
        PhoneModel = S55;
        Modulo1::InitGroupNames();
        CallerGroups[6].Nome = QStringLiteral("Family");
        QCOMPARE(Modulo1::GroupIndexByName(QStringLiteral("Family")), qint16(6));
    }

    // An empty table counts as known. The second half shows that the check does not look at the
    // position: an element freed with -1 but still marked UnknownGroup makes the answer false.
    void allGroupsKnown()
    {
        AddressBook.clear();
        QVERIFY(Modulo1::AllGroupsKnown());
        AddressBook = {contact(0), contact(1)};
        QVERIFY(Modulo1::AllGroupsKnown());
        AddressBook[1].Pos = -1;
        AddressBook[1].Gruppo = UnknownGroup; // deleted, still counts
        QVERIFY(!Modulo1::AllGroupsKnown());
    }

    // --- the ".ri" file ---------------------------------------------------

    void riFile()
    {
        PhoneModel = S45;
        // The free element comes first to show that it gets no line in the file, and the positions
        // 5 and 123 show the padding to three digits.
        AddressBook = {contact(-1, "Free"), contact(5, "Rossi", "Anna"), contact(123, "Verdi")};
        // A contact that already has a card is written with it as it stands: "123" followed by
        // "41". The contact at index 1 has none, so its card is built while saving.
        AddressBook[2].VCardHex = QStringLiteral("41");
        const QString path = AppPaths::programFile(WorkingCopyFile);
        QVERIFY(Modulo1::SaveAddressBookRi(path));
        const QList<QByteArray> lines = readFile(path).split('\n');
        // Two contacts give two lines; the third piece is the empty rest after the last line feed.
        // Splitting at the line feed leaves the CR at the end of each line, as the checks below
        // expect.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).startsWith("005424547494E3A5643415244")); // "005" "BEGIN:VCARD"
        QVERIFY(lines.at(0).endsWith("454E443A56434152440D0A\r")); // "END:VCARD" CR LF
        QCOMPARE(lines.at(1), QByteArray("12341\r"));
        // The built card is kept with the contact.
        QVERIFY(AddressBook.at(1).VCardHex.startsWith(QStringLiteral("424547494E")));
        // Leaves out the three digits of the position and the CR at the end, so that just the
        // card's hex is compared with the one kept in the table.
        QCOMPARE(Modulo1::HexToText(QString::fromLatin1(lines.at(0).mid(3).chopped(1))), Modulo1::HexToText(AddressBook.at(1).VCardHex));
        // The file holds personal data: the user's alone.
        QCOMPARE(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }

    void riFileNotWritable()
    {
        const QString path = AppPaths::programFile(WorkingCopyFile);
        // A folder of the same name makes opening the file for writing fail, and SaveAddressBookRi
        // must report that as false.
        QVERIFY(QDir(AppPaths::programFolder()).mkdir(WorkingCopyFile));
        AddressBook = {contact(1, "Rossi")};
        QVERIFY(!Modulo1::SaveAddressBookRi(path));
    }
};

// Runs the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestAddressBook)
#include "tst_address_book.moc"
