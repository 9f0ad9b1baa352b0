/*
 * Checks the GSM 7-bit codec in Modulo1 against fixed octets, characters and table entries.
 * Packing is tested from text to hex, and unpacking through a helper that chains the decoder's
 * steps over one string. The lower-level steps (character lookup, bit reversal, padding) also have
 * tests of their own. Both alphabet tables are writable global state that the tests share, so
 * init() fills them again before each test function and each data row. The expected values record
 * this codec's own alphabet, which departs from the standard one at several codes.
 */
#include "codecs/gsm_codec.h"
#include "codecs/hex_codec.h"

#include <QTest>

namespace {

// The unpacking chain of the SMS decoder.
QString unpackedText(const QString &hex)
{
    QString bits;
    // Each step rewrites the same string, so the order matters. For the octet E8 the bits are
    // 11101000, and the padding step turns them round to 00010111, low bit first. The first seven,
    // 0001011, read from the low end are 1101000, which is 104 or "h".
    Modulo1::HexToBits(hex, bits);
    Modulo1::PadBitsToOctets(bits);
    Modulo1::SeptetsToText(bits);
    return bits;
}

QString codes(std::initializer_list<int> list)
{
    // The characters are the code numbers themselves, not readable text. Building them one by one
    // lets code 0 stand inside the string, where a plain literal would end at it.
    QString s;
    for (int c : list)
        s.append(QChar(char16_t(c)));
    return s;
}

// This is what the table shows for code 27, the escape. An extension character therefore appears
// in the program's text as this sign followed by a second character.
const QString kEuro = QString(QChar(0x20AC));

} // namespace

class TestGsmCodec : public QObject
{
    Q_OBJECT
private slots:
    void init() { Modulo1::InitGsmAlphabet(); }

    void pack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lengthFlag");
        QTest::addColumn<QString>("hex");
        QTest::newRow("hellohello") << "hellohello" << false << "E8329BFD4697D9EC37";
        // The length octet counts septets, not octets: 0A is ten characters, although they take
        // nine octets.
        QTest::newRow("hellohello with length") << "hellohello" << true << "0AE8329BFD4697D9EC37";
        QTest::newRow("seven characters fill 7 octets") << "ABCDEFG" << false << "41E19058341E01";
        // The eighth character takes no octet of its own. "H" is 1001000, and its seven bits go
        // above the last bit of "G" in the seventh octet, which changes 01 to 91.
        QTest::newRow("eight characters fill 7 octets") << "ABCDEFGH" << false << "41E19058341E91";
        QTest::newRow("one character") << "A" << false << "41";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("empty with length") << "" << true << "00";
        // Code 27 is 1B and "e" is 65. The low bit of 65 becomes the top bit of the first octet,
        // giving 9B, and the remaining 65 >> 1 is 32.
        QTest::newRow("euro escape pair") << (kEuro + "e") << false << "9B32";
        QTest::newRow("tilde is code 16") << "~" << false << "10";
        QTest::newRow("CR and LF") << "\r\n" << false << "0D05";
        QTest::newRow("at sign is zero") << "@@" << false << "0000";
        QTest::newRow("unknown character packs as ?") << QString::fromUtf8("aøb") << true << "03E19F18";
        // The character is a surrogate pair, two QChars in the string. It must count as one
        // septet, so the length is 03 and the octets match the row above.
        QTest::newRow("characters above U+FFFF are one ?") << QString::fromUcs4(U"a\U0001F600b") << true
                                                           << "03E19F18";
    }
    void pack()
    {
        QFETCH(QString, text);
        QFETCH(bool, lengthFlag);
        QFETCH(QString, hex);
        QCOMPARE(Modulo1::PackSeptets(text, lengthFlag), hex);
    }

    void unpack_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("text");
        // Nine octets are 72 bits: ten septets and two bits over. The leftover zero bits still
        // make a character, code 0, shown as "@". The unpacking has no length to stop at, so a
        // caller that knows the count has to cut the text.
        QTest::newRow("hellohello and a fill character") << "E8329BFD4697D9EC37" << "hellohello@";
        QTest::newRow("seven characters") << "41E19058341E01" << "ABCDEFG@";
        // Here 56 bits divide into exactly eight septets, so no fill character follows.
        QTest::newRow("eight characters fill the octets") << "41E19058341E91" << "ABCDEFGH";
        // The LF is added by the unpacking and is not in the octets, so text can come back longer
        // than the number of septets.
        QTest::newRow("CR gets an LF") << "0D" << "\r\n@";
        QTest::newRow("escape pair shows as euro and letter") << "9B32" << (kEuro + "e@");
        QTest::newRow("code 16 reads as tilde") << "10" << "~@";
        QTest::newRow("code 96 reads as diaeresis") << "60" << (QString(QChar(0xA8)) + "@");
        QTest::newRow("empty") << "" << "";
    }
    void unpack()
    {
        QFETCH(QString, hex);
        QFETCH(QString, text);
        QCOMPARE(unpackedText(hex), text);
    }

    void everyCodeRoundTrips()
    {
        // Each code packs and unpacks to itself, except where the table shows
        // one character for several codes (the first of them is written).
        for (int code = 0; code < 128; ++code) {
            const QChar c = Modulo1::GsmAlphabet[code];
            const int written = Modulo1::GsmAlphabetIndex(c);
            QVERIFY(written >= 0);
            // Characters are compared instead of codes because several codes share one. Code 12
            // shows Ø, which is found at 11, and code 19 shows "~", which is found at 16.
            QCOMPARE(Modulo1::GsmAlphabet[written], c);
            const QString bits = Modulo1::CharToSeptetBits(c);
            QCOMPARE(bits.size(), 7);
            // The septet is written high bit first here, unlike the bit order of the unpacking
            // chain.
            QCOMPARE(bits.toInt(nullptr, 2), written);
        }
        QString all;
        for (int code = 0; code < 128; ++code) {
            // CR would come back as CR and LF and shift everything after it.
            if (code != 13)
                all.append(Modulo1::GsmAlphabet[code]);
        }
        const QString back = unpackedText(Modulo1::PackSeptets(all, false));
        // 127 characters are 889 bits and take 112 octets, or 896 bits. The seven fill bits read
        // as one more character, which left() cuts off.
        QCOMPARE(back.left(all.size()), all);
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("code");
        QTest::newRow("tilde") << "~" << 16;
        QTest::newRow("O slash") << QString(QChar(0xD8)) << 11;
        QTest::newRow("euro") << kEuro << 27;
        QTest::newRow("CR") << "\r" << 13;
        QTest::newRow("LF") << "\n" << 10;
        QTest::newRow("double quote") << "\"" << 34;
        QTest::newRow("at") << "@" << 0;
        QTest::newRow("Thorn") << QString(QChar(0xDE)) << 18;
        QTest::newRow("diaeresis") << QString(QChar(0xA8)) << 96;
        QTest::newRow("a grave") << QString(QChar(0xE0)) << 127;
        QTest::newRow("lower case is not upper case") << "a" << 97;
        QTest::newRow("o slash has no entry") << QString(QChar(0xF8)) << -1;
        QTest::newRow("inverted question mark has none") << QString(QChar(0xBF)) << -1;
        QTest::newRow("backslash has none") << "\\" << -1;
        QTest::newRow("caret has none") << "^" << -1;
        QTest::newRow("brace has none") << "{" << -1;
        QTest::newRow("bracket has none") << "]" << -1;
        QTest::newRow("bar has none") << "|" << -1;
        QTest::newRow("Delta has none") << QString(QChar(0x394)) << -1;
        // The table does hold a NUL, at index 128, but that lies outside the 7-bit codes and must
        // not be returned as a match.
        QTest::newRow("NUL has none") << QString(QChar(0)) << -1;
    }
    void lookup()
    {
        QFETCH(QString, character);
        QFETCH(int, code);
        QCOMPARE(Modulo1::GsmAlphabetIndex(character[0]), code);
        // A character without a code is packed as 63, the question mark, so the bits are 0111111.
        const int packed = code < 0 ? 63 : code;
        QCOMPARE(Modulo1::CharToSeptetBits(character[0]), QString::number(packed, 2).rightJustified(7, u'0'));
    }

    void alphabetDeviations()
    {
        const auto &a = Modulo1::GsmAlphabet;
        QCOMPARE(a[12], QChar(0xD8));
        QCOMPARE(a[11], QChar(0xD8));
        for (int code : {16, 19, 20, 21, 22, 23, 24, 25, 26})
            QCOMPARE(a[code], QChar(u'~'));
        QCOMPARE(a[18], QChar(0xDE));
        QCOMPARE(a[27], QChar(0x20AC));
        QCOMPARE(a[96], QChar(0xA8));
        // The table has an entry past the 128 codes. It is reached when text converts to the value
        // 128, as the euro row of gsmToText_data shows.
        QCOMPARE(a[128], QChar(0));
        QCOMPARE(a[17], QChar(u'_'));
        QCOMPARE(a[36], QChar(0xA4));
        QCOMPARE(a[64], QChar(0xA1));
        QCOMPARE(a[95], QChar(0xA7));
    }

    void reversedTable_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("code");
        // The index is the septet with its seven bits in reverse order: 1 is 0000001, which
        // mirrors to 1000000, or 64. Likewise 108 is 1101100 and mirrors to 0011011, or 27.
        QTest::newRow("1 is code 64") << 1 << 64;
        QTest::newRow("2 is code 32") << 2 << 32;
        QTest::newRow("3 is code 96") << 3 << 96;
        QTest::newRow("4 is code 16") << 4 << 16;
        QTest::newRow("8 is code 8") << 8 << 8;
        QTest::newRow("108 is code 27") << 108 << 27;
    }
    void reversedTable()
    {
        QFETCH(int, index);
        QFETCH(int, code);
        QCOMPARE(GsmTables::mirror7(index), code);
        // The reversed table holds the standard characters except at these codes.
        const QChar expected = code == 12 ? QChar(0xD8)
                             : code == 13 ? QChar(u'\n')
                             : code == 27 ? QChar(0x20AC)
                             : code == 96 ? QChar(u'~')
                                          : QChar(GsmTables::kDefaultAlphabet[code]);
        QCOMPARE(Modulo1::GsmAlphabetReversed[index], expected);
    }

    void reversedTableAgreesWithTheAlphabetElsewhere()
    {
        // Codes in this list are passed over in the loop. Three of them are pinned below to the
        // Greek capitals that the reversed table keeps where the plain alphabet has "~" or Þ.
        const QList<int> differ = {12, 13, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 96};
        for (int code = 0; code < 128; ++code) {
            const QChar r = Modulo1::GsmAlphabetReversed[GsmTables::mirror7(code)];
            if (!differ.contains(code))
                QCOMPARE(r, Modulo1::GsmAlphabet[code]);
        }
        QCOMPARE(Modulo1::GsmAlphabetReversed[GsmTables::mirror7(16)], QChar(0x394));
        QCOMPARE(Modulo1::GsmAlphabetReversed[GsmTables::mirror7(26)], QChar(0x39E));
        QCOMPARE(Modulo1::GsmAlphabetReversed[GsmTables::mirror7(18)], QChar(0x3A6));
    }

    void initRestoresTheTables()
    {
        // One entry is spoiled in each table. Index 1 of the reversed table belongs to code 64, so
        // the value expected back is ¡.
        Modulo1::GsmAlphabet[65] = QChar(u'x');
        Modulo1::GsmAlphabetReversed[1] = QChar(u'x');
        Modulo1::InitGsmAlphabet();
        QCOMPARE(Modulo1::GsmAlphabet[65], QChar(u'A'));
        QCOMPARE(Modulo1::GsmAlphabetReversed[1], QChar(0xA1));
    }

    void gsmToText_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("text");
        QTest::newRow("above 128 dropped") << codes({0, 65, 200}) << "@A";
        // Characters go through their ANSI code before the table is read. U+0080 has none and
        // turns into a question mark, while € has ANSI code 128 and so reaches the NUL entry.
        QTest::newRow("U+0080 is no ANSI code") << codes({65, 128}) << "A?";
        QTest::newRow("escape pair not treated") << codes({27, 101}) << (kEuro + "e");
        QTest::newRow("Greek codes read as tilde") << codes({16, 25}) << "~~";
        QTest::newRow("CR stays alone") << codes({13}) << "\r";
        QTest::newRow("euro character is ANSI 128") << kEuro << QString(QChar(0));
        QTest::newRow("empty") << "" << "";
    }
    void gsmToText()
    {
        QFETCH(QString, codes);
        QFETCH(QString, text);
        QCOMPARE(Modulo1::GsmToText(codes), text);
    }

    void bitSteps()
    {
        QCOMPARE(int(Modulo1::PowerOfTwo(0)), 1);
        QCOMPARE(int(Modulo1::PowerOfTwo(7)), 128);
        // An exponent outside 0 to 7 gives 0, not an error.
        QCOMPARE(int(Modulo1::PowerOfTwo(8)), 0);
        QCOMPARE(int(Modulo1::PowerOfTwo(-1)), 0);

        // The step mirrors all eight bits in place: 11101000 becomes 00010111.
        quint8 b = 0xE8;
        Modulo1::SeptetUnpackStep(b);
        QCOMPARE(int(b), 0x17);
        b = 0x01;
        Modulo1::SeptetUnpackStep(b);
        QCOMPARE(int(b), 0x80);

        // A short group is filled with zeros on the right before it is mirrored, so 1110100
        // becomes 11101000 and then 00010111. In longer input each octet is mirrored by itself and
        // the octets keep their order.
        QString bits = QStringLiteral("1110100");
        Modulo1::PadBitsToOctets(bits);
        QCOMPARE(bits, QStringLiteral("00010111"));
        bits = QStringLiteral("1110100000000001");
        Modulo1::PadBitsToOctets(bits);
        QCOMPARE(bits, QStringLiteral("0001011110000000"));
        bits.clear();
        Modulo1::PadBitsToOctets(bits);
        QCOMPARE(bits, QString());

        // Groups of seven are mirrored separately. The two bits left at the end are mirrored too,
        // but not filled up to seven.
        bits = QStringLiteral("1000000") + QStringLiteral("0000011") + QStringLiteral("10");
        Modulo1::ReverseSeptetBits(bits);
        QCOMPARE(bits, QStringLiteral("0000001") + QStringLiteral("1100000") + QStringLiteral("01"));
    }

    void shortLastSeptetGroup()
    {
        // The last group has two bits. Read low bit first, 01 is 2, the code of "$". Taken as an
        // ordinary binary number it would be 1 and give another character.
        QString bits = QStringLiteral("1000001") + QStringLiteral("01");
        Modulo1::SeptetsToText(bits);
        QCOMPARE(bits, QStringLiteral("A$"));
    }
};

QTEST_GUILESS_MAIN(TestGsmCodec)
#include "tst_gsm_codec.moc"
