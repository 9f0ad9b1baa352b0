// File operations on the simulated phone's file system, over a
// pseudo-terminal and over TCP: what goes on the wire for gets, puts,
// deletes, moves and the file-system figures, what the phone holds
// afterwards, and how refusals, locked databases, stray text and a cut
// line end each operation.

#include "obex_fixture.h"
#include "hex_bytes.h"

#include "obex/file_operations.h"
#include "obex/file_transfer.h"
#include "obex/folder_navigation.h"
#include "obex/obex_exchange.h"
#include "obex/obex_headers.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"
#include "obex/obex_transfer.h"
#include "link/link_state.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using LinkFixture::Kind;
using ObexFixture::ModelPhoneOnLink;
using PhoneSim::ObexFrontEnd;

namespace {

const QByteArray EndOfBody = QByteArray::fromHex("820006490003");

// Connected to the phone's folder-browsing target, the requests so far forgotten.
void connectFolderBrowsing(ModelPhoneOnLink &link)
{
    ObexFixture::scaleWaits(0.05, link.obex);
    QVERIFY(ModuloMMC::ObexConnect(ObexCodes::ConnectFolderBrowsing));
    link.obex.clearReceived();
}

QByteArray pattern(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + i / 251) & 0xFF);
    return data;
}

// A request's header `id`, its value; empty when it has none.
QByteArray headerOf(const QByteArray &request, quint8 id, bool *present = nullptr)
{
    QByteArray value;
    const int first = quint8(request.at(0)) == 0x85 ? ObexHeaders::AfterSetPathFields : ObexHeaders::AfterLength;
    const bool found = ModuloMMC::FindHeader(id, request, value, first);
    if (present)
        *present = found;
    return value;
}

QString nameOf(const QByteArray &request)
{
    const QByteArray v = headerOf(request, ObexCodes::Name);
    QString name;
    for (qsizetype i = 0; i + 1 < v.size() - 2; i += 2)
        name += QChar((quint8(v.at(i)) << 8) | quint8(v.at(i + 1)));
    return name;
}

// A short description of each request: "PUT! name" (final, no body),
// "PUT name +len 384 body 384", "PUT body 384", "EOB", "MOVE a > b", "GET name",
// "CD name", ...
QStringList describe(const QList<QByteArray> &requests)
{
    QStringList out;
    for (const QByteArray &r : requests) {
        const quint8 op = quint8(r.at(0));
        const QByteArray parameters = headerOf(r, ObexCodes::AppParameters);
        if (r == EndOfBody) {
            out << QStringLiteral("EOB");
        } else if (op == 0x82 && parameters.startsWith(QByteArray::fromHex("3404") + "move")) {
            // App-Parameters 34 04 "move", 35 source, 36 destination
            const auto pathAt = [&parameters](qsizetype at) {
                QString path;
                const int size = quint8(parameters.at(at + 1));
                for (int i = 0; i + 1 < size; i += 2)
                    path += QChar((quint8(parameters.at(at + 2 + i)) << 8) | quint8(parameters.at(at + 3 + i)));
                return path;
            };
            const qsizetype source = 6;
            const qsizetype destination = source + 2 + quint8(parameters.at(source + 1));
            out << QStringLiteral("MOVE ") + pathAt(source) + QStringLiteral(" > ") + pathAt(destination);
        } else if (op == 0x82 || op == 0x02) {
            bool hasBody = false, hasLength = false, hasName = false;
            const QByteArray body = headerOf(r, ObexCodes::Body, &hasBody);
            const QByteArray length = headerOf(r, ObexCodes::Length, &hasLength);
            headerOf(r, ObexCodes::Name, &hasName);
            QString text = op == 0x82 ? QStringLiteral("PUT!") : QStringLiteral("PUT");
            if (hasName)
                text += u' ' + nameOf(r);
            if (hasLength)
                text += QStringLiteral(" +len %1").arg(quint32(length.toHex().toUInt(nullptr, 16)));
            if (hasBody)
                text += QStringLiteral(" body %1").arg(body.size());
            out << text;
        } else if (op == 0x83) {
            out << (r.size() == 3 ? QStringLiteral("NEXT") : QStringLiteral("GET ") + nameOf(r));
        } else if (op == 0x85) {
            out << (r.size() == 8 ? QStringLiteral("CD /") : QStringLiteral("CD ") + nameOf(r));
        } else if (op == 0x80) {
            out << QStringLiteral("CONNECT");
        } else if (op == 0x81) {
            out << QStringLiteral("DISCONNECT");
        } else {
            out << QString::fromLatin1(r.toHex(' '));
        }
    }
    return out;
}

// A fault on the `n`-th request (1-based) from now that `match` accepts.
std::function<bool(const QByteArray &)> nth(int n, std::function<bool(const QByteArray &)> match = {})
{
    auto seen = std::make_shared<int>(0);
    return [=](const QByteArray &request) { return (!match || match(request)) && ++*seen == n; };
}

// The phone answers the next `times` requests that `match` accepts with `code` alone.
void refuse(ObexFrontEnd &obex, std::function<bool(const QByteArray &)> match, quint8 code, int times = 1)
{
    ObexFrontEnd::Fault fault;
    fault.kind = ObexFrontEnd::FaultKind::Refuse;
    fault.match = std::move(match);
    fault.times = times;
    fault.bytes = QByteArray(1, char(code));
    obex.addFault(fault);
}

} // namespace

class tst_file_transfer : public QObject
{
    Q_OBJECT

private slots:
    void init() { ObexFixture::reset(11); }
    void putOnTheWire_data();
    void putOnTheWire();
    void getEndToEnd_data();
    void getEndToEnd();
    void emptySuccessIsEmptyContent();
    void getRetries_data();
    void getRetries();
    void strayTextBeforeTheResponse();
    void getFailsWithoutCompleteObject_data();
    void getFailsWithoutCompleteObject();
    void continueForEverIsStopped_data();
    void continueForEverIsStopped();
    void putRefusedLater_data();
    void putRefusedLater();
    void putLockedFirstPart();
    void putEndsAsThePhoneSays_data();
    void putEndsAsThePhoneSays();
    void putSizedToThePhone_data();
    void putSizedToThePhone();
    void longPaths_data();
    void longPaths();
    void failedWalkTouchesNothingElsewhere();
    void pathsFromTheRoot();
    void leadingSlash_data();
    void leadingSlash();
    void deleteFileAndFolder();
    void moveRename();
    void fileSystemFigures();
    void nothingWithoutFlexMemory();
    void cutLineDuringDownload();
    void cutLineDuringUpload();
    void diskRoundTrip();
    void progressTexts();
};

void tst_file_transfer::putOnTheWire_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("expected");
    // What an interrupted put may have left is tidied first (the old file
    // aside back under its name, stale copies deleted); the data go under a
    // name of their own; once the phone has taken the last packet the old
    // file goes aside, the new one takes its name, the old one is deleted.
    const auto put = [](const QStringList &parts) {
        return QStringList{"MOVE ~old-a.bin > a.bin", "PUT! ~old-a.bin", "PUT! ~new-a.bin"} + parts
            + QStringList{"MOVE a.bin > ~old-a.bin", "MOVE ~new-a.bin > a.bin", "PUT! ~old-a.bin"};
    };
    QTest::newRow("S55, 1000 bytes") << 11 << "s55" << Kind::Serial << 1000
                                     << put({"PUT ~new-a.bin +len 384 body 384", "PUT body 384", "PUT body 232", "EOB"});
    QTest::newRow("CX65, 1000 bytes, TCP") << 20 << "cx65" << Kind::Socket << 1000
                                           << put({"PUT ~new-a.bin +len 700 body 700", "PUT body 300", "EOB"});
    QTest::newRow("S55, 768 bytes") << 11 << "s55" << Kind::Serial << 768
                                    << put({"PUT ~new-a.bin +len 384 body 384", "PUT body 384", "EOB"});
    QTest::newRow("S55, 10 bytes") << 11 << "s55" << Kind::Serial << 10 << put({"PUT ~new-a.bin +len 10 body 10", "EOB"});
    // One zero byte is a file, not a request to delete.
    QTest::newRow("S55, one zero byte") << 11 << "s55" << Kind::Serial << -1 << put({"PUT ~new-a.bin +len 1 body 1", "EOB"});
    QTest::newRow("S55, empty file") << 11 << "s55" << Kind::Serial << 0 << put({"PUT ~new-a.bin +len 0 body 0", "EOB"});
}

void tst_file_transfer::putOnTheWire()
{
    QFETCH(int, model);
    QFETCH(QString, profile);
    QFETCH(Kind, kind);
    QFETCH(int, size);
    QFETCH(QStringList, expected);
    ObexFixture::reset(model);
    ModelPhoneOnLink link(kind, profile);
    QVERIFY(link.open());
    connectFolderBrowsing(link);
    const QByteArray data = size < 0 ? QByteArray(1, '\0') : pattern(size);
    link.obex.files().addFile(link.obex.files().root(), QStringLiteral("a.bin"), "old content");
    QVERIFY(ModuloMMC::PutFileX(QStringLiteral("a.bin"), data));
    QCOMPARE(describe(link.obex.requests()), expected);
    // The phone adds a put to a file of the same name: the new content
    // replaced the old one whole, and nothing else is left.
    QCOMPARE(link.obex.files().fileData(QStringLiteral("a.bin")), data);
    QCOMPARE(link.obex.files().entries(QString()).filter(QStringLiteral("a.bin")), QStringList{"a.bin"});
    QVERIFY(ObexFixture::logText().contains(QStringLiteral("[OBEX - PutFileX(\"a.bin\")]")));
}

void tst_file_transfer::getEndToEnd_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("size");
    QTest::newRow("small, serial") << Kind::Serial << 100;
    QTest::newRow("several packets, serial") << Kind::Serial << 5000;
    QTest::newRow("several packets, TCP") << Kind::Socket << 30000;
    QTest::newRow("empty file") << Kind::Serial << 0;
    QTest::newRow("one zero byte") << Kind::Socket << -1;
}

void tst_file_transfer::getEndToEnd()
{
    QFETCH(Kind, kind);
    QFETCH(int, size);
    ModelPhoneOnLink link(kind, QStringLiteral("s55"));
    QVERIFY(link.open());
    const QByteArray data = size < 0 ? QByteArray(1, '\0') : pattern(size);
    auto *pictures = link.obex.files().find({"Pictures"});
    link.obex.files().addFile(pictures, QStringLiteral("Città è.bin"), data);
    connectFolderBrowsing(link);
    QByteArray got("left over");
    QVERIFY(ModuloMMC::GetFileX55(QStringLiteral("Pictures/Città è.bin"), got, QString()));
    QCOMPARE(got, data);
    QCOMPARE(ObexMoreData, false);
    QVERIFY(ObexFixture::logText().contains(QStringLiteral("[OBEX - GetFileX55(\"Pictures/Città è.bin\")]")));
    if (size > 2000)
        QVERIFY(ObexFixture::logText().contains(QStringLiteral("[OBEX - GetFileNext(\"Pictures/Città è.bin\")]")));
}

void tst_file_transfer::emptySuccessIsEmptyContent()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    connectFolderBrowsing(link);
    link.obex.script({{QByteArray::fromHex("A00003"), 0}});
    QByteArray got("x");
    QVERIFY(ModuloMMC::GetFileX55(QStringLiteral("Pictures/Logo.bmp"), got, QString()));
    QVERIFY(got.isEmpty());
}

void tst_file_transfer::getRetries_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("times");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("connects"); // CONNECTs of the recoveries
    QTest::addColumn<int>("gets");
    QTest::newRow("locked four times") << 0xE1 << 4 << true << 4 * 3 << 5;
    QTest::newRow("locked five times") << 0xE1 << 5 << false << 5 * 3 << 5;
    QTest::newRow("server error four times") << 0xD0 << 4 << true << 0 << 5;
    QTest::newRow("server error five times") << 0xD0 << 5 << false << 0 << 5;
    QTest::newRow("not found") << 0xC4 << 1 << false << 0 << 1;
}

void tst_file_transfer::getRetries()
{
    QFETCH(int, code);
    QFETCH(int, times);
    QFETCH(bool, ok);
    QFETCH(int, connects);
    QFETCH(int, gets);
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    ObexFixture::installServices();
    connectFolderBrowsing(link);
    refuse(link.obex, [](const QByteArray &r) { return quint8(r.at(0)) == 0x83 && r.size() > 3; }, quint8(code), times);
    QByteArray got;
    QCOMPARE(ModuloMMC::GetFileX55(QStringLiteral("Pictures/Logo.bmp"), got, QString()), ok);
    const QStringList sent = describe(link.obex.requests());
    QCOMPARE(sent.count(QStringLiteral("GET Pictures/Logo.bmp")), gets);
    QCOMPARE(sent.count(QStringLiteral("CONNECT")), connects);
    if (ok)
        QCOMPARE(got, link.obex.files().fileData(QStringLiteral("Pictures/Logo.bmp")));
    else
        QVERIFY(got.isEmpty());
}

void tst_file_transfer::strayTextBeforeTheResponse()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    connectFolderBrowsing(link);
    // "1", CR LF, "OK", then a Success at index 5. Its length field is not at
    // bytes 1 and 2, so the exchange ends by the raw time-out.
    link.obex.script({{QByteArray::fromHex("310D0A4F4B") + QByteArray::fromHex("A0000B") + QByteArray::fromHex("490008") + "ABCDE", 0}});
    QByteArray got;
    QVERIFY(ModuloMMC::GetFileX55(QStringLiteral("Pictures/Logo.bmp"), got, QString()));
    QCOMPARE(got, QByteArray("ABCDE"));
}

void tst_file_transfer::getFailsWithoutCompleteObject_data()
{
    QTest::addColumn<QList<QByteArray>>("responses");
    // Continue, then a refusal in the middle.
    QTest::newRow("refused continuation")
        << QList<QByteArray>{QByteArray::fromHex("90000E") + QByteArray::fromHex("C30000000A") + QByteArray::fromHex("480006") + "abc",
                             QByteArray::fromHex("C30003")};
    // Success, but fewer bytes than the Length said.
    QTest::newRow("short of its length")
        << QList<QByteArray>{QByteArray::fromHex("A0000E") + QByteArray::fromHex("C30000000A") + QByteArray::fromHex("490006") + "abc"};
    // More bytes than the Length said.
    QTest::newRow("beyond its length")
        << QList<QByteArray>{QByteArray::fromHex("900011") + QByteArray::fromHex("C300000002") + QByteArray::fromHex("480009") + "abcdef",
                             QByteArray::fromHex("A00006") + QByteArray::fromHex("490003")};
    // A body header that runs past the packet.
    QTest::newRow("header past the end") << QList<QByteArray>{QByteArray::fromHex("A00009") + QByteArray::fromHex("490010") + "abc"};
}

void tst_file_transfer::getFailsWithoutCompleteObject()
{
    QFETCH(QList<QByteArray>, responses);
    ModelPhoneOnLink link(Kind::Socket, QStringLiteral("s55"));
    QVERIFY(link.open());
    connectFolderBrowsing(link);
    int next = 0;
    link.obex.setResponder([&](const QByteArray &) { return next < responses.size() ? responses.at(next++) : QByteArray(); });
    QByteArray got;
    QVERIFY(!ModuloMMC::GetFileX55(QStringLiteral("Pictures/Logo.bmp"), got, QString()));
    QVERIFY(got.isEmpty());
}

void tst_file_transfer::continueForEverIsStopped_data()
{
    QTest::addColumn<QByteArray>("continuation"); // the answer to every GET continuation
    QTest::addColumn<bool>("listing");
    QTest::addColumn<int>("atMost");               // GETs the program may send
    // No data and no Length: stopped after a few empty answers.
    QTest::newRow("empty continues, get") << QByteArray::fromHex("900003") << false << ObexTransfer::MaxEmptyContinues + 3;
    QTest::newRow("empty continues, listing") << QByteArray::fromHex("900003") << true << ObexTransfer::MaxEmptyContinues + 3;
    // Data for ever after a Length of 1000: stopped once past it.
    QTest::newRow("data past the length") << QByteArray::fromHex("900066") + QByteArray::fromHex("480063") + QByteArray(96, 'd')
                                          << false << 1000 / 96 + 3;
}

void tst_file_transfer::continueForEverIsStopped()
{
    // A phone that answers Continue for ever: the get or listing ends, with
    // failure, long before it could fill the memory or the afternoon.
    QFETCH(QByteArray, continuation);
    QFETCH(bool, listing);
    QFETCH(int, atMost);
    ModelPhoneOnLink link(Kind::Socket, QStringLiteral("s55"));
    QVERIFY(link.open());
    connectFolderBrowsing(link);
    link.obex.setResponder([&](const QByteArray &request) {
        if (request.size() > 3) // the first GET: Continue, with a Length of 1000 for a file
            return listing ? QByteArray::fromHex("900003") : QByteArray::fromHex("900008C3000003E8");
        return continuation;
    });
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!(listing ? ModuloMMC::ListDir(got, QString()) : ModuloMMC::GetFileX55(QStringLiteral("Pictures/Logo.bmp"), got, QString())));
    QVERIFY(got.isEmpty());
    QVERIFY(!ObexMoreData);
    QVERIFY2(link.obex.requests().size() <= atMost, qPrintable(QString::number(link.obex.requests().size())));
    QVERIFY(clock.elapsed() < 10000);
}

void tst_file_transfer::putRefusedLater_data()
{
    QTest::addColumn<int>("refused"); // which request of the put is refused
    QTest::addColumn<int>("sent");
    // three requests that tidy up, first part, part 2, part 3, end of body;
    // after the refusal the new data are deleted
    QTest::newRow("second body part") << 5 << 6;
    QTest::newRow("last body part") << 6 << 7;
    QTest::newRow("end of body") << 7 << 8;
}

void tst_file_transfer::putRefusedLater()
{
    QFETCH(int, refused);
    QFETCH(int, sent);
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    connectFolderBrowsing(link);
    refuse(link.obex, nth(refused), 0xCD);
    QVERIFY(!ModuloMMC::PutFileX(QStringLiteral("Pictures/new.bin"), pattern(1000)));
    QCOMPARE(link.obex.requests().size(), sent);
    QCOMPARE(describe(link.obex.requests()).constLast(), QStringLiteral("PUT! Pictures/~new-new.bin"));
    QVERIFY(link.obex.files().entries(QStringLiteral("Pictures")).filter(QStringLiteral("new.bin")).isEmpty());
}

void tst_file_transfer::putLockedFirstPart()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    ObexFixture::installServices();
    connectFolderBrowsing(link);
    refuse(link.obex, [](const QByteArray &r) { return quint8(r.at(0)) == 0x02; }, 0xE1, 2);
    const QByteArray data = pattern(500);
    QVERIFY(ModuloMMC::PutFileX(QStringLiteral("Pictures/new.bin"), data));
    const QStringList sent = describe(link.obex.requests());
    // The tidying is not repeated; the first part is sent three times.
    QCOMPARE(sent.count(QStringLiteral("PUT! Pictures/~new-new.bin")), 1);
    QCOMPARE(sent.count(QStringLiteral("PUT Pictures/~new-new.bin +len 384 body 384")), 3);
    QCOMPARE(link.obex.files().fileData(QStringLiteral("Pictures/new.bin")), data);
}

void tst_file_transfer::putEndsAsThePhoneSays_data()
{
    QTest::addColumn<bool>("hadOld");       // a.bin is on the phone before the put
    QTest::addColumn<QString>("answered");  // the request the phone answers with `code` alone
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("ok");
    // Only a Success ends a put: Continue to the end of the body leaves the
    // object unfinished on the phone.
    QTest::newRow("end of body answered Continue") << true << "EOB" << 0x90 << false;
    QTest::newRow("end of body answered Continue, a new file") << false << "EOB" << 0x90 << false;
    // The new data cannot take the file's name: the old file gets it back.
    QTest::newRow("final rename refused") << true << "MOVE ~new-a.bin > a.bin" << 0xC3 << false;
    QTest::newRow("final rename, server error") << true << "MOVE ~new-a.bin > a.bin" << 0xD0 << false;
    // Nothing to move aside: the captured phones answer Forbidden, others Not Found.
    QTest::newRow("a new file, nothing aside: Forbidden") << false << "MOVE a.bin > ~old-a.bin" << 0xC3 << true;
    QTest::newRow("a new file, nothing aside: Not Found") << false << "MOVE a.bin > ~old-a.bin" << 0xC4 << true;
    // A refusal to move an existing file aside ends the put before anything is renamed.
    QTest::newRow("old file not moved aside") << true << "MOVE a.bin > ~old-a.bin" << 0xD0 << false;
}

void tst_file_transfer::putEndsAsThePhoneSays()
{
    QFETCH(bool, hadOld);
    QFETCH(QString, answered);
    QFETCH(int, code);
    QFETCH(bool, ok);
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    connectFolderBrowsing(link);
    auto &fs = link.obex.files();
    const QByteArray old("old content");
    if (hadOld)
        fs.addFile(fs.root(), QStringLiteral("a.bin"), old);
    const QByteArray data = pattern(1000);
    refuse(link.obex, [answered](const QByteArray &r) { return describe({r}).constFirst() == answered; }, quint8(code));

    QCOMPARE(ModuloMMC::PutFileX(QStringLiteral("a.bin"), data), ok);
    QVERIFY(describe(link.obex.requests()).contains(answered));
    // The phone ends with the new file, or with what it had, under the
    // file's name, and with nothing beside it.
    const QStringList left = fs.entries(QString()).filter(QStringLiteral("a.bin"));
    if (ok || hadOld) {
        QCOMPARE(fs.fileData(QStringLiteral("a.bin")), ok ? data : old);
        QCOMPARE(left, QStringList{"a.bin"});
    } else {
        QCOMPARE(left, QStringList());
    }
}

void tst_file_transfer::putSizedToThePhone_data()
{
    QTest::addColumn<int>("maxPacket"); // what the phone's CONNECT says it takes
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("parts"); // the body parts; none: nothing may be sent
    // The C60 takes packets of 474 bytes at most (its CONNECT says so). A
    // name of 60 characters leaves 328 bytes of data beside the first part's
    // headers (Name "~new-" and the name, Length, Body); the further parts
    // keep their 384 bytes.
    QTest::newRow("60 characters, five parts") << 474 << 60 << 1500 << QList<int>{328, 384, 384, 384, 20};
    // 112 characters: moving the old file aside names "~old-" and the name,
    // and the name: 474 bytes exactly.
    QTest::newRow("112 characters, the longest") << 474 << 112 << 300 << QList<int>{224, 76};
    QTest::newRow("113 characters, too long") << 474 << 113 << 300 << QList<int>{};
    // A phone that takes 300 bytes: no part of 384 fits; every further part
    // fills the packet beside its 6 bytes of opcode, length and Body header.
    QTest::newRow("a 300-byte phone, 20 characters") << 300 << 20 << 1000 << QList<int>{234, 294, 294, 178};
    QTest::newRow("a 300-byte phone, parts to the byte") << 300 << 20 << 822 << QList<int>{234, 294, 294};
}

void tst_file_transfer::putSizedToThePhone()
{
    QFETCH(int, maxPacket);
    QFETCH(int, nameLength);
    QFETCH(int, size);
    QFETCH(QList<int>, parts);
    ObexFixture::reset(14);
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("c60"), {{"obexpacket", QByteArray::number(maxPacket)}});
    QVERIFY(link.open());
    connectFolderBrowsing(link);
    QCOMPARE(ObexMaxPacketFB, maxPacket);
    const QString name = QStringLiteral("Holiday in Sardinia, the second week").repeated(4).left(nameLength - 4) + ".jpg";
    const QByteArray data = pattern(size);
    link.obex.files().addFile(link.obex.files().root(), name, "old content");

    const bool done = ModuloMMC::PutFileX(name, data);
    if (parts.isEmpty()) {
        // Nothing at all went to the phone, and the window is told why.
        QVERIFY(!done);
        QVERIFY(ObexExchange::TooLarge());
        QCOMPARE(link.obex.requests().size(), 0);
        QCOMPARE(link.obex.files().fileData(name), QByteArray("old content"));
        QVERIFY(ObexFixture::logText().contains(
            QStringLiteral("OBEX request not sent (%1 bytes, the phone takes %2 at most)").arg(4 * nameLength + 26).arg(maxPacket)));
        return;
    }
    QVERIFY(done);
    QVERIFY(!ObexExchange::TooLarge());
    QStringList expected{"MOVE ~old-" + name + " > " + name, "PUT! ~old-" + name, "PUT! ~new-" + name,
                         QStringLiteral("PUT ~new-%1 +len %2 body %2").arg(name).arg(parts.first())};
    for (qsizetype i = 1; i < parts.size(); ++i)
        expected << QStringLiteral("PUT body %1").arg(parts.at(i));
    expected << "EOB" << "MOVE " + name + " > ~old-" + name << "MOVE ~new-" + name + " > " + name << "PUT! ~old-" + name;
    QCOMPARE(describe(link.obex.requests()), expected);
    for (const QByteArray &request : link.obex.requests())
        QVERIFY2(request.size() <= maxPacket, qPrintable(QString::number(request.size())));

    // The first part on the wire: 02, its length, the Name "~new-" and the
    // name in UTF-16 with its terminator, the Length of this part's data,
    // and the Body.
    const auto be16 = [](int v) {
        QByteArray two(2, '\0');
        two[0] = char(v >> 8);
        two[1] = char(v & 0xFF);
        return two;
    };
    QByteArray nameValue;
    for (const QChar c : QStringLiteral("~new-") + name)
        nameValue += be16(c.unicode());
    nameValue += be16(0);
    const int first = parts.first();
    const QByteArray firstPart = hex("02") + be16(2 * nameLength + 26 + first) + hex("01") + be16(nameValue.size() + 3)
        + nameValue + hex("C3 0000") + be16(first) + hex("48") + be16(first + 3) + data.left(first);
    QCOMPARE(link.obex.requests().at(3).toHex(' '), firstPart.toHex(' '));
    if (size > maxPacket)
        QCOMPARE(firstPart.size(), maxPacket); // the first part fills the phone's packet
    QCOMPARE(link.obex.files().fileData(name), data);
}

void tst_file_transfer::longPaths_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    // 51 characters: into the folder first, then the bare name.
    const QString folder51 = QStringLiteral("Data/") + QString(37, u'f'); // 42 characters
    QTest::newRow("51 characters") << folder51 << QStringLiteral("abcd.bin")
                                   << QStringList{"CD /", "CD Data", "CD " + QString(37, u'f'), "GET abcd.bin", "NEXT"};
    QTest::newRow("50 characters") << folder51 << QStringLiteral("abc.bin")
                                   << QStringList{"GET " + folder51 + "/abc.bin", "NEXT"};
}

void tst_file_transfer::longPaths()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    QCOMPARE((folder + u'/' + file).size(), expected.size() > 2 ? 51 : 50);
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    auto &fs = link.obex.files();
    auto *node = fs.addFolder(fs.find({"Data"}), QString(37, u'f'));
    fs.addFile(node, file, "content");
    connectFolderBrowsing(link);
    QByteArray got;
    QVERIFY(ModuloMMC::GetFileX55(folder + u'/' + file, got, QString()));
    QCOMPARE(got, QByteArray("content"));
    QCOMPARE(describe(link.obex.requests()), expected);
}

void tst_file_transfer::failedWalkTouchesNothingElsewhere()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    auto &fs = link.obex.files();
    // A file of the same name where the phone would be left after a failed walk.
    fs.addFile(fs.find({"Data"}), QStringLiteral("victim.bin"), "keep me");
    connectFolderBrowsing(link);
    const QString path = QStringLiteral("Data/this folder does not exist on the phone/victim.bin");
    QVERIFY(path.size() > 50);
    QByteArray got;
    QVERIFY(!ModuloMMC::GetFileX55(path, got, QString()));
    QVERIFY(!ModuloMMC::PutFileX(path, "new"));
    QVERIFY(!ModuloMMC::PutDeleteX(path));
    for (const QString &request : describe(link.obex.requests()))
        QVERIFY2(request.startsWith(QStringLiteral("CD")), qPrintable(request));
    QCOMPARE(fs.fileData(QStringLiteral("Data/victim.bin")), QByteArray("keep me"));
}

void tst_file_transfer::pathsFromTheRoot()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    auto &fs = link.obex.files();
    fs.addFile(fs.root(), QStringLiteral("top.mid"), "root's");
    fs.addFile(fs.find({"Data", "Misc"}), QStringLiteral("top.mid"), "Misc's");
    connectFolderBrowsing(link);
    // A listing left the phone in Data/Misc.
    QVERIFY(ModuloMMC::ChDirPath(QStringLiteral("/Data/Misc")));
    QByteArray got;
    QVERIFY(ModuloMMC::GetFileX55(QStringLiteral("Pictures/Logo.bmp"), got, QString()));
    QCOMPARE(got, fs.fileData(QStringLiteral("Pictures/Logo.bmp")));
    QVERIFY(ModuloMMC::ChDirPath(QStringLiteral("/Data/Misc")));
    link.obex.clearReceived();
    QVERIFY(ModuloMMC::PutDeleteX(QStringLiteral("/top.mid")));
    QCOMPARE(describe(link.obex.requests()), (QStringList{"CD /", "PUT! top.mid"}));
    QVERIFY(fs.fileData(QStringLiteral("top.mid")).isEmpty());
    QCOMPARE(fs.fileData(QStringLiteral("Data/Misc/top.mid")), QByteArray("Misc's"));
    // A bare name is one of the current folder (the IrMC stores' cc.log).
    QVERIFY(ModuloMMC::ChDirPath(QStringLiteral("/Data/Misc")));
    QVERIFY(ModuloMMC::GetFileX55(QStringLiteral("top.mid"), got, QString()));
    QCOMPARE(got, QByteArray("Misc's"));
    // At the root already: no step of its own.
    QVERIFY(ModuloMMC::ChDir(QStringLiteral("/")));
    link.obex.clearReceived();
    QVERIFY(ModuloMMC::MoveRename(QStringLiteral("/Pictures/Logo.bmp"), QStringLiteral("/Pictures/L.bmp")));
    QCOMPARE(link.obex.requests().size(), 1);
}

void tst_file_transfer::leadingSlash_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("sentName");
    QTest::newRow("CF62 drops it") << 17 << "cf62" << "Pictures/a.bmp";
    QTest::newRow("A65 keeps it") << 18 << "a65" << "/Pictures/a.bmp";
}

void tst_file_transfer::leadingSlash()
{
    QFETCH(int, model);
    QFETCH(QString, profile);
    QFETCH(QString, sentName);
    ObexFixture::reset(model);
    ModelPhoneOnLink link(Kind::Serial, profile);
    QVERIFY(link.open());
    connectFolderBrowsing(link);
    QByteArray got;
    ModuloMMC::GetFileX55(QStringLiteral("/Pictures/a.bmp"), got, QString());
    ModuloMMC::PutFileX(QStringLiteral("/Pictures/a.bmp"), "x");
    const QStringList sent = describe(link.obex.requests());
    QCOMPARE(sent.value(0), QStringLiteral("GET ") + sentName);
    QCOMPARE(sent.value(1), QStringLiteral("MOVE ") + QString(sentName).replace(QStringLiteral("a.bmp"), QStringLiteral("~old-a.bmp"))
                                + QStringLiteral(" > ") + sentName);
}

void tst_file_transfer::deleteFileAndFolder()
{
    ObexFixture::reset(20);
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("cx65"));
    QVERIFY(link.open());
    ObexFixture::scaleWaits(0.05, link.obex);
    auto &fs = link.obex.files();
    fs.addFile(fs.find({"Data"}), QStringLiteral("Old"), "old");
    QVERIFY(ModuloMMC::DeleteFile(QStringLiteral("Data/Old")));
    QCOMPARE(describe(link.obex.requests()), (QStringList{"CONNECT", "PUT! Data/Old", "DISCONNECT"}));
    QVERIFY(!fs.entries(QStringLiteral("Data")).contains(QStringLiteral("Old")));
    QVERIFY(!ObexConnessoFB);
    QVERIFY(ObexMode);

    // Folders: an empty one goes, also by a long path (its last component
    // is named, never an empty name); one that holds anything stays.
    const QString deep = QStringLiteral("Data/Misc/a folder with a rather long name inside it");
    QVERIFY(fs.addFolder(fs.find({"Data", "Misc"}), QStringLiteral("a folder with a rather long name inside it")));
    QVERIFY(ModuloMMC::CreaCartella(QStringLiteral("/Data/Empty")));
    QVERIFY(fs.find({"Data", "Empty"}));
    link.obex.clearReceived();
    QVERIFY(ModuloMMC::DeleteFile(QStringLiteral("/Data/Empty/")));
    QVERIFY(!fs.find({"Data", "Empty"}));
    QVERIFY(ModuloMMC::DeleteFile(deep + u'/'));
    QVERIFY(!fs.find({"Data", "Misc", "a folder with a rather long name inside it"}));
    QVERIFY(describe(link.obex.requests()).contains(QStringLiteral("PUT! a folder with a rather long name inside it")));
    QVERIFY(!ModuloMMC::DeleteFile(QStringLiteral("/Data/Pictures/")) || fs.find({"Data", "Pictures"})->children.empty());
    QVERIFY(!ModuloMMC::DeleteFile(QStringLiteral("/Data/Nothing.txt")));
}

void tst_file_transfer::moveRename()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    QVERIFY(!ModuloMMC::MoveRename(QStringLiteral("/Pictures/Logo.bmp"), QStringLiteral("/Pictures/New.bmp")));
    QTest::qWait(50);
    QVERIFY(link.phone.receivedBytes().isEmpty());
    connectFolderBrowsing(link);
    const QByteArray logo = link.obex.files().fileData(QStringLiteral("Pictures/Logo.bmp"));
    QVERIFY(ModuloMMC::MoveRename(QStringLiteral("/Pictures/Logo.bmp"), QStringLiteral("/Pictures/New.bmp")));
    QCOMPARE(link.obex.files().fileData(QStringLiteral("Pictures/New.bmp")), logo);
    QVERIFY(link.obex.files().fileData(QStringLiteral("Pictures/Logo.bmp")).isEmpty());
    QVERIFY(ObexFixture::logText().contains(QStringLiteral("[move/rename: /Pictures/Logo.bmp  ==> /Pictures/New.bmp]")));
    // Onto a name that exists: refused.
    QVERIFY(!ModuloMMC::MoveRename(QStringLiteral("/Pictures/New.bmp"), QStringLiteral("/Pictures/Sunset.bmp")));
    QVERIFY(ObexConnessoFB);
}

void tst_file_transfer::fileSystemFigures()
{
    qint64 total = 0, free = 0;
    ObexFixture::reset(10);
    QVERIFY(!ModuloMMC::SpazioFS(total, free));
    QCOMPARE(total, -1);
    QCOMPARE(free, -1);

    ObexFixture::reset(11);
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    ObexFixture::scaleWaits(0.05, link.obex);
    auto &fs = link.obex.files();
    QVERIFY(ModuloMMC::SpazioFS(total, free));
    QCOMPARE(total, fs.capacity());
    QCOMPARE(free, fs.free());
    QVERIFY(ObexConnessoFB); // left open
    // Figures beyond 2 GiB are figures, not failures.
    fs.setCapacity(Q_INT64_C(3221225472));
    QVERIFY(ModuloMMC::SpazioFS(total, free));
    QCOMPARE(total, Q_INT64_C(3221225472));
    QCOMPARE(free, fs.free());
    // A refused query leaves -1.
    refuse(link.obex, nth(2), 0xC3);
    QVERIFY(!ModuloMMC::SpazioFS(total, free));
    QCOMPARE(total, Q_INT64_C(3221225472));
    QCOMPARE(free, -1);
}

void tst_file_transfer::nothingWithoutFlexMemory()
{
    ObexFixture::reset(15); // C62
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("c62"));
    QVERIFY(link.open());
    QByteArray got;
    QVERIFY(!ModuloMMC::DownloadFile(QStringLiteral("Pictures/Logo.bmp"), got, true));
    QVERIFY(!ModuloMMC::UploadFile(QStringLiteral("Pictures/x.bmp"), "x"));
    QVERIFY(!ModuloMMC::DeleteFile(QStringLiteral("Pictures/Logo.bmp")));
    QVERIFY(!ModuloMMC::CreaCartella(QStringLiteral("/New")));
    QTest::qWait(50);
    QVERIFY(link.phone.receivedBytes().isEmpty());
}

void tst_file_transfer::cutLineDuringDownload()
{
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("Logo.bmp"));
    {
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("what the user had");
    }
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    ObexFixture::scaleWaits(0.05, link.obex);
    auto &fs = link.obex.files();
    fs.addFile(fs.find({"Pictures"}), QStringLiteral("Big.bin"), pattern(20000));
    ObexFrontEnd::Fault fault;
    fault.kind = ObexFrontEnd::FaultKind::Cut;
    fault.match = nth(3, ObexFrontEnd::opcode(0x83)); // the second continuation
    link.obex.addFault(fault);
    QVERIFY(!ModuloMMC::DownloadToDisk(QStringLiteral("Pictures/Big.bin"), local, true));
    QFile file(local);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("what the user had"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Logo.bmp"});
}

void tst_file_transfer::cutLineDuringUpload()
{
    ModelPhoneOnLink link(Kind::Socket, QStringLiteral("s55"));
    QVERIFY(link.open());
    ObexFixture::scaleWaits(0.05, link.obex);
    auto &fs = link.obex.files();
    ObexFrontEnd::Fault fault;
    fault.kind = ObexFrontEnd::FaultKind::Cut;
    fault.match = nth(2, ObexFrontEnd::opcode(0x02)); // the second body part
    link.obex.addFault(fault);
    QVERIFY(!ModuloMMC::UploadFile(QStringLiteral("Pictures/Upload.bin"), pattern(3000)));
    // No part of the file was stored under its name.
    QVERIFY(!fs.entries(QStringLiteral("Pictures")).contains(QStringLiteral("Upload.bin")));
}

void tst_file_transfer::diskRoundTrip()
{
    QTemporaryDir dir;
    const QString up = dir.filePath(QStringLiteral("up.bin"));
    const QString down = dir.filePath(QStringLiteral("down.bin"));
    const QByteArray data = pattern(2500);
    {
        QFile file(up);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    ObexFixture::reset(22);
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s65"));
    QVERIFY(link.open());
    ObexFixture::scaleWaits(0.05, link.obex);
    QVERIFY(!ModuloMMC::UploadFromDisk(dir.filePath(QStringLiteral("missing.bin")), QStringLiteral("/Data/Misc/x.bin")));
    QVERIFY(ModuloMMC::UploadFromDisk(up, QStringLiteral("/Data/Misc/up.bin")));
    QCOMPARE(link.obex.files().fileData(QStringLiteral("Data/Misc/up.bin")), data);
    QVERIFY(ModuloMMC::DownloadToDisk(QStringLiteral("/Data/Misc/up.bin"), down, true));
    QFile file(down);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), data);
    // A local file that cannot be written: a failure, though the download went well.
    QVERIFY(!ModuloMMC::DownloadToDisk(QStringLiteral("/Data/Misc/up.bin"), dir.filePath(QStringLiteral("no/such/dir/f")), true));
    // A listing of the folder through the session-managing call.
    FolderListing listing;
    QVERIFY(ModuloMMC::ListFolder(QStringLiteral("/Data/Misc"), listing) >= 1);
    QVERIFY(listing.rows[FolderListing::Name].contains(QStringLiteral("up.bin")));
    QCOMPARE(ModuloMMC::ListFolder(QStringLiteral("/Data/Nowhere"), listing), -1);
}

void tst_file_transfer::progressTexts()
{
    QCOMPARE(FileTransfer::RoughProgress(2), 1);
    QCOMPARE(FileTransfer::RoughProgress(90), 50);
    QCOMPARE(FileTransfer::RoughProgress(176), 97);
    QCOMPARE(FileTransfer::RoughProgress(177), 98);
    QCOMPARE(FileTransfer::RoughProgress(500), 98);
}

QTEST_GUILESS_MAIN(tst_file_transfer)
#include "tst_file_transfer.moc"
