// The simulated phone's OBEX side on its own, fed bytes as a client sends
// them: default answers, packets split across chunks, scripted responses
// with gaps, and the serial framing (frames, blocks, CRC, acknowledgements,
// AT text in frames). Its rules are written independently of the program's,
// so these tests use only the peer's own helpers and literal bytes.

#include "phonesim/obex_front_end.h"
#include "phonesim/phone.h"
#include "hex_bytes.h"

#include <QElapsedTimer>
#include <QTest>

using namespace PhoneSim;

namespace {

// Feeds `chunks` one event-loop turn apart and collects what the phone
// says until it has been quiet for `quietMs`.
QByteArray exchange(Phone &phone, const QList<QByteArray> &chunks, int quietMs = 150)
{
    QByteArray got;
    QElapsedTimer last;
    last.start();
    const auto c = QObject::connect(&phone, &Phone::output, [&](const QByteArray &b) {
        got += b;
        last.restart();
    });
    for (const QByteArray &chunk : chunks) {
        phone.feed(chunk);
        QTest::qWait(5);
    }
    last.restart();
    if (!QTest::qWaitFor([&] { return last.elapsed() >= quietMs && !phone.outputPending(); }, 5000))
        qWarning("the phone did not fall quiet");
    QObject::disconnect(c);
    return got;
}

ModelProfile plainModel()
{
    return ModelProfile::builtIn(QStringLiteral("s55"));
}

} // namespace

class tst_obex_phone : public QObject
{
    Q_OBJECT

private slots:
    void connectIsAnsweredWithConnectionIdAndWho();
    void otherRequestsAreEchoed();
    void packetsSplitAcrossChunks();
    void scriptedPartsKeepTheirGaps();
    void framedRequestIsAcknowledgedAndAnsweredInFrames();
    void framedAtTextIsAnsweredByTheCommandLine();
    void framesThatDoNotCheckAreDropped_data();
    void framesThatDoNotCheckAreDropped();
    void acknowledgementsAreCounted();
    void inactiveFrontEndLeavesTheCommandLine();
    void framingComesFromTheModelFile();
};

void tst_obex_phone::connectIsAnsweredWithConnectionIdAndWho()
{
    Phone phone(plainModel());
    ObexFrontEnd obex(phone);
    obex.setActive(true);
    const QByteArray got = exchange(phone, {hex("80001A100040064600136B01CB31410611D49A770050DA3F471F")});
    // Connection-Id 0x100, as the phones give it.
    QCOMPARE(got.toHex(' '), hex("A0 001F 10 00 0400 CB 00000100 4A 0013 6B01CB31410611D49A770050DA3F471F").toHex(' '));
    QCOMPARE(obex.requests().size(), 1);
    QCOMPARE(exchange(phone, {hex("810003")}), hex("A00003"));
}

void tst_obex_phone::otherRequestsAreEchoed()
{
    Phone phone(plainModel());
    ObexFrontEnd obex(phone);
    obex.setResponder(&ObexFrontEnd::echoAnswer);
    obex.setActive(true);
    QCOMPARE(exchange(phone, {hex("830003")}).toHex(' '), hex("A0 0009 49 0006 830003").toHex(' '));
}

void tst_obex_phone::packetsSplitAcrossChunks()
{
    Phone phone(plainModel());
    ObexFrontEnd obex(phone);
    obex.setResponder(&ObexFrontEnd::echoAnswer);
    obex.setActive(true);
    const QByteArray got = exchange(phone, {hex("85"), hex("00 08 02"), hex("00 01 00 03 81"), hex("00 03")});
    QCOMPARE(got.toHex(' '), (hex("A0 000E 49 000B 85000802000100 03") + hex("A00003")).toHex(' '));
    QCOMPARE(obex.requests(), (QList<QByteArray>{hex("8500080200010003"), hex("810003")}));
}

void tst_obex_phone::scriptedPartsKeepTheirGaps()
{
    Phone phone(plainModel());
    ObexFrontEnd obex(phone);
    obex.setActive(true);
    obex.script({{hex("A0"), 0}, {hex("0005"), 200}, {hex("0000"), 200}});
    QList<qint64> times;
    QElapsedTimer clock;
    clock.start();
    QByteArray got;
    QObject::connect(&phone, &Phone::output, [&](const QByteArray &b) {
        got += b;
        times.append(clock.elapsed());
    });
    phone.feed(hex("830003"));
    QTRY_COMPARE_WITH_TIMEOUT(got, hex("A000050000"), 3000);
    QCOMPARE(times.size(), 3);
    QVERIFY2(times.at(1) - times.at(0) >= 190, qPrintable(QString::number(times.at(1) - times.at(0))));
    QVERIFY(times.at(2) - times.at(1) >= 190);
    // The script ran out: the next request gets the default answer.
    QCOMPARE(exchange(phone, {hex("810003")}), hex("A00003"));
}

void tst_obex_phone::framedRequestIsAcknowledgedAndAnsweredInFrames()
{
    Phone phone;
    ObexFrontEnd obex(phone);
    obex.setFramed(true);
    obex.setActive(true);
    // DISCONNECT as data block 1, literally as the older phones frame it.
    const QByteArray got = exchange(phone, {hex("16 0A 1C 03 FC 01 00 03 81 00 03 C2 B2")});
    QCOMPARE(obex.requests(), QList<QByteArray>{hex("810003")});
    const QByteArray ack = hex("16 02 14 01 FE");
    QVERIFY(got.startsWith(ack));
    QCOMPARE(got.mid(ack.size()), ObexFrontEnd::frames(0x16, ObexFrontEnd::dataBlock(3, 1, hex("A00003"))));
    QCOMPARE(ObexFrontEnd::crc16("123456789"), quint16(0x906E));
    QCOMPARE(ObexFrontEnd::dataBlock(3, 1, hex("810003")), hex("03 FC 01 00 03 81 00 03 C2 B2"));
}

void tst_obex_phone::framedAtTextIsAnsweredByTheCommandLine()
{
    Phone phone;
    ObexFrontEnd obex(phone);
    obex.setFramed(true);
    obex.setActive(true);
    const QByteArray got = exchange(phone, {ObexFrontEnd::frames(0x06, "AT+CGMI\r")});
    QCOMPARE(obex.framedLines(), QList<QByteArray>{"AT+CGMI"});
    QCOMPARE(got, ObexFrontEnd::frames(0x02, "\r\nSIEMENS\r\n\r\nOK\r\n"));
}

void tst_obex_phone::framesThatDoNotCheckAreDropped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("check byte") << hex("16 0A 1D 03 FC 01 00 03 81 00 03 C2 B2");
    QTest::newRow("crc") << hex("16 0A 1C 03 FC 01 00 03 81 00 03 C2 B3");
    QTest::newRow("complement") << hex("16 0A 1C 03 FD 01 00 03 81 00 03 C2 B2");
    QTest::newRow("frame too long") << hex("16 21 37") + QByteArray(33, 'x');
}

void tst_obex_phone::framesThatDoNotCheckAreDropped()
{
    QFETCH(QByteArray, bytes);
    Phone phone;
    ObexFrontEnd obex(phone);
    obex.setFramed(true);
    obex.setActive(true);
    QCOMPARE(exchange(phone, {bytes}), QByteArray());
    QVERIFY(obex.requests().isEmpty());
    QCOMPARE(obex.rejected(), 1);
}

void tst_obex_phone::acknowledgementsAreCounted()
{
    Phone phone;
    ObexFrontEnd obex(phone);
    obex.setFramed(true);
    obex.setActive(true);
    QCOMPARE(exchange(phone, {hex("16 02 14 01 FE 16 02 14"), hex("01 FE")}), QByteArray());
    QCOMPARE(obex.acknowledgements(), 2);
}

void tst_obex_phone::inactiveFrontEndLeavesTheCommandLine()
{
    Phone phone;
    phone.setEcho(false);
    ObexFrontEnd obex(phone);
    obex.setActive(true);
    QCOMPARE(exchange(phone, {"AT\r"}), QByteArray()); // no packet yet, and the command line is silent
    obex.setActive(false);
    QCOMPARE(exchange(phone, {"AT\r"}), QByteArray("\r\nOK\r\n"));
    QVERIFY(obex.requests().isEmpty());
}

void tst_obex_phone::framingComesFromTheModelFile()
{
    ModelProfile older = ModelProfile::builtIn(QStringLiteral("s45"));
    Phone phone45(older);
    QVERIFY(ObexFrontEnd(phone45).framed());
    Phone phone55(ModelProfile::builtIn(QStringLiteral("s55")));
    QVERIFY(!ObexFrontEnd(phone55).framed());
}

QTEST_GUILESS_MAIN(tst_obex_phone)
#include "tst_obex_phone.moc"
