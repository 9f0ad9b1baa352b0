/*
 * Checks the ModuloConv conversions: date stamps between local time and UTC, quoted-printable and
 * UTF-8 text, control-character removal, and raw byte buffers holding ANSI, UTF-16 or BCD data. Qt
 * Test calls each private slot, and a slot with a _data partner runs once per row, reading that
 * row's columns by name through QFETCH. The text functions take a start position counted from 1,
 * while the buffer functions take an index counted from 0. Where a character has to become a
 * single byte, the expected values follow Windows-1252. The date rows hold only when the process
 * runs in the zone named below.
 */
#include "codecs/conversions.h"
#include "platform/cp1252.h"

#include <QTest>

// The tests run in Europe/Rome: UTC+1 in winter, UTC+2 in summer.
namespace {

// Takes ints so that values above 0x7F can stand in a braced list without a narrowing error. Zeros
// are stored like other values, whereas a QByteArray built from a string literal stops at the
// first NUL.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(static_cast<char>(v));
    return b;
}

// A useful probe because its encodings differ: one UTF-16 unit (0x20AC), three UTF-8 bytes (E2 82
// AC) and the single Windows-1252 byte 0x80.
const QString kEuro = QString(QChar(0x20AC));

} // namespace

class TestConversions : public QObject
{
    Q_OBJECT
private slots:
    // The result keeps the layout of the input: a stamp without T gives one without T. A trailing
    // Z marks UTC, and a stamp already in the requested form comes back unchanged.
    void dataISO8601_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<bool>("toUtc");
        QTest::addColumn<QString>("expected");
        QTest::newRow("winter to UTC") << "20051231T235900" << true << "20051231T225900Z";
        QTest::newRow("to UTC across the year, no T") << "20050101000000" << true << "20041231230000Z";
        QTest::newRow("summer to UTC uses the summer offset") << "20050701T120000" << true << "20050701T100000Z";
        QTest::newRow("already UTC") << "20051231T235900Z" << true << "20051231T235900Z";
        QTest::newRow("winter to local") << "20051231T235900Z" << false << "20060101T005900";
        QTest::newRow("summer to local") << "20050701T120000Z" << false << "20050701T140000";
        QTest::newRow("already local") << "20051231T235900" << false << "20051231T235900";
        // Clocks jump at 01:00 UTC on 27 March 2005. One second before, 00:59:59Z is 01:59:59
        // local; at 01:00:00Z the offset becomes two hours and local time is 03:00:00, so 02:xx
        // does not exist that day.
        QTest::newRow("to local before the spring change") << "20050327T005959Z" << false << "20050327T015959";
        QTest::newRow("to local at the spring change") << "20050327T010000Z" << false << "20050327T030000";
        QTest::newRow("to UTC just after the spring change") << "20050327T030000" << true << "20050327T010000Z";
        // At 01:00Z on 30 October the offset is back to one hour, giving 02:00. 00:00Z also maps
        // to 02:00 local, so the opposite direction would be ambiguous for that hour.
        QTest::newRow("to local at the autumn change") << "20051030T010000Z" << false << "20051030T020000";
        QTest::newRow("to local, no T") << "20050701120000Z" << false << "20050701140000";
        // Text that does not parse is not shifted and gains no Z, but its separators are still
        // stripped.
        QTest::newRow("not a date to UTC loses its T") << "2005123xT235900" << true << "2005123x235900";
        QTest::newRow("month 13 to local loses T and Z") << "20051332T000000Z" << false << "20051332000000";
        QTest::newRow("short text") << "2005" << true << "2005";
        QTest::newRow("empty") << "" << true << "";
    }
    void dataISO8601()
    {
        QFETCH(QString, stamp);
        QFETCH(bool, toUtc);
        QFETCH(QString, expected);
        QCOMPARE(ModuloConv::DataISO8601(stamp, toUtc), expected);
    }

    // The same 12:00 goes both ways: read as local time in summer it is 10:00 UTC, read as UTC it
    // is 14:00 local. Comparing time() alone leaves the date and the zone tag of the result
    // unchecked.
    void localAndUtc()
    {
        const QDateTime summer(QDate(2005, 7, 1), QTime(12, 0), Qt::LocalTime);
        const QDateTime winter(QDate(2005, 1, 1), QTime(12, 0), Qt::LocalTime);
        QCOMPARE(ModuloConv::LocaleInUTC(summer).time(), QTime(10, 0));
        QCOMPARE(ModuloConv::LocaleInUTC(winter).time(), QTime(11, 0));
        QCOMPARE(ModuloConv::UTCInLocale(summer).time(), QTime(14, 0));
        QCOMPARE(ModuloConv::UTCInLocale(winter).time(), QTime(13, 0));
        // Only the wall-clock fields count, whatever zone the value is tagged with.
        const QDateTime tagged(QDate(2005, 7, 1), QTime(12, 0), Qt::UTC);
        QCOMPARE(ModuloConv::LocaleInUTC(tagged).time(), QTime(10, 0));
        // An invalid input must give an invalid result, not some default date.
        QVERIFY(!ModuloConv::LocaleInUTC(QDateTime()).isValid());
    }

    void systemTime()
    {
        ModuloConv::SystemTime st;
        // Marker values set before the call: 9 is no weekday, so a computed one would show. Both
        // fields must survive, because DataToSystemTime fills only the date and the time down to
        // seconds.
        st.dayOfWeek = 9;
        st.milliseconds = 123;
        ModuloConv::DataToSystemTime(QDateTime(QDate(2005, 12, 31), QTime(23, 59, 58)), st);
        QCOMPARE(st.year, quint16(2005));
        QCOMPARE(st.month, quint16(12));
        QCOMPARE(st.day, quint16(31));
        QCOMPARE(st.hour, quint16(23));
        QCOMPARE(st.minute, quint16(59));
        QCOMPARE(st.second, quint16(58));
        QCOMPARE(st.dayOfWeek, quint16(9));
        QCOMPARE(st.milliseconds, quint16(123));

        QDateTime value;
        // st still carries weekday 9 and 123 milliseconds, yet the expected value has zero
        // milliseconds, so both fields are ignored on the way back.
        ModuloConv::SystemTimeToData(st, value);
        QCOMPARE(value, QDateTime(QDate(2005, 12, 31), QTime(23, 59, 58)));

        // Invalid input leaves the target untouched in both directions: value keeps the date from
        // the previous call, and month stays 13 after an invalid QDateTime. These steps depend on
        // the state left by the ones above.
        st.month = 13;
        ModuloConv::SystemTimeToData(st, value);
        QCOMPARE(value, QDateTime(QDate(2005, 12, 31), QTime(23, 59, 58)));
        ModuloConv::DataToSystemTime(QDateTime(), st);
        QCOMPARE(st.month, quint16(13));
    }

    // Escapes are gathered into UTF-8 sequences where they form valid ones; otherwise each byte is
    // read as Windows-1252. Characters before the start position are copied as they are: in
    // "=41=42" with start 4, decoding begins at the second equals sign.
    void decodeQP_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("expected");
        QTest::newRow("UTF-8 from position 3") << "N:M=C3=BCller" << 3 << QString::fromUtf8("N:Müller");
        QTest::newRow("three-byte euro") << "=E2=82=AC" << 1 << kEuro;
        QTest::newRow("four-byte character") << "=F0=9F=98=80!" << 1 << QString::fromUcs4(U"\U0001F600!");
        QTest::newRow("ascii escapes") << "a=20b=3Dc=0D=0A" << 1 << "a b=c\r\n";
        QTest::newRow("lower-case digits") << "=c3=bc" << 1 << QString::fromUtf8("ü");
        QTest::newRow("before the start position") << "=41=42" << 4 << "=41B";
        // A final equals sign with nothing after it is kept, whereas one followed by CR, LF or
        // both is a soft break and vanishes with the break.
        QTest::newRow("equals sign last stays") << "abc=" << 1 << "abc=";
        QTest::newRow("soft break CR LF") << "ab=\r\ncd" << 1 << "abcd";
        QTest::newRow("soft break LF") << "ab=\ncd" << 1 << "abcd";
        QTest::newRow("soft break at the end") << "ab=\r" << 1 << "ab";
        // E9 would open a three-byte UTF-8 sequence, but a blank follows instead of a continuation
        // byte, so it falls back to the single character é.
        QTest::newRow("Latin-1 text") << "Caf=E9 Roma" << 1 << QString::fromUtf8("Café Roma");
        QTest::newRow("Latin-1 before an escape") << "=E9=3D" << 1 << QString::fromUtf8("é=");
        QTest::newRow("Windows-1252 euro") << "=80 5" << 1 << (kEuro + " 5");
        QTest::newRow("truncated sequence") << "=C3" << 1 << QString::fromUtf8("Ã");
        QTest::newRow("bad continuation") << "=C3=28" << 1 << QString::fromUtf8("Ã(");
        // C0 80 is an overlong spelling of U+0000 and ED A0 80 spells the surrogate U+D800. UTF-8
        // forbids both, so each byte becomes its own Windows-1252 character, with 80 giving the
        // euro sign.
        QTest::newRow("overlong form") << "=C0=80" << 1 << (QString(QChar(0xC0)) + kEuro);
        QTest::newRow("encoded surrogate") << "=ED=A0=80" << 1 << (QString(QChar(0xED)) + QChar(0xA0) + kEuro);
        QTest::newRow("not hex stays") << "a=ZZb" << 1 << "a=ZZb";
        QTest::newRow("one hex digit stays") << "=4" << 1 << "=4";
        QTest::newRow("empty") << "" << 1 << "";
    }
    void decodeQP()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(QString, expected);
        QCOMPARE(ModuloConv::DecodificaQP(text, start), expected);
    }

    // Same fallback rule as for quoted-printable, but on raw bytes. With start 3, the first C3 BC
    // pair stays as two characters and the second becomes ü.
    void decodeUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two-byte") << QByteArray("M\xC3\xBCller") << 1 << QString::fromUtf8("Müller");
        QTest::newRow("three-byte") << QByteArray("\xE2\x82\xAC") << 1 << kEuro;
        QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x98\x80") << 1 << QString::fromUcs4(U"\U0001F600");
        QTest::newRow("Latin-1 stays") << QByteArray("Caf\xE9 Roma") << 1 << QString::fromUtf8("Café Roma");
        QTest::newRow("lone lead last") << QByteArray("Caf\xE9") << 1 << QString::fromUtf8("Café");
        QTest::newRow("before the start") << QByteArray("\xC3\xBC\xC3\xBC") << 3 << QString::fromUtf8("Ã¼ü");
        QTest::newRow("continuation byte alone") << QByteArray("\xBC") << 1 << QString::fromUtf8("¼");
    }
    void decodeUtf8()
    {
        // This local variable hides the helper function bytes() inside the slot.
        QFETCH(QByteArray, bytes);
        QFETCH(int, start);
        QFETCH(QString, expected);
        // DecodificaUTF8 takes a string whose characters stand for bytes. After the code page
        // step, 82 arrives as U+201A, not U+0082, so the decoder has to map characters back
        // through Windows-1252 before it can join E2 82 AC into a euro sign.
        QCOMPARE(ModuloConv::DecodificaUTF8(Cp1252::toUnicode(bytes), start), expected);
    }

    void decodeUtf8KeepsCharactersThatCarryNoByte()
    {
        // ł is U+0142, which has no Windows-1252 byte, so it cannot be part of a byte sequence and
        // must pass through unchanged.
        const QString text = QString::fromUtf8("ł\xC3");
        QCOMPARE(ModuloConv::DecodificaUTF8(text, 1), text);
    }

    // Blanks and line breaks are escaped too, and output is never folded: 100 blanks give 300
    // characters in one line. A lone surrogate has no UTF-8 form and is written as U+FFFD, hence
    // EF BF BD.
    void encodeQP_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank and equals") << "a b=c" << 1 << "a=20b=3Dc";
        QTest::newRow("euro") << kEuro << 1 << "=E2=82=AC";
        QTest::newRow("two-byte") << QString::fromUtf8("Müller") << 1 << "M=C3=BCller";
        QTest::newRow("line break") << "1\r\n2" << 1 << "1=0D=0A2";
        QTest::newRow("plain set") << "Az09,.-;:_!?()/*+" << 1 << "Az09,.-;:_!?()/*+";
        QTest::newRow("others escaped") << "@#&'\"" << 1 << "=40=23=26=27=22";
        QTest::newRow("before the start position") << "a b c" << 3 << "a b=20c";
        QTest::newRow("four-byte") << QString::fromUcs4(U"\U0001F600") << 1 << "=F0=9F=98=80";
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << 1 << "=EF=BF=BD";
        QTest::newRow("long text has no line breaks") << QString(100, u' ') << 1 << QString("=20").repeated(100);
    }
    void encodeQP()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(QString, expected);
        QCOMPARE(ModuloConv::CodificaQP(text, start), expected);
    }

    void qpRoundTrip()
    {
        // Mixes scripts, a CR LF pair, a literal equals sign and a character outside the BMP. The
        // equals sign must travel as =3D, or the decoder could take it for an escape or a soft
        // break.
        const QString text = QString::fromUcs4(U"Σοφία Müller-Łódź, 5 € \r\n= \U0001F600 [x]");
        QCOMPARE(ModuloConv::DecodificaQP(ModuloConv::CodificaQP(text, 1), 1), text);
    }

    void togliControllo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("expected");
        // The literal is split because "\x7Fc" would be read as one longer hex escape, c being a
        // hex digit.
        QTest::newRow("controls and DEL") << "a\tb\x7F" "c\r\n" << 1 << "abc";
        QTest::newRow("accented letters go") << QString::fromUtf8("città ł") << 1 << "citt ";
        // These codes are decimal: 20 is removed but 21 is kept, so the lower cut-off is not the
        // blank at 32.
        QTest::newRow("codes 20 and 21") << QString(QChar(20)) + QChar(21) << 1 << QString(QChar(21));
        QTest::newRow("blanks and tilde stay") << " x!~" << 1 << " x!~";
        QTest::newRow("before the start position") << "\tab\t" << 2 << "\tab";
    }
    void togliControllo()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(QString, expected);
        QCOMPARE(ModuloConv::TogliControllo(text, start), expected);
    }

    // The last column is how far the position must move, counted from its starting value. It
    // reflects the full encoded length even when the buffer is too small and the surplus bytes are
    // dropped.
    void writers_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<int>("advanced");
        // Each character takes its Windows-1252 byte plus a zero, then two zeros end the text: 2 *
        // 2 + 2 = 6 bytes from index 1, leaving the 7 at both ends.
        QTest::newRow("unicode") << "unicode" << "AB" << 8 << 1 << bytes({7, 0x41, 0, 0x42, 0, 0, 0, 7}) << 6;
        QTest::newRow("unicode euro is ANSI") << "unicode" << kEuro << 4 << 0 << bytes({0x80, 0, 0, 0}) << 4;
        QTest::newRow("unicode past the end") << "unicode" << "AB" << 2 << 0 << bytes({0x41, 0}) << 6;
        QTest::newRow("unicode empty") << "unicode" << "" << 3 << 1 << bytes({7, 0, 0}) << 2;
        // The big-endian writer adds no terminator, so the fifth byte keeps its filler. A
        // character without a Windows-1252 byte becomes a question mark.
        QTest::newRow("utf16be") << "utf16be" << "AB" << 5 << 0 << bytes({0, 0x41, 0, 0x42, 7}) << 4;
        QTest::newRow("utf16be outside the code page") << "utf16be" << QString(QChar(0x3A9)) << 2 << 0
                                                       << bytes({0, '?'}) << 2;
        QTest::newRow("bytes with terminator") << "bytes" << "AB" << 4 << 0 << bytes({0x41, 0x42, 0, 7}) << 3;
        QTest::newRow("bytes without room for it") << "bytes" << "AB" << 2 << 0 << bytes({0x41, 0x42}) << 3;
        QTest::newRow("bytes ANSI") << "bytes" << QString::fromUtf8("é") << 2 << 0 << bytes({0xE9, 0}) << 2;
        // The first digit of a pair goes in the low half: "12" is 0x21. An odd last digit gets F
        // in the high half, 0xF3, which also ends the number; an even count needs an extra 0xFF,
        // so "1234" takes three bytes.
        QTest::newRow("BCD odd") << "bcd" << "123" << 3 << 0 << bytes({0x21, 0xF3, 7}) << 2;
        QTest::newRow("BCD even") << "bcd" << "1234" << 3 << 0 << bytes({0x21, 0x43, 0xFF}) << 3;
        QTest::newRow("BCD empty") << "bcd" << "" << 2 << 1 << bytes({7, 0xFF}) << 1;
        QTest::newRow("BCD past the end") << "bcd" << "1234" << 1 << 0 << bytes({0x21}) << 3;
    }
    void writers()
    {
        QFETCH(QString, writer);
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(int, position);
        QFETCH(QByteArray, buffer);
        QFETCH(int, advanced);
        // The filler 7 reveals stray writes, and comparing whole arrays also catches a change in
        // size.
        QByteArray b(size, char(7));
        int pos = position;
        if (writer == u"unicode")
            ModuloConv::StringaInUnicode(text, b, pos);
        else if (writer == u"utf16be")
            ModuloConv::StringaInUTF16BE(text, b, pos);
        else if (writer == u"bytes")
            ModuloConv::StringaInByte(text, b, pos);
        else
            ModuloConv::NumeroInBCD(text, b, pos);
        QCOMPARE(b, buffer);
        QCOMPARE(pos, position + advanced);
    }

    // Start is an index and count a number of bytes, clipped to the end of the buffer; a start
    // beyond it gives empty text. A count of -1 reads up to but not including the last byte, so 41
    // 42 43 gives "AB".
    void readers_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bytes drop NUL") << "bytes" << bytes({0x41, 0, 0x42}) << 0 << 3 << "AB";
        QTest::newRow("bytes from an index") << "bytes" << bytes({0x41, 0x42, 0x43}) << 1 << 1 << "B";
        QTest::newRow("bytes negative count") << "bytes" << bytes({0x41, 0x42, 0x43}) << 0 << -1 << "AB";
        QTest::newRow("bytes past the end") << "bytes" << bytes({0x41, 0x42}) << 1 << 5 << "B";
        QTest::newRow("bytes start outside") << "bytes" << bytes({0x41}) << 4 << 2 << "";
        QTest::newRow("bytes ANSI") << "bytes" << bytes({0x80, 0xE9}) << 0 << 2 << (kEuro + QChar(0xE9));
        QTest::newRow("unicode low bytes") << "unicode" << bytes({0x41, 0, 0x42, 0, 0, 0}) << 0 << 6 << "AB";
        QTest::newRow("unicode negative count") << "unicode" << bytes({0x41, 0, 0x42, 0, 0x43}) << 0 << -1 << "AB";
        QTest::newRow("BCD") << "bcd" << bytes({0x21, 0x43, 0xFF}) << 0 << 3 << "1234";
        QTest::newRow("BCD odd") << "bcd" << bytes({0x21, 0xF3}) << 0 << 2 << "123";
        // Reading starts after the leading FF: 0x89 gives 9 then 8, and 0x67 gives 7 then 6.
        QTest::newRow("BCD middle") << "bcd" << bytes({0xFF, 0x89, 0x67}) << 1 << 2 << "9876";
    }
    void readers()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, buffer);
        QFETCH(int, start);
        QFETCH(int, count);
        QFETCH(QString, expected);
        // An unrecognised reader name falls through to the BCD branch, so a new kind of row needs
        // its own branch here.
        if (reader == u"bytes")
            QCOMPARE(ModuloConv::ByteInStringa(buffer, start, count), expected);
        else if (reader == u"unicode")
            QCOMPARE(ModuloConv::UnicodeInStringa(buffer, start, count), expected);
        else
            QCOMPARE(ModuloConv::BCDInNumero(buffer, start, count), expected);
    }

    // Results have two upper-case digits, padded with a zero: 15 gives 0F and 171, which is 10 *
    // 16 + 11, gives AB.
    void hexByte()
    {
        QCOMPARE(ModuloConv::HexByte(0), QStringLiteral("00"));
        QCOMPARE(ModuloConv::HexByte(15), QStringLiteral("0F"));
        QCOMPARE(ModuloConv::HexByte(171), QStringLiteral("AB"));
        QCOMPARE(ModuloConv::HexByte(255), QStringLiteral("FF"));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include must follow
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"
