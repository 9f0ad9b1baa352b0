// The rule of the program's own files: text Windows-1252 holds is written
// in it byte for byte as before; any other character (Greek, Cyrillic,
// Polish) makes UTF-8 behind a byte-order mark, which the program's reader
// of text files takes back exactly; and the fixed-width fields of the
// record files, cut to their width in characters in both forms, padded to
// three octets a character in UTF-8 without cutting a character in two.

#include "files/file_io.h"
#include "platform/own_text.h"
#include "files_test_tables.h"
#include "test_support.h"

#include <QTest>

using namespace FilesTest;

class TestOwnText : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestSupport::resetProgramState(); }

    void textFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray mark("\xEF\xBB\xBF");
        QTest::newRow("ASCII") << u"Mario;c:\\dir^\r\n"_qs << QByteArray("Mario;c:\\dir^\r\n");
        QTest::newRow("Windows-1252") << u"Citt\u00E0 5\u20AC\r\n"_qs << QByteArray("Citt\xE0 5\x80\r\n");
        QTest::newRow("Greek") << u"\u039D\u03AF\u03BA\u03BF\u03C2\r\n"_qs
                               << mark + QByteArray("\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xBF\xCF\x82\r\n");
        QTest::newRow("Cyrillic and euro") << u"\u0418\u0432\u0430\u043D 5\u20AC"_qs
                                           << mark + u"\u0418\u0432\u0430\u043D 5\u20AC"_qs.toUtf8();
        QTest::newRow("Polish") << u"Zbigniew \u0141ukasik"_qs << mark + u"Zbigniew \u0141ukasik"_qs.toUtf8();
        QTest::newRow("outside the 16-bit range") << u"x\U0001F600"_qs << mark + u"x\U0001F600"_qs.toUtf8();
        // Windows-1252 bytes that are valid UTF-8 would read back as other
        // characters ("Ã©" as "é"): the file takes UTF-8.
        QTest::newRow("Windows-1252 that reads as UTF-8") << u"\u00C3\u00A9"_qs << mark + QByteArray("\xC3\x83\xC2\xA9");
    }
    void textFiles()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(OwnText::encode(text), bytes);
        QVERIFY(write(path(u"own.txt"_qs), bytes));
        const FileIo::TextFile file = FileIo::readText(path(u"own.txt"_qs));
        QVERIFY(file.ok);
        QCOMPARE(file.text, text);
    }

    void fields_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("back");
        QTest::newRow("1252, padded") << false << u"Citt\u00E0"_qs << 8 << QByteArray("Citt\xE0   ") << u"Citt\u00E0   "_qs;
        QTest::newRow("1252, cut") << false << u"Alessandro"_qs << 4 << QByteArray("Ales") << u"Ales"_qs;
        QTest::newRow("UTF-8, padded to 3 octets a character")
            << true << u"\u0416a"_qs << 3 << QByteArray("\xD0\x96" "a      ") << u"\u0416a      "_qs;
        QTest::newRow("UTF-8, cut at the characters")
            << true << u"\u0416\u0416\u0416\u0416"_qs << 2 << QByteArray("\xD0\x96\xD0\x96  ") << u"\u0416\u0416  "_qs;
        QTest::newRow("UTF-8, three-octet characters fill the field")
            << true << u"\u20AC\u20AC\u20AC"_qs << 3 << QByteArray("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC")
            << u"\u20AC\u20AC\u20AC"_qs;
        QTest::newRow("UTF-8, a pair not cut in two")
            << true << u"ab\U0001F600"_qs << 3 << QByteArray("ab       ") << u"ab       "_qs;
        QTest::newRow("UTF-8, NUL kept") << true << u"A"_qs + QChar(0) << 2 << QByteArray("A\0    ", 6)
                                         << u"A"_qs + QChar(0) + u"    "_qs;
        // The character of the byte-order mark at a field's start is the
        // field's own (the file's mark comes before the records).
        QTest::newRow("UTF-8, U+FEFF first kept") << true << u"\uFEFFAnna"_qs << 5
                                                  << QByteArray("\xEF\xBB\xBF" "Anna        ") << u"\uFEFFAnna        "_qs;
    }
    void fields()
    {
        QFETCH(bool, utf8);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, back);
        const OwnText::Form form = utf8 ? OwnText::Form::Utf8 : OwnText::Form::Cp1252;
        const QByteArray field = OwnText::field(form, text, width);
        QCOMPARE(field, bytes);
        QCOMPARE(field.size(), OwnText::fieldOctets(form, width));
        QCOMPARE(OwnText::fieldText(form, field), std::optional<QString>(back));
    }

    void formOfAFile()
    {
        QCOMPARE(OwnText::formFor({u"Mario"_qs, u"Citt\u00E0 \u20AC"_qs}), OwnText::Form::Cp1252);
        QCOMPARE(OwnText::formFor({u"Mario"_qs, u"\u0141"_qs}), OwnText::Form::Utf8);
        QCOMPARE(OwnText::formOf(QByteArray("\xEF\xBB\xBF\x00", 4)), OwnText::Form::Utf8);
        QCOMPARE(OwnText::formOf(QByteArray("\x00" "14@", 4)), OwnText::Form::Cp1252);
        QCOMPARE(OwnText::records(QByteArray("\xEF\xBB\xBF" "ab")).toByteArray(), QByteArray("ab"));
        // A field of the UTF-8 form that is no UTF-8 is damage, not text.
        QCOMPARE(OwnText::fieldText(OwnText::Form::Utf8, "\xD0 x"), std::optional<QString>());
    }
};

QTEST_GUILESS_MAIN(TestOwnText)
#include "tst_own_text.moc"
