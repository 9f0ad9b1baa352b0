/*
 * Checks Qt versions of Visual Basic's string and number functions against that language's rules.
 * Positions count from 1 and 0 means not found, so a result cannot be used as a QString index
 * without subtracting one. Out-of-range starts and lengths give shortened or empty text, not
 * errors. The functions are called with plain values and the tests share no state.
 */
#include "platform/vb.h"

#include <QTest>

class TestVb : public QObject
{
    Q_OBJECT
private slots:
    void mid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        QTest::newRow("middle") << "+CSQ: 15,99" << 7 << 2 << "15";
        // A length of -1 stands for the rest of the text.
        QTest::newRow("to end") << "+CBC: 1,80" << 7 << -1 << "1,80";
        QTest::newRow("past end") << "abc" << 4 << 2 << "";
        QTest::newRow("length past end") << "abc" << 2 << 10 << "bc";
        QTest::newRow("zero length") << "abc" << 1 << 0 << "";
        // Start 0 is treated as 1 and the length stays 2, giving "ab"; counting from a position
        // before the text would give only "a".
        QTest::newRow("start below one") << "abc" << 0 << 2 << "ab";
        // CR and LF are positions 1 and 2, so the reply starts at 3, and its 11 characters stop
        // before the next CR.
        QTest::newRow("shaping a reply") << "\r\n+CSQ: 15,99\r\n\r\nOK\r\n" << 3 << 11 << "+CSQ: 15,99";
    }
    void mid()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, expected);
        QCOMPARE(vb::Mid(text, start, length), expected);
    }

    void leftRight()
    {
        QCOMPARE(vb::Left(u"abcdef", 2), QStringLiteral("ab"));
        QCOMPARE(vb::Left(u"ab", 5), QStringLiteral("ab"));
        QCOMPARE(vb::Left(u"ab", -1), QString());
        QCOMPARE(vb::Right(u"abcdef", 2), QStringLiteral("ef"));
        QCOMPARE(vb::Right(u"ab", 5), QStringLiteral("ab"));
    }

    void inStr_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<int>("expected");
        QTest::newRow("first") << 1 << "abcabc" << "b" << 2;
        // The search starts at 3, but the result still counts from the beginning of the text: 5,
        // not 3.
        QTest::newRow("from start") << 3 << "abcabc" << "b" << 5;
        QTest::newRow("absent") << 1 << "abc" << "x" << 0;
        QTest::newRow("start past end") << 5 << "abc" << "a" << 0;
        // Empty text is found at the place where the search starts.
        QTest::newRow("empty sub") << 2 << "abc" << "" << 2;
        QTest::newRow("empty text") << 1 << "" << "a" << 0;
    }
    void inStr()
    {
        QFETCH(int, start);
        QFETCH(QString, text);
        QFETCH(QString, sub);
        QFETCH(int, expected);
        QCOMPARE(vb::InStr(start, text, sub), qsizetype(expected));
    }

    void inStrRev()
    {
        // The search runs from the end, but the position counts from the front: the last backslash
        // is the fourth character.
        QCOMPARE(vb::InStrRev(u"a\\b\\c.txt", u"\\"), qsizetype(4));
        QCOMPARE(vb::InStrRev(u"c.txt", u"\\"), qsizetype(0));
    }

    void trimKeepsTabsAndBreaks()
    {
        QCOMPARE(vb::Trim(u"  a b  "), QStringLiteral("a b"));
        // Only blanks are trimmed, so QString::trimmed, which also takes tabs and line breaks,
        // would not do.
        QCOMPARE(vb::Trim(u"\ta\r\n"), QStringLiteral("\ta\r\n"));
        QCOMPARE(vb::LTrim(u"  a "), QStringLiteral("a "));
        QCOMPARE(vb::RTrim(u"  a "), QStringLiteral("  a"));
    }

    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << "42" << 42.0;
        QTest::newRow("leading blanks") << "   7abc" << 7.0;
        // Blanks between digits are skipped, not taken as the end: 1, 2 and 3 join to 123.
        QTest::newRow("blanks inside") << " 1 2 3" << 123.0;
        QTest::newRow("sign") << "-15,99" << -15.0;
        QTest::newRow("decimal") << "12.5 hours" << 12.5;
        QTest::newRow("exponent") << "1.5E3" << 1500.0;
        // An E with no digits after it is left out, and the number before it still counts.
        QTest::newRow("lone exponent letter") << "3E" << 3.0;
        QTest::newRow("hex") << "&H1F" << 31.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("nothing numeric") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("comma stops") << "1,80" << 1.0;
        // Reading stops at the first character that cannot belong to a number; here that is the
        // very first, so the result is 0.
        QTest::newRow("quote stops") << "\"SM\",5" << 0.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(vb::Val(text), expected);
    }

    void fixedWidth()
    {
        QCOMPARE(vb::FixedWidth(u"abc", 5), QStringLiteral("abc  "));
        QCOMPARE(vb::FixedWidth(u"abcdef", 4), QStringLiteral("abcd"));
        QCOMPARE(vb::FixedWidth(u"", 3), QStringLiteral("   "));
        QCOMPARE(vb::FixedWidth(u"abc", 0), QString());
    }

    void formatNumber_data()
    {
        QTest::addColumn<qlonglong>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // The pattern sets a least width: its zeros pad 5 to 005, while 1234 below keeps all four
        // digits.
        QTest::newRow("00# one digit") << 5LL << "00#" << "005";
        QTest::newRow("00# three digits") << 123LL << "00#" << "123";
        QTest::newRow("00# four digits") << 1234LL << "00#" << "1234";
        QTest::newRow("00") << 7LL << "00" << "07";
        // A # prints no zero of its own, so the value 0 leaves nothing at all.
        QTest::newRow("# zero") << 0LL << "#" << "";
        QTest::newRow("#0 zero") << 0LL << "#0" << "0";
        // The sign stands outside the padding: two digits, then the minus in front.
        QTest::newRow("negative") << -5LL << "00" << "-05";
    }
    void formatNumber()
    {
        QFETCH(qlonglong, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(vb::FormatNumber(value, pattern), expected);
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qlonglong>("expected");
        // A tie goes to the even neighbour: 0.5 to 0 and 2.5 to 2, but 1.5 to 2. std::round would
        // give 1 and 3 for the first two.
        QTest::newRow("0.5") << 0.5 << 0LL;
        QTest::newRow("1.5") << 1.5 << 2LL;
        QTest::newRow("2.5") << 2.5 << 2LL;
        QTest::newRow("3.5") << 3.5 << 4LL;
        QTest::newRow("-2.5") << -2.5 << -2LL;
        QTest::newRow("2.6") << 2.6 << 3LL;
        QTest::newRow("2.4") << 2.4 << 2LL;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(qlonglong, expected);
        QCOMPARE(vb::RoundHalfEven(value), expected);
    }

    void roundToDecimals()
    {
        // In tenths this is 122.5, and 122 is even; the next, 123.5, goes to 124.
        QCOMPARE(vb::RoundHalfEven(12.25, 1), 12.2);
        QCOMPARE(vb::RoundHalfEven(12.35, 1), 12.4);
    }

    void strAndHex()
    {
        // The leading blank holds the place of the sign, so 5 and -5 are equally long.
        QCOMPARE(vb::Str(5), QStringLiteral(" 5"));
        QCOMPARE(vb::Str(-5), QStringLiteral("-5"));
        QCOMPARE(vb::Hex(255), QStringLiteral("FF"));
        QCOMPARE(vb::Hex(0), QStringLiteral("0"));
    }

    void isNumeric()
    {
        QVERIFY(vb::IsNumeric(u" 12 "));
        QVERIFY(vb::IsNumeric(u"-1.5"));
        QVERIFY(!vb::IsNumeric(u"abc"));
        QVERIFY(!vb::IsNumeric(u""));
    }
};

QTEST_GUILESS_MAIN(TestVb)
#include "tst_vb.moc"
