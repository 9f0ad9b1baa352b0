// The address book's own files: the CSV file (15 and 17 fields) written
// byte for byte, read back in both layouts, from a spreadsheet's ";" file,
// with short lines, blank lines and unreadable positions, and read by
// Python's csv module; the ".ri" file read back (location 000, a contact
// that does not parse, an empty file, CR line ends) and the positions of
// more than three digits that neither the ".ri" nor the ".cal" file can
// hold; a card and organiser items in Greek and Cyrillic back through
// both files.

#include "addressbook/caller_groups.h"
#include "codecs/hex_codec.h"
#include "core/model_tables.h"
#include "csv_reader.h"
#include "files/file_io.h"
#include "core/string_table.h"
#include "files/address_book_csv.h"
#include "files/address_book_printout.h"
#include "files/address_book_ri.h"
#include "files_test_tables.h"
#include "organiser/organiser_file.h"
#include "organiser/organiser_items.h"
#include "organiser/vcal_builders.h"
#include "test_support.h"

#include <QTest>

using namespace FilesTest;

namespace {

AddressBookEntry rossi()
{
    AddressBookEntry c = contact(1, QStringLiteral("Rossi"), QStringLiteral("Mario"));
    c.Ditta = QStringLiteral("ACME");
    c.NumCasa = QStringLiteral("061234567");
    c.NumLavoro = QStringLiteral("0698765");
    c.NumCell = QStringLiteral("+393331234567");
    c.NumFax = QStringLiteral("0611111");
    c.NumFax2 = QStringLiteral("0622222");
    c.Via = QStringLiteral("Via Roma, 3");
    c.CAP = QStringLiteral("00100");
    c.Citta = QStringLiteral("Roma");
    c.Stato = QStringLiteral("Italia");
    c.Email = QStringLiteral("mario@example.org");
    c.Email2 = QStringLiteral("m2@example.org");
    c.URL = QStringLiteral("http://example.org");
    c.NomeGruppo = QStringLiteral("Famiglia");
    return c;
}

const QByteArray V7 = "1,Rossi,Mario,ACME,'061234567,'0698765,'+393331234567,'0611111,Via Roma  3,00100,Roma,Italia,"
                      "mario@example.org,http://example.org,False";
const QByteArray V8 = "1,Rossi,Mario,ACME,'061234567,'0698765,'+393331234567,'0611111,'0622222,Via Roma  3,00100,Roma,"
                      "Italia,mario@example.org,m2@example.org,http://example.org,Famiglia";

const QString V9Card = QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Rossi;Mario\r\nTEL;CELL:+39333\r\nEND:VCARD\r\n");
const QByteArray V9 = "001424547494E3A56434152440D0A56455253494F4E3A322E310D0A4E3A526F7373693B4D6172696F0D0A54454C3B43"
                      "454C4C3A2B33393333330D0A454E443A56434152440D0A";

QByteArray riLine(int pos, const QString &card)
{
    return QByteArray::number(pos).rightJustified(3, '0') + Modulo1::TextToHex(card).toLatin1() + "\r\n";
}

QString card(const QString &last, const QString &first)
{
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:%1;%2\r\nEND:VCARD\r\n").arg(last, first);
}

} // namespace

class TestAddressBookFiles : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        PhoneModel = 5; // S45: 15 fields
    }

    void csvFifteenFieldsIsV7()
    {
        AddressBook = {FreeAddressBookEntry(), rossi(), contact(-1, QStringLiteral("Gone"), QString())};
        AddressBookLoaded = true;
        QVERIFY(Modulo1::SaveAddressBookCsv(path("v7.csv")));
        QCOMPARE(bytesOf(path("v7.csv")),
                 "File generato da Marenta S45   -   ATTENZIONE: non inserire , o ; all'interno dei campi!\r\n"
                 "Address book\r\n" + V7 + "\r\n");
    }

    void csvSeventeenFieldsIsV8AndReadsBack()
    {
        PhoneModel = 11; // S55: IrMC
        Modulo1::InitGroupNames();
        CallerGroups[3].Nome = QStringLiteral("Famiglia");
        AddressBook = {FreeAddressBookEntry(), rossi()};
        AddressBookLoaded = true;
        QVERIFY(Modulo1::SaveAddressBookCsv(path("v8.csv")));
        QCOMPARE(bytesOf(path("v8.csv")).split('\n').at(2), V8 + "\r");
        AddressBook = {FreeAddressBookEntry()};
        AddressBookLoaded = false;
        AddressBookFromFile = true;
        QVERIFY(Modulo1::LoadAddressBookCsv(path("v8.csv")));
        QVERIFY(AddressBookLoaded);
        QVERIFY(!AddressBookFromFile);
        QCOMPARE(AddressBook.size(), 1); // the first line fills element 0
        const AddressBookEntry &c = AddressBook.at(0);
        QCOMPARE(c.Pos, qint16(1));
        QCOMPARE(c.NumFax2, QStringLiteral("0622222"));
        QCOMPARE(c.Via, QStringLiteral("Via Roma  3"));
        QCOMPARE(c.Email2, QStringLiteral("m2@example.org"));
        QCOMPARE(c.NomeGruppo, QStringLiteral("Famiglia"));
        QCOMPARE(c.Gruppo, quint8(3));
        QVERIFY(c.VCardHex.isEmpty());
    }

    // Address book -> CSV -> address book: a street of two lines (as an LDIF
    // import or the contact synchronisation give it) and a line break in
    // any other field stay within their contact, and every other contact
    // keeps its fields; Python's csv module sees one row per contact.
    void csvRoundTripWithLineBreaks_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("15 fields") << 5;
        QTest::newRow("17 fields") << 11;
    }
    void csvRoundTripWithLineBreaks()
    {
        QFETCH(int, model);
        PhoneModel = quint8(model);
        Modulo1::InitGroupNames();
        AddressBookEntry two = rossi();
        two.Via = QStringLiteral("Via Roma 3\r\nScala B");
        two.Citta = QStringLiteral("Roma\nCentro");
        two.NumCasa = QStringLiteral("06\r1234");
        two.Ditta = QStringLiteral("ACME;\nS.p.A.");
        AddressBookEntry next = contact(2, QStringLiteral("Bianchi"), QStringLiteral("Anna"));
        next.NumCell = QStringLiteral("+39333");
        next.Email = QStringLiteral("anna@example.org");
        AddressBook = {FreeAddressBookEntry(), two, next};
        AddressBookLoaded = true;
        QVERIFY(Modulo1::SaveAddressBookCsv(path("breaks.csv")));
        QCOMPARE(bytesOf(path("breaks.csv")).count("\r\n"), 4);
        QCOMPARE(bytesOf(path("breaks.csv")).count('\n'), 4);
        // The company's ";" is a blank in the file, which its banner
        // forbids: the save names the contact that had one, and only it.
        QCOMPARE(Modulo1::AddressBookCsvSeparatorsNotice(),
                 Txt(116).arg(1) + StringTable::ListedLines({AddressBookPrintout::VoceRI(two).simplified()}, 5));
        QVERIFY(!bytesOf(path("breaks.csv")).contains("ACME;"));
        AddressBook = {FreeAddressBookEntry(), next};
        QVERIFY(Modulo1::SaveAddressBookCsv(path("none.csv")));
        QVERIFY(Modulo1::AddressBookCsvSeparatorsNotice().isEmpty());
        AddressBook = {FreeAddressBookEntry(), two, next};
        QVERIFY(Modulo1::SaveAddressBookCsv(path("breaks.csv")));

        AddressBook = {FreeAddressBookEntry()};
        AddressBookLoaded = false;
        QVERIFY(Modulo1::LoadAddressBookCsv(path("breaks.csv")));
        QCOMPARE(AddressBook.size(), 2);
        const AddressBookEntry &a = AddressBook.at(0);
        QCOMPARE(a.Pos, qint16(1));
        QCOMPARE(a.Via, QStringLiteral("Via Roma 3 Scala B"));
        QCOMPARE(a.Citta, QStringLiteral("Roma Centro"));
        QCOMPARE(a.NumCasa, QStringLiteral("06 1234"));
        QCOMPARE(a.Ditta, QStringLiteral("ACME  S.p.A."));
        QCOMPARE(a.NumCell, rossi().NumCell);
        QCOMPARE(a.Email, rossi().Email);
        const AddressBookEntry &b = AddressBook.at(1);
        QCOMPARE(b.Pos, qint16(2));
        QCOMPARE(b.Cognome, QStringLiteral("Bianchi"));
        QCOMPARE(b.NumCell, QStringLiteral("+39333"));
        QCOMPARE(b.Email, QStringLiteral("anna@example.org"));

        // Python's csv module reads the same rows, each field whole.
        PYTHON_WITH_OR_SKIP(python, "csv");
        const auto rows = pythonCsvRows(python, path("breaks.csv"));
        QVERIFY(rows);
        QCOMPARE(rows->size(), 4);
        QCOMPARE(rows->at(2).size(), model == 5 ? 15 : 17);
        QCOMPARE(rows->at(3).size(), model == 5 ? 15 : 17);
    }

    // A file a spreadsheet saved again: fields in double quotes, one of them
    // over two lines, a separator and doubled quotes inside, read whole.
    void csvSavedByASpreadsheet()
    {
        QVERIFY(write(path("sheet.csv"),
                      "File generato da Marenta S45\r\nAddressbook\r\n"
                      "1,\"Rossi, jr\",Mario,\"ACME \"\"Uno\"\"\",'06,'07,'+39333,'08,\"Via Roma 3\r\nScala B\",00100,"
                      "Roma,Italia,m@example.org,http://example.org,True\r\n"
                      "2,Bianchi,Anna,,,,,,,,,,,,False\r\n"));
        QVERIFY(Modulo1::LoadAddressBookCsv(path("sheet.csv")));
        QCOMPARE(AddressBook.size(), 2);
        QCOMPARE(AddressBook.at(0).Cognome, QStringLiteral("Rossi, jr"));
        QCOMPARE(AddressBook.at(0).Ditta, QStringLiteral("ACME \"Uno\""));
        QCOMPARE(AddressBook.at(0).Via, QStringLiteral("Via Roma 3\r\nScala B"));
        QCOMPARE(AddressBook.at(0).URL, QStringLiteral("http://example.org"));
        QVERIFY(AddressBook.at(0).VIP);
        QCOMPARE(AddressBook.at(1).Cognome, QStringLiteral("Bianchi"));
        QCOMPARE(AddressBook.at(1).Pos, qint16(2));
    }

    void csvLayouts_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("email2");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<int>("group");
        QTest::newRow("15 fields") << V7 << "http://example.org" << "" << false << 0;
        QTest::newRow("15 fields, VIP 1") << QByteArray(V7).replace(",False", ",1") << "http://example.org" << ""
                                          << true << 0;
        QTest::newRow("15 fields, VIP true") << QByteArray(V7).replace(",False", ",true") << "http://example.org"
                                             << "" << true << 0;
        QTest::newRow("17 fields, unknown group") << V8 << "http://example.org" << "m2@example.org" << false << 99;
        QTest::newRow("10 fields") << QByteArray("1,Rossi,Mario,ACME,'0,'1,'2,'3,'4,Via") << "" << "" << false << 0;
        QTest::newRow("semicolons") << QByteArray(V7).replace(',', ';') << "http://example.org" << "" << false << 0;
    }

    void csvLayouts()
    {
        QFETCH(QByteArray, line);
        QVERIFY(write(path("l.csv"), "banner\r\nAddressbook\r\n" + line + "\r\n"));
        QVERIFY(Modulo1::LoadAddressBookCsv(path("l.csv")));
        QCOMPARE(AddressBook.size(), 1);
        const AddressBookEntry &c = AddressBook.at(0);
        QCOMPARE(c.Pos, qint16(1));
        QCOMPARE(c.Cognome, QStringLiteral("Rossi"));
        QCOMPARE(c.Ditta, QStringLiteral("ACME"));
        QTEST(c.URL, "url");
        QTEST(c.Email2, "email2");
        QTEST(c.VIP, "vip");
        QTEST(int(c.Gruppo), "group");
    }

    void csvBlankLinesAndMissingPositions()
    {
        QVERIFY(write(path("b.csv"), "banner\nAddressbook\n" + V7 + "\n\nx,Bianchi,Anna\n   \n,Verdi,Luca\n"
                                     + QByteArray(V7).replace("1,Rossi", "2,Neri") + "\n\n"));
        QVERIFY(Modulo1::LoadAddressBookCsv(path("b.csv")));
        QCOMPARE(AddressBook.size(), 4);
        QCOMPARE(AddressBook.at(0).Pos, qint16(1));
        QCOMPARE(AddressBook.at(1).Cognome, QStringLiteral("Bianchi"));
        QCOMPARE(AddressBook.at(1).Pos, qint16(3)); // the free ones after 1 and 2
        QCOMPARE(AddressBook.at(2).Pos, qint16(4));
        QCOMPARE(AddressBook.at(3).Pos, qint16(2));
    }

    void csvAtMost500Contacts()
    {
        QByteArray file = "banner\r\nAddressbook\r\n";
        for (int i = 0; i < 520; ++i)
            file += QByteArray::number(i) + ",Name" + QByteArray::number(i) + "\r\n";
        QVERIFY(write(path("big.csv"), file));
        QVERIFY(Modulo1::LoadAddressBookCsv(path("big.csv")));
        QCOMPARE(AddressBook.size(), AddressBookCapacity);
    }

    void csvTooShortFails()
    {
        AddressBook = {FreeAddressBookEntry(), rossi()};
        AddressBookLoaded = true;
        QVERIFY(write(path("s.csv"), "only one line\r\n"));
        QVERIFY(!Modulo1::LoadAddressBookCsv(path("s.csv")));
        QVERIFY(AddressBookLoaded);
        QCOMPARE(AddressBook.size(), 2);
        QVERIFY(!Modulo1::LoadAddressBookCsv(path("missing.csv")));
    }

    // What a contact holds that the form of the file has no column for is
    // named after the save: the birthday, and in the slot models' form the
    // second fax and e-mail address (of a book loaded from another
    // model's file); the fields the form has a column for are not.
    void csvNamesWhatItsFormHasNoColumnFor_data()
    {
        QTest::addColumn<quint8>("model");
        QTest::addColumn<QString>("named");
        QTest::newRow("slot model") << quint8(5) << u"Fax (2): 0622222; e-mail (2): m2@example.org; Birthday: 15/04/1980"_qs;
        QTest::newRow("IrMC model") << quint8(11) << u"Birthday: 15/04/1980"_qs;
    }
    void csvNamesWhatItsFormHasNoColumnFor()
    {
        QFETCH(quint8, model);
        QFETCH(QString, named);
        PhoneModel = model;
        Modulo1::InitGroupNames();
        CallerGroups[3].Nome = QStringLiteral("Famiglia");
        AddressBookEntry c = rossi();
        c.Gruppo = 3;
        c.Compleanno = QStringLiteral("1980-04-15");
        AddressBook = {FreeAddressBookEntry(), c, contact(2, QStringLiteral("Verdi"), QStringLiteral("Luca"))};
        AddressBookLoaded = true;
        QVERIFY(Modulo1::SaveAddressBookCsv(path("named.csv")));
        QCOMPARE(Modulo1::AddressBookCsvFieldsNotWritten(),
                 u"The contacts were written, but this file has no place for these fields of 1 of them, which were left "
                 "out:\r\nRossi Mario: "_qs + named);
        QVERIFY(!bytesOf(path("named.csv")).contains("1980"));
    }

    void pythonReadsTheCsv()
    {
        AddressBookEntry c = rossi();
        c.Citta = QStringLiteral("Citt\u00E0; \"vecchia\"");
        AddressBook = {FreeAddressBookEntry(), c};
        AddressBookLoaded = true;
        QVERIFY(Modulo1::SaveAddressBookCsv(path("py.csv")));
        PYTHON_WITH_OR_SKIP(python, "csv");
        const auto rows = pythonCsvRows(python, path("py.csv"));
        QVERIFY(rows);
        QCOMPARE(rows->size(), 3);
        QCOMPARE(rows->at(1), QStringList{"Address book"});
        const QStringList fields = rows->at(2);
        QCOMPARE(fields.size(), 15);
        QCOMPARE(fields.at(8), QStringLiteral("Via Roma  3"));
        QCOMPARE(fields.at(4), QStringLiteral("'061234567"));
        QCOMPARE(fields.at(14), QStringLiteral("False"));
    }

    void riIsV9AndReadsBack()
    {
        PhoneModel = 5;
        QVERIFY(write(path("v9.ri"), V9 + "\r\n" + riLine(7, card("Bianchi", "Anna"))));
        QVERIFY(Modulo1::LoadAddressBookRi(path("v9.ri")));
        QVERIFY(AddressBookLoaded);
        QCOMPARE(AddressBook.size(), 3);
        QCOMPARE(AddressBook.at(0).Pos, qint16(-1));
        QCOMPARE(AddressBook.at(1).Cognome, QStringLiteral("Rossi"));
        QCOMPARE(AddressBook.at(1).NumCell, QStringLiteral("+39333"));
        QCOMPARE(AddressBook.at(2).Pos, qint16(7));
        QVERIFY(Modulo1::SaveAddressBookRi(path("again.ri")));
        QCOMPARE(bytesOf(path("again.ri")).left(V9.size()), V9);
    }

    void riLocationZero()
    {
        // A single contact at 000 fills the placeholder and counts as a
        // loaded book; a 000 line after another contact fills the free
        // placeholder, and a second 000 line is added, never written over.
        QVERIFY(write(path("z.ri"), riLine(0, card("Zero", "A"))));
        QVERIFY(Modulo1::LoadAddressBookRi(path("z.ri")));
        QCOMPARE(AddressBook.size(), 1);
        QCOMPARE(AddressBook.at(0).Pos, qint16(0));
        QVERIFY(AddressBookLoaded);
        QVERIFY(write(path("z2.ri"),
                      riLine(1, card("One", "B")) + riLine(0, card("Zero", "C")) + riLine(0, card("Zero", "D"))));
        QVERIFY(Modulo1::LoadAddressBookRi(path("z2.ri")));
        QCOMPARE(AddressBook.size(), 3);
        QCOMPARE(AddressBook.at(0).Nome, QStringLiteral("C"));
        QCOMPARE(AddressBook.at(1).Cognome, QStringLiteral("One"));
        QCOMPARE(AddressBook.at(2).Nome, QStringLiteral("D"));
        QCOMPARE(AddressBook.at(2).Pos, qint16(0));
    }

    // A line with nothing after its location, and a blank line, are passed
    // over; a card cut before its END line refuses the whole file.
    void riRefusesACutCard()
    {
        QVERIFY(write(path("s.ri"), riLine(1, card("A", "a")) + "003\r\n\r\n" + riLine(4, card("D", "d"))));
        QVERIFY(Modulo1::LoadAddressBookRi(path("s.ri")));
        QCOMPARE(AddressBook.size(), 3);
        QCOMPARE(AddressBook.at(1).Pos, qint16(1));
        QCOMPARE(AddressBook.at(2).Pos, qint16(4));

        const QByteArray cut = riLine(1, card("A", "a")) + "002"
                               + Modulo1::TextToHex(u"BEGIN:VCARD\r\nN:X\r\n").toLatin1() + "\r\n";
        QVERIFY(write(path("cut.ri"), cut));
        QVERIFY(!Modulo1::LoadAddressBookRi(path("cut.ri")));
        QCOMPARE(AddressBook.size(), 3);
        QCOMPARE(AddressBook.at(2).Cognome, QStringLiteral("D"));
        QCOMPARE(FileIo::LastRefusal(), FileIo::notOfItsKind(path("cut.ri")));
    }

    void riEmptyAndMissing()
    {
        AddressBook = {FreeAddressBookEntry(), rossi()};
        AddressBookLoaded = false;
        QVERIFY(write(path("e.ri"), ""));
        QVERIFY(Modulo1::LoadAddressBookRi(path("e.ri")));
        QCOMPARE(AddressBook.size(), 1);
        QVERIFY(!AddressBookLoaded);
        AddressBook = {FreeAddressBookEntry(), rossi()};
        AddressBookLoaded = true;
        QVERIFY(!Modulo1::LoadAddressBookRi(path("missing.ri")));
        QVERIFY(AddressBookLoaded);
        QCOMPARE(AddressBook.size(), 2);
    }

    // The ".ri" and ".cal" files hold their objects' octets as hexadecimal
    // digits: a card or an item whose names are in the form the phones use
    // for other characters (UTF-8, quoted-printable) comes back whole.
    void riAndCalKeepEveryCharacterOfTheirObjects()
    {
        const QString greek = u"\u039D\u03AF\u03BA\u03BF\u03C2"_qs;
        const QString cyrillic = u"\u0418\u0432\u0430\u043D \u0141 5\u20AC^ c:\\dir;x"_qs;
        const QString utf8Card = u"BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:"
                                 "=CE=9D=CE=AF=CE=BA=CE=BF=CF=82;=D0=98=D0=B2=D0=B0=D0=BD\r\nTEL;CELL:+30691\r\nEND:VCARD\r\n"_qs;
        QVERIFY(write(path("utf8.ri"), riLine(3, utf8Card)));
        QVERIFY(Modulo1::LoadAddressBookRi(path("utf8.ri")));
        QCOMPARE(AddressBook.at(1).Cognome, greek);
        QCOMPARE(AddressBook.at(1).Nome, u"\u0418\u0432\u0430\u043D"_qs);
        QVERIFY(Modulo1::SaveAddressBookRi(path("again.ri")));
        QCOMPARE(bytesOf(path("again.ri")), bytesOf(path("utf8.ri")));

        // A contact without a card (typed in, or from a CSV file) gets one
        // built for the file, in the same form.
        AddressBookEntry typed = contact(9, greek, cyrillic);
        typed.Citta = u"\u0141\u00F3d\u017A"_qs;
        AddressBook = {FreeAddressBookEntry(), typed};
        QVERIFY(Modulo1::SaveAddressBookRi(path("typed.ri")));
        QVERIFY(Modulo1::LoadAddressBookRi(path("typed.ri")));
        QCOMPARE(AddressBook.at(1).Cognome, greek);
        QCOMPARE(AddressBook.at(1).Nome, cyrillic);
        QCOMPARE(AddressBook.at(1).Citta, u"\u0141\u00F3d\u017A"_qs);

        PhoneModel = 11; // S55: appointments, tasks and notes
        OrganiserItem task;
        task.Pos = 4;
        task.Tipo = OrgKind::Todo;
        task.Testo = greek + u' ' + cyrillic;
        task.Stato = QStringLiteral("NEEDS ACTION");
        task.ObjHex = Modulo1::TextToHex(Modulo1::BuildOrganiserObject(task));
        OrganiserItem note;
        note.Pos = 5;
        note.Tipo = OrgKind::Note;
        note.Testo = cyrillic;
        note.ObjHex = Modulo1::TextToHex(Modulo1::BuildOrganiserObject(note));
        OrganiserItems = {OrganiserItem{}, task, note};
        QVERIFY(Modulo1::SaveOrganiserFile(path("every.cal"), OrgKind::All));
        OrganiserItems = {OrganiserItem{}};
        QVERIFY(Modulo1::LoadOrganiserFile(path("every.cal"), OrgKind::All));
        QCOMPARE(OrganiserItems.size(), 3);
        QCOMPARE(OrganiserItems.at(1).Sommario, greek + u' ' + cyrillic);
        QCOMPARE(OrganiserItems.at(2).Testo, cyrillic);
    }

    void positionsBeyondThreeDigitsAreNotWritten()
    {
        AddressBookEntry far = rossi();
        far.Pos = 1000;
        AddressBook = {FreeAddressBookEntry(), rossi(), far};
        QVERIFY(!Modulo1::SaveAddressBookRi(path("far.ri")));
        QCOMPARE(bytesOf(path("far.ri")).count("\r\n"), 1);

        PhoneModel = 11; // organiser model
        OrganiserItem event;
        event.Pos = 5;
        event.Tipo = OrgKind::Event;
        event.ObjHex = QStringLiteral("41");
        OrganiserItem farEvent = event;
        farEvent.Pos = 1000;
        OrganiserItem farNote = event;
        farNote.Pos = 1001;
        farNote.Tipo = OrgKind::Note;
        OrganiserItems = {OrganiserItem{}, event, farNote};
        QVERIFY(Modulo1::SaveOrganiserFile(path("ok.cal"), OrgKind::Event)); // the far note is not asked for
        OrganiserItems.append(farEvent);
        QVERIFY(!Modulo1::SaveOrganiserFile(path("far.cal"), OrgKind::Event));
        QCOMPARE(bytesOf(path("far.cal")), QByteArray("00541\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestAddressBookFiles)
#include "tst_address_book_files.moc"
