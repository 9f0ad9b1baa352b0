// One OBEX exchange against the simulated phone's OBEX side, over a
// pseudo-terminal and over TCP: the idle rule with responses arriving in
// chunks with gaps shorter and longer than the idle limit (a third of it
// on the IrMC models), the length rule of an open folder-browsing session,
// the acknowledgement after a framed request, the log lines, a closed or
// lost link, Cancel (of one exchange and of a whole operation), the offer
// of Cancel in a long operation, a late answer that must not become the
// next response, and one exchange at a time. The waits that run to
// their full 5 s and 7 s are in tst_obex_exchange_limits.

#include "core/model_tables.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "obex/obex_exchange.h"
#include "obex/obex_packets.h"
#include "obex/obex_state.h"
#include "obex/serial_framing.h"
#include "obex_fixture.h"
#include "hex_bytes.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QTest>

using namespace ModuloMMC;
using LinkFixture::Kind;
using ObexExchange::End;

namespace {

const QByteArray kConnect = hex("80001A100040064600136B01CB31410611D49A770050DA3F471F");
const QByteArray kConnectResponse = hex("A0 001F 10 00 0400 CB 00000001 4A 0013 6B01CB31410611D49A770050DA3F471F");

// Bytes the phone sends after the exchange ended are no part of the next one.
void letTheLineDrain(ObexFixture::ObexPhoneOnLink &link)
{
    if (!QTest::qWaitFor([&] { return !link.phone.outputPending(); }, 5000))
        qWarning("the phone still has output queued");
    QTest::qWait(50);
    QCoreApplication::processEvents();
}

} // namespace

class tst_obex_exchange : public QObject
{
    Q_OBJECT

private slots:
    void idleTickLimits_data();
    void idleTickLimits();
    void responseInChunks_data();
    void responseInChunks();
    void lengthRuleEndsWithTheLastByte_data();
    void lengthRuleEndsWithTheLastByte();
    void framedRequestIsFollowedByTheAcknowledgement_data();
    void framedRequestIsFollowedByTheAcknowledgement();
    void bothDirectionsAreLogged();
    void closedLinkSendsNothing();
    void lostLinkEndsTheWait();
    void cancelEndsTheWait_data();
    void cancelEndsTheWait();
    void cancelStopsTheOperation();
    void longOperationOffersCancel();
    void lateAnswerIsNeverTheNextResponse_data();
    void lateAnswerIsNeverTheNextResponse();
    void oneExchangeAtATime();
};

void tst_obex_exchange::idleTickLimits_data()
{
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("irmcTicks");
    QTest::newRow("connect") << 1000 << 100 << 33;
    QTest::newRow("disconnect, set path") << 500 << 50 << 17;
    QTest::newRow("continuation") << 250 << 25 << 8;
    QTest::newRow("put") << 200 << 20 << 7;
    QTest::newRow("framed AT") << 150 << 15 << 5;
    QTest::newRow("a half rounds to even") << 45 << 4 << 2;
}

void tst_obex_exchange::idleTickLimits()
{
    QFETCH(int, timeout);
    QFETCH(int, ticks);
    QFETCH(int, irmcTicks);
    ObexFixture::reset(14); // C60: no IrMC
    QCOMPARE(IdleTickLimit(timeout), ticks);
    PhoneModel = 11; // S55: IrMC
    QCOMPARE(IdleTickLimit(timeout), irmcTicks);
}

void tst_obex_exchange::responseInChunks_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("gap");
    QTest::addColumn<bool>("whole");
    for (Kind kind : {Kind::Serial, Kind::Socket}) {
        const char *k = LinkFixture::nameOf(kind);
        // Limit 2 s (C60: 200 ticks of 10 ms for a time-out of 2000 ms;
        // S55, IrMC: 200 ticks for 6000 ms), 150 ms; each gap at least a
        // second and a half off its limit, a margin a busy machine cannot eat.
        QTest::addRow("%s: gaps 300 ms, limit 2000", k) << kind << 14 << 2000 << 300 << true;
        QTest::addRow("%s: gaps 3500 ms, limit 2000", k) << kind << 14 << 2000 << 3500 << false;
        QTest::addRow("%s: gaps 300 ms, IrMC limit 2000", k) << kind << 11 << 6000 << 300 << true;
        QTest::addRow("%s: gaps 3500 ms, IrMC limit 2000", k) << kind << 11 << 6000 << 3500 << false;
        QTest::addRow("%s: gaps 2000 ms, limit 150", k) << kind << 14 << 150 << 2000 << false;
    }
}

void tst_obex_exchange::responseInChunks()
{
    QFETCH(Kind, kind);
    QFETCH(int, model);
    QFETCH(int, timeout);
    QFETCH(int, gap);
    QFETCH(bool, whole);
    ObexFixture::reset(model);
    ObexFixture::ObexPhoneOnLink link(kind);
    QVERIFY(link.open());
    const QByteArray first = kConnectResponse.left(5);
    link.obex.script({{first, 0}, {kConnectResponse.mid(5, 10), gap}, {kConnectResponse.mid(15), gap}});

    QByteArray reply;
    QCOMPARE(SendAndWait(kConnect, reply, timeout, QStringLiteral("connect")), QString());
    QCOMPARE(link.obex.requests(), QList<QByteArray>{kConnect});
    QCOMPARE(ObexExchange::Last().end, End::Idle);
    QCOMPARE(reply.toHex(' '), (whole ? kConnectResponse : first).toHex(' '));
    QCOMPARE(ObexRxCount, int(reply.size()));
    QVERIFY(ObexRawMode);
    QVERIFY(LinkIdle);
    const qint64 limitMs = IdleTickLimit(timeout) * 10;
    if (whole)
        QVERIFY2(ObexExchange::Last().elapsedMs >= 2 * gap + limitMs, qPrintable(QString::number(ObexExchange::Last().elapsedMs)));
    else
        QVERIFY2(ObexExchange::Last().elapsedMs < gap, qPrintable(QString::number(ObexExchange::Last().elapsedMs)));
    letTheLineDrain(link);
}

void tst_obex_exchange::lengthRuleEndsWithTheLastByte_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("serial") << Kind::Serial;
    QTest::newRow("socket") << Kind::Socket;
}

void tst_obex_exchange::lengthRuleEndsWithTheLastByte()
{
    QFETCH(Kind, kind);
    ObexFixture::reset(14);
    ObexFixture::ObexPhoneOnLink link(kind);
    QVERIFY(link.open());
    ObexConnessoFB = true;

    // A response of 0x0003 ends as soon as its three bytes are in, not
    // at the idle limit (here 5 s).
    link.obex.script({{hex("A0"), 0}, {hex("0003"), 100}});
    QByteArray reply;
    SendAndWait(hex("810003"), reply, 5000, QStringLiteral("disconnect"));
    QCOMPARE(reply, hex("A00003"));
    QCOMPARE(ObexExchange::Last().end, End::Length);
    QVERIFY2(ObexExchange::Last().elapsedMs < 2500, qPrintable(QString::number(ObexExchange::Last().elapsedMs)));

    // Silences longer than any idle limit do not cut a response short.
    const QByteArray body(1030, 'z');
    const QByteArray packet = hex("A0 040C 49 0409") + body;
    link.obex.script({{packet.left(1), 0}, {packet.mid(1, 600), 800}, {packet.mid(601), 800}});
    SendAndWait(hex("830003"), reply, 150, QStringLiteral("get"));
    QCOMPARE(reply.size(), packet.size());
    QCOMPARE(reply, packet);
    QCOMPARE(ObexExchange::Last().end, End::Length);
    QVERIFY(ObexExchange::Last().elapsedMs >= 1600);
}

void tst_obex_exchange::framedRequestIsFollowedByTheAcknowledgement_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("serial") << Kind::Serial;
    QTest::newRow("socket") << Kind::Socket;
}

void tst_obex_exchange::framedRequestIsFollowedByTheAcknowledgement()
{
    QFETCH(Kind, kind);
    ObexFixture::reset(4); // SL45: framed
    ObexFixture::ObexPhoneOnLink link(kind);
    QVERIFY(link.obex.framed());
    QVERIFY(link.open());
    QByteArray request;
    QVERIFY(ConnectRequest(0, request));
    QByteArray reply;
    SendAndWait(request, reply, 1000, QStringLiteral("connect"));
    QCOMPARE(link.obex.requests(), QList<QByteArray>{kConnect});
    QByteArray payload;
    QVERIFY(ParseFramedReply(reply, payload));
    QVERIFY(!ObexMoreData);
    // The acknowledgement follows on the wire; no response is awaited for it.
    QTRY_COMPARE(link.obex.acknowledgements(), 1);
    QVERIFY(link.phone.receivedBytes().endsWith(request + FramedAck));

    QVERIFY(DisconnectRequest(request));
    SendAndWait(request, reply, 500, QStringLiteral("disconnect"));
    QCOMPARE(link.obex.requests().last(), hex("810003"));
    QTRY_COMPARE(link.obex.acknowledgements(), 2);
    QCOMPARE(link.obex.rejected(), 0);

    // A plain request is not acknowledged.
    PhoneModel = 14;
    link.obex.setFramed(false);
    SendAndWait(hex("810003"), reply, 150, QStringLiteral("plain"));
    QCOMPARE(reply, hex("A00003"));
    QTest::qWait(100);
    QVERIFY(link.phone.receivedBytes().endsWith(hex("810003")));
}

void tst_obex_exchange::bothDirectionsAreLogged()
{
    ObexFixture::reset(14);
    ObexFixture::ObexPhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    QByteArray reply;
    SendAndWait(hex("810003"), reply, 150, QStringLiteral("bye"));
    const QString log = ObexFixture::logText();
    QVERIFY2(log.contains(QStringLiteral("--- Comando:  [bye]\r\n81 00 03 \r\n")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("--- Risposta:\r\nA0 00 03 \r\n\r\n")), qPrintable(log));
    QVERIFY(log.indexOf(QStringLiteral("--- Comando:")) < log.indexOf(QStringLiteral("--- Risposta:")));
}

void tst_obex_exchange::closedLinkSendsNothing()
{
    ObexFixture::reset(14);
    ObexFixture::ObexPhoneOnLink link(Kind::Serial);
    QByteArray reply("stale");
    QCOMPARE(SendAndWait(kConnect, reply, 5000, QStringLiteral("connect")), QString());
    QVERIFY(reply.isEmpty());
    QCOMPARE(ObexExchange::Last().end, End::NotOpen);
    // No wait at all: far from the 5 s idle limit.
    QVERIFY2(ObexExchange::Last().elapsedMs < 2500, qPrintable(QString::number(ObexExchange::Last().elapsedMs)));
    QVERIFY(LinkIdle);
    QTest::qWait(50);
    QVERIFY(link.phone.receivedBytes().isEmpty());
    QVERIFY(!ObexFixture::logText().contains(QStringLiteral("--- Comando:")));
}

void tst_obex_exchange::lostLinkEndsTheWait()
{
    for (Kind kind : {Kind::Serial, Kind::Socket}) {
        ObexFixture::reset(14);
        ObexFixture::ObexPhoneOnLink link(kind);
        QVERIFY(link.open());
        link.obex.setResponder([](const QByteArray &) { return QByteArray(); });
        QTimer::singleShot(300, &link.phone, [&] { link.phone.cutLine(); });
        QByteArray reply;
        SendAndWait(kConnect, reply, 1000, QStringLiteral("connect"));
        QCOMPARE(ObexExchange::Last().end, End::Closed);
        QVERIFY2(ObexExchange::Last().elapsedMs < 2000, qPrintable(QString::number(ObexExchange::Last().elapsedMs)));
        QVERIFY(reply.isEmpty());
        QVERIFY(LinkIdle);
    }
}

void tst_obex_exchange::cancelEndsTheWait_data()
{
    LinkFixture::addKindRows();
}

void tst_obex_exchange::cancelEndsTheWait()
{
    // A phone that says nothing: the wait would run its 7 s; Cancel ends it
    // within a tick.
    QFETCH(Kind, kind);
    ObexFixture::reset(14);
    ObexFixture::ObexPhoneOnLink link(kind);
    QVERIFY(link.open());
    AbortRequested = true; // left over from before: cleared at the start
    link.obex.setResponder([](const QByteArray &) { return QByteArray(); });
    bool idleDuringTheWait = true;
    QTimer::singleShot(200, [&] {
        idleDuringTheWait = LinkIdle;
        AbortRequested = true;
    });
    QByteArray reply;
    QCOMPARE(SendAndWait(kConnect, reply, 1000, QStringLiteral("connect")), QStringLiteral("ERRORE"));
    QVERIFY(!idleDuringTheWait);
    QVERIFY(reply.isEmpty());
    QCOMPARE(ObexExchange::Last().end, End::Cancelled);
    // Long before the 7 s the silent phone would hold it.
    QVERIFY2(ObexExchange::Last().elapsedMs < 3500, qPrintable(QString::number(ObexExchange::Last().elapsedMs)));
    QVERIFY(LinkIdle);
}

void tst_obex_exchange::cancelStopsTheOperation()
{
    ObexFixture::reset(14);
    ObexFixture::ObexPhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    link.obex.setResponder([](const QByteArray &) { return QByteArray(); });
    QByteArray reply;
    {
        const ObexExchange::Operation operation;
        QVERIFY(!ObexExchange::Cancelled());
        QTimer::singleShot(200, [] { AbortRequested = true; });
        SendAndWait(kConnect, reply, 1000, QStringLiteral("connect"));
        QCOMPARE(ObexExchange::Last().end, End::Cancelled);
        QVERIFY(ObexExchange::Cancelled());
        // The AT engine clears AbortRequested at its next command; the
        // operation stays cancelled, and nothing more goes out.
        AbortRequested = false;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(SendAndWait(hex("810003"), reply, 5000, QStringLiteral("disconnect")), QStringLiteral("ERRORE"));
        QCOMPARE(ObexExchange::Last().end, End::Cancelled);
        // At once: far from the 5 s idle limit.
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    }
    QTest::qWait(50);
    QCOMPARE(link.obex.requests(), QList<QByteArray>{kConnect});
    // The next operation starts afresh.
    link.obex.setResponder({});
    {
        const ObexExchange::Operation operation;
        QVERIFY(!ObexExchange::Cancelled());
        SendAndWait(hex("810003"), reply, 500, QStringLiteral("disconnect"));
        QCOMPARE(reply, hex("A00003"));
    }
}

void tst_obex_exchange::longOperationOffersCancel()
{
    ObexFixture::reset(14);
    ObexFixture::ObexPhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    WaitWindow::resetForTests();
    link.obex.setResponder([](const QByteArray &) { return QByteArray(); });
    QByteArray reply;
    bool offeredEarly = true;
    bool offeredLater = false;
    {
        const ObexExchange::Operation operation;
        QTimer::singleShot(ObexExchange::OfferCancelAfterMs - 500, [&] { offeredEarly = WaitWindow::CancelOffered(); });
        QTimer::singleShot(ObexExchange::OfferCancelAfterMs + 300, [&] {
            offeredLater = WaitWindow::CancelOffered();
            WaitWindow::pAnnulla_Click();
        });
        SendAndWait(kConnect, reply, 1000, QStringLiteral("connect"));
        QCOMPARE(ObexExchange::Last().end, End::Cancelled);
    }
    QVERIFY(!offeredEarly);
    QVERIFY(offeredLater);
    // The window the operation showed goes with it.
    QVERIFY(!WaitWindow::IsShown());
}

void tst_obex_exchange::lateAnswerIsNeverTheNextResponse_data()
{
    LinkFixture::addKindRows();
}

void tst_obex_exchange::lateAnswerIsNeverTheNextResponse()
{
    // The phone stops for longer than the idle limit in the middle of its
    // response: the exchange ends with the first part, and the rest comes
    // after the next request was due. It is let pass and dropped; the next
    // request gets its own answer, and the session is no longer taken for
    // open.
    QFETCH(Kind, kind);
    ObexFixture::reset(14);
    ObexFixture::ObexPhoneOnLink link(kind);
    QVERIFY(link.open());
    ObexConnessoIrMC = true;
    link.obex.script({{kConnectResponse.left(4), 0}, {kConnectResponse.mid(4), 400}});
    QByteArray reply;
    SendAndWait(kConnect, reply, 150, QStringLiteral("connect"));
    QCOMPARE(ObexExchange::Last().end, End::Idle);
    QCOMPARE(reply, kConnectResponse.left(4));
    QVERIFY(!ObexConnessoIrMC);
    SendAndWait(hex("810003"), reply, 500, QStringLiteral("disconnect"));
    QCOMPARE(reply, hex("A00003"));
    QVERIFY(ObexFixture::logText().contains(QStringLiteral("late answer dropped (31 bytes)")));
}

void tst_obex_exchange::oneExchangeAtATime()
{
    ObexFixture::reset(14);
    ObexFixture::ObexPhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    link.obex.script({{hex("A0"), 0}, {hex("0003"), 200}});
    QString nestedResult;
    QByteArray nestedReply("stale");
    End nestedEnd = End::None;
    QTimer::singleShot(100, [&] {
        nestedResult = SendAndWait(hex("830003"), nestedReply, 150, QStringLiteral("nested"));
        nestedEnd = ObexExchange::Last().end;
    });
    QByteArray reply;
    SendAndWait(hex("810003"), reply, 500, QStringLiteral("outer"));
    QCOMPARE(nestedResult, QStringLiteral("ERRORE"));
    QCOMPARE(nestedEnd, End::Refused);
    QVERIFY(nestedReply.isEmpty());
    QCOMPARE(reply, hex("A00003"));
    QCOMPARE(link.obex.requests(), QList<QByteArray>{hex("810003")});
    QVERIFY(ObexRawMode);
    QVERIFY(LinkIdle);

    // Nor while an AT command waits for its reply.
    letTheLineDrain(link);
    link.obex.setActive(false);
    link.phone.setReplyDelay(300);
    QTimer::singleShot(100, [&] {
        nestedResult = SendAndWait(hex("830003"), nestedReply, 150, QStringLiteral("during AT"));
        nestedEnd = ObexExchange::Last().end;
    });
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT"), 30, true), QStringLiteral("\r\nOK\r\n")); // 30 ticks of 20 ms
    QCOMPARE(nestedResult, QStringLiteral("ERRORE"));
    QCOMPARE(nestedEnd, End::Refused);
    QCOMPARE(link.obex.requests().size(), 1);
}

QTEST_GUILESS_MAIN(tst_obex_exchange)
#include "tst_obex_exchange.moc"
