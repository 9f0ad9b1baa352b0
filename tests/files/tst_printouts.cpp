// The print window's printouts as runs: the phonebook memory, VIP and
// "All" printouts (rows, colours, title and count lines, the sort), the
// address-book printout in batches, and the quicksort of both.

#include "addressbook/address_book.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/address_book_printout.h"
#include "files/phonebook_printout.h"
#include "files_test_tables.h"
#include "test_support.h"

#include <QRandomGenerator>
#include <QTest>

using namespace FilesTest;
using namespace PhonebookPrintout;

namespace {

// Reduces runs to their text, for the tests where colour and font do not matter or are checked
// separately.
QStringList texts(const QList<PrintRun> &runs)
{
    QStringList out;
    for (const PrintRun &r : runs)
        out << r.text;
    return out;
}

// A contact with exactly three printed fields, which makes four runs with its heading. The batch
// test relies on that number, so another field filled in here would change its sums.
AddressBookEntry filled(qint16 pos, const QString &last, const QString &first)
{
    AddressBookEntry c = contact(pos, last, first);
    c.NumCasa = QStringLiteral("061234567");
    c.NumCell = QStringLiteral("+393331234567");
    c.Email = QStringLiteral("mario@example.org");
    return c;
}

} // namespace

class TestPrintouts : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts are English and the model is fixed, so both are set after the reset,
    // which would otherwise undo them, and before InitTables() runs.
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        PhoneModel = 5; // S45
        LangBase = StringTable::BaseOf(StringTable::English);
        Modulo1::InitTables();
    }

    // Follows one memory through both steps: gather() copies its locations into rows, and
    // compose() turns the rows into a title, a count, a column heading and one run for each used
    // row.
    void memoryPrintoutIsV20()
    {
        // Capacity 3 with 2 used leaves location 2 free. It is among the 3 gathered rows, but the
        // printout has 3 heading runs and 2 entries, 5 in all.
        memory(MemorySim, 3, 2);
        put(MemorySim, 1, QStringLiteral("Mario"), QStringLiteral("+39061234"));
        put(MemorySim, 3, QStringLiteral("Anna"), QStringLiteral("0612"), 1);
        const QList<PhonebookEntry> rows = gather(EntrySim);
        QCOMPARE(rows.size(), 3); // free locations are gathered, not printed
        const QList<PrintRun> runs = compose(EntrySim, rows, ByLocation, false, QStringLiteral("Marenta S45"));
        QCOMPARE(runs.size(), 5);
        QCOMPARE(runs.at(0), (PrintRun{u"Marenta S45   -   Phonebook SIM\r\n"_qs, 9, u"Arial"_qs, 10, true}));
        QCOMPARE(runs.at(1), (PrintRun{u"Numbers: 2/3\r\n\r\n"_qs, 1, u"Arial"_qs, 9, false}));
        QCOMPARE(runs.at(2), (PrintRun{u"Location  Name                            Number\r\n"_qs, 2, u"Courier New"_qs, 8, true}));
        QCOMPARE(runs.at(3), (PrintRun{u" 001      Mario                           +39061234\r\n"_qs, 0, u"Courier New"_qs, 8, false}));
        // Black without the red option, even for a VIP entry.
        QCOMPARE(runs.at(4).text, u" 003      Anna                            0612\r\n"_qs);
        QCOMPARE(runs.at(4).colour, 0);
        // Red only for the VIP entry with the option.
        const QList<PrintRun> red = compose(EntrySim, rows, ByLocation, true, QStringLiteral("Marenta S45"));
        QCOMPARE(red.at(3).colour, 0);
        QCOMPARE(red.at(4).colour, 12);
    }

    // A memory without locations still gets its title, its count and its column heading, so
    // compose() must accept an empty list of rows.
    void memoryWithoutLocations()
    {
        const QList<PrintRun> runs = compose(EntryPhone, gather(EntryPhone), ByLocation, false, u"X"_qs);
        QCOMPARE(texts(runs), (QStringList{u"X   -   Phonebook Phone\r\n"_qs, u"Numbers: 0/0\r\n\r\n"_qs,
                                           u"Location  Name                            Number\r\n"_qs}));
    }

    // Capitals come before small letters in character code, so "anna" goes last, after "Bruno" and
    // "Mario". The stored order differs from both expected orders, so a sort that did nothing
    // would fail here.
    void sortByNameIsByCharacterCode()
    {
        memory(MemoryPhone, 3, 3);
        put(MemoryPhone, 1, QStringLiteral("anna"), QStringLiteral("3"));
        put(MemoryPhone, 2, QStringLiteral("Mario"), QStringLiteral("1"));
        put(MemoryPhone, 3, QStringLiteral("Bruno"), QStringLiteral("2"));
        // The first three runs are the title, the count and the column heading. They are cut off
        // so that index 0 is the first entry.
        const QStringList byName = texts(compose(EntryPhone, gather(EntryPhone), ByName, false, u"X"_qs)).mid(3);
        QVERIFY(byName.at(0).contains(u"Bruno"));
        QVERIFY(byName.at(1).contains(u"Mario"));
        QVERIFY(byName.at(2).contains(u"anna"));
        // The numbers 3, 1 and 2 belong to anna, Mario and Bruno, so Mario comes first and anna
        // last.
        const QStringList byNumber = texts(compose(EntryPhone, gather(EntryPhone), ByNumber, false, u"X"_qs)).mid(3);
        QVERIFY(byNumber.at(0).contains(u"Mario"));
        QVERIFY(byNumber.at(2).contains(u"anna"));
    }

    void quickSortSortsAnyList()
    {
        // The fixed seed gives the same 200 lists on every run, so a failure can be repeated.
        QRandomGenerator random(39);
        for (int round = 0; round < 200; ++round) {
            QList<PhonebookEntry> rows;
            // The upper bound is exclusive, so the lists have 0 to 39 rows, and empty and
            // single-row lists can come up as well.
            const int n = int(random.bounded(0, 40));
            for (int i = 0; i < n; ++i)
                rows.append({u"1"_qs, QString::number(random.bounded(0, 12)), QString(), false, 0});
            // The bounds count from 1 and include the last row. For an empty list they are 1 and
            // 0, and the sort must then return without touching a row.
            QSort(rows, 1, int(rows.size()), ByName);
            // Names are compared as text, so "10" sorts before "2". Equal neighbours are allowed,
            // as only a name smaller than the one before it is an error.
            for (int i = 1; i < rows.size(); ++i)
                QVERIFY(!(rows.at(i).Nome < rows.at(i - 1).Nome));
        }
    }

    void allPrintsEveryUsedLocation()
    {
        // Four full memories: 1000 rows, none left out, the count says so.
        for (int m = 0; m < PbMemoryCount; ++m) {
            memory(m, 250, 250);
            // The location is padded to three digits so that order by character code is also order
            // by location. Without the zeros "N0-10" would come before "N0-2", and the first and
            // last rows checked below would not be the expected ones.
            for (int l = 1; l <= 250; ++l)
                put(m, l, QStringLiteral("N%1-%2").arg(m).arg(l, 3, 10, QLatin1Char('0')), QString::number(l));
        }
        const QList<PrintRun> runs = compose(EntryAll, gather(EntryAll), ByName, false, u"Marenta S45"_qs);
        QCOMPARE(runs.size(), 3 + 1000);
        QCOMPARE(runs.at(0).text, u"Marenta S45   -   Complete phonebook\r\n"_qs);
        // The complete list has no single capacity to show, so the count stands alone, and its
        // column heading has no location column.
        QCOMPARE(runs.at(1).text, u"Numbers: 1000\r\n\r\n"_qs);
        QCOMPARE(runs.at(2).text, u" Name                            Number\r\n"_qs);
        QCOMPARE(runs.at(3).text, u" N0-001                          1\r\n"_qs);
        QCOMPARE(runs.last().text.left(8), u" N3-250 "_qs);
    }

    // Checks both sources of the VIP list and their order: first the marked entries of the phone's
    // memories, then the address-book contacts with the mark.
    void vipListGathersEntriesThenContacts()
    {
        memory(MemorySim, 2, 2);
        put(MemorySim, 1, u"Sim VIP"_qs, u"111"_qs, 1);
        put(MemorySim, 2, u"Plain"_qs, u"222"_qs);
        memory(MemoryPhone, 1, 1);
        put(MemoryPhone, 1, u"Phone VIP"_qs, u"333"_qs, 1);
        // A contact with two numbers gives two rows. The second has "(Mob.)" after the name, so
        // that the two can be told apart on paper.
        AddressBookEntry both = contact(7, u"Rossi"_qs, u"Mario"_qs);
        both.VIP = true;
        both.NumCasa = u"0611"_qs;
        both.NumCell = u"+39333"_qs;
        // Without a name or a number the contact still gets one row, with the company as its name
        // and an empty number.
        AddressBookEntry bare = contact(12, QString(), QString());
        bare.Ditta = u"ACME"_qs;
        bare.VIP = true;
        // The VIP flag and a number would qualify this contact, so position -1 alone must keep it
        // out. The contact after it has a number but no VIP mark, and is left out for that reason.
        AddressBookEntry deleted = contact(-1, u"Gone"_qs, u"Deleted"_qs);
        deleted.VIP = true;
        deleted.NumCasa = u"999"_qs;
        AddressBookEntry notVip = contact(3, u"Bianchi"_qs, u"Anna"_qs);
        notVip.NumCasa = u"444"_qs;
        AddressBook = {FreeAddressBookEntry(), both, bare, deleted, notVip};

        const QList<PhonebookEntry> rows = gather(EntryVip);
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.at(0).Nome, u"Sim VIP"_qs);
        QCOMPARE(rows.at(1).Nome, u"Phone VIP"_qs);
        QCOMPARE(rows.at(2).Pos, u"007"_qs);
        QCOMPARE(rows.at(2).Nome, u"Rossi Mario"_qs);
        QCOMPARE(rows.at(2).Numero, u"0611"_qs);
        QCOMPARE(rows.at(3).Nome, u"Rossi Mario (Mob.)"_qs);
        QCOMPARE(rows.at(4).Nome, u"ACME"_qs);
        QCOMPARE(rows.at(4).Numero, QString());
        // The contacts' rows are never red; the phonebook's VIP entries are.
        const QList<PrintRun> runs = compose(EntryVip, rows, ByLocation, true, u"X"_qs);
        QCOMPARE(runs.at(0).text, u"X   -   Phonebook VIP phonebook\r\n"_qs);
        QCOMPARE(runs.at(1).text, u"Numbers: 5\r\n\r\n"_qs);
        // Row n of the gathered list is run n + 3. Run 3 is therefore "Sim VIP", and run 5 is the
        // first row of Mario Rossi.
        QCOMPARE(runs.at(3).colour, 12);
        QCOMPARE(runs.at(5).colour, 0);
        QCOMPARE(runs.at(5).text, u" 007      Rossi Mario                     0611\r\n"_qs);
    }

    // The only VIP contact is deleted, so the flag by itself must not produce a row.
    void emptyVipList()
    {
        AddressBookEntry deleted = contact(-1, u"Gone"_qs, u"Deleted"_qs);
        deleted.VIP = true;
        AddressBook = {FreeAddressBookEntry(), deleted};
        QVERIFY(gather(EntryVip).isEmpty());
    }

    // --- The address-book printout ------------------------------------------

    void addressBookLinesAreV21()
    {
        // The slot is aligned right and the name is padded to a fixed width, so the VIP mark
        // starts at the same column on every heading.
        AddressBookEntry c = filled(7, u"Rossi"_qs, u"Mario"_qs);
        c.VIP = true;
        QCOMPARE(AddressBookPrintout::headingLine(c), u"   7    Rossi Mario                * VIP *"_qs);
        QCOMPARE(AddressBookPrintout::fieldLine(u"Tel."_qs, u"061234567"_qs),
                 u"          Tel.                     061234567"_qs);

        AddressBookEntry company = contact(12, QString(), QString());
        // The spaces around the company name are trimmed in the heading, where it stands in for
        // the missing name, but kept in the "Company" line, which prints the field as stored.
        company.Ditta = u"  ACME  "_qs;
        company.NumFax2 = u"fax two"_qs;     // not printed
        company.Email2 = u"e@two.example"_qs; // not printed
        company.URL = u"http://acme.example"_qs;
        const QList<QList<PrintRun>> batches =
            AddressBookPrintout::batches({c, company}, true, u"Marenta S45"_qs);
        QCOMPARE(batches.size(), 1);
        QCOMPARE(texts(batches.at(0)),
                 (QStringList{u"\r\nMarenta S45 - Address book\r\n"_qs, u"Numbers: 2/500\r\n\r\n"_qs,
                              u"   7    Rossi Mario                * VIP *\r\n"_qs,
                              u"          Tel.                     061234567\r\n"_qs,
                              u"          Tel. Mobile              +393331234567\r\n"_qs,
                              u"          e-mail                   mario@example.org\r\n"_qs,
                              u"  12    ACME                       \r\n"_qs,
                              u"          Company                    ACME  \r\n"_qs,
                              u"          URL                      http://acme.example\r\n"_qs}));
        // With the red option the VIP heading is red, the field lines under it stay black, and the
        // heading of the contact without the mark is dark blue.
        QCOMPARE(batches.at(0).at(2).colour, 12);
        QCOMPARE(batches.at(0).at(3).colour, 0);
        QCOMPARE(batches.at(0).at(6).colour, 1);
        // Without the red option every heading is dark blue.
        QCOMPARE(AddressBookPrintout::batches({c}, false, u"X"_qs).at(0).at(2).colour, 1);
    }

    void keptContactsPrintAsNotOnThePhone()
    {
        // A contact the program keeps that the phone does not hold: no slot
        // of the phone's in its heading (whatever place the table keeps it
        // at), said so after its name and VIP mark, and counted apart from
        // the phone's contacts.
        AddressBookEntry onPhone = filled(7, u"Rossi"_qs, u"Mario"_qs);
        AddressBookEntry kept = contact(9, u"Neri"_qs, u"Luca"_qs);
        kept.NotOnPhone = true;
        AddressBookEntry keptVip = contact(3, u"Bruni"_qs, u"Ada"_qs);
        keptVip.NotOnPhone = true;
        keptVip.VIP = true;
        QCOMPARE(AddressBookPrintout::headingLine(kept), u"        Neri Luca                  (not on the phone)"_qs);
        QCOMPARE(AddressBookPrintout::headingLine(keptVip), u"        Bruni Ada                  * VIP * (not on the phone)"_qs);
        // Run 1 of the first batch is the count. Of the three contacts one is on the phone, so it
        // reads 1/500, and the other two are named after it.
        QCOMPARE(AddressBookPrintout::batches({onPhone, kept, keptVip}, false, u"X"_qs).at(0).at(1).text,
                 u"Numbers: 1/500 - 2 not on the phone\r\n\r\n"_qs);
        // With no kept contact the second part of the count disappears, instead of saying 0.
        QCOMPARE(AddressBookPrintout::countText({onPhone}), u"1/500"_qs);
    }

    void addressBookPrintsEveryContactOnce()
    {
        // Element 0 is a real contact after a file load; a deleted one
        // (Pos -1) is not printed, and the count is what is printed.
        AddressBook = {contact(0, u"Zero"_qs, u"First"_qs), contact(-1, u"Gone"_qs, u"X"_qs),
                       contact(4, u"Bianchi"_qs, u"anna"_qs)};
        // Without sorting, ordered() still drops the deleted contact and keeps the rest in table
        // order. Callers pass its result to batches(), so the count of 2 agrees with what is
        // printed.
        const QList<AddressBookEntry> inTable = AddressBookPrintout::ordered(AddressBook, false);
        QCOMPARE(inTable.size(), 2);
        QCOMPARE(inTable.at(0).Cognome, u"Zero"_qs);
        const QList<AddressBookEntry> byName = AddressBookPrintout::ordered(AddressBook, true);
        QCOMPARE(byName.at(0).Cognome, u"Bianchi"_qs);
        QCOMPARE(AddressBookPrintout::batches(inTable, false, u"X"_qs).at(0).at(1).text, u"Numbers: 2/500\r\n\r\n"_qs);
    }

    void sortByNameIgnoresCase()
    {
        // "rossi" and "ROSSI" count as the same last name, so the first name decides and "a" goes
        // before "b". The contact without a last name sorts by "Carlo", among the last names.
        AddressBook = {contact(1, u"rossi"_qs, u"b"_qs), contact(2, u"Bianchi"_qs, u"A"_qs), contact(3, u"ROSSI"_qs, u"a"_qs),
                       contact(4, QString(), u"Carlo"_qs)};
        QStringList names;
        for (const AddressBookEntry &c : AddressBookPrintout::ordered(AddressBook, true))
            names << AddressBookPrintout::VoceRI(c);
        QCOMPARE(names, (QStringList{u"Bianchi A"_qs, u"Carlo"_qs, u"ROSSI a"_qs, u"rossi b"_qs}));
    }

    void batchesCloseAfterTheContactAbove84Runs()
    {
        // Title and count (2 runs), then contacts of 4 runs each: the 21st
        // contact brings the batch to 86 runs, more than 84.
        QList<AddressBookEntry> contacts;
        for (int i = 1; i <= 30; ++i) {
            AddressBookEntry c = filled(qint16(i), u"Name"_qs, QString::number(i));
            contacts << c;
        }
        // After 20 contacts the batch has 2 + 80 = 82 runs and stays open. The limit is looked at
        // only after a whole contact, so no contact is split between two batches.
        const QList<QList<PrintRun>> batches = AddressBookPrintout::batches(contacts, false, u"X"_qs);
        QCOMPARE(batches.size(), 2);
        QCOMPARE(batches.at(0).size(), 2 + 21 * 4);
        QVERIFY(batches.at(0).last().text.contains(u"mario@example.org"));
        // Later batches do not repeat the title and the count. They open with a single line break,
        // so the 9 contacts left make 1 + 36 = 37 runs.
        QCOMPARE(batches.at(1).first().text, u"\r\n"_qs);
        QCOMPARE(batches.at(1).size(), 1 + 9 * 4);
        QVERIFY(batches.at(1).at(1).text.contains(u"Name 22"));

        // A batch closed by the last contact leaves no empty batch behind.
        const QList<QList<PrintRun>> exact = AddressBookPrintout::batches(contacts.mid(0, 21), false, u"X"_qs);
        QCOMPARE(exact.size(), 1);
    }

    // With no contacts there is still one batch, holding the title and a count of 0, so code that
    // reads the first batch finds one here as well.
    void emptyAddressBook()
    {
        const QList<QList<PrintRun>> batches = AddressBookPrintout::batches({}, false, u"Marenta S45"_qs);
        QCOMPARE(batches.size(), 1);
        QCOMPARE(texts(batches.at(0)), (QStringList{u"\r\nMarenta S45 - Address book\r\n"_qs, u"Numbers: 0/500\r\n\r\n"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestPrintouts)
#include "tst_printouts.moc"
