// The composer's text files without a window: the lines of a file appended
// to the message (each ended by CR LF, whatever ended it in the file, in
// Windows-1252 or UTF-8), the bytes of a saved message, and the choosers'
// filters.

#include "core/string_table.h"
#include "sms/composer/composer_text_files.h"

#include <QTest>

using namespace SmsComposer;

class tst_composer_text_files : public QObject
{
    Q_OBJECT

private slots:
    void appendLines_data();
    void appendLines();
    void savedBytes_data();
    void savedBytes();
    void choosers();
};

void tst_composer_text_files::appendLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two lines into x") << "x" << QByteArray("ab\r\ncd\r\n") << "xab\r\ncd\r\n";
    QTest::newRow("last line without a break") << "x" << QByteArray("ab\r\ncd") << "xab\r\ncd\r\n";
    QTest::newRow("line feeds") << "" << QByteArray("ab\ncd\n") << "ab\r\ncd\r\n";
    QTest::newRow("carriage returns") << "" << QByteArray("ab\rcd") << "ab\r\ncd\r\n";
    QTest::newRow("an empty line stays") << "" << QByteArray("a\r\n\r\nb\r\n") << "a\r\n\r\nb\r\n";
    QTest::newRow("empty file") << "x" << QByteArray() << "x";
    QTest::newRow("one line break") << "x" << QByteArray("\r\n") << "x\r\n";
    QTest::newRow("Windows-1252") << "" << QByteArray("\x80 5 \xE8") << "\u20AC 5 \u00E8\r\n";
    QTest::newRow("UTF-8") << "" << QByteArray("\xE2\x82\xAC 5 \xC3\xA8") << "\u20AC 5 \u00E8\r\n";
}

void tst_composer_text_files::appendLines()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    QCOMPARE(AppendFileLines(text, file), expected);
}

void tst_composer_text_files::savedBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("a line break, and a final one") << "ab\r\ncd" << QByteArray("ab\r\ncd\r\n");
    QTest::newRow("empty") << "" << QByteArray("\r\n");
    QTest::newRow("euro and accents, unprepared")
        << "5\u20AC \u00E8 \\~" << QByteArray("5\xE2\x82\xAC \xC3\xA8 \\~\r\n");
    // The Greek capitals of the GSM alphabet, which Windows-1252 cannot hold.
    QTest::newRow("Greek letters of the GSM alphabet")
        << "\u0394\u03A6\u0393\u039B\u03A9\u03A0\u03A8\u03A3\u0398\u039E"
        << QByteArray("\xCE\x94\xCE\xA6\xCE\x93\xCE\x9B\xCE\xA9\xCE\xA0\xCE\xA8\xCE\xA3\xCE\x98\xCE\x9E\r\n");
}

void tst_composer_text_files::savedBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(TextFileBytes(text), bytes);
    // What is saved opens again as it was.
    QCOMPARE(AppendFileLines(QString(), TextFileBytes(text)), text + QStringLiteral("\r\n"));
}

void tst_composer_text_files::choosers()
{
    StringTable::resetForTests();
    QCOMPARE(OpenTextFileTitle(), QStringLiteral("Open text file"));
    QCOMPARE(OpenTextFileFilter(), QStringLiteral("Text files (*.txt);;All files (*)"));
    QCOMPARE(SaveTextFileTitle(), QStringLiteral("Save as text file"));
    QCOMPARE(SaveTextFileFilter(), QStringLiteral("Text files (*.txt)"));
    QVERIFY(TextFileStartPath().endsWith(QStringLiteral("/*.txt")));
}

QTEST_GUILESS_MAIN(tst_composer_text_files)
#include "tst_composer_text_files.moc"
