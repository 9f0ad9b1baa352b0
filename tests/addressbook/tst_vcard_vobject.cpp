// Every form of vCard the program writes, read by an independent reader:
// Debian's python3-vobject (through vcard_reader.py), which must find the
// same properties with the same values, the address by its components.
// Skipped when python3-vobject is not installed.

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/vcard_codec.h"
#include "core/model_tables.h"
#include "platform/cp1252.h"
#include "debian_python.h"
#include "test_support.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

// One card with what the reader must report for it. The name appears only in the failure message.
// Several parameters of one property are joined with ";" inside the middle part, as in
// "TEL|FAX;HOME|+39028".
struct Case {
    QString name;
    QString card;
    QStringList expected; // "NAME|params|value", in order
};

// A contact with more filled in than either form of card shows. The second fax, the second e-mail,
// the LUID and the birthday are expected from the IrMC form alone, and the VIP mark from the slot
// form alone. Its accented letters exist in Windows-1252, so no CHARSET parameter is expected for
// them.
AddressBookEntry everything()
{
    AddressBookEntry e;
    e.Luid = QStringLiteral("27");
    e.Nome = QStringLiteral("Anna Maria");
    e.Cognome = QStringLiteral("Rossi-Lécuyer");
    e.NumCasa = QStringLiteral("+39021234");
    e.NumLavoro = QStringLiteral("+39065678");
    e.NumCell = QStringLiteral("+39347");
    e.NumFax = QStringLiteral("+39029");
    e.NumFax2 = QStringLiteral("+39028");
    e.Via = QStringLiteral("Via Roma 1");
    e.Citta = QStringLiteral("Forlì");
    e.CAP = QStringLiteral("47121");
    e.Stato = QStringLiteral("Italia");
    e.Ditta = QStringLiteral("Acme S.p.A.");
    e.Email = QStringLiteral("anna@example.org");
    e.Email2 = QStringLiteral("anna@home.example");
    e.URL = QStringLiteral("http://example.org/anna");
    e.Compleanno = QStringLiteral("1970-01-02");
    e.Gruppo = 3;
    e.VIP = true;
    return e;
}

} // namespace

// Qt Test runs the private slots as tests, except init, which it calls before each of them.
class TestVCardVobject : public QObject
{
    Q_OBJECT

private slots:
    // The reset comes first, so the model and group names set after it are the ones the test runs
    // with.
    void init()
    {
        TestSupport::resetProgramState();
        PhoneModel = 11;
        Modulo1::InitGroupNames();
    }

    // Builds all the cards, writes one file for each, and runs the reader once over the whole
    // list. Card, file and JSON result are matched by position alone, so the three must stay in
    // the same order.
    void independentReaderFindsTheSameFields()
    {
        // A fixed time keeps REV predictable: 15 June 2005, 12:34:56 must come out as
        // 20050615T123456.
        const QDateTime noon(QDate(2005, 6, 15), QTime(12, 34, 56));
        QList<Case> cases;
        const AddressBookEntry full = everything();
        // An address has seven components and the street is the third, hence the two leading
        // semicolons in ";;Via Roma 1;Forlì;;47121;Italia". The empty fifth one is the region, for
        // which the entry is given no value.
        cases.append({QStringLiteral("slot model, every field"), VCard::build(full, false, noon, QString()),
                      {"VERSION||1.0", "REV||20050615T123456", "CATEGORIES||VIP", u"N||Rossi-Lécuyer;Anna Maria"_qs,
                       u";;Via Roma 1;Forlì;;47121;Italia"_qs.prepend(u"ADR||"_qs), "ORG||Acme S.p.A.",
                       "TEL|HOME|+39021234", "TEL|WORK|+39065678", "TEL|CELL|+39347", "TEL|FAX|+39029",
                       "EMAIL|INTERNET|anna@example.org", "URL||http://example.org/anna"}});
        // The group name passed as the last argument becomes X-ESI-CATEGORIES. VERSION, REV and
        // the VIP category are absent from this list, so their appearance would fail the test.
        cases.append({QStringLiteral("IrMC model, every field"), VCard::build(full, true, noon, QStringLiteral("Office")),
                      {"X-IRMC-LUID||27", "X-ESI-CATEGORIES||Office", u"N||Rossi-Lécuyer;Anna Maria"_qs,
                       u"ADR||;;Via Roma 1;Forlì;;47121;Italia"_qs, "ORG||Acme S.p.A.", "TEL|HOME|+39021234",
                       "TEL|WORK|+39065678", "TEL|CELL|+39347", "TEL|FAX|+39029", "TEL|FAX;HOME|+39028",
                       "EMAIL|INTERNET|anna@example.org", "EMAIL|HOME;INTERNET|anna@home.example",
                       "URL||http://example.org/anna", "BDAY||1970-01-02"}});
        // With two fields set, N and ADR must still appear with their separators: "Rossi;" for a
        // missing first name, and six semicolons for seven empty address components. Empty
        // numbers, company, e-mail and URL must leave no property at all.
        AddressBookEntry bare;
        bare.Cognome = QStringLiteral("Rossi");
        bare.NumCell = QStringLiteral("+393471234567");
        cases.append({QStringLiteral("slot model, last name and mobile"), VCard::build(bare, false, noon, QString()),
                      {"VERSION||1.0", "REV||20050615T123456", "N||Rossi;", "ADR||;;;;;;", "TEL|CELL|+393471234567"}});
        // A contact without a LUID still carries the X-IRMC-LUID property, with an empty value.
        cases.append({QStringLiteral("IrMC model, new contact"), VCard::build(bare, true, noon, QStringLiteral("No group")),
                      {"X-IRMC-LUID||", "X-ESI-CATEGORIES||No group", "N||Rossi;", "ADR||;;;;;;", "TEL|CELL|+393471234567"}});

        // Names Windows-1252 cannot hold travel in quoted-printable UTF-8;
        // vCard 2.1's escapes keep a ";" in its part, and a backslash is text.
        AddressBookEntry world;
        world.Cognome = QString::fromUtf8("\u03a0\u03c0\u03ac\u03c2 \u0141ukasik");
        // Mixes a Cyrillic letter, which Windows-1252 lacks, with "ø" and "€", which it has. One
        // such letter is enough to move the whole N property to UTF-8.
        world.Nome = QString::fromUtf8("\u0416\u00f8\u20ac^ c:\\dir");
        world.Via = QString::fromUtf8("\u0443\u043b. \u041b\u0435\u043d\u0438\u043d\u0430; 7");
        // This city alone would fit Windows-1252, but it shares the ADR property with a Cyrillic
        // street and so is expected under the same CHARSET.
        world.Citta = QString::fromUtf8("Forl\u00ec");
        world.Ditta = QString::fromUtf8("\u03a9\u03bc\u03ad\u03b3\u03b1; A/S \\ B");
        world.NumCell = QStringLiteral("+393471234567");
        // vobject drops the ENCODING once it has decoded the value; a ";"
        // within a component shows as "\\;".
        const QString utf8 = QStringLiteral("CHARSET=UTF-8");
        const QString via = QString::fromUtf8("\u0443\u043b. \u041b\u0435\u043d\u0438\u043d\u0430\\; 7");
        const QString ditta = QString::fromUtf8("\u03a9\u03bc\u03ad\u03b3\u03b1\\; A/S \\ B");
        cases.append({QStringLiteral("slot model, every script"), VCard::build(world, false, noon, QString()),
                      {"VERSION||1.0", "REV||20050615T123456",
                       QStringLiteral("N|%1|").arg(utf8) + world.Cognome + u';' + world.Nome,
                       QStringLiteral("ADR|%1|;;").arg(utf8) + via + QStringLiteral(";Forl\u00ec;;;"),
                       QStringLiteral("ORG|%1|").arg(utf8) + ditta, "TEL|CELL|+393471234567"}});
        cases.append({QStringLiteral("IrMC model, every script"),
                      VCard::build(world, true, noon, QString::fromUtf8("\u0414\u0440\u0443\u0437\u044c\u044f")),
                      {"X-IRMC-LUID||",
                       QStringLiteral("X-ESI-CATEGORIES|%1|").arg(utf8) + QString::fromUtf8("\u0414\u0440\u0443\u0437\u044c\u044f"),
                       QStringLiteral("N|%1|").arg(utf8) + world.Cognome + u';' + world.Nome,
                       QStringLiteral("ADR|%1|;;").arg(utf8) + via + QStringLiteral(";Forl\u00ec;;;"),
                       QStringLiteral("ORG|%1|").arg(utf8) + ditta, "TEL|CELL|+393471234567"}});

        // The directory is deleted with this object, so it has to live until the reader has
        // finished.
        QTemporaryDir dir;
        QStringList files;
        for (int i = 0; i < cases.size(); ++i) {
            const QString path = dir.filePath(QStringLiteral("card%1.vcf").arg(i));
            // Closed by its destructor at the end of each pass, which flushes the card to disk
            // before the reader starts.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(Cp1252::fromUnicode(cases[i].card));
            files << path;
        }
        const QString script = TestSupport::sourceFile(QStringLiteral("tests/addressbook/vcard_reader.py"));
        QVERIFY2(QFile::exists(script), qPrintable(script));
        PYTHON_WITH_OR_SKIP(python, "vobject");
        QProcess reader;
        reader.start(python, QStringList{script} + files);
        // Also false when the process could not be started, so a broken interpreter fails here and
        // not at the JSON.
        QVERIFY(reader.waitForFinished(60000));
        QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
        // Output that is not valid JSON gives an empty array, which the size check below turns
        // into a failure before any element is read.
        const QJsonArray read = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
        QCOMPARE(read.size(), cases.size());
        for (int i = 0; i < cases.size(); ++i) {
            const QJsonObject found = read.at(i).toObject();
            QCOMPARE(found.value(u"kind").toString(), QStringLiteral("VCARD"));
            QStringList props;
            for (const QJsonValue &p : found.value(u"props").toArray()) {
                const QJsonArray triple = p.toArray();
                props << triple.at(0).toString() + u'|' + triple.at(1).toString() + u'|' + triple.at(2).toString();
            }
            // Compares the lists as a whole, so a missing, extra or reordered property fails, and
            // the message prints both lists.
            QVERIFY2(props == cases[i].expected,
                     qPrintable(cases[i].name + QStringLiteral(":\n") + props.join(u'\n') + QStringLiteral("\n!=\n")
                                + cases[i].expected.join(u'\n')));
        }
    }

    // A vCard 3.0 card with escapes, as another program writes it onto the
    // phone: the program's card reader finds the names, the company and the
    // street that the independent reader finds.
    void aVersion30CardReadAsVobjectReadsIt()
    {
        const QString path = TestSupport::sourceFile(QStringLiteral("tests/files/import_export/cards/escapes-3.0.vcf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The parser and the independent reader get the same file, so a difference below comes
        // from the reading and not from the input.
        const AddressBookEntry ours = VCard::parse(QString::fromUtf8(file.readAll()), 0).entry;
        const QString script = TestSupport::sourceFile(QStringLiteral("tests/addressbook/vcard_reader.py"));
        PYTHON_WITH_OR_SKIP(python, "vobject");
        QProcess reader;
        reader.start(python, QStringList{script, path});
        QVERIFY(reader.waitForFinished(60000));
        QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
        // Keyed by property name: a repeated property would keep its last value, so this suits
        // properties that occur once, such as N, ORG and ADR.
        QMap<QString, QString> found;
        for (const QJsonValue &p : QJsonDocument::fromJson(reader.readAllStandardOutput()).array().at(0).toObject().value(u"props").toArray())
            found.insert(p.toArray().at(0).toString(), p.toArray().at(2).toString());
        // vobject shows a ";" within a component as "\;".
        const auto unescaped = [](QString s) { return s.replace(QStringLiteral("\\;"), QStringLiteral(";")); };
        // The split also cuts at an escaped ";", so the card's names and address must not contain
        // one. A missing part reads as an empty string through value().
        const QStringList n = found.value(QStringLiteral("N")).split(u';');
        QCOMPARE(ours.Cognome, n.value(0));
        QCOMPARE(ours.Nome, n.value(1));
        // The company is compared unsplit, so its escape is undone first: "Smith\; Sons" becomes
        // "Smith; Sons".
        QCOMPARE(ours.Ditta, unescaped(found.value(QStringLiteral("ORG"))));
        const QStringList adr = found.value(QStringLiteral("ADR")).split(u';');
        // Positions follow the vCard address order: 2 street, 3 city, 5 postal code, 6 country.
        // Position 4, the region, is not compared.
        QCOMPARE(ours.Via, adr.value(2));
        QCOMPARE(ours.Citta, adr.value(3));
        QCOMPARE(ours.CAP, adr.value(5));
        QCOMPARE(ours.Stato, adr.value(6));
        // What they both found, spelled out.
        QCOMPARE(ours.Cognome, QStringLiteral("O'Brien, Jr."));
        QCOMPARE(ours.Ditta, QStringLiteral("Smith; Sons"));
        // The street must hold a real line break, not a backslash followed by "n".
        QCOMPARE(ours.Via, QStringLiteral("88 ASHURST AVENUE\nBARKINGSIDE"));
    }
};

QTEST_GUILESS_MAIN(TestVCardVobject)
#include "tst_vcard_vobject.moc"
