// The simulated phone's OBEX side on its own, fed bytes as a client sends
// them: default answers, the answers the phones were captured giving,
// packets split across chunks, scripted responses with gaps, the phone's
// silence, noise and final-result gap on its OBEX output, and the serial
// framing (frames, one packet per block, CRC, acknowledgements, AT text in
// frames). Its rules are written independently of the program's,
// so these tests use only the peer's own helpers and literal bytes.

#include "phonesim/obex_front_end.h"
#include "phonesim/phone.h"
#include "phonesim/phone_file_system.h"
#include "hex_bytes.h"

#include <QElapsedTimer>
#include <QRegularExpression>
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
    void answersAsCaptured_data();
    void answersAsCaptured();
    void putOverAFileAddsToIt();
    void longerPacketIsRefused_data();
    void longerPacketIsRefused();
    void listingInThePhonesForm();
    void oneBlockCarriesOnePacket();
    void silenceNoiseAndFinalGapActOnObex();
};

namespace {

const QByteArray MakerConnect = hex("80001A100040064600136B01CB31410611D49A770050DA3F471F");

// A phone of `model` in OBEX mode with the folder-browsing session open.
struct Session
{
    explicit Session(const char *model) : phone(ModelProfile::builtIn(QString::fromLatin1(model))), obex(phone)
    {
        phone.setEcho(false);
        phone.setFastTiming();
        obex.setActive(true);
        connected = exchange(phone, {MakerConnect});
    }
    Phone phone;
    ObexFrontEnd obex;
    QByteArray connected;
};

// The UTF-16 Name header of `name`.
QByteArray nameHeader(const QString &name)
{
    QByteArray value;
    for (const QChar c : name) {
        value.append(char(c.unicode() >> 8));
        value.append(char(c.unicode() & 0xFF));
    }
    value.append(2, '\0');
    QByteArray header = hex("01");
    header.append(char((value.size() + 3) >> 8));
    header.append(char((value.size() + 3) & 0xFF));
    return header + value;
}

QByteArray packet(quint8 code, const QByteArray &rest)
{
    QByteArray p(1, char(code));
    p.append(char((rest.size() + 3) >> 8));
    p.append(char((rest.size() + 3) & 0xFF));
    return p + rest;
}

} // namespace

void tst_obex_phone::answersAsCaptured_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    const QByteArray uuid = hex("6B01CB31410611D49A770050DA3F471F");
    // CONNECT: the model's maximum packet length and Connection-Id 0x100.
    QTest::newRow("C60 connect") << "c60" << MakerConnect << hex("A0 001F 10 00 01DA CB 00000100 4A 0013") + uuid;
    QTest::newRow("CF62 connect") << "cf62" << MakerConnect << hex("A0 001F 10 00 01DA CB 00000100 4A 0013") + uuid;
    QTest::newRow("SL65 connect") << "sl65" << MakerConnect << hex("A0 001F 10 00 0406 CB 00000100 4A 0013") + uuid;
    // A folder that is not there, a delete of a file that is not there: Forbidden.
    QTest::newRow("S55 into a missing folder") << "s55" << packet(0x85, hex("0200") + nameHeader(QStringLiteral("Nope"))) << hex("C30003");
    QTest::newRow("S65 into a missing folder") << "s65" << packet(0x85, hex("0200") + nameHeader(QStringLiteral("Nope"))) << hex("C30003");
    QTest::newRow("S55 delete of a missing file") << "s55" << packet(0x82, nameHeader(QStringLiteral("nope.txt"))) << hex("C30003");
    // A get of a missing file: Success with nothing on the C60, Not Found elsewhere.
    QTest::newRow("C60 get of a missing file") << "c60" << packet(0x83, nameHeader(QStringLiteral("nope.txt"))) << hex("A00003");
    QTest::newRow("S55 get of a missing file") << "s55" << packet(0x83, nameHeader(QStringLiteral("nope.txt"))) << hex("C40003");
}

void tst_obex_phone::answersAsCaptured()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    Session s(model.toLatin1().constData());
    const QByteArray got = request == MakerConnect ? s.connected : exchange(s.phone, {request});
    QCOMPARE(got.toHex(' '), answer.toHex(' '));
}

void tst_obex_phone::putOverAFileAddsToIt()
{
    // The phones replace nothing: a put over a file of that name adds to
    // its end (a client must delete first, or write under a new name).
    Session s("s55");
    PhoneFileSystem &fs = s.obex.files();
    fs.addFile(fs.root(), QStringLiteral("a.txt"), "old,");
    const QByteArray put = packet(0x82, nameHeader(QStringLiteral("a.txt")) + hex("C3 00000004") + hex("49 0007") + "new!");
    QCOMPARE(exchange(s.phone, {put}), hex("A00003"));
    QCOMPARE(fs.fileData(QStringLiteral("a.txt")), QByteArray("old,new!"));
}

void tst_obex_phone::longerPacketIsRefused_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("maxPacket"); // as its CONNECT gives it
    QTest::newRow("C60") << "c60" << 474;
    QTest::newRow("SL65") << "sl65" << 1030;
    QTest::newRow("S55 (no figure captured)") << "s55" << 1024;
}

void tst_obex_phone::longerPacketIsRefused()
{
    QFETCH(QString, model);
    QFETCH(int, maxPacket);
    Session s(model.toLatin1().constData());
    QCOMPARE(s.connected.mid(5, 2).toHex().toInt(nullptr, 16), maxPacket);
    const auto put = [](quint8 code, const QString &name, int packetSize) {
        // Name (if any), Length and a Body filling the packet to its size.
        QByteArray headers = name.isEmpty() ? QByteArray() : nameHeader(name) + hex("C3 00000000");
        const int data = packetSize - 3 - int(headers.size()) - 3;
        QByteArray body = hex("48");
        body.append(char((data + 3) >> 8));
        body.append(char((data + 3) & 0xFF));
        return packet(code, headers + body + QByteArray(data, 'x'));
    };
    PhoneFileSystem &fs = s.obex.files();
    // As long as the phone takes: stored.
    QCOMPARE(exchange(s.phone, {put(0x82, QStringLiteral("fits.bin"), maxPacket)}), hex("A00003"));
    QCOMPARE(fs.fileData(QStringLiteral("fits.bin")).size(), maxPacket - 32);
    // One byte longer: refused whole, and the transfer it belonged to ends
    // with it (its end is then a request out of place).
    QCOMPARE(exchange(s.phone, {put(0x02, QStringLiteral("long.bin"), 300)}), hex("900003"));
    QCOMPARE(exchange(s.phone, {put(0x02, QString(), maxPacket + 1)}), hex("CD0003"));
    QCOMPARE(exchange(s.phone, {hex("820006490003")}), hex("C00003"));
    QVERIFY(fs.entries(QString()).filter(QStringLiteral("long.bin")).isEmpty());
    // A request of any kind.
    QCOMPARE(exchange(s.phone, {packet(0x83, nameHeader(QString(maxPacket, u'n')).left(maxPacket + 1 - 3))}).left(1), hex("CD"));
}

void tst_obex_phone::listingInThePhonesForm()
{
    Session s("s65");
    const QByteArray got = exchange(s.phone, {packet(0x83, hex("42 0019") + "x-obex/folder-listing" + hex("00"))});
    // Continue with the Length of the whole document first, then its bytes.
    QVERIFY(got.startsWith(hex("90")));
    QCOMPARE(got.mid(3, 1), hex("C3"));
    const QByteArray document = s.obex.server().listingDocument(s.obex.files().root());
    QCOMPARE(quint32(got.mid(4, 4).toHex().toUInt(nullptr, 16)), quint32(document.size()));
    static const QRegularExpression folder(QStringLiteral("\r\n   <folder name=\"Data\" created=\"\\d{8}T\\d{6}\" "
                                                          "modified=\"\\d{8}T\\d{6}\" user-perm=\"RWD\" group-perm=\"RWD\" />\r\n"));
    QVERIFY2(QString::fromUtf8(document).contains(folder), document.constData());
    QVERIFY(!document.contains("Z\""));
    const PhoneFileSystem::Node *pictures = s.obex.files().find({QStringLiteral("Data"), QStringLiteral("Pictures")});
    QVERIFY(s.obex.server().listingDocument(pictures).contains("   <file name=\"Logo.bmp\" size=\""));
}

void tst_obex_phone::oneBlockCarriesOnePacket()
{
    // A peer that writes the tail of a packet again in blocks of their own:
    // one tail looks like the start of a longer PUT. It is dropped, not
    // joined with the next block into a request no one sent.
    Phone phone;
    phone.setFastTiming();
    ObexFrontEnd obex(phone);
    obex.setFramed(true);
    obex.setActive(true);
    const QByteArray connect = hex("80001A100040064600136B01CB31410611D49A770050DA3F471F");
    exchange(phone, {ObexFrontEnd::frames(0x16, ObexFrontEnd::dataBlock(2, 0, connect))});
    obex.clearReceived();
    const QByteArray tail = hex("02 00 40 11 D4 9A 77");
    const QByteArray got = exchange(phone, {ObexFrontEnd::frames(0x16, ObexFrontEnd::dataBlock(3, 1, tail)),
                                            ObexFrontEnd::frames(0x16, ObexFrontEnd::dataBlock(3, 2, hex("810003")))});
    QCOMPARE(obex.requests(), QList<QByteArray>{hex("810003")});
    QCOMPARE(obex.droppedBlocks(), 1);
    QVERIFY(got.endsWith(ObexFrontEnd::frames(0x16, ObexFrontEnd::dataBlock(3, 2, hex("A00003")))));
}

void tst_obex_phone::silenceNoiseAndFinalGapActOnObex()
{
    Phone phone(plainModel());
    phone.setFastTiming();
    ObexFrontEnd obex(phone);
    obex.setResponder(&ObexFrontEnd::echoAnswer);
    obex.setActive(true);
    // The phone's silence switch holds back its OBEX answers too.
    phone.setSilent(true);
    QCOMPARE(exchange(phone, {hex("810003")}), QByteArray());
    QCOMPARE(obex.requests().size(), 1);
    phone.setSilent(false);
    QCOMPARE(exchange(phone, {hex("810003")}), hex("A00003"));
    // Line noise comes before them.
    phone.setGarbageBeforeReplies("1\r\n");
    QCOMPARE(exchange(phone, {hex("810003")}), QByteArray("1\r\n") + hex("A00003"));
    phone.setGarbageBeforeReplies({});
    // The final-result gap holds back a final response, not a Continue:
    // the final response comes no sooner than the gap, and a Continue comes
    // although the gap is longer than the wait for it.
    obex.setResponder([](const QByteArray &r) { return r == hex("830003") ? hex("900003") : hex("A00003"); });
    for (const auto &[request, split] : {std::pair{hex("810003"), 400}, std::pair{hex("830003"), 60000}}) {
        phone.setFinalSplit(split);
        QElapsedTimer clock;
        clock.start();
        QByteArray got;
        const auto c = QObject::connect(&phone, &Phone::output, [&](const QByteArray &b) { got += b; });
        phone.feed(request);
        QVERIFY(QTest::qWaitFor([&] { return !got.isEmpty(); }, 5000));
        QObject::disconnect(c);
        if (split < 5000)
            QVERIFY2(clock.elapsed() >= split, qPrintable(QString::number(clock.elapsed())));
    }
    phone.setFinalSplit(0);
}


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
    QTRY_COMPARE_WITH_TIMEOUT(got, hex("A000050000"), 5000);
    QCOMPARE(times.size(), 3);
    // Each part no sooner than its gaps after the request (a timer never
    // fires early; a busy machine can only make a part later).
    QVERIFY2(times.at(1) >= 195, qPrintable(QString::number(times.at(1))));
    QVERIFY2(times.at(2) >= 395, qPrintable(QString::number(times.at(2))));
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
