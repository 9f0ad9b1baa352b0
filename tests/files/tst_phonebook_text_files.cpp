// The phonebook listing and CSV files, and the field routines of the CSV
// formats: the listing's columns, the CSV written byte for byte and read
// back (also as a spreadsheet saves it: ";" and padded titles), the mended
// readings (a number without apostrophe, a comma in a name, an entry
// without name), the files that must fail with the table untouched, and
// the file read by Python's csv module; the listing of Greek names in
// UTF-8, and the CSV file's "?" with the entries it noted as lost.

#include "core/model_tables.h"
#include "csv_reader.h"
#include "files/code_page_losses.h"
#include "files/file_io.h"
#include "files/field_split.h"
#include "files/phonebook_text_files.h"
#include "files_test_tables.h"
#include "test_support.h"

#include <QTest>

using namespace FilesTest;

namespace {

// V5: S45, SIM 001 Mario, ME 001 Anna!, FD and ON empty.
void v5Table()
{
    // Model 5 is the index the CSV test later uses in DefaultPbCapacity. The two numbers passed to
    // memory() are capacity and then used count, so each memory with an entry starts full at 1/1
    // and the other two at 0/0.
    PhoneModel = 5;
    memory(MemorySim, 1, 1);
    memory(MemoryFixedDialling, 0, 0);
    memory(MemoryPhone, 1, 1);
    memory(MemoryOwnNumbers, 0, 0);
    put(MemorySim, 1, QStringLiteral("Mario"), QStringLiteral("+39061234"));
    put(MemoryPhone, 1, QStringLiteral("Anna!"), QStringLiteral("0612"));
}

// All four memory titles are present even where a memory is empty, because a reader counts on them
// to move from one memory to the next. Each number carries a leading apostrophe that the loader
// takes off again, and every line, the last included, ends in CR LF.
const QByteArray V5 = "File generato da Marenta S45\r\n"
                      "Phonebook SIM\r\n"
                      "001,Mario,'+39061234\r\n"
                      "Phonebook Special SIM\r\n"
                      "Phonebook Phone\r\n"
                      "001,Anna!,'0612\r\n"
                      "Phonebook Own numbers\r\n";

} // namespace

// Qt Test runs each private slot as a test, except init() and the slots ending in _data, which
// supply the rows for the test of the same name. The Q_OBJECT in a .cpp file is why the .moc file
// is included at the end.
class TestPhonebookTextFiles : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls this before each test and again before each data row, so entries and flags left by
    // one row cannot satisfy the checks of the next.
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
    }

    void listingColumns()
    {
        v5Table();
        PbCapacity[MemorySim] = 2;
        // A position that differs from the index shows that the listing prints the stored Pos and
        // not the location the entry sits at.
        Phonebooks[MemorySim][1].Pos = QStringLiteral("007");
        put(MemoryPhone, 2, QStringLiteral("A name of twenty ch"), QStringLiteral("1"));
        put(MemoryPhone, 3, QStringLiteral("A name of twenty chr"), QStringLiteral("2"));
        // An unpadded position is aligned right in three characters, so "3" comes out as "  3",
        // while the "002" above fills the column by itself.
        Phonebooks[MemoryPhone][3].Pos = QStringLiteral("3");
        PbCapacity[MemoryPhone] = 3;
        QVERIFY(Modulo1::SavePhonebookText(path("p.txt")));
        // Splitting at the line feed leaves the carriage return on each line, so the comparisons
        // below check the line ends too.
        const QList<QByteArray> lines = bytesOf(path("p.txt")).split('\n');
        QCOMPARE(lines.at(0), QByteArray("Phonebook SIM   Numbers: 1/2\r"));
        QCOMPARE(lines.at(1), QByteArray("007  Mario              +39061234\r"));
        QCOMPARE(lines.at(2), QByteArray("Phonebook Special SIM   Numbers: 0/0\r"));
        // Three entries are printed below this title, yet it says 1: the figure is the used count
        // set by memory(), which put() leaves alone, and not a count of the printed rows.
        QCOMPARE(lines.at(3), QByteArray("Phonebook Phone   Numbers: 1/3\r"));
        QCOMPARE(lines.at(4), QByteArray("001  Anna!              0612\r"));
        // A name of 19 characters ends just before column 25; one of 20
        // pushes the number to column 25 of the next line.
        QCOMPARE(lines.at(5), QByteArray("002  A name of twenty ch1\r"));
        QCOMPARE(lines.at(6), QByteArray("  3  A name of twenty chr\r"));
        QCOMPARE(lines.at(7), QByteArray(24, ' ') + "2\r");
        QCOMPARE(lines.at(8), QByteArray("Phonebook Own numbers   Numbers: 0/0\r"));
        // Nine lines of text, plus the empty piece that split() returns after the final line feed.
        QCOMPARE(lines.size(), 10);
    }

    void csvIsV5AndReadsBack()
    {
        v5Table();
        QVERIFY(Modulo1::SavePhonebookCsv(path("v5.csv")));
        QCOMPARE(bytesOf(path("v5.csv")), V5);
        // The file has no entry for this memory, so this one is left over from before the load.
        // The flag is cleared first so that the check below can tell "left as it was" from "set by
        // the load".
        PbLoaded[MemoryOwnNumbers] = false;
        put(MemoryOwnNumbers, 1, QStringLiteral("Own"), QStringLiteral("1"));
        QVERIFY(Modulo1::LoadPhonebookCsv(path("v5.csv")));
        // The capacity comes from the location of the last SIM entry in the file, here 1. The
        // phone memory further down instead gets the default capacity of the model.
        QCOMPARE(PbCapacity[MemorySim], qint16(1));
        QCOMPARE(PbUsed[MemorySim], qint16(1));
        // The file says "001", but the loaded position is the plain number. Code that compares
        // positions after a load must not expect the zeros.
        QCOMPARE(Phonebooks[MemorySim][1].Pos, QStringLiteral("1"));
        QCOMPARE(Phonebooks[MemorySim][1].Numero, QStringLiteral("+39061234"));
        QVERIFY(PbLoaded[MemoryFixedDialling]);
        QCOMPARE(PbCapacity[MemoryFixedDialling], qint16(0));
        QCOMPARE(PbCapacity[MemoryPhone], qint16(DefaultPbCapacity[5]));
        QCOMPARE(Phonebooks[MemoryPhone][1].Nome, QStringLiteral("Anna!"));
        // A CSV row has no column for VIP. The only sign of it in this row is the "!" that ends
        // the name, and the name keeps that mark after loading.
        QVERIFY(Phonebooks[MemoryPhone][1].VIP);
        // The own numbers' title is the last line: emptied, its flag as it was.
        QVERIFY(Phonebooks[MemoryOwnNumbers][1].Pos.isEmpty());
        QVERIFY(!PbLoaded[MemoryOwnNumbers]);
        QVERIFY(PbLoaded[MemoryVipView]);
        for (int m = 0; m < 4; ++m)
            QCOMPARE(PbMaxNameLen[m], quint8(16));
    }

    // Each row gives a whole file and the one entry to look for afterwards. The memory is a plain
    // index in the order of the titles, so 0 is the first title's memory and 2 the third's.
    void readings_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("memory");
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        const QByteArray head = "File generato da Marenta S45\r\nPhonebook SIM\r\n";
        QTest::newRow("spreadsheet ; and padded titles")
            << QByteArray("File generato da Marenta S45\nPhonebook SIM;;\n1;Mario;'+39061234\n"
                          "Phonebook Special SIM;;\nPhonebook Phone;;\n4;Anna;'0612\n")
            << 2 << 4 << "Anna" << "0612";
        // A spreadsheet pads every row to its widest and leaves an empty row
        // of separators: the entry keeps its number, the row opens no memory.
        QTest::newRow("rows ending in empty fields")
            << QByteArray("File generato da Marenta S45,,,\r\nPhonebook SIM,,,\r\n1,Mario,'+39061234,,\r\n,,,\r\n"
                          "2,Anna,'0612,\r\nPhonebook Special SIM,,,\r\n")
            << 0 << 2 << "Anna" << "0612";
        QTest::newRow("padded entry keeps its number")
            << QByteArray("File generato da Marenta S45,,,\r\nPhonebook SIM,,,\r\n1,Mario,'+39061234,,\r\n")
            << 0 << 1 << "Mario" << "+39061234";
        QTest::newRow("number without apostrophe") << head + "001,Mario,+39061234\r\n" << 0 << 1 << "Mario"
                                                   << "+39061234";
        // Three commas where two are expected: the location ends at the first and the number
        // starts after the last, so what lies between them, "Rossi, Mario", is the name.
        QTest::newRow("comma in the name") << head + "001,Rossi, Mario,'+39061234\r\n" << 0 << 1 << "Rossi, Mario"
                                           << "+39061234";
        // The empty name must not make the line pass for a title. If it did, the entry for Carla
        // would land in memory 1 instead of 0.
        QTest::newRow("entry without name stays in its memory")
            << head + "002,,'0612\r\n003,Carla,'0613\r\n" << 0 << 3 << "Carla" << "0613";
        QTest::newRow("CR line ends") << QByteArray("File\rPhonebook SIM\r009,Neri,'5\r") << 0 << 9 << "Neri" << "5";
        // The two bytes C3 A0 must become one letter although the file has no byte order mark. In
        // the next row a lone E0 before a comma is not valid UTF-8, so the same letter has to come
        // from Windows-1252.
        QTest::newRow("UTF-8 saved again") << head + "001,Citt\xC3\xA0,'1\r\n" << 0 << 1 << "Citt\u00E0" << "1";
        QTest::newRow("Windows-1252") << head + "001,Citt\xE0,'1\r\n" << 0 << 1 << "Citt\u00E0" << "1";
    }

    void readings()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, memory);
        QFETCH(int, location);
        QVERIFY(write(path("r.csv"), file));
        QVERIFY(Modulo1::LoadPhonebookCsv(path("r.csv")));
        const PhonebookEntry &e = Phonebooks[memory][location];
        QTEST(e.Nome, "name");
        QTEST(e.Numero, "number");
        QCOMPARE(e.Pos, QString::number(location));
    }

    // Used count and capacity part ways here: the single entry sits at location 2, so one location
    // is used and the capacity is 2. The entry after the second title must still reach the second
    // memory.
    void entryWithoutNameKeepsTheSimCapacity()
    {
        QVERIFY(write(path("f6.csv"), "x\r\nPhonebook SIM\r\n002,,'0612\r\nPhonebook FD\r\n001,B,'1\r\n"));
        QVERIFY(Modulo1::LoadPhonebookCsv(path("f6.csv")));
        QCOMPARE(Phonebooks[MemorySim][2].Numero, QStringLiteral("0612"));
        QCOMPARE(PbUsed[MemorySim], qint16(1));
        QCOMPARE(PbCapacity[MemorySim], qint16(2));
        QCOMPARE(Phonebooks[MemoryFixedDialling][1].Nome, QStringLiteral("B"));
        QCOMPARE(PbCapacity[MemoryFixedDialling], qint16(1));
    }

    void badFilesFail_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one separator") << QByteArray("x\r\nPhonebook SIM\r\n001,Mario\r\n");
        QTest::newRow("location 251") << QByteArray("x\r\n251,A,'1\r\n");
        QTest::newRow("location 0") << QByteArray("x\r\n000,A,'1\r\n");
        // The first entry of this file is valid and belongs to the SIM memory. A loader that
        // stored entries while reading would have replaced Mario by the time it reached the bad
        // last line.
        QTest::newRow("line after the fourth memory")
            << QByteArray("x\r\nA\r\n1,a,'1\r\nB\r\nC\r\nD\r\nE\r\n1,z,'9\r\n");
    }

    void badFilesFail()
    {
        QFETCH(QByteArray, file);
        v5Table();
        // With every flag set beforehand, a load that cleared one before refusing the file would
        // show up in the loop below.
        PbLoaded.fill(true);
        QVERIFY(write(path("bad.csv"), file));
        QVERIFY(!Modulo1::LoadPhonebookCsv(path("bad.csv")));
        for (int m = 0; m <= 4; ++m)
            QVERIFY(PbLoaded[m]);
        QVERIFY(!FileIo::LastRefusal().isEmpty());
        QCOMPARE(Phonebooks[MemorySim][1].Nome, QStringLiteral("Mario"));
        QCOMPARE(Phonebooks[MemoryPhone][1].Nome, QStringLiteral("Anna!"));
        QCOMPARE(PbCapacity[MemorySim], qint16(1));
    }

    void pythonReadsTheCsv()
    {
        v5Table();
        put(MemorySim, 1, QStringLiteral("Citt\u00E0"), QStringLiteral("+39061234"));
        QVERIFY(Modulo1::SavePhonebookCsv(path("py.csv")));
        // The macro skips the rest when no suitable Python is found, so the save above is still
        // checked on such a machine.
        PYTHON_WITH_OR_SKIP(python, "csv");
        const auto rows = pythonCsvRows(python, path("py.csv"));
        QVERIFY(rows);
        QCOMPARE(rows->size(), 7);
        // To a general CSV reader the apostrophe is part of the field. Only this program's own
        // loader takes it off.
        QCOMPARE(rows->at(2), (QStringList{"001", "Citt\u00E0", "'+39061234"}));
        QCOMPARE(rows->at(5), (QStringList{"001", "Anna!", "'0612"}));
        QCOMPARE(rows->at(6), QStringList{"Phonebook Own numbers"});
    }

    // The listing is the program's own text: a name Windows-1252 cannot
    // hold makes it UTF-8, and the columns count characters.
    void listingKeepsEveryCharacter()
    {
        v5Table();
        put(MemorySim, 1, u"\u039D\u03AF\u03BA\u03BF\u03C2 \u0141"_qs, QStringLiteral("+30691"));
        QVERIFY(Modulo1::SavePhonebookText(path("p.txt")));
        const QByteArray bytes = bytesOf(path("p.txt"));
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const FileIo::TextFile file = FileIo::readText(path("p.txt"));
        QVERIFY(file.ok);
        // The name has 7 characters, so 5 + 7 + 12 spaces puts the number in column 25. In UTF-8
        // the name takes 13 bytes, and padding by bytes would move the number 6 columns to the
        // left.
        QCOMPARE(file.lines.at(1), u"001  \u039D\u03AF\u03BA\u03BF\u03C2 \u0141            +30691"_qs);
        QCOMPARE(file.lines.at(4), u"001  Anna!              0612"_qs);
    }

    // The CSV file keeps the code page spreadsheets expect; what it cannot
    // hold is "?" there, and each entry that lost a character is noted.
    void csvNotesTheEntriesItCannotHold()
    {
        v5Table();
        PbCapacity[MemorySim] = 8;
        const QStringList names = {u"\u039D\u03AF\u03BA\u03BF\u03C2"_qs, u"\u0418\u0432\u0430\u043D"_qs,
                                   u"Zbigniew \u0141ukasik"_qs, u"5\u20AC c:\\dir^"_qs, u"\u0391"_qs, u"\u0392"_qs,
                                   u"\u0393"_qs};
        // Location 1 keeps Mario, so name i goes to location i + 2, and its CSV row is i + 3 after
        // the file line and the SIM title.
        for (int i = 0; i < names.size(); ++i)
            put(MemorySim, i + 2, names.at(i), QStringLiteral("+3%1").arg(i));
        CodePageLosses::Clear();
        QVERIFY(Modulo1::SavePhonebookCsv(path("lost.csv")));
        // Name 3 is left out because Windows-1252 does have the euro sign, so that entry loses
        // nothing.
        const QStringList lost = {names.at(0), names.at(1), names.at(2), names.at(4), names.at(5), names.at(6)};
        QCOMPARE(CodePageLosses::Entries(), lost);
        // The notice counts all 6 entries but names only the first 5, and the remainder becomes
        // "and 1 more".
        QCOMPARE(CodePageLosses::Notice(),
                 u"6 entries hold characters that the code page of this file (Windows-1252) cannot hold; they were "
                 "written as \"?\":\r\n"_qs + lost.mid(0, 5).join(u"\r\n"_qs)
                     + u"\r\n... and 1 more.\r\n\r\nThe vCard folder and Netscape LDIF exports of the import/export "
                       "window keep every character."_qs);
        PYTHON_WITH_OR_SKIP(python, "csv");
        const auto rows = pythonCsvRows(python, path("lost.csv"));
        QVERIFY(rows);
        QCOMPARE(rows->at(3), (QStringList{"002", "?????", "'+30"}));
        QCOMPARE(rows->at(5), (QStringList{"004", "Zbigniew ?ukasik", "'+32"}));
        QCOMPARE(rows->at(6), (QStringList{"005", "5\u20AC c:\\dir^", "'+33"}));
    }

    void replaceFieldSeparators()
    {
        // Each separator is replaced by one space and the space that followed it stays, which is
        // why two spaces stand after "Roma" and after "3".
        QCOMPARE(Modulo1::ReplaceFieldSeparators(QStringLiteral("Via Roma, 3; int. 2"), QStringLiteral(" "),
                                                 QStringLiteral(","), QStringLiteral(";")),
                 QStringLiteral("Via Roma  3  int. 2"));
    }
};

QTEST_GUILESS_MAIN(TestPhonebookTextFiles)
#include "tst_phonebook_text_files.moc"
