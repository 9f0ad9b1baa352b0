// The OBEX requests byte for byte, the Name value, the move and
// file-system parameters, and the header walk that reads responses
// (never a byte search). Request functions are checked on a model that
// speaks plain OBEX; the framed forms are in tst_serial_framing.

#include "core/model_tables.h"
#include "obex/obex_headers.h"
#include "obex/obex_packets.h"
#include "obex/obex_state.h"
#include "platform/sound.h"
#include "hex_bytes.h"

#include <QTest>

using namespace ModuloMMC;

namespace {

// The returned value starts with its own two-byte length, which also counts the header id byte
// that is not part of it: "Pictures" gives 8 * 2 + 2 for the terminator + 3 = 0x15. A text that
// cannot be encoded only logs a warning here, so the failure shows up in the comparison that uses
// the value.
QByteArray nameValue(const QString &text)
{
    QByteArray value;
    if (!ObexUnicodeName(text, value))
        qWarning("no Name value");
    return value;
}

// Replaces the sound output during a test so that beeps can be counted; played sounds are dropped.
class BeepCounter : public Sound::Player
{
public:
    void play(const QString &) override {}
    void beep() override { ++beeps; }
    int beeps = 0;
};

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, where there is one. A test fetches its columns by name, so the names in addColumn and
// QFETCH have to match, and so do their types.
class tst_obex_packets : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void requests_data();
    void requests();
    void puts_data();
    void puts();
    void nameValues_data();
    void nameValues();
    void unknownCodesBeepAndBuildNothing();
    void oversizedPacketsAreRefused();
    void moveRefusesLongPaths();
    void requestFunctions_data();
    void requestFunctions();
    void headers_data();
    void headers();
    void walkReadsEveryKindInOrder();
    void walkStopsAtAFaultyHeader_data();
    void walkStopsAtAFaultyHeader();
};

// Qt Test calls this before each test function and again before each data row, so no row depends
// on the state an earlier one left behind.
void tst_obex_packets::init()
{
    PhoneModel = 14; // C60: plain OBEX
    ObexState::resetForTests();
}

void tst_obex_packets::requests_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("packet");
    // The length 0x001A is 3 bytes of code and length, 4 of connect fields (version, flags,
    // largest packet) and a 0x13 byte header holding the 16-byte target.
    QTest::newRow("connect folder browsing") << 0 << QByteArray()
        << hex("80001A100040064600136B01CB31410611D49A770050DA3F471F");
    QTest::newRow("connect IrMC") << 192 << QByteArray() << hex("8000131000400646000C49524D432D53594E43");
    QTest::newRow("disconnect") << 1 << QByteArray() << hex("810003");
    // In the flags byte, bit 0 means go up one level and bit 1 means do not create the folder.
    // Root and parent therefore differ only in 02 against 03, and both carry a Name header of
    // length 3 with no text at all.
    QTest::newRow("set path root") << 80 << QByteArray() << hex("85 0008 02 00 01 0003");
    QTest::newRow("set path parent") << 81 << QByteArray() << hex("85 0008 03 00 01 0003");
    QTest::newRow("set path Pictures, create") << 82 << nameValue("Pictures")
        << hex("85 001A 00 00 01 0015 0050 0069 0063 0074 0075 0072 0065 0073 0000");
    // An empty name is not the same as no name: the terminator is still sent, so the header is 5
    // bytes long instead of the 3 used for root.
    QTest::newRow("set path empty name, create") << 82 << nameValue("") << hex("85 000A 00 00 01 0005 0000");
    // The whole path travels as one name, slashes included, with flag 02 so that a missing folder
    // is not created.
    QTest::newRow("set path luid folder") << 5 << nameValue("telecom/pb/luid")
        << hex("85 0028 02 00 01 0023 0074 0065 006C 0065 0063 006F 006D 002F 0070 0062 002F 006C 0075 0069 0064 0000");
    QTest::newRow("get cc.log") << 3 << nameValue("cc.log") << hex("83 0014 01 0011 0063 0063 002E 006C 006F 0067 0000");
    QTest::newRow("get continuation") << 48 << QByteArray() << hex("830003");
    // The terminating zero belongs to the Type value but is dropped when a literal becomes a
    // QByteArray, so it is added by hand: 21 characters + 1 + 3 = 0x19.
    QTest::newRow("get listing") << 49 << QByteArray()
        << hex("83 001C 42 0019") + QByteArray("x-obex/folder-listing") + QByteArray(1, '\0');
    QTest::newRow("get info, free space") << 83 << hex("320102") << hex("83 0009 4C 0006 32 01 02");
}

// The output starts out filled to prove that it is replaced, not appended to. The last check reads
// the big-endian length field back and compares it with the real size; the quint8 casts keep bytes
// from 0x80 up from turning negative.
void tst_obex_packets::requests()
{
    QFETCH(int, code);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, packet);
    QByteArray built("stale");
    QVERIFY(BuildRequest(quint8(code), value, built));
    QCOMPARE(built.toHex(' '), packet.toHex(' '));
    QCOMPARE(int(quint8(built.at(1)) << 8 | quint8(built.at(2))), int(built.size()));
}

void tst_obex_packets::puts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QByteArray>("packet");
    QTest::newRow("name only: a delete") << 36 << QByteArray() << "a.txt" << ""
        << hex("82 0012 01 000F 0061 002E 0074 0078 0074 0000");
    // The counter goes out as digits inside application parameters: tag 11, length 02, then "12"
    // as 31 32. That makes a header of 3 + 2 + 2 = 7 bytes.
    QTest::newRow("name only with a change counter") << 36 << QByteArray() << "5.vcf" << "12"
        << hex("82 0019 01 000F 0035 002E 0076 0063 0066 0000 4C 0007 11 02 31 32");
    // A non-empty name marks the first part. Its headers come in the order Name, Length,
    // application parameters if there is a counter, then Body; here 3 + 15 + 5 + 13 = 0x24.
    QTest::newRow("first part: Length holds this part's data") << 2 << hex("00010203040506070809") << "a.txt" << ""
        << hex("02 0024 01 000F 0061 002E 0074 0078 0074 0000 C3 0000 000A 48 000D 00010203040506070809");
    QTest::newRow("first part with a change counter") << 2 << hex("AABB") << "x" << "7"
        << hex("02 001A 01 0007 0078 0000 C3 0000 0002 4C 0006 11 01 37 48 0005 AABB");
    // An empty name marks a continuation, which carries the Body header alone.
    QTest::newRow("further part") << 2 << hex("0102030405") << "" << "" << hex("02 000B 48 0008 0102030405");
    QTest::newRow("further part ignores the counter") << 2 << hex("01") << "" << "9" << hex("02 0007 48 0004 01");
    // Code 32 closes the transfer with an empty End of Body; data and name passed along with it
    // are left out of the packet.
    QTest::newRow("end of body") << 32 << hex("FFFF") << "ignored" << "" << hex("82 0006 49 0003");
}

void tst_obex_packets::puts()
{
    QFETCH(int, code);
    QFETCH(QByteArray, data);
    QFETCH(QString, name);
    QFETCH(QString, parameter);
    QFETCH(QByteArray, packet);
    QByteArray built;
    QVERIFY(BuildPut(quint8(code), data, built, name, parameter));
    QCOMPARE(built.toHex(' '), packet.toHex(' '));
}

// The length grows by two for each UTF-16 unit, not for each character: one character beyond 16
// bits takes two units, so it gives 2 * 2 + 2 + 3 = 9, the same as "ab".
void tst_obex_packets::nameValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("empty") << "" << hex("0005 0000");
    QTest::newRow("ascii") << "ab" << hex("0009 0061 0062 0000");
    QTest::newRow("latin-1: the same two bytes") << QString::fromUtf8("é") << hex("0007 00E9 0000");
    QTest::newRow("euro sign as OBEX has it") << QString::fromUtf8("€") << hex("0007 20AC 0000");
    QTest::newRow("beyond 16 bits: a surrogate pair") << QString::fromUtf8("😀") << hex("0009 D83D DE00 0000");
}

void tst_obex_packets::nameValues()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, value);
    QCOMPARE(nameValue(text).toHex(' '), value.toHex(' '));
}

// Code 2 is known to BuildPut and code 3 to BuildRequest, so each builder has to refuse a code
// that belongs to the other. Each refusal beeps exactly once, and a failed build empties the
// packet so that old bytes cannot be sent by mistake.
void tst_obex_packets::unknownCodesBeepAndBuildNothing()
{
    BeepCounter counter;
    Sound::install(&counter);
    QByteArray packet("stale");
    QVERIFY(!BuildRequest(2, {}, packet));
    QVERIFY(packet.isEmpty());
    QVERIFY(!BuildPut(3, {}, packet, QStringLiteral("a")));
    QVERIFY(!ConnectRequest(7, packet));
    QCOMPARE(counter.beeps, 3);
    // The counter is a local object and must not stay installed beyond this function.
    Sound::install(nullptr);
}

void tst_obex_packets::oversizedPacketsAreRefused()
{
    QByteArray packet;
    // The largest body a further part can carry, and one byte more.
    QVERIFY(BuildPut(2, QByteArray(0xFFFF - 6, 'x'), packet, QString()));
    // 3 bytes of packet header and 3 of Body header leave 0xFFFF - 6 for data; one more byte would
    // need a length of 0x10000, which two bytes cannot hold.
    QCOMPARE(packet.size(), 0xFFFF);
    QVERIFY(!BuildPut(2, QByteArray(0xFFFF - 5, 'x'), packet, QString()));
    QVERIFY(packet.isEmpty());
    QVERIFY(!BuildRequest(3, QByteArray(0xFFFF, 'x'), packet));
    QByteArray value;
    // 40000 characters need 80005 bytes with terminator and header, too many for the header's own
    // two-byte length.
    QVERIFY(!ObexUnicodeName(QString(40000, u'a'), value));
    QVERIFY(value.isEmpty());
    // The counter's length is a single byte inside the application parameters, so 256 digits do
    // not fit although the packet itself would be small.
    QVERIFY(!BuildPut(36, {}, packet, QStringLiteral("a"), QString(256, u'1')));
}

// Both paths are sent as UTF-16 without a terminator, each behind a one-byte length: "a/x.txt" is
// 7 * 2 = 0x0E. The parameters header is 3 + 6 + 16 + 16 = 0x29.
void tst_obex_packets::moveRefusesLongPaths()
{
    QByteArray packet;
    QVERIFY(BuildMove(QStringLiteral("a/x.txt"), QStringLiteral("a/y.txt"), packet));
    QCOMPARE(packet.toHex(' '), hex("82 002C 4C 0029 34 04 6D6F7665 35 0E 0061 002F 0078 002E 0074 0078 0074"
                                    " 36 0E 0061 002F 0079 002E 0074 0078 0074").toHex(' '));
    // 127 characters take 254 bytes and still fit the one-byte length; 128 take 256 and do not.
    // The limit is checked for source and destination alike.
    QVERIFY(BuildMove(QString(127, u'a'), QStringLiteral("b"), packet));
    QVERIFY(!BuildMove(QString(128, u'a'), QStringLiteral("b"), packet));
    QVERIFY(packet.isEmpty());
    QVERIFY(!BuildMove(QStringLiteral("b"), QString(128, u'a'), packet));
}

// The number in "which" selects the function in the switch of requestFunctions, and "flag" is read
// only by the ChDirRequest rows.
void tst_obex_packets::requestFunctions_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QByteArray>("packet");
    QTest::newRow("chdir \\") << 0 << "\\" << false << hex("85 0008 02 00 01 0003");
    // Create is requested here, yet the root packet keeps flag 02: the flag matters only for a
    // named folder.
    QTest::newRow("chdir /") << 0 << "/" << true << hex("85 0008 02 00 01 0003");
    QTest::newRow("chdir ..") << 0 << ".." << false << hex("85 0008 03 00 01 0003");
    QTest::newRow("chdir a") << 0 << "a" << false << hex("85 000C 02 00 01 0007 0061 0000");
    QTest::newRow("chdir a, create") << 0 << "a" << true << hex("85 000C 00 00 01 0007 0061 0000");
    QTest::newRow("get") << 1 << "a" << false << hex("83 000A 01 0007 0061 0000");
    // The argument is two hex digits that become one byte, to which InfoRequest adds the tag 32
    // and the length 01.
    QTest::newRow("info total") << 2 << "01" << false << hex("83 0009 4C 0006 32 01 01");
    QTest::newRow("info free") << 2 << "02" << false << hex("83 0009 4C 0006 32 01 02");
    QTest::newRow("get next") << 3 << "" << false << hex("830003");
    QTest::newRow("listing") << 4 << "" << false
        << hex("83 001C 42 0019") + QByteArray("x-obex/folder-listing") + QByteArray(1, '\0');
    QTest::newRow("connect 0") << 5 << "0" << false << hex("80001A100040064600136B01CB31410611D49A770050DA3F471F");
    QTest::newRow("connect 192") << 5 << "192" << false << hex("8000131000400646000C49524D432D53594E43");
    QTest::newRow("disconnect") << 6 << "" << false << hex("810003");
}

void tst_obex_packets::requestFunctions()
{
    QFETCH(int, which);
    QFETCH(QString, argument);
    QFETCH(bool, flag);
    QFETCH(QByteArray, packet);
    QByteArray built;
    bool ok = false;
    switch (which) {
    case 0: ok = ChDirRequest(argument, flag, built); break;
    case 1: ok = GetRequest(argument, built); break;
    case 2: ok = InfoRequest(argument, built); break;
    case 3: ok = GetNextRequest(built); break;
    case 4: ok = ListDirRequest(built); break;
    case 5: ok = ConnectRequest(quint8(argument.toInt()), built); break;
    default: ok = DisconnectRequest(built); break;
    }
    QVERIFY(ok);
    QCOMPARE(built.toHex(' '), packet.toHex(' '));
    // These two checks use no row data and repeat for each row: a single digit and a non-hex digit
    // are both refused.
    QByteArray none;
    QVERIFY(!InfoRequest(QStringLiteral("1"), none));
    QVERIFY(!InfoRequest(QStringLiteral("0G"), none));
}

void tst_obex_packets::headers_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("app parameters of an info response") << hex("A0 0009 4C 0006 320105") << 0x4C << 3 << true
        << hex("320105");
    // Its length byte is 0x4C: a byte search would read a header there.
    QByteArray longOne = hex("A0 004C 48 0049") + QByteArray(0x46, 'x');
    QTest::newRow("a length byte equal to the id") << longOne << 0x4C << 3 << false << QByteArray();
    // The walk steps over the 6 bytes of the Body header and lands on C3, so the 4C 0006 inside
    // the data is never taken for a header.
    QTest::newRow("body whose data holds the id") << hex("A0 000E 48 0006 4C0006 C3 00000005") << 0x4C << 3 << false
        << QByteArray();
    QTest::newRow("length header after a body holding its id") << hex("A0 000E 48 0006 C30102 C3 00000005") << 0xC3 << 3
        << true << hex("00000005");
    QTest::newRow("luid in a put response") << hex("A0 000B 4C 0008 01 03 313237") << 0x4C << 3 << true << hex("0103313237");
    // Starting at 7 skips the four connect fields. CB has both top bits set, so it takes 4 value
    // bytes with no length, and the next header begins 5 bytes on, at 4A.
    QTest::newRow("who of a connect response") << hex("A0 0014 10 00 0400 CB 00000001 4A 0008 495243") + QByteArray("MC")
        << 0x4A << 7 << true << QByteArray("IRCMC");
    // Read from offset 3, the fields look like a header 10 of length 0x004C, far past the 7-byte
    // packet, so the 4C is not reported.
    QTest::newRow("connect fields are no headers") << hex("A0 0007 10 00 4C 06") << 0x4C << 3 << false << QByteArray();
    QTest::newRow("one-byte header") << hex("A0 0008 93 07 4C 0003") << 0x93 << 3 << true << hex("07");
    // Found with an empty value, unlike the next row: callers have to look at the result, not at
    // the value, to tell the two apart.
    QTest::newRow("empty app parameters") << hex("A0 0006 4C 0003") << 0x4C << 3 << true << QByteArray();
    QTest::newRow("nothing after the length") << hex("A0 0003") << 0x4C << 3 << false << QByteArray();
    // The packet declares 9 bytes but holds 7, so the header's third value byte and its second are
    // absent and nothing is returned.
    QTest::newRow("truncated: header cut short") << hex("A0 0009 4C 0006 32") << 0x4C << 3 << false << QByteArray();
    QTest::newRow("trailing bytes past the length are not read") << hex("A0 0003 4C 0003") << 0x4C << 3 << false
        << QByteArray();
}

// A miss has to clear the output as well, which the initial "stale" makes visible.
void tst_obex_packets::headers()
{
    QFETCH(QByteArray, packet);
    QFETCH(int, id);
    QFETCH(int, first);
    QFETCH(bool, found);
    QFETCH(QByteArray, value);
    QByteArray got("stale");
    QCOMPARE(FindHeader(quint8(id), packet, got, first), found);
    QCOMPARE(got.toHex(' '), value.toHex(' '));
}

void tst_obex_packets::walkReadsEveryKindInOrder()
{
    QByteArray put;
    QVERIFY(BuildPut(2, hex("DEADBEEF"), put, QStringLiteral("pb.vcf"), QStringLiteral("42")));
    QList<ObexHeaders::Header> headers;
    QVERIFY(ObexHeaders::Walk(put, headers));
    QCOMPARE(headers.size(), 4);
    QCOMPARE(headers.at(0).id, quint8(0x01));
    // The value excludes the header's id and length but keeps the terminator.
    QCOMPARE(headers.at(0).value.size(), 2 * 6 + 2);
    QCOMPARE(headers.at(1).id, quint8(0xC3));
    QCOMPARE(headers.at(1).value, hex("00000004"));
    QCOMPARE(headers.at(2).id, quint8(0x4C));
    QCOMPARE(headers.at(2).value, hex("11023432"));
    QCOMPARE(headers.at(3).id, quint8(0x48));
    QCOMPARE(headers.at(3).value, hex("DEADBEEF"));

    QByteArray setPath;
    QVERIFY(BuildRequest(82, nameValue(QStringLiteral("x")), setPath));
    // Flags and constants sit between the length and the first header of a set path request, so
    // the walk needs a later start. The list still holds four headers from above; a size of 1
    // shows that it is replaced.
    QVERIFY(ObexHeaders::Walk(setPath, headers, ObexHeaders::AfterSetPathFields));
    QCOMPARE(headers.size(), 1);
    QCOMPARE(headers.at(0).value, hex("0078 0000"));
}

void tst_obex_packets::walkStopsAtAFaultyHeader_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<int>("before");
    QTest::newRow("shorter than code and length") << hex("A000") << 0;
    QTest::newRow("length field below 3") << hex("A0 0002 4C") << 0;
    // A length of 2 cannot even cover the header's own id and length bytes. The Body before it is
    // intact and stays in the list.
    QTest::newRow("header length below 3") << hex("A0 000A 48 0004 AA 4C 0002 00") << 1;
    // The declared length 8 ends right after the 4C, so its length of 0x10 reaches beyond the
    // packet.
    QTest::newRow("header past the packet's length") << hex("A0 0008 48 0004 AA 4C 0010") << 1;
    QTest::newRow("four-byte header cut short") << hex("A0 0006 C3 0000") << 0;
}

// A false result does not mean an empty list: headers read before the fault are kept, and "before"
// is their number.
void tst_obex_packets::walkStopsAtAFaultyHeader()
{
    QFETCH(QByteArray, packet);
    QFETCH(int, before);
    QList<ObexHeaders::Header> headers;
    QVERIFY(!ObexHeaders::Walk(packet, headers));
    QCOMPARE(headers.size(), before);
}

// The test class is declared in this source file, so its moc output has to be included here as
// well.
QTEST_GUILESS_MAIN(tst_obex_packets)
#include "tst_obex_packets.moc"
