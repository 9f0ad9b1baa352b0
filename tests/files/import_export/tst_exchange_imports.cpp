// The imports of the exchange formats: the column mapping's preselection
// (English and Italian captions) and map; the address-book CSV, LDIF
// (any case, base64, folded lines) and vCard readers (LF-only, folded,
// vCard 3.0 from khard, several cards in a file, a card without END);
// synchronise mode, positions and a full address book (2 000 contacts);
// the phonebook import's three readers and its placing of rows; the CSV
// exports of Google Contacts and Outlook read by their headers into both
// imports (read as Python's csv module reads them, with CR LF, LF and a
// byte-order mark), and a CSV with a blank line and short rows read to its
// end; and hostile files refused with a reason.

#include "addressbook/card_fields.h"
#include "addressbook/card_numbers.h"
#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "exchange_fixtures.h"
#include "files/import_export/address_book_import.h"
#include "files/import_export/contact_csv_columns.h"
#include "files/import_export/import_files.h"
#include "files/import_export/netscape_ldif.h"
#include "files/import_export/phonebook_candidates.h"
#include "files/import_export/phonebook_import.h"
#include "files/import_export/vcard_folder.h"
#include "files/import_export/export_request.h"
#include "files/import_export/card_files.h"
#include "outlook/contact_cards.h"
#include "outlook/folder_reading.h"
#include "outlook/outlook_store.h"
#include "phonebook/phonebook_store.h"
#include "platform/user_prompts.h"
#include "address_book_exports.h"
#include "memory_limited.h"
#include "test_support.h"
#include "linear_time.h"
#include "corpus_contacts.h"
#include "python_phone_numbers.h"
#include "codes_beside_numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QDir>
#include <QTest>

using namespace ExchangeTest;
using namespace ImportExport;

namespace {

QStringList captions()
{
    QStringList c;
    for (int k = 0; k < MappedFieldCount; ++k)
        c << Txt(FirstFieldCaption + k);
    return c;
}

QString file(const QString &name, const QByteArray &bytes)
{
    const QString p = path(name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    write(p, bytes);
    return p;
}

QString folderWith(const QString &folder, const QList<QPair<QString, QByteArray>> &files)
{
    QDir(path(folder)).removeRecursively();
    QDir().mkpath(path(folder));
    for (const auto &[name, bytes] : files)
        write(path(folder + u'/' + name), bytes);
    return path(folder);
}

QStringList namesOf(const PhonebookCandidates &c)
{
    QStringList out;
    for (const PhonebookCandidate &r : c.rows)
        out << r.name + u'=' + r.number + (r.valid ? QString() : QStringLiteral("(x)"));
    return out;
}

// Writes `p` with python3-ldap's LDIFWriter (`writerArguments`: its
// arguments after the file, ", cols=40"), which `entries` (its unparse
// calls on "w") fill; false, with why in the test's log, when Python failed.
bool ldifOfPython(const QString &python, const QString &p, const QString &writerArguments, const QString &entries)
{
    const auto out = runPython(python, QStringLiteral("import ldif,sys\nw = ldif.LDIFWriter(open(sys.argv[1], 'w')")
                                           + writerArguments + QStringLiteral(")\n") + entries,
                               {p});
    if (!out || out->startsWith("FAILED")) {
        qWarning("%s", out ? out->constData() : "python did not end");
        return false;
    }
    return true;
}

// A contact made by khard in `folder` from the YAML `yaml`, as a card of
// vCard `version`; true when khard ended well.
bool khardNew(const QString &folder, const char *version, const QByteArray &yaml)
{
    const QString config = path("khard-new.conf");
    if (!write(config, "[addressbooks]\n[[k]]\npath = " + folder.toUtf8()
                           + "\n\n[general]\neditor = /bin/true\nmerge_editor = /bin/true\n"
                             "default_action = list\n\n[vcard]\npreferred_version = "
                           + QByteArray(version) + "\n")
        || !write(path("khard-new.yaml"), yaml))
        return false;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), path(QString()));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("khard"), {QStringLiteral("-c"), config, QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("k"),
                                      QStringLiteral("-i"), path("khard-new.yaml")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// What `reader` ("address book", "phonebook", "desktop contacts") reads
// of the vCard files in `folder`: one line per contact or row ("Rossi1
// Anna=+393330000001"), and what it named.
struct ReadExport {
    QStringList read;
    QStringList named;
    QString problem;
};
ReadExport readExport(const QString &reader, const QString &folder)
{
    ReadExport out;
    if (reader == u"address book") {
        const ContactRows rows = readAddressBookVCardFolder(folder, true);
        for (const AddressBookEntry &c : rows.contacts)
            out.read << c.Cognome + u' ' + c.Nome + u'=' + c.NumCell;
        out.named = rows.skipped;
        out.problem = rows.problem;
    } else if (reader == u"phonebook") {
        const PhonebookCandidates rows = readPhonebookVCardFolder(folder);
        for (const PhonebookCandidate &r : rows.rows)
            out.read << r.name + u'=' + r.number;
        out.named = rows.notes;
        out.problem = rows.problem;
    } else {
        const std::optional<OutlookFolder> desktop = OutlookFolder::openPath(OutlookFolderKind::Contacts, folder, false);
        QList<SkippedItem> skipped;
        for (const OutlookContact &c : FolderReading::contacts(*desktop, {}, skipped))
            out.read << c.LastName + u' ' + c.FirstName + u'=' + c.MobileTelephoneNumber;
        for (const SkippedItem &item : skipped) {
            if (item.partly)
                out.named << item.reason;
            else
                out.problem = item.reason;
        }
    }
    return out;
}

// The address space the limited cases run in: room for the program and
// Qt, and less than seven times the export of 74 MB they read.
constexpr qint64 MemoryLimit = qint64(512) * 1024 * 1024;

void fillBook(int contacts)
{
    AddressBookTable::resetForTests();
    for (int i = 1; i <= contacts; ++i) {
        AddressBookEntry c;
        c.Pos = qint16(i);
        c.Cognome = QStringLiteral("C%1").arg(i);
        AddressBook.append(c);
    }
}

} // namespace

class TestExchangeImports : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        AddressBookTable::resetForTests();
        PhoneModel = 5; // S45: no IrMC
        Modulo1::InitGroupNames();
    }

    // --- Column mapping ------------------------------------------------------------

    void preselection_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("fields");
        QTest::newRow("english") << 1001
                                 << QStringList{"Last name", "First name", "Tel.", "Tel. Office", "Tel. Mobile"}
                                 << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("office first") << 1001 << QStringList{"Tel. Office", "Tel."} << QList<int>{3, 2};
        QTest::newRow("fax taken") << 1001 << QStringList{"Fax", "Fax 2"} << QList<int>{5, -1};
        QTest::newRow("other case") << 1001 << QStringList{"last name", "E-MAIL"} << QList<int>{-1, -1};
        QTest::newRow("italian own export")
            << 1 << outlookExpressAddressTitles() << QList<int>{1, 0, -1, 6, 7, 8, -1, -1, 4, -1, 5, -1, -1};
        QTest::newRow("italian Cognome") << 1 << QStringList{"Cognome"} << QList<int>{0};
    }

    void preselection()
    {
        QFETCH(int, language);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, fields);
        LangBase = language;
        QCOMPARE(preselectFields(titles, captions()), fields);
    }

    // The program's own export, re-imported, and the fields' captions in
    // every language as titles: each column to its field, whatever the
    // language in use (by the captions alone the own export preselected 7
    // of its 13 columns in Italian and 1 in English).
    void ownTitlesPreselected_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("fields");
        const QList<int> own{1, 0, 11, 6, 7, 8, 9, 2, 4, 3, 5, 10, 12};
        QTest::newRow("own export, Italian") << 1 << outlookExpressAddressTitles() << own;
        QTest::newRow("own export, English") << 1001 << outlookExpressAddressTitles() << own;
        QTest::newRow("own export, French") << 2001 << outlookExpressAddressTitles() << own;
        QTest::newRow("own export, German") << 3001 << outlookExpressAddressTitles() << own;
        QTest::newRow("French captions, English in use")
            << 1001 << QStringList{u"Nom"_qs, u"Pr\u00e9nom"_qs, u"T\u00e9l."_qs, u"T\u00e9l. bureau"_qs, u"T\u00e9l. portable"_qs, "VIP"}
            << QList<int>{0, 1, 2, 3, 4, 13};
        QTest::newRow("German captions, Italian in use")
            << 1 << QStringList{"Nachname", "Vorname", "Tel. Mobil", u"Stra\u00dfe"_qs, "Postleitzahl", "Stadt", "Land", "Firma"}
            << QList<int>{0, 1, 4, 6, 8, 7, 9, 10};
    }
    void ownTitlesPreselected()
    {
        QFETCH(int, language);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, fields);
        LangBase = language;
        const ContactCsvLayout layout = contactCsvLayout(titles);
        QVERIFY(layout.byRoles);
        QCOMPARE(preselectFields(titles, captions(), layout), fields);
    }

    void columnMap()
    {
        // Two ticked rows choose City: the later column feeds it; an
        // unticked row feeds nothing.
        const ColumnMap map = columnMapOf({true, true, true, false}, {7, 0, 7, 1});
        QCOMPARE(map[7], qint16(2));
        QCOMPARE(map[0], qint16(1));
        QCOMPARE(map[1], qint16(-1));
        AddressBookEntry c = contactFromCsv({QStringLiteral("x"), QStringLiteral(" Rossi "), QStringLiteral("Roma")}, map);
        QCOMPARE(c.Cognome, QStringLiteral(" Rossi "));
        QCOMPARE(c.Citta, QStringLiteral("Roma"));
        ColumnMap vip;
        vip.fill(-1);
        vip[13] = 0;
        QVERIFY(contactFromCsv({QStringLiteral("True")}, vip).VIP);
        QVERIFY(contactFromCsv({QStringLiteral("1")}, vip).VIP);
        QVERIFY(!contactFromCsv({QStringLiteral("0")}, vip).VIP);
        QVERIFY(!contactFromCsv({QStringLiteral("maybe")}, vip).VIP);
        QVERIFY(!contactFromCsv({}, vip).VIP); // the line has no such column
    }

    // --- Address-book CSV --------------------------------------------------------

    void addressBookCsvRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("own banner") << QByteArray("File generato da Marenta S45   -   ATTENZIONE\r\nNome;Cognome\r\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one column") << QByteArray("Nome\r\nMario\r\n");
    }

    void addressBookCsvRefused()
    {
        QFETCH(QByteArray, bytes);
        const CsvTable t = readAddressBookCsv(file(QStringLiteral("refused.csv"), bytes));
        QVERIFY(!t.ok);
        QVERIFY(t.problem.isEmpty());
        QVERIFY(!readAddressBookCsv(path("missing.csv")).ok);
        QVERIFY(!readAddressBookCsv(path("missing.csv")).problem.isEmpty());
    }

    void addressBookCsvSplitting()
    {
        const CsvTable t = readAddressBookCsv(
            file(QStringLiteral("q.csv"), "Nome;\"Cognome\";Via\r\nMario;\"Rossi; jr\";\r\n\r\nAnna;Bianchi;x;extra\r\n"));
        QVERIFY(t.ok);
        // A row longer than the header offers its further column by its number.
        QCOMPARE(t.titles, (QStringList{"Nome", "Cognome", "Via", "Column 4"}));
        // A blank line is no record.
        QCOMPARE(t.rows.size(), 2);
        // A field in quotes keeps its separator.
        QCOMPARE(t.rows[0], (QStringList{"Mario", "Rossi; jr", ""}));
        // Header only: no rows.
        QCOMPARE(readAddressBookCsv(file(QStringLiteral("h.csv"), "Nome;Cognome\r\n")).rows.size(), 0);
        // A comma file of another address book: quoted fields keep their commas.
        const CsvTable abook = readAddressBookCsv(
            file(QStringLiteral("abook.csv"), "\"name\",\"email\",\"phone\"\n\"Rossi, Mario\",\"m@x.org\",\"0612\"\n"));
        QVERIFY(abook.ok);
        QCOMPARE(abook.titles, (QStringList{"name", "email", "phone"}));
        QCOMPARE(abook.rows[0], (QStringList{"Rossi, Mario", "m@x.org", "0612"}));
    }

    // --- Address-book LDIF ------------------------------------------------------------

    void addressBookLdif()
    {
        const QString p = file(QStringLiteral("a.ldif"),
                               "version: 1\n\n"
                               "dn: cn=Mario Rossi\nCN: Mario Rossi\nGivenName: Mario\nSN: Rossi\nMail: m@x.org\n"
                               "cellphone: 111\nmobile: 222\ndescription: VIP\ncustom1: Nobody\n\n"
                               "cn: Solo\n\n\n"
                               "dn:: Y249Q2FmZsOo\ngivenname:: Q2FmZsOo\nstreetaddress: Via Roma 3 lunga\n  continua\n"
                               "# a comment: with a colon\nhomephone:< file:///etc/passwd\n");
        const ContactRows rows = readAddressBookLdif(p, false);
        QVERIFY(rows.ok);
        QCOMPARE(rows.contacts.size(), 3);
        const AddressBookEntry &mario = rows.contacts[0];
        QCOMPARE(mario.Nome, QStringLiteral("Mario"));
        QCOMPARE(mario.Cognome, QStringLiteral("Rossi"));
        QCOMPARE(mario.Email, QStringLiteral("m@x.org"));
        // Both mobile numbers are kept: the later line in its field, as a
        // later line has always won, the earlier in the first free one,
        // told where it went.
        QCOMPARE(mario.NumCell, QStringLiteral("222"));
        QCOMPARE(mario.NumCasa, QStringLiteral("111"));
        QVERIFY(rows.skipped.contains(CardFields::storedAsAnotherKind(QStringLiteral("Rossi Mario"), {"111", Txt(136), Txt(134)})));
        QVERIFY(mario.VIP);
        QCOMPARE(mario.Gruppo, quint8(UnknownGroup));
        QCOMPARE(rows.contacts[1].Nome, QStringLiteral("Solo"));
        QVERIFY(rows.contacts[1].Cognome.isEmpty());
        // Two empty lines in a row hold no contact.
        QCOMPARE(rows.contacts[2].Nome, QStringLiteral("Caff\u00e8"));
        QCOMPARE(rows.contacts[2].Via, QStringLiteral("Via Roma 3 lunga continua"));
        QVERIFY(rows.contacts[2].NumCasa.isEmpty()); // outside content is never fetched
        // On an IrMC model the description is no VIP mark.
        PhoneModel = 11;
        QVERIFY(!readAddressBookLdif(p, true).contacts[0].VIP);
    }

    void brokenBase64IsRefused()
    {
        const QString p = file(QStringLiteral("bad.ldif"), "cn: Mario\nhomephone: 1\n\ncn: Anna\ngivenname:: Q2F*ZsOo!!\n");
        const ContactRows rows = readAddressBookLdif(p, false);
        QVERIFY(!rows.ok);
        QVERIFY(rows.contacts.isEmpty());
        QCOMPARE(rows.problem, ImportFiles::badBase64(p, 5));
        QVERIFY(rows.problem.contains(QStringLiteral("bad.ldif")));
        const PhonebookCandidates pb = readPhonebookLdif(p);
        QVERIFY(!pb.ok);
        QCOMPARE(pb.problem, rows.problem);
    }

    // --- Address-book vCard folder --------------------------------------------------

    void addressBookVCards()
    {
        const QString folder = folderWith(
            QStringLiteral("cards"),
            {{"a-lf.vcf", "BEGIN:VCARD\nVERSION:2.1\nN:Rossi;Mario\nTEL;CELL:+39333\nTEL;HOME:0612\nEND:VCARD\n"},
             {"b-two.vcf", "BEGIN:VCARD\r\nN:Uno;A\r\nTEL;CELL:1\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:Due;B\r\nEND:VCARD\r\n"},
             {"c-30.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Bianchi;Anna;;;\r\nFN:Anna Bianchi\r\n"
                          "item1.TEL;TYPE=cell,voice:+39 347\r\nTEL;TYPE=\"work\":06 55\r\ntel:0700\r\n"
                          "EMAIL;TYPE=INTERNET:a@b.it\r\nORG:ACME;Vendite\r\n"
                          "ADR;TYPE=home:;;Via Po 1;Tori\r\n no;;10100;Italia\r\n"
                          "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Bianchi;Ann=C3=A0\r\n"
                          "END:VCARD\r\n"},
             {"d-noend.vcf", "BEGIN:VCARD\r\nN:Senza;Fine\r\nTEL;CELL:9\r\n"},
             {"e-photo.vcf", [] {
                  QByteArray b = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Foto;Con\r\nPHOTO;ENCODING=b;TYPE=JPEG:AAAA\r\n";
                  for (int i = 0; i < 120; ++i)
                      b += " QUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFB\r\n";
                  return b + "TEL;TYPE=HOME:0612\r\nEND:VCARD\r\n";
              }()},
             {"not-a-card.txt", "BEGIN:VCARD\nN:X\nEND:VCARD\n"}});
        const ContactRows rows = readAddressBookVCardFolder(folder, false);
        QVERIFY(rows.ok);
        QCOMPARE(rows.contacts.size(), 5);
        QCOMPARE(rows.contacts[0].Cognome, QStringLiteral("Rossi"));
        QCOMPARE(rows.contacts[0].NumCell, QStringLiteral("+39333"));
        QCOMPARE(rows.contacts[0].NumCasa, QStringLiteral("0612"));
        // One row per card, each with its own fields.
        QCOMPARE(rows.contacts[1].Cognome, QStringLiteral("Uno"));
        QCOMPARE(rows.contacts[1].NumCell, QStringLiteral("1"));
        QCOMPARE(rows.contacts[2].Cognome, QStringLiteral("Due"));
        QCOMPARE(rows.contacts[2].NumCell, QString());
        const AddressBookEntry &anna = rows.contacts[3];
        QCOMPARE(anna.Nome, QStringLiteral("Ann\u00e0"));
        QCOMPARE(anna.NumCell, QStringLiteral("+39 347"));
        QCOMPARE(anna.NumLavoro, QStringLiteral("06 55"));
        QCOMPARE(anna.NumCasa, QStringLiteral("0700"));
        QCOMPARE(anna.Email, QStringLiteral("a@b.it"));
        QCOMPARE(anna.Ditta, QStringLiteral("ACME;Vendite")); // the company with its unit
        QCOMPARE(anna.Via, QStringLiteral("Via Po 1"));
        QCOMPARE(anna.Citta, QStringLiteral("Torino"));
        QCOMPARE(anna.CAP, QStringLiteral("10100"));
        QCOMPARE(rows.contacts[4].NumCasa, QStringLiteral("0612"));
        // The photo is passed over, and named once before the rest.
        // The card without END is named as itself, not as its file.
        QCOMPARE(rows.skipped, (QStringList{ImportFiles::photosNotTaken(1),
                                            ImportFiles::noEndLineInCard(QStringLiteral("Senza Fine"), path("cards/d-noend.vcf"))}));
        // An empty folder: nothing, no failure.
        QVERIFY(readAddressBookVCardFolder(folderWith(QStringLiteral("empty"), {}), false).ok);
    }

    // A card khard writes (vCard 3.0, TYPE parameters, UTF-8, a folded note).
    void khardCards()
    {
        const QString folder = folderWith(QStringLiteral("khard"), {});
        const QString config = path("khard.conf");
        write(config, QStringLiteral("[addressbooks]\n[[book]]\npath = %1\n[general]\neditor = true\nmerge_editor = true\n")
                          .arg(folder).toUtf8());
        const QString yaml = path("new.yaml");
        write(yaml, "First name: Caff\xc3\xa8\nLast name: Rossi\nOrganisation: ACME\nPhone:\n  cell: \"+393331234567\"\n"
                    "  home: \"061234567\"\n  work: \"0698765\"\nEmail:\n  work: m@x.org\nNote: a note long enough "
                    "to be folded by khard since it passes seventy-five characters easily\n");
        QProcess khard;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QString()));
        khard.setProcessEnvironment(env);
        khard.start(QStringLiteral("khard"), {QStringLiteral("-c"), config, QStringLiteral("new"), QStringLiteral("-a"),
                                              QStringLiteral("book"), QStringLiteral("-i"), yaml});
        if (!khard.waitForStarted(5000))
            QSKIP("khard is not installed");
        QVERIFY(khard.waitForFinished(30000));
        QCOMPARE(vCardFilesOf(folder).size(), 1);
        const ContactRows rows = readAddressBookVCardFolder(folder, false);
        QVERIFY(rows.ok);
        QCOMPARE(rows.contacts.size(), 1);
        const AddressBookEntry &c = rows.contacts[0];
        QCOMPARE(c.Nome, QStringLiteral("Caff\u00e8"));
        QCOMPARE(c.Cognome, QStringLiteral("Rossi"));
        QCOMPARE(c.NumCell, QStringLiteral("+393331234567"));
        QCOMPARE(c.NumCasa, QStringLiteral("061234567"));
        QCOMPARE(c.NumLavoro, QStringLiteral("0698765"));
        QCOMPARE(c.Email, QStringLiteral("m@x.org"));
        QCOMPARE(c.Ditta, QStringLiteral("ACME"));
        // The phonebook import takes the same card.
        QCOMPARE(namesOf(readPhonebookVCardFolder(folder)).size(), 3);
    }

    // --- Cards read in time linear in their lines ------------------------------------------

    // A card of many VERSION lines (80 000 in a 1 MB card took two minutes)
    // and cards that never end, read by the address book's vCard folder
    // import, the phonebook import and the desktop contact sync: eight times
    // the lines cost about eight times as much, and the cards read as before
    // (the last VERSION line decides how the card escapes its values).
    void cardsReadInTimeLinearInTheirLines_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("repeated");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QString>("read");
        const QByteArray anna = "N:Rossi\\, Jr.;Anna\r\nTEL;CELL:+393331234567\r\n";
        const QByteArray versions[] = {"BEGIN:VCARD\r\n" + anna, "VERSION:2.1\r\n", "VERSION:3.0\r\nEND:VCARD\r\n"};
        const QByteArray unended[] = {"", "BEGIN:VCARD\r\nVERSION:3.0\r\n" + anna, ""};
        const auto add = [](const char *reader, const char *kind, const QByteArray(&parts)[3], const char *read) {
            QTest::addRow("%s, %s", reader, kind) << QString::fromLatin1(reader) << parts[0] << parts[1] << parts[2]
                                                 << QString::fromUtf8(read);
        };
        add("address book", "many VERSION lines", versions, "Rossi, Jr./Anna/+393331234567");
        add("address book", "cards without END", unended, "");
        add("phonebook", "many VERSION lines", versions, "Rossi, Jr. Anna=+393331234567");
        add("phonebook", "cards without END", unended, "Rossi, Jr. Anna=+393331234567");
        add("desktop contacts", "many VERSION lines", versions, "Rossi, Jr./Anna/+393331234567");
        add("desktop contacts", "cards without END", unended, "a card has no end");
    }
    void cardsReadInTimeLinearInTheirLines()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, repeated);
        QFETCH(QByteArray, tail);
        constexpr int Few = 1500;
        constexpr int Many = 8 * Few;
        QByteArray cards[2];
        QString folders[2];
        for (int k = 0; k < 2; ++k) {
            cards[k] = head + repeated.repeated(k ? Many : Few) + tail;
            QVERIFY(cards[k].size() <= ImportFiles::MaxImportFileSize);
            folders[k] = folderWith(QStringLiteral("linear%1").arg(k), {{QStringLiteral("card.vcf"), cards[k]}});
        }
        const auto readOne = [&reader, &cards, &folders](int k) {
            QStringList read;
            if (reader == u"address book") {
                const ContactRows rows = readAddressBookVCardFolder(folders[k], false);
                for (const AddressBookEntry &c : rows.contacts)
                    read << c.Cognome + u'/' + c.Nome + u'/' + c.NumCell;
            } else if (reader == u"phonebook") {
                read = namesOf(readPhonebookVCardFolder(folders[k]));
            } else {
                QString error;
                for (const ContactCards::ReadContact &c : ContactCards::contactsOf(QString::fromUtf8(cards[k]), &error))
                    read << c.contact.LastName + u'/' + c.contact.FirstName + u'/' + c.contact.MobileTelephoneNumber;
                if (read.isEmpty())
                    read << error;
            }
            return read.join(u'|');
        };
        // Eight times the lines cost 7 to 18 times as much with every core
        // busy (the larger text fits no cache), a reader that goes over a
        // card's lines again for each of its lines 55 to 65 times as much.
        QString read[2];
        const LinearTime::Costs costs = LinearTime::measure(8, [&] { read[0] = readOne(0); }, [&] { read[1] = readOne(1); }, 4);
        QTEST(read[0], "read");
        QTEST(read[1], "read");
        QVERIFY2(costs.linear(), qPrintable(costs.figures()));
        qInfo("%s", qPrintable(costs.figures()));
    }

    // --- Exports with photos ---------------------------------------------------------------

    // An address book's "export all" with a 30 KB photo on every contact,
    // as Apple (vCard 3.0), Android (2.1, base64 that a blank line ends) and
    // a vCard 4.0 writer (data: URI) write it, read whole by the address
    // book's import, the phonebook import and the desktop contacts (which
    // refused every file above 1 MB): every contact with its name and
    // number, the photos passed over and named once, and 320 contacts (13
    // MB) cost about eight times what 40 cost.
    void exportsWithPhotosReadInTimeLinearInTheirSize_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("reader");
        const QList<QPair<const char *, TestSupport::ExportForm>> forms{
            {"Apple 3.0", TestSupport::ExportForm::Apple30},
            {"Android 2.1", TestSupport::ExportForm::Android21},
            {"vCard 4.0 data URI", TestSupport::ExportForm::DataUri40}};
        for (const auto &[name, form] : forms)
            for (const char *reader : {"address book", "phonebook", "desktop contacts"})
                QTest::addRow("%s, %s", name, reader) << int(form) << QString::fromLatin1(reader);
    }
    void exportsWithPhotosReadInTimeLinearInTheirSize()
    {
        QFETCH(int, form);
        QFETCH(QString, reader);
        PhoneModel = 11; // S55: the desktop contacts' notes as an IrMC model's
        constexpr int Few = 40;
        constexpr int Many = 8 * Few;
        constexpr int PhotoOctets = 30 * 1024;
        QString folders[2];
        for (const int count : {Few, Many}) {
            const QString folder = folderWith(QStringLiteral("photos%1").arg(count), {});
            const QString file = folder + QStringLiteral("/export.vcf");
            QVERIFY(TestSupport::writeExportWithPhotos(file, TestSupport::ExportForm(form), count, PhotoOctets));
            QVERIFY(QFileInfo(file).size() > qint64(count) * PhotoOctets * 4 / 3);
            folders[count == Many] = folder;
        }
        ReadExport reads[2];
        const LinearTime::Costs costs = LinearTime::measure(8, [&] { reads[0] = readExport(reader, folders[0]); },
                                                            [&] { reads[1] = readExport(reader, folders[1]); }, 2);
        for (const int count : {Few, Many}) {
            const ReadExport &read = reads[count == Many];
            QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
            QStringList expected;
            const bool dataUri = TestSupport::ExportForm(form) == TestSupport::ExportForm::DataUri40;
            for (int i = 1; i <= count; ++i) {
                const QString family = TestSupport::exportedFamilyName(i);
                // The phonebook names a card by its last name line, and
                // lists its numbers cleaned for the phone; the contacts keep
                // a tel: URI whole for the cleaning when they are imported.
                const bool fnLast = reader == u"phonebook" && !dataUri;
                expected << (fnLast ? QStringLiteral("Anna ") + family : family + QStringLiteral(" Anna")) + u'='
                                + (dataUri && reader != u"phonebook" ? QStringLiteral("tel:") : QString())
                                + TestSupport::exportedNumber(i);
            }
            QCOMPARE(read.read, expected);
            // Every reader names the photos once.
            QCOMPARE(read.named, QStringList{reader == u"phonebook" ? ImportFiles::phonebookPhotosNotTaken(count)
                                                                    : ImportFiles::photosNotTaken(count)});
        }
        QVERIFY2(costs.linear(), qPrintable(costs.figures()));
        qInfo("%s", qPrintable(costs.figures()));
    }

    // Files far larger than such exports, read under a memory limit: 1 500
    // contacts with 36 KB photos (74 MB) by the three readers, and 66 MB of
    // labels, more text than any address book holds, refused by the address
    // book's import. Read whole, as before, either took more than the
    // limit.
    void underAMemoryLimit_data()
    {
        QTest::addColumn<QString>("function");
        QTest::newRow("export of 74 MB") << QStringLiteral("limitedExportWithPhotos");
        QTest::newRow("text beyond an address book") << QStringLiteral("limitedTextBeyondAnAddressBook");
    }
    void underAMemoryLimit()
    {
        if (TestSupport::inMemoryLimitedChild())
            QSKIP("runs the cases, not in them");
        QFETCH(QString, function);
        const QString test = QStringLiteral("tst_exchange_imports");
        const TestSupport::LimitedRun run = TestSupport::runUnderMemoryLimit(test, function, MemoryLimit);
        QVERIFY2(run.exitCode == 0 && run.output.contains(QStringLiteral("PASS   : TestExchangeImports::") + function),
                 qPrintable(run.output));
    }

    void limitedExportWithPhotos()
    {
        if (!TestSupport::inMemoryLimitedChild())
            QSKIP("runs under a memory limit only");
        constexpr int Contacts = 1500;
        const QString folder = folderWith(QStringLiteral("limited"), {});
        const QString file = folder + QStringLiteral("/export.vcf");
        QVERIFY(TestSupport::writeExportWithPhotos(file, TestSupport::ExportForm::Apple30, Contacts, 36 * 1024));
        QVERIFY(QFileInfo(file).size() > MemoryLimit / 8);
        for (const char *reader : {"address book", "phonebook", "desktop contacts"}) {
            const ReadExport read = readExport(QString::fromLatin1(reader), folder);
            QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
            QCOMPARE(read.read.size(), Contacts);
            QCOMPARE(read.read.last().section(u'=', 1), TestSupport::exportedNumber(Contacts));
        }
        QFile::remove(file);
    }

    void limitedTextBeyondAnAddressBook()
    {
        if (!TestSupport::inMemoryLimitedChild())
            QSKIP("runs under a memory limit only");
        const QString folder = folderWith(QStringLiteral("notes"), {});
        const QString file = folder + QStringLiteral("/notes.vcf");
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // Text a reader keeps whole (a label of 60 KB; a note is passed
            // over beyond its beginning).
            const QByteArray note = "item1.X-ABLABEL:" + QByteArray(60 * 1024, 'n') + "\r\n";
            for (int i = 1; i <= 1100; ++i)
                QVERIFY(out.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Anna\r\n" + note + "END:VCARD\r\n") > 0);
        }
        const QString refused = Txt(281)
                                    .replace(QStringLiteral("$F"), QStringLiteral("notes.vcf"))
                                    .replace(QStringLiteral("$N"), QString::number(ImportFiles::MaxImportCards))
                                    .replace(QStringLiteral("$C"), QString::number(ImportFiles::MaxImportCardCharacters));
        const ReadExport read = readExport(QStringLiteral("address book"), folder);
        QCOMPARE(read.problem, refused);
        QVERIFY(read.read.isEmpty());
        QFile::remove(file);
    }

    // --- What has no place ------------------------------------------------------------------

    // A card with more than a contact keeps: a second iPhone number, a
    // Google Voice number, a pager, a title, a nickname, a note, a second
    // web address. The address book's import and the desktop contacts keep
    // every number they can and name where the second mobile and the
    // Google Voice number went, and name the rest; the phonebook lists
    // every number but the pager, which it names.
    void fieldsWithNoPlaceAreNamed()
    {
        PhoneModel = 11;
        const QString folder = folderWith(
            QStringLiteral("no place"),
            {{"giulia.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iPhone OS 17.2//EN\r\nN:Bianchi;Giulia;;;\r\n"
                            "FN:Giulia Bianchi\r\nTITLE:Avvocata\r\nNICKNAME:Giuli\r\n"
                            "NOTE:Chiamare dopo le 18\\, mai la domenica\r\n"
                            "TEL;type=IPHONE;type=CELL;type=VOICE;type=pref:+39 347 555 0101\r\n"
                            "TEL;type=IPHONE;type=CELL;type=VOICE:+39 347 555 0102\r\n"
                            "item1.TEL:+1 202 555 0199\r\nitem1.X-ABLabel:Google Voice\r\n"
                            "TEL;type=PAGER:+39 06 555 0109\r\nitem2.TEL:+39 06 555 0110\r\nitem2.X-ABLabel:_$!<Other>!$_\r\n"
                            "URL:https://giulia.example.it\r\nitem3.URL:https://studio.example.it\r\nEND:VCARD\r\n"}});
        // Told by the name each reader gives the contact: the address book
        // its names, the desktop its full name. The number of a kind of
        // its own ("Other") finds no voice field left, and is named so, by its label.
        const auto told = [](const QString &giulia) {
            return QStringList{
                CardFields::notTakenNumber(giulia, {"+39 06 555 0110", {Txt(134), Txt(135), Txt(136)}, Txt(1029)}),
                CardFields::storedAsAnotherKind(giulia, {"+39 347 555 0102", Txt(136), Txt(134)}),
                CardFields::storedAsAnotherKind(giulia, {"+1 202 555 0199", "Google Voice", Txt(135)}),
                CardFields::notTakenPager(giulia, QStringLiteral("+39 06 555 0109")),
                CardFields::notTakenFields(giulia, {"Job title: Avvocata", "Nickname: Giuli", "Note: Chiamare dopo le 18, mai la domenica",
                                                    "URL: https://studio.example.it"})};
        };

        const ContactRows rows = readAddressBookVCardFolder(folder, true);
        QVERIFY(rows.ok);
        QCOMPARE(rows.contacts.size(), 1);
        const AddressBookEntry &c = rows.contacts.first();
        QCOMPARE(c.NumCell, QStringLiteral("+39 347 555 0101"));
        QCOMPARE(c.NumCasa, QStringLiteral("+39 347 555 0102"));
        QCOMPARE(c.NumLavoro, QStringLiteral("+1 202 555 0199"));
        QCOMPARE(c.URL, QStringLiteral("https://giulia.example.it"));
        QCOMPARE(rows.skipped, told(QStringLiteral("Bianchi Giulia")));

        const std::optional<OutlookFolder> desktop = OutlookFolder::openPath(OutlookFolderKind::Contacts, folder, false);
        QList<SkippedItem> skipped;
        const QList<OutlookContact> contacts = FolderReading::contacts(*desktop, {}, skipped);
        QCOMPARE(contacts.size(), 1);
        QCOMPARE(contacts.first().MobileTelephoneNumber, c.NumCell);
        QCOMPARE(contacts.first().HomeTelephoneNumber, c.NumCasa);
        QCOMPARE(contacts.first().BusinessTelephoneNumber, c.NumLavoro);
        QCOMPARE(contacts.first().WebPage, c.URL);
        QStringList reasons;
        for (const SkippedItem &item : skipped)
            reasons << item.reason;
        QCOMPARE(reasons, told(QStringLiteral("Giulia Bianchi")));

        const PhonebookCandidates pb = readPhonebookVCardFolder(folder);
        QCOMPARE(namesOf(pb), (QStringList{"Giulia Bianchi=+393475550101", "Giulia Bianchi (2)=+393475550102",
                                           "Giulia Bianchi (3)=+12025550199", "Giulia Bianchi (4)=+39065550110"}));
        QCOMPARE(pb.notes, QStringList{CardFields::notTakenPager(QStringLiteral("Giulia Bianchi"), QStringLiteral("+39 06 555 0109"))});
    }

    // Apple's labels of its own kinds ("_$!<Other>!$_", "_$!<Main>!$_"), of
    // a person's relations ("_$!<Spouse>!$_", "_$!<Manager>!$_") and of
    // dates ("_$!<Anniversary>!$_", on Apple's X-ABDATE) are told in the
    // user's language where the notes name them; a label the user typed
    // ("Madrina") as written.
    void appleLabelsInTheUsersLanguage_data()
    {
        QTest::addColumn<int>("langBase");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("English") << 1001
                                 << QStringList{"Other", "Main", "(Spouse): Marco Rossi", "(Manager): Carla Neri",
                                                "Date (Anniversary): 2005-06-21"};
        QTest::newRow("French") << 2001
                                << QStringList{"Autre", "Principal", "(Conjoint): Marco Rossi", "(Responsable): Carla Neri",
                                               "Date (Anniversaire de mariage): 2005-06-21"};
        QTest::newRow("Italian") << 1
                                 << QStringList{"Altro", "Principale", "(Coniuge): Marco Rossi", "(Responsabile): Carla Neri",
                                                "Data (Anniversario): 2005-06-21"};
        QTest::newRow("German") << 3001
                                << QStringList{"Sonstige", "Hauptnummer", "(Ehepartner): Marco Rossi", "(Vorgesetzter): Carla Neri",
                                               "Datum (Jahrestag): 2005-06-21"};
    }
    void appleLabelsInTheUsersLanguage()
    {
        QFETCH(int, langBase);
        QFETCH(QStringList, labels);
        PhoneModel = 11;
        const QString folder = folderWith(
            QStringLiteral("apple labels"),
            {{"anna.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iPhone OS 17.2//EN\r\nN:Rossi;Anna;;;\r\n"
                          "FN:Anna Rossi\r\nTEL;type=CELL:+39 347 555 0101\r\n"
                          "item1.TEL:+39 06 555 0110\r\nitem1.X-ABLabel:_$!<Other>!$_\r\n"
                          "item2.TEL:+39 02 555 0111\r\nitem2.X-ABLabel:_$!<Main>!$_\r\n"
                          "item3.X-ABRELATEDNAMES:Marco Rossi\r\nitem3.X-ABLabel:_$!<Spouse>!$_\r\n"
                          "item4.X-ABRELATEDNAMES:Carla Neri\r\nitem4.X-ABLabel:_$!<Manager>!$_\r\n"
                          "item5.X-ABRELATEDNAMES:Lucia Bruni\r\nitem5.X-ABLabel:Madrina\r\n"
                          "item6.X-ABDATE;type=pref:2005-06-21\r\nitem6.X-ABLabel:_$!<Anniversary>!$_\r\nEND:VCARD\r\n"}});
        LangBase = langBase;
        const auto restore = qScopeGuard([] { LangBase = 1001; });
        const ContactRows rows = readAddressBookVCardFolder(folder, true);
        QVERIFY(rows.ok);
        const QString told = rows.skipped.join(u'\n');
        for (const QString &label : labels + QStringList{u"(Madrina)"_qs})
            QVERIFY2(told.contains(label), qPrintable(told));
        if (langBase != 1001)
            for (const char *english : {"Other", "Main", "Spouse", "Manager", "Anniversary"})
                QVERIFY2(!told.contains(QLatin1String(english)), qPrintable(told));
    }

    // An LDIF pager goes the way of a vCard's: named, never listed for the
    // phonebook.
    void phonebookLdifNamesItsPager()
    {
        const PhonebookCandidates c = readPhonebookLdif(file(QStringLiteral("pager.ldif"),
            "dn: cn=Anna\ncn: Anna\nhomephone: 0611\npager: 0699\n\ncn: Solo\npager: 0688\n"));
        QCOMPARE(namesOf(c), (QStringList{"Anna=0611", "Solo=(x)"}));
        QCOMPARE(c.notes, (QStringList{CardFields::notTakenPager(QStringLiteral("Anna"), QStringLiteral("0699")),
                                       CardFields::notTakenPager(QStringLiteral("Solo"), QStringLiteral("0688"))}));
    }

    // A contact program's CSV names its pagers too, whether the column
    // says it (Outlook's "Pager") or the type beside it (Google's): none
    // is listed for the phonebook.
    void phonebookCsvNamesItsPager()
    {
        PhonebookCandidates c = readPhonebookCsv(file(QStringLiteral("google-pager.csv"),
            "Name,Given Name,Family Name,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value\r\n"
            "Anna Rossi,Anna,Rossi,Mobile,0611,Pager,0699 ::: 0698\r\n"));
        QCOMPARE(namesOf(c), QStringList{"Anna Rossi=0611"});
        QCOMPARE(c.notes, (QStringList{CardFields::notTakenPager(QStringLiteral("Anna Rossi"), QStringLiteral("0699")),
                                       CardFields::notTakenPager(QStringLiteral("Anna Rossi"), QStringLiteral("0698"))}));

        c = readPhonebookCsv(file(QStringLiteral("outlook-pager.csv"),
            "First Name,Last Name,Mobile Phone,Pager\r\nBruno,Verdi,0622,0688\r\nSolo,,,0677\r\n"));
        QCOMPARE(namesOf(c), QStringList{"Bruno Verdi=0622"});
        QCOMPARE(c.notes, (QStringList{CardFields::notTakenPager(QStringLiteral("Bruno Verdi"), QStringLiteral("0688")),
                                       CardFields::notTakenPager(QStringLiteral("Solo"), QStringLiteral("0677"))}));
    }

    // --- Records of many numbers --------------------------------------------------------------

    // One record with many numbers, as each phonebook reader takes it: the
    // numbers already listed for the record are no list searched again for
    // every number, so 32 times the numbers cost about 32 times as much (at
    // most 181 times, linear_time.h; a list searched again made 16 times
    // the numbers cost 70 to 110 times as much). One CSV line holds no more
    // than 64 KB: four times the numbers there (at most 8 times), too few
    // to tell that list from a set; the LDIF and vCard rows walk the record
    // as the CSV reader does. The numbers
    // are national, which the cleaning reads without the phone-number
    // library: what is measured is the walk of the record.
    void numbersOfOneRecordReadInLinearTime_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("few");
        QTest::addColumn<int>("times");
        QTest::newRow("LDIF") << "ldif" << 1000 << 32;
        QTest::newRow("vCard") << "vcard" << 1000 << 32;
        QTest::newRow("CSV") << "csv" << 1000 << 4;
    }
    void numbersOfOneRecordReadInLinearTime()
    {
        QFETCH(QString, reader);
        QFETCH(int, few);
        QFETCH(int, times);
        QString sources[2];
        for (const int count : {few, times * few}) {
            QByteArrayList numbers;
            for (int i = 0; i < count; ++i)
                numbers << "06 " + QByteArray::number(1000000 + i);
            QByteArray bytes;
            if (reader == u"ldif") {
                bytes = "dn: cn=Anna\ncn: Anna\n";
                for (const QByteArray &n : std::as_const(numbers))
                    bytes += "mobile: " + n + '\n';
            } else if (reader == u"vcard") {
                bytes = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\n";
                for (const QByteArray &n : std::as_const(numbers))
                    bytes += "TEL;TYPE=CELL:" + n + "\r\n";
                bytes += "END:VCARD\r\n";
            } else {
                bytes = "Name" + QByteArray(";Tel").repeated(count) + "\r\nAnna;" + numbers.join(';') + "\r\n";
            }
            const QString name = QStringLiteral("numbers%1").arg(count);
            sources[count > few] = reader == u"vcard" ? folderWith(name, {{QStringLiteral("anna.vcf"), bytes}})
                                                      : file(name + u'.' + reader, bytes);
        }
        PhonebookCandidates read[2];
        const auto readWith = [&reader](const QString &source) {
            return reader == u"ldif" ? readPhonebookLdif(source)
                 : reader == u"vcard" ? readPhonebookVCardFolder(source)
                                      : readPhonebookCsv(source);
        };
        const LinearTime::Costs costs =
            LinearTime::measure(times, [&] { read[0] = readWith(sources[0]); }, [&] { read[1] = readWith(sources[1]); }, 5);
        for (int k = 0; k < 2; ++k) {
            const int count = k ? times * few : few;
            QVERIFY2(read[k].ok, qPrintable(read[k].problem));
            QCOMPARE(read[k].rows.size(), count);
            QCOMPARE(read[k].rows.last().number, u"06"_qs + QString::number(1000000 + count - 1));
            QCOMPARE(read[k].rows.last().name, u"Anna (%1)"_qs.arg(count));
        }
        QVERIFY2(costs.linear(), qPrintable(costs.figures()));
        qInfo("%s", qPrintable(costs.figures()));
    }

    // A number followed by combining marks in the reverse of their
    // canonical order (which costs time growing with the square of their
    // count to put in order) is refused unread by every import: a file of
    // eight (LDIF, vCard) or four (CSV, whose line holds no more than 64 KB)
    // times the marks costs about as many times as much (at most times^1.5;
    // putting the marks in order made four times them cost 16 times as much,
    // and a 120 KB card 17 s).
    void combiningMarksReadInLinearTime_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("times");
        for (const char *reader : {"address book", "phonebook"}) {
            QTest::addRow("%s, LDIF", reader) << QString::fromLatin1(reader) << "ldif" << 8;
            QTest::addRow("%s, vCard", reader) << QString::fromLatin1(reader) << "vcard" << 8;
            QTest::addRow("%s, CSV", reader) << QString::fromLatin1(reader) << "csv" << 4;
        }
    }
    void combiningMarksReadInLinearTime()
    {
        QFETCH(QString, reader);
        QFETCH(QString, format);
        QFETCH(int, times);
        constexpr int Few = 6000;
        const QByteArray written = "+39 333 1234567";
        QString sources[2];
        for (const int count : {Few, times * Few}) {
            // Acute accent (class 230) before the grave below (220), over and over.
            const QByteArray number = written + QString(count / 2, u'\u0301').toUtf8().replace("\xcc\x81", "\xcc\x81\xcc\x96");
            QByteArray bytes;
            if (format == u"ldif")
                bytes = "dn: cn=Anna Rossi\ncn: Anna Rossi\ngivenName: Anna\nsn: Rossi\nmobile: " + number + '\n';
            else if (format == u"vcard")
                bytes = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Anna\r\nFN:Anna Rossi\r\nTEL;TYPE=CELL:" + number + "\r\nEND:VCARD\r\n";
            else
                bytes = "First Name,Last Name,Mobile Phone\r\nAnna,Rossi," + number + "\r\n";
            QVERIFY(bytes.size() < 1024 * 1024);
            const QString name = QStringLiteral("marks%1").arg(count);
            sources[count > Few] = format == u"vcard" ? folderWith(name, {{QStringLiteral("anna.vcf"), bytes}})
                                                      : file(name + u'.' + format, bytes);
        }
        // What each reader made of the number: refused, its reason named.
        const auto readWith = [&reader, &format](const QString &source) {
            QStringList told;
            if (reader == u"phonebook") {
                const PhonebookCandidates c = format == u"ldif"  ? readPhonebookLdif(source)
                                            : format == u"vcard" ? readPhonebookVCardFolder(source)
                                                                 : readPhonebookCsv(source);
                for (const PhonebookCandidate &row : c.rows)
                    told << row.name + u'=' + row.number.left(13) + (row.valid ? QString() : QStringLiteral("(x)")) + u' ' + row.note;
                return told;
            }
            QList<AddressBookEntry> contacts;
            if (format == u"csv") {
                const CsvTable table = readAddressBookCsv(source);
                const QList<int> fields = columnFieldsOf(QList<bool>(table.titles.size(), true),
                                                         preselectFields(table.titles, captions(), table.layout));
                for (const QStringList &row : table.rows)
                    contacts << contactFromCsv(row, fields, table.layout, nullptr);
            } else {
                contacts = (format == u"ldif" ? readAddressBookLdif(source, false) : readAddressBookVCardFolder(source, false)).contacts;
            }
            // As the import window lists them.
            for (AddressBookEntry &c : contacts)
                for (const QString &refusal : CardNumbers::clean(c, false).refusals)
                    told << c.Nome + u' ' + c.Cognome + u'=' + c.NumCell.left(13) + u' ' + refusal;
            return told;
        };
        QStringList read[2];
        const LinearTime::Costs costs =
            LinearTime::measure(times, [&] { read[0] = readWith(sources[0]); }, [&] { read[1] = readWith(sources[1]); });
        for (const QStringList &told : read) {
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().startsWith(u"Anna Rossi=+393331234567"_qs), qPrintable(told.first()));
            QVERIFY2(told.first().contains(u"too long for a phone number"_qs, Qt::CaseInsensitive), qPrintable(told.first()));
        }
        QVERIFY2(costs.linear(), qPrintable(costs.figures()));
        qInfo("%s", qPrintable(costs.figures()));
    }

    // --- Adding contacts ------------------------------------------------------------------

    void synchroniseNames()
    {
        AddressBook.append(rossi());
        AddressBookEntry same;
        same.Nome = QStringLiteral("Mario");
        same.Cognome = QStringLiteral("Rossi");
        QVERIFY(namesAlreadyThere(same));
        same.Nome = QStringLiteral("mario");
        QVERIFY(!namesAlreadyThere(same));
    }

    void positions()
    {
        for (qint16 pos : {1, 2, 5}) {
            AddressBookEntry c = rossi(pos);
            AddressBook.append(c);
        }
        QList<AddressBookEntry> news(4, rossi(0));
        PhoneModel = 11; // IrMC: the Luid and the group from its name
        news[0].NomeGruppo = CallerGroups[2].Nome;
        news[2].NomeGruppo = QStringLiteral("Colleghi");
        const AddressBookImportResult r = importIntoAddressBook(news, true);
        QCOMPARE(r.imported, 4);
        QVERIFY(!r.full);
        QCOMPARE(AddressBook.size(), 8);
        QList<qint16> added;
        for (int i = 4; i < 8; ++i)
            added << AddressBook[i].Pos;
        QCOMPARE(added, (QList<qint16>{3, 4, 6, 7}));
        QCOMPARE(AddressBook[4].Luid, QStringLiteral("IMPORTED.3"));
        QCOMPARE(AddressBook[4].Gruppo, quint8(2));
        // A contact that names no group (as other programs' contacts come)
        // is in no group, under its name; one of a name no group bears waits
        // for the user to name it.
        QCOMPARE(AddressBook[5].Gruppo, quint8(0));
        QCOMPARE(AddressBook[5].NomeGruppo, CallerGroups[0].Nome);
        QCOMPARE(AddressBook[6].Gruppo, quint8(UnknownGroup));
        QVERIFY(AddressBookLoaded);
    }

    void fullBook()
    {
        fillBook(500);
        AddressBookLoaded = false;
        const AddressBookImportResult r = importIntoAddressBook({rossi(0), rossi(0)}, false);
        QCOMPARE(r.imported, 0);
        QVERIFY(r.full);
        QCOMPARE(importSummary(r.full, r.imported, 2), QStringLiteral("No space left.\nImported entries: 0 of 2"));
        QVERIFY(!AddressBookLoaded);
        QCOMPARE(importSummary(false, 0, 0), QStringLiteral("Imported entries: 0 of 0"));
    }

    // 2 000 contacts of an LDIF file into a book with 480 contacts: the
    // import stops at the limit, counts what it added and keeps it.
    void twoThousandIntoANearlyFullBook()
    {
        QByteArray ldif;
        for (int i = 0; i < 2000; ++i)
            ldif += QStringLiteral("dn: cn=N%1\r\ncn: N%1\r\ngivenname: N%1\r\nsn: S%1\r\nhomephone: 06%1\r\n\r\n")
                        .arg(i).toLatin1();
        const ContactRows rows = readAddressBookLdif(file(QStringLiteral("big.ldif"), ldif), false);
        QVERIFY(rows.ok);
        QCOMPARE(rows.contacts.size(), 2000);
        fillBook(480);
        AddressBookLoaded = false;
        const AddressBookImportResult r = importIntoAddressBook(rows.contacts, false);
        QVERIFY(r.full);
        QCOMPARE(r.imported, 20); // positions 481 to 500
        QCOMPARE(AddressBook.size(), 501);
        QCOMPARE(AddressBook.last().Pos, qint16(500));
        QCOMPARE(AddressBook.last().Nome, QStringLiteral("N19"));
        QVERIFY(AddressBookLoaded);
        QCOMPARE(importSummary(r.full, r.imported, 2000), QStringLiteral("No space left.\nImported entries: 20 of 2000"));
    }

    // --- Phonebook import readers ------------------------------------------------------------

    // Rows that end in empty fields, as spreadsheets and address books
    // write them ("a,b,,": RFC 4180 reads one empty field after each
    // separator): every row is read, none refuses the file.
    void phonebookCsvRowsEndingEmpty()
    {
        const PhonebookCandidates c = readPhonebookCsv(file(QStringLiteral("empty-ends.csv"),
            "Name,Mobile,Home,Work\r\nAnna,3331234,,\r\nBruno,,0612,\r\nCarla,,,0613\r\n"));
        QVERIFY(c.ok);
        QCOMPARE(namesOf(c), (QStringList{"Anna=3331234", "Bruno=0612", "Carla=0613"}));
        QCOMPARE(c.rows[1].tip, QStringLiteral("Home"));
        // Python's csv module reads the same rows from the file.
        PYTHON_WITH_OR_SKIP(python, "csv");
        const auto out = runPython(python, QStringLiteral("import csv,sys\nprint([len(r) for r in csv.reader(open(sys.argv[1]))])\n"),
                                   {path("empty-ends.csv")});
        QVERIFY(out);
        QCOMPARE(*out, QByteArray("[4, 4, 4, 4]\n"));
    }

    void phonebookCsv()
    {
        PhonebookCandidates c = readPhonebookCsv(file(QStringLiteral("v14.csv"),
            "Nome completo;Cellulare;Telefono (ab.);Telefono (uff.);\r\nMario;+39061234;+39061234;+39061234;\r\n"
            "Anna;;;0612;\r\nBruno;abc;0613;0613;\r\n"));
        QVERIFY(c.ok);
        QCOMPARE(namesOf(c), (QStringList{"Mario=+39061234", "Anna=0612", "Bruno=abc(x)", "Bruno (2)=0613"}));
        QCOMPARE(c.rows[0].tip, QStringLiteral("Cellulare"));
        QCOMPARE(c.rows[1].tip, QStringLiteral("Telefono (uff.)"));
        // "," wins over ";"; quoted fields lose their quotes.
        c = readPhonebookCsv(file(QStringLiteral("comma.csv"), "\"Name\",\"Tel; home\"\n\"Rossi\",\"0612\"\n"));
        QCOMPARE(namesOf(c), QStringList{"Rossi=0612"});
        QCOMPARE(c.rows[0].tip, QStringLiteral("Tel; home"));
        // A header with neither separator lists nothing.
        QVERIFY(readPhonebookCsv(file(QStringLiteral("none.csv"), "Nome\r\nA\r\n")).rows.isEmpty());
        // The address-book form of the same export: the name of both name
        // columns, the numbers of the phone columns only (never the
        // postcode "00100", the street or the e-mail address).
        AddressBook.append(rossi());
        ExportRequest r;
        r.addressBook = true;
        c = readPhonebookCsv(file(QStringLiteral("own-abook.csv"), outlookExpressCsv(r)));
        QCOMPARE(namesOf(c), (QStringList{"Mario Rossi=061234567", "Mario Rossi (2)=+393331234567",
                                          "Mario Rossi (3)=0698765", "Mario Rossi (4)=0611111"}));
        QCOMPARE(c.rows[1].tip, QStringLiteral("Cellulare"));
    }

    // A blank line, a row with only a name, a row shorter than the header,
    // a row of empty fields: the reading goes on to the end of the file,
    // and the rows that name someone without a number are told by their
    // name and line. A value list (" ::: ") gives a row for each value.
    void phonebookCsvReadsEveryRow()
    {
        const PhonebookCandidates c =
            readPhonebookCsv(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/corpus/phonebook-gaps.csv")));
        QVERIFY(c.ok);
        QCOMPARE(namesOf(c), (QStringList{"Anna Alfa=3331234567", "Carla Gamma=3337654321", "Dario Neri=0612345678",
                                          "Dario Neri (2)=0698765432", "Rossi, Elena=3339998888", "Gino Viola=3451112222",
                                          "Gino Viola (2)=3453334444"}));
        QCOMPARE(c.notes, (QStringList{ImportFiles::rowWithoutNumber(QStringLiteral("Bruno Beta"), 4),
                                       ImportFiles::rowWithoutNumber(QStringLiteral("Franco Blu"), 9)}));
        QCOMPARE(c.notes.first(), QStringLiteral("Bruno Beta (line 4): no number, the row was not listed."));
        // A double quote that never closes: what follows it is one value, and that is told.
        const QString open = file(QStringLiteral("open-quote.csv"), "Name;Tel\r\nAnna;0612\r\n\"Bruno;0613\r\nCarla;0614\r\n");
        const PhonebookCandidates q = readPhonebookCsv(open);
        QCOMPARE(namesOf(q), QStringList{"Anna=0612"});
        QCOMPARE(q.notes, QStringList{ImportFiles::unclosedQuote(open, 3)});
        QCOMPARE(readAddressBookCsv(open).notes, QStringList{ImportFiles::unclosedQuote(open, 3)});
    }

    // The exports of Google Contacts and Outlook read by their headers: the
    // name from the name columns (the company for a company), the numbers
    // from the phone columns with their types (Google's lists each on its
    // own), never a birthday, a postcode or an address as a number. Read
    // the same with CR LF or LF line ends and with a byte-order mark; the
    // fields are those Python's csv module reads.
    void contactProgramCsvForThePhonebook_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("encoding");   // Python's name of it
        QTest::addColumn<QStringList>("rows");      // name=number tip
        QTest::addColumn<QStringList>("told");
        const QStringList google{
            "Giovanni Rossi=+393331234567 Phone 1 - Value (Mobile)", "Giovanni Rossi (2)=+393450001111 Phone 1 - Value (Mobile)",
            "Giovanni Rossi (3)=+390212345678 Phone 2 - Value (Work)", "Giovanni Rossi (4)=+390298765432 Phone 3 - Value (Home)",
            "Pizzeria Da Gino=0738995174 Phone 1 - Value (Work)", u"Am\u00e9lie Lef\u00e8vre=+33144556677 Phone 1 - Value (Home)"_qs,
            u"Am\u00e9lie Lef\u00e8vre (2)=+33144556678 Phone 2 - Value (Work Fax)"_qs};
        const QStringList outlook{
            "Giulia Conti=+393456789012 Primary Phone", "Giulia Conti (2)=0287654321 Business Phone",
            "Giulia Conti (3)=0287654322 Business Fax", "Giovanni Ferrari=+393337654321 Mobile Phone",
            "Giovanni Ferrari (2)=+390212345678 Business Phone", "Ferramenta Rossi=+39065557777 Business Phone",
            u"Am\u00e9lie Lef\u00e8vre=+33144556677 Home Phone"_qs};
        QTest::newRow("Google, CR LF") << "google-contacts.csv" << QByteArray("utf-8") << google
                                       << QStringList{ImportFiles::rowWithoutNumber(QStringLiteral("Luca Verdi"), 9)};
        QTest::newRow("Google, LF") << "google-contacts.csv LF" << QByteArray("utf-8") << google
                                    << QStringList{ImportFiles::rowWithoutNumber(QStringLiteral("Luca Verdi"), 9)};
        QTest::newRow("Google, byte-order mark") << "google-contacts.csv BOM" << QByteArray("utf-8-sig") << google
                                                 << QStringList{ImportFiles::rowWithoutNumber(QStringLiteral("Luca Verdi"), 9)};
        QTest::newRow("Outlook, Windows-1252") << "outlook-contacts.csv" << QByteArray("cp1252") << outlook << QStringList();
        QTest::newRow("Outlook, LF") << "outlook-contacts.csv LF" << QByteArray("cp1252") << outlook << QStringList();
        // Outlook's German export: the courtesy title is no name, the
        // postcodes, the birthdays and Outlook's "0.0.00" no numbers.
        QTest::newRow("Outlook in German") << "outlook-contacts-de.csv" << QByteArray("cp1252")
                                           << QStringList{u"Hans M\u00fcller=+49891234568 Fax gesch\u00e4ftlich"_qs,
                                                          u"Hans M\u00fcller (2)=+49891234567 Telefon gesch\u00e4ftlich"_qs,
                                                          u"Hans M\u00fcller (3)=0897654321 Telefon privat"_qs,
                                                          u"Hans M\u00fcller (4)=+491711234567 Mobiltelefon"_qs,
                                                          "Anna Schmidt=01709876543 Mobiltelefon"}
                                           << QStringList();
        // A plain file of names, numbers, birthdays and postcodes.
        QTest::newRow("Name, Phone, Birthday, ZIP")
            << "plain-contacts.csv" << QByteArray("utf-8")
            << QStringList{"Anna Rossi=+393331234567 Phone", u"Hans M\u00fcller=0897654321 Phone"_qs}
            << QStringList{ImportFiles::rowWithoutNumber(QStringLiteral("Luigi Bianchi"), 4)};
    }
    void contactProgramCsvForThePhonebook()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, encoding);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, told);
        const QString name = file.section(u' ', 0, 0);
        QByteArray bytes = bytesOf(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/corpus/") + name));
        if (file.endsWith(u" LF"))
            bytes.replace("\r\n", "\n");
        if (file.endsWith(u" BOM"))
            bytes.prepend("\xEF\xBB\xBF");
        const QString p = ExchangeTest::path(file + QStringLiteral(".csv"));
        QVERIFY(write(p, bytes));
        const PhonebookCandidates c = readPhonebookCsv(p);
        QVERIFY(c.ok);
        QStringList listed;
        for (const PhonebookCandidate &r : c.rows)
            listed << r.name + u'=' + r.number + u' ' + r.tip;
        QCOMPARE(listed, rows);
        QCOMPARE(c.notes, told);
        // Every field as Python's csv module reads it.
        PYTHON_WITH_OR_SKIP(python, "csv");
        const auto out = runPython(python, QStringLiteral("import csv,sys,json\n"
                                                          "print(json.dumps(list(csv.reader(open(sys.argv[1], encoding=sys.argv[2], newline='')))))\n"),
                                   {p, QString::fromLatin1(encoding)});
        QVERIFY(out);
        QVERIFY2(!out->startsWith("FAILED"), out->constData());
        const CsvTable table = readAddressBookCsv(p);
        QVERIFY(table.ok);
        QJsonArray ours{QJsonArray::fromStringList(table.titles)};
        for (const QStringList &row : table.rows)
            ours.append(QJsonArray::fromStringList(row));
        QCOMPARE(QJsonDocument::fromJson(*out).array(), ours);
    }

    // The same files into the address book, through the preselection of
    // their columns: each value to its field by its type, the rest told by
    // the contact's name.
    void contactProgramCsvForTheAddressBook_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("irmc");
        QTest::addColumn<TestSupport::CorpusContacts>("expected");
        QTest::newRow("Google, an IrMC model") << "google-contacts.csv" << true << TestSupport::googleCsvContacts(true);
        QTest::newRow("Google, a slot model") << "google-contacts.csv" << false << TestSupport::googleCsvContacts(false);
        QTest::newRow("Outlook, an IrMC model") << "outlook-contacts.csv" << true << TestSupport::outlookCsvContacts(true);
        QTest::newRow("Outlook, a slot model") << "outlook-contacts.csv" << false << TestSupport::outlookCsvContacts(false);
        // Thunderbird's: the street of two lines, the birthday in three
        // columns, the region, the department with the company; the
        // nickname, the job title, a custom field and the notes named.
        for (const bool irmc : {true, false}) {
            const QString marco = QStringLiteral("Esposito Marco");
            TestSupport::CorpusContacts thunderbird;
            QStringList esposito{"Cognome=Esposito", "Nome=Marco", "NumLavoro=+39 081 555 0702", "NumCell=+39 333 555 0701",
                                 "Via=Via Toledo 10, Scala A", "Citta=Napoli, NA", "CAP=80100", "Stato=Italia",
                                 "Ditta=Esposito & Figli;Vendite",
                                 "Email=marco@example.com"};
            if (irmc)
                esposito << QStringLiteral("Compleanno=1979-11-23");
            thunderbird.contacts = {esposito};
            thunderbird.told = {CardFields::notTakenFields(
                marco, {"Nickname: Marchino", "Job title: Titolare", "Custom 1: Socio del circolo", "Note: Cliente storico"})};
            if (!irmc)
                thunderbird.told << CardFields::notTakenBirthday(marco, QStringLiteral("1979-11-23"));
            QTest::newRow(irmc ? "Thunderbird, an IrMC model" : "Thunderbird, a slot model") << "thunderbird-contacts.csv" << irmc << thunderbird;
        }
        // Outlook's German export: its business address the contact's, the
        // home address told; its dates day first.
        for (const bool irmc : {true, false}) {
            const QString hans = u"M\u00fcller Hans"_qs, anna = QStringLiteral("Schmidt Anna");
            TestSupport::CorpusContacts german;
            QStringList mueller{u"Cognome=M\u00fcller"_qs, "Nome=Hans", "NumCasa=089 7654321", "NumLavoro=+49 89 1234567",
                                "NumCell=+49 171 1234567", "NumFax=+49 89 1234568", u"Via=Leopoldstra\u00dfe 10"_qs,
                                u"Citta=M\u00fcnchen, Bayern"_qs, "CAP=80802", "Stato=Deutschland",
                                u"Ditta=Brauerei M\u00fcller GmbH;Vertrieb"_qs, "Email=hans.mueller@example.de",
                                "URL=www.brauerei-mueller.example"};
            QStringList schmidt{"Cognome=Schmidt", "Nome=Anna", "NumCell=0170 9876543", u"Via=Hauptstra\u00dfe 1"_qs,
                                "Citta=Berlin", "CAP=10115", "Stato=Deutschland"};
            if (irmc) {
                mueller << QStringLiteral("Compleanno=1980-04-15");
                schmidt << QStringLiteral("Compleanno=1982-04-05");
            }
            german.contacts = {mueller, schmidt};
            german.told = {CardFields::notTakenAddress(hans, u"Sendlinger Stra\u00dfe 5, M\u00fcnchen, 80331, Deutschland"_qs),
                           CardFields::notTakenFields(hans, {"Anrede: Herr", "Job title: Verkaufsleiter", "Kategorien: Kunden",
                                                             "Note: Stammkunde seit 2010"})};
            if (!irmc)
                german.told << CardFields::notTakenBirthday(hans, QStringLiteral("1980-04-15"));
            german.told << CardFields::notTakenFields(anna, {"Anrede: Frau"});
            if (!irmc)
                german.told << CardFields::notTakenBirthday(anna, QStringLiteral("1982-04-05"));
            QTest::newRow(irmc ? "Outlook in German, an IrMC model" : "Outlook in German, a slot model")
                << "outlook-contacts-de.csv" << irmc << german;
        }
        // A plain file: the name, the number, the postcode, the birthday
        // ("15041980" can only be day first, so "04/05/1980" is 4 May).
        for (const bool irmc : {true, false}) {
            TestSupport::CorpusContacts plain;
            plain.contacts = {{"Cognome=Anna Rossi", "NumCasa=+39 333 1234567", "CAP=20121"},
                              {u"Cognome=Hans M\u00fcller"_qs, "NumCasa=089 7654321", "CAP=80331"},
                              {"Cognome=Luigi Bianchi", "CAP=00100"}};
            const QStringList birthdays{"1980-04-15", "1980-04-15", "1980-05-04"};
            const QStringList names{"Anna Rossi", u"Hans M\u00fcller"_qs, "Luigi Bianchi"};
            for (int i = 0; i < 3; ++i) {
                if (irmc)
                    plain.contacts[i] << QStringLiteral("Compleanno=") + birthdays[i];
                else
                    plain.told << CardFields::notTakenBirthday(names[i], birthdays[i]);
            }
            QTest::newRow(irmc ? "Name, Phone, Birthday, ZIP, an IrMC model" : "Name, Phone, Birthday, ZIP, a slot model")
                << "plain-contacts.csv" << irmc << plain;
        }
    }
    void contactProgramCsvForTheAddressBook()
    {
        QFETCH(QString, file);
        QFETCH(bool, irmc);
        QFETCH(TestSupport::CorpusContacts, expected);
        const CsvTable table = readAddressBookCsv(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/corpus/") + file));
        QVERIFY(table.ok);
        QVERIFY(table.layout.contactProgram);
        const QList<int> chosen = preselectFields(table.titles, captions(), table.layout);
        const QList<int> fields = columnFieldsOf(QList<bool>(chosen.size(), true), chosen);
        QList<QStringList> read;
        QStringList notTaken;
        for (const QStringList &row : table.rows) {
            AddressBookEntry c = contactFromCsv(row, fields, table.layout, &notTaken);
            keepWhatTheModelKeeps(c, irmc, Modulo1::DisplayNameOf(c), notTaken);
            qint16 last = 0;
            AddressBookTable::resetForTests();
            QVERIFY(AggiungiNum(c, last, irmc));
            read << fieldsOf(AddressBook.last());
        }
        QCOMPARE(read, expected.contacts);
        QCOMPARE(notTaken, expected.told);
    }

    // Each rule of the address-book CSV on its own, in a file of Google's
    // columns: a type that names no field, a second mobile number, a
    // pager, a list in a text field,
    // more e-mail addresses than fields, a phone column the map leaves out,
    // a column whose type is empty.
    void addressBookCsvRules_data()
    {
        // Given,Family,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,E-mail 1 - Value,Website 1 - Value
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("phone1");   // the field the user gives each "Phone - Value" column
        QTest::addColumn<int>("phone2");
        QTest::addColumn<QStringList>("contact");
        QTest::addColumn<QStringList>("told");
        const QString anna = QStringLiteral("Alfa Anna");
        QTest::newRow("a type of no field: the first free one, told")
            << "Anna,Alfa,Other,0611,Home,0612,," << 2 << 2
            << QStringList{"Cognome=Alfa", "Nome=Anna", "NumCasa=0612", "NumLavoro=0611"}
            << QStringList{CardFields::storedAsAnotherKind(anna, {"0611", "Other", Txt(135)})};
        QTest::newRow("a number of no kind that repeats a mobile in another notation")
            << "Anna,Alfa,Mobile,+39 333 123 4567,Other,333 1234567,," << 2 << 2
            << QStringList{"Cognome=Alfa", "Nome=Anna", "NumCell=+39 333 123 4567"} << QStringList();
        QTest::newRow("Berlin beside Brescia: two lines, both placed")
            << "Anna,Alfa,Work,+49 30 1234567,Home,030 1234567,," << 2 << 2
            << QStringList{"Cognome=Alfa", "Nome=Anna", "NumCasa=030 1234567", "NumLavoro=+49 30 1234567"} << QStringList();
        QTest::newRow("two mobiles: the second where there is room, and told")
            << "Anna,Alfa,Mobile,333,Mobile,334,," << 2 << 2
            << QStringList{"Cognome=Alfa", "Nome=Anna", "NumCasa=334", "NumCell=333"}
            << QStringList{CardFields::storedAsAnotherKind(anna, {"334", Txt(136), Txt(134)})};
        QTest::newRow("a pager: never a number")
            << "Anna,Alfa,Pager,0611,,,," << 2 << 2 << QStringList{"Cognome=Alfa", "Nome=Anna"}
            << QStringList{CardFields::notTakenPager(anna, QStringLiteral("0611"))};
        QTest::newRow("no type: the field chosen")
            << "Anna,Alfa,,0611,,,," << 4 << 2 << QStringList{"Cognome=Alfa", "Nome=Anna", "NumCell=0611"} << QStringList();
        QTest::newRow("a type: the type, whatever the field")
            << "Anna,Alfa,Work,0611,,,," << 4 << 2 << QStringList{"Cognome=Alfa", "Nome=Anna", "NumLavoro=0611"} << QStringList();
        QTest::newRow("three e-mail addresses")
            << "Anna,Alfa,,,,,a@x.it ::: b@x.it ::: c@x.it," << 2 << 2
            << QStringList{"Cognome=Alfa", "Nome=Anna", "Email=a@x.it", "Email2=b@x.it"}
            << QStringList{CardFields::notTakenEmail(anna, QStringLiteral("c@x.it"))};
        QTest::newRow("two web pages")
            << "Anna,Alfa,,,,,,http://a.it ::: http://b.it" << 2 << 2 << QStringList{"Cognome=Alfa", "Nome=Anna", "URL=http://a.it"}
            << QStringList{QStringLiteral("Alfa Anna: URL \u201chttp://b.it\u201d was not taken: the contact keeps one.")};
        QTest::newRow("a phone column left out")
            << "Anna,Alfa,Mobile,333,Work,0699,," << 2 << -1 << QStringList{"Cognome=Alfa", "Nome=Anna", "NumCell=333"}
            << QStringList{notTickedColumns(anna, {"Phone 2 - Value: 0699"})};
    }
    void addressBookCsvRules()
    {
        QFETCH(QString, row);
        QFETCH(int, phone1);
        QFETCH(int, phone2);
        QFETCH(QStringList, contact);
        QFETCH(QStringList, told);
        // A user in Italy: "333 1234567" rings +39 333 1234567.
        HomePrefix = QStringLiteral("+39");
        const auto noHome = qScopeGuard([] { HomePrefix.clear(); });
        const QString p = file(QStringLiteral("rules.csv"),
                               "Given Name,Family Name,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,"
                               "E-mail 1 - Value,Website 1 - Value\n" + row.toUtf8() + "\n");
        const CsvTable table = readAddressBookCsv(p);
        QVERIFY(table.layout.contactProgram);
        QCOMPARE(preselectFields(table.titles, captions(), table.layout), (QList<int>{1, 0, -1, 2, -1, 2, 11, 12}));
        QStringList notTaken;
        const AddressBookEntry c = contactFromCsv(table.rows.value(0), {1, 0, -1, phone1, -1, phone2, 11, 12}, table.layout, &notTaken);
        QCOMPARE(fieldsOf(c), contact);
        QCOMPARE(notTaken, told);
    }

    // An e-mail address of a column the user gave no field is told as that,
    // with its column, not as finding no free e-mail field (the contact's
    // e-mail fields may be free).
    void emailColumnGivenNoField_data()
    {
        // Given Name,Family Name,Phone 1 - Type,Phone 1 - Value,E-mail 1 - Value,E-mail 2 - Value
        QTest::addColumn<int>("email1");  // the field the user gives each e-mail column
        QTest::addColumn<int>("email2");
        QTest::addColumn<QStringList>("contact");
        QTest::addColumn<QStringList>("told");
        const QString given = QStringLiteral("Alfa Anna: the e-mail address %1 was not taken: no field was chosen for its column \u201c%2\u201d.");
        QTest::newRow("both given the e-mail field") << 11 << 11 << QStringList{"Cognome=Alfa", "Nome=Anna", "Email=a@x.it", "Email2=b@x.it"}
                                                     << QStringList();
        QTest::newRow("the second given none")
            << 11 << -1 << QStringList{"Cognome=Alfa", "Nome=Anna", "Email=a@x.it"}
            << QStringList{given.arg(QStringLiteral("b@x.it"), QStringLiteral("E-mail 2 - Value"))};
        QTest::newRow("the first given none")
            << -1 << 11 << QStringList{"Cognome=Alfa", "Nome=Anna", "Email=b@x.it"}
            << QStringList{given.arg(QStringLiteral("a@x.it"), QStringLiteral("E-mail 1 - Value"))};
        QTest::newRow("neither given one")
            << -1 << -1 << QStringList{"Cognome=Alfa", "Nome=Anna"}
            << QStringList{given.arg(QStringLiteral("a@x.it"), QStringLiteral("E-mail 1 - Value")),
                           given.arg(QStringLiteral("b@x.it"), QStringLiteral("E-mail 2 - Value"))};
    }
    void emailColumnGivenNoField()
    {
        QFETCH(int, email1);
        QFETCH(int, email2);
        QFETCH(QStringList, contact);
        QFETCH(QStringList, told);
        const QString p = file(QStringLiteral("emails.csv"), "Given Name,Family Name,Phone 1 - Type,Phone 1 - Value,E-mail 1 - Value,"
                                                             "E-mail 2 - Value\nAnna,Alfa,,,a@x.it,b@x.it\n");
        const CsvTable table = readAddressBookCsv(p);
        QVERIFY(table.layout.contactProgram);
        QCOMPARE(preselectFields(table.titles, captions(), table.layout), (QList<int>{1, 0, -1, 2, 11, 11}));
        QStringList notTaken;
        const AddressBookEntry c = contactFromCsv(table.rows.value(0), {1, 0, -1, 2, email1, email2}, table.layout, &notTaken);
        QCOMPARE(fieldsOf(c), contact);
        QCOMPARE(notTaken, told);
    }

    // Every column of a contact program's row with a value no field takes
    // is named by its title; a column the user gives a field is taken, and
    // the values a program writes for none are not named.
    void columnsOfNoFieldAreNamed_data()
    {
        // Given Name,Family Name,Additional Name,Name Suffix,Group Membership,Gender,Phone 1 - Type,Phone 1 - Value
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("suffixField");  // the field the user gives "Name Suffix"
        QTest::addColumn<QStringList>("contact");
        QTest::addColumn<QStringList>("told");
        const QString anna = QStringLiteral("Alfa Anna");
        const QStringList annaAlone{"Cognome=Alfa", "Nome=Anna", "NumCell=333"};
        QTest::newRow("a middle name, a suffix, a group, a gender")
            << "Anna,Alfa,Maria,Jr.,* myContacts ::: Amici ::: Lavoro,Female,Mobile,333" << -1 << annaAlone
            << QStringList{CardFields::notTakenFields(anna, {"Additional Name: Maria", "Name Suffix: Jr.", "Group Membership: Amici",
                                                             "Group Membership: Lavoro", "Gender: Female"})};
        QTest::newRow("the values for none") << "Anna,Alfa,,,* myContacts,Unspecified,Mobile,333" << -1 << annaAlone << QStringList();
        QTest::newRow("a column the user gives a field: taken")
            << "Anna,Alfa,,Jr.,,,Mobile,333" << 10 << QStringList{"Cognome=Alfa", "Nome=Anna", "NumCell=333", "Ditta=Jr."}
            << QStringList();
    }
    void columnsOfNoFieldAreNamed()
    {
        QFETCH(QString, row);
        QFETCH(int, suffixField);
        QFETCH(QStringList, contact);
        QFETCH(QStringList, told);
        const QString p = file(QStringLiteral("columns.csv"),
                               "Given Name,Family Name,Additional Name,Name Suffix,Group Membership,Gender,Phone 1 - Type,"
                               "Phone 1 - Value\n" + row.toUtf8() + "\n");
        const CsvTable table = readAddressBookCsv(p);
        QVERIFY(table.layout.contactProgram);
        QList<int> fields = preselectFields(table.titles, captions(), table.layout);
        QCOMPARE(fields, (QList<int>{1, 0, -1, -1, -1, -1, -1, 2}));
        fields[3] = suffixField;
        QStringList notTaken;
        const AddressBookEntry c = contactFromCsv(table.rows.value(0), fields, table.layout, &notTaken);
        QCOMPARE(fieldsOf(c), contact);
        QCOMPARE(notTaken, told);
    }

    // Thunderbird's export, in each of its languages (written with Python's
    // csv module): its first web page is the contact's, its second, which
    // no field takes, named by its title.
    void thunderbirdSecondWebPageNamed_data()
    {
        QTest::addColumn<QStringList>("titles");  // first, last, display name, e-mail, mobile, web 1, web 2
        QTest::newRow("English") << QStringList{"First Name", "Last Name", "Display Name", "Primary Email", "Mobile Number",
                                                "Web Page 1", "Web Page 2"};
        QTest::newRow("Italian") << QStringList{"Nome", "Cognome", "Nome visualizzato", "Email principale", "Numero cellulare",
                                                "Pagina web 1", "Pagina web 2"};
        QTest::newRow("French") << QStringList{u"Pr\u00e9nom"_qs, "Nom de famille", u"Nom \u00e0 afficher"_qs,
                                               "Adresse e-mail principale", "Portable", "Site web 1", "Site web 2"};
        QTest::newRow("German") << QStringList{"Vorname", "Nachname", "Anzeigename", u"Prim\u00e4re E-Mail-Adresse"_qs,
                                               "Mobil-Tel.-Nr.", "Webseite 1", "Webseite 2"};
    }
    void thunderbirdSecondWebPageNamed()
    {
        QFETCH(QStringList, titles);
        const QString p = path("thunderbird web.csv");
        const QStringList row{"Anna", "Alfa", "Anna Alfa", "anna@example.org", "333 1234567", "https://a.example", "https://b.example"};
        PYTHON_WITH_OR_SKIP(python, "csv");
        const auto out = runPython(python, QStringLiteral("import csv,json,sys\n"
                                                          "with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:\n"
                                                          "    csv.writer(f).writerows(json.loads(sys.argv[2]))\n"),
                                   {p, QString::fromUtf8(QJsonDocument(QJsonArray{QJsonArray::fromStringList(titles),
                                                                                  QJsonArray::fromStringList(row)})
                                                             .toJson(QJsonDocument::Compact))});
        QVERIFY(out);
        QVERIFY2(!out->startsWith("FAILED"), out->constData());
        const CsvTable table = readAddressBookCsv(p);
        QVERIFY(table.ok);
        QVERIFY(table.layout.contactProgram);
        const QList<int> chosen = preselectFields(table.titles, captions(), table.layout);
        QStringList notTaken;
        const AddressBookEntry c =
            contactFromCsv(table.rows.value(0), columnFieldsOf(QList<bool>(chosen.size(), true), chosen), table.layout, &notTaken);
        QCOMPARE(fieldsOf(c), (QStringList{"Cognome=Alfa", "Nome=Anna", "NumCell=333 1234567", "Email=anna@example.org",
                                           "URL=https://a.example"}));
        QCOMPARE(notTaken, QStringList{CardFields::notTakenFields(QStringLiteral("Alfa Anna"),
                                                                  {titles.last() + QStringLiteral(": https://b.example")})});
    }

    // A Google " ::: " list of thousands of numbers in one row (3 600 took
    // 8 s while each number was compared with every one placed before):
    // the contact keeps three of them, a number repeated in another
    // notation once, and every other one is named; four times the numbers
    // cost about four times as much (no more than 4^1.5 = 8 times; a reader
    // that compares each number with every one before costs sixteen).
    void csvRowOfThousandsOfNumbersReadInLinearTime()
    {
        // (A row of 2 400 numbers is 57 000 characters, within the 64 K a line may hold.)
        constexpr int Few = 600;
        constexpr int Many = 4 * Few;
        // A user in Italy: "3330000000" rings +39 333 0000000.
        HomePrefix = QStringLiteral("+39");
        const auto noHome = qScopeGuard([] { HomePrefix.clear(); });
        const auto digits = [](int i) { return QString::number(i).rightJustified(7, u'0'); };
        const auto number = [&digits](int i) { return QStringLiteral("+39 333 ") + digits(i); };
        QString paths[2];
        for (const int count : {Few, Many}) {
            QStringList numbers;
            for (int i = 0; i < count; ++i) {
                numbers << number(i);
                // The same number as a phone's national form, every fourth.
                if (i % 4 == 0)
                    numbers << QStringLiteral("333") + digits(i);
            }
            paths[count == Many] = file(QStringLiteral("numbers%1.csv").arg(count),
                                        "Given Name,Family Name,Phone 1 - Type,Phone 1 - Value\r\nAnna,Alfa,Mobile,"
                                            + numbers.join(QStringLiteral(" ::: ")).toUtf8() + "\r\n");
        }
        const auto readRow = [](const QString &p, QStringList &told) {
            const CsvTable table = readAddressBookCsv(p);
            const QList<int> fields = columnFieldsOf(QList<bool>(table.titles.size(), true),
                                                     preselectFields(table.titles, captions(), table.layout));
            told.clear();
            return contactFromCsv(table.rows.value(0), fields, table.layout, &told);
        };
        QStringList told[2];
        AddressBookEntry read[2];
        const auto [few, many] = WorkCost::cheapestInTurns(3, [&] { read[0] = readRow(paths[0], told[0]); },
                                                           [&] { read[1] = readRow(paths[1], told[1]); });
        const QString anna = QStringLiteral("Alfa Anna");
        for (const int count : {Few, Many}) {
            const int k = count == Many;
            // One line for the numbers not taken, however many.
            QList<CardFields::LostNumber> lost;
            for (int i = 3; i < count; ++i)
                lost.append({number(i), {Txt(134), Txt(135), Txt(136)}});
            QStringList expected = CardFields::notTakenNumbers(anna, lost);
            QCOMPARE(expected.size(), 1);
            expected << CardFields::storedAsAnotherKind(anna, {number(1), Txt(136), Txt(134)})
                     << CardFields::storedAsAnotherKind(anna, {number(2), Txt(136), Txt(135)});
            QCOMPARE(told[k], expected);
            // What the address book holds of it.
            AddressBookTable::resetForTests();
            qint16 last = 0;
            QVERIFY(AggiungiNum(read[k], last, true));
            QCOMPARE(fieldsOf(AddressBook.last()), (QStringList{"Cognome=Alfa", "Nome=Anna", "NumCasa=" + number(1),
                                                               "NumLavoro=" + number(2), "NumCell=" + number(0)}));
        }
        QVERIFY2(few > 10 * 1000 * 1000, qPrintable(QStringLiteral("%1 ns: too little to measure").arg(few)));
        QVERIFY2(many < 8 * few, qPrintable(QStringLiteral("%1 ns, then %2 ns").arg(few).arg(many)));
    }

    // A contact of more numbers than it has fields for, from a card, an
    // LDIF record or a CSV row: one short line names the numbers not taken,
    // listing the first ten, and its whole form goes with it for the details
    // of the box that tells it: the same words, then every number not
    // taken, one a line, in the file's order. A few numbers not taken are
    // listed whole in the line, with no details.
    void everyNumberNotTakenInTheDetails_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("count");
        for (const char *format : {"vcf", "ldif", "csv"})
            for (const int count : {5, 13, 400})
                QTest::addRow("%s, %d numbers", format, count) << QString::fromLatin1(format) << count;
    }
    void everyNumberNotTakenInTheDetails()
    {
        QFETCH(QString, format);
        QFETCH(int, count);
        QStringList numbers;
        for (int n = 0; n < count; ++n)
            numbers << QStringLiteral("0611%1").arg(n, 4, 10, QChar(u'0'));
        QByteArray bytes;
        ContactRows rows;
        if (format == u"vcf") {
            bytes = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Neri;Ugo;;;\r\nFN:Ugo Neri\r\n";
            for (const QString &n : std::as_const(numbers))
                bytes += "TEL:" + n.toLatin1() + "\r\n";
            rows = readAddressBookVCardFolder(folderWith(QStringLiteral("many"), {{"many.vcf", bytes + "END:VCARD\r\n"}}), false);
        } else if (format == u"ldif") {
            bytes = "dn: cn=Ugo Neri\r\ncn: Ugo Neri\r\ngivenName: Ugo\r\nsn: Neri\r\n";
            for (const QString &n : std::as_const(numbers))
                bytes += "otherPhone: " + n.toLatin1() + "\r\n";
            rows = readAddressBookLdif(file(QStringLiteral("many.ldif"), bytes + "\r\n"), false);
        } else {
            const CsvTable table = readAddressBookCsv(file(
                QStringLiteral("many.csv"),
                "Given Name,Family Name,Phone 1 - Type,Phone 1 - Value\r\nUgo,Neri,," + numbers.join(QStringLiteral(" ::: ")).toLatin1() + "\r\n"));
            const QList<int> fields = columnFieldsOf(QList<bool>(table.titles.size(), true),
                                                     preselectFields(table.titles, captions(), table.layout));
            rows.contacts << contactFromCsv(table.rows.value(0), fields, table.layout, &rows.skipped, &rows.details);
        }
        QCOMPARE(rows.contacts.size(), 1);
        // Home and office; the mobile field takes no fixed line.
        QCOMPARE((QStringList{rows.contacts[0].NumCasa, rows.contacts[0].NumLavoro, rows.contacts[0].NumCell}),
                 numbers.mid(0, 2) + QStringList{QString()});
        // (Each told by the kind of its own its file names: an LDIF record's "otherPhone".)
        QStringList notTaken = numbers.mid(2);
        if (format == u"ldif")
            for (QString &n : notTaken)
                n += QStringLiteral(" (otherPhone)");
        // The one line that names them.
        QStringList lines;
        for (const QString &line : std::as_const(rows.skipped))
            if (line.contains(notTaken.first()))
                lines << line;
        QCOMPARE(lines.size(), 1);
        const QString line = lines.first();
        QVERIFY2(line.startsWith(QStringLiteral("Neri Ugo: %1 numbers were not taken").arg(notTaken.size())), qPrintable(line));
        if (notTaken.size() <= CardFields::NumbersListed) {
            QVERIFY(line.endsWith(notTaken.join(QStringLiteral(", "))));
            QCOMPARE(rows.details, QStringList());
            return;
        }
        QVERIFY(line.endsWith(notTaken.mid(0, CardFields::NumbersListed).join(QStringLiteral(", ")) + QStringLiteral(", \u2026")));
        QVERIFY(!line.contains(notTaken.at(CardFields::NumbersListed)));
        // Its whole form: the line's words, then every number.
        QCOMPARE(rows.details.size(), 1);
        QStringList whole = rows.details.first().split(u'\n');
        const QString words = whole.takeFirst();
        QVERIFY2(words.endsWith(QStringLiteral("are taken:")) && line.startsWith(words), qPrintable(words));
        QCOMPARE(whole, notTaken);
    }

    // The box that tells what an import did not take: at most ten lines,
    // then how many more; its details hold every line when the box does not
    // show them all, and each whole list of numbers; a list too long for
    // the details (a quarter of a million numbers) is shown as far as they
    // go, then how many of its lines are left out.
    void toldWithEveryLineInTheDetails_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("numbers");  // of one whole list; 0 for none
        QTest::newRow("three lines") << 3 << 0;
        QTest::newRow("twelve lines") << 12 << 0;
        QTest::newRow("a line of 400 numbers") << 1 << 400;
        QTest::newRow("twelve lines, one of 400 numbers") << 12 << 400;
        QTest::newRow("a line of 300 000 numbers") << 1 << 300000;
    }
    void toldWithEveryLineInTheDetails()
    {
        QFETCH(int, lines);
        QFETCH(int, numbers);
        Prompts::ScriptedPrompts prompts;
        QStringList told;
        for (int i = 0; i < lines; ++i)
            told << QStringLiteral("Contact %1: not taken").arg(i);
        QStringList list;
        for (int n = 0; n < numbers; ++n)
            list << QStringLiteral("+39 333 %1").arg(n, 7, 10, QChar(u'0'));
        const QString head = QStringLiteral("Contact 0: numbers not taken:");
        CardFields::tell(told, QStringLiteral("Title"), numbers ? QStringList{head + u'\n' + list.join(u'\n')} : QStringList());
        QCOMPARE(prompts.shown.size(), 1);
        QStringList box = told.mid(0, 10);
        if (lines > 10)
            box << Txt(969).arg(lines - 10);
        QCOMPARE(prompts.shown[0].text, box.join(u'\n'));
        const QString details = prompts.shown[0].details;
        if (lines <= 10 && numbers == 0) {
            QCOMPARE(details, QString());
            return;
        }
        QStringList shown = details.split(u'\n');
        if (lines > 10) {
            QCOMPARE(shown.mid(0, lines), told);
            shown = shown.mid(lines);
        }
        if (numbers == 0) {
            QCOMPARE(shown, QStringList());
            return;
        }
        if (lines > 10)
            QCOMPARE(shown.takeFirst(), QString());
        QCOMPARE(shown.takeFirst(), head);
        if (details.size() < 4 * 1024 * 1024) {
            QCOMPARE(shown, list);
            return;
        }
        const qsizetype listed = shown.size() - 1;
        QVERIFY2(listed > 250000, qPrintable(QString::number(listed)));
        QCOMPARE(shown.mid(0, listed), list.mid(0, listed));
        QCOMPARE(shown.last(), Txt(969).arg(numbers - listed));
    }

    // A row named only by its full name (a contact Thunderbird collected,
    // its "Display Name"; Google's "Name") is named by it, not left
    // nameless; a company's card keeps its company as its only name.
    void addressBookCsvNamedByTheFullName()
    {
        const QString p = file(QStringLiteral("display-name.csv"),
                               "First Name,Last Name,Display Name,Organization,Mobile Number\n"
                               ",,Mario Verdi,,0611\n,,ACME,ACME,0612\nAnna,Alfa,Anna A.,,0613\n");
        const CsvTable table = readAddressBookCsv(p);
        QVERIFY(table.layout.contactProgram);
        const QList<int> fields = columnFieldsOf(QList<bool>(table.titles.size(), true),
                                                 preselectFields(table.titles, captions(), table.layout));
        QStringList read;
        for (const QStringList &row : std::as_const(table.rows))
            read << fieldsOf(contactFromCsv(row, fields, table.layout, nullptr)).join(u' ');
        QCOMPARE(read, (QStringList{"Cognome=Mario Verdi NumCell=0611", "NumCell=0612 Ditta=ACME",
                                    "Cognome=Alfa Nome=Anna NumCell=0613"}));
    }

    // A file of titles no table holds: only the columns whose values are
    // written as phone numbers are listed, and the others are named once
    // (the birthdays and postcodes were listed, and ticked, as numbers); a
    // file without a title row is names and numbers, its first row too.
    void phonebookCsvOfUnknownTitles()
    {
        const QString unknown = file(QStringLiteral("unknown titles.csv"),
                                     "Wer;A;B;C\r\nHerr Weber;0171 2345678;15041980;80331\r\n"
                                     "Frau Roth;+49 30 1234567;01.02.1975;10115\r\nOtto;;31/04/1990;\r\n");
        PhonebookCandidates c = readPhonebookCsv(unknown);
        QVERIFY(c.ok);
        QCOMPARE(namesOf(c), (QStringList{"Herr Weber=01712345678", "Frau Roth=+49301234567"}));
        QCOMPARE(c.notes, (QStringList{u"unknown titles.csv: the columns \u201cB\u201d, \u201cC\u201d hold no phone numbers: "
                                       u"their values were not listed."_qs,
                                       ImportFiles::rowWithoutNumber(QStringLiteral("Otto"), 4)}));
        c = readPhonebookCsv(file(QStringLiteral("untitled.csv"), "Anna Rossi;+39 333 1234567;0612 11\r\nBruno Verdi;0612 345678;3331234\r\n"));
        QCOMPARE(namesOf(c), (QStringList{"Anna Rossi=+393331234567", "Anna Rossi (2)=061211", "Bruno Verdi=0612345678",
                                          "Bruno Verdi (2)=3331234"}));
        QVERIFY(c.notes.isEmpty());
    }

    // The address book's mapping of a file of titles no table holds: a
    // column of numbers is preselected for a number field, the one column
    // of dates for the birthday, the postcodes for none; with a name column
    // the file is read by its roles.
    void addressBookCsvOfUnknownTitles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<QStringList>("contact");
        QTest::newRow("no name column") << QByteArray("Wer;A;Geb.;PLZ-Ort\r\nHerr Weber;0171 2345678;15041980;80331 M\xc3\xbcnchen\r\n")
                                        << QList<int>{-1, 2, BirthdayField, -1}
                                        << QStringList{"NumCasa=0171 2345678", "Compleanno=1980-04-15"};
        QTest::newRow("a name column") << QByteArray("Nome;Numero;Nato il;CAP\r\nAnna;0612 345678;15/04/1980;00100\r\n")
                                       << QList<int>{1, 2, BirthdayField, 8}
                                       << QStringList{"Nome=Anna", "NumCasa=0612 345678", "CAP=00100", "Compleanno=1980-04-15"};
    }
    void addressBookCsvOfUnknownTitles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, fields);
        QFETCH(QStringList, contact);
        const CsvTable table = readAddressBookCsv(file(QStringLiteral("unknown.csv"), bytes));
        const QList<int> chosen = preselectFields(table.titles, captions(), table.layout);
        QCOMPARE(chosen, fields);
        QCOMPARE(fieldsOf(contactFromCsv(table.rows.value(0), columnFieldsOf(QList<bool>(chosen.size(), true), chosen),
                                         table.layout, nullptr)),
                 contact);
    }

    // A file without a title row, as Python's csv module writes it: its
    // first row is a contact as every row after it, in the address book
    // as in the phonebook, whatever its first number carries (a label, an
    // extension, "tel:", a no-break space); the columns are offered by
    // their number, the first for the name (kept as the last name), each of
    // phone numbers for "Tel." (a number of no kind: a second one goes to
    // Tel. Office) and e-mail addresses for theirs, and what the mapping
    // leaves unticked is named by its column, in both imports: a postcode as
    // not ticked. A first row of a name and a birthday, or of a number that
    // ends in four zeros, is a contact too. Every column a
    // row holds is read, when the first row ends with an empty field too.
    // A title row stays titles.
    // Synchronise mode leaves unticked only a contact the address book
    // lists under its name: a free element, or a contact of another
    // company, is no contact with no name.
    void namesAlreadyThereAsTheListsShowThem()
    {
        AddressBookEntry bakery;
        bakery.Pos = 1;
        bakery.Ditta = QStringLiteral("Panificio Bruni");
        AddressBookEntry rossi;
        rossi.Pos = 2;
        rossi.Cognome = QStringLiteral("Rossi");
        rossi.Nome = QStringLiteral("Anna");
        AddressBook = {FreeAddressBookEntry(), bakery, rossi, FreeAddressBookEntry()};
        AddressBookEntry pizzeria;
        pizzeria.Ditta = QStringLiteral("Pizzeria Da Gino");
        QVERIFY(!ImportExport::namesAlreadyThere(pizzeria));
        QVERIFY(!ImportExport::namesAlreadyThere(AddressBookEntry()));
        QVERIFY(ImportExport::namesAlreadyThere(bakery));
        AddressBookEntry anna;
        anna.Cognome = QStringLiteral(" Rossi");
        anna.Nome = QStringLiteral("Anna ");
        QVERIFY(ImportExport::namesAlreadyThere(anna));
        AddressBook = {FreeAddressBookEntry()};
    }

    void addressBookCsvWithoutTitles_data()
    {
        QTest::addColumn<QString>("rows");           // as JSON, for Python
        QTest::addColumn<QStringList>("titles");     // offered in the mapping
        QTest::addColumn<QList<int>>("fields");      // preselected
        QTest::addColumn<QStringList>("contacts");   // of the address book, one line each
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QStringList>("phonebook");  // what the phonebook import lists
        QTest::addColumn<QString>("unlisted");       // and the columns it names
        QTest::addColumn<QStringList>("unnumbered"); // and its rows without a number, by their names and lines
        QTest::newRow("names and numbers")
            << R"([["Anna Rossi", "0301234567"], ["Bruno Verdi", "+39 333 1234567"]])"
            << QStringList{"Column 1", "Column 2"} << QList<int>{0, 2}
            << QStringList{"Cognome=Anna Rossi NumCasa=0301234567", "Cognome=Bruno Verdi NumCasa=+39 333 1234567"}
            << QStringList() << QStringList{"Anna Rossi=0301234567", "Bruno Verdi=+393331234567"} << QString() << QStringList();
        QTest::newRow("a quoted name, two numbers and an e-mail address")
            << R"([["Rossi, Anna", "030 1234567", "+39 333 1234567", "anna@example.org"]])"
            << QStringList{"Column 1", "Column 2", "Column 3", "Column 4"} << QList<int>{0, 2, 2, 11}
            << QStringList{"Cognome=Rossi, Anna NumCasa=030 1234567 NumLavoro=+39 333 1234567 Email=anna@example.org"}
            << QStringList()
            << QStringList{"Rossi, Anna=0301234567", "Rossi, Anna (2)=+393331234567"} << u"\u201cColumn 4\u201d"_qs << QStringList();
        QTest::newRow("a postcode is named by its column")
            << R"([["Anna Rossi", "0301234567", "80331"], ["Bruno Verdi", "0612345678", "00100"]])"
            << QStringList{"Column 1", "Column 2", "Column 3"} << QList<int>{0, 2, -1}
            << QStringList{"Cognome=Anna Rossi NumCasa=0301234567", "Cognome=Bruno Verdi NumCasa=0612345678"}
            << QStringList{notTickedColumns(QStringLiteral("Anna Rossi"), {"Column 3: 80331"}),
                           notTickedColumns(QStringLiteral("Bruno Verdi"), {"Column 3: 00100"})}
            << QStringList{"Anna Rossi=0301234567", "Bruno Verdi=0612345678"} << u"\u201cColumn 3\u201d"_qs << QStringList();
        // The first number as people write it: the first row is a contact all the same.
        const struct {
            const char *row;
            const char *written;
            const char *listed;
        } carried[] = {
            {"a label", "+39 333 1234567 CELL", "+393331234567"},
            {"a bracketed label", "+44 20 7946 0000 (Home)", "+442079460000"},
            {"an extension", "030 1234567 ext. 89", "0301234567P89"},
            {"a pause", "0301234567p89", "0301234567P89"},
            {"Android's extension", "0301234567,89", "0301234567P89"},
            {"tel:", "tel:+39-333-1234567", "+393331234567"},
            {"no-break spaces", "+39\u00a0333\u00a01234567", "+393331234567"},
        };
        for (const auto &c : carried) {
            const QString written = QString::fromUtf8(c.written);
            QTest::addRow("the first number with %s", c.row)
                << QStringLiteral(R"([["Anna Rossi", "%1"], ["Bruno Verdi", "0612345678"]])").arg(written)
                << QStringList{"Column 1", "Column 2"} << QList<int>{0, 2}
                << QStringList{"Cognome=Anna Rossi NumCasa=" + written, "Cognome=Bruno Verdi NumCasa=0612345678"}
                << QStringList() << QStringList{"Anna Rossi=" + QString::fromUtf8(c.listed), "Bruno Verdi=0612345678"}
                << QString() << QStringList();
        }
        QTest::newRow("a first row ending with an empty field")
            << R"([["Anna Rossi", "0301234567", ""], ["Bruno Verdi", "0612345678", "+39 333 1234567"]])"
            << QStringList{"Column 1", "Column 2", "Column 3"} << QList<int>{0, 2, 2}
            << QStringList{"Cognome=Anna Rossi NumCasa=0301234567", "Cognome=Bruno Verdi NumCasa=0612345678 NumLavoro=+39 333 1234567"}
            << QStringList()
            << QStringList{"Anna Rossi=0301234567", "Bruno Verdi=0612345678", "Bruno Verdi (2)=+393331234567"} << QString() << QStringList();
        QTest::newRow("a title row") << R"([["Name", "Phone"], ["Anna Rossi", "0301234567"]])"
                                     << QStringList{"Name", "Phone"} << QList<int>{-1, 2}
                                     << QStringList{"Cognome=Anna Rossi NumCasa=0301234567"} << QStringList()
                                     << QStringList{"Anna Rossi=0301234567"} << QString() << QStringList();
        // A title row that ends with an empty title: the numbers a row
        // holds in that column are its own, never "no number".
        QTest::newRow("a title row ending with an empty title")
            << R"([["Name", "Phone", ""], ["Anna Rossi", "", "0301234567"], ["Bruno Verdi", "0612345678", ""]])"
            << QStringList{"Name", "Phone", ""} << QList<int>{-1, 2, 2}
            << QStringList{"Cognome=Anna Rossi NumCasa=0301234567", "Cognome=Bruno Verdi NumCasa=0612345678"}
            << QStringList()
            << QStringList{"Anna Rossi=0301234567", "Bruno Verdi=0612345678"} << QString() << QStringList();
        // The first contact is kept where it leads with eight digits that
        // are no birthday, where it has a name and an e-mail address but
        // no number, and where the rows give the number first.
        QTest::newRow("led by eight digits that are no birthday")
            << R"([["Ola Nordmann", "22012345"], ["Kari Nordmann", "23105678"]])" << QStringList{"Column 1", "Column 2"}
            << QList<int>{0, 2} << QStringList{"Cognome=Ola Nordmann NumCasa=22012345", "Cognome=Kari Nordmann NumCasa=23105678"}
            << QStringList() << QStringList{"Ola Nordmann=22012345", "Kari Nordmann=23105678"} << QString() << QStringList();
        QTest::newRow("a first row of a name and an e-mail address")
            << R"([["Anna Rossi", "anna@example.org", ""], ["Bruno Verdi", "bruno@example.org", "0612345678"]])"
            << QStringList{"Column 1", "Column 2", "Column 3"} << QList<int>{0, 11, 2}
            << QStringList{"Cognome=Anna Rossi Email=anna@example.org", "Cognome=Bruno Verdi NumCasa=0612345678 Email=bruno@example.org"}
            << QStringList() << QStringList{"Bruno Verdi=0612345678"} << u"\u201cColumn 2\u201d"_qs
            << QStringList{ImportFiles::rowWithoutNumber(QStringLiteral("Anna Rossi"), 1)};
        QTest::newRow("led by a contact of a name and a birthday, no number")
            << R"([["Anna Rossi", "", "15/04/1980"], ["Bruno Verdi", "0612345678", "03/02/1975"]])"
            << QStringList{"Column 1", "Column 2", "Column 3"} << QList<int>{0, 2, BirthdayField}
            << QStringList{"Cognome=Anna Rossi Compleanno=1980-04-15", "Cognome=Bruno Verdi NumCasa=0612345678 Compleanno=1975-02-03"}
            << QStringList() << QStringList{"Bruno Verdi=0612345678"} << u"\u201cColumn 3\u201d"_qs
            << QStringList{ImportFiles::rowWithoutNumber(QStringLiteral("Anna Rossi"), 1)};
        for (const char *number : {"22220000", "86920000"})
            QTest::addRow("led by eight digits ending in four zeros: %s", number)
                << QStringLiteral(R"([["Ola Nordmann", "%1"], ["Kari Nordmann", "23105678"]])").arg(QLatin1String(number))
                << QStringList{"Column 1", "Column 2"} << QList<int>{0, 2}
                << QStringList{u"Cognome=Ola Nordmann NumCasa="_qs + QLatin1String(number), "Cognome=Kari Nordmann NumCasa=23105678"}
                << QStringList() << QStringList{u"Ola Nordmann="_qs + QLatin1String(number), "Kari Nordmann=23105678"} << QString()
                << QStringList();
        QTest::newRow("the number first")
            << R"([["0612345678", "Anna Rossi"], ["+39 333 1234567", "Bruno Verdi"]])" << QStringList{"Column 1", "Column 2"}
            << QList<int>{2, 0} << QStringList{"Cognome=Anna Rossi NumCasa=0612345678", "Cognome=Bruno Verdi NumCasa=+39 333 1234567"}
            << QStringList() << QStringList{"Anna Rossi=0612345678", "Bruno Verdi=+393331234567"} << QString() << QStringList();
    }

    void addressBookCsvWithoutTitles()
    {
        QFETCH(QString, rows);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, fields);
        QFETCH(QStringList, contacts);
        QFETCH(QStringList, named);
        QFETCH(QStringList, phonebook);
        QFETCH(QString, unlisted);
        QFETCH(QStringList, unnumbered);
        const QString p = path("without titles.csv");
        PYTHON_WITH_OR_SKIP(python, "csv");
        QVERIFY(pythonWritesCsv(python, p, rows));
        const CsvTable table = readAddressBookCsv(p);
        QVERIFY(table.ok);
        QCOMPARE(table.titles, titles);
        const QList<int> chosen = preselectFields(table.titles, captions(), table.layout);
        QCOMPARE(chosen, fields);
        QStringList read, notTaken;
        for (const QStringList &row : table.rows)
            read << fieldsOf(contactFromCsv(row, columnFieldsOf(QList<bool>(chosen.size(), true), chosen), table.layout, &notTaken))
                        .join(u' ');
        QCOMPARE(read, contacts);
        QCOMPARE(notTaken, named);
        const PhonebookCandidates listed = readPhonebookCsv(p);
        QCOMPARE(namesOf(listed), phonebook);
        QCOMPARE(listed.notes, (unlisted.isEmpty() ? QStringList()
                                                   : QStringList{QStringLiteral("without titles.csv: the columns %1 hold no phone "
                                                                                "numbers: their values were not listed.").arg(unlisted)})
                                   + unnumbered);
    }

    // A column of phone numbers whose title no table holds is taken by its
    // values, whatever the numbers carry (an extension, a pause, a label,
    // "tel:", no-break spaces), in both imports: a value is a number when
    // the program's own cleaning reads one. A column of streets whose house
    // numbers the cleaning would read before a label stays a street.
    void numbersAreTakenWhateverTheyCarry_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("values");  // of Anna, Bruno and Carla
        QTest::addColumn<bool>("numbers");
        QTest::newRow("extensions") << "Number" << QStringList{"030 1234567 ext. 89", "0612345678 x12", "+39 02 1234567 ext 5"} << true;
        QTest::newRow("pauses") << "Numero" << QStringList{"0301234567p89", "0612345678,,12", "0612345678w1"} << true;
        QTest::newRow("labels") << u"Num\u00e9ro"_qs << QStringList{"+39 333 1234567 CELL", "0612345678 (Home)", "+44 20 7946 0000 Work"}
                                << true;
        QTest::newRow("tel: URIs") << "Number" << QStringList{"tel:+39-333-1234567", "tel:+44-20-7946-0000", "tel:+1-212-555-0100"} << true;
        QTest::newRow("no-break spaces") << "Numero" << QStringList{u"+39\u00a0333\u00a01234567"_qs, u"06\u00a01234\u00a05678"_qs,
                                                                    u"+44\u00a020\u00a07946\u00a00000"_qs}
                                         << true;
        QTest::newRow("plain numbers") << "Number" << QStringList{"030 1234567", "(06) 1234-5678", "+39 333 123 4567"} << true;
        QTest::newRow("streets") << "Indirizzo" << QStringList{"123 Main Street", "45 Oak Avenue", "7 Via Roma"} << false;
        // Codes of capitals are no numbers, though the keypad would dial
        // their letters; nor are the values written with digits in the form
        // of something else (valuesThatAreNoNumbers).
        QTest::newRow("fiscal codes") << "Codice" << QStringList{"RSSMRA80A01H501U", "VRDGPP75B12F205X", "BNCLRA90C41L219K"} << false;
        QTest::newRow("national insurance numbers") << "NINO" << QStringList{"QQ123456C", "AB987654D", "JG103759A"} << false;
        QTest::newRow("IBANs") << "Conto" << QStringList{"IT60X0542811101000000123456", "IT60 X054 2811 1010 0000 0123 456",
                                                         "GB29NWBK60161331926819"}
                               << false;
        QTest::newRow("ISBNs") << "Libro" << QStringList{"978-88-04-12345-3", "9780306406157", "979-10-6900-000-1"} << false;
        QTest::newRow("IP addresses") << "Host" << QStringList{"192.168.1.1", "10.0.0.138", "172.16.254.1"} << false;
        QTest::newRow("card numbers") << "Carta" << QStringList{"4111 1111 1111 1111", "5500 0000 0000 0004", "3782 822463 10005"}
                                      << false;
        QTest::newRow("months of a year") << "Scadenza" << QStringList{"12/2025", "03/2024", "7/1999"} << false;
        // A title no table holds that begins with a phone's word ("Handy")
        // is no phone's title: its words are matched whole.
        QTest::newRow("a title beginning with a phone word") << "Handyman" << QStringList{"Bob 12", "Tom 7", "Al 3"} << false;
        // Eight digits that would be a date only of a year to come are
        // numbers: Norwegian and Danish numbers (python3-phonenumbers
        // reads each as a valid number of both countries).
        QTest::newRow("Norwegian and Danish numbers that look like dates")
            << "Nummer" << QStringList{"22012345", "23105678", "21109876"} << true;
    }
    void numbersAreTakenWhateverTheyCarry()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, values);
        QFETCH(bool, numbers);
        const QStringList names{"Anna Rossi", "Bruno Verdi", "Carla Neri"};
        QString rows = u"["_qs + json({QStringLiteral("Name"), title});
        for (int i = 0; i < 3; ++i)
            rows += u',' + json({names[i], values[i]});
        rows += u']';
        const QString p = path("numbers.csv");
        PYTHON_WITH_OR_SKIP(python, "csv");
        QVERIFY(pythonWritesCsv(python, p, rows));
        // The phonebook lists each as the cleaning has it, and names no column.
        const PhonebookCandidates listed = readPhonebookCsv(p);
        QVERIFY(listed.ok);
        QStringList expected, notes;
        for (int i = 0; i < 3; ++i) {
            if (numbers)
                expected << names[i] + u'=' + Modulo1::CleanNumberForPhone(values[i]).number;
            else
                notes << ImportFiles::rowWithoutNumber(names[i], i + 2);
        }
        if (!numbers)
            notes.prepend(QStringLiteral("numbers.csv: the columns \u201c%1\u201d hold no phone numbers: their values were not listed.").arg(title));
        QCOMPARE(namesOf(listed), expected);
        QCOMPARE(listed.notes, notes);
        // The address book offers the column for "Tel.", and keeps the numbers as written.
        const CsvTable table = readAddressBookCsv(p);
        QVERIFY(table.ok);
        const QList<int> chosen = preselectFields(table.titles, captions(), table.layout);
        QCOMPARE(chosen, (QList<int>{-1, numbers ? 2 : -1}));
        for (int i = 0; i < 3; ++i) {
            QStringList notTaken;
            const AddressBookEntry c =
                contactFromCsv(table.rows.value(i), columnFieldsOf({true, true}, chosen), table.layout, &notTaken);
            QCOMPARE(c.NumCasa, numbers ? values[i] : QString());
            QCOMPARE(notTaken, numbers ? QStringList()
                                       : QStringList{notTickedColumns(Modulo1::DisplayNameOf(c), {title + QStringLiteral(": ") + values[i]})});
        }
    }

    // Values that are no phone numbers, though written with a number's
    // digits, and numbers that look like something else: each as the
    // column test and the title-row test read it, in the user's country,
    // and as python3-phonenumbers reads its digits (the keypad's for its
    // letters): no number the library knows, or, for the numbers, one of
    // the country.
    void valuesThatAreNoNumbers_data()
    {
        QTest::addColumn<QString>("home");    // the home prefix
        QTest::addColumn<QString>("region");  // its country, as Python names it
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("number");
        const struct {
            const char *tag;
            const char *value;
        } noNumbers[] = {
            {"an Italian fiscal code", "RSSMRA80A01H501U"}, {"a British national insurance number", "QQ123456C"},
            {"an IBAN", "IT60X0542811101000000123456"},    {"an IBAN in groups", "IT60 X054 2811 1010 0000 0123 456"},
            {"an ISBN", "978-88-04-12345-3"},              {"an IP address", "192.168.1.1"},
            {"a card number", "4111 1111 1111 1111"},      {"an American Express card", "3782 822463 10005"},
            {"a postcode and a city", "00187 Roma"},       {"a month of a year", "12/2025"},
        };
        for (const auto &[home, region] : {std::pair{"", ""}, std::pair{"+39", "IT"}, std::pair{"+44", "GB"}})
            for (const auto &n : noNumbers)
                QTest::addRow("%s, home %s", n.tag, *region ? region : "none") << home << region << n.value << false;
        // A French social security number, its key right, in groups or not.
        for (const auto &[home, region] : {std::pair{"", ""}, std::pair{"+33", "FR"}, std::pair{"+49", "DE"}, std::pair{"+43", "AT"},
                                           std::pair{"+44", "GB"}, std::pair{"+39", "IT"}})
            for (const char *nir : {"1 85 05 78 006 084 91", "288119234567803", "1 92 01 75 056 123 69"})
                QTest::addRow("a French social security number %s, home %s", nir, *region ? region : "none") << home << region << nir << false;
        // Numbers as people write them stay numbers.
        const struct {
            const char *home;
            const char *region;
            const char *value;
        } numbers[] = {
            {"", "", "+39 333 1234567"},      {"", "", "030 1234567 ext. 89"}, {"", "", "+39 333 1234567 CELL"},
            {"+39", "IT", "0800-FLOWERS"},    {"+39", "IT", "06 1234 5678"},   {"+44", "GB", "020 7946 0000"},
            {"+47", "NO", "22 01 23 45"},     {"+47", "NO", "22012345"},       {"+45", "DK", "23105678"},
            // A date of a life that is a number of the user's country: a number first.
            {"+47", "NO", "22041980"},
            {"", "", "tel:+1-212-555-0100"},  {"+1", "US", "(212) 555-0100"}, {"+49", "DE", "030/1234567"},
            {"+33", "FR", "01.42.68.53.00"},  {"+43", "AT", "01/2025"},
        };
        for (const auto &n : numbers)
            QTest::addRow("%s, home %s", n.value, *n.region ? n.region : "none") << n.home << n.region << n.value << true;
        // The forms people commonly write in several countries, each read
        // with no home country and with its own.
        const struct {
            const char *home;
            const char *region;
            std::initializer_list<const char *> values;
        } common[] = {
            {"+39", "IT", {"+39 06 6982 1234", "06/69821234", "06-6982-1234", "333 123 4567", "333-1234567", "+39 333.123.4567",
                           "0039 333 1234567", "(06) 6982 1234", "+39 (0)6 6982 1234"}},
            {"+49", "DE", {"+49 30 12345678", "030 12345678", "030/123456-78", "0171 1234567", "+49 (0)171 1234567", "0049 171 1234567"}},
            {"+33", "FR", {"01 42 68 53 00", "+33 1 42 68 53 00", "06.12.34.56.78", "+33 (0)6 12 34 56 78"}},
            {"+44", "GB", {"+44 20 7946 0000", "07700 900123", "(020) 7946 0000", "+44 (0)7700 900123"}},
            {"+1", "US", {"(212) 736-5000", "212-736-5000", "212.736.5000", "+1 212 736 5000", "1-800-225-5288", "+1 (212) 736-5000"}},
            {"+34", "ES", {"+34 912 345 678", "912 34 56 78"}},
            {"+31", "NL", {"+31 20 123 4567", "06-12345678"}},
            {"+41", "CH", {"044 668 18 00", "+41 44 668 18 00"}},
            {"+43", "AT", {"+43 1 234567", "0664 1234567"}},
            {"+47", "NO", {"+47 912 34 567", "912 34 567"}},
            {"+45", "DK", {"32 14 56 78", "+45 32 14 56 78"}},
        };
        for (const auto &c : common) {
            for (const char *value : c.values) {
                QTest::addRow("%s, home %s", value, c.region) << c.home << c.region << value << true;
                QTest::addRow("%s, home none", value) << "" << "" << value << true;
            }
        }
        // Birthdays as people write them stay dates.
        for (const char *date : {"15.04.1980", "04/15/1980", "15/04/1980", "1980-04-15", "19800415", "15041980", "15-04-1980", "4/5/1980"})
            QTest::addRow("the birthday %s", date) << "" << "" << date << false;
    }
    void valuesThatAreNoNumbers()
    {
        QFETCH(QString, home);
        QFETCH(QString, region);
        QFETCH(QString, value);
        QFETCH(bool, number);
        HomePrefix = home;
        const auto noHome = qScopeGuard([] { HomePrefix.clear(); });
        QCOMPARE(readsAsPhoneNumber(value), number);
        // A first row holding it is a contact's, else titles; a birthday is
        // a contact's too.
        const bool birthday = QByteArray(QTest::currentDataTag()).startsWith("the birthday");
        QCOMPARE(isTitleRow({QStringLiteral("Anna Rossi"), value}), !number && !birthday);
        PYTHON_WITH_OR_SKIP(python, "phonenumbers");
        const QJsonArray answers = TestSupport::phoneNumbersOfPython(python, QJsonArray{QJsonArray{region, value}});
        QCOMPARE(answers.size(), 1);
        const QJsonObject read = answers.at(0).toObject();
        // (A value with a label left out, or written with blanks: the
        // number before them; a national number with no home country: of
        // no country the library can know.)
        if (!number || (!value.contains(u' ') && !value.contains(u':') && (!region.isEmpty() || value.startsWith(u'+'))))
            QCOMPARE(read.value(u"known").toBool(), number);
    }

    // Codes of letters and digits are no phone values in any of five
    // homes, whatever the library reads in their keypad's digits; the
    // vanity numbers and the common number forms of those homes are.
    void codesAreNoPhoneValues_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("number");
        for (const CodesBesideNumbers::Home &home : CodesBesideNumbers::homes())
            for (const CodesBesideNumbers::Code &code : CodesBesideNumbers::codes())
                QTest::addRow("%s, %s", code.kind, qPrintable(home.region)) << home.prefix << code.written << false;
        for (const CodesBesideNumbers::Vanity &row : CodesBesideNumbers::vanityNumbers())
            QTest::addRow("%s, %s", qPrintable(row.written), qPrintable(row.home)) << row.home << row.written << true;
        for (const CodesBesideNumbers::Common &row : CodesBesideNumbers::commonNumbers())
            QTest::addRow("%s, %s", qPrintable(row.written), qPrintable(row.home)) << row.home << row.written << true;
    }
    void codesAreNoPhoneValues()
    {
        QFETCH(QString, home);
        QFETCH(QString, value);
        QFETCH(bool, number);
        HomePrefix = home;
        const auto noHome = qScopeGuard([] { HomePrefix.clear(); });
        QCOMPARE(readsAsPhoneNumber(value), number);
        QCOMPARE(isTitleRow({QStringLiteral("Anna Schmidt"), value}), !number);
    }

    // A column of codes before the phone column, in five homes: the
    // address book never offers it for "Tel.", which the phone column
    // takes, and tells the codes as taken by no field; the
    // phonebook lists the phone numbers alone, no code as a second entry.
    // A code the user puts into "Tel." all the same is refused, and told why.
    void codeColumnsAreNoPhoneColumns_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("codes");  // of Anna, Bruno and Carla
        const struct {
            const char *title;
            QStringList codes;
        } columns[] = {
            {"Steuernummer", {"ABC1234DEF", "DE123456789", "St.-Nr. 181/815/08155"}},
            {"Kennzeichen", {"B-AB 1234", "M-XY 987", "AB-123-CD"}},
            {"NI number", {"AB123456C", "QQ 12 34 56 C", "JG103759A"}},
            {"Zone", {"SW1A 1AA", "M1 1AE", "B33 8TH"}},
            {"Kundennummer", {"CUS-10023", "INV-12345", "ORD-2024-12345"}},
            {"NIE", {"X1234567L", "Y7654321G", "B12345678"}},
        };
        for (const CodesBesideNumbers::Home &home : CodesBesideNumbers::homes())
            for (const auto &column : columns)
                QTest::addRow("%s, %s", column.title, qPrintable(home.region)) << home.prefix << column.title << column.codes;
    }
    void codeColumnsAreNoPhoneColumns()
    {
        QFETCH(QString, home);
        QFETCH(QString, title);
        QFETCH(QStringList, codes);
        HomePrefix = home;
        const auto noHome = qScopeGuard([] { HomePrefix.clear(); });
        const QStringList names{"Anna Schmidt", "Bruno Weber", "Carla Neri"};
        const QStringList phones{"+49 30 1234567", "0612 345678", "+44 20 7946 0000"};
        QString rows = u"["_qs + json({QStringLiteral("Name"), title, QStringLiteral("Telefon")});
        for (int i = 0; i < 3; ++i)
            rows += u',' + json({names[i], codes[i], phones[i]});
        rows += u']';
        const QString p = path("codes.csv");
        PYTHON_WITH_OR_SKIP(python, "csv");
        QVERIFY(pythonWritesCsv(python, p, rows));
        const PhonebookCandidates listed = readPhonebookCsv(p);
        QVERIFY(listed.ok);
        QStringList expected;
        for (int i = 0; i < 3; ++i)
            expected << names[i] + u'=' + Modulo1::CleanNumberForPhone(phones[i]).number;
        QCOMPARE(namesOf(listed), expected);
        QCOMPARE(listed.notes, QStringList());
        const CsvTable table = readAddressBookCsv(p);
        QVERIFY(table.ok);
        const QList<int> chosen = preselectFields(table.titles, captions(), table.layout);
        QCOMPARE(chosen, (QList<int>{-1, -1, 2}));
        for (int i = 0; i < 3; ++i) {
            QStringList notTaken;
            AddressBookEntry c = contactFromCsv(table.rows.value(i), columnFieldsOf({true, true, true}, chosen), table.layout, &notTaken);
            QCOMPARE(c.NumCasa, phones[i]);
            QCOMPARE(notTaken, QStringList{CardFields::notTakenFields(Modulo1::DisplayNameOf(c), {title + QStringLiteral(": ") + codes[i]})});
            // Put into "Tel." by the user: refused, and told why.
            notTaken.clear();
            c = contactFromCsv(table.rows.value(i), columnFieldsOf({true, true, true}, {-1, 2, -1}), table.layout, &notTaken);
            QCOMPARE(c.NumCasa, codes[i]);
            const CardNumbers::Told told = CardNumbers::clean(c, false);
            QCOMPARE(told.refusals, QStringList{CardNumbers::line(Txt(FirstFieldCaption + 2), CodesBesideNumbers::codeRefusal)});
        }
    }

    // Titles are matched as words: Google's export names its phonetic
    // names ("Phonetic First Name"), which are no phone columns; each
    // phone column of its own is read by its type.
    void googlePhoneticNamesAreNoNumbers()
    {
        const QStringList titles{"First Name", "Middle Name", "Last Name", "Phonetic First Name", "Phonetic Middle Name",
                                 "Phonetic Last Name", "Name Prefix", "Name Suffix", "Nickname", "File As",
                                 "Organization Name", "Organization Title", "Organization Department", "Birthday", "Notes",
                                 "Photo", "Labels", "E-mail 1 - Label", "E-mail 1 - Value", "Phone 1 - Label",
                                 "Phone 1 - Value", "Phone 2 - Label", "Phone 2 - Value"};
        const QStringList siobhan{"Siobhan", "", "O'Brien", "Shivawn", "", "Oh Bry-en", "", "", "", "", "", "", "", "", "", "",
                                  "* myContacts", "* Home", "siobhan@example.ie", "Mobile", "+353 87 123 4567", "Work",
                                  "+353 1 234 5678"};
        const QString p = path("google phonetic.csv");
        PYTHON_WITH_OR_SKIP(python, "csv");
        QVERIFY(pythonWritesCsv(python, p, u"["_qs + json(titles) + u',' + json(siobhan) + u']'));
        const PhonebookCandidates listed = readPhonebookCsv(p);
        QCOMPARE(namesOf(listed), (QStringList{"Siobhan O'Brien=+353871234567", "Siobhan O'Brien (2)=+35312345678"}));
        QVERIFY(listed.notes.isEmpty());
        PhoneModel = 22;  // S65
        const CsvTable table = readAddressBookCsv(p);
        QVERIFY(table.layout.contactProgram);
        const QList<int> chosen = preselectFields(table.titles, captions(), table.layout);
        for (const int phonetic : {3, 4, 5})
            QCOMPARE(chosen[phonetic], -1);
        QStringList notTaken;
        AddressBookEntry c = contactFromCsv(table.rows.value(0), columnFieldsOf(QList<bool>(chosen.size(), true), chosen),
                                            table.layout, &notTaken);
        QCOMPARE(fieldsOf(c), (QStringList{"Cognome=O'Brien", "Nome=Siobhan", "NumLavoro=+353 1 234 5678",
                                           "NumCell=+353 87 123 4567", "Email=siobhan@example.ie"}));
        // Nothing no phone dials: the contact starts ticked.
        QVERIFY(CardNumbers::clean(c, false).refusals.isEmpty());
        QCOMPARE(notTaken, QStringList{CardFields::notTakenFields(QStringLiteral("O'Brien Siobhan"),
                                                                  {"Phonetic First Name: Shivawn", "Phonetic Last Name: Oh Bry-en"})});
    }

    // The titles of Outlook's exports in Italian (its home and business
    // numbers "Abitazione" and "Ufficio", its English "Notes" and "ISDN"),
    // German ("Weiteres Telefon", "Autotelefon") and older French ("Pays
    // (bureau)"), and the titles of a mobile ("Mobile", "Cell", "Handy"),
    // into an S65: each number to the field of its kind, a number of no kind
    // where one goes (Tel., Tel. Office, the mobile field for a mobile line),
    // told there by its column's title, or, where no field is left, told as
    // not taken, by its title too; the country to its field, the birthday in
    // the titles' order of day and month.
    void titlesOfEachLanguage_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<QStringList>("contact");
        QTest::addColumn<QStringList>("told");
        const int B = BirthdayField;
        QTest::newRow("Outlook in Italian")
            << "cp1252"
            << QStringList{"Nome", "Cognome", "Fax (uff.)", "Ufficio", "Ufficio 2", "Telefono auto", "Abitazione", "ISDN",
                           "Cellulare", "Altro telefono", "Compleanno", "Notes"}
            << QStringList{"Giulia", "Conti", "02 8765 4322", "02 8765 4321", "", "", "06 1234 5678", "", "+39 345 678 9012",
                           "+39 06 5555 4444", "04/05/1980", "Cliente storica"}
            << QList<int>{1, 0, 5, 3, 3, 2, 2, 2, 4, 2, B, -1}
            << QStringList{"Cognome=Conti", "Nome=Giulia", "NumCasa=06 1234 5678", "NumLavoro=02 8765 4321",
                           "NumCell=+39 345 678 9012", "NumFax=02 8765 4322", "Compleanno=1980-05-04"}
            << QStringList{CardFields::notTakenNumber(QStringLiteral("Conti Giulia"),
                                                      {"+39 06 5555 4444", {"Tel.", "Tel. Office", "Tel. Mobile"}, "Altro telefono"}),
                           CardFields::notTakenFields(QStringLiteral("Conti Giulia"), {"Note: Cliente storica"})};
        QTest::newRow("Outlook in German")
            << "cp1252"
            << QStringList{"Vorname", "Nachname", u"Telefon gesch\u00e4ftlich"_qs, "Autotelefon", "Telefon privat",
                           "Mobiltelefon", "Weiteres Telefon", "Geburtstag"}
            << QStringList{"Hans", u"M\u00fcller"_qs, "+49 89 1234567", "+49 171 7654321", "089 7654321", "", "+49 89 5555555",
                           "15.04.1980"}
            << QList<int>{1, 0, 3, 2, 2, 4, 2, B}
            << QStringList{u"Cognome=M\u00fcller"_qs, "Nome=Hans", "NumCasa=089 7654321", "NumLavoro=+49 89 1234567",
                           "NumCell=+49 171 7654321", "Compleanno=1980-04-15"}
            << QStringList{CardFields::notTakenNumber(u"M\u00fcller Hans"_qs,
                                                      {"+49 89 5555555", {"Tel.", "Tel. Office", "Tel. Mobile"}, "Weiteres Telefon"}),
                           CardFields::storedAsAnotherKind(u"M\u00fcller Hans"_qs, {"+49 171 7654321", "Autotelefon", "Tel. Mobile"})};
        QTest::newRow("Outlook in German, no home number column: each number of no kind where one goes")
            << "cp1252" << QStringList{"Vorname", "Nachname", "Weiteres Telefon", "Autotelefon"}
            << QStringList{"Hans", u"M\u00fcller"_qs, "+49 89 5555555", "+49 171 7654321"} << QList<int>{1, 0, 2, 2}
            << QStringList{u"Cognome=M\u00fcller"_qs, "Nome=Hans", "NumCasa=+49 89 5555555", "NumLavoro=+49 171 7654321"}
            << QStringList{CardFields::storedAsAnotherKind(u"M\u00fcller Hans"_qs, {"+49 89 5555555", "Weiteres Telefon", "Tel."}),
                           CardFields::storedAsAnotherKind(u"M\u00fcller Hans"_qs, {"+49 171 7654321", "Autotelefon", "Tel. Office"})};
        QTest::newRow("Outlook's older French export")
            << "cp1252"
            << QStringList{u"Pr\u00e9nom"_qs, "Nom", "Rue (bureau)", "Ville (bureau)", "Code postal (bureau)", "Pays (bureau)",
                           u"T\u00e9l\u00e9phone (bureau)"_qs}
            << QStringList{u"Am\u00e9lie"_qs, u"Lef\u00e8vre"_qs, "12 rue de la Paix", "Paris", "75002", "France", "+33 1 44 55 66 77"}
            << QList<int>{1, 0, 6, 7, 8, 9, 3}
            << QStringList{u"Cognome=Lef\u00e8vre"_qs, u"Nome=Am\u00e9lie"_qs, "NumLavoro=+33 1 44 55 66 77", "Via=12 rue de la Paix",
                           "Citta=Paris", "CAP=75002", "Stato=France"}
            << QStringList();
        // What Outlook writes for "none" in each language (a normal
        // priority, not private, an unspecified gender, the e-mail type
        // "SMTP") says nothing of the contact: nothing of it is told.
        // A value that says something is.
        QTest::newRow("Outlook's defaults in Italian")
            << "cp1252"
            << QStringList{"Nome", "Cognome", "Cellulare", u"Priorit\u00e0"_qs, "Privato", "Riservatezza", "Sesso",
                           "Tipo posta elettronica", "Indirizzo posta elettronica"}
            << QStringList{"Giulia", "Conti", "+39 345 678 9012", "Normale", "Disattivato", "Normale", "Non specificato", "SMTP",
                           "giulia@example.it"}
            << QList<int>{1, 0, 4, -1, -1, -1, -1, -1, 11}
            << QStringList{"Cognome=Conti", "Nome=Giulia", "NumCell=+39 345 678 9012", "Email=giulia@example.it"}
            << QStringList();
        QTest::newRow("Outlook's defaults in French")
            << "cp1252"
            << QStringList{u"Pr\u00e9nom"_qs, "Nom", u"T\u00e9l. mobile"_qs, u"Priorit\u00e9"_qs, u"Priv\u00e9"_qs,
                           u"Crit\u00e8re de diffusion"_qs, "Sexe", "Type de messagerie", "Adresse de messagerie"}
            << QStringList{u"Am\u00e9lie"_qs, u"Lef\u00e8vre"_qs, "+33 6 12 34 56 78", "Normale", u"D\u00e9sactiv\u00e9"_qs, "Normal",
                           u"Non sp\u00e9cifi\u00e9"_qs, "SMTP", "amelie@example.fr"}
            << QList<int>{1, 0, 4, -1, -1, -1, -1, -1, 11}
            << QStringList{u"Cognome=Lef\u00e8vre"_qs, u"Nome=Am\u00e9lie"_qs, "NumCell=+33 6 12 34 56 78", "Email=amelie@example.fr"}
            << QStringList();
        QTest::newRow("Outlook's defaults in German")
            << "cp1252"
            << QStringList{"Vorname", "Nachname", "Mobiltelefon", u"Priorit\u00e4t"_qs, "Privat", "Vertraulichkeit", "Geschlecht",
                           "E-Mail-Typ", "E-Mail-Adresse"}
            << QStringList{"Hans", u"M\u00fcller"_qs, "+49 171 7654321", "Normal", "Aus", "Normal", "Nicht angegeben", "SMTP",
                           "hans@example.de"}
            << QList<int>{1, 0, 4, -1, -1, -1, -1, -1, 11}
            << QStringList{u"Cognome=M\u00fcller"_qs, "Nome=Hans", "NumCell=+49 171 7654321", "Email=hans@example.de"}
            << QStringList();
        QTest::newRow("Outlook's defaults in English")
            << "cp1252"
            << QStringList{"First Name", "Last Name", "Mobile Phone", "Priority", "Private", "Sensitivity", "Gender", "E-mail Type",
                           "E-mail Address"}
            << QStringList{"Anna", "Smith", "+44 7700 900123", "Normal", "False", "Normal", "Unspecified", "SMTP", "anna@example.org"}
            << QList<int>{1, 0, 4, -1, -1, -1, -1, -1, 11}
            << QStringList{"Cognome=Smith", "Nome=Anna", "NumCell=+44 7700 900123", "Email=anna@example.org"}
            << QStringList();
        QTest::newRow("Outlook in Italian, a gender given")
            << "cp1252" << QStringList{"Nome", "Cognome", "Cellulare", "Sesso", "Tipo posta elettronica"}
            << QStringList{"Giulia", "Conti", "+39 345 678 9012", "Femminile", "EX"} << QList<int>{1, 0, 4, -1, -1}
            << QStringList{"Cognome=Conti", "Nome=Giulia", "NumCell=+39 345 678 9012"}
            << QStringList{CardFields::notTakenFields(QStringLiteral("Conti Giulia"), {"Sesso: Femminile", "Tipo posta elettronica: EX"})};
        // A plain file's columns of numbers named by their kind alone.
        QTest::newRow("Home, Work and Mobile")
            << "utf-8" << QStringList{"Name", "Home", "Work", "Mobile"}
            << QStringList{"Anna Rossi", "06 1234 5678", "02 8765 4321", "+39 333 1234567"} << QList<int>{-1, 2, 3, 4}
            << QStringList{"Cognome=Anna Rossi", "NumCasa=06 1234 5678", "NumLavoro=02 8765 4321", "NumCell=+39 333 1234567"}
            << QStringList();
        QTest::newRow("two phones of no kind: Tel., then Tel. Office, told by no kind of their own")
            << "utf-8" << QStringList{"Name", "Phone 1", "Phone 2"} << QStringList{"Anna Rossi", "06 1234 5678", "02 8765 4321"}
            << QList<int>{-1, 2, 2} << QStringList{"Cognome=Anna Rossi", "NumCasa=06 1234 5678", "NumLavoro=02 8765 4321"}
            << QStringList();
        for (const char *mobile : {"Mobile", "Cell", "Handy", "Mobile Phone 2"})
            QTest::addRow("a title of a mobile: %s", mobile)
                << "utf-8" << QStringList{"Name", QString::fromLatin1(mobile)} << QStringList{"Anna Rossi", "+39 333 1234567"}
                << QList<int>{-1, 4} << QStringList{"Cognome=Anna Rossi", "NumCell=+39 333 1234567"} << QStringList();
    }
    void titlesOfEachLanguage()
    {
        QFETCH(QString, encoding);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, row);
        QFETCH(QList<int>, fields);
        QFETCH(QStringList, contact);
        QFETCH(QStringList, told);
        const QString p = path("titles.csv");
        PYTHON_WITH_OR_SKIP(python, "csv");
        QVERIFY(pythonWritesCsv(python, p, u"["_qs + json(titles) + u',' + json(row) + u']', encoding));
        PhoneModel = 22;  // S65: its contacts keep a birthday
        const CsvTable table = readAddressBookCsv(p);
        QVERIFY(table.ok);
        QCOMPARE(table.titles, titles);
        const QList<int> chosen = preselectFields(table.titles, offeredFieldCaptions(), table.layout);
        QCOMPARE(chosen, fields);
        QStringList notTaken;
        AddressBookEntry c = contactFromCsv(table.rows.value(0), columnFieldsOf(QList<bool>(chosen.size(), true), chosen),
                                            table.layout, &notTaken);
        keepWhatTheModelKeeps(c, true, Modulo1::DisplayNameOf(c), notTaken);
        QCOMPARE(fieldsOf(c), contact);
        QCOMPARE(notTaken, told);
    }

    // The numbers of phone columns of no kind ("Telefono auto", "Altro
    // telefono") go where a number of no kind goes, and are told in the
    // user's language by their columns' titles: where one went, and that
    // the other found no field of its kind free.
    void columnOfNoKindToldInEachLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("Italian") << int(StringTable::Italian)
                                 << QStringList{u"Conti Giulia: il numero +39 06 5555 3333 (Altro telefono) non \u00e8 stato preso: "
                                                "i campi del contatto per un numero del suo tipo (Tel., Tel. ufficio, Cellulare) "
                                                "sono occupati."_qs,
                                                u"Conti Giulia: il numero +39 06 5555 4444 (Telefono auto) \u00e8 stato messo come "
                                                "\"Tel. ufficio\"."_qs};
        QTest::newRow("English") << int(StringTable::English)
                                 << QStringList{u"Conti Giulia: the number +39 06 5555 3333 (Altro telefono) was not taken: the "
                                                "contact's fields for a number of its kind (Tel., Tel. Office, Tel. Mobile) are taken."_qs,
                                                u"Conti Giulia: the number +39 06 5555 4444 (Telefono auto) was stored as "
                                                "\"Tel. Office\"."_qs};
        QTest::newRow("French") << int(StringTable::French)
                                << QStringList{u"Conti Giulia : le num\u00e9ro +39 06 5555 3333 (Altro telefono) n'a pas \u00e9t\u00e9 "
                                               "repris : les champs du contact pour un num\u00e9ro de ce type (T\u00e9l., T\u00e9l. "
                                               "bureau, T\u00e9l. portable) sont occup\u00e9s."_qs,
                                               u"Conti Giulia : le num\u00e9ro +39 06 5555 4444 (Telefono auto) a \u00e9t\u00e9 "
                                               "enregistr\u00e9 comme \u00ab T\u00e9l. bureau \u00bb."_qs};
        QTest::newRow("German") << int(StringTable::German)
                                << QStringList{u"Conti Giulia: Die Nummer +39 06 5555 3333 (Altro telefono) wurde nicht "
                                               "\u00fcbernommen: Die Felder des Kontakts f\u00fcr eine Nummer dieser Art (Tel., "
                                               "Tel. B\u00fcro, Tel. Mobil) sind belegt."_qs,
                                               u"Conti Giulia: Die Nummer +39 06 5555 4444 (Telefono auto) wurde als \u201eTel. "
                                               "B\u00fcro\u201c gespeichert."_qs};
    }
    void columnOfNoKindToldInEachLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, told);
        LangBase = StringTable::BaseOf(language);
        const auto english = qScopeGuard([] { LangBase = StringTable::BaseOf(StringTable::English); });
        const QString p = path("auto.csv");
        PYTHON_WITH_OR_SKIP(python, "csv");
        QVERIFY(pythonWritesCsv(python, p,
                                QStringLiteral(R"([["Nome", "Cognome", "Cellulare", "Abitazione", "Telefono auto", "Altro telefono"], )"
                                               R"(["Giulia", "Conti", "+39 345 678 9012", "06 1234 5678", "+39 06 5555 4444", )"
                                               R"("+39 06 5555 3333"]])"),
                                QStringLiteral("cp1252")));
        const CsvTable table = readAddressBookCsv(p);
        QVERIFY(table.ok);
        const QList<int> chosen = preselectFields(table.titles, offeredFieldCaptions(), table.layout);
        QCOMPARE(chosen, (QList<int>{1, 0, 4, 2, 2, 2}));
        QStringList notTaken;
        const AddressBookEntry c = contactFromCsv(table.rows.value(0), columnFieldsOf(QList<bool>(chosen.size(), true), chosen),
                                                  table.layout, &notTaken);
        QCOMPARE(fieldsOf(c), (QStringList{"Cognome=Conti", "Nome=Giulia", "NumCasa=06 1234 5678", "NumLavoro=+39 06 5555 4444",
                                           "NumCell=+39 345 678 9012"}));
        QCOMPARE(notTaken, told);
    }

    // A CSV file is read in time linear in its size, in both imports:
    // many titles over short rows (each row's fields are looked at, not
    // every title for every row), and a file of empty records (kept
    // nowhere). Eight times the file may cost at most 8^1.5 = 22.6 times as
    // much; a reader that looks at every column of every row costs 64.
    void csvReadInTimeLinearInItsSize_data()
    {
        QTest::addColumn<int>("titles");   // of the smaller file
        QTest::addColumn<int>("rows");
        QTest::addColumn<QByteArray>("row");
        QTest::newRow("many titles, rows of two fields") << 250 << 8000 << QByteArray("Anna Rossi,0301234567\r\n");
        QTest::newRow("empty records") << 2 << 60000 << QByteArray(",\r\n");
        QTest::newRow("blank lines") << 2 << 60000 << QByteArray("\r\n");
    }
    void csvReadInTimeLinearInItsSize()
    {
        QFETCH(int, titles);
        QFETCH(int, rows);
        QFETCH(QByteArray, row);
        constexpr int Times = 8;
        QString paths[2];
        for (const int times : {1, Times}) {
            // "Name" and empty titles, as a spreadsheet pads its first row.
            QByteArray bytes = "Name" + QByteArray(titles * times - 1, ',') + "\r\n";
            bytes += row.repeated(rows * times);
            paths[times > 1] = file(QStringLiteral("linear%1.csv").arg(times), bytes);
        }
        qsizetype listed[2] = {};
        const auto read = [&paths, &listed](int k) {
            const PhonebookCandidates c = readPhonebookCsv(paths[k]);
            const CsvTable t = readAddressBookCsv(paths[k]);
            listed[k] = c.rows.size() + t.rows.size();
        };
        const LinearTime::Costs costs = LinearTime::measure(Times, [&] { read(0); }, [&] { read(1); });
        QVERIFY2(costs.linear(), qPrintable(costs.figures()));
        qInfo().noquote() << costs.figures();
        // Every row was read.
        QCOMPARE(listed[1], Times * listed[0]);
    }

    // The birthdays of one CSV file are read in one order of day and month:
    // the one its rows allow when they agree, else the titles' language's
    // (English month first, German day first); a dotted date is day first.
    // A file where nothing decides names itself with each birthday it
    // could not read.
    void csvBirthdaysInTheFileOrder_data()
    {
        QTest::addColumn<QString>("titles");       // of the name, the number and the birthday
        QTest::addColumn<QStringList>("written");  // the birthdays, one contact each
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<QStringList>("told");     // by the birthday not read
        const QString english = QStringLiteral("Name,Mobile Phone,Birthday");
        const QString german = QStringLiteral("Anzeigename,Mobiltelefon,Geburtstag");
        QTest::newRow("a row that can only be day first decides") << english << QStringList{"04/05/1980", "25/12/1975"}
                                                                  << QStringList{"1980-05-04", "1975-12-25"} << QStringList();
        QTest::newRow("nothing decides: English titles, month first")
            << english << QStringList{"04/05/1980", "4/15/1980"} << QStringList{"1980-04-05", "1980-04-15"} << QStringList();
        QTest::newRow("nothing decides: German titles, day first")
            << german << QStringList{"04/05/1980", "4/5/1980"} << QStringList{"1980-05-04", "1980-05-04"} << QStringList();
        QTest::newRow("month first over German titles")
            << german << QStringList{"12/25/1975", "04/05/1980"} << QStringList{"1975-12-25", "1980-04-05"} << QStringList();
        QTest::newRow("a dotted date is day first") << english << QStringList{"05.04.1980", "4/15/1980"}
                                                    << QStringList{"1980-04-05", "1980-04-15"} << QStringList();
        QTest::newRow("titles of no one language") << QStringLiteral("Name,Telefon,Birthday") << QStringList{"04/05/1980", "07/07/1977"}
                                                   << QStringList{QString(), "1977-07-07"} << QStringList{"04/05/1980"};
        // An ISO date is read year first, and tells nothing of the others.
        QTest::newRow("an ISO basic date decides nothing") << english << QStringList{"20100315", "04/05/1980", "07/08/1977"}
                                                         << QStringList{"2010-03-15", "1980-04-05", "1977-07-08"} << QStringList();
        // Outlook's Italian export keeps "Notes" and "ISDN" in English:
        // the titles are still Italian ones, day first.
        QTest::newRow("Italian titles with the English Notes and ISDN")
            << QStringLiteral("Nome,Cellulare,Compleanno,Notes,ISDN") << QStringList{"04/05/1980", "07/08/1977"}
            << QStringList{"1980-05-04", "1977-08-07"} << QStringList();
        // Italian titles beside one the tables know only in English, French
        // and German ("Pager"): the titles of one language decide.
        QTest::newRow("Italian titles beside Pager")
            << QStringLiteral("Nome,Cellulare,Compleanno,Pager") << QStringList{"04/05/1980", "07/08/1977"}
            << QStringList{"1980-05-04", "1977-08-07"} << QStringList();
        QTest::newRow("rows that disagree") << english << QStringList{"25/12/1975", "12/25/1975", "04/05/1980"}
                                            << QStringList{"1975-12-25", "1975-12-25", QString()} << QStringList{"04/05/1980"};
    }
    void csvBirthdaysInTheFileOrder()
    {
        QFETCH(QString, titles);
        QFETCH(QStringList, written);
        QFETCH(QStringList, read);
        QFETCH(QStringList, told);
        QByteArray bytes = titles.toUtf8() + "\r\n";
        for (qsizetype i = 0; i < written.size(); ++i)
            bytes += "P" + QByteArray::number(i) + ",333123456" + QByteArray::number(i) + "," + written[i].toUtf8() + "\r\n";
        const QString p = file(QStringLiteral("birthdays.csv"), bytes);
        const CsvTable table = readAddressBookCsv(p);
        QVERIFY(table.layout.contactProgram);
        const QList<int> fields = columnFieldsOf(QList<bool>(table.titles.size(), true),
                                                 preselectFields(table.titles, captions(), table.layout));
        QStringList birthdays, notTaken, expected;
        for (const QStringList &row : table.rows)
            birthdays << contactFromCsv(row, fields, table.layout, &notTaken).Compleanno;
        QCOMPARE(birthdays, read);
        for (const QString &date : told)
            expected << CardFields::birthdayNotTaken(QStringLiteral("P%1").arg(written.indexOf(date)), date,
                                                     {CardFields::WrittenBirthday::Kind::EitherOrder, {}},
                                                     QStringLiteral("birthdays.csv"));
        QCOMPARE(notTaken, expected);
        if (!told.isEmpty())
            QCOMPARE(notTaken.first(), QStringLiteral("P%1: the birthday %2 was not taken: birthdays.csv does not tell whether "
                                                      "its dates write the day or the month first.")
                                           .arg(written.indexOf(told.first())).arg(told.first()));
    }

    // A birthday that is no day of the calendar, or of a year of two
    // digits, is told as what it is, from every kind of file; one without
    // its year as one without its year, one either order reads with the
    // file that does not tell. Thunderbird's year, month and day apart (its
    // LDIF written without leading zeros) are told as one date. A card's or
    // a record's date that only one order reads is taken.
    void birthdaysThatAreNoDate_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("read");  // the date taken, for the forms that are one
        const QString noSuchDay = QStringLiteral("there is no such day.");
        const QString twoDigits = QStringLiteral("its year has only two digits, which do not tell the century.");
        QTest::newRow("CSV, 30 February") << "csv" << "2/30/1980" << noSuchDay << QString();
        QTest::newRow("CSV, 31 April") << "csv" << "31/04/1990" << noSuchDay << QString();
        QTest::newRow("CSV, a two-digit year") << "csv" << "4/15/80" << twoDigits << QString();
        QTest::newRow("CSV, no date") << "csv" << "soon" << "it is not a date." << QString();
        // A birthday lies in the past, within a life.
        const QString notInALife = QStringLiteral("a date after today, or more than 130 years ago, cannot be a birthday.");
        QTest::newRow("CSV, a day to come") << "csv" << "22/01/2345" << notInALife << QString();
        QTest::newRow("CSV, longer ago than a life") << "csv" << "15/04/1850" << notInALife << QString();
        QTest::newRow("CSV, Outlook's date of none") << "csv" << "1/1/4501" << notInALife << QString();
        QTest::newRow("vCard BDAY of a day to come") << "vcard" << "2345-01-22" << notInALife << QString();
        QTest::newRow("LDIF birthDate of a day to come") << "ldif" << "23450122" << notInALife << QString();
        QTest::newRow("LDIF, birthDate") << "ldif" << "1980-02-30" << noSuchDay << QString();
        QTest::newRow("LDIF, Thunderbird's three") << "thunderbird" << "1980-02-30" << noSuchDay << QString();
        QTest::newRow("LDIF, Thunderbird's two-digit year") << "thunderbird" << "80-04-15" << twoDigits << QString();
        QTest::newRow("LDIF, Thunderbird's two-digit year, one-digit month and day") << "thunderbird" << "80-04-05" << twoDigits << QString();
        QTest::newRow("LDIF, Thunderbird's two-digit year, no such day") << "thunderbird" << "80-02-30" << noSuchDay << QString();
        QTest::newRow("LDIF, birthDate of a two-digit year") << "ldif" << "80-04-15" << twoDigits << QString();
        QTest::newRow("CSV, Thunderbird's two-digit year") << "thunderbird csv" << "80-04-15" << twoDigits << QString();
        QTest::newRow("vCard BDAY") << "vcard" << "1980-02-30" << noSuchDay << QString();
        QTest::newRow("vCard BDAY without its year") << "vcard" << "--0621" << "the contact keeps a birthday only with its year." << QString();
        // A date either order reads: the file that does not tell is named.
        const QString eitherOrder = QStringLiteral("%1 does not tell whether its dates write the day or the month first.");
        QTest::newRow("vCard BDAY of either order") << "vcard" << "04/05/1980" << eitherOrder.arg(QStringLiteral("anna.vcf")) << QString();
        QTest::newRow("LDIF birthDate of either order") << "ldif" << "04/05/1980" << eitherOrder.arg(QStringLiteral("no date.ldif")) << QString();
        // A form only one order of day and month reads is that date, not
        // one without its year.
        for (const char *format : {"vcard", "ldif"}) {
            QTest::addRow("%s, a dotted date", format) << format << "15.04.1980" << QString() << "1980-04-15";
            QTest::addRow("%s, a date only day first reads", format) << format << "25/12/1975" << QString() << "1975-12-25";
            QTest::addRow("%s, year first with slashes", format) << format << "1980/04/15" << QString() << "1980-04-15";
        }
    }

    void birthdaysThatAreNoDate()
    {
        QFETCH(QString, format);
        QFETCH(QString, written);
        QFETCH(QString, told);
        QFETCH(QString, read);
        PhoneModel = 11;  // an IrMC model: its contacts keep a birthday
        QList<AddressBookEntry> contacts;
        QStringList notTaken;
        if (format == u"csv") {
            const CsvTable table = readAddressBookCsv(
                file(QStringLiteral("no date.csv"), "First Name,Last Name,Mobile Phone,Birthday\r\nAnna,Alfa,333," + written.toUtf8() + "\r\n"));
            const QList<int> fields = columnFieldsOf(QList<bool>(table.titles.size(), true),
                                                     preselectFields(table.titles, captions(), table.layout));
            for (const QStringList &row : table.rows)
                contacts << contactFromCsv(row, fields, table.layout, &notTaken);
        } else if (format == u"thunderbird csv") {
            const QStringList date = written.split(u'-');
            const CsvTable table = readAddressBookCsv(
                file(QStringLiteral("no date.csv"), "First Name,Last Name,Mobile Number,Birth Year,Birth Month,Birth Day\r\nAnna,Alfa,333,"
                                                        + date.join(u',').toUtf8() + "\r\n"));
            const QList<int> fields = columnFieldsOf(QList<bool>(table.titles.size(), true),
                                                     preselectFields(table.titles, captions(), table.layout));
            for (const QStringList &row : table.rows)
                contacts << contactFromCsv(row, fields, table.layout, &notTaken);
        } else if (format == u"vcard") {
            const ContactRows rows = readAddressBookVCardFolder(
                folderWith(QStringLiteral("no date"), {{"anna.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Alfa;Anna;;;\r\nFN:Anna Alfa\r\n"
                                                                    "TEL;TYPE=CELL:333\r\nBDAY:" + written.toUtf8() + "\r\nEND:VCARD\r\n"}}),
                true);
            contacts = rows.contacts;
            notTaken = rows.skipped;
        } else {
            const QStringList date = written.split(u'-');
            const QByteArray birthday = format == u"ldif" ? "birthDate: " + written.toUtf8() + "\n"
                                                          : "birthyear: " + date[0].toUtf8() + "\nbirthmonth: " + QByteArray::number(date[1].toInt())
                                                                + "\nbirthday: " + QByteArray::number(date[2].toInt()) + "\n";
            const ContactRows rows = readAddressBookLdif(
                file(QStringLiteral("no date.ldif"), "dn: cn=Anna Alfa\ncn: Anna Alfa\ngivenName: Anna\nsn: Alfa\nmobile: 333\n" + birthday), true);
            contacts = rows.contacts;
            notTaken = rows.skipped;
        }
        QCOMPARE(contacts.size(), 1);
        QCOMPARE(contacts.first().Compleanno, read);
        QCOMPARE(notTaken, told.isEmpty() ? QStringList()
                                          : QStringList{QStringLiteral("Alfa Anna: the birthday %1 was not taken: %2").arg(written, told)});
    }

    // A birthday no one can have, told plainly in each language: a date
    // after today, or longer ago than a life, cannot be a birthday.
    void birthdayNoOneCanHaveInEachLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("told");
        QTest::newRow("Italian") << int(StringTable::Italian)
                                 << u"Alfa Anna: il compleanno 2345-01-22 non \u00e8 stato preso: una data dopo oggi, o di pi\u00f9 di "
                                    "130 anni fa, non pu\u00f2 essere un compleanno."_qs;
        QTest::newRow("English") << int(StringTable::English)
                                 << u"Alfa Anna: the birthday 2345-01-22 was not taken: a date after today, or more than 130 years "
                                    "ago, cannot be a birthday."_qs;
        QTest::newRow("French") << int(StringTable::French)
                                << u"Alfa Anna : l'anniversaire 2345-01-22 n'a pas \u00e9t\u00e9 repris : une date post\u00e9rieure "
                                   "\u00e0 aujourd'hui, ou d'il y a plus de 130 ans, ne peut pas \u00eatre un anniversaire."_qs;
        QTest::newRow("German") << int(StringTable::German)
                                << u"Alfa Anna: Der Geburtstag 2345-01-22 wurde nicht \u00fcbernommen: Ein Datum nach heute oder vor "
                                   "mehr als 130 Jahren kann kein Geburtstag sein."_qs;
    }
    void birthdayNoOneCanHaveInEachLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, told);
        LangBase = StringTable::BaseOf(language);
        const auto restore = qScopeGuard([] { LangBase = StringTable::BaseOf(StringTable::English); });
        PhoneModel = 11; // an IrMC model: its contacts keep a birthday
        const ContactRows rows = readAddressBookVCardFolder(
            folderWith(QStringLiteral("to come"), {{"anna.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Alfa;Anna;;;\r\nFN:Anna Alfa\r\n"
                                                               "TEL;TYPE=CELL:333\r\nBDAY:2345-01-22\r\nEND:VCARD\r\n"}}),
            true);
        QCOMPARE(rows.contacts.size(), 1);
        QCOMPARE(rows.contacts.first().Compleanno, QString());
        QCOMPARE(rows.skipped, QStringList{told});
    }

    // A Thunderbird mailing list is no phonebook entry: passed over, and
    // named; so is the pager.
    void phonebookLdifMailingList()
    {
        const PhonebookCandidates c =
            readPhonebookLdif(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/corpus/thunderbird-list.ldif")));
        QVERIFY(c.ok);
        QCOMPARE(namesOf(c), (QStringList{"Paolo Fontana=+390255550501", "Paolo Fontana (2)=+393355550502"}));
        QCOMPARE(c.notes, (QStringList{CardFields::notTakenPager(QStringLiteral("Paolo Fontana"), QStringLiteral("+390255550509")),
                                       CardFields::groupPassedOver(QStringLiteral("Squadra"))}));
    }

    void phonebookLdif()
    {
        const PhonebookCandidates c = readPhonebookLdif(file(QStringLiteral("pb.ldif"),
            "dn: cn=Anna\ncn: Anna\nhomephone: 0611\ncellphone: 333\ntelephonenumber: 0611\n\n"
            "cn: Solo\nxmozillaanyphone: 0622\n\n"
            "cn: Niente\nmail: x@y\n\n"
            "CN: Upper\nhomephone: 0633\n"));
        // LDIF's attribute names have no case: "CN" is "cn".
        QCOMPARE(namesOf(c), (QStringList{"Anna=0611", "Anna (2)=333", "Solo=0622", "Niente=(x)", "Upper=0633"}));
    }

    // Outlook's address of several lines: the further street lines and the
    // post-office box join the street, the region the city; a second
    // address, which the contact has no room for, is named with its own.
    void outlookAddressLines()
    {
        const QString p = file(QStringLiteral("lines.csv"),
                               "First Name,Last Name,Mobile Phone,Business Street,Business Street 2,Business Address PO Box,"
                               "Business City,Business State,Business Postal Code,Home Street,Home Street 2,Home City,Home State\n"
                               "Anna,Alfa,333,Via Roma 1,Scala B,Casella 12,Milano,MI,20121,Via Po 2,Int. 3,Torino,TO\n");
        const CsvTable table = readAddressBookCsv(p);
        QVERIFY(table.layout.contactProgram);
        const QList<int> chosen = preselectFields(table.titles, captions(), table.layout);
        QStringList notTaken;
        const AddressBookEntry c =
            contactFromCsv(table.rows.value(0), columnFieldsOf(QList<bool>(chosen.size(), true), chosen), table.layout, &notTaken);
        QCOMPARE(c.Via, QStringLiteral("Via Roma 1, Scala B, Casella 12"));
        QCOMPARE(c.Citta, QStringLiteral("Milano, MI"));
        QCOMPARE(c.CAP, QStringLiteral("20121"));
        QCOMPARE(notTaken, QStringList{CardFields::notTakenAddress(QStringLiteral("Alfa Anna"),
                                                                   CardFields::Address{"Via Po 2, Int. 3", "Torino, TO", {}, {}}.text())});
    }

    // A card with two fax numbers: on an IrMC model the second is the home
    // fax, told where it went; on a slot model, which keeps one fax, it is
    // told once, as not taken.
    void secondFaxToldOnce_data()
    {
        QTest::addColumn<bool>("irmc");
        QTest::newRow("an IrMC model") << true;
        QTest::newRow("a slot model") << false;
    }
    void secondFaxToldOnce()
    {
        QFETCH(bool, irmc);
        const QString folder = folderWith(QStringLiteral("two faxes"),
                                          {{"fax.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Neri;Ugo;;;\r\nFN:Ugo Neri\r\n"
                                                       "TEL;TYPE=WORK,FAX:0611\r\nTEL;TYPE=FAX:0622\r\nEND:VCARD\r\n"}});
        const ContactRows rows = readAddressBookVCardFolder(folder, irmc);
        QVERIFY(rows.ok);
        const QString ugo = QStringLiteral("Neri Ugo");
        QCOMPARE(rows.skipped, irmc ? QStringList{CardFields::storedAsAnotherKind(ugo, {"0622", Txt(137), Txt(137) + " (2)"})}
                                    : QStringList{CardFields::notTakenNumber(ugo, QStringLiteral("0622"), {Txt(137)})});
    }

    // A home fax reaches the fax field of the models with fixed fields,
    // where it is the contact's only fax (a card's TYPE=FAX,HOME, LDIF's
    // homeFacsimileTelephoneNumber), and the home-fax field of the IrMC
    // models; a number that finds no field is told with the fields of its
    // kind, which are taken (not "no number field" while the fax is free).
    void homeFaxAndFullFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("irmc");
        QTest::addColumn<QStringList>("contact");
        QTest::addColumn<QStringList>("told");
        const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Neri;Ugo;;;\r\nFN:Ugo Neri\r\nTEL;TYPE=FAX,HOME:0622\r\nEND:VCARD\r\n";
        const QByteArray ldif = "dn: cn=Ugo Neri\r\ncn: Ugo Neri\r\ngivenName: Ugo\r\nsn: Neri\r\n"
                                "homeFacsimileTelephoneNumber: 0622\r\n\r\n";
        const QStringList ugo{"Cognome=Neri", "Nome=Ugo"};
        for (const bool irmc : {false, true}) {
            const QString field = irmc ? QStringLiteral("NumFax2=0622") : QStringLiteral("NumFax=0622");
            const char *model = irmc ? "an IrMC model" : "a slot model";
            QTest::addRow("a card's home fax, %s", model) << "fax.vcf" << card << irmc << ugo + QStringList{field} << QStringList();
            QTest::addRow("LDIF's home fax, %s", model) << "fax.ldif" << ldif << irmc << ugo + QStringList{field} << QStringList();
        }
        QTest::newRow("four voice numbers beside a free fax field")
            << "voices.vcf"
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Neri;Ugo;;;\r\nTEL:0611\r\nTEL:0612\r\nTEL:+39 333 1234567\r\nTEL:0614\r\nEND:VCARD\r\n")
            << false << ugo + QStringList{"NumCasa=0611", "NumLavoro=0612", "NumCell=+39 333 1234567"}
            << QStringList{CardFields::notTakenNumber(QStringLiteral("Neri Ugo"), QStringLiteral("0614"), {Txt(134), Txt(135), Txt(136)})};
        QTest::newRow("a fax and a home fax, a slot model")
            << "faxes.ldif" << QByteArray(ldif).replace("homeFacs", "facsimileTelephoneNumber: 0611\r\nhomeFacs") << false
            << ugo + QStringList{"NumFax=0611"}
            << QStringList{CardFields::notTakenNumber(QStringLiteral("Neri Ugo"), QStringLiteral("0622"), {Txt(137)})};
    }
    void homeFaxAndFullFields()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, irmc);
        QFETCH(QStringList, contact);
        QFETCH(QStringList, told);
        PhoneModel = irmc ? 11 : 5;
        const ContactRows rows = name.endsWith(u".ldif") ? readAddressBookLdif(file(name, bytes), irmc)
                                                         : readAddressBookVCardFolder(folderWith(QStringLiteral("fax"), {{name, bytes}}), irmc);
        QVERIFY2(rows.ok, qPrintable(rows.problem));
        QCOMPARE(rows.contacts.size(), 1);
        // As the list shows it, and as the address book keeps it.
        QCOMPARE(fieldsOf(rows.contacts[0]), contact);
        qint16 last = 0;
        QVERIFY(AggiungiNum(rows.contacts[0], last, irmc));
        QCOMPARE(fieldsOf(AddressBook.last()), contact);
        QCOMPARE(rows.skipped, told);
    }

    // Every number of an LDIF record: the phonebook import lists faxes,
    // home faxes and Evolution's numbers of no kind ("otherPhone",
    // "carPhone") as its vCard and CSV imports do, and names the pager; the
    // address book compares lines as the CSV import does, so an otherPhone
    // "030 1234567" (Brescia, for a user in Italy) beside a telephoneNumber
    // "+49 30 1234567" (Berlin) is a number of its own, while a
    // primaryPhone that repeats the mobile number is not; "ou" and
    // "department" saying the same give the department once; Evolution's
    // postalAddress fills the empty address; a line longer than an import
    // reads is passed over and named, and the rest of the file read.
    void ldifRecordsGiveEveryNumber()
    {
        HomePrefix = QStringLiteral("+39");
        const auto noHome = qScopeGuard([] { HomePrefix.clear(); });
        PhoneModel = 11;
        const QByteArray longNote = "note: " + QByteArray(70000, 'a') + "\r\n";
        const QString p = file(QStringLiteral("numbers.ldif"),
                               "dn: cn=Anna Alfa\r\ncn: Anna Alfa\r\ngivenName: Anna\r\nsn: Alfa\r\n"
                               "telephoneNumber: +49 30 1234567\r\notherPhone: 030 1234567\r\nmobile: +39 333 1234567\r\n"
                               "primaryPhone: 333 1234567\r\nfacsimileTelephoneNumber: 02 5550001\r\n"
                               "homeFacsimileTelephoneNumber: 02 5550002\r\ncarPhone: 02 5550003\r\npager: 02 5550004\r\n"
                               "o: ACME\r\nou: Vendite\r\ndepartment: Vendite\r\n" + longNote
                               + "postalAddress: Via Manzoni 3$20121 Milano MI$Italia\r\n\r\n"
                                 "dn: cn=Bruno Beta\r\ncn: Bruno Beta\r\nhomePhone: 0611\r\n\r\n");
        const QString anna = QStringLiteral("Alfa Anna");
        const QString passedOver = Txt(1024).arg(QStringLiteral("numbers.ldif"), QStringLiteral("16"), QStringLiteral("note"),
                                                QString::number(ImportFiles::MaxImportLineLength));
        const ContactRows rows = readAddressBookLdif(p, true);
        QVERIFY2(rows.ok, qPrintable(rows.problem));
        QCOMPARE(rows.contacts.size(), 2);
        QCOMPARE(fieldsOf(rows.contacts[0]),
                 (QStringList{"Cognome=Alfa", "Nome=Anna", "NumCasa=030 1234567", "NumLavoro=+49 30 1234567",
                              "NumCell=+39 333 1234567", "NumFax=02 5550001", "NumFax2=02 5550002", "Via=Via Manzoni 3",
                              "Citta=Milano MI", "CAP=20121", "Stato=Italia", "Ditta=ACME;Vendite"}));
        QCOMPARE(fieldsOf(rows.contacts[1]), (QStringList{"Nome=Bruno Beta", "NumCasa=0611"}));
        QCOMPARE(rows.skipped,
                 (QStringList{passedOver,
                              CardFields::notTakenNumber(anna, {"02 5550003", {Txt(134), Txt(135), Txt(136)}, "carPhone"}),
                              CardFields::notTakenPager(anna, QStringLiteral("02 5550004")),
                              CardFields::storedAsAnotherKind(anna, {"030 1234567", "otherPhone", Txt(134)})}));

        const PhonebookCandidates entries = readPhonebookLdif(p);
        QVERIFY2(entries.ok, qPrintable(entries.problem));
        QCOMPARE(namesOf(entries),
                 (QStringList{"Anna Alfa=+49301234567", "Anna Alfa (2)=0301234567", "Anna Alfa (3)=+393331234567",
                              "Anna Alfa (4)=3331234567", "Anna Alfa (5)=025550001", "Anna Alfa (6)=025550002",
                              "Anna Alfa (7)=025550003", "Bruno Beta=0611"}));
        QCOMPARE(entries.notes, (QStringList{passedOver, CardFields::notTakenPager(QStringLiteral("Anna Alfa"), QStringLiteral("02 5550004"))}));
    }

    // Every value of a repeated attribute is read, as the CSV import
    // places a row's numbers: the first of a kind in its field, a further
    // one in the first free field (told where it went) or named; a
    // number with options ("telephoneNumber;lang-en") and Mozilla's
    // "mozillaHomePhone" are numbers; a mobile number that repeats the
    // office one is stored once; every "mail" is an e-mail address (the
    // second one told on the slot models, which keep one, when the
    // contact is added). The phonebook import lists every number.
    void ldifEveryValueRead_data()
    {
        QTest::addColumn<QByteArray>("attributes");
        QTest::addColumn<bool>("irmc");
        QTest::addColumn<QStringList>("contact");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QStringList>("entries");
        const QString anna = QStringLiteral("Alfa Anna");
        const QStringList names{"Cognome=Alfa", "Nome=Anna"};
        const QStringList voice{Txt(134), Txt(135), Txt(136)};
        // The first of each kind in its field, but the later mobile number,
        // as a later mobile line has always filled the mobile field.
        QTest::newRow("two of each kind")
            << QByteArray("telephoneNumber: 02 1111111\r\ntelephoneNumber: 02 2222222\r\nhomePhone: 06 3333333\r\n"
                          "homePhone: 06 4444444\r\nmobile: 333 5555555\r\nmobile: 333 6666666\r\n")
            << true << names + QStringList{"NumCasa=06 3333333", "NumLavoro=02 1111111", "NumCell=333 6666666"}
            << CardFields::notTakenNumbers(anna, {{"02 2222222", voice}, {"06 4444444", voice}, {"333 5555555", voice}})
            << QStringList{"Anna Alfa=021111111", "Anna Alfa (2)=022222222",
                           "Anna Alfa (3)=063333333", "Anna Alfa (4)=064444444", "Anna Alfa (5)=3335555555",
                           "Anna Alfa (6)=3336666666"};
        QTest::newRow("a second office number where there is room")
            << QByteArray("telephoneNumber: 02 1111111\r\ntelephoneNumber: 02 2222222\r\n") << false
            << names + QStringList{"NumCasa=02 2222222", "NumLavoro=02 1111111"}
            << QStringList{CardFields::storedAsAnotherKind(anna, {"02 2222222", Txt(135), Txt(134)})}
            << QStringList{"Anna Alfa=021111111", "Anna Alfa (2)=022222222"};
        QByteArray twenty;
        QStringList lost, listed;
        for (int i = 1; i <= 20; ++i) {
            const QString number = QStringLiteral("02 55500%1").arg(i, 2, 10, QLatin1Char('0'));
            twenty += "telephoneNumber: " + number.toLatin1() + "\r\n";
            if (i > 2)
                lost << number;
            listed << QStringLiteral("Anna Alfa%1=0255500%2").arg(i == 1 ? QString() : QStringLiteral(" (%1)").arg(i)).arg(i, 2, 10, QLatin1Char('0'));
        }
        // (The mobile field takes no office number.)
        QList<CardFields::LostNumber> lostNumbers;
        for (const QString &number : std::as_const(lost))
            lostNumbers.append({number, {Txt(134), Txt(135)}});
        QTest::newRow("twenty office numbers")
            << twenty << true << names + QStringList{"NumCasa=02 5550002", "NumLavoro=02 5550001"}
            << CardFields::notTakenNumbers(anna, lostNumbers)
                   + QStringList{CardFields::storedAsAnotherKind(anna, {"02 5550002", Txt(135), Txt(134)})}
            << listed;
        QTest::newRow("options and Mozilla's home phone")
            << QByteArray("telephoneNumber;lang-en: 0611\r\nmobile;x-work: 333 1234567\r\nmozillaHomePhone: 0622\r\n") << false
            << names + QStringList{"NumCasa=0622", "NumLavoro=0611", "NumCell=333 1234567"} << QStringList()
            << QStringList{"Anna Alfa=0611", "Anna Alfa (2)=3331234567", "Anna Alfa (3)=0622"};
        QTest::newRow("a mobile number that repeats the office one")
            << QByteArray("telephoneNumber: +39 333 1234567\r\nmobile: 333 1234567\r\n") << false
            << names + QStringList{"NumLavoro=+39 333 1234567"} << QStringList()
            << QStringList{"Anna Alfa=+393331234567", "Anna Alfa (2)=3331234567"};
        const QByteArray mails = "mail: a@x.it\r\nmail: b@x.it\r\nmail: c@x.it\r\n";
        QTest::newRow("three e-mail addresses, an IrMC model")
            << mails << true << names + QStringList{"Email=a@x.it", "Email2=b@x.it"}
            << QStringList{CardFields::notTakenEmail(anna, "c@x.it")} << QStringList{"Anna Alfa=(x)"};
        QTest::newRow("three e-mail addresses, a slot model")
            << mails << false << names + QStringList{"Email=a@x.it", "Email2=b@x.it"}
            << QStringList{CardFields::notTakenEmail(anna, "c@x.it"), CardFields::notTakenEmail(anna, "b@x.it")}
            << QStringList{"Anna Alfa=(x)"};
        QTest::newRow("the second e-mail address beside two")
            << QByteArray("mail: a@x.it\r\nmail: c@x.it\r\nmozillaSecondEmail: b@x.it\r\n") << true
            << names + QStringList{"Email=a@x.it", "Email2=b@x.it"} << QStringList{CardFields::notTakenEmail(anna, "c@x.it")}
            << QStringList{"Anna Alfa=(x)"};
    }
    void ldifEveryValueRead()
    {
        QFETCH(QByteArray, attributes);
        QFETCH(bool, irmc);
        QFETCH(QStringList, contact);
        QFETCH(QStringList, told);
        QFETCH(QStringList, entries);
        HomePrefix = QStringLiteral("+39");
        const auto noHome = qScopeGuard([] { HomePrefix.clear(); });
        PhoneModel = irmc ? 11 : 5;
        const QString p = file(QStringLiteral("values.ldif"),
                               "dn: cn=Anna Alfa\r\ncn: Anna Alfa\r\ngivenName: Anna\r\nsn: Alfa\r\n" + attributes + "\r\n");
        const ContactRows rows = readAddressBookLdif(p, irmc);
        QVERIFY2(rows.ok, qPrintable(rows.problem));
        QCOMPARE(rows.contacts.size(), 1);
        QCOMPARE(fieldsOf(rows.contacts[0]), contact);
        QCOMPARE(rows.skipped, told);
        QCOMPARE(namesOf(readPhonebookLdif(p)), entries);
    }

    // A card's properties that no field keeps are named, as the CSV
    // import names its columns: the anniversary, the gender, the language,
    // Apple's related names with their label, each category but VIP (and
    // Google's "myContacts"); the card's bookkeeping never. The VIP mark
    // is kept on the slot models and named on the IrMC ones, whose
    // contacts have none.
    void everyPropertyNotKeptIsNamed_data()
    {
        QTest::addColumn<bool>("irmc");
        QTest::addColumn<int>("langBase");
        QTest::addColumn<QStringList>("captions");
        const QStringList english{"Anniversary", "Gender", "Language", "Related person", "Spouse"};
        QTest::newRow("a slot model") << false << 1001 << english;
        QTest::newRow("an IrMC model") << true << 1001 << english;
        QTest::newRow("an IrMC model, in German") << true << 3001
                                                  << QStringList{"Jahrestag", "Geschlecht", "Sprache", "Verbundene Person", "Ehepartner"};
    }
    void everyPropertyNotKeptIsNamed()
    {
        QFETCH(bool, irmc);
        QFETCH(int, langBase);
        QFETCH(QStringList, captions);
        PhoneModel = irmc ? 11 : 5;
        LangBase = langBase;
        const auto restore = qScopeGuard([] { LangBase = 1001; });
        const QString folder = folderWith(
            QStringLiteral("unkept"),
            {{"giulia.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//Mac OS X 10.15//EN\r\nN:Moretti;Giulia;;;\r\n"
                            "FN:Giulia Moretti\r\nTEL;TYPE=CELL:+39 333 555 0901\r\nANNIVERSARY:2009-08-08\r\nGENDER:F\r\n"
                            "LANG:it\r\nCATEGORIES:Amici,VIP,myContacts\r\nitem1.X-ABRELATEDNAMES:Marco Moretti\r\n"
                            "item1.X-ABLabel:_$!<Spouse>!$_\r\nUID:4A5B\r\nREV:2024-01-01T00:00:00Z\r\nEND:VCARD\r\n"}});
        const ContactRows rows = readAddressBookVCardFolder(folder, irmc);
        QVERIFY2(rows.ok, qPrintable(rows.problem));
        QCOMPARE(rows.contacts.size(), 1);
        QStringList contact{"Cognome=Moretti", "Nome=Giulia", "NumCell=+39 333 555 0901"};
        if (!irmc)
            contact << QStringLiteral("VIP");
        QCOMPARE(fieldsOf(rows.contacts[0]), contact);
        const QString giulia = QStringLiteral("Moretti Giulia");
        QStringList unkept{captions[0] + ": 2009-08-08", captions[1] + ": F", captions[2] + ": it",
                           Txt(653) + QStringLiteral(": Amici"), captions[3] + " (" + captions[4] + "): Marco Moretti"};
        if (irmc)
            unkept << Txt(145);
        QCOMPARE(rows.skipped, QStringList{CardFields::notTakenFields(giulia, unkept)});
    }

    // An Apple card read by the desktop contact sync: what no property of
    // a desktop contact takes (a related name, a date, an instant-messaging
    // address, a social profile, each with its label; a category after the
    // first) is named with the contact, as the vCard import names it.
    void appleCardNamedByTheDesktopSync()
    {
        PhoneModel = 11;
        const QString folder = folderWith(
            QStringLiteral("apple sync"),
            {{"anna.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iPhone OS 17.2//EN\r\nN:Rossi;Anna;;;\r\n"
                          "FN:Anna Rossi\r\nTEL;type=CELL;type=VOICE;type=pref:+39 347 555 0101\r\n"
                          "item1.X-ABRELATEDNAMES;type=pref:Marco Rossi\r\nitem1.X-ABLabel:_$!<Spouse>!$_\r\n"
                          "item2.X-ABDATE;type=pref:2005-06-21\r\nitem2.X-ABLabel:_$!<Anniversary>!$_\r\n"
                          "IMPP;X-SERVICE-TYPE=Skype;type=HOME;type=pref:skype:anna.rossi\r\n"
                          "X-SOCIALPROFILE;type=twitter:https://twitter.com/annarossi\r\n"
                          "CATEGORIES:Amici,Lavoro\r\nUID:5B6C\r\nREV:2024-01-01T00:00:00Z\r\nEND:VCARD\r\n"}});
        const ReadExport desktop = readExport(QStringLiteral("desktop contacts"), folder);
        QCOMPARE(desktop.problem, QString());
        QCOMPARE(desktop.read, QStringList{"Rossi Anna=+39 347 555 0101"});
        const QString unkept = CardFields::notTakenFields(
            QStringLiteral("Anna Rossi"),
            {Txt(1143) + QStringLiteral(" (") + Txt(1321) + QStringLiteral("): Marco Rossi"),
             Txt(1333) + QStringLiteral(" (") + Txt(1140) + QStringLiteral("): 2005-06-21"),
             Txt(1145) + QStringLiteral(": skype:anna.rossi"), Txt(1148) + QStringLiteral(": https://twitter.com/annarossi"),
             Txt(653) + QStringLiteral(": Lavoro")});
        QCOMPARE(desktop.named, QStringList{unkept});
        // The vCard import names the same (and the first category, which
        // no field of its takes).
        const QString imported = readExport(QStringLiteral("address book"), folder).named.join(u'\n');
        for (const QString &value : {u"Marco Rossi"_qs, u"2005-06-21"_qs, u"skype:anna.rossi"_qs, u"https://twitter.com/annarossi"_qs})
            QVERIFY2(imported.contains(value), qPrintable(imported));
    }

    // LDIF of Evolution's LDAP address book and of Thunderbird with its
    // department: each into the address book as it holds it, and told
    // what no field takes, every attribute with a value named (by the
    // field's caption where a window has one, else by its own name), the
    // entry's bookkeeping (dn, objectClass, uid, fileAs, stamps) never.
    void otherProgramsLdif_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("irmc");
        QTest::addColumn<TestSupport::CorpusContacts>("expected");
        const QString chiara = QStringLiteral("Marino Chiara");
        const QString paolo = QStringLiteral("Greco Paolo");
        const QString marco = QStringLiteral("Esposito Marco");
        for (const bool irmc : {true, false}) {
            // otherPhone takes the first free number field, told; primaryPhone
            // repeats the mobile; ou joins the company; labeledURI is the
            // web address; birthDate the birthday.
            TestSupport::CorpusContacts evolution;
            QStringList marino{"Cognome=Marino", "Nome=Chiara", "NumCasa=+39 348 555 0602", "NumLavoro=+39 02 555 0603",
                               "NumCell=+39 347 555 0601", "Via=Via Manzoni 3", "Citta=Milano, MI", "CAP=20121",
                               "Ditta=Studio Marino;Progettazione", "Email=chiara@example.it",
                               "URL=https://studiomarino.example.it"};
            if (irmc)
                marino << QStringLiteral("Compleanno=1985-03-12");
            evolution.contacts = {marino,
                                  {"Cognome=Greco", "Nome=Paolo", "NumCasa=+39 06 555 0612", "NumLavoro=+39 06 555 0613",
                                   "NumCell=+39 333 555 0611"}};
            // Evolution's home address in lines is named as an address.
            evolution.told = {CardFields::notTakenAddress(chiara, QStringLiteral("Via Solferino 8, Milano, 20121")),
                              CardFields::storedAsAnotherKind(chiara, {"+39 348 555 0602", "otherPhone", Txt(134)}),
                              CardFields::notTakenFields(chiara, {"Job title: Architetta",
                                                                  "Note: Cliente dal 2019, preferisce le chiamate del mattino",
                                                                  "calendarURI: https://cal.example.it/chiara"})};
            if (!irmc)
                evolution.told << CardFields::notTakenBirthday(chiara, QStringLiteral("1985-03-12"));
            evolution.told << CardFields::notTakenNumber(paolo, {"+39 06 555 0614", {Txt(134), Txt(135), Txt(136)}, "otherPhone"})
                           << CardFields::notTakenYearlessBirthday(paolo, QStringLiteral("--0704"));
            QTest::newRow(irmc ? "Evolution, an IrMC model" : "Evolution, a slot model") << "evolution.ldif" << irmc << evolution;

            TestSupport::CorpusContacts thunderbird;
            QStringList esposito{"Cognome=Esposito", "Nome=Marco", "NumLavoro=+39 081 555 0702", "NumCell=+39 333 555 0701",
                                 "Ditta=Esposito & Figli;Vendite", "Email=marco@example.com"};
            if (irmc)
                esposito << QStringLiteral("Compleanno=1979-11-23");
            thunderbird.contacts = {esposito};
            thunderbird.told = {CardFields::notTakenFields(marco, {"nsAIMid: marco.esposito", "mozillaCustom2: cliente storico",
                                                                   "Note: Conosciuto a Napoli"})};
            if (!irmc)
                thunderbird.told << CardFields::notTakenBirthday(marco, QStringLiteral("1979-11-23"));
            QTest::newRow(irmc ? "Thunderbird's department, an IrMC model" : "Thunderbird's department, a slot model")
                << "thunderbird-department.ldif" << irmc << thunderbird;
        }
    }
    void otherProgramsLdif()
    {
        QFETCH(QString, file);
        QFETCH(bool, irmc);
        QFETCH(TestSupport::CorpusContacts, expected);
        PhoneModel = irmc ? 11 : 5;
        Modulo1::InitGroupNames();
        const ContactRows rows =
            readAddressBookLdif(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/corpus/") + file), irmc);
        QVERIFY2(rows.ok, qPrintable(rows.problem));
        QList<QStringList> held;
        for (const AddressBookEntry &c : rows.contacts) {
            AddressBookTable::resetForTests();
            qint16 last = 0;
            QVERIFY(AggiungiNum(c, last, irmc));
            held << fieldsOf(AddressBook.last());
        }
        QCOMPARE(held, expected.contacts);
        QCOMPARE(rows.skipped, expected.told);
    }

    // Thunderbird's LDIF export, with its own attribute names and cases, a
    // home and a work address, two web addresses; base64 values that keep
    // a blank at either end, a base64 name holding a line break, folded
    // lines, comments: each field as both imports take it.
    void thunderbirdLdif()
    {
        const QString p = TestSupport::sourceFile(QStringLiteral("tests/files/import_export/corpus/thunderbird.ldif"));
        const ContactRows rows = readAddressBookLdif(p, false);
        QVERIFY(rows.ok);
        QCOMPARE(rows.contacts.size(), 3);

        const AddressBookEntry &anna = rows.contacts[0];
        QCOMPARE(anna.Nome, QStringLiteral("Anna"));
        QCOMPARE(anna.Cognome, QStringLiteral("Bianchi"));
        QCOMPARE(anna.Email, QStringLiteral("anna@example.org"));
        QCOMPARE(anna.Email2, QStringLiteral("anna.b@example.net"));
        QCOMPARE(anna.NumLavoro, QStringLiteral("+390655501000"));
        QCOMPARE(anna.NumCasa, QStringLiteral("+390655501111"));
        QCOMPARE(anna.NumFax, QStringLiteral("+390655501222"));
        // The pager is no home fax: no field takes it (below).
        QVERIFY(anna.NumFax2.isEmpty());
        QCOMPARE(anna.NumCell, QStringLiteral("+393335550144"));
        // The home address: its second street line with the street, its
        // region with the city.
        QCOMPARE(anna.Via, QStringLiteral("Via Appia Nuova 10, Scala B"));
        QCOMPARE(anna.Citta, QStringLiteral("Citt\u00e0 di Castello, PG"));
        QCOMPARE(anna.CAP, QStringLiteral("06012"));
        QCOMPARE(anna.Stato, QStringLiteral("Italia"));
        // The department with the company, as a card's ORG unit.
        QCOMPARE(anna.Ditta, QStringLiteral("ACME S.p.A.;Ricerca"));
        QCOMPARE(anna.URL, QStringLiteral("https://anna.example.org/"));
        QVERIFY(!anna.VIP);
        // The work address and web address have no field left, the pager
        // no field of its kind, the nickname, title and note none at all,
        // and the second e-mail address none on this slot model: each
        // named.
        QCOMPARE(rows.skipped,
                 (QStringList{CardFields::notTakenAddress(QStringLiteral("Bianchi Anna"),
                                                          QStringLiteral("Piazza Venezia 1, Piano 3, Roma, RM, 00186, IT")),
                              CardFields::notTakenPager(QStringLiteral("Bianchi Anna"), QStringLiteral("+390655501333")),
                              CardFields::notTakenFields(QStringLiteral("Bianchi Anna"),
                                                         {"Nickname: Annina", "Job title: Ingegnera", "Note: Una nota",
                                                          "URL: https://acme.example.com/"}),
                              CardFields::notTakenEmail(QStringLiteral("Bianchi Anna"), QStringLiteral("anna.b@example.net"))}));
        // On an IrMC model the second e-mail address is kept.
        PhoneModel = 11;
        QCOMPARE(readAddressBookLdif(p, true).skipped.size(), 3);

        // Base64 keeps the blanks its writer encoded it for; folded lines
        // are joined; the work address is the contact's only one.
        const AddressBookEntry &gino = rows.contacts[1];
        QCOMPARE(gino.Nome, QStringLiteral(" Gino"));
        QCOMPARE(gino.Cognome, QStringLiteral("Rossi "));
        QCOMPARE(gino.NumLavoro, QStringLiteral("0612345678"));
        QCOMPARE(gino.NumCell, QStringLiteral("+393471234567"));
        QCOMPARE(gino.Via, QStringLiteral("Via del Corso 12"));
        QCOMPARE(gino.Citta, QStringLiteral("Milano, MI"));
        QCOMPARE(gino.CAP, QStringLiteral("20121"));
        QCOMPARE(gino.Stato, QStringLiteral("Italia"));
        QCOMPARE(gino.URL, QStringLiteral("https://rossi.example.com/"));
        QVERIFY(gino.NumCasa.isEmpty());

        // A name never keeps a line break.
        QCOMPARE(rows.contacts[2].Nome, QStringLiteral("Line Break"));
        QCOMPARE(rows.contacts[2].NumCasa, QStringLiteral("0698765"));

        // The phonebook import: every number of the three, each under its
        // contact's name, the fax and "mobile" included.
        QCOMPARE(namesOf(readPhonebookLdif(p)),
                 (QStringList{"Anna Bianchi=+390655501000", "Anna Bianchi (2)=+390655501111",
                              "Anna Bianchi (3)=+390655501222", "Anna Bianchi (4)=+393335550144", "Gino Rossi=0612345678", "Gino Rossi (2)=+393471234567",
                              "Line Break=0698765"}));

        // python3-ldap reads the same three entries from the corpus.
        PYTHON_WITH_OR_SKIP(python, "ldif");
        const auto out = runPython(python,
            QStringLiteral("import ldif,sys\n"
                           "p = ldif.LDIFRecordList(open(sys.argv[1], 'rb'))\n"
                           "p.parse()\n"
                           "for dn, e in p.all_records:\n"
                           "    print(repr(e.get('GIVENNAME', e.get('givenName'))[0].decode()))\n"),
            {p});
        QVERIFY(out);
        QCOMPARE(*out, QByteArray("'Anna'\n' Gino'\n'Line\\nBreak'\n"));
    }

    // The forms of RFC 2849: a version line, comments, several entries,
    // values folded or in base64 (one holding a CR), a distinguished name in
    // base64, names in UTF-8 with language options beside the plain ones;
    // change records, of which only the one that adds an entry holds one.
    void rfc2849Records()
    {
        const QString entries = TestSupport::sourceFile(QStringLiteral("tests/files/import_export/corpus/rfc2849-entries.ldif"));
        const ContactRows rows = readAddressBookLdif(entries, false);
        QVERIFY(rows.ok);
        QStringList names;
        for (const AddressBookEntry &c : rows.contacts)
            names << c.Cognome + u'|' + c.Nome + u'|' + c.NumLavoro + u'|' + c.Email;
        QCOMPARE(names, (QStringList{"Jensen||+1 408 555 1212|", "Jensen||+14085551213|", "Jensen||+14085551214|",
                                     "\u5c0f\u7b20\u539f|\u30ed\u30c9\u30cb\u30fc|+81312345678|rogasawara@airius.co.jp"}));
        QCOMPARE(namesOf(readPhonebookLdif(entries)),
                 (QStringList{"Barbara Jensen=+14085551212", "Bjorn Jensen=+14085551213", "Gern Jensen=+14085551214",
                              "\u5c0f\u7b20\u539f \u30ed\u30c9\u30cb\u30fc=+81312345678"}));

        const QString changes = TestSupport::sourceFile(QStringLiteral("tests/files/import_export/corpus/rfc2849-changes.ldif"));
        const ContactRows added = readAddressBookLdif(changes, false);
        QVERIFY(added.ok);
        QCOMPARE(added.contacts.size(), 1);
        QCOMPARE(added.contacts[0].Cognome, QStringLiteral("Jensen"));
        QCOMPARE(added.contacts[0].NumLavoro, QStringLiteral("+14085551215"));
        QCOMPARE(namesOf(readPhonebookLdif(changes)), QStringList{"Fiona Jensen=+14085551215"});
    }

    void phonebookVCards()
    {
        const QString folder = folderWith(
            QStringLiteral("pbcards"),
            {{"1.vcf", "BEGIN:VCARD\r\nN:Rossi;Mario;;;\r\nTEL;CELL:333\r\nTEL;HOME:333\r\nTEL:0612\r\nEND:VCARD\r\n"},
             {"2.vcf", "BEGIN:VCARD\nN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Caff=C3=A8\nTEL;TYPE=cell:=41\nEND:VCARD\n"},
             {"3.vcf", "BEGIN:VCARD\r\nN:Bianchi;Anna\r\nFN:Anna B.\r\nTEL;HOME:\r\n 0699\r\nEND:VCARD\r\n"},
             {"4.vcf", "BEGIN:VCARD\r\nN:Senza;Numeri\r\nEND:VCARD\r\n"},
             // Escapes are resolved: the comma reaches the phone without its backslash.
             {"5.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:D'Amico\\, Jr.;Luca\r\nFN:D'Amico\\, Jr.\r\nTEL:0655\r\nEND:VCARD\r\n"},
             {"6.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Verdi\\;Neri;Ugo\r\nTEL:0656\r\nEND:VCARD\r\n"}});
        const PhonebookCandidates c = readPhonebookVCardFolder(folder);
        QVERIFY(c.ok);
        QCOMPARE(namesOf(c), (QStringList{"Rossi Mario=333", "Rossi Mario (2)=0612", "Caff\u00e8==41(x)", "Anna B.=0699",
                                          "D'Amico, Jr.=0655", "Verdi;Neri Ugo=0656"}));
    }

    // Files as other programs export them (Apple's "export all", Google's
    // and Android's cards, Outlook's CSV, Thunderbird's LDIF of companies)
    // listed for a SIM of 14-character names and 20-digit (or 12-digit) numbers: every
    // number as the phone dials it, the names as written (a company card's
    // FN where N is empty), shortened to the SIM with their counter kept,
    // and a row that cannot go says why.
    void phonebookRowsOfOtherPrograms_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("numberLength");
        QTest::addColumn<QStringList>("rows");
        const QString shortened = QStringLiteral("name shortened to 14 characters (was: %1)");
        const QString extension =
            QStringLiteral("+39 02 555 0000 ext. 12 \u2192 +39025550000P12 (the extension dialled after a pause)");
        QTest::newRow("vCard folder: Android, Apple, Google")
            << 1 << QStringLiteral("contacts") << 20
            << QStringList{"Neri Paolo=+393401112222 ticked",
                           "Dott. Giovanni=+393337654321 ticked " + shortened.arg("Dott. Giovanni Ferrari"),
                           "Dott. Giov (2)=+390212345678 ticked " + shortened.arg("Dott. Giovanni Ferrari (2)"),
                           "Maria Rossi=+393475550101 ticked",
                           "Maria Ross (2)=+39065551234 ticked " + shortened.arg("Maria Rossi (2)"),
                           "Luca Bianchi=+39025550000P12 ticked " + extension,
                           "Pizzeria Da Gi=0738995174 ticked " + shortened.arg("Pizzeria Da Gino"),
                           "Verdi Emma=+61412345678 ticked",
                           "Verdi Emma (2)=00390644445555666677778888 unticked the number has 26 characters, this phonebook holds 20"};
        // A SIM that takes numbers of 12 characters: each longer one starts
        // unticked, with why, one of exactly 12 ticked.
        const QString over12 = QStringLiteral("the number has %1 characters, this phonebook holds 12");
        QTest::newRow("vCard folder, numbers of 12")
            << 1 << QStringLiteral("contacts") << 12
            << QStringList{"Neri Paolo=+393401112222 unticked " + over12.arg(13),
                           "Dott. Giovanni=+393337654321 unticked " + over12.arg(13) + "; " + shortened.arg("Dott. Giovanni Ferrari"),
                           "Dott. Giov (2)=+390212345678 unticked " + over12.arg(13) + "; "
                               + shortened.arg("Dott. Giovanni Ferrari (2)"),
                           "Maria Rossi=+393475550101 unticked " + over12.arg(13),
                           "Maria Ross (2)=+39065551234 ticked " + shortened.arg("Maria Rossi (2)"),
                           "Luca Bianchi=+39025550000P12 unticked " + extension + "; " + over12.arg(15),
                           "Pizzeria Da Gi=0738995174 ticked " + shortened.arg("Pizzeria Da Gino"),
                           "Verdi Emma=+61412345678 ticked",
                           "Verdi Emma (2)=00390644445555666677778888 unticked " + over12.arg(26)};
        QTest::newRow("Outlook CSV")
            << 0 << QStringLiteral("outlook-phonebook.csv") << 20
            << QStringList{"Giulia Conti=+393456789012 ticked", "Giulia Con (2)=0287654321 ticked " + shortened.arg("Giulia Conti (2)"),
                           "Dott. Giovanni=+393337654321 ticked " + shortened.arg("Dott. Giovanni Ferrari"),
                           "Dott. Giov (2)=+390212345678 ticked " + shortened.arg("Dott. Giovanni Ferrari (2)")};
        QTest::newRow("Thunderbird LDIF of companies")
            << 2 << QStringLiteral("thunderbird-company.ldif") << 20
            << QStringList{"Pizzeria Da Gi=0738995174 ticked " + shortened.arg("Pizzeria Da Gino"),
                           "Ferramenta Ros=+39065557777 ticked " + shortened.arg("Ferramenta Rossi")};
    }

    void phonebookRowsOfOtherPrograms()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        QFETCH(int, numberLength);
        QFETCH(QStringList, rows);
        PbMaxNameLen[MemorySim] = 14;
        PbMaxNumberLen[MemorySim] = quint8(numberLength);
        const QString p = TestSupport::sourceFile(QStringLiteral("tests/files/import_export/corpus/") + file);
        PhonebookCandidates c = format == 0 ? readPhonebookCsv(p) : format == 1 ? readPhonebookVCardFolder(p) : readPhonebookLdif(p);
        QVERIFY(c.ok);
        fitToMemory(c, MemorySim);
        QStringList listed;
        for (const PhonebookCandidate &r : c.rows)
            listed << (r.name + u'=' + r.number + (r.valid ? QStringLiteral(" ticked") : QStringLiteral(" unticked"))
                       + (r.note.isEmpty() ? QString() : u' ' + r.note));
        QCOMPARE(listed, rows);
    }

    // A name shortened to the memory where a blank stands keeps none at its
    // end, nor before the counter of a further number.
    void shortenedNamesEndWithoutABlank_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("before the counter") << u"Fran\u00e7oise Dupont"_qs
                                            << QStringList{u"Fran\u00e7oise Dupo"_qs, u"Fran\u00e7oise (2)"_qs};
        QTest::newRow("at the end") << QStringLiteral("Ristorante Da Gino")
                                    << QStringList{QStringLiteral("Ristorante Da"), QStringLiteral("Ristorante (2)")};
    }
    void shortenedNamesEndWithoutABlank()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, listed);
        PbMaxNameLen[MemorySim] = 14;
        PbMaxNumberLen[MemorySim] = 20;
        PhonebookCandidates c;
        addRecord(c, name, {{QStringLiteral("+39061"), QString()}, {QStringLiteral("+39062"), QString()}});
        fitToMemory(c, MemorySim);
        QStringList names;
        for (const PhonebookCandidate &r : c.rows)
            names << r.name;
        QCOMPARE(names, listed);
    }

    // Names joined from their parts have one blank between parts, and a
    // card's empty N leaves its FN as the name, wherever the lines stand.
    void phonebookCardNames_data()
    {
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<QString>("name");
        QTest::newRow("FN, then an empty N") << QByteArray("FN:Pizzeria Da Gino\r\nN:;;;;\r\n") << QStringLiteral("Pizzeria Da Gino");
        QTest::newRow("an empty N, then FN") << QByteArray("N:;;;;\r\nFN:Pizzeria Da Gino\r\n") << QStringLiteral("Pizzeria Da Gino");
        QTest::newRow("an empty FN, then N") << QByteArray("FN:\r\nN:Rossi;Anna;;;\r\n") << QStringLiteral("Rossi Anna");
        QTest::newRow("empty middle parts") << QByteArray("N:Rossi;;Maria;;\r\n") << QStringLiteral("Rossi Maria");
        QTest::newRow("blanks around parts") << QByteArray("N: Rossi ; Anna ;;;\r\n") << QStringLiteral("Rossi Anna");
    }

    void phonebookCardNames()
    {
        QFETCH(QByteArray, card);
        QFETCH(QString, name);
        const QString folder = folderWith(QStringLiteral("cardnames"),
                                          {{"1.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\n" + card + "TEL:0612\r\nEND:VCARD\r\n"}});
        const PhonebookCandidates c = readPhonebookVCardFolder(folder);
        QVERIFY(c.ok);
        QCOMPARE(namesOf(c), QStringList{name + QStringLiteral("=0612")});
    }

    // A ".vcf" file named where a folder is expected is read as the folder
    // of that one file, by both imports; a path where nothing is is
    // refused with its name, not read as an empty folder.
    void vCardSingleFile()
    {
        const QString card = file(QStringLiteral("single/Rossi Mario.vcf"),
                                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Mario;;;\r\nFN:Mario Rossi\r\n"
                                  "TEL;TYPE=CELL:+393331234567\r\nTEL;TYPE=HOME:061234567\r\nEND:VCARD\r\n");
        file(QStringLiteral("single/Other.vcf"), "BEGIN:VCARD\r\nN:Other;Card\r\nTEL:1\r\nEND:VCARD\r\n");
        const ContactRows rows = readAddressBookVCardFolder(card, false);
        QVERIFY(rows.ok);
        QCOMPARE(rows.contacts.size(), 1);
        QCOMPARE(rows.contacts[0].Cognome, QStringLiteral("Rossi"));
        QCOMPARE(rows.contacts[0].Nome, QStringLiteral("Mario"));
        QCOMPARE(rows.contacts[0].NumCell, QStringLiteral("+393331234567"));
        QCOMPARE(rows.contacts[0].NumCasa, QStringLiteral("061234567"));
        const PhonebookCandidates c = readPhonebookVCardFolder(card);
        QVERIFY(c.ok);
        QCOMPARE(namesOf(c), (QStringList{"Mario Rossi=+393331234567", "Mario Rossi (2)=061234567"}));

        const QString nothing = path("single/missing.vcf");
        const ContactRows none = readAddressBookVCardFolder(nothing, false);
        QVERIFY(!none.ok);
        QCOMPARE(none.problem, ImportFiles::noSuchFileOrFolder(nothing));
        QVERIFY(none.problem.contains(nothing));
        const PhonebookCandidates noRows = readPhonebookVCardFolder(nothing);
        QVERIFY(!noRows.ok);
        QCOMPARE(noRows.problem, none.problem);
    }

    // Each card unescaped by its own version: a 2.1 card (and one without
    // VERSION) escapes only ";" inside a part, so "c:\\dir" is "c:\\dir"
    // there and "c:\\\\dir" in 3.0; a vCard 4.0 tel: URI gives its number,
    // the scheme in either case, and its extension after a pause; the
    // company keeps its unit.
    void cardsReadByTheirVersion()
    {
        const QString folder = folderWith(
            QStringLiteral("versions"),
            {{"1.vcf", "BEGIN:VCARD\r\nVERSION:2.1\r\nN:c:\\dir;\r\nFN:c:\\dir\r\nORG:A/S \\ B\\; Sales\r\n"
                       "TEL;CELL;VOICE:+39061\r\nEND:VCARD\r\n"},
             {"2.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:c:\\\\new;x\\;y\r\nFN:c:\\\\new x\\;y\r\nORG:A/S \\\\ B;Sales\r\n"
                       "TEL;TYPE=cell:+39062\r\nEND:VCARD\r\n"},
             {"3.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nN:\xd0\x81\xd0\xbb\xd0\xba\xd0\xb8\xd0\xbd;\xd0\x94\xd0\xbc\xd0\xb8\xd1\x82\xd1\x80\xd0\xb8\xd0\xb9;;;\r\n"
                       "FN:\xd0\x94\xd0\xbc\xd0\xb8\xd1\x82\xd1\x80\xd0\xb8\xd0\xb9\r\n"
                       "TEL;TYPE=cell;VALUE=uri:tel:+74951234567\r\nTEL;TYPE=home;VALUE=uri:TEL:+74957654321;ext=12\r\n"
                       "END:VCARD\r\n"}});
        const ContactRows rows = readAddressBookVCardFolder(folder, false);
        QVERIFY(rows.ok);
        QCOMPARE(rows.contacts.size(), 3);
        QCOMPARE(rows.contacts[0].Cognome, QStringLiteral("c:\\dir"));
        QCOMPARE(rows.contacts[0].Ditta, QStringLiteral("A/S \\ B; Sales"));
        QCOMPARE(rows.contacts[0].NumCell, QStringLiteral("+39061"));
        QCOMPARE(rows.contacts[1].Cognome, QStringLiteral("c:\\new"));
        QCOMPARE(rows.contacts[1].Nome, QStringLiteral("x;y"));
        QCOMPARE(rows.contacts[1].Ditta, QStringLiteral("A/S \\ B;Sales"));
        QCOMPARE(rows.contacts[2].Cognome, QString::fromUtf8("\u0401\u043b\u043a\u0438\u043d"));
        // A tel: URI is kept whole for the cleaning, which lists it as the
        // phone dials it (the extension after the pause).
        QCOMPARE(rows.contacts[2].NumCell, QStringLiteral("tel:+74951234567"));
        QCOMPARE(rows.contacts[2].NumCasa, QStringLiteral("TEL:+74957654321;ext=12"));
        AddressBookEntry listed = rows.contacts[2];
        CardNumbers::clean(listed, false);
        QCOMPARE(listed.NumCell, QStringLiteral("+74951234567"));
        QCOMPARE(listed.NumCasa, QStringLiteral("+74957654321P12"));
        QCOMPARE(namesOf(readPhonebookVCardFolder(folder)),
                 (QStringList{"c:\\dir=+39061", "c:\\new x;y=+39062", QString::fromUtf8("\u0414\u043c\u0438\u0442\u0440\u0438\u0439=+74951234567"),
                              QString::fromUtf8("\u0414\u043c\u0438\u0442\u0440\u0438\u0439 (2)=+74957654321P12")}));
    }

    // khard's own vCard 4.0 (TEL;TYPE=cell;VALUE=uri:tel:...), read by both
    // imports: the number as the phone dials it, the backslash and the unit
    // of the company kept.
    void khardFourCardReadBack()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("khard")).isEmpty())
            QSKIP("khard is not installed");
        const QString folder = folderWith(QStringLiteral("khard4"), {});
        QVERIFY(khardNew(folder, "4.0",
                         "First name : \xd0\x94\xd0\xbc\xd0\xb8\xd1\x82\xd1\x80\xd0\xb8\xd0\xb9\n"
                         "Last name  : c:\\dir\n"
                         "Organisation : \xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1; A/S \\ B\n"
                         "Phone :\n"
                         "    cell : +74951234567\n"));
        const QStringList files = vCardFilesOf(folder);
        QCOMPARE(files.size(), 1);
        QVERIFY(bytesOf(files.first()).contains("VALUE=uri:tel:+74951234567"));

        const ContactRows rows = readAddressBookVCardFolder(folder, false);
        QVERIFY(rows.ok);
        QCOMPARE(rows.contacts.size(), 1);
        const AddressBookEntry &e = rows.contacts.first();
        QCOMPARE(e.Cognome, QStringLiteral("c:\\dir"));
        QCOMPARE(e.Nome, QString::fromUtf8("\u0414\u043c\u0438\u0442\u0440\u0438\u0439"));
        QCOMPARE(e.Ditta, QString::fromUtf8("\u03a9\u03bc\u03ad\u03b3\u03b1; A/S \\ B"));
        QCOMPARE(e.NumCell, QStringLiteral("tel:+74951234567"));
        AddressBookEntry listed = e;
        CardNumbers::clean(listed, false);
        QCOMPARE(listed.NumCell, QStringLiteral("+74951234567"));
        // The phonebook import names it by its last name line, khard's N.
        QCOMPARE(namesOf(readPhonebookVCardFolder(folder)),
                 QStringList{QString::fromUtf8("c:\\dir \u0414\u043c\u0438\u0442\u0440\u0438\u0439=+74951234567")});
    }

    // A contact khard made, read by both vCard imports with every field (the
    // phonebook import names it by its last name line, khard's N).
    void khardCardReadBack()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("khard")).isEmpty())
            QSKIP("khard is not installed");
        const QString folder = folderWith(QStringLiteral("khard"), {});
        QVERIFY(khardNew(folder, "3.0", "First name : Giulia\n"
                                        "Last name  : D'Amico, Neri\n"
                                        "Organisation : Neri; Srl\n"
                                        "Phone :\n"
                                        "    cell : +39 333 7654321\n"
                                        "    home : 06 5551234\n"
                                        "    work : 06 5559999\n"
                                        "Email :\n"
                                        "    home : giulia@example.org\n"
                                        "Address :\n"
                                        "    home :\n"
                                        "        Street   : Via Appia 10\n"
                                        "        Code     : 00100\n"
                                        "        City     : Citt\xc3\xa0 di Roma\n"
                                        "        Country  : Italia\n"
                                        "Webpage : https://example.org/giulia\n"));
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.vcf")}).size(), 1);

        const ContactRows rows = readAddressBookVCardFolder(folder, false);
        QVERIFY(rows.ok);
        QCOMPARE(rows.contacts.size(), 1);
        const AddressBookEntry &e = rows.contacts.first();
        QCOMPARE(e.Nome, QStringLiteral("Giulia"));
        QCOMPARE(e.Cognome, QStringLiteral("D'Amico, Neri"));
        QCOMPARE(e.Ditta, QStringLiteral("Neri; Srl"));
        QCOMPARE(e.NumCell, QStringLiteral("+39 333 7654321"));
        QCOMPARE(e.NumCasa, QStringLiteral("06 5551234"));
        QCOMPARE(e.NumLavoro, QStringLiteral("06 5559999"));
        QCOMPARE(e.Email, QStringLiteral("giulia@example.org"));
        QCOMPARE(e.Via, QStringLiteral("Via Appia 10"));
        QCOMPARE(e.CAP, QStringLiteral("00100"));
        QCOMPARE(e.Citta, QStringLiteral("Citt\u00e0 di Roma"));
        QCOMPARE(e.Stato, QStringLiteral("Italia"));
        QCOMPARE(e.URL, QStringLiteral("https://example.org/giulia"));

        const PhonebookCandidates c = readPhonebookVCardFolder(folder);
        QVERIFY(c.ok);
        QStringList numbers;
        for (const PhonebookCandidate &row : c.rows) {
            QVERIFY2(row.name.startsWith(QStringLiteral("D'Amico, Neri Giulia")), qPrintable(row.name));
            numbers << row.number;
        }
        numbers.sort();
        // The phonebook lists them as a phone dials them.
        QCOMPARE(numbers, (QStringList{"+393337654321", "065551234", "065559999"}));
    }

    // --- Placing phonebook rows -----------------------------------------------------------

    void phonebookPlacing()
    {
        HomePrefix = QStringLiteral("+39");
        PbCapacity[0] = 6;
        Phonebooks[0][1] = {QStringLiteral("001"), QStringLiteral("Old"), QStringLiteral("+390612345"), false, 0};
        Phonebooks[0][3] = {QStringLiteral("003"), QStringLiteral("Other"), QStringLiteral("0699"), false, 0};
        Phonebooks[0][2].Gruppo = 4; // left by an entry deleted from it
        QList<PhonebookCandidate> rows;
        rows << PhonebookCandidate{QStringLiteral("Dup"), QStringLiteral("0612345"), {}, true, {}, {}, {}, {}};
        for (int i = 0; i < 9; ++i)
            rows << PhonebookCandidate{QStringLiteral("N%1").arg(i), QStringLiteral("07%1").arg(i), {}, true, {}, {}, {}, {}};
        rows[1].name = QStringLiteral("Star!");
        // Synchronise: the number already there in another notation is passed over.
        const PhonebookImportResult r = importIntoPhonebook(rows, 0, true);
        QVERIFY(r.full);
        QCOMPARE(r.imported, 4);
        QCOMPARE(r.passedOver, 1);
        QCOMPARE(importSummary(r.full, r.imported, 10), QStringLiteral("No space left.\nImported entries: 4 of 10"));
        // The summary tells the rows passed over and those left unticked.
        QCOMPARE(importSummary(r.full, r.imported, 10, 2, r.passedOver),
                 QStringLiteral("No space left.\nImported entries: 4 of 10\nAlready in the phonebook, passed over: 1\n"
                                "Rows not ticked, not imported: 2"));
        LangBase = 2001;
        QCOMPARE(importSummary(false, 6, 6, 1, 0),
                 u"Entr\u00e9es import\u00e9es : 6 sur 6\nLignes non coch\u00e9es, non import\u00e9es : 1"_qs);
        LangBase = 1001;
        QCOMPARE(Phonebooks[0][2].Nome, QStringLiteral("Star!"));
        QVERIFY(Phonebooks[0][2].VIP);
        QCOMPARE(Phonebooks[0][2].Gruppo, quint8(1));
        QCOMPARE(Phonebooks[0][2].Pos, QStringLiteral("2"));
        QCOMPARE(Phonebooks[0][4].Nome, QStringLiteral("N1"));
        QCOMPARE(Phonebooks[0][4].Gruppo, quint8(0));
        QCOMPARE(Phonebooks[0][6].Nome, QStringLiteral("N3"));
        // Import all: the same number goes in again.
        PhonebookStore::resetForTests();
        PbCapacity[2] = 3;
        Phonebooks[2][1] = {QStringLiteral("001"), QStringLiteral("Old"), QStringLiteral("+390612345"), false, 0};
        QCOMPARE(importIntoPhonebook({rows[0]}, 2, false).imported, 1);
        QCOMPARE(Phonebooks[2][2].Numero, QStringLiteral("0612345"));
    }

    // Synchronise passes over a row only when the memory holds its line
    // (a location without a name too, and a row placed before it in the
    // same run): a number without its country code is read in the user's
    // own country, none set: only the same national number is the same.
    void synchronisePassesOverTheSameLineOnly_data()
    {
        QTest::addColumn<QString>("homePrefix");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("passedOver");
        QTest::newRow("Brescia beside Berlin") << "+39" << "+49301234567" << "0301234567" << false;
        QTest::newRow("Brescia beside Berlin, no home country") << "" << "+49301234567" << "0301234567" << false;
        QTest::newRow("Hans Berg beside Ufficio Roma") << "+39" << "0612345678" << "+49612345678" << false;
        QTest::newRow("Rome in another notation") << "+39" << "+390612345678" << "0612345678" << true;
        QTest::newRow("Rome in another notation, no home country") << "" << "+390612345678" << "0612345678" << false;
        QTest::newRow("one national number, no home country") << "" << "0612345678" << "0612345678" << true;
    }

    void synchronisePassesOverTheSameLineOnly()
    {
        QFETCH(QString, homePrefix);
        QFETCH(QString, held);
        QFETCH(QString, row);
        QFETCH(bool, passedOver);
        HomePrefix = homePrefix;
        for (const QString &name : {QStringLiteral("Held"), QString()}) {
            PhonebookStore::resetForTests();
            PbCapacity[0] = 5;
            Phonebooks[0][1] = {QStringLiteral("001"), name, held, false, 0};
            const PhonebookCandidate candidate{QStringLiteral("Row"), row, {}, true, {}, {}, {}, {}};
            // The same row twice: the second finds the first on the table.
            const PhonebookImportResult r = importIntoPhonebook({candidate, candidate}, 0, true);
            QCOMPARE(r.imported, passedOver ? 0 : 1);
            QCOMPARE(r.passedOver, passedOver ? 2 : 1);
            QCOMPARE(Phonebooks[0][2].Numero, passedOver ? QString() : row);
            QVERIFY(Phonebooks[0][3].Pos.isEmpty());
        }
    }

    // --- Files of other programs ---------------------------------------------------

    // python3-ldap writes base64 values (non-ASCII text, a blank at either
    // end, a line break) and folds long lines; it writes the attributes of
    // an entry in alphabetical order, so "cellphone" comes before "cn".
    void ldifOfPythonLdap()
    {
        const QString p = path("py.ldif");
        PYTHON_WITH_OR_SKIP(python, "ldif");
        QVERIFY(ldifOfPython(python, p, QStringLiteral(", cols=40"),
                             QStringLiteral("w.unparse('cn=Caff\\u00e8 Rossi,o=x', {'cn': ['Caff\\u00e8 Rossi'.encode()],"
                                            " 'givenName': ['Caff\\u00e8'.encode()], 'sn': [b'Rossi'], 'homePhone': [b'061234567'],"
                                            " 'cellphone': [b'+393331234567'], 'telephoneNumber': [b'0698765'],"
                                            " 'streetAddress': [b'Via dei Mille 12, scala B, interno 4, Roma centro']})\n"
                                            "w.unparse('cn=Anna', {'cn': [b' Anna '], 'givenName': [b' Anna'], 'sn': [b'Verdi '],"
                                            " 'mobile': [b'+393471112223']})\n"
                                            "w.unparse('cn=Line Break', {'cn': [b'Line\\nBreak'], 'sn': [b'Line\\r\\nBreak'],"
                                            " 'telephoneNumber': [b'0612']})\n")));
        QVERIFY(bytesOf(p).contains("givenName:: "));
        QVERIFY(bytesOf(p).contains("\n "));  // folded
        const ContactRows rows = readAddressBookLdif(p, false);
        QVERIFY(rows.ok);
        QCOMPARE(rows.contacts.size(), 3);
        const AddressBookEntry &caffe = rows.contacts[0];
        QCOMPARE(caffe.Nome, QStringLiteral("Caff\u00e8"));
        QCOMPARE(caffe.Cognome, QStringLiteral("Rossi"));
        QCOMPARE(caffe.NumCasa, QStringLiteral("061234567"));
        QCOMPARE(caffe.NumCell, QStringLiteral("+393331234567"));
        QCOMPARE(caffe.NumLavoro, QStringLiteral("0698765"));
        QCOMPARE(caffe.Via, QStringLiteral("Via dei Mille 12, scala B, interno 4, Roma centro"));
        QCOMPARE(rows.contacts[1].Nome, QStringLiteral(" Anna"));
        QCOMPARE(rows.contacts[1].Cognome, QStringLiteral("Verdi "));
        QCOMPARE(rows.contacts[1].NumCell, QStringLiteral("+393471112223"));
        QCOMPARE(rows.contacts[2].Cognome, QStringLiteral("Line Break"));
        QCOMPARE(rows.contacts[2].NumLavoro, QStringLiteral("0612"));
        // The phonebook import takes every number, whatever the order and
        // the case of the attributes; the name keeps its blanks, not its
        // line break.
        QCOMPARE(namesOf(readPhonebookLdif(p)),
                 (QStringList{QStringLiteral("Caff\u00e8 Rossi=+393331234567"), QStringLiteral("Caff\u00e8 Rossi (2)=061234567"),
                              QStringLiteral("Caff\u00e8 Rossi (3)=0698765"), QStringLiteral(" Anna =+393471112223"),
                              QStringLiteral("Line Break=0612")}));
    }

    // An entry that python3-ldap writes with several values of one
    // attribute and a number attribute with an option: the phonebook
    // import lists every number, and the address-book import keeps or
    // names each of them, and each e-mail address.
    void ldifOfPythonLdapWithRepeatedValues()
    {
        const QString p = path("repeated.ldif");
        PYTHON_WITH_OR_SKIP(python, "ldif");
        QVERIFY(ldifOfPython(python, p, QString(),
                             QStringLiteral("w.unparse('cn=Anna Alfa', {'cn': [b'Anna Alfa'], 'givenName': [b'Anna'], 'sn': [b'Alfa'],"
                                            " 'telephoneNumber': [b'0211111', b'0222222'], 'homePhone': [b'0633333', b'0644444'],"
                                            " 'mobile': [b'3335555555', b'3336666666'], 'telephoneNumber;lang-en': [b'0277777'],"
                                            " 'mozillaHomePhone': [b'0688888'], 'mail': [b'a@x.it', b'b@x.it', b'c@x.it']})\n")));
        const QStringList numbers{"0211111", "0222222", "0633333", "0644444", "3335555555", "3336666666", "0277777", "0688888"};
        QStringList listed;
        for (const PhonebookCandidate &row : readPhonebookLdif(p).rows)
            listed << row.number;
        listed.sort();
        QStringList all = numbers;
        all.sort();
        QCOMPARE(listed, all);
        PhoneModel = 11;
        const ContactRows rows = readAddressBookLdif(p, true);
        QVERIFY(rows.ok);
        QCOMPARE(rows.contacts.size(), 1);
        const AddressBookEntry &anna = rows.contacts[0];
        const QString told = rows.skipped.join(u'\n') + u'\n' + rows.details.join(u'\n');
        for (const QString &number : numbers)
            QVERIFY2(QStringList({anna.NumCasa, anna.NumLavoro, anna.NumCell, anna.NumFax, anna.NumFax2}).contains(number)
                         || told.contains(number),
                     qPrintable(number + u'\n' + told));
        QCOMPARE(QStringList({anna.Email, anna.Email2}), (QStringList{"a@x.it", "b@x.it"}));
        QVERIFY(rows.skipped.contains(CardFields::notTakenEmail(QStringLiteral("Alfa Anna"), QStringLiteral("c@x.it"))));
    }

    // abook (an address book of its own) reads a vCard and writes its LDIF
    // and its CSV; both come in.
    void abookExports()
    {
        const QString card = path("abook-in.vcf");
        write(card, "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Caff\xc3\xa8 Rossi\r\nN:Rossi;Caff\xc3\xa8;;;\r\n"
                    "TEL;TYPE=cell:+393331234567\r\nTEL;TYPE=home:061234567\r\nEMAIL:m@x.org\r\nEND:VCARD\r\n");
        const QStringList in = {QStringLiteral("--convert"), QStringLiteral("--informat"), QStringLiteral("vcard"),
                                QStringLiteral("--infile"), card, QStringLiteral("--outformat")};
        const auto ldif = runProgram(QStringLiteral("abook"), in + QStringList{QStringLiteral("ldif"),
                                                                               QStringLiteral("--outfile"), path("abook.ldif")});
        if (!ldif)
            QSKIP("abook is not installed");
        const ContactRows rows = readAddressBookLdif(path("abook.ldif"), false);
        QVERIFY(rows.ok);
        QCOMPARE(rows.contacts.size(), 1);
        QCOMPARE(rows.contacts[0].Nome, QStringLiteral("Caff\u00e8 Rossi"));
        QCOMPARE(rows.contacts[0].NumCell, QStringLiteral("+393331234567"));
        QCOMPARE(rows.contacts[0].NumCasa, QStringLiteral("061234567"));
        QCOMPARE(rows.contacts[0].Email, QStringLiteral("m@x.org"));
        QCOMPARE(namesOf(readPhonebookLdif(path("abook.ldif"))),
                 (QStringList{QStringLiteral("Caff\u00e8 Rossi=061234567"), QStringLiteral("Caff\u00e8 Rossi (2)=+393331234567")}));
        QVERIFY(runProgram(QStringLiteral("abook"), in + QStringList{QStringLiteral("csv"), QStringLiteral("--outfile"),
                                                                     path("abook.csv")}));
        // abook's CSV has no title row: its first row is its first contact,
        // the name, the e-mail address and the home number taken by their
        // values.
        const CsvTable t = readAddressBookCsv(path("abook.csv"));
        QVERIFY(t.ok);
        QCOMPARE(t.titles.value(0), QStringLiteral("Column 1"));
        QCOMPARE(t.rows.size(), 1);
        const QList<int> chosen = preselectFields(t.titles, captions(), t.layout);
        QStringList notTaken;
        QCOMPARE(fieldsOf(contactFromCsv(t.rows[0], columnFieldsOf(QList<bool>(chosen.size(), true), chosen), t.layout, &notTaken)),
                 (QStringList{"Cognome=Caff\u00e8 Rossi", "NumCasa=061234567", "Email=m@x.org"}));
        QCOMPARE(notTaken, QStringList());
    }

    // abook reads what we export: the LDIF, the Palm CSV and the vCards.
    void abookReadsOurExports()
    {
        AddressBook.append(rossi());
        AddressBook[1].Nome = QStringLiteral("Rossi, Mario");
        ExportRequest r;
        r.addressBook = true;
        r.path = path("ours.ldif");
        QVERIFY(ExportNetscapeLdif(r));
        const auto csv = runProgram(QStringLiteral("abook"),
                                    {QStringLiteral("--convert"), QStringLiteral("--informat"), QStringLiteral("ldif"),
                                     QStringLiteral("--infile"), r.path, QStringLiteral("--outformat"),
                                     QStringLiteral("csv"), QStringLiteral("--outfile"), QStringLiteral("-")});
        if (!csv)
            QSKIP("abook is not installed");
        // abook keeps the CR of each CR LF line in its values (it prints it
        // as "?"): the values themselves are what counts.
        QVERIFY2(csv->startsWith("\"Rossi, Mario Rossi"), csv->constData());
        QVERIFY(csv->contains("\"mario@example.org"));
        QVERIFY(csv->contains("\"061234567"));
        PbCapacity[0] = 5;
        Phonebooks[0][1] = {QStringLiteral("001"), QStringLiteral("Anna"), QStringLiteral("0612"), false, 0};
        ExportRequest cards;
        cards.memories[0] = true;
        cards.path = path("ours-cards");
        QVERIFY(ExportVCardFolder(cards));
        const auto fromCard = runProgram(QStringLiteral("abook"),
                                         {QStringLiteral("--convert"), QStringLiteral("--informat"), QStringLiteral("vcard"),
                                          QStringLiteral("--infile"), path("ours-cards/Anna.vcf"), QStringLiteral("--outformat"),
                                          QStringLiteral("csv"), QStringLiteral("--outfile"), QStringLiteral("-")});
        QVERIFY(fromCard && fromCard->contains("\"Anna\""));
        QVERIFY(fromCard->contains("0612"));
    }

    // --- Hostile files --------------------------------------------------------------------------

    void hostileFiles()
    {
        const QByteArray longLine = "Nome;Tel\r\n" + QByteArray(1024 * 1024, 'x') + ";1\r\n";
        const QString csv = file(QStringLiteral("long.csv"), longLine);
        const CsvTable t = readAddressBookCsv(csv);
        QVERIFY(!t.ok);
        QCOMPARE(t.problem, FileIo::lineTooLong(csv, 2, ImportFiles::MaxImportLineLength));
        const PhonebookCandidates pb = readPhonebookCsv(csv);
        QVERIFY(!pb.ok);
        QVERIFY(pb.rows.isEmpty());
        QCOMPARE(pb.problem, t.problem);
        QVERIFY(!readPhonebookLdif(path("nothing.ldif")).ok);
        QVERIFY(!readPhonebookLdif(path("nothing.ldif")).problem.isEmpty());
    }

    // A vCard file that no address book writes, refused by the three
    // readers with the reason and nothing of it listed: one larger than
    // 256 MB. A photo of 2 MB on one line, a note of 70 KB on one line or
    // folded over a thousand, are passed over as they come: their contact
    // is read (what no field takes of it named: the note's beginning).
    void vCardFilesNoAddressBookIs_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("size"); // a file of that many octets (its rest NUL) instead
        QTest::addColumn<QString>("problem");
        QTest::addColumn<int>("contacts");
        const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Anna\r\nTEL;TYPE=CELL:+39333\r\nEND:VCARD\r\n";
        QTest::newRow("larger than 256 MB") << card << ImportFiles::MaxCardFileSize + 1
                                            << FileIo::tooLarge(QStringLiteral("x.vcf"), ImportFiles::MaxCardFileSize) << 0;
        QTest::newRow("a note of 70 KB")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Anna\r\nNOTE:" + QByteArray(70 * 1024, 'x')
                   + "\r\nTEL;CELL:+39333\r\nEND:VCARD\r\n"
            << qint64(0) << QString() << 1;
        QTest::newRow("a note of 70 KB, folded")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Anna\r\nNOTE:" + QByteArray(70, 'x')
                   + QByteArray("\r\n ").append(QByteArray(70, 'x')).repeated(1024) + "\r\nTEL;CELL:+39333\r\nEND:VCARD\r\n"
            << qint64(0) << QString() << 1;
        QTest::newRow("a photo of 2 MB on one line")
            << "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Rossi;Anna\r\nPHOTO;ENCODING=BASE64;JPEG:" + QByteArray(2 * 1024 * 1024, 'A')
                   + "\r\n\r\nTEL;CELL:+39333\r\nEND:VCARD\r\n"
            << qint64(0) << QString() << 1;
    }
    void vCardFilesNoAddressBookIs()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        QFETCH(QString, problem);
        QFETCH(int, contacts);
        const QString folder = folderWith(QStringLiteral("no book"), {});
        const QString name = folder + QStringLiteral("/x.vcf");
        if (size)
            QVERIFY(!TestSupport::sparseFile(name, bytes, size).isEmpty());
        else
            QVERIFY(write(name, bytes));
        for (const char *reader : {"address book", "phonebook", "desktop contacts"}) {
            const ReadExport read = readExport(QString::fromLatin1(reader), folder);
            QCOMPARE(read.problem, problem);
            QCOMPARE(read.read.size(), contacts);
        }
        if (contacts) {
            const ReadExport book = readExport(QStringLiteral("address book"), folder);
            QCOMPARE(book.read, QStringList{"Rossi Anna=+39333"});
            if (bytes.contains("NOTE:"))
                QCOMPARE(book.named, QStringList{CardFields::notTakenFields(QStringLiteral("Rossi Anna"),
                                                                            {QStringLiteral("Note: ") + QString(60, u'x') + QChar(0x2026)})});
        }
        QFile::remove(name);
    }

    // A card with a line that a field takes longer than any contact's
    // (64 K characters: a number, a name, a head that never ends) is not
    // read, and named by its name (or its place in the file) and the
    // property; the file reads on, and the card after it is read, by every
    // reader. A value no field takes (Outlook's card picture X-MS-CARDPICTURE
    // of 70 KB, a property of no field whose head never ends) is passed over
    // as it comes, and its card read.
    void aCardTooLongIsNamedAndTheFileReadsOn_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<QString>("notRead"); // empty: the card is read
        const QByteArray head = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Anna\r\nFN:Anna Rossi\r\n";
        const QByteArray tail = "TEL;TYPE=CELL:+39333\r\nEND:VCARD\r\n";
        const QByteArray digits(70 * 1024, '1');
        const QByteArray folded = QByteArray("\r\n ").append(QByteArray(70, 'x')).repeated(1024);
        const QString x = QStringLiteral("x.vcf");
        const QList<std::tuple<const char *, QByteArray, QString>> cases{
            {"a number of 70 KB", head + "TEL;TYPE=WORK:" + digits + "\r\n" + tail,
             ImportFiles::lineTooLongInCard(QStringLiteral("Anna Rossi"), x, QStringLiteral("TEL"))},
            {"a name of 70 KB, folded", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Anna" + folded + "\r\n" + tail,
             ImportFiles::lineTooLongInCard(ImportFiles::cardName(QString(), 1), x, QStringLiteral("N"))},
            {"a number's head that never ends", head + "TEL;TYPE=" + QByteArray(70 * 1024, 'x') + "\r\n" + tail,
             ImportFiles::lineTooLongInCard(QStringLiteral("Anna Rossi"), x, QStringLiteral("TEL"))},
            {"Outlook's card picture of 70 KB", head + "X-MS-CARDPICTURE;TYPE=JPEG;ENCODING=BASE64:" + QByteArray(70 * 1024, 'A') + "\r\n" + tail,
             QString()},
            {"a head of no field that never ends", head + "X-OTHER;X-A=" + QByteArray(70 * 1024, 'x') + "\r\n" + tail, QString()},
        };
        for (const char *reader : {"address book", "phonebook", "desktop contacts"})
            for (const auto &[name, card, notRead] : cases)
                QTest::addRow("%s, %s", reader, name) << QString::fromLatin1(reader) << card << notRead;
    }
    void aCardTooLongIsNamedAndTheFileReadsOn()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, card);
        QFETCH(QString, notRead);
        PhoneModel = 11;
        const QString folder = folderWith(QStringLiteral("too long"),
                                          {{QStringLiteral("x.vcf"), card + "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Bianchi;Bruno\r\n"
                                                                            "TEL;TYPE=CELL:+39444\r\nEND:VCARD\r\n"}});
        const ReadExport read = readExport(reader, folder);
        QCOMPARE(read.problem, QString());
        QStringList expected{QStringLiteral("Bianchi Bruno=+39444")};
        if (notRead.isEmpty())
            expected.prepend(reader == u"phonebook" ? QStringLiteral("Anna Rossi=+39333") : QStringLiteral("Rossi Anna=+39333"));
        QCOMPARE(read.read, expected);
        // (Outlook's card picture is a photo, named as photos are.)
        QStringList named = read.named;
        const QString photoNote = reader == u"phonebook" ? ImportFiles::phonebookPhotosNotTaken(1) : ImportFiles::photosNotTaken(1);
        QCOMPARE(named.removeAll(photoNote), card.contains("X-MS-CARDPICTURE") ? 1 : 0);
        QCOMPARE(named, notRead.isEmpty() ? QStringList() : QStringList{notRead});
    }

    // The card file is read a chunk (CardFileChunk octets) at a time: a
    // character of two, three or four octets and the CR LF before a folded
    // line that straddle two chunks are one character and one line end, for
    // every reader (a fresh decoder for each chunk, the check for UTF-8 made
    // chunk by chunk, or a line end found in each chunk alone would read
    // them as other characters or as two line ends).
    void cardFileChunkBoundaries_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("before"); // the octets that end the first chunk
        QTest::addColumn<QByteArray>("after");  // those that begin the second
        QTest::addColumn<QString>("family");
        const QList<std::tuple<const char *, QByteArray, QByteArray, QString>> cases{
            {"\u00fc 1|1", "N:M\xC3", "\xBCller", u"M\u00fcller"_qs},
            {"\u20ac 1|2", "N:M\xE2", "\x82\xACller", u"M\u20acller"_qs},
            {"\u20ac 2|1", "N:M\xE2\x82", "\xACller", u"M\u20acller"_qs},
            {"an emoji 3|1", "N:M\xF0\x9F\x98", "\x80ller", u"M\U0001F600ller"_qs},
            {"CR|LF before a folded line", "N:M\xC3\xBC\r", "\n ller", u"M\u00fcller"_qs},
        };
        for (const char *reader : {"address book", "phonebook", "desktop contacts"})
            for (const auto &[name, before, after, family] : cases)
                QTest::addRow("%s, %s", reader, name) << QString::fromLatin1(reader) << before << after << family;
    }
    void cardFileChunkBoundaries()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QString, family);
        PhoneModel = 11;
        // A first card whose photo fills the first chunk up to `before`.
        const QByteArray photoHead = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Anna\r\nTEL;TYPE=CELL:+39333\r\nPHOTO;ENCODING=b;TYPE=JPEG:";
        const QByteArray photoTail = "\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\n";
        const qsizetype photo = ImportFiles::CardFileChunk - photoHead.size() - photoTail.size() - before.size();
        const QByteArray first = photoHead + QByteArray(photo, 'A') + photoTail + before;
        QCOMPARE(first.size(), ImportFiles::CardFileChunk);
        const QByteArray second = after + ";J\xC3\xBCrgen\r\nTEL;TYPE=CELL:+491715550103\r\nEND:VCARD\r\n";
        const QString folder = folderWith(QStringLiteral("chunks"), {{QStringLiteral("x.vcf"), first + second}});
        const ReadExport read = readExport(reader, folder);
        QCOMPARE(read.problem, QString());
        QCOMPARE(read.read, (QStringList{QStringLiteral("Rossi Anna=+39333"), family + u" J\u00fcrgen=+491715550103"_qs}));
    }

    // What one import may read of vCard files counts over every file of a
    // folder: the cards and the characters besides photos beyond it refuse
    // the file where they run out (the readers' budget holds 50 000 cards
    // and 64 MB, ten times the largest address books; a budget of a few
    // shows the counting here).
    void cardBudgetSpansTheFilesOfAnImport_data()
    {
        QTest::addColumn<qint64>("cards");
        QTest::addColumn<qint64>("characters");
        QTest::addColumn<int>("handed");  // cards handed over before the refusal, or all of them
        QTest::addColumn<QString>("refused"); // the file refused, if any
        QTest::newRow("enough for both files") << qint64(4) << qint64(1000) << 4 << QString();
        QTest::newRow("three cards") << qint64(3) << qint64(1000) << 3 << QStringLiteral("2.vcf");
        QTest::newRow("the first card's characters") << qint64(4) << qint64(60) << 0 << QStringLiteral("1.vcf");
        // Each card takes 90 characters, its photo's passed-over value none.
        QTest::newRow("three cards' characters") << qint64(4) << qint64(3 * 90) << 2 << QStringLiteral("2.vcf");
    }
    void cardBudgetSpansTheFilesOfAnImport()
    {
        QFETCH(qint64, cards);
        QFETCH(qint64, characters);
        QFETCH(int, handed);
        QFETCH(QString, refused);
        const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Anna\r\nTEL;TYPE=CELL:+39333\r\n"
                                "PHOTO;ENCODING=b;TYPE=JPEG:" + QByteArray(5000, 'A') + "\r\nEND:VCARD\r\n";
        const QString folder = folderWith(QStringLiteral("budget"), {{"1.vcf", card + card}, {"2.vcf", card + card}});
        ImportFiles::CardBudget budget{cards, characters};
        int read = 0;
        QString problem;
        for (const QString &file : vCardFilesOf(folder)) {
            const ImportFiles::CardFileReading reading = ImportFiles::readCards(file, budget, [&read](const ContentLines::Object &) { ++read; });
            if (!reading.ok) {
                problem = reading.problem;
                QCOMPARE(QFileInfo(file).fileName(), refused);
                break;
            }
            QCOMPARE(reading.photos, 2);
        }
        QCOMPARE(read, handed);
        QCOMPARE(problem, refused.isEmpty() ? QString()
                                            : Txt(281)
                                                  .replace(QStringLiteral("$F"), refused)
                                                  .replace(QStringLiteral("$N"), QString::number(ImportFiles::MaxImportCards))
                                                  .replace(QStringLiteral("$C"), QString::number(ImportFiles::MaxImportCardCharacters)));
    }

    // Files that are no text (a binary file, UTF-16 text) and a file of
    // 100 MB: every import reader refuses them with the reason, and lists
    // nothing of them.
    void foreignFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("size");   // a file of that many octets instead of the bytes
        QByteArray utf16("\xFF\xFE", 2);
        for (const char c : QByteArray("Nome;Cognome;Cellulare\r\nMario;Rossi;+39333\r\n"))
            utf16 += QByteArray(1, c) + QByteArray(1, '\0');
        QByteArray binary(2000, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 131 + 7) % 251);
        QTest::newRow("binary") << binary << 0;
        QTest::newRow("UTF-16") << utf16 << 0;
        QTest::newRow("100 MB") << QByteArray() << 100 * 1024 * 1024;
    }
    void foreignFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, size);
        const QString name = path("foreign.csv");
        {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (size)
                QVERIFY(f.resize(size));
            else
                f.write(bytes);
        }
        const QString reason = size ? FileIo::tooLarge(name, ImportFiles::MaxImportFileSize) : FileIo::notOfItsKind(name);
        const CsvTable csv = readAddressBookCsv(name);
        QVERIFY(!csv.ok);
        QCOMPARE(csv.problem, reason);
        const PhonebookCandidates pb = readPhonebookCsv(name);
        QVERIFY(!pb.ok && pb.rows.isEmpty());
        QCOMPARE(pb.problem, reason);
        QVERIFY(QFile::copy(name, path("foreign.ldif")));
        const LdifFile ldif = readLdif(path("foreign.ldif"));
        QVERIFY(!ldif.ok && ldif.records.isEmpty());
        QVERIFY(!ldif.problem.isEmpty());
        if (!size) {
            const QString folder = folderWith(QStringLiteral("foreign cards"), {{"x.vcf", bytes}});
            const ContactRows rows = readAddressBookVCardFolder(folder, false);
            QVERIFY(!rows.ok);
            QCOMPARE(rows.problem, FileIo::notOfItsKind(folder + QStringLiteral("/x.vcf")));
        }
    }
};

QTEST_GUILESS_MAIN(TestExchangeImports)
#include "tst_exchange_imports.moc"
