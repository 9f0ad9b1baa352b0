/*
 * Checks the conversion between Windows code page 1252 and Unicode in both directions, for single
 * characters and whole strings. Encoding does not report failure: what the code page lacks becomes
 * "?", so canEncode and lacking are the ways to find such characters beforehand.
 */
#include "platform/cp1252.h"

#include <QTest>

class TestCp1252 : public QObject
{
    Q_OBJECT
private slots:
    void everyByteRoundTrips()
    {
        for (int b = 0; b < 256; ++b) {
            const QChar c = Cp1252::toUnicode(static_cast<unsigned char>(b));
            QCOMPARE(int(Cp1252::fromUnicode(c)), b);
        }
    }

    void highRange_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unicode");
        QTest::newRow("euro") << 0x80 << 0x20AC;
        QTest::newRow("low quote") << 0x82 << 0x201A;
        QTest::newRow("ellipsis") << 0x85 << 0x2026;
        QTest::newRow("S caron") << 0x8A << 0x0160;
        // A byte the code page leaves undefined maps to the control character of the same value;
        // without that, the round trip of all 256 bytes could not hold.
        QTest::newRow("undefined 81") << 0x81 << 0x0081;
        QTest::newRow("trade mark") << 0x99 << 0x2122;
        QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
        QTest::newRow("nbsp") << 0xA0 << 0x00A0;
        QTest::newRow("e acute") << 0xE9 << 0x00E9;
    }
    void highRange()
    {
        QFETCH(int, byte);
        QFETCH(int, unicode);
        QCOMPARE(int(Cp1252::toUnicode(static_cast<unsigned char>(byte)).unicode()), unicode);
        QCOMPARE(int(Cp1252::fromUnicode(QChar(char16_t(unicode)))), byte);
    }

    void unmappableBecomesQuestionMark()
    {
        QCOMPARE(Cp1252::fromUnicode(QStringLiteral("a\u0416b")), QByteArray("a?b"));
        // A character outside the basic plane is one "?", not two.
        QCOMPARE(Cp1252::fromUnicode(QString::fromUtf8("x\xF0\x9F\x98\x80y")), QByteArray("x?y"));
        QVERIFY(!Cp1252::canEncode(QChar(0x0416)));
        QVERIFY(Cp1252::canEncode(QChar(0x20AC)));
    }

    // The characters the code page lacks, each once, in order; one
    // outside the basic plane is one character.
    void lackingCharacters()
    {
        QCOMPARE(Cp1252::lacking(u"Caf\u00e9 5\u20ac ^"), QString());
        // The second U+0416 and U+03A9 are dropped and the order is that of first appearance; the
        // a, the blank and the e acute are in the code page.
        QCOMPARE(Cp1252::lacking(QString::fromUtf8("\u0416a\u03a9\u0416 \u00e9\xF0\x9F\x98\x80\u03a9")),
                 QString::fromUtf8("\u0416\u03a9\xF0\x9F\x98\x80"));
    }

    void stringsBothWays()
    {
        // The blank after each hex escape also ends it: a hex digit there would be read as part of
        // the escape.
        const QByteArray bytes("Caf\xE9 \x80 5");
        QCOMPARE(Cp1252::toUnicode(bytes), QStringLiteral("Caf\u00E9 \u20AC 5"));
        QCOMPARE(Cp1252::fromUnicode(Cp1252::toUnicode(bytes)), bytes);
    }
};

QTEST_GUILESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
