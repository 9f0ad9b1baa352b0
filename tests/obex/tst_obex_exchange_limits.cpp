// The waits of an OBEX exchange that run to their limits, against the
// simulated phone over a pseudo-terminal: with nothing received the idle
// rule ends only 7.0 s after the call, although the raw time-out fired at
// 5 s; a response that keeps trickling ends when the raw time-out fires;
// on the length rule a response whose byte count never equals its length
// field ends at the raw time-out with what arrived.

#include "link/link_state.h"
#include "obex/obex_exchange.h"
#include "obex/obex_state.h"
#include "obex_fixture.h"
#include "hex_bytes.h"

#include <QTest>

using namespace ModuloMMC;
using LinkFixture::Kind;
using ObexExchange::End;

class tst_obex_exchange_limits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void nothingReceivedEndsAfterSevenSeconds();
    void tricklingResponseEndsAtTheRawTimeout();
    void lengthNeverMetEndsAtTheRawTimeout_data();
    void lengthNeverMetEndsAtTheRawTimeout();
};

void tst_obex_exchange_limits::init()
{
    ObexFixture::reset(14);
}

void tst_obex_exchange_limits::nothingReceivedEndsAfterSevenSeconds()
{
    ObexFixture::ObexPhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    link.obex.setResponder([](const QByteArray &) { return QByteArray(); });
    QByteArray reply;
    QCOMPARE(SendAndWait(hex("810003"), reply, 500, QStringLiteral("silence")), QString());
    QVERIFY(reply.isEmpty());
    QCOMPARE(ObexExchange::Last().end, End::Cap);
    // Not at the raw time-out of 5 s (which it logged), but at the cap
    // (seconds later would be another wait).
    const qint64 ms = ObexExchange::Last().elapsedMs;
    QVERIFY2(ms >= 7000 && ms < 10000, qPrintable(QString::number(ms)));
    QVERIFY(ObexFixture::logText().contains(QStringLiteral("......... timeout RAW")));
}

void tst_obex_exchange_limits::tricklingResponseEndsAtTheRawTimeout()
{
    ObexFixture::ObexPhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    QList<PhoneSim::Phone::Timed> parts;
    for (int i = 0; i < 70; ++i)
        parts.append({QByteArray(1, 'x'), i == 0 ? 0 : 100});
    link.obex.script(parts);
    QByteArray reply;
    SendAndWait(hex("830003"), reply, 1000, QStringLiteral("trickle"));
    QCOMPARE(ObexExchange::Last().end, End::RawTimeout);
    // At the raw time-out, before the 7 s cap; the trickle kept the wait
    // going (its bytes in), and was cut before its 70th byte.
    const qint64 ms = ObexExchange::Last().elapsedMs;
    QVERIFY2(ms >= 5000 && ms < ObexExchange::IdleRuleCapMs, qPrintable(QString::number(ms)));
    QVERIFY2(reply.size() >= 10 && reply.size() < 70, qPrintable(QString::number(reply.size())));
    link.phone.cutLine(); // the rest of the trickle is of no interest
}

void tst_obex_exchange_limits::lengthNeverMetEndsAtTheRawTimeout_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::newRow("shorter than its length") << hex("A0 0010 49 0004 AA");
    QTest::newRow("longer than its length") << hex("A0 0003 A0 0003");
}

void tst_obex_exchange_limits::lengthNeverMetEndsAtTheRawTimeout()
{
    QFETCH(QByteArray, response);
    ObexFixture::ObexPhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    ObexConnessoFB = true;
    link.obex.script({{response, 0}});
    QByteArray reply;
    SendAndWait(hex("830003"), reply, 150, QStringLiteral("length"));
    QCOMPARE(ObexExchange::Last().end, End::RawTimeout);
    // At the raw time-out, before the 7 s cap.
    const qint64 ms = ObexExchange::Last().elapsedMs;
    QVERIFY2(ms >= 5000 && ms < ObexExchange::IdleRuleCapMs, qPrintable(QString::number(ms)));
    QCOMPARE(reply, response);
    QVERIFY(LinkIdle);
}

QTEST_GUILESS_MAIN(tst_obex_exchange_limits)
#include "tst_obex_exchange_limits.moc"
