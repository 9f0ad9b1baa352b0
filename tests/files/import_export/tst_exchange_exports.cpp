// The four exchange exports: Outlook Express CSV (both forms, V14 and V15
// byte for byte, the cp1252 titles), Netscape LDIF (V16, V17, base64 and
// dn escaping read by python3-ldap), the vCard folder (V18, file names,
// folder creation, built cards for contacts without one, unique names
// within a run, read by python3-vobject) and Palm Desktop CSV (V19a-c,
// doubled quotes, read by Python's csv module); "only selected" with
// element 0 and with a sorted list; failed writes.

#include "addressbook/address_book.h"
#include "addressbook/card_fields.h"
#include "addressbook/caller_groups.h"
#include "addressbook/vcard_codec.h"
#include "addressbook/written_birthdays.h"
#include "codecs/hex_codec.h"
#include "core/model_tables.h"
#include "../csv_reader.h"
#include "exchange_fixtures.h"
#include "files/import_export/address_book_import.h"
#include "files/import_export/netscape_ldif.h"
#include "files/import_export/outlook_express_csv.h"
#include "files/import_export/phonebook_candidates.h"
#include "files/import_export/palm_desktop_csv.h"
#include "files/import_export/vcard_folder.h"
#include "phonebook/phonebook_store.h"
#include "test_support.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace ExchangeTest;
using namespace ImportExport;

namespace {

ExportRequest phonebookRequest(bool home, bool mobile, bool work)
{
    ExportRequest r;
    r.memories = {true, false, false, false};
    r.home = home;
    r.mobile = mobile;
    r.work = work;
    r.appName = QStringLiteral("Marenta S45");
    return r;
}

ExportRequest contactsRequest()
{
    ExportRequest r;
    r.addressBook = true;
    r.home = r.mobile = r.work = false;
    r.appName = QStringLiteral("Marenta S45");
    return r;
}

// khard's configuration that reads the folder `pb` as its address book
// "pb" and `ab` as "ab".
bool writeKhardConfig(const QString &config, const QString &pb, const QString &ab)
{
    return write(config, "[addressbooks]\n[[pb]]\npath = " + pb.toUtf8() + "\n[[ab]]\npath = " + ab.toUtf8()
                             + "\n\n[general]\neditor = /bin/true\nmerge_editor = /bin/true\n"
                               "default_action = list\n\n[vcard]\npreferred_version = 3.0\n");
}

// What khard lists under that configuration: "name<TAB>address book" for
// each card, sorted; none when khard did not run.
std::optional<QStringList> khardListed(const QString &khard, const QString &config)
{
    const auto list = runProgram(khard, {QStringLiteral("-c"), config, QStringLiteral("list"), QStringLiteral("--parsable")});
    if (!list)
        return std::nullopt;
    QStringList listed;
    for (const QByteArray &line : list->split('\n'))
        if (!line.isEmpty())
            listed << QString::fromUtf8(line).section(u'\t', 1, 2);
    listed.sort();
    return listed;
}

// The units of a company as a card's ORG gives them ("Acme; Sales": Acme
// and Sales).
QStringList unitsOf(const QString &company)
{
    QStringList units = company.split(u';');
    for (QString &unit : units)
        unit = unit.trimmed();
    return units;
}

// The records of the LDIF file at `path` as python-ldap (run by `python`,
// PYTHON_WITH_OR_SKIP(python, "ldif")) reads them: [dn, {attribute:
// [values]}] each; none when it refused the file.
std::optional<QJsonArray> ldifRecordsByPython(const QString &python, const QString &path)
{
    const auto out = runPython(python,
        QStringLiteral("import ldif,json,sys\n"
                       "p = ldif.LDIFRecordList(open(sys.argv[1],'rb'))\n"
                       "p.parse()\n"
                       "print(json.dumps([[dn, {k: [x.decode('utf-8') for x in v] for k, v in e.items()}]"
                       " for dn, e in p.all_records]))\n"),
        {path});
    if (!out || out->startsWith("FAILED"))
        return std::nullopt;
    return QJsonDocument::fromJson(*out).array();
}

QList<QByteArray> crlfLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &l : lines) {
        if (!l.endsWith('\r'))
            return {"<line without CR LF>"};
        l.chop(1);
    }
    return lines;
}

} // namespace

class TestExchangeExports : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        AddressBookTable::resetForTests();
        PhoneModel = 5; // S45
        PbCapacity[0] = 10;
        PbCapacity[2] = 10;
    }

    // --- Outlook Express CSV ---------------------------------------------------

    void outlookPhonebookFormV14()
    {
        put(0, 1, QStringLiteral("Mario"), QStringLiteral("+39061234"));
        QCOMPARE(outlookExpressCsv(phonebookRequest(true, true, true)),
                 QByteArray("Nome completo;Cellulare;Telefono (ab.);Telefono (uff.);\r\n"
                            "Mario;+39061234;+39061234;+39061234;\r\n"));
        // Work alone, and memories in the order SIM, phone.
        put(2, 3, QStringLiteral("Anna"), QStringLiteral("0612"));
        ExportRequest r = phonebookRequest(false, false, true);
        r.memories[2] = true;
        QCOMPARE(outlookExpressCsv(r), QByteArray("Nome completo;Telefono (uff.);\r\nMario;+39061234;\r\nAnna;0612;\r\n"));
    }

    void outlookAddressFormV15()
    {
        AddressBook.append(rossi());
        const QByteArray file = outlookExpressCsv(contactsRequest());
        QCOMPARE(file, QByteArray("Nome;Cognome;Indirizzo di posta elettronica;Via (ab.);Citt\xe0 (ab.);CAP (ab.);"
                                  "Paese (ab.);Telefono (ab.);Cellulare;Telefono (uff.);Fax (uff.):;Societ\xe0;"
                                  "Pagina Web professionale\r\n"
                                  "Mario;Rossi;mario@example.org;Via Roma 3;Roma;00100;Italia;061234567;"
                                  "+393331234567;0698765;0611111;ACME;http://example.org\r\n"));
    }

    void outlookHeaderOnly()
    {
        QCOMPARE(outlookExpressCsv(phonebookRequest(true, true, true)),
                 QByteArray("Nome completo;Cellulare;Telefono (ab.);Telefono (uff.);\r\n"));
        QCOMPARE(crlfLines(outlookExpressCsv(contactsRequest())).size(), 1);
    }

    // A ";" or a line break inside a value would move every later field.
    void outlookSeparatorsInValues()
    {
        AddressBookEntry c = rossi();
        c.Via = QStringLiteral("Via Roma; 3\r\nint. 2");
        AddressBook.append(c);
        const QList<QByteArray> lines = crlfLines(outlookExpressCsv(contactsRequest()));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1].split(';').size(), 13);
        QCOMPARE(lines[1].split(';')[3], QByteArray("Via Roma  3 int. 2"));   // CR LF is one line break, one blank
    }

    // Each entry whose ";" became a blank is named in the export's message,
    // the company joined to its department among them; none, no notice.
    void outlookSemicolonsAreNamed_data()
    {
        QTest::addColumn<bool>("addressBook");
        QTest::addColumn<QString>("company");     // of the contact, or the entry's name
        QTest::addColumn<QString>("named");       // empty for no notice
        QTest::newRow("a company with its department") << true << "ACME;Vendite" << "Rossi Mario";
        QTest::newRow("a contact without ;") << true << "ACME, Vendite" << "";
        QTest::newRow("a phonebook entry") << false << "Rossi; Mario" << "Rossi; Mario";
        QTest::newRow("an entry without ;") << false << "Rossi, Mario" << "";
    }
    void outlookSemicolonsAreNamed()
    {
        QFETCH(bool, addressBook);
        QFETCH(QString, company);
        QFETCH(QString, named);
        ExportRequest r;
        if (addressBook) {
            AddressBookEntry c = rossi();
            c.Ditta = company;
            AddressBook.append(c);
            AddressBook.append(rossi(2));
            r = contactsRequest();
        } else {
            put(0, 1, company, QStringLiteral("+39061234"));
            put(0, 2, QStringLiteral("Anna"), QStringLiteral("0612"));
            r = phonebookRequest(true, false, false);
        }
        const QList<QByteArray> lines = crlfLines(outlookExpressCsv(r));
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[1].contains(QString(company).replace(u';', u' ').toLatin1()));
        const QString notice = outlookExpressSemicolonsNotice();
        if (named.isEmpty()) {
            QCOMPARE(notice, QString());
            return;
        }
        QVERIFY2(notice.startsWith(Txt(282).arg(1)), qPrintable(notice));
        QVERIFY2(notice.contains(named), qPrintable(notice));
        // Asked again without a ";": the notice is of the last file only.
        AddressBookTable::resetForTests();
        PhonebookStore::resetForTests();
        outlookExpressCsv(r);
        QCOMPARE(outlookExpressSemicolonsNotice(), QString());
    }

    void outlookReadByPythonCsv()
    {
        AddressBook.append(rossi());
        QVERIFY(ExportOutlookExpressCsv([] { auto r = contactsRequest(); r.path = path("oe.csv"); return r; }()));
        PYTHON_WITH_OR_SKIP(python, "csv");
        const auto out = runPython(python,
                                   QStringLiteral("import csv,json,sys\n"
                                                  "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                                  "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n"),
                                   {path("oe.csv")});
        QVERIFY(out);
        const QJsonArray rows = QJsonDocument::fromJson(*out).array();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].toArray().size(), 13);
        QCOMPARE(rows[0].toArray()[4].toString(), QStringLiteral("Citt\u00e0 (ab.)"));
        QCOMPARE(rows[1].toArray()[8].toString(), QStringLiteral("+393331234567"));
    }

    // --- Only selected --------------------------------------------------------

    // Element 0 is a contact after a file was loaded: it is written too.
    void onlySelectedElementZero()
    {
        AddressBook[0] = rossi(0);
        AddressBook.append(rossi(1));
        AddressBook[1].Nome = QStringLiteral("Anna");
        ExportRequest r = contactsRequest();
        r.onlySelected = true;
        r.selectedRows = {{QStringLiteral("Rossi Mario"), QStringLiteral("061234567"), QStringLiteral("0")},
                          {QStringLiteral("  (Mob.)"), QStringLiteral("+39333"), QStringLiteral("0")},
                          {QStringLiteral("Rossi Anna"), QStringLiteral("061234567"), QStringLiteral("1")},
                          {QStringLiteral("bogus"), QString(), QStringLiteral("77")}};
        QCOMPARE(contactIndexes(r), (QList<int>{0, 1}));
        // After a sort the rows of one contact are apart: once per run.
        r.selectedRows = {{QString(), QString(), QStringLiteral("0")}, {QString(), QString(), QStringLiteral("1")},
                          {QString(), QString(), QStringLiteral("0")}};
        QCOMPARE(contactIndexes(r), (QList<int>{0, 1, 0}));
    }

    // --- Netscape LDIF ----------------------------------------------------------

    void ldifPhonebookV16()
    {
        put(0, 1, QStringLiteral("Mario"), QStringLiteral("+39061234"));
        QCOMPARE(netscapeLdif(phonebookRequest(false, false, true)),
                 QByteArray("dn: cn=Mario\r\ncn: Mario\r\ngivenname: Mario\r\ndescription: Generato da Marenta S45\r\n"
                            "telephonenumber: +39061234\r\nobjectclass: Top\r\nobjectclass: person\r\n\r\n"));
    }

    void ldifContactV17()
    {
        AddressBookEntry c = rossi();
        c.VIP = true;
        c.NumFax2 = QStringLiteral("0622222");
        c.Email2 = QStringLiteral("m2@example.org");
        c.NomeGruppo = QStringLiteral("Famiglia");
        AddressBook.append(c);
        const QByteArray v17 = "dn: cn=Mario Rossi\r\ncn:Mario Rossi\r\nmail: mario@example.org\r\ngivenname: Mario\r\n"
                               "sn: Rossi\r\no: ACME\r\nlocality: Roma\r\ndescription: VIP\r\nstreetaddress: Via Roma 3\r\n"
                               "postalcode: 00100\r\ncountryname: Italia\r\nhomephone: 061234567\r\n"
                               "cellphone: +393331234567\r\nmobile: +393331234567\r\ntelephonenumber: 0698765\r\n"
                               "facsimiletelephonenumber: 0611111\r\nhomeurl: http://example.org\r\n"
                               "objectclass: top\r\nobjectclass: person\r\n\r\n";
        QCOMPARE(netscapeLdif(contactsRequest()), v17);
        // Not VIP: no description line; IrMC: the three lines of its own.
        AddressBook[1].VIP = false;
        ExportRequest r = contactsRequest();
        r.irmc = true;
        const QByteArray irmc = netscapeLdif(r);
        QVERIFY(!irmc.contains("description"));
        // The home fax under its own kind, never as a pager.
        QVERIFY(irmc.contains("homeurl: http://example.org\r\nhomeFacsimileTelephoneNumber: 0622222\r\n"
                              "mozillaSecondEmail: m2@example.org\r\ncustom1: Famiglia\r\nobjectclass: top\r\n"));
        QVERIFY(!irmc.contains("pager"));
    }

    void ldifSafeValues()
    {
        QVERIFY(isSafeLdifValue(QString()));
        QVERIFY(isSafeLdifValue(QStringLiteral("Mario Rossi")));
        QVERIFY(!isSafeLdifValue(QStringLiteral(" lead")));
        QVERIFY(!isSafeLdifValue(QStringLiteral("trail ")));
        QVERIFY(!isSafeLdifValue(QStringLiteral(":x")));
        QVERIFY(!isSafeLdifValue(QStringLiteral("<x")));
        QVERIFY(!isSafeLdifValue(QStringLiteral("Caff\u00e8")));
        QVERIFY(!isSafeLdifValue(QStringLiteral("a\nb")));
        QCOMPARE(escapeDnValue(QStringLiteral("Rossi, Mario")), QStringLiteral("Rossi\\, Mario"));
        QCOMPARE(escapeDnValue(QStringLiteral("#1 a+b ")), QStringLiteral("\\#1 a\\+b\\ "));
    }

    // Values a strict reader refuses raw (a comma in the dn, a line break,
    // non-ASCII text, an empty surname) come out so that python3-ldap reads
    // every attribute back as it was.
    void ldifReadByPythonLdap()
    {
        AddressBookEntry c = rossi();
        c.Nome = QStringLiteral("Rossi, Mario");
        c.Cognome = QString();
        c.Via = QStringLiteral("Via Roma 3\r\nint. 2");
        c.Citta = QStringLiteral("Citt\u00e0");
        AddressBook.append(c);
        ExportRequest r = contactsRequest();
        r.path = path("book.ldif");
        QVERIFY(ExportNetscapeLdif(r));
        const QByteArray file = bytesOf(r.path);
        for (char ch : file)
            QVERIFY2(uchar(ch) < 0x80, "the file is ASCII");
        PYTHON_WITH_OR_SKIP(python, "ldif");
        const auto read = ldifRecordsByPython(python, r.path);
        QVERIFY2(read, "python-ldap did not read the file");
        const QJsonArray records = *read;
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].toArray()[0].toString(), QStringLiteral("cn=Rossi\\, Mario"));
        const QJsonObject e = records[0].toArray()[1].toObject();
        QCOMPARE(e[QStringLiteral("givenname")].toArray()[0].toString(), QStringLiteral("Rossi, Mario"));
        QCOMPARE(e[QStringLiteral("cn")].toArray()[0].toString(), QStringLiteral("Rossi, Mario"));
        QCOMPARE(e[QStringLiteral("streetaddress")].toArray()[0].toString(), QStringLiteral("Via Roma 3\r\nint. 2"));
        QCOMPARE(e[QStringLiteral("locality")].toArray()[0].toString(), QStringLiteral("Citt\u00e0"));
        QCOMPARE(e[QStringLiteral("mobile")].toArray()[0].toString(), QStringLiteral("+393331234567"));
        // And our own reader takes the same values back.
        const ContactRows back = readAddressBookLdif(r.path, false);
        QVERIFY(back.ok);
        QCOMPARE(back.contacts.size(), 1);
        QCOMPARE(back.contacts[0].Nome, QStringLiteral("Rossi, Mario"));
        QCOMPARE(back.contacts[0].Citta, QStringLiteral("Citt\u00e0"));
        QCOMPARE(back.contacts[0].Via, QStringLiteral("Via Roma 3\r\nint. 2"));
        QCOMPARE(back.contacts[0].NumCell, QStringLiteral("+393331234567"));
    }

    // On an IrMC model the home fax, the second e-mail address, the group
    // and the birthday go out too (the birthday as Thunderbird writes it; the
    // phone's "no birthday", 0000-00-00, not at all): python3-ldap reads
    // them by their kinds, and our own reader puts each back into its own
    // field.
    void ldifIrmcRoundTrip()
    {
        AddressBookEntry c = rossi();
        c.NumFax2 = QStringLiteral("0622222");
        c.Email2 = QStringLiteral("m2@example.org");
        c.NomeGruppo = QStringLiteral("Famiglia");
        c.Compleanno = QStringLiteral("1982-09-03");
        AddressBook.append(c);
        AddressBookEntry none = rossi(2);
        none.Nome = QStringLiteral("Anna");
        none.Compleanno = QStringLiteral("0000-00-00");
        AddressBook.append(none);
        ExportRequest r = contactsRequest();
        r.irmc = true;
        r.path = path("irmc.ldif");
        QVERIFY(ExportNetscapeLdif(r));
        QVERIFY(bytesOf(r.path).contains("homeurl: http://example.org\r\nbirthyear: 1982\r\nbirthmonth: 09\r\nbirthday: 03\r\n"));
        QCOMPARE(bytesOf(r.path).count("birthyear"), 1);
        PhoneModel = 11;
        const ContactRows back = readAddressBookLdif(r.path, true);
        QVERIFY(back.ok);
        QCOMPARE(back.skipped, QStringList());
        QCOMPARE(back.contacts.size(), 2);
        QCOMPARE(back.contacts[0].NumFax2, QStringLiteral("0622222"));
        QCOMPARE(back.contacts[0].NumFax, c.NumFax);
        QCOMPARE(back.contacts[0].Email2, QStringLiteral("m2@example.org"));
        QCOMPARE(back.contacts[0].NomeGruppo, QStringLiteral("Famiglia"));
        QCOMPARE(back.contacts[0].Compleanno, QStringLiteral("1982-09-03"));
        QCOMPARE(back.contacts[1].Compleanno, QString());
        PYTHON_WITH_OR_SKIP(python, "ldif");
        const auto out = runPython(python,
            QStringLiteral("import ldif,sys\n"
                           "p = ldif.LDIFRecordList(open(sys.argv[1],'rb'))\n"
                           "p.parse()\n"
                           "e = p.all_records[0][1]\n"
                           "print(e['homeFacsimileTelephoneNumber'][0].decode(), e['mozillaSecondEmail'][0].decode(),"
                           " 'pager' in e, b'-'.join(e['birthyear'] + e['birthmonth'] + e['birthday']).decode(),"
                           " 'birthyear' in p.all_records[1][1])\n"),
            {r.path});
        QVERIFY(out);
        QCOMPARE(*out, QByteArray("0622222 m2@example.org False 1982-09-03 False\n"));
    }

    // A birthday is written as the contact holds it, whatever its year:
    // one longer ago than a life lasts (1890, the day before the first a
    // file's text is taken for), one after today (2027; tomorrow), one of
    // the year 2345 and one a phone's card kept as "18900303" go into the
    // vCard folder, the one file of all cards and the LDIF file beside one
    // of a life, and python3-vobject, khard and python3-ldap read each as
    // held. A held text that is no date ("soon", 30 February), and none
    // ("0000-00-00"), are written in none of them; the first two are named
    // after the file is written.
    void heldBirthdaysAreWrittenAsHeld()
    {
        PhoneModel = 22; // S65
        const QDate today = QDate::currentDate();
        const QString longAgo = today.addYears(-CardFields::LongestLife).addDays(-1).toString(u"yyyy-MM-dd");
        const QString tomorrow = today.addDays(1).toString(u"yyyy-MM-dd");
        const QList<QPair<QString, QString>> held = {
            {u"Antica"_qs, u"1890-03-03"_qs}, {u"Futuro"_qs, u"2027-06-01"_qs}, {u"Lontana"_qs, u"2345-01-22"_qs},
            {u"Vita"_qs, u"1980-04-15"_qs},   {u"Telefono"_qs, u"18900303"_qs}, {u"Domani"_qs, tomorrow},
            {u"Remota"_qs, longAgo},          {u"Nessuno"_qs, u"0000-00-00"_qs}, {u"Forse"_qs, u"soon"_qs},
            {u"Mai"_qs, u"1980-02-30"_qs}};
        // What every reader finds, by the family name.
        QStringList expected;
        for (const auto &[family, birthday] : held) {
            AddressBookEntry c = rossi(qint16(AddressBook.size()));
            c.Cognome = family;
            c.Compleanno = birthday;
            AddressBook << c;
            if (family == u"Telefono")
                expected << family + QStringLiteral("|1890-03-03");
            else if (QDate::fromString(birthday, u"yyyy-MM-dd").isValid())
                expected << family + u'|' + birthday;
        }
        expected.sort();
        ExportRequest r = contactsRequest();
        r.irmc = true;
        r.path = path("birthdays");
        QVERIFY(ExportVCardFolder(r));
        ExportRequest one = r;
        one.path = path("birthdays.vcf");
        QVERIFY(ExportVCardFolder(one));
        ExportRequest ldif = r;
        ldif.path = path("birthdays.ldif");
        QVERIFY(ExportNetscapeLdif(ldif));
        QCOMPARE(undatedBirthdaysNotWritten(r),
                 u"The contacts were written, but this file has no place for these fields of 2 of them, which were left "
                 "out:\r\nForse Mario: Birthday: soon\r\nMai Mario: Birthday: 1980-02-30"_qs);
        QCOMPARE(undatedBirthdaysNotWritten(phonebookRequest(true, true, true)), QString());

        const auto sorted = [](const QByteArray &lines) {
            QStringList list = QString::fromUtf8(lines).split(u'\n', Qt::SkipEmptyParts);
            list.sort();
            return list;
        };
        PYTHON_WITH_OR_SKIP(python, "vobject");
        const QString byVobject = QStringLiteral(
            "import vobject,sys,glob\n"
            "texts = [open(f, encoding='utf-8').read() for f in sorted(glob.glob(sys.argv[1]))]\n"
            "for c in (c for t in texts for c in vobject.readComponents(t)):\n"
            "    if 'bday' in c.contents: print(c.n.value.family + '|' + c.bday.value)\n");
        for (const QString &files : {path("birthdays/*.vcf"), one.path}) {
            const auto out = runPython(python, byVobject, {files});
            QVERIFY(out && !out->startsWith("FAILED"));
            QCOMPARE(sorted(*out), expected);
        }
        PYTHON_WITH_OR_SKIP(ldapPython, "ldif");
        const auto byLdap = runPython(ldapPython,
            QStringLiteral("import ldif,sys\n"
                           "p = ldif.LDIFRecordList(open(sys.argv[1],'rb'))\n"
                           "p.parse()\n"
                           "for dn, e in p.all_records:\n"
                           "    if 'birthyear' in e:\n"
                           "        print(e['sn'][0].decode() + '|' + b'-'.join(e['birthyear'] + e['birthmonth'] + e['birthday']).decode())\n"),
            {ldif.path});
        QVERIFY(byLdap && !byLdap->startsWith("FAILED"));
        QCOMPARE(sorted(*byLdap), expected);
        const QString khard = QStandardPaths::findExecutable(QStringLiteral("khard"));
        if (khard.isEmpty())
            QSKIP("khard is not installed");
        const QString config = path("khard.conf");
        QDir().mkpath(path("birthdays-pb-none"));
        QVERIFY(writeKhardConfig(config, path("birthdays-pb-none"), r.path));
        const auto byKhard = runProgram(khard, {QStringLiteral("-c"), config, QStringLiteral("birthdays"), QStringLiteral("--parsable")});
        QVERIFY(byKhard);
        // "1890.03.03<TAB>Mario Antica", by the date.
        QStringList listed;
        for (const QString &line : sorted(*byKhard))
            listed << line.section(u'\t', 1).section(u' ', 1) + u'|' + line.section(u'\t', 0, 0).replace(u'.', u'-');
        listed.sort();
        QCOMPARE(listed, expected);
    }

    // A company's contact (no first or last name) is named by its company,
    // as python-ldap and Thunderbird read a "cn", never by a blank; read
    // back, it is the same contact: no first name " ", nor its company's.
    void ldifOfACompany()
    {
        AddressBookEntry c;
        c.Pos = 1;
        c.Ditta = QStringLiteral("Pizzeria Da Gino");
        c.NumLavoro = QStringLiteral("+390738995174");
        AddressBook.append(c);
        ExportRequest r = contactsRequest();
        r.path = path("company.ldif");
        QVERIFY(ExportNetscapeLdif(r));
        const QByteArray file = bytesOf(r.path);
        QVERIFY2(file.contains("dn: cn=Pizzeria Da Gino\r\ncn:Pizzeria Da Gino\r\n"), file.constData());
        const ContactRows back = readAddressBookLdif(r.path, false);
        QVERIFY(back.ok);
        QCOMPARE(back.contacts.size(), 1);
        QCOMPARE(back.contacts[0].Nome, QString());
        QCOMPARE(back.contacts[0].Cognome, QString());
        QCOMPARE(back.contacts[0].Ditta, QStringLiteral("Pizzeria Da Gino"));
        QCOMPARE(back.contacts[0].NumLavoro, QStringLiteral("+390738995174"));
        PYTHON_WITH_OR_SKIP(python, "ldif");
        const auto read = ldifRecordsByPython(python, r.path);
        QVERIFY2(read, "python-ldap did not read the file");
        const QJsonArray records = *read;
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].toArray()[0].toString(), QStringLiteral("cn=Pizzeria Da Gino"));
        const QJsonObject e = records[0].toArray()[1].toObject();
        QCOMPARE(e[QStringLiteral("cn")].toArray()[0].toString(), QStringLiteral("Pizzeria Da Gino"));
        QCOMPARE(e[QStringLiteral("o")].toArray()[0].toString(), QStringLiteral("Pizzeria Da Gino"));
    }

    // A contact's name as the contact has it: first name and last name
    // joined by a blank only when both are there, each without the blanks
    // at its ends; a company's by its company. Read by python3-ldap, no dn
    // and no "cn" has a blank at either end.
    void ldifNamesAsTheContactHasThem()
    {
        const struct {
            const char *first;
            const char *last;
            const char *company;
            const char *cn;
        } contacts[] = {
            {"", "Elena Conti", "", "Elena Conti"},
            {"", " Conti ", "", "Conti"},
            {"Mario", "", "", "Mario"},
            {" Anna ", " Rossi ", "Acme", "Anna Rossi"},
            {"", "", " Pizzeria Da Gino", "Pizzeria Da Gino"},
            {" ", " ", "Forno Bianchi;Vendite", "Forno Bianchi"},
        };
        qint16 pos = 1;
        for (const auto &c : contacts) {
            AddressBookEntry e;
            e.Pos = pos++;
            e.Nome = QString::fromUtf8(c.first);
            e.Cognome = QString::fromUtf8(c.last);
            e.Ditta = QString::fromUtf8(c.company);
            AddressBook.append(e);
        }
        ExportRequest r = contactsRequest();
        r.path = path("names.ldif");
        QVERIFY(ExportNetscapeLdif(r));
        const QByteArray file = bytesOf(r.path);
        QVERIFY2(file.contains("dn: cn=Elena Conti\r\ncn:Elena Conti\r\n"), file.constData());
        QVERIFY2(!file.contains("cn::"), file.constData());
        PYTHON_WITH_OR_SKIP(python, "ldif");
        const auto records = ldifRecordsByPython(python, r.path);
        QVERIFY2(records, "python-ldap did not read the file");
        QCOMPARE(records->size(), int(std::size(contacts)));
        for (int i = 0; i < records->size(); ++i) {
            const QString cn = QString::fromUtf8(contacts[i].cn);
            QCOMPARE(records->at(i).toArray()[0].toString(), QStringLiteral("cn=") + cn);
            QCOMPARE(records->at(i).toArray()[1].toObject()[QStringLiteral("cn")].toArray()[0].toString(), cn);
        }
    }

    // A blank-only "cn", as earlier exports wrote for such a contact, is
    // read as no name at all, by both imports.
    void blankCommonNameReadsAsNone()
    {
        const QString p = path("blank-cn.ldif");
        QVERIFY(write(p, "dn:: Y249IA==\r\ncn:: IA==\r\no: Ferramenta Rossi\r\ntelephonenumber: +39065557777\r\n\r\n"));
        const ContactRows contacts = readAddressBookLdif(p, false);
        QVERIFY(contacts.ok);
        QCOMPARE(contacts.contacts.size(), 1);
        QCOMPARE(contacts.contacts[0].Nome, QString());
        QCOMPARE(contacts.contacts[0].Ditta, QStringLiteral("Ferramenta Rossi"));
        const PhonebookCandidates rows = readPhonebookLdif(p);
        QVERIFY(rows.ok);
        QCOMPARE(rows.rows.size(), 1);
        QCOMPARE(rows.rows[0].name, QStringLiteral("Ferramenta Rossi"));
    }

    // --- vCard folder ------------------------------------------------------------

    void vcardPhonebookV18()
    {
        put(0, 1, QStringLiteral("Mario"), QStringLiteral("+39061234"));
        put(0, 2, QStringLiteral(" A/B "), QStringLiteral("0612"));
        put(0, 3, QString(), QStringLiteral("0699"));
        put(0, 4, QStringLiteral("Sarah O'Connor: AT&T?"), QStringLiteral("0655"));
        ExportRequest r = phonebookRequest(false, true, false);
        r.path = path("cards");
        QVERIFY(ExportVCardFolder(r)); // created: its parent exists
        // V18, and the UID the desktop tools need to list a card.
        QCOMPARE(bytesOf(path("cards/Mario.vcf")),
                 QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Mario;\r\nFN:Mario\r\nNOTE:Importato da Marenta S45\r\n"
                            "TEL;CELL;VOICE:+39061234\r\nUID:marentix-phonebook-"
                            + QCryptographicHash::hash("Mario.vcf\n+39061234", QCryptographicHash::Md5).toHex()
                            + "\r\nEND:VCARD\r\n"));
        // A file name keeps every character a file name takes; only "/" is
        // none.
        QVERIFY(QFile::exists(path("cards/A#B.vcf")));
        QVERIFY(QFile::exists(path("cards/Sarah O'Connor: AT&T?.vcf")));
        // An entry without a name is listed by its number.
        QVERIFY(bytesOf(path("cards/0699.vcf")).startsWith("BEGIN:VCARD\r\nVERSION:2.1\r\nN:;\r\nFN:0699\r\n"));
        QCOMPARE(QDir(path("cards")).entryList(QDir::Files).size(), 4);
    }

    void vcardFolderWhoseParentIsMissing()
    {
        put(0, 1, QStringLiteral("Mario"), QStringLiteral("+39061234"));
        ExportRequest r = phonebookRequest(true, true, true);
        r.path = path("missing/cards");
        QVERIFY(!ExportVCardFolder(r));
        QVERIFY(!QFile::exists(path("missing")));
    }

    // Two entries of one name, and contacts without a name, each keep a file.
    void vcardUniqueNames()
    {
        put(0, 1, QStringLiteral("Mario"), QStringLiteral("1"));
        put(0, 2, QStringLiteral("Mario"), QStringLiteral("2"));
        put(0, 3, QStringLiteral("Mario"), QStringLiteral("3"));
        ExportRequest r = phonebookRequest(true, false, false);
        r.path = path("twins");
        QVERIFY(ExportVCardFolder(r));
        QVERIFY(bytesOf(path("twins/Mario.vcf")).contains("TEL;HOME;VOICE:1\r\n"));
        QVERIFY(bytesOf(path("twins/Mario (2).vcf")).contains("TEL;HOME;VOICE:2\r\n"));
        QVERIFY(bytesOf(path("twins/Mario (3).vcf")).contains("TEL;HOME;VOICE:3\r\n"));

        AddressBookEntry company = rossi(4);
        company.Nome = company.Cognome = QString();
        AddressBookEntry nobody = company;
        nobody.Ditta = QString();
        nobody.Pos = 5;
        AddressBook << company << nobody;
        ExportRequest c = contactsRequest();
        c.path = path("nameless");
        QVERIFY(ExportVCardFolder(c));
        QCOMPARE(QDir(c.path).entryList(QDir::Files), (QStringList{QStringLiteral("ACME.vcf"), QStringLiteral("contact 5.vcf")}));
    }

    // A name's control characters (NUL included) no file name can hold
    // become "#", as the reserved ones do: the contact is exported.
    void vcardNameWithControlCharacters()
    {
        AddressBookEntry c = rossi(1);
        c.Nome = QStringLiteral("Anna\0");
        c.Cognome = QStringLiteral("Ro\x01ssi\x1B");
        AddressBook << c;
        ExportRequest r = contactsRequest();
        r.path = path("controls");
        QVERIFY(ExportVCardFolder(r));
        QCOMPARE(QDir(r.path).entryList(QDir::Files), QStringList{QStringLiteral("Anna# Ro#ssi#.vcf")});
        QVERIFY(bytesOf(path("controls/Anna# Ro#ssi#.vcf")).startsWith("BEGIN:VCARD\r\n"));
    }

    // A contact is written as a vCard 3.0 of its fields, whatever card the
    // phone gave it (a slot model's "VERSION:1.0", an IrMC model's none):
    // FN, N, the company's units, the address, each number with its kind,
    // the e-mail and web addresses, the birthday, VIP or the group, each
    // escaped as 3.0 escapes, and a UID.
    void vcardContacts_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("categories");
        QTest::newRow("a slot model") << 5 << QByteArray("CATEGORIES:VIP\r\n");
        QTest::newRow("an IrMC model") << 22 << QByteArray("CATEGORIES:Famiglia\r\nX-ESI-CATEGORIES:Famiglia\r\n");
    }
    void vcardContacts()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, categories);
        PhoneModel = quint8(model);
        Modulo1::InitGroupNames();
        CallerGroups[1].Nome = QStringLiteral("Famiglia");
        const QByteArray phoneCard = model == 5 ? "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Rossi;Mario\r\nEND:VCARD\r\n"
                                                : "BEGIN:VCARD\r\nX-IRMC-LUID:12\r\nN:Rossi;Mario\r\nEND:VCARD\r\n";
        AddressBookEntry c = rossi(1);
        c.VCardHex = QString::fromLatin1(phoneCard.toHex().toUpper());
        c.Citta = QStringLiteral("Milano, MI");
        c.Ditta = QStringLiteral("Studio Bianchi, Rossi & C.;Contabilit\u00e0");
        c.Via = QStringLiteral("Via Roma 3\r\nScala B; int. 4");
        c.NumFax2 = QStringLiteral("0622222");
        c.Email2 = QStringLiteral("mario@casa.example.org");
        c.Compleanno = QStringLiteral("1970-01-15");
        c.VIP = model == 5;
        c.Gruppo = 1;
        AddressBook << c;
        const QByteArray expected = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Mario Rossi\r\nN:Rossi;Mario;;;\r\n"
                                    "ORG:Studio Bianchi\\, Rossi & C.;Contabilit\xc3\xa0\r\n"
                                    "ADR:;;Via Roma 3\\nScala B\\; int. 4;Milano\\, MI;;00100;Italia\r\n"
                                    "TEL;TYPE=HOME,VOICE:061234567\r\nTEL;TYPE=WORK,VOICE:0698765\r\n"
                                    "TEL;TYPE=CELL,VOICE:+393331234567\r\nTEL;TYPE=WORK,FAX:0611111\r\n"
                                    "TEL;TYPE=HOME,FAX:0622222\r\nEMAIL;TYPE=INTERNET,PREF:mario@example.org\r\n"
                                    "EMAIL;TYPE=INTERNET,HOME:mario@casa.example.org\r\nURL:http://example.org\r\n"
                                    "BDAY:1970-01-15\r\n"
                                    + categories + "UID:marentix-contact-"
                                    + QCryptographicHash::hash("Mario Rossi.vcf", QCryptographicHash::Md5).toHex()
                                    + "\r\nEND:VCARD\r\n";
        ExportRequest r = contactsRequest();
        r.path = path("contacts");
        QVERIFY(ExportVCardFolder(r));
        QCOMPARE(bytesOf(path("contacts/Mario Rossi.vcf")), expected);
        // The same in the one file of all cards.
        r.path = path("all.vcf");
        QVERIFY(ExportVCardFolder(r));
        QCOMPARE(bytesOf(r.path), expected);
    }

    // Names longer than a file's name can be (400 letters; 400 "è", 800
    // octets; 200 characters of four octets each; two alike that differ
    // only beyond the cut): every contact is written, the ones after the
    // long names too, each file's name within what the system takes with
    // its number and ".vcf", no two alike; each card still holds the
    // whole name, as python3-vobject and khard read it.
    void vcardLongNames()
    {
        const QString clef = QString::fromUtf8("\U0001D11E");
        const QList<QPair<QString, QString>> people = {
            {QString(400, u'A'), QStringLiteral("Lungo")},
            {QStringLiteral("Verdi"), QStringLiteral("Bruno")},
            {QString(400, QChar(0xE8)), QString()},
            {clef.repeated(200), QStringLiteral("Chiave")},
            {QString(300, u'B') + QStringLiteral("uno"), QString()},
            {QString(300, u'B') + QStringLiteral("due"), QString()},
            {QStringLiteral("Zeno"), QStringLiteral("Zeta")}};
        for (int i = 0; i < people.size(); ++i) {
            AddressBookEntry c = rossi(qint16(i + 1));
            c.Cognome = people[i].first;
            c.Nome = people[i].second;
            AddressBook << c;
        }
        ExportRequest r = contactsRequest();
        r.path = path("long");
        QStringList unwritten;
        QVERIFY(ExportVCardFolder(r, &unwritten));
        QVERIFY(unwritten.isEmpty());
        const QStringList files = QDir(r.path).entryList(QDir::Files);
        QCOMPARE(files.size(), people.size());
        for (const QString &f : files) {
            QVERIFY2(f.toUtf8().size() <= VCardFileNameOctets, qPrintable(f));
            QVERIFY(VCardFileNameOctets <= 255);
            QVERIFY(f.endsWith(QStringLiteral(".vcf")));
        }
        QVERIFY(files.contains(QStringLiteral("Bruno Verdi.vcf")));
        QVERIFY(files.contains(QStringLiteral("Zeta Zeno.vcf")));
        QVERIFY(files.contains(QStringLiteral("Lungo ") + QString(VCardFileNameOctets - 10, u'A') + QStringLiteral(".vcf")));
        QVERIFY(files.contains(QString(VCardFileNameOctets / 2 - 2, QChar(0xE8)) + QStringLiteral(".vcf")));
        QVERIFY(files.contains(QString(VCardFileNameOctets - 4, u'B') + QStringLiteral(".vcf")));
        QVERIFY(files.contains(QString(VCardFileNameOctets - 8, u'B') + QStringLiteral(" (2).vcf")));
        // The same export again replaces every file, the longest names too.
        QVERIFY(ExportVCardFolder(r, &unwritten));
        QVERIFY(unwritten.isEmpty());
        QCOMPARE(QDir(r.path).entryList(QDir::Files), files);

        PYTHON_WITH_OR_SKIP(python, "vobject");
        const auto out = runPython(python,
            QStringLiteral("import vobject,json,sys,glob,os\n"
                           "res = []\n"
                           "for f in sorted(glob.glob(os.path.join(sys.argv[1], '*.vcf'))):\n"
                           "    n = vobject.readOne(open(f, encoding='utf-8').read()).n.value\n"
                           "    res.append(n.family + '|' + n.given)\n"
                           "print(json.dumps(sorted(res)))\n"),
            {r.path});
        QVERIFY(out);
        QVERIFY2(!out->startsWith("FAILED"), out->constData());
        QStringList expected;
        for (const auto &[family, given] : people)
            expected << family + u'|' + given;
        expected.sort();
        QStringList read;
        for (const QJsonValue &v : QJsonDocument::fromJson(*out).array())
            read << v.toString();
        QCOMPARE(read, expected);

        const QString khard = QStandardPaths::findExecutable(QStringLiteral("khard"));
        if (khard.isEmpty())
            QSKIP("khard is not installed");
        const QString config = path("khard.conf");
        QVERIFY(writeKhardConfig(config, path("long-pb-none"), r.path));
        QDir().mkpath(path("long-pb-none"));
        const std::optional<QStringList> listed = khardListed(khard, config);
        QVERIFY(listed);
        QCOMPARE(listed->size(), people.size());
        QVERIFY(listed->contains(QStringLiteral("Bruno Verdi\tab")));
        QVERIFY(listed->contains(QStringLiteral("Lungo ") + QString(400, u'A') + QStringLiteral("\tab")));
    }

    // A file the system will not write (a folder stands where it would
    // go): the contact is named with the reason, and the contacts after it
    // are still written.
    void vcardFileThatCannotBeWritten()
    {
        for (const QString &name : {QStringLiteral("Anna"), QStringLiteral("Bruno"), QStringLiteral("Carla")}) {
            AddressBookEntry c = rossi(qint16(AddressBook.size()));
            c.Nome = name;
            AddressBook << c;
        }
        ExportRequest r = contactsRequest();
        r.path = path("blocked");
        QVERIFY(QDir().mkpath(path("blocked/Bruno Rossi.vcf")));
        QStringList unwritten;
        QVERIFY(!ExportVCardFolder(r, &unwritten));
        QCOMPARE(unwritten.size(), 1);
        QVERIFY2(unwritten[0].startsWith(QStringLiteral("Rossi Bruno (")) && unwritten[0].size() > 14, qPrintable(unwritten[0]));
        QVERIFY(bytesOf(path("blocked/Anna Rossi.vcf")).startsWith("BEGIN:VCARD\r\n"));
        QVERIFY(bytesOf(path("blocked/Carla Rossi.vcf")).startsWith("BEGIN:VCARD\r\n"));
    }

    // A path that names a ".vcf" file takes every card in that one file
    // (the form the desktop programs exchange); a folder of such a name
    // stays a folder.
    void vcardExportToOneFile()
    {
        put(0, 1, QStringLiteral("Mario"), QStringLiteral("+39061234"));
        put(0, 2, QStringLiteral("Anna"), QStringLiteral("0612"));
        ExportRequest r = phonebookRequest(false, true, false);
        r.path = path("exp.vcf");
        QVERIFY(ExportVCardFolder(r));
        QVERIFY(QFileInfo(r.path).isFile());
        const QByteArray both = bytesOf(r.path);
        QCOMPARE(both.count("BEGIN:VCARD\r\n"), 2);
        QVERIFY(both.startsWith("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Mario;\r\n"));
        QVERIFY(both.contains("END:VCARD\r\nBEGIN:VCARD\r\nVERSION:2.1\r\nN:Anna;\r\n"));
        AddressBook << rossi(1);
        ExportRequest c = contactsRequest();
        c.path = path("CONTACTS.VCF");
        QVERIFY(ExportVCardFolder(c));
        QVERIFY(QFileInfo(c.path).isFile());
        QVERIFY(QDir().mkpath(path("folder.vcf")));
        r.path = path("folder.vcf");
        QVERIFY(ExportVCardFolder(r));
        QCOMPARE(QDir(r.path).entryList(QDir::Files), (QStringList{"Anna.vcf", "Mario.vcf"}));

        PYTHON_WITH_OR_SKIP(python, "vobject");
        const auto out = runPython(python,
            QStringLiteral("import vobject,sys\n"
                           "for c in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):\n"
                           "    print(c.fn.value + '|' + c.tel.value)\n"),
            {path("exp.vcf")});
        QVERIFY(out);
        QCOMPARE(*out, QByteArray("Mario|+39061234\nAnna|0612\n"));
    }

    // Phonebook entries and contacts (a phone's own card with a
    // quoted-printable UTF-8 name and an 8-bit street, a contact the program
    // builds the card of, with accents and a street of two lines), exported
    // as vCard folders: python3-vobject reads every card with the fields
    // the program holds, and khard lists every one of them with its name
    // and numbers.
    void vcardFoldersReadByVobjectAndKhard_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("a slot model") << 5;    // S45
        QTest::newRow("an IrMC model") << 11;  // S55
    }
    void vcardFoldersReadByVobjectAndKhard()
    {
        QFETCH(int, model);
        PhoneModel = quint8(model);
        Modulo1::InitGroupNames();
        put(0, 1, QStringLiteral("Mario"), QStringLiteral("+39061234"));
        put(0, 2, QStringLiteral("Caff\u00e8 Nero"), QStringLiteral("0612"));
        // A contact as the phone's card gave it.
        const QByteArray card = "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;Hans\r\n"
                                "TEL;CELL:+39347\r\nADR:;;Via Citt\xe0 1;Roma;;00100;Italia\r\nEND:VCARD\r\n";
        const AddressBookEntry own = VCard::parse(QString::fromLatin1(card.toHex().toUpper()), 1).entry;
        AddressBookEntry built = rossi(2);
        built.Nome = QStringLiteral("Anna");
        built.Cognome = QStringLiteral("Citt\u00e0");
        built.Via = QStringLiteral("Via Roma 3\r\nScala B");
        AddressBook << own << built;
        ExportRequest pb = phonebookRequest(true, true, true);
        pb.path = path("pb");
        QVERIFY(ExportVCardFolder(pb));
        ExportRequest ab = contactsRequest();
        ab.path = path("ab");
        QVERIFY(ExportVCardFolder(ab));

        PYTHON_WITH_OR_SKIP(python, "vobject");
        const auto out = runPython(python,
            QStringLiteral(
                "import vobject,json,sys,glob,os\n"
                "res = {}\n"
                "for d in sys.argv[1:]:\n"
                "    for f in sorted(glob.glob(os.path.join(d, '*.vcf'))):\n"
                "        c = vobject.readOne(open(f, encoding='utf-8').read())\n"
                "        n = c.contents['n'][0].value\n"
                "        a = c.contents['adr'][0].value if 'adr' in c.contents else None\n"
                "        res[os.path.basename(f)] = {\n"
                "            'n': [n.family, n.given],\n"
                "            'tel': sorted(t.value for t in c.contents.get('tel', [])),\n"
                "            'email': [e.value for e in c.contents.get('email', [])],\n"
                "            'adr': [a.street, a.city, a.code, a.country] if a else [],\n"
                "            'uid': c.contents['uid'][0].value}\n"
                "print(json.dumps(res))\n"),
            {pb.path, ab.path});
        QVERIFY(out);
        QVERIFY2(!out->startsWith("FAILED"), out->constData());
        const QJsonObject cards = QJsonDocument::fromJson(*out).object();
        QCOMPARE(cards.keys(), (QStringList{"Anna Citt\u00e0.vcf", "Caff\u00e8 Nero.vcf", "Hans M\u00fcller.vcf", "Mario.vcf"}));
        const auto strings = [](const QJsonValue &v) {
            QStringList s;
            for (const QJsonValue &x : v.toArray())
                s << x.toString();
            return s;
        };
        const QJsonObject mario = cards[QStringLiteral("Mario.vcf")].toObject();
        QCOMPARE(strings(mario[QStringLiteral("n")]).first(), QStringLiteral("Mario"));
        QCOMPARE(strings(mario[QStringLiteral("tel")]), (QStringList{"+39061234", "+39061234", "+39061234"}));
        QCOMPARE(strings(cards[QStringLiteral("Caff\u00e8 Nero.vcf")].toObject()[QStringLiteral("n")]).first(),
                 QStringLiteral("Caff\u00e8 Nero"));
        const QJsonObject hans = cards[QStringLiteral("Hans M\u00fcller.vcf")].toObject();
        QCOMPARE(strings(hans[QStringLiteral("n")]), (QStringList{"M\u00fcller", "Hans"}));
        QCOMPARE(strings(hans[QStringLiteral("tel")]), QStringList{"+39347"});
        QCOMPARE(strings(hans[QStringLiteral("adr")]), (QStringList{"Via Citt\u00e0 1", "Roma", "00100", "Italia"}));
        const QJsonObject anna = cards[QStringLiteral("Anna Citt\u00e0.vcf")].toObject();
        QCOMPARE(strings(anna[QStringLiteral("n")]), (QStringList{"Citt\u00e0", "Anna"}));
        QCOMPARE(strings(anna[QStringLiteral("tel")]),
                 (QStringList{built.NumCell, built.NumFax, built.NumCasa, built.NumLavoro}));
        QCOMPARE(strings(anna[QStringLiteral("email")]), QStringList{built.Email});
        // The street keeps its line break.
        QCOMPARE(strings(anna[QStringLiteral("adr")]), (QStringList{"Via Roma 3\nScala B", "Roma", "00100", "Italia"}));

        // khard lists every card, under its name, with its numbers.
        const QString khard = QStandardPaths::findExecutable(QStringLiteral("khard"));
        if (khard.isEmpty())
            QSKIP("khard is not installed");
        const QString config = path("khard.conf");
        QVERIFY(writeKhardConfig(config, pb.path, ab.path));
        const std::optional<QStringList> listed = khardListed(khard, config);
        QVERIFY(listed);
        QCOMPARE(*listed, (QStringList{"Anna Citt\u00e0\tab", "Caff\u00e8 Nero\tpb", "Hans M\u00fcller\tab", "Mario\tpb"}));
        const auto phones = runProgram(khard, {QStringLiteral("-c"), config, QStringLiteral("phone"), QStringLiteral("--parsable")});
        QVERIFY(phones);
        for (const QString &expected : {QStringLiteral("+39061234\tMario"), QStringLiteral("0612\tCaff\u00e8 Nero"),
                                        QStringLiteral("+39347\tHans M\u00fcller"), QStringLiteral("+393331234567\tAnna Citt\u00e0")})
            QVERIFY2(QString::fromUtf8(*phones).contains(expected), qPrintable(expected + QStringLiteral(" in\n") + QString::fromUtf8(*phones)));
    }

    // Names in every script, with "€", "^", "\\" and ";", exported as
    // vCard folders, read back exactly by python3-vobject, by khard and by
    // the program's own phonebook and address-book imports: each card
    // escaped by its own version (2.1: only ";" inside a part), the
    // company with its unit one organisation.
    void vcardRoundTripsThroughTheDesktopTools_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("a slot model") << 5;    // S45
        QTest::newRow("an IrMC model") << 22;  // S65
    }
    void vcardRoundTripsThroughTheDesktopTools()
    {
        QFETCH(int, model);
        PhoneModel = quint8(model);
        Modulo1::InitGroupNames();
        const QStringList names = {QStringLiteral("c:\\dir"), QString::fromUtf8("\u0391\u03bb\u03ad\u03be\u03b7\u03c2 \u0396\u03bf\u03c1\u03bc\u03c0\u03ac\u03c2"),
                                   QString::fromUtf8("\u0414\u043c\u0438\u0442\u0440\u0438\u0439 \u0401\u043b\u043a\u0438\u043d"),
                                   QString::fromUtf8("Zbigniew \u0141ukasik"), QString::fromUtf8("Preis 5\u20ac ^"),
                                   QStringLiteral("Rossi; Mario")};
        for (int i = 0; i < names.size(); ++i)
            put(0, i + 1, names.at(i), QStringLiteral("+3906%1").arg(i));
        // Contacts: last name, first name, company, street.
        const QList<QStringList> people = {
            {QString::fromUtf8("\u0396\u03bf\u03c1\u03bc\u03c0\u03ac\u03c2"), QString::fromUtf8("\u0391\u03bb\u03ad\u03be\u03b7\u03c2"),
             QString::fromUtf8("\u03a9\u03bc\u03ad\u03b3\u03b1; A/S \\ B"), QStringLiteral("c:\\dir; 3")},
            {QString::fromUtf8("\u0401\u043b\u043a\u0438\u043d"), QString::fromUtf8("\u0414\u043c\u0438\u0442\u0440\u0438\u0439"),
             QString::fromUtf8("\u041e\u041e\u041e \u0420\u043e\u0433\u0430"), QString::fromUtf8("\u0443\u043b. \u041b\u0435\u043d\u0438\u043d\u0430 7")},
            {QString::fromUtf8("\u0141ukasik"), QStringLiteral("Zbigniew"), QString::fromUtf8("5\u20ac ^"), QString::fromUtf8("\u015aw. Marcina")}};
        for (int i = 0; i < people.size(); ++i) {
            AddressBookEntry c = rossi(qint16(i + 1));
            c.Cognome = people[i][0];
            c.Nome = people[i][1];
            c.Ditta = people[i][2];
            c.Via = people[i][3];
            AddressBook << c;
        }
        ExportRequest pb = phonebookRequest(false, true, false);
        pb.path = path("pb");
        QVERIFY(ExportVCardFolder(pb));
        ExportRequest ab = contactsRequest();
        ab.path = path("ab");
        QVERIFY(ExportVCardFolder(ab));

        // The program's own imports.
        const PhonebookCandidates entries = readPhonebookVCardFolder(pb.path);
        QVERIFY(entries.ok);
        QStringList imported;
        for (const PhonebookCandidate &row : entries.rows)
            imported << row.name;
        QCOMPARE(QSet<QString>(imported.cbegin(), imported.cend()), QSet<QString>(names.cbegin(), names.cend()));
        QStringList lastNames;
        for (const AddressBookEntry &c : readAddressBookVCardFolder(pb.path, false).contacts)
            lastNames << c.Cognome;
        QCOMPARE(QSet<QString>(lastNames.cbegin(), lastNames.cend()), QSet<QString>(names.cbegin(), names.cend()));
        const ContactRows contacts = readAddressBookVCardFolder(ab.path, false);
        QVERIFY(contacts.ok);
        QCOMPARE(contacts.contacts.size(), people.size());
        for (const AddressBookEntry &c : contacts.contacts) {
            const auto person = std::find_if(people.cbegin(), people.cend(), [&c](const QStringList &p) { return p[0] == c.Cognome; });
            QVERIFY2(person != people.cend(), qPrintable(c.Cognome));
            QCOMPARE(c.Nome, (*person)[1]);
            // The company's units, each as it was.
            QCOMPARE(c.Ditta, unitsOf((*person)[2]).join(u';'));
            QCOMPARE(c.Via, (*person)[3]);
        }

        // python3-vobject: every name, and each organisation with its units.
        PYTHON_WITH_OR_SKIP(python, "vobject");
        const auto out = runPython(python,
            QStringLiteral(
                "import vobject,json,sys,glob,os\n"
                "res = []\n"
                "for d in sys.argv[1:]:\n"
                "    for f in sorted(glob.glob(os.path.join(d, '*.vcf'))):\n"
                "        c = vobject.readOne(open(f, encoding='utf-8').read())\n"
                "        n = c.contents['n'][0].value\n"
                "        res.append({'fn': c.fn.value if 'fn' in c.contents else '',\n"
                "                    'n': [n.family, n.given],\n"
                "                    'org': c.org.value if 'org' in c.contents else [],\n"
                "                    'street': c.adr.value.street if 'adr' in c.contents else ''})\n"
                "print(json.dumps(res))\n"),
            {pb.path, ab.path});
        QVERIFY(out);
        QVERIFY2(!out->startsWith("FAILED"), out->constData());
        QSet<QString> fullNames, families, organisations, streets;
        for (const QJsonValue &v : QJsonDocument::fromJson(*out).array()) {
            const QJsonObject card = v.toObject();
            if (!card[u"fn"].toString().isEmpty())
                fullNames << card[u"fn"].toString();
            families << card[u"n"].toArray().at(0).toString() + u'|' + card[u"n"].toArray().at(1).toString();
            QStringList org;
            for (const QJsonValue &unit : card[u"org"].toArray())
                org << unit.toString();
            if (!org.isEmpty())
                organisations << org.join(u'|');
            if (!card[u"street"].toString().isEmpty())
                streets << card[u"street"].toString();
        }
        QCOMPARE(fullNames, QSet<QString>(names.cbegin(), names.cend()));
        for (const QString &name : names)
            QVERIFY2(families.contains(name + u'|'), qPrintable(name));
        for (const QStringList &p : people) {
            QVERIFY2(families.contains(p[0] + u'|' + p[1]), qPrintable(p[0]));
            QVERIFY2(organisations.contains(unitsOf(p[2]).join(u'|')), qPrintable(p[2]));
            QVERIFY2(streets.contains(p[3]), qPrintable(p[3]));
        }

        // khard: the same names, and the organisation with its units (one
        // folder at a time, so that each list is its folder's own).
        const QString khard = QStandardPaths::findExecutable(QStringLiteral("khard"));
        if (khard.isEmpty())
            QSKIP("khard is not installed");
        const auto khardList = [&](const QString &folder) {
            const QString config = path("khard.conf");
            write(config, "[addressbooks]\n[[book]]\npath = " + folder.toUtf8()
                              + "\n\n[general]\neditor = /bin/true\nmerge_editor = /bin/true\n"
                                "default_action = list\n\n[vcard]\npreferred_version = 3.0\n");
            const auto list = runProgram(khard, {QStringLiteral("-c"), config, QStringLiteral("list"), QStringLiteral("--parsable"),
                                                 QStringLiteral("-F"), QStringLiteral("formatted_name,last_name,first_name,organisations")});
            return list ? QString::fromUtf8(*list) : QString();
        };
        const QString entriesListed = khardList(pb.path);
        for (const QString &name : names)
            QVERIFY2(entriesListed.contains(name + u'\t' + name + u'\t'), qPrintable(name + QStringLiteral(" in\n") + entriesListed));
        const QString contactsListed = khardList(ab.path);
        for (const QStringList &p : people) {
            // khard shows the organisations as Python lists, a unit each.
            QString org = unitsOf(p[2]).join(QStringLiteral("', '"));
            const QString line = u'\t' + p[0] + u'\t' + p[1] + QStringLiteral("\t[['") + org.replace(QStringLiteral("\\"), QStringLiteral("\\\\"))
                + QStringLiteral("']]");
            QVERIFY2(contactsListed.contains(line), qPrintable(line + QStringLiteral(" in\n") + contactsListed));
        }
    }

    // Contacts exported as vCard (each file and all.vcf) and LDIF read back
    // as they were by the fields' own readers (python3-vobject and khard,
    // python3-ldap) and by the program's imports: a comma in the city and
    // in the company one value, the company's department its unit (an
    // "ou"), the street's line break kept, a company's card listed by its
    // name and read back without a name (its department too), a web
    // address holding "," and ";" one address, a NUL in a name no reason
    // to refuse the file, a contact in no group without a category, the
    // version the file says; an apostrophe kept in the file's name.
    void contactExportsReadBackAsTheyWere_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("a slot model") << 5;    // S45
        QTest::newRow("an IrMC model") << 22;  // S65
    }
    void contactExportsReadBackAsTheyWere()
    {
        QFETCH(int, model);
        PhoneModel = quint8(model);
        Modulo1::InitGroupNames();
        AddressBookEntry anna;
        anna.Pos = 1;
        anna.Nome = QStringLiteral("Anna");
        anna.Cognome = QStringLiteral("Bianchi");
        anna.Via = QStringLiteral("Via Verdi 5\nScala B");
        anna.Citta = QStringLiteral("Milano, MI");
        anna.CAP = QStringLiteral("20121");
        anna.Ditta = QStringLiteral("Studio Bianchi, Rossi & C.;Contabilit\u00e0");
        anna.NumCell = QStringLiteral("+393471234567");
        anna.Compleanno = QStringLiteral("1980-04-15");
        AddressBookEntry pizzeria;
        pizzeria.Pos = 2;
        pizzeria.Ditta = QStringLiteral("Pizzeria Da Gino");
        pizzeria.NumLavoro = QStringLiteral("0738995174");
        AddressBookEntry sarah;
        sarah.Pos = 3;
        sarah.Nome = QStringLiteral("Sarah") + QChar(u'\0');
        sarah.Cognome = QStringLiteral("O'Connor");
        sarah.URL = QStringLiteral("https://example.org/a;b,c");
        sarah.NumCell = QStringLiteral("+393351234567");
        AddressBookEntry acme;
        acme.Pos = 4;
        acme.Ditta = QStringLiteral("ACME;Vendite");
        acme.NumLavoro = QStringLiteral("0612345");
        AddressBook << anna << pizzeria << sarah << acme;
        ExportRequest r = contactsRequest();
        r.path = path("read-back");
        QVERIFY(ExportVCardFolder(r));
        ExportRequest all = contactsRequest();
        all.path = path("read-back-all.vcf");
        QVERIFY(ExportVCardFolder(all));
        ExportRequest ldif = contactsRequest();
        ldif.path = path("read-back.ldif");
        QVERIFY(ExportNetscapeLdif(ldif));

        QVERIFY(QDir(r.path).entryList(QDir::Files).contains(QStringLiteral("Sarah# O'Connor.vcf")));

        // The program's own imports give the contacts back.
        for (const QString &source : {r.path, all.path}) {
            const ContactRows back = readAddressBookVCardFolder(source, Modulo1::UsesIrMC());
            QVERIFY2(back.ok, qPrintable(back.problem));
            QCOMPARE(back.contacts.size(), 4);
            // (A folder lists its files by name: ACME first.)
            const bool folder = source == r.path;
            const AddressBookEntry &backAnna = back.contacts[folder ? 1 : 0];
            const AddressBookEntry &backAcme = back.contacts[folder ? 0 : 3];
            const AddressBookEntry &backSarah = back.contacts[folder ? 3 : 2];
            QCOMPARE(backAnna.Via, anna.Via);
            QCOMPARE(backAnna.Citta, anna.Citta);
            QCOMPARE(backAnna.Ditta, anna.Ditta);
            QCOMPARE(backAnna.Compleanno, anna.Compleanno);
            QCOMPARE(back.contacts[folder ? 2 : 1].Ditta, pizzeria.Ditta);
            QCOMPARE(fieldsOf(backSarah), (QStringList{"Cognome=O'Connor", "Nome=Sarah ", "NumCell=+393351234567",
                                                       "URL=https://example.org/a;b,c"}));
            QCOMPARE(fieldsOf(backAcme), (QStringList{"NumLavoro=0612345", "Ditta=ACME;Vendite"}));
        }
        const ContactRows fromLdif = readAddressBookLdif(ldif.path, Modulo1::UsesIrMC());
        QVERIFY(fromLdif.ok);
        QCOMPARE(fromLdif.contacts.size(), 4);
        QCOMPARE(fromLdif.contacts[2].URL, sarah.URL);
        QCOMPARE(fieldsOf(fromLdif.contacts[3]), (QStringList{"NumLavoro=0612345", "Ditta=ACME;Vendite"}));
        QCOMPARE(fromLdif.contacts[0].Via, anna.Via);
        QCOMPARE(fromLdif.contacts[0].Citta, anna.Citta);
        QCOMPARE(fromLdif.contacts[0].Ditta, anna.Ditta);

        PYTHON_WITH_OR_SKIP(python, "vobject");
        const auto out = runPython(python,
            QStringLiteral(
                "import vobject,json,sys\n"
                "res = []\n"
                "for c in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):\n"
                "    a = c.adr.value if 'adr' in c.contents else None\n"
                "    res.append({'version': c.version.value, 'fn': c.fn.value, 'org': c.org.value if 'org' in c.contents else [],\n"
                "                'street': a.street if a else '', 'city': a.city if a else '',\n"
                "                'url': c.url.value if 'url' in c.contents else '',\n"
                "                'categories': 'categories' in c.contents,\n"
                "                'bday': c.bday.value if 'bday' in c.contents else ''})\n"
                "print(json.dumps(res))\n"),
            {all.path});
        QVERIFY(out);
        QVERIFY2(!out->startsWith("FAILED"), out->constData());
        const QJsonArray cards = QJsonDocument::fromJson(*out).array();
        QCOMPARE(cards.size(), 4);
        const QJsonObject a = cards[0].toObject(), p = cards[1].toObject(), s = cards[2].toObject(), c = cards[3].toObject();
        // A web address of "," and ";" is one; a contact in no group is in no category.
        QCOMPARE(s[u"url"].toString(), sarah.URL);
        QCOMPARE(s[u"fn"].toString(), QStringLiteral("Sarah O'Connor"));
        for (const QJsonValue &card : cards)
            QCOMPARE(card[u"categories"].toBool(), false);
        QCOMPARE(c[u"fn"].toString(), QStringLiteral("ACME"));
        QCOMPARE(c[u"org"].toArray(), (QJsonArray{QStringLiteral("ACME"), QStringLiteral("Vendite")}));
        QCOMPARE(a[u"version"].toString(), QStringLiteral("3.0"));
        QCOMPARE(a[u"fn"].toString(), QStringLiteral("Anna Bianchi"));
        // One city, one street of two lines (not lists of values).
        QCOMPARE(a[u"city"], QJsonValue(QStringLiteral("Milano, MI")));
        QCOMPARE(a[u"street"], QJsonValue(QStringLiteral("Via Verdi 5\nScala B")));
        QCOMPARE(a[u"org"].toArray(), (QJsonArray{QStringLiteral("Studio Bianchi, Rossi & C."), QStringLiteral("Contabilit\u00e0")}));
        QCOMPARE(a[u"bday"].toString(), QStringLiteral("1980-04-15"));
        QCOMPARE(p[u"fn"].toString(), QStringLiteral("Pizzeria Da Gino"));
        QCOMPARE(p[u"org"].toArray(), QJsonArray{QStringLiteral("Pizzeria Da Gino")});

        PYTHON_WITH_OR_SKIP(ldapPython, "ldif");
        const auto entries = runPython(ldapPython,
            QStringLiteral("import ldif,json,sys\n"
                           "p = ldif.LDIFRecordList(open(sys.argv[1],'rb'))\n"
                           "p.parse()\n"
                           "print(json.dumps([{k: [v.decode() for v in vs] for k, vs in e.items()} for dn, e in p.all_records]))\n"),
            {ldif.path});
        QVERIFY(entries);
        QVERIFY2(!entries->startsWith("FAILED"), entries->constData());
        const QJsonObject first = QJsonDocument::fromJson(*entries).array().at(0).toObject();
        QCOMPARE(first[u"o"].toArray(), QJsonArray{QStringLiteral("Studio Bianchi, Rossi & C.")});
        QCOMPARE(first[u"ou"].toArray(), QJsonArray{QStringLiteral("Contabilit\u00e0")});
        QCOMPARE(first[u"streetaddress"].toArray(), QJsonArray{QStringLiteral("Via Verdi 5\nScala B")});

        // khard lists both, the company's card by its name.
        const QString khard = QStandardPaths::findExecutable(QStringLiteral("khard"));
        if (khard.isEmpty())
            QSKIP("khard is not installed");
        const QString config = path("khard-read-back.conf");
        QDir().mkpath(path("read-back-none"));
        QVERIFY(writeKhardConfig(config, path("read-back-none"), r.path));
        const std::optional<QStringList> listed = khardListed(khard, config);
        QVERIFY(listed);
        // (The NUL after Sarah's first name is a blank.)
        QCOMPARE(*listed, (QStringList{"ACME\tab", "Anna Bianchi\tab", "Pizzeria Da Gino\tab", "Sarah  O'Connor\tab"}));
    }

    // A phonebook entry and a contact of one name, exported to two folders:
    // their UIDs differ, so khard reading both folders lists both; the
    // same entries exported again keep their UIDs, so a tool that reads
    // the folder again finds the contacts it knows.
    void entriesAndContactsOfOneNameStayTwo()
    {
        PhoneModel = 5;
        Modulo1::InitGroupNames();
        put(0, 1, QStringLiteral("Anna Rossi"), QStringLiteral("+39061234"));
        put(0, 2, QStringLiteral("Anna Rossi"), QStringLiteral("+39065678"));
        put(0, 3, u"\u0391\u03bb\u03ad\u03be\u03b7\u03c2"_qs, QStringLiteral("+30691"));
        AddressBookEntry anna = rossi(1);
        anna.Nome = QStringLiteral("Anna");
        AddressBookEntry alexis = rossi(2);
        alexis.Cognome = u"\u0391\u03bb\u03ad\u03be\u03b7\u03c2"_qs;
        alexis.Nome.clear();
        AddressBook << anna << alexis;
        ExportRequest pb = phonebookRequest(false, true, false);
        pb.path = path("uid-pb");
        QVERIFY(ExportVCardFolder(pb));
        ExportRequest ab = contactsRequest();
        ab.path = path("uid-ab");
        QVERIFY(ExportVCardFolder(ab));

        // Every UID once, and each file keeps its UID when exported again.
        const auto uids = [](const QString &folder) {
            QMap<QString, QByteArray> byFile;
            for (const QString &file : vCardFilesOf(folder))
                for (const QByteArray &line : bytesOf(file).split('\n'))
                    if (line.startsWith("UID:"))
                        byFile.insert(QFileInfo(file).fileName(), line.trimmed());
            return byFile;
        };
        const QMap<QString, QByteArray> entries = uids(pb.path), contacts = uids(ab.path);
        QCOMPARE(entries.keys(), (QStringList{"Anna Rossi (2).vcf", "Anna Rossi.vcf", u"\u0391\u03bb\u03ad\u03be\u03b7\u03c2.vcf"_qs}));
        QCOMPARE(contacts.keys(), (QStringList{"Anna Rossi.vcf", u"\u0391\u03bb\u03ad\u03be\u03b7\u03c2.vcf"_qs}));
        QList<QByteArray> all = entries.values() + contacts.values();
        std::sort(all.begin(), all.end());
        QCOMPARE(std::unique(all.begin(), all.end()), all.end());
        QVERIFY(ExportVCardFolder(pb));
        QVERIFY(ExportVCardFolder(ab));
        QCOMPARE(uids(pb.path), entries);
        QCOMPARE(uids(ab.path), contacts);

        // khard, reading both folders, lists all five.
        const QString khard = QStandardPaths::findExecutable(QStringLiteral("khard"));
        if (khard.isEmpty())
            QSKIP("khard is not installed");
        const QString config = path("khard-both.conf");
        QVERIFY(writeKhardConfig(config, pb.path, ab.path));
        const std::optional<QStringList> listed = khardListed(khard, config);
        QVERIFY(listed);
        QCOMPARE(*listed, (QStringList{"Anna Rossi\tab", "Anna Rossi\tpb", "Anna Rossi\tpb", u"\u0391\u03bb\u03ad\u03be\u03b7\u03c2\tab"_qs,
                                      u"\u0391\u03bb\u03ad\u03be\u03b7\u03c2\tpb"_qs}));
    }

    // python3-vobject reads every exported card with its numbers.
    void vcardReadByVobject()
    {
        put(0, 1, QStringLiteral("Mario"), QStringLiteral("+39061234"));
        put(0, 2, QStringLiteral("Caff\u00e8"), QStringLiteral("0612"));
        ExportRequest r = phonebookRequest(true, true, true);
        r.path = path("vobject");
        QVERIFY(ExportVCardFolder(r));
        PYTHON_WITH_OR_SKIP(python, "vobject");
        const auto out = runPython(python,
            QStringLiteral("import vobject,json,sys,glob,os\n"
                           "res = {}\n"
                           "for f in sorted(glob.glob(os.path.join(sys.argv[1], '*.vcf'))):\n"
                           "    c = vobject.readOne(open(f, encoding='utf-8').read())\n"
                           "    res[c.fn.value] = sorted(t.value for t in c.contents['tel'])\n"
                           "print(json.dumps(res))\n"),
            {r.path});
        QVERIFY(out);
        QVERIFY2(!out->startsWith("FAILED"), out->constData());
        const QJsonObject cards = QJsonDocument::fromJson(*out).object();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards[QStringLiteral("Mario")].toArray().size(), 3);
        QCOMPARE(cards[QStringLiteral("Caff\u00e8")].toArray()[0].toString(), QStringLiteral("0612"));
    }

    // --- Palm Desktop CSV --------------------------------------------------------

    void palmV19()
    {
        put(0, 1, QStringLiteral("Mario"), QStringLiteral("+39061234"));
        QCOMPARE(palmDesktopCsv(phonebookRequest(true, true, false)),
                 QByteArray("\"Mario\",\" \",\"\",\"\",\"+39061234\",\"+39061234\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                            "\"\",\"\",\"\",\"\",\"\",\"0\",\"\"\r\n"));
        ExportRequest selected = phonebookRequest(false, true, false);
        selected.onlySelected = true;
        selected.selectedRows = {{QStringLiteral("Mario"), QStringLiteral("+39061234"), QString()}};
        QCOMPARE(palmDesktopCsv(selected),
                 QByteArray("\"Mario\",\"\",\"\",\"\",\"+39061234\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                            "\"\",\"\",\"\",\"\",\"\",\"0\",\"Non archiviate\"\r\n"));
        AddressBook.append(rossi());
        QCOMPARE(palmDesktopCsv(contactsRequest()),
                 QByteArray("\"Rossi\",\"Mario\",\"\",\"ACME\",\"061234567\",\"+393331234567\",\"0698765\",\"0611111\","
                            "\"mario@example.org\",\"Via Roma 3\",\"Roma\",\"\",\"00100\",\"Italia\",\"\",\"\",\"\",\"\","
                            "\"\",\"0\",\"From Marenta D25\"\r\n"));
        // Only the work kind: no number at all.
        QVERIFY(!palmDesktopCsv(phonebookRequest(false, false, true)).contains("+39"));
    }

    void palmQuotesReadByPythonCsv()
    {
        put(0, 1, QStringLiteral("Bob \"B\" Smith"), QStringLiteral("0612"));
        put(0, 2, QStringLiteral("Two\r\nlines"), QStringLiteral("0613"));
        ExportRequest r = phonebookRequest(true, true, true);
        r.path = path("palm.csv");
        QVERIFY(ExportPalmDesktopCsv(r));
        QVERIFY(bytesOf(r.path).startsWith("\"Bob \"\"B\"\" Smith\","));
        PYTHON_WITH_OR_SKIP(python, "csv");
        const auto out = runPython(python,
                                   QStringLiteral("import csv,json,sys\n"
                                                  "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                                  "    print(json.dumps(list(csv.reader(f))))\n"),
                                   {r.path});
        QVERIFY(out);
        const QJsonArray rows = QJsonDocument::fromJson(*out).array();
        QCOMPARE(rows.size(), 2);
        for (const QJsonValue &row : rows)
            QCOMPARE(row.toArray().size(), 21);
        QCOMPARE(rows[0].toArray()[0].toString(), QStringLiteral("Bob \"B\" Smith"));
        QCOMPARE(rows[1].toArray()[0].toString(), QStringLiteral("Two lines"));
    }

    // The selected rows of the address book give their contacts, each once
    // and whole, as the whole book's records (and as the other formats
    // write them): every field the file has a place for; what it has none
    // for is named, as for the whole book.
    void palmSelectedRowsOfTheAddressBook()
    {
        AddressBookEntry romano = rossi(2);
        romano.Cognome = QStringLiteral("Romano");
        romano.Nome = QStringLiteral("Giulia");
        romano.Compleanno = QStringLiteral("1985-11-02");
        AddressBook.append(rossi());
        AddressBook.append(romano);
        ExportRequest r = contactsRequest();
        r.irmc = true;
        r.onlySelected = true;
        // Giulia's home and mobile rows (index 2), then Mario's mobile row.
        r.selectedRows = {{QStringLiteral("Romano Giulia"), romano.NumCasa, QStringLiteral("2")},
                          {QStringLiteral("Romano Giulia"), romano.NumCell, QStringLiteral("2")},
                          {QStringLiteral("Rossi Mario"), QStringLiteral("+393331234567"), QStringLiteral("1")}};
        r.path = path("selected.csv");
        QVERIFY(ExportPalmDesktopCsv(r));
        const QByteArray romanoLine = "\"Romano\",\"Giulia\",\"\",\"ACME\",\"061234567\",\"+393331234567\",\"0698765\","
                                      "\"0611111\",\"mario@example.org\",\"Via Roma 3\",\"Roma\",\"\",\"00100\",\"Italia\","
                                      "\"\",\"\",\"\",\"\",\"\",\"0\",\"From Marenta D25\"\r\n";
        QCOMPARE(bytesOf(r.path).left(romanoLine.size()), romanoLine);
        QCOMPARE(palmDesktopFieldsNotWritten(r),
                 QStringLiteral("The contacts were written, but this file has no place for these fields of 2 of them, which were "
                                "left out:\r\nRomano Giulia: URL: http://example.org; Birthday: 02/11/1985\r\n"
                                "Rossi Mario: URL: http://example.org"));
        PYTHON_WITH_OR_SKIP(python, "csv");
        const auto rows = FilesTest::pythonCsvRows(python, r.path);
        QVERIFY(rows);
        QCOMPARE(rows->size(), 2);
        QStringList written;
        for (const QStringList &row : *rows) {
            QCOMPARE(row.size(), 21);
            written << row[0] + u' ' + row[1];
        }
        QCOMPARE(written, (QStringList{"Romano Giulia", "Rossi Mario"}));
        // Every field of a contact the file has a place for.
        for (const QString &field : {"ACME", "061234567", "+393331234567", "0698765", "0611111", "mario@example.org",
                                     "Via Roma 3", "Roma", "00100", "Italia"})
            QVERIFY2(rows->first().contains(field), qPrintable(field));
    }

    // The note after a contact file is written, in each language: the
    // contacts were written, how many of them hold fields the file has no
    // place for, and a birthday as the user's language writes dates.
    void fieldsNotWrittenInEachLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("notice");
        QTest::newRow("Italian") << int(StringTable::Italian)
                                 << u"I contatti sono stati scritti, ma questo file non ha posto per questi campi di 2 di essi, "
                                    "che sono stati tralasciati:\r\nRossi Mario: Compleanno: 15/04/1980\r\nVerdi Anna: "
                                    "Compleanno: 02/11/1985"_qs;
        QTest::newRow("English") << int(StringTable::English)
                                 << u"The contacts were written, but this file has no place for these fields of 2 of them, "
                                    "which were left out:\r\nRossi Mario: Birthday: 15/04/1980\r\nVerdi Anna: Birthday: "
                                    "02/11/1985"_qs;
        QTest::newRow("French") << int(StringTable::French)
                                << u"Les contacts ont \u00e9t\u00e9 \u00e9crits, mais ce fichier n'a pas de place pour ces "
                                   "champs de 2 d'entre eux, qui ont \u00e9t\u00e9 laiss\u00e9s de c\u00f4t\u00e9 :\r\nRossi "
                                   "Mario : Anniversaire: 15/04/1980\r\nVerdi Anna : Anniversaire: 02/11/1985"_qs;
        QTest::newRow("German") << int(StringTable::German)
                                << u"Die Kontakte wurden geschrieben, aber f\u00fcr die folgenden Felder hat diese Datei keinen "
                                   "Platz; sie wurden bei 2 der Kontakte weggelassen:\r\nRossi Mario: Geburtstag: 15.04.1980\r\nVerdi "
                                   "Anna: Geburtstag: 02.11.1985"_qs;
    }
    void fieldsNotWrittenInEachLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, notice);
        LangBase = StringTable::BaseOf(language);
        AddressBookEntry mario = rossi();
        mario.URL.clear();
        mario.Compleanno = QStringLiteral("1980-04-15");
        AddressBookEntry anna = rossi(2);
        anna.URL.clear();
        anna.Cognome = QStringLiteral("Verdi");
        anna.Nome = QStringLiteral("Anna");
        anna.Compleanno = QStringLiteral("1985-11-02");
        AddressBook.append(mario);
        AddressBook.append(anna);
        ExportRequest r = contactsRequest();
        r.irmc = true;
        QCOMPARE(outlookExpressFieldsNotWritten(r), notice);
        QCOMPARE(palmDesktopFieldsNotWritten(r), notice);
        // An import's birthday not taken is told in the same form.
        const QString day = language == int(StringTable::German) ? u"15.04.1980"_qs : u"15/04/1980"_qs;
        QVERIFY(CardFields::notTakenBirthday(u"Rossi Mario"_qs, mario.Compleanno).contains(day));
    }

    // --- Failures -------------------------------------------------------------------

    void writeFailuresKeepTheOldFile()
    {
        put(0, 1, QStringLiteral("Mario"), QStringLiteral("+39061234"));
        ExportRequest r = phonebookRequest(true, true, true);
        r.path = path("nofolder/x.csv");
        QVERIFY(!ExportOutlookExpressCsv(r));
        QVERIFY(!ExportNetscapeLdif(r));
        QVERIFY(!ExportPalmDesktopCsv(r));
        r.path = path("old.csv");
        QVERIFY(write(r.path, "old"));
        QVERIFY(ExportOutlookExpressCsv(r)); // replaced without a question
        QVERIFY(bytesOf(r.path).startsWith("Nome completo;"));
    }
};

QTEST_GUILESS_MAIN(TestExchangeExports)
#include "tst_exchange_exports.moc"
