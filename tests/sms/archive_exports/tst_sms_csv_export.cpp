// The SMS CSV file: the title line in the user's language, one line per
// message with its six fields, and the file read back by Python's csv
// module, which must find exactly six fields per line with every quote,
// comma and line break of names and texts in place.

#include "archive_fixtures.h"
#include "csv_reader.h"
#include "sms_view_data.h"

#include "core/string_table.h"
#include "phonebook/phonebook_store.h"
#include "sms/archive/sms_csv_export.h"
#include "sms/sms_table.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ArchiveFixtures;
using SmsViewData::message;

// Checks the CSV export at two levels: single lines are compared with exact strings, then a whole
// file is written to disk and parsed by an independent reader. The tests fill global tables (the
// messages, the phonebook, the language base) and ask SmsCsv for a line by store number and index.
// Because that state is shared, init and cleanup run around each test and each data row.
class tst_sms_csv_export : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        resetArchiveState();
        PbLoaded[0] = true;
    }
    // titleLine leaves LangBase on Italian, while the other tests expect English words, so the
    // string table is reset after each test.
    void cleanup() { StringTable::resetForTests(); }

    void titleLine()
    {
        QCOMPARE(SmsCsv::TitleLine(), QStringLiteral("Pos.,Status,Date and Time,Name,Number,Text"));
        LangBase = StringTable::BaseOf(StringTable::Italian);
        QCOMPARE(SmsCsv::TitleLine(), QStringLiteral("Pos.,Stato,Data e ora,Nome,Numero,Testo"));
    }

    void fields_data()
    {
        QTest::addColumn<SmsRecord>("record");
        // The rows give this column plain literals; QTest stores them as QString, which is the
        // type QFETCH asks for.
        QTest::addColumn<QString>("line");
        QTest::newRow("received, no contact")
            << message(QStringLiteral("Hello"), 1) << "003,Incoming,15/03/05 12.34,<Not in phonebook>,'+393339998887,\"Hello\"";
        QTest::newRow("sent to a contact")
            << message(QStringLiteral("Hi"), 3, SmsViewData::kAnna)
            << "003,Outgoing,15/03/05 12.34,Anna,'+393471234567,\"Hi\"";
        // Quotes are doubled, each \n becomes a space and \r stays, so "\r\n" ends up as "\r ".
        QTest::newRow("quotes, comma and line breaks")
            << message(QStringLiteral("He said \"no\", then\nleft\r\nback"), 1)
            << "003,Incoming,15/03/05 12.34,<Not in phonebook>,'+393339998887,\"He said \"\"no\"\", then left\r back\"";
        QTest::newRow("no number") << message(QStringLiteral("x"), 1, QString())
                                   << "003,Incoming,15/03/05 12.34,<Not in phonebook>,',\"x\"";
        // The validity value takes the place of the date: 167 gives 12 hours plus (167 - 143) half
        // hours, 24 hours.
        QTest::newRow("validity instead of a stamp")
            << message(QStringLiteral("y"), 2, SmsViewData::kStranger, QStringLiteral("167"))
            << "003,Outgoing,24 hours,<Not in phonebook>,'+393339998887,\"y\"";
    }
    void fields()
    {
        QFETCH(SmsRecord, record);
        QFETCH(QString, line);
        // Anna is in the phonebook for every row, so "<Not in phonebook>" comes from a number that
        // doesn't match, not from an empty phonebook.
        addContact(1, QStringLiteral("Anna"), SmsViewData::kAnna);
        SmsTable[3] = record;
        QCOMPARE(SmsCsv::Line(QStringLiteral("003"), 0, 3), std::optional<QString>(line));
    }

    void aStoreWithoutThatMessage()
    {
        // A message that isn't there gives an empty optional, not an empty line.
        QVERIFY(!SmsCsv::Line(QStringLiteral("0001"), 1, 1));
        QVERIFY(!SmsCsv::Line(QStringLiteral("0001"), 2, 1));
        QVERIFY(!SmsCsv::Line(QStringLiteral("000"), 0, 151));
        QVERIFY(!SmsCsv::Line(QStringLiteral("0001"), 5, 1));
    }

    void archivedLongMessageJoined()
    {
        // 200 + 5 = 205 characters exceed the 160 of a single SMS, and the quotes to be doubled
        // come at the very end, so a text cut after its first part fails.
        const QString text = QString(200, QLatin1Char('a')) + QStringLiteral(", \"b\"");
        const int first = archiveLongOnDisk(text, 0x1234);
        const std::optional<QString> line = SmsCsv::Line(QStringLiteral("0002"), 1, first + 1);
        // QVERIFY leaves the test on failure, so the optional is not dereferenced when empty.
        QVERIFY(line);
        QVERIFY(line->endsWith(QStringLiteral(",\"") + QString(200, QLatin1Char('a')) + QStringLiteral(", \"\"b\"\"\"")));
    }

    void pythonReadsEveryField()
    {
        PYTHON_WITH_OR_SKIP(python, "csv");
        addContact(1, QStringLiteral("Rossi, \"Anna\""), SmsViewData::kAnna);
        const QList<SmsRecord> records = {
            message(QStringLiteral("Plain"), 1),
            message(QStringLiteral("He said \"no\", then\nleft\r\nback, \"twice\"\n"), 1, SmsViewData::kAnna),
            message(QStringLiteral("Caffè: 5 € ü"), 3, QStringLiteral("+39,12\"3")),
            message(QStringLiteral(""), 2, QString(), QStringLiteral("11")),
        };
        QStringList lines = {SmsCsv::TitleLine()};
        for (int k = 0; k < records.size(); ++k) {
            // Records start at slot 1, matching the printed position: k = 0 gives slot 1 and
            // "001".
            SmsTable[size_t(k + 1)] = records[k];
            lines << *SmsCsv::Line(QStringLiteral("%1").arg(k + 1, 3, 10, QLatin1Char('0')), 0, k + 1);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sms.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(SmsCsv::FileBytes(lines));
        // Closing flushes the buffered bytes before Python opens the file.
        f.close();

        const std::optional<QList<QStringList>> read = FilesTest::pythonCsvRows(python, path);
        QVERIFY(read);
        const QList<QStringList> &rows = *read;
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[0], QStringList({"Pos.", "Status", "Date and Time", "Name", "Number", "Text"}));
        QCOMPARE(rows[1], QStringList({"001", "Incoming", "15/03/05 12.34", "<Not in phonebook>", "'+393339998887", "Plain"}));
        // The final \n of the text comes back as the trailing space.
        QCOMPARE(rows[2], QStringList({"002", "Incoming", "15/03/05 12.34", "Rossi, \"Anna\"", "'+393471234567",
                                       "He said \"no\", then left\r back, \"twice\" "}));
        // The number itself holds a comma and a quote, so it must survive quoting too.
        QCOMPARE(rows[3], QStringList({"003", "Outgoing", "15/03/05 12.34", "<Not in phonebook>", "'+39,12\"3",
                                       "Caffè: 5 € ü"}));
        // An empty number leaves only the apostrophe; validity 11 gives (11 + 1) * 5 = 60 minutes.
        QCOMPARE(rows[4], QStringList({"004", "Outgoing", "60 mins", "<Not in phonebook>", "'", ""}));
    }
};

QTEST_GUILESS_MAIN(tst_sms_csv_export)
#include "tst_sms_csv_export.moc"
