// The one CSV reader: fields cut at the separator (a parameter), double
// quotes around a field keeping its separators and line breaks, doubled
// quotes inside, a quote inside an unquoted field taken as it stands, every
// line end, and a quote that never closes; then whatever Python's csv
// module writes, read back field for field.

#include "files/csv_records.h"
#include "debian_python.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class tst_csv_records : public QObject
{
    Q_OBJECT

private slots:
    void records_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separators");
        QTest::addColumn<QList<QStringList>>("records");
        QTest::addColumn<bool>("complete");
        using R = QList<QStringList>;
        // Each character of the separators text cuts by itself, so "b;;c" under ",;" has an empty
        // field between the two semicolons.
        QTest::newRow("a set of separators") << "a,b;;c" << ",;" << R{{"a", "b", "", "c"}} << true;
        QTest::newRow("no separator") << "abc" << "," << R{{"abc"}} << true;
        QTest::newRow("a separator at the end") << "a," << "," << R{{"a", ""}} << true;
        QTest::newRow("one separator only: the other is text") << "a;b,c" << "," << R{{"a;b", "c"}} << true;
        // The apostrophe is no quote character: it stays in the field as its first character.
        QTest::newRow("quoted separator") << "1,\"Rossi, Mario\",'+39" << "," << R{{"1", "Rossi, Mario", "'+39"}}
                                          << true;
        QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\",x" << "," << R{{"say \"hi\"", "x"}} << true;
        QTest::newRow("a quote inside an unquoted field") << "D'Amico \"Jr\",x" << ","
                                                          << R{{"D'Amico \"Jr\"", "x"}} << true;
        QTest::newRow("an empty quoted field") << "\"\",a" << "," << R{{"", "a"}} << true;
        // Both line breaks are CR LF. The one inside quotes stays in the field unchanged, the ones
        // outside end a record, and the last one does not start a third.
        QTest::newRow("line breaks inside quotes")
            << "1,\"Via Roma 3\r\nScala B\",x\r\n2,y\r\n" << "," << R{{"1", "Via Roma 3\r\nScala B", "x"}, {"2", "y"}}
            << true;
        QTest::newRow("LF and CR line ends") << "a,b\nc,d\re" << "," << R{{"a", "b"}, {"c", "d"}, {"e"}} << true;
        // A blank line is a record with one empty field, while the empty text further down has no
        // record at all.
        QTest::newRow("a blank line") << "a\r\n\r\nb" << "," << R{{"a"}, {""}, {"b"}} << true;
        QTest::newRow("no line after the last break") << "a\r\n" << "," << R{{"a"}} << true;
        QTest::newRow("empty text") << "" << "," << R{} << true;
        // The open quote takes the rest of the text, line break and comma included, into one
        // field. The record is still returned, and the flag tells that it was cut short.
        QTest::newRow("a quote that never closes") << "1,\"open\r\n2,x" << "," << R{{"1", "open\r\n2,x"}} << false;
    }
    void records()
    {
        QFETCH(QString, text);
        QFETCH(QString, separators);
        bool complete = false;
        // QTEST compares with the data column of that name. The flag starts as false, so the rows
        // that expect true prove that records() sets it.
        QTEST(Csv::records(text, separators, &complete), "records");
        QTEST(complete, "complete");
    }

    void linesOfRecordsAndPeeking()
    {
        Csv::Reader reader(QStringLiteral("a;b\r\n\"x\ny\",z\r\nlast"));
        // Peeking takes nothing away: the next call still returns this same line, cut into fields.
        QCOMPARE(reader.peekLine(), QStringLiteral("a;b"));
        QCOMPARE(reader.next(u";"), (QStringList{"a", "b"}));
        QCOMPARE(reader.lineOfRecord(), 1);
        QCOMPARE(reader.next(u","), (QStringList{"x\ny", "z"}));
        QCOMPARE(reader.lineOfRecord(), 2);
        QCOMPARE(reader.peekLine(), QStringLiteral("last"));
        QCOMPARE(reader.next(u","), QStringList{"last"});
        QCOMPARE(reader.lineOfRecord(), 4);
        QVERIFY(reader.atEnd());
        QVERIFY(!reader.incomplete());
    }

    // Rows with every hard case, written by Python's csv module with each
    // separator, read back field for field.
    void whatPythonWritesReadsBack_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::newRow("comma") << ",";
        QTest::newRow("semicolon") << ";";
    }
    void whatPythonWritesReadsBack()
    {
        QFETCH(QString, separator);
        const QList<QStringList> rows = {
            {"Pos", "Name", "Number", "Street"},
            {"1", "Rossi, Mario", "'+39061234", "Via Roma 3;\r\nScala B"},
            {"2", "Say \"hi\"", "", "\"quoted\""},
            {"3", "Citt\u00E0 \u20AC", " padded ", "line\nbreak"},
            {"", "", "", ""},
        };
        QJsonArray json;
        for (const QStringList &row : rows)
            json.append(QJsonArray::fromStringList(row));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("python.csv"));
        // The rows travel as JSON through standard input, which keeps quotes, line breaks and
        // non-ASCII text off the command line. newline='' stops Python from translating line ends,
        // so the breaks inside fields reach the file as given.
        const QString script = QStringLiteral(
            "import csv, json, sys\n"
            "rows = json.loads(sys.stdin.read())\n"
            "with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:\n"
            "    csv.writer(f, delimiter=sys.argv[2]).writerows(rows)\n");
        PYTHON_WITH_OR_SKIP(python, "csv");
        QProcess p;
        p.start(python, {QStringLiteral("-c"), script, file, separator});
        QVERIFY(p.waitForStarted(5000));
        p.write(QJsonDocument(json).toJson());
        // The script reads its input to the end before it does anything. With the channel left
        // open it would wait on, and waitForFinished() would run into its time limit.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        bool complete = false;
        QCOMPARE(Csv::records(QString::fromUtf8(written.readAll()), separator, &complete), rows);
        QVERIFY(complete);
    }
};

QTEST_GUILESS_MAIN(tst_csv_records)
#include "tst_csv_records.moc"
