/*
 * Checks the conversions between text written as hex digits and four other forms: ANSI text, UCS-2
 * text, raw bytes and strings of bits. Most checks are tables: a slot ending in _data fills named
 * columns, and Qt Test runs the slot of the same name once for each row, where QFETCH reads the
 * columns back by name. Some checks also feed the output of one direction into the other. The
 * tests keep no shared state, so their order doesn't matter.
 */
#include "codecs/hex_codec.h"

#include <QTest>

class TestHexCodec : public QObject
{
    Q_OBJECT
private slots:
    void hexToText_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ascii") << "41540D" << "AT\r";
        QTest::newRow("lower case digits") << "6162" << "ab";
        // Byte 80 goes through the Windows-1252 code page and becomes U+20AC; read as Latin-1 it
        // would be U+0080. E9 is the same character in both.
        QTest::newRow("ansi euro") << "80" << QString(QChar(0x20AC));
        QTest::newRow("ansi e acute") << "E9" << QString(QChar(0xE9));
        QTest::newRow("odd length drops last digit") << "41424" << "AB";
        // A pair always yields one character: "4G" gives the value 4, not 0x40, and "G4", with no
        // leading digit, gives 0.
        QTest::newRow("bad pair reads leading digits") << "4G" << QString(QChar(4));
        QTest::newRow("bad pair without digits") << "G4" << QString(QChar(0));
        QTest::newRow("empty") << "" << "";
    }
    void hexToText()
    {
        QFETCH(QString, hex);
        QFETCH(QString, expected);
        QCOMPARE(Modulo1::HexToText(hex), expected);
    }

    void textToHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("spaced");
        // The spaced form puts a blank after each pair, the last one included, so callers
        // comparing it must expect the trailing blank.
        QTest::newRow("AT") << "AT" << "4154" << "41 54 ";
        QTest::newRow("AT CR") << "AT\r" << "41540D" << "41 54 0D ";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("euro is ansi 80") << QString(QChar(0x20AC)) << "80" << "80 ";
        QTest::newRow("outside the code page") << QString(QChar(0x3A9)) << "3F" << "3F ";
        // The emoji takes two QString units but must give a single "?" (3F), so units can't be
        // encoded one by one.
        QTest::newRow("surrogate pair is one character")
            << QString::fromUcs4(U"\U0001F600") << "3F" << "3F ";
    }
    void textToHex()
    {
        QFETCH(QString, text);
        QFETCH(QString, hex);
        QFETCH(QString, spaced);
        QCOMPARE(Modulo1::TextToHex(text), hex);
        QCOMPARE(Modulo1::TextToHexSpaced(text), spaced);
    }

    void everyAnsiCharacterRoundTrips()
    {
        // Each byte is decoded alone, so the size check catches a byte that yields nothing or two
        // characters. The bytes Windows-1252 leaves undefined, such as 81, must come back too.
        QString all;
        for (int b = 0; b < 256; ++b)
            all += Modulo1::HexToText(Modulo1::ByteToHex2(quint8(b)));
        QCOMPARE(all.size(), 256);
        QCOMPARE(Modulo1::HexToText(Modulo1::TextToHex(all)), all);
    }

    void byteToHex2()
    {
        QCOMPARE(Modulo1::ByteToHex2(0), QStringLiteral("00"));
        QCOMPARE(Modulo1::ByteToHex2(10), QStringLiteral("0A"));
        QCOMPARE(Modulo1::ByteToHex2(255), QStringLiteral("FF"));
    }

    void ucs2_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("afterFirst");
        QTest::newRow("latin") << "00410042" << "AB" << "B";
        // Unlike the ANSI reader, which turns byte 80 into the euro sign, a UCS-2 unit 0080 stays
        // U+0080.
        QTest::newRow("00xx is the unit's own character") << "00800041" << (QString(QChar(0x0080)) + "A") << "A";
        QTest::newRow("latin-1 unit") << "00D800F8" << QString::fromUtf8("Øø") << QString::fromUtf8("ø");
        QTest::newRow("greek") << "03A903B1" << QString::fromUtf8("Ωα") << QString::fromUtf8("α");
        QTest::newRow("cyrillic") << "0418043204300043" << QString::fromUtf8("ИваC") << QString::fromUtf8("ваC");
        QTest::newRow("euro unit") << "20AC" << QString(QChar(0x20AC)) << "";
        QTest::newRow("surrogate pair") << "0041D83DDE00" << QString::fromUcs4(U"A\U0001F600")
                                        << QString::fromUcs4(U"\U0001F600");
        // The half without its partner becomes one replacement character, and the unit after it is
        // still read: 0041 is not swallowed as the missing half.
        QTest::newRow("lone high surrogate") << "D83D0041" << (QString(QChar::ReplacementCharacter) + "A") << "A";
        QTest::newRow("lone low surrogate") << "DE00" << QString(QChar::ReplacementCharacter) << "";
        QTest::newRow("lower case") << "00e9" << QString(QChar(0xE9)) << "";
        QTest::newRow("incomplete last unit ignored") << "0041004" << "A" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void ucs2()
    {
        QFETCH(QString, hex);
        QFETCH(QString, text);
        QFETCH(QString, afterFirst);
        QCOMPARE(Modulo1::Ucs2HexToText(hex), text);
        QCOMPARE(Modulo1::Ucs2HexToTextAfterFirst(hex), afterFirst);
    }

    void ucs2WriterMatchesReader()
    {
        const QString text = QString::fromUcs4(U"Müller Ωμέγα Жук € \U0001F600");
        const QString hex = Modulo1::TextToUcs2Hex(text);
        // M is 004D and ü is 00FC: four upper case digits for each unit, high byte first.
        QCOMPARE(hex.left(8), QStringLiteral("004D00FC"));
        QVERIFY(hex.contains(QStringLiteral("20AC")));
        QCOMPARE(Modulo1::Ucs2HexToText(hex), text);
    }

    void hexToBytes_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QByteArray>("bytes");
        // The result has one zero byte after the decoded pairs, so its size is pairs + 1. The
        // explicit length 3 keeps that zero in the expected value, which a plain C string would
        // lose.
        QTest::newRow("two pairs and the extra element") << "0102" << QByteArray("\x01\x02\x00", 3);
        QTest::newRow("empty gives the extra element") << "" << QByteArray(1, '\0');
        QTest::newRow("odd length") << "FFA" << QByteArray("\xFF\x00", 2);
        QTest::newRow("high values") << "80fe" << QByteArray("\x80\xFE\x00", 3);
    }
    void hexToBytes()
    {
        QFETCH(QString, hex);
        QFETCH(QByteArray, bytes);
        // Old content in the output shows that the call replaces it instead of appending to it.
        QByteArray out("stale");
        Modulo1::HexToBytes(hex, out);
        QCOMPARE(out, bytes);
    }

    void bits_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("bits");
        QTest::newRow("one octet") << "E8" << "11101000";
        QTest::newRow("two octets") << "0F5a" << "0000111101011010";
        QTest::newRow("not a digit gives zeros") << "1X" << "00010000";
        QTest::newRow("odd digit count") << "A" << "1010";
        QTest::newRow("empty") << "" << "";
    }
    void bits()
    {
        QFETCH(QString, hex);
        QFETCH(QString, bits);
        QString out = QStringLiteral("stale");
        Modulo1::HexToBits(hex, out);
        QCOMPARE(out, bits);
        // The way back gives upper case, and X, read as 0000, returns as 0: "1X" becomes 00010000
        // and then "10".
        QCOMPARE(Modulo1::BitsToHex(out), hex.toUpper().replace(u'X', u'0'));
    }

    void bitsToHexDropsShortLastGroup()
    {
        // Bits are taken in fours from the left: 1111 gives F and the remaining 000 is dropped,
        // not padded.
        QCOMPARE(Modulo1::BitsToHex(u"1111000"), QStringLiteral("F"));
        QCOMPARE(Modulo1::BitsToHex(u"101"), QString());
    }
};

QTEST_GUILESS_MAIN(TestHexCodec)
#include "tst_hex_codec.moc"
