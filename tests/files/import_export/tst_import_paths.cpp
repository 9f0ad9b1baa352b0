// What each import path does with the same contacts: a number of a kind
// no field is for (Google's "Main", "Google Voice", "Other", a label the
// user typed; Evolution's "otherPhone") stored where there is room and
// told, never in the mobile field unless it is a mobile line, through the
// address-book CSV, LDIF and vCard imports and the desktop contacts; a
// blank line or a row of empty fields, which is no contact; the LDIF
// attributes both imports take or name (an ISDN number, a telex number,
// Netscape's copy of a number, another fax); Google's department; the
// order of day and month of a vCard file's birthdays, decided per file;
// and the cost of a CSV file of many titles and rows, and of one LDIF
// record of many numbers, in their size.

#include "addressbook/address_book.h"
#include "addressbook/card_fields.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "exchange_fixtures.h"
#include "files/import_export/address_book_import.h"
#include "files/import_export/outlook_express_csv.h"
#include "files/import_export/phonebook_candidates.h"
#include "linear_time.h"
#include "memory_limited.h"
#include "outlook/contact_cards.h"
#include "phonebook/phonebook_store.h"
#include "python_phone_numbers.h"
#include "test_support.h"

#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>

using namespace ExchangeTest;
using namespace ImportExport;

namespace {

// A contact of the files below: its given and family names, and its
// numbers, each with the index of its label in the row's labels (-1: a
// mobile number, of that kind).
struct NumberedContact {
    QString given;
    QString family;
    QList<QPair<int, QString>> numbers;
};

// Three contacts: a mobile number and two of kinds no field is for; three
// of such kinds, the third finding no field though the mobile one is free
// (it is no mobile line); three of such kinds, the third a mobile line.
const QList<NumberedContact> &numberedContacts()
{
    static const QList<NumberedContact> contacts{
        {QStringLiteral("Paola"), QStringLiteral("Neri"),
         {{-1, QStringLiteral("+39 333 1234567")}, {0, QStringLiteral("+39 06 3330002")}, {1, QStringLiteral("+1 202 555 0199")}}},
        {QStringLiteral("Marco"), QStringLiteral("Bruni"),
         {{0, QStringLiteral("+39 06 3330002")}, {2, QStringLiteral("+39 06 5550101")}, {3, QStringLiteral("+39 06 5550102")}}},
        {QStringLiteral("Lia"), QStringLiteral("Conte"),
         {{0, QStringLiteral("+39 06 3330003")}, {1, QStringLiteral("+1 202 555 0198")}, {2, QStringLiteral("+39 347 5550123")}}}};
    return contacts;
}

// A new folder `name` of the program folder, empty, and its path.
QString emptyFolder(const QString &name)
{
    const QString folder = path(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

// The contacts as `path` ("Google CSV", "Outlook CSV", "LDIF", "vCard",
// "desktop") reads them, written with `labels` (`typed`: each label a TEL
// type of its own, "TEL;TYPE=MAIN", where the cards have it, else an
// Apple label of a group); what it told; and what the phonebook import
// lists of the same file, each row with its tip.
struct ReadContacts {
    QList<QStringList> fields;
    QStringList told;
    QStringList listed;  // "name=number [tip]"
    bool written = true;
};

QStringList listedWithTips(const PhonebookCandidates &c)
{
    QStringList out;
    for (const PhonebookCandidate &r : c.rows)
        out << r.name + u'=' + r.number + QStringLiteral(" [") + r.tip + u']';
    return out;
}

ReadContacts readNumbered(const QString &kind, const QStringList &labels, bool typed)
{
    ReadContacts out;
    const QList<NumberedContact> &contacts = numberedContacts();
    if (kind.endsWith(u"CSV")) {
        // Google's export: each number beside its type; Outlook's (in the
        // language of its titles): each in the column its label titles. As
        // Python's csv module writes them.
        QStringList titles;
        QList<QStringList> rows;
        if (kind == u"Google CSV") {
            titles = QStringList{"Name", "Given Name", "Family Name"};
            for (int n = 1; n <= 3; ++n)
                titles << QStringLiteral("Phone %1 - Type").arg(n) << QStringLiteral("Phone %1 - Value").arg(n);
            for (const NumberedContact &c : contacts) {
                QStringList row{c.given + u' ' + c.family, c.given, c.family};
                for (const auto &[label, number] : c.numbers)
                    row << (label < 0 ? QStringLiteral("Mobile") : labels[label]) << number;
                rows << row;
            }
        } else {
            titles = QStringList{"First Name", "Last Name", "Mobile Phone"} + labels;
            for (const NumberedContact &c : contacts) {
                QStringList row{c.given, c.family, QString(), QString(), QString(), QString(), QString()};
                for (const auto &[label, number] : c.numbers)
                    row[3 + label] = number;
                rows << row;
            }
        }
        QStringList encoded{json(titles)};
        for (const QStringList &row : std::as_const(rows))
            encoded << json(row);
        const QString p = path("numbers of no field.csv");
        const QString python = TestSupport::pythonWith({QStringLiteral("csv")}).program;
        if (python.isEmpty() || !pythonWritesCsv(python, p, u'[' + encoded.join(u',') + u']', QStringLiteral("cp1252"))) {
            out.written = false;
            return out;
        }
        const CsvTable table = readAddressBookCsv(p);
        const QList<int> chosen = preselectFields(table.titles, offeredFieldCaptions(), table.layout);
        for (const QStringList &row : table.rows)
            out.fields << fieldsOf(contactFromCsv(row, columnFieldsOf(QList<bool>(chosen.size(), true), chosen),
                                                  table.layout, &out.told));
        out.listed = listedWithTips(readPhonebookCsv(p));
        return out;
    }
    QByteArray bytes;
    for (const NumberedContact &c : contacts) {
        const QByteArray full = (c.given + u' ' + c.family).toUtf8();
        if (kind == u"LDIF") {
            bytes += "dn: cn=" + full + "\ncn: " + full + "\ngivenName: " + c.given.toUtf8() + "\nsn: " + c.family.toUtf8() + '\n';
            for (const auto &[label, number] : c.numbers)
                bytes += (label < 0 ? QByteArray("mobile") : labels[label].toUtf8()) + ": " + number.toUtf8() + '\n';
            bytes += '\n';
            continue;
        }
        bytes += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + c.family.toUtf8() + ';' + c.given.toUtf8() + ";;;\r\nFN:" + full + "\r\n";
        int item = 0;
        for (const auto &[label, number] : c.numbers) {
            if (label < 0) {
                bytes += "TEL;TYPE=CELL:" + number.toUtf8() + "\r\n";
            } else if (typed) {
                bytes += "TEL;TYPE=" + labels[label].toUtf8() + ':' + number.toUtf8() + "\r\n";
            } else {
                const QByteArray group = "item" + QByteArray::number(++item);
                bytes += group + ".TEL:" + number.toUtf8() + "\r\n" + group + ".X-ABLabel:" + labels[label].toUtf8() + "\r\n";
            }
        }
        bytes += "END:VCARD\r\n";
    }
    if (kind == u"LDIF") {
        const QString p = path("numbers of no field.ldif");
        write(p, bytes);
        const ContactRows rows = readAddressBookLdif(p, true);
        for (const AddressBookEntry &c : rows.contacts)
            out.fields << fieldsOf(c);
        out.told = rows.skipped;
        out.listed = listedWithTips(readPhonebookLdif(p));
    } else if (kind == u"vCard") {
        const QString folder = emptyFolder(QStringLiteral("numbers of no field"));
        write(folder + QStringLiteral("/contacts.vcf"), bytes);
        const ContactRows rows = readAddressBookVCardFolder(folder, true);
        for (const AddressBookEntry &c : rows.contacts)
            out.fields << fieldsOf(c);
        out.told = rows.skipped;
        out.listed = listedWithTips(readPhonebookVCardFolder(folder));
    } else {
        // The desktop contacts: the numbers as a desktop contact keeps them.
        for (const ContactCards::ReadContact &read : ContactCards::contactsOf(QString::fromUtf8(bytes))) {
            AddressBookEntry c;
            c.Cognome = read.contact.LastName;
            c.Nome = read.contact.FirstName;
            c.NumCasa = read.contact.HomeTelephoneNumber;
            c.NumLavoro = read.contact.BusinessTelephoneNumber;
            c.NumCell = read.contact.MobileTelephoneNumber;
            out.fields << fieldsOf(c);
            out.told << read.notTaken;
        }
    }
    return out;
}

// The one line of `told` that tells a number of `contact` not taken.
QString notTakenOf(const QString &contact, const QStringList &told)
{
    for (const QString &line : told)
        if (line.startsWith(contact + QStringLiteral(": the number")) && line.contains(QStringLiteral("was not taken")))
            return line;
    return QString();
}

QStringList rowsOf(const PhonebookCandidates &c)
{
    QStringList out;
    for (const PhonebookCandidate &r : c.rows)
        out << r.name + u'=' + r.number;
    return out;
}

// The contacts of a CSV file as the address-book import lists them, every
// column with the field the mapping window preselects.
ContactRows csvContactsOf(const QString &p, bool irmc = true)
{
    const CsvTable table = readAddressBookCsv(p);
    if (!table.ok)
        return {};
    const QList<int> chosen = preselectFields(table.titles, offeredFieldCaptions(), table.layout);
    return csvContacts(table, columnFieldsOf(QList<bool>(chosen.size(), true), chosen), irmc);
}

QString written(const QString &name, const QByteArray &bytes)
{
    const QString p = path(name);
    write(p, bytes);
    return p;
}

// The address space the case of many empty records runs in: room for the
// program and Qt, and less than the records of its 12 MB took once kept.
constexpr qint64 MemoryLimit = qint64(512) * 1024 * 1024;

} // namespace

class TestImportPaths : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        AddressBookTable::resetForTests();
        PhoneModel = 22;  // S65: an IrMC model
        HomePrefix = QStringLiteral("+39");
    }
    void cleanup() { HomePrefix.clear(); }

    // --- Numbers of a kind no field is for ----------------------------------------------

    // Each path places the same numbers in the same fields, and tells each
    // number of a kind of its own with where it went, by the name its file
    // gives that kind: a type beside it (Google's "Main"), the title of its
    // column (Outlook's "Haupttelefon", "Primary Phone", a column of
    // numbers by its values, "Móvil"), a TEL type (MAIN, OTHER, CAR,
    // ISDN), a group's label, an LDIF attribute; the mobile field takes a
    // mobile line only (Marco Bruni's third number finds no field, though
    // his mobile field is free, and is told so, by its label). The
    // phonebook import lists every number, each with that label in its tip.
    void numbersOfNoFieldsKind_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("labels");  // as the file names the kinds
        QTest::addColumn<bool>("typed");          // vCard: each label a TEL type
        QTest::addColumn<QStringList>("shown");   // as the program tells them
        QTest::addColumn<bool>("byFullName");     // the path tells a contact by its full name
        const QStringList google{"Main", "Google Voice", "Other", "Ufficio Roma"};
        const QStringList types{"MAIN", "OTHER", "CAR", "ISDN"};
        const QStringList typesShown{"Main", "Other", "Car", "ISDN"};
        QTest::newRow("address book, Google's CSV") << "Google CSV" << google << false << google << false;
        const QStringList german{"Haupttelefon", "Weiteres Telefon", "Autotelefon", "Telefon Assistent"};
        QTest::newRow("address book, Outlook's CSV in German") << "Outlook CSV" << german << false << german << false;
        const QStringList english{"Primary Phone", "Other Phone", "Car Phone", "Callback"};
        QTest::newRow("address book, Outlook's CSV in English") << "Outlook CSV" << english << false << english << false;
        // "Móvil" no table holds: a column of numbers by its values.
        const QStringList spanish{u"Teléfono particular"_qs, u"Móvil"_qs, u"Otro teléfono"_qs, "Fijo"};
        QTest::newRow("address book, Spanish titles") << "Outlook CSV" << spanish << false << spanish << false;
        const QStringList ldif{"primaryPhone", "carPhone", "otherPhone", "companyPhone"};
        QTest::newRow("address book, LDIF") << "LDIF" << ldif << false << ldif << false;
        QTest::newRow("address book, vCard labels") << "vCard" << google << false << google << false;
        QTest::newRow("address book, vCard types") << "vCard" << types << true << typesShown << false;
        QTest::newRow("desktop contacts, labels") << "desktop" << google << false << google << true;
        QTest::newRow("desktop contacts, types") << "desktop" << types << true << typesShown << true;
    }
    void numbersOfNoFieldsKind()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, labels);
        QFETCH(bool, typed);
        QFETCH(QStringList, shown);
        QFETCH(bool, byFullName);
        const ReadContacts read = readNumbered(path, labels, typed);
        if (!read.written)
            QSKIP("Python's csv module is not at hand");
        QCOMPARE(read.fields,
                 (QList<QStringList>{{"Cognome=Neri", "Nome=Paola", "NumCasa=+39 06 3330002", "NumLavoro=+1 202 555 0199",
                                      "NumCell=+39 333 1234567"},
                                     {"Cognome=Bruni", "Nome=Marco", "NumCasa=+39 06 3330002", "NumLavoro=+39 06 5550101"},
                                     {"Cognome=Conte", "Nome=Lia", "NumCasa=+39 06 3330003", "NumLavoro=+1 202 555 0198",
                                      "NumCell=+39 347 5550123"}}));
        const auto name = [byFullName](const char *given, const char *family) {
            return byFullName ? QLatin1String(given) + u' ' + QLatin1String(family) : QLatin1String(family) + u' ' + QLatin1String(given);
        };
        const QString neri = name("Paola", "Neri"), bruni = name("Marco", "Bruni"), conte = name("Lia", "Conte");
        const QStringList told{
            CardFields::storedAsAnotherKind(neri, {"+39 06 3330002", shown[0], Txt(134)}),
            CardFields::storedAsAnotherKind(neri, {"+1 202 555 0199", shown[1], Txt(135)}),
            CardFields::notTakenNumber(bruni, {"+39 06 5550102", {Txt(134), Txt(135)}, shown[3]}),
            CardFields::storedAsAnotherKind(bruni, {"+39 06 3330002", shown[0], Txt(134)}),
            CardFields::storedAsAnotherKind(bruni, {"+39 06 5550101", shown[2], Txt(135)}),
            CardFields::storedAsAnotherKind(conte, {"+39 06 3330003", shown[0], Txt(134)}),
            CardFields::storedAsAnotherKind(conte, {"+1 202 555 0198", shown[1], Txt(135)}),
            CardFields::storedAsAnotherKind(conte, {"+39 347 5550123", shown[2], Txt(136)})};
        // (Each path tells a contact's lines in its own order.)
        QStringList got = read.told;
        QStringList expected = told;
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
        QCOMPARE(notTakenOf(bruni, read.told),
                 QStringLiteral("%1: the number +39 06 5550102 (%2) was not taken: the contact's fields for a number of its "
                                "kind (Tel., Tel. Office) are taken.").arg(bruni, shown[3]));
        if (path == u"desktop")
            return;
        // The phonebook import: every number, each told by its label in its
        // tip (a Google number by its column and its type).
        QStringList listed;
        for (const NumberedContact &c : numberedContacts()) {
            const QString full = c.given + u' ' + c.family;
            for (qsizetype n = 0; n < c.numbers.size(); ++n) {
                const auto &[label, number] = c.numbers[n];
                QString tip = label < 0 ? QString() : path == u"Outlook CSV" || path == u"LDIF" ? labels[label] : shown[label];
                if (path == u"Google CSV")
                    tip = QStringLiteral("Phone %1 - Value").arg(n + 1) + (label < 0 ? QStringLiteral(" (Mobile)") : QStringLiteral(" (") + tip + u')');
                else if (path == u"Outlook CSV" && label < 0)
                    tip = QStringLiteral("Mobile Phone");
                listed << full + (n ? QStringLiteral(" (%1)").arg(n + 1) : QString()) + u'=' + QString(number).remove(u' ')
                              + QStringLiteral(" [") + tip + u']';
            }
        }
        QCOMPARE(read.listed, listed);
    }

    // --- Records that hold nothing ----------------------------------------------------

    // A blank line, a row of empty fields (as spreadsheets write them), a
    // row of blanks (spaces, no-break spaces, tabs, a line break in
    // quotes), and the titles again where two exports were joined into one
    // file (the second led by its byte-order mark, or not), are no
    // contact in either CSV import: two contacts, not five.
    void blankRowsAreNoContacts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("rows");      // as JSON, for Python's csv module; else
        QTest::addColumn<QByteArray>("bytes");  // the file's bytes
        QTest::newRow("commas, from Python's csv")
            << "blank rows.csv"
            << R"([["First Name","Last Name","Mobile Phone"],["Anna","Rossi","3331234567"],["","",""],[],)"
               R"(["","",""],["Bruno","Verdi","3337654321"]])" << QByteArray();
        QTest::newRow("semicolons, as a spreadsheet saves them")
            << "blank rows;.csv" << QString()
            << QByteArray("Nome;Cognome;Cellulare\r\nAnna;Rossi;3331234567\r\n;;\r\n\r\n;;\r\nBruno;Verdi;3337654321\r\n");
        QTest::newRow("blanks, from Python's csv")
            << "blanks.csv"
            << u"[[\"First Name\",\"Last Name\",\"Mobile Phone\"],[\"Anna\",\"Rossi\",\"3331234567\"],[\" \",\"  \",\" \"],"
               u"[\"\u00a0\",\"\u00a0\u00a0\",\"\"],[\"\\t\",\"\\t\",\"\"],[\"\\n\",\"\",\"\\r\\n\"],"
               u"[\"Bruno\",\"Verdi\",\"3337654321\"]]"_qs
            << QByteArray();
        const QByteArray titles = "First Name,Last Name,Mobile Phone\r\n";
        QTest::newRow("two exports joined, each led by a byte-order mark")
            << "joined.csv" << QString()
            << "\xef\xbb\xbf" + titles + "Anna,Rossi,3331234567\r\n\xef\xbb\xbf" + titles + "Bruno,Verdi,3337654321\r\n";
        QTest::newRow("two exports joined, the titles in other letters")
            << "joined.csv" << QString()
            << titles + "Anna,Rossi,3331234567\r\n" + titles.toUpper() + "Bruno,Verdi,3337654321\r\n";
    }
    void blankRowsAreNoContacts()
    {
        QFETCH(QString, file);
        QFETCH(QString, rows);
        QFETCH(QByteArray, bytes);
        QString p;
        if (rows.isEmpty()) {
            p = written(file, bytes);
        } else {
            PYTHON_WITH_OR_SKIP(python, "csv");
            p = path(file);
            QVERIFY(pythonWritesCsv(python, p, rows));
        }
        const ContactRows read = csvContactsOf(p);
        QVERIFY(read.ok);
        QList<QStringList> contacts;
        for (const AddressBookEntry &c : read.contacts)
            contacts << fieldsOf(c);
        QCOMPARE(contacts, (QList<QStringList>{{"Cognome=Rossi", "Nome=Anna", "NumCell=3331234567"},
                                               {"Cognome=Verdi", "Nome=Bruno", "NumCell=3337654321"}}));
        QVERIFY2(read.skipped.isEmpty(), qPrintable(read.skipped.join(u'\n')));
        const PhonebookCandidates listed = readPhonebookCsv(p);
        QCOMPARE(rowsOf(listed), (QStringList{"Anna Rossi=3331234567", "Bruno Verdi=3337654321"}));
        QVERIFY2(listed.notes.isEmpty(), qPrintable(listed.notes.join(u'\n')));
    }

    // An LDIF record of a dn and its objectclass alone (a directory's own
    // entry, as an LDAP export begins with its "ou=People"), and a card of
    // nothing, are no contact, nor an entry of the phonebook import; a
    // record or a card of a name alone is.
    void recordsOfNothingAreNoContacts()
    {
        const QString folder = emptyFolder(QStringLiteral("cards of nothing"));
        write(folder + QStringLiteral("/cards.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:\r\nEND:VCARD\r\n"
                                                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Neri;Carla;;;\r\nFN:Carla Neri\r\nEND:VCARD\r\n"
                                                     "BEGIN:VCARD\r\nVERSION:2.1\r\nEND:VCARD\r\n");
        const ContactRows cards = readAddressBookVCardFolder(folder, true);
        QVERIFY(cards.ok);
        QCOMPARE(cards.contacts.size(), 1);
        QCOMPARE(fieldsOf(cards.contacts[0]), (QStringList{"Cognome=Neri", "Nome=Carla"}));
        QVERIFY2(cards.skipped.isEmpty(), qPrintable(cards.skipped.join(u'\n')));

        const QString p = written(QStringLiteral("dn alone.ldif"),
                                  "dn: ou=People,dc=example,dc=org\nobjectClass: top\nobjectClass: organizationalUnit\n\n"
                                  "dn: cn=Anna Rossi,ou=People,dc=example,dc=org\nobjectclass: top\nobjectclass: person\n"
                                  "cn: Anna Rossi\ntelephoneNumber: +39 06 1234567\n\n"
                                  "dn: cn=Bruno Verdi,ou=People,dc=example,dc=org\nobjectclass: top\nobjectclass: person\n\n"
                                  "dn: cn=Carla Neri,ou=People,dc=example,dc=org\nobjectclass: person\ncn: Carla Neri\n\n");
        for (const bool irmc : {false, true}) {
            const ContactRows rows = readAddressBookLdif(p, irmc);
            QVERIFY(rows.ok);
            QList<QStringList> contacts;
            for (const AddressBookEntry &c : rows.contacts)
                contacts << fieldsOf(c);
            QCOMPARE(contacts, (QList<QStringList>{{"Nome=Anna Rossi", "NumLavoro=+39 06 1234567"}, {"Nome=Carla Neri"}}));
            QVERIFY2(rows.skipped.isEmpty(), qPrintable(rows.skipped.join(u'\n')));
        }
        const PhonebookCandidates listed = readPhonebookLdif(p);
        QVERIFY(listed.ok);
        QCOMPARE(rowsOf(listed), (QStringList{"Anna Rossi=+39061234567", "Carla Neri="}));
    }

    // 12 MB of empty records (4 194 304 rows of ",") read under a memory
    // limit: none is kept, none is a contact. Kept, they took 447 MB.
    void emptyRecordsUnderAMemoryLimit()
    {
        if (TestSupport::inMemoryLimitedChild())
            QSKIP("runs the case, not in it");
        const QString function = QStringLiteral("limitedEmptyRecords");
        const TestSupport::LimitedRun run = TestSupport::runUnderMemoryLimit(QStringLiteral("tst_import_paths"), function, MemoryLimit);
        QVERIFY2(run.exitCode == 0 && run.output.contains(QStringLiteral("PASS   : TestImportPaths::") + function),
                 qPrintable(run.output));
    }
    void limitedEmptyRecords()
    {
        if (!TestSupport::inMemoryLimitedChild())
            QSKIP("runs under a memory limit only");
        const QString p = written(QStringLiteral("empty records.csv"), "Name,Phone\r\n" + QByteArray(",\r\n").repeated(4 * 1024 * 1024));
        QVERIFY(QFileInfo(p).size() > 12 * 1000 * 1000);
        const ContactRows rows = csvContactsOf(p);
        QVERIFY(rows.ok);
        QVERIFY(rows.contacts.isEmpty());
        const PhonebookCandidates listed = readPhonebookCsv(p);
        QVERIFY(listed.ok);
        QVERIFY(listed.rows.isEmpty());
        QFile::remove(p);
    }

    // --- A first row ---------------------------------------------------------------------

    // Eight digits that end in four zeros are a number (a Norwegian fixed
    // line, a Singapore mobile, as the library knows them in their
    // country), with the user's home country there, elsewhere and with
    // none: never the program's own "no date", so a first row holding one is
    // a contact's. The program's own "00000000" stays no date (a row of a
    // name and it is titles), and a birthday stays a date (a row of a name
    // and it is a contact's).
    void eightDigitsEndingInZeros_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("number");
        QTest::addColumn<bool>("titles");  // a first row of a name and the value is titles
        QTest::addColumn<QString>("known"); // the region whose number the library knows it as, if any
        QTest::newRow("22220000, home NO") << "+47" << "22220000" << true << false << "NO";
        QTest::newRow("22220000, home none") << "" << "22220000" << true << false << "NO";
        QTest::newRow("22220000, home IT") << "+39" << "22220000" << true << false << "NO";
        QTest::newRow("86920000, home SG") << "+65" << "86920000" << true << false << "SG";
        QTest::newRow("86920000, home none") << "" << "86920000" << true << false << "SG";
        QTest::newRow("86920000, home DE") << "+49" << "86920000" << true << false << "SG";
        QTest::newRow("00000000, home NO") << "+47" << "00000000" << false << true << "";
        QTest::newRow("19800415, home NO") << "+47" << "19800415" << false << false << "";
        QTest::newRow("15041980, home SG") << "+65" << "15041980" << false << false << "";
    }
    void eightDigitsEndingInZeros()
    {
        QFETCH(QString, home);
        QFETCH(QString, value);
        QFETCH(bool, number);
        QFETCH(bool, titles);
        QFETCH(QString, known);
        HomePrefix = home;
        const auto noHome = qScopeGuard([] { HomePrefix.clear(); });
        QCOMPARE(readsAsPhoneNumber(value), number);
        QCOMPARE(isTitleRow({QStringLiteral("Ola Nordmann"), value}), titles);
        if (known.isEmpty())
            return;
        PYTHON_WITH_OR_SKIP(python, "phonenumbers");
        const QJsonArray answers = TestSupport::phoneNumbersOfPython(python, QJsonArray{QJsonArray{known, value}});
        QCOMPARE(answers.size(), 1);
        QVERIFY(answers.at(0).toObject().value(u"known").toBool());
    }

    // --- What each path takes or names ------------------------------------------------

    // An ISDN number is a number both LDIF imports take; a telex number,
    // which no phone dials, both name; Netscape's copy of a number is
    // taken where it rings a line of its own, and is no number again where
    // it repeats one in another notation; another fax is a fax.
    void ldifNumbersInBothImports()
    {
        const QString p = written(QStringLiteral("numbers.ldif"),
                                  "dn: cn=Anna Rossi\ncn: Anna Rossi\ngivenName: Anna\nsn: Rossi\n"
                                  "telephoneNumber: +39 06 1234567\nisdnPhone: +39 06 7654321\n"
                                  "telexNumber: 123456 ROSSI I\nxmozillaanyphone: +39 333 1112223\n\n"
                                  "dn: cn=Bruno Verdi\ncn: Bruno Verdi\ngivenName: Bruno\nsn: Verdi\n"
                                  "homePhone: +39 02 1111111\ntelephoneNumber: +39 02 2222222\nmobile: +39 333 4445556\n"
                                  "otherFacsimileTelephoneNumber: +39 02 3333333\nxmozillaanyphone: 02 2222222\n\n");
        const PhonebookCandidates listed = readPhonebookLdif(p);
        QVERIFY(listed.ok);
        QCOMPARE(rowsOf(listed), (QStringList{"Anna Rossi=+39061234567", "Anna Rossi (2)=+39067654321", "Anna Rossi (3)=+393331112223",
                                              "Bruno Verdi=+39021111111", "Bruno Verdi (2)=+39022222222",
                                              "Bruno Verdi (3)=+393334445556", "Bruno Verdi (4)=+39023333333"}));
        QCOMPARE(listed.notes, QStringList{Txt(1771).arg(QStringLiteral("Anna Rossi"), QStringLiteral("telexNumber: 123456 ROSSI I"))});
        QCOMPARE(listed.notes.first(), QStringLiteral("Anna Rossi: not listed, no phone dials a telex number: telexNumber: 123456 ROSSI I"));

        const ContactRows rows = readAddressBookLdif(p, true);
        QVERIFY(rows.ok);
        QCOMPARE(rows.contacts.size(), 2);
        QCOMPARE(fieldsOf(rows.contacts[0]), (QStringList{"Cognome=Rossi", "Nome=Anna", "NumCasa=+39 06 7654321",
                                                           "NumLavoro=+39 06 1234567", "NumCell=+39 333 1112223"}));
        QCOMPARE(fieldsOf(rows.contacts[1]), (QStringList{"Cognome=Verdi", "Nome=Bruno", "NumCasa=+39 02 1111111",
                                                           "NumLavoro=+39 02 2222222", "NumCell=+39 333 4445556",
                                                           "NumFax=+39 02 3333333"}));
        const QString anna = QStringLiteral("Rossi Anna");
        QCOMPARE(rows.skipped, (QStringList{CardFields::storedAsAnotherKind(anna, {"+39 06 7654321", "isdnPhone", Txt(134)}),
                                            CardFields::storedAsAnotherKind(anna, {"+39 333 1112223", "xmozillaanyphone", Txt(136)}),
                                            CardFields::notTakenFields(anna, {"telexNumber: 123456 ROSSI I"})}));
    }

    // Google's department joins the company, as Outlook's and an LDIF
    // record's do, in its older export and in its newer one.
    void googleDepartmentJoinsTheCompany_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("older export") << QStringList{"Name", "Given Name", "Family Name", "Organization 1 - Name",
                                                     "Organization 1 - Department", "Phone 1 - Type", "Phone 1 - Value"};
        QTest::newRow("newer export") << QStringList{"First Name", "Last Name", "Organization Name", "Organization Department",
                                                     "Phone 1 - Label", "Phone 1 - Value"};
    }
    void googleDepartmentJoinsTheCompany()
    {
        QFETCH(QStringList, titles);
        PYTHON_WITH_OR_SKIP(python, "csv");
        QStringList row{"Anna", "Rossi", "ACME", "Vendite", "Mobile", "+39 333 1234567"};
        if (titles.first() == u"Name")
            row.prepend(QStringLiteral("Anna Rossi"));
        const QString p = path("google department.csv");
        QVERIFY(pythonWritesCsv(python, p, u'[' + json(titles) + u',' + json(row) + u']'));
        const ContactRows rows = csvContactsOf(p);
        QCOMPARE(rows.contacts.size(), 1);
        QCOMPARE(fieldsOf(rows.contacts[0]),
                 (QStringList{"Cognome=Rossi", "Nome=Anna", "NumCell=+39 333 1234567", "Ditta=ACME;Vendite"}));
        QVERIFY2(rows.skipped.isEmpty(), qPrintable(rows.skipped.join(u'\n')));
    }

    // The birthdays of one vCard file are read in the order of day and
    // month its dates settle: "13/05/1981" of one card says day first for
    // "04/05/1980" of another, in the address-book import and in the
    // desktop contacts. Another file, where nothing settles it, tells its
    // own "04/05/1980".
    void vCardBirthdaysInTheFileOrder()
    {
        const QString folder = emptyFolder(QStringLiteral("file order"));
        write(folder + QStringLiteral("/both.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Anna;;;\r\nBDAY:04/05/1980\r\nEND:VCARD\r\n"
                                                    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Verdi;Bruno;;;\r\nBDAY:13/05/1981\r\nEND:VCARD\r\n");
        write(folder + QStringLiteral("/alone.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Neri;Carla;;;\r\nBDAY:04/05/1980\r\nEND:VCARD\r\n");
        const ContactRows rows = readAddressBookVCardFolder(folder, true);
        QVERIFY(rows.ok);
        QStringList birthdays;
        for (const AddressBookEntry &c : rows.contacts)
            birthdays << c.Cognome + u'=' + c.Compleanno;
        birthdays.sort();
        QCOMPARE(birthdays, (QStringList{"Neri=", "Rossi=1980-05-04", "Verdi=1981-05-13"}));
        QCOMPARE(rows.skipped, QStringList{CardFields::birthdayNotTaken(QStringLiteral("Neri Carla"), QStringLiteral("04/05/1980"),
                                                                        QStringLiteral("alone.vcf"))});
        // The desktop contacts, file by file.
        QStringList desktop, told;
        for (const QString &file : {QStringLiteral("both.vcf"), QStringLiteral("alone.vcf")})
            for (const ContactCards::ReadContact &read : ContactCards::contactsOf(QString::fromUtf8(bytesOf(folder + u'/' + file)))) {
                desktop << read.contact.LastName + u'=' + read.contact.Birthday;
                told << read.notTaken;
            }
        QCOMPARE(desktop, (QStringList{"Rossi=1980-05-04", "Verdi=1981-05-13", "Neri="}));
        QCOMPARE(told, QStringList{CardFields::birthdayNotTaken(QStringLiteral("Carla Neri"), QStringLiteral("04/05/1980"))});
    }

    // --- Cost in the size of the file -------------------------------------------------

    // The address-book CSV import of n titles over n rows, each row's
    // contact made as the import window lists it, and of 4n titles over 4n
    // rows: four times the file may cost at most 8 times as much (making
    // the map of every column again for each row cost 16 times).
    void csvTitlesTimesRowsInLinearTime()
    {
        constexpr int Few = 1500, Times = 4;
        QString paths[2];
        for (const int n : {Few, Times * Few}) {
            QByteArray bytes = "Name" + QByteArray(n - 1, ',') + "\r\n";
            for (int r = 0; r < n; ++r)
                bytes += "Anna Rossi " + QByteArray::number(r) + ",030" + QByteArray::number(1000000 + r) + "\r\n";
            paths[n > Few] = written(QStringLiteral("titles by rows %1.csv").arg(n), bytes);
        }
        ContactRows read[2];
        const LinearTime::Costs costs =
            LinearTime::measure(Times, [&] { read[0] = csvContactsOf(paths[0]); }, [&] { read[1] = csvContactsOf(paths[1]); });
        for (int k = 0; k < 2; ++k) {
            const int n = k ? Times * Few : Few;
            QCOMPARE(read[k].contacts.size(), n);
            QCOMPARE(read[k].contacts.last().Cognome, QStringLiteral("Anna Rossi %1").arg(n - 1));
            QCOMPARE(read[k].contacts.last().NumCasa, QStringLiteral("030%1").arg(1000000 + n - 1));
        }
        QVERIFY2(costs.linear(), qPrintable(costs.figures()));
        qInfo().noquote() << costs.figures();
    }

    // One LDIF record of many office numbers, all ending alike (so that a
    // number is never told apart from the others by its end): four times
    // the numbers may cost at most 8 times as much (comparing each with
    // every number before it cost about 16 times).
    void ldifRecordOfManyNumbersInLinearTime()
    {
        constexpr int Few = 5000, Times = 4;
        QString paths[2];
        for (const int n : {Few, Times * Few}) {
            QByteArray bytes = "dn: cn=Anna Rossi\ncn: Anna Rossi\ngivenName: Anna\nsn: Rossi\n";
            for (int i = 0; i < n; ++i)
                bytes += "telephoneNumber: 06 " + QByteArray::number(1000000 + 100 * i) + '\n';
            paths[n > Few] = written(QStringLiteral("many numbers %1.ldif").arg(n), bytes);
        }
        ContactRows read[2];
        const LinearTime::Costs costs = LinearTime::measure(
            Times, [&] { read[0] = readAddressBookLdif(paths[0], true); }, [&] { read[1] = readAddressBookLdif(paths[1], true); });
        for (int k = 0; k < 2; ++k) {
            const int n = k ? Times * Few : Few;
            QCOMPARE(read[k].contacts.size(), 1);
            // The first in its field, the second in the home one, the
            // others told: the mobile field takes no office number.
            QCOMPARE(fieldsOf(read[k].contacts[0]), (QStringList{"Cognome=Rossi", "Nome=Anna", "NumCasa=06 1000100",
                                                                  "NumLavoro=06 1000000"}));
            QCOMPARE(read[k].details.size(), 1);
            QCOMPARE(read[k].details[0].count(u'\n'), n - 2);
        }
        QVERIFY2(costs.linear(), qPrintable(costs.figures()));
        qInfo().noquote() << costs.figures();
    }
};

QTEST_GUILESS_MAIN(TestImportPaths)
#include "tst_import_paths.moc"
