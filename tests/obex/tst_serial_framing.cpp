// The maker's serial framing of the older phones: frames and data blocks
// byte for byte, the sequence numbers, pass-through on the other models,
// the framed reply parser (check bytes, CRC and bounds verified), and the
// framed AT exchange against the simulated phone over a pseudo-terminal
// and over TCP, with its secrets kept out of the log.

#include "core/model_tables.h"
#include "obex/obex_exchange.h"
#include "obex/obex_packets.h"
#include "obex/obex_state.h"
#include "obex/serial_framing.h"
#include "obex_fixture.h"
#include "hex_bytes.h"

#include <QTest>

using namespace ModuloMMC;
using LinkFixture::Kind;

namespace {

// A response as the phone frames it (the peer's own rules).
QByteArray phoneBlock(const QByteArray &packet, quint8 sequence = 1)
{
    // Wraps the packet in a data block of type 3 with the given sequence number, then cuts the
    // block into 0x16 frames. The simulated phone's own framing does both steps, so the parser is
    // tested against bytes that FrameSplit and FrameData did not make.
    return PhoneSim::ObexFrontEnd::frames(0x16, PhoneSim::ObexFrontEnd::dataBlock(3, sequence, packet));
}

// One frame holding a block of type 1: length 2, check byte 0x16 ^ 0x02 = 0x14, then the type 01
// and its complement FE. It has no sequence number, length, packet or CRC.
const QByteArray kAck = hex("16 02 14 01 FE");

} // namespace

// The cases work on program globals: PhoneModel decides whether framing applies, FrameSequence
// numbers the outgoing blocks and ObexMoreData keeps the last parse's outcome. A case that changes
// one of them relies on init() to start the next from a known state.
class tst_serial_framing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void frameSplitCutsInto32ByteFrames_data();
    void frameSplitCutsInto32ByteFrames();
    void requestVectorsOnAFramedModel();
    void sequenceRunsFromConnectTo254AndWraps();
    void longPacketsAreRefusedWithoutSpendingASequence();
    void otherModelsPassThrough_data();
    void otherModelsPassThrough();
    void parseFramedReply_data();
    void parseFramedReply();
    void parseSetsAndClearsMoreData();
    void sendATFramed_data();
    void sendATFramed();
    void sendATFramedKeepsSecretsOutOfTheLog();
};

// Qt Test runs this before each test function and each data row, so the model that
// otherModelsPassThrough() sets does not leak into a later case.
void tst_serial_framing::init()
{
    ObexFixture::reset(4); // SL45: a framed model
}

void tst_serial_framing::frameSplitCutsInto32ByteFrames_data()
{
    QTest::addColumn<int>("payloadSize");
    QTest::addColumn<QList<int>>("pieces");
    QTest::newRow("65 bytes") << 65 << QList<int>{32, 32, 1};
    QTest::newRow("32 bytes") << 32 << QList<int>{32};
    QTest::newRow("33 bytes") << 33 << QList<int>{32, 1};
    QTest::newRow("1 byte") << 1 << QList<int>{1};
    QTest::newRow("nothing") << 0 << QList<int>{};
}

void tst_serial_framing::frameSplitCutsInto32ByteFrames()
{
    QFETCH(int, payloadSize);
    QFETCH(QList<int>, pieces);
    QByteArray payload(payloadSize, '\0');
    // Counting bytes make a piece that is repeated, lost or out of order show up in the
    // comparison, which a payload of equal bytes would hide.
    for (int i = 0; i < payloadSize; ++i)
        payload[i] = char(i);
    QByteArray frames;
    QVERIFY(FrameSplit(0x16, payload, frames));
    QByteArray expected;
    int at = 0;
    for (int n : pieces) {
        expected += char(0x16);
        expected += char(n);
        // The third header byte is the frame type XOR the length: 0x16 ^ 32 = 0x36 for a full
        // frame, 0x16 ^ 1 = 0x17 for the last byte of the 65.
        expected += char(0x16 ^ n);
        expected += payload.mid(at, n);
        at += n;
    }
    QCOMPARE(frames.toHex(' '), expected.toHex(' '));
    // Three frames add three header bytes each: 65 + 9 = 74.
    if (payloadSize == 65)
        QCOMPARE(frames.size(), 74);
}

void tst_serial_framing::requestVectorsOnAFramedModel()
{
    QByteArray framed;
    // A block is type, complement, sequence, two length bytes (high first), packet and two CRC
    // bytes. The connect packet has 26 bytes (00 1A), so its block has 5 + 26 + 2 = 33: the first
    // frame takes 32 and the CRC's second byte, E3, travels alone in the second frame.
    QVERIFY(ConnectRequest(0, framed));
    QCOMPARE(framed.toHex(' '), hex("16 20 36 02 FD 00 00 1A 80 00 1A 10 00 40 06 46 00 13 6B 01 CB 31 41 06 11 D4 9A 77"
                                    " 00 50 DA 3F 47 1F 21 16 01 17 E3").toHex(' '));
    QVERIFY(DisconnectRequest(framed));
    // Connect goes out as type 02 with sequence 0, the requests after it as type 03 counting from
    // 1. Here 5 + 3 + 2 = 10 bytes fit one frame, with check byte 0x16 ^ 0x0A = 0x1C.
    QCOMPARE(framed.toHex(' '), hex("16 0A 1C 03 FC 01 00 03 81 00 03 C2 B2").toHex(' '));

    // Connecting again puts the sequence back to 0, which is why the folder change below carries
    // 01 and not 02.
    QVERIFY(ConnectRequest(0, framed));
    QVERIFY(ChDirRequest(QStringLiteral("/"), false, framed));
    QCOMPARE(framed.toHex(' '), hex("16 0F 19 03 FC 01 00 08 85 00 08 02 00 01 00 03 9B 26").toHex(' '));

    QVERIFY(FrameSplit(0x06, "AT\r", framed));
    QCOMPARE(framed, hex("06 03 05 41 54 0D"));
    QByteArray block;
    // Type 1 is the acknowledgement: the packet passed in is ignored and only the type and its
    // complement come out. Type 4 is refused.
    QVERIFY(FrameData(1, hex("830003"), block));
    QCOMPARE(block, hex("01 FE"));
    QVERIFY(!FrameData(4, hex("830003"), block));
}

void tst_serial_framing::sequenceRunsFromConnectTo254AndWraps()
{
    QByteArray framed;
    QVERIFY(ConnectRequest(192, framed));
    // Index 5 is the sequence byte: three bytes of frame header, then the block's type and
    // complement come before it.
    QCOMPARE(quint8(framed.at(5)), quint8(0));
    for (int expected = 1; expected <= 300; ++expected) {
        QVERIFY(GetNextRequest(framed));
        // The count runs modulo 255, so 254 is followed by 0 and 255 is not used; the 300th
        // request carries 45.
        QCOMPARE(int(quint8(framed.at(5))), expected % 255);
    }
    QVERIFY(ConnectRequest(0, framed));
    QCOMPARE(FrameSequence, quint8(0));
}

void tst_serial_framing::longPacketsAreRefusedWithoutSpendingASequence()
{
    QByteArray framed;
    QVERIFY(ConnectRequest(0, framed));
    // 120 characters: a GET of 248 bytes still goes; 121: 250; 122: 252 no more.
    QVERIFY(GetRequest(QString(120, u'a'), framed));
    QCOMPARE(FrameSequence, quint8(1));
    QVERIFY(GetRequest(QString(121, u'a'), framed));
    QVERIFY(!GetRequest(QString(122, u'a'), framed));
    // A refusal also empties the output, so the 121-character request built just before cannot be
    // sent again by mistake.
    QVERIFY(framed.isEmpty());
    QCOMPARE(FrameSequence, quint8(2));
    QVERIFY(!ChDirRequest(QString(122, u'a'), true, framed));
    QVERIFY(GetNextRequest(framed));
    // The two accepted requests took 1 and 2 and the two refused ones took nothing, so this one
    // carries 3. A number spent on a refusal would leave a gap in what the phone receives.
    QCOMPARE(quint8(framed.at(5)), quint8(3));
}

void tst_serial_framing::otherModelsPassThrough_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("S55") << 11;
    QTest::newRow("C60") << 14;
    QTest::newRow("SL65") << 23;
}

void tst_serial_framing::otherModelsPassThrough()
{
    QFETCH(int, model);
    PhoneModel = quint8(model);
    // At 309 bytes the packet is longer than a framed model accepts, so the case also shows that
    // the size limit does not apply when packets pass through.
    const QByteArray packet = hex("83 0009 4C 0006 320101") + QByteArray(300, 'x');
    QByteArray out;
    QVERIFY(FrameData(3, packet, out));
    QCOMPARE(out, packet);
    QVERIFY(FrameSplit(0x16, packet, out));
    QCOMPARE(out, packet);
    QCOMPARE(FrameSequence, quint8(0));
    QVERIFY(DisconnectRequest(out));
    QCOMPARE(out, hex("810003"));
}

void tst_serial_framing::parseFramedReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("payload");
    const QByteArray text = "\r\nSIEMENS\r\n\r\nOK\r\n";
    QTest::newRow("AT text in 0x02 frames") << PhoneSim::ObexFrontEnd::frames(0x02, text) << true << text;
    QTest::newRow("AT text in 0x06 frames") << PhoneSim::ObexFrontEnd::frames(0x06, "OK") << true << QByteArray("OK");
    QTest::newRow("ack, then success with a body")
        << kAck + phoneBlock(hex("A0 0008 49 0005 CAFE")) << true << hex("CAFE");
    const QByteArray big = QByteArray(60, 'b');
    QTest::newRow("continue spanning frames, then success")
        << phoneBlock(hex("90 0042 48 003F") + big, 1) + phoneBlock(hex("A0 0007 49 0004 EE"), 2) << true
        << big + hex("EE");
    // The four FF bytes are no valid frame. The reply still reads, because parsing stops at the
    // success response and does not look at what follows.
    QTest::newRow("success ends the walk") << phoneBlock(hex("A00003")) + hex("FF FF FF FF") << true << QByteArray();
    QTest::newRow("another response code is skipped") << phoneBlock(hex("C40003")) << true << QByteArray();
    // The check byte is right (02 ^ 01 = 03), so only the reply's size can make it fail. The
    // bad-length rows below keep their check bytes right for the same reason.
    QTest::newRow("fewer than four bytes") << hex("02 01 03") << false << QByteArray();
    QTest::newRow("check byte wrong") << hex("02 02 01 4F 4B") << false << QByteArray();
    QTest::newRow("frame cut short") << hex("02 05 07 4F 4B") << false << QByteArray();
    QTest::newRow("frame of nothing") << hex("02 00 02 4F 4B") << false << QByteArray();
    // 0x21 is 33, and all 33 bytes are there: the limit of 32 alone refuses the frame.
    QTest::newRow("frame longer than 32") << hex("02 21 23") + QByteArray(33, 'x') << false << QByteArray();
    QTest::newRow("lone trailing byte") << hex("02 02 00 4F 4B 02") << false << QByteArray();
    QByteArray badCrc = phoneBlock(hex("A0 0008 49 0005 CAFE"));
    // The block has 5 + 8 + 2 = 15 bytes and fits one frame, so the reply's last byte belongs to
    // the CRC; flipping one bit leaves the frame header and the packet intact.
    badCrc[badCrc.size() - 1] = char(badCrc.at(badCrc.size() - 1) ^ 1);
    QTest::newRow("crc wrong") << badCrc << false << QByteArray();
    QTest::newRow("complement wrong") << hex("16 0A 1C 03 FD 01 00 03 A0 00 03 00 00") << false << QByteArray();
    // The frame is valid, but the block stops after its five header bytes and one of the packet's
    // three, so the error shows only once the block is put together.
    QTest::newRow("block left incomplete")
        << PhoneSim::ObexFrontEnd::frames(0x16, PhoneSim::ObexFrontEnd::dataBlock(3, 1, hex("A00003")).left(6))
        << false << QByteArray();
    // The block claims 65535 bytes (FF FF) where two follow; the length has to be checked against
    // the reply before it is used.
    QTest::newRow("block length past the reply") << hex("16 07 11 03 FC 01 FF FF A0 00") << false << QByteArray();
}

void tst_serial_framing::parseFramedReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, ok);
    QFETCH(QByteArray, payload);
    // Old content in the output shows whether the parser replaces it or appends to it. After a
    // failure the content is not compared, so callers should go by the return value.
    QByteArray got("stale");
    QCOMPARE(ParseFramedReply(reply, got), ok);
    if (ok)
        QCOMPARE(got.toHex(' '), payload.toHex(' '));
}

void tst_serial_framing::parseSetsAndClearsMoreData()
{
    QByteArray got;
    // Response 90 (continue) sets the flag although its body is empty, and A0 (success) clears it
    // again: the response code decides, not the amount of data.
    QVERIFY(ParseFramedReply(phoneBlock(hex("90 0006 48 0003")), got));
    QVERIFY(ObexMoreData);
    QVERIFY(ParseFramedReply(phoneBlock(hex("A0 0006 49 0003")), got));
    QVERIFY(!ObexMoreData);
}

void tst_serial_framing::sendATFramed_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("serial") << Kind::Serial;
    QTest::newRow("socket") << Kind::Socket;
}

void tst_serial_framing::sendATFramed()
{
    QFETCH(Kind, kind);
    ObexFixture::ObexPhoneOnLink link(kind);
    QVERIFY(link.obex.framed());
    QVERIFY(link.open());
    QCOMPARE(SendATFramed(QStringLiteral("AT+CGMI")), QStringLiteral("SIEMENS"));
    QCOMPARE(link.obex.framedLines(), QList<QByteArray>{"AT+CGMI"});
    // With no text before the OK, the reply comes back whole with its line ends, while the answer
    // to AT+CGMI above is cut down to the text alone.
    QCOMPARE(SendATFramed(QStringLiteral("AT")), QStringLiteral("\r\nOK\r\n"));
    // A phone that answers in plain text: the reply does not read.
    link.obex.setActive(false);
    QCOMPARE(SendATFramed(QStringLiteral("AT+CGMI")), QString());
    QCOMPARE(ObexExchange::Last().end, ObexExchange::End::Idle);
}

void tst_serial_framing::sendATFramedKeepsSecretsOutOfTheLog()
{
    ObexFixture::ObexPhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    SendATFramed(QStringLiteral("AT+CPIN=4711"));
    // The phone must get the real code: masking is for the log and must not touch the bytes sent.
    QCOMPARE(link.obex.framedLines(), QList<QByteArray>{"AT+CPIN=4711"});
    const QString log = ObexFixture::logText();
    QVERIFY(log.contains(QStringLiteral("--- Comando:  [AT+CPIN=****")));
    QVERIFY(!log.contains(QStringLiteral("4711")));
    // These are the ASCII codes of 4711 as a hex dump would show them. The command is short enough
    // for one frame, so no frame header would come between the digits and hide them from this
    // search.
    QVERIFY2(!log.contains(QStringLiteral("34 37 31 31")), qPrintable(log));
}

QTEST_GUILESS_MAIN(tst_serial_framing)
#include "tst_serial_framing.moc"
