// The line probe's own rules: which lines are a probe's value, the ways a
// phone is probed, the values handed out and kept per port, and how long a
// probe is waited for.

#include "link/line_probe.h"

#include <QTest>

using namespace LineProbe;

class tst_line_probe : public QObject
{
    Q_OBJECT

private slots:
    void valueLines_data();
    void valueLines();
    void waysInTurn();
    void valuesSkipWhatMayStillBeAnswered();
    void mostOwedStopsNewValues();
    void reservationsSettleInOrder();
    void reservationsLapse();
    void failedConnectsNeverExhaustAPort();
    void deadline_data();
    void deadline();
};

void tst_line_probe::valueLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("value");
    QTest::newRow("first value") << "100" << 100;
    QTest::newRow("last value") << "254" << 254;
    QTest::newRow("past the values S10 takes") << "255" << -1;
    QTest::newRow("below the values") << "099" << -1;
    // A firmware revision, a count: one or two digits are never a probe's.
    QTest::newRow("two digits") << "31" << -1;
    QTest::newRow("two digits with a leading zero") << "031" << -1;
    QTest::newRow("one digit") << "7" << -1;
    QTest::newRow("four digits") << "0100" << -1;
    QTest::newRow("register form") << "+S7: 100" << -1;
    QTest::newRow("blank inside") << "1 0" << -1;
    QTest::newRow("letter") << "1a0" << -1;
    QTest::newRow("empty") << "" << -1;
}

void tst_line_probe::valueLines()
{
    QFETCH(QString, line);
    QFETCH(int, value);
    QCOMPARE(valueOf(line), value);
}

void tst_line_probe::waysInTurn()
{
    QCOMPARE(question(Way::S7, 123), QStringLiteral("ATS7=123S7?"));
    QCOMPARE(question(Way::S10, 254), QStringLiteral("ATS10=254S10?"));
    QCOMPARE(question(Way::Plain, 123), QStringLiteral("AT"));
    QCOMPARE(nextWay(Way::S7), std::optional<Way>(Way::S10));
    QCOMPARE(nextWay(Way::S10), std::optional<Way>(Way::Plain));
    QCOMPARE(nextWay(Way::Plain), std::nullopt);
}

void tst_line_probe::valuesSkipWhatMayStillBeAnswered()
{
    constexpr int Tick = 10;
    Values values;
    const QString port = QStringLiteral("serial:/dev/a");
    QCOMPARE(values.take(port, {}, 0, Tick), 100);
    QCOMPARE(values.take(port, {}, 0, Tick), 101);
    // Owed on this link, or reserved on its port: skipped.
    values.reserve(port, 103, 0);
    QCOMPARE(values.take(port, {102}, 0, Tick), 104);
    // Another port keeps its own reservations.
    QVERIFY(values.reserved(port, 103, 0, Tick));
    QVERIFY(!values.reserved(QStringLiteral("serial:/dev/b"), 103, 0, Tick));
    QCOMPARE(values.take(QStringLiteral("serial:/dev/b"), {}, 0, Tick), 105);
    // In turn, all the way round, every value three digits.
    for (int i = 0; i < ValueCount; ++i) {
        const int v = values.take(QStringLiteral("serial:/dev/c"), {}, 0, Tick);
        QVERIFY(v >= FirstValue && v <= LastValue);
        QCOMPARE(valueOf(QString::number(v)), v);
    }
}

void tst_line_probe::mostOwedStopsNewValues()
{
    Values values;
    QList<int> owed;
    for (int i = 0; i < MostOwed; ++i) {
        const int v = values.take(QStringLiteral("p"), owed, 0, 10);
        QVERIFY(v >= 0 && !owed.contains(v));
        owed.append(v);
    }
    QCOMPARE(values.take(QStringLiteral("p"), owed, 0, 10), -1);
}

void tst_line_probe::reservationsSettleInOrder()
{
    Values values;
    const QString port = QStringLiteral("p");
    for (int v : {110, 111, 112})
        values.reserve(port, v, 0);
    // The answer of the second: it and the first came (the phone answers in
    // order), the third may still come.
    QVERIFY(values.settle(port, 111));
    QVERIFY(!values.reserved(port, 110, 0, 10));
    QVERIFY(!values.reserved(port, 111, 0, 10));
    QVERIFY(values.reserved(port, 112, 0, 10));
    QVERIFY(!values.settle(port, 140));
    QVERIFY(values.anyReserved(port, 0, 10));
    QVERIFY(!values.anyReserved(QStringLiteral("q"), 0, 10));
    values.settleAll(port);
    QVERIFY(!values.reserved(port, 112, 0, 10));
    QVERIFY(!values.anyReserved(port, 0, 10));
}

void tst_line_probe::reservationsLapse()
{
    // A phone holds no answer through minutes of silence: a value reserved
    // is free again once that long has passed since the probe's write.
    constexpr int Tick = 10;
    const qint64 lapseMs = qint64(ReservationSeconds) * Tick;
    Values values;
    values.reserve(QStringLiteral("p"), 100, 1000);
    QVERIFY(values.reserved(QStringLiteral("p"), 100, 1000 + lapseMs - 1, Tick));
    QVERIFY(!values.reserved(QStringLiteral("p"), 100, 1000 + lapseMs, Tick));
    QVERIFY(values.anyReserved(QStringLiteral("p"), 1000 + lapseMs - 1, Tick));
    QVERIFY(!values.anyReserved(QStringLiteral("p"), 1000 + lapseMs, Tick));
    QCOMPARE(values.take(QStringLiteral("p"), {}, 1000 + lapseMs, Tick), 100);
}

void tst_line_probe::failedConnectsNeverExhaustAPort()
{
    // Connect after connect fails with its probes unanswered (three ways
    // each), seconds apart: a value is free at every attempt, on the same
    // port, however many there are.
    constexpr int Tick = 10;
    Values values;
    const QString port = QStringLiteral("serial:/dev/a");
    qint64 now = 0;
    for (int attempt = 0; attempt < 500; ++attempt) {
        for (int way = 0; way < 3; ++way) {
            const int v = values.take(port, {}, now, Tick);
            QVERIFY2(v >= 0, qPrintable(QStringLiteral("attempt %1: no value free").arg(attempt)));
            values.reserve(port, v, now);
            now += 6 * Tick;
        }
        now += 4 * Tick;
    }
}

void tst_line_probe::deadline_data()
{
    QTest::addColumn<qint64>("writeMs");
    QTest::addColumn<qint64>("commandsUntilMs");
    QTest::addColumn<qint64>("probesUntilMs");
    QTest::addColumn<qint64>("lateMs");
    QTest::addColumn<qint64>("deadlineMs");
    const qint64 own = qint64(OwnSeconds) * 100;
    QTest::newRow("its own limit from its write") << qint64(5000) << qint64(0) << qint64(0) << qint64(0) << 5000 + own;
    QTest::newRow("owed commands' limits already past") << qint64(5000) << qint64(4000) << qint64(0) << qint64(0) << 5000 + own;
    QTest::newRow("behind a command still within its limit")
        << qint64(5000) << qint64(65000) << qint64(0) << qint64(0) << 65000 + own;
    QTest::newRow("an earlier probe owed within this one's limit") << qint64(5000) << qint64(0) << qint64(5400) << qint64(0) << 5000 + own;
    // A phone 8 s late on every line: the probe before it was answered 8 s
    // after its write (and two ticks), and so may this one.
    QTest::newRow("an earlier probe answered 8 s late") << qint64(1200) << qint64(0) << qint64(0) << qint64(1000) << qint64(2200);
    QTest::newRow("an earlier probe answered in time") << qint64(1200) << qint64(0) << qint64(0) << qint64(300) << 1200 + own;
}

void tst_line_probe::deadline()
{
    QFETCH(qint64, writeMs);
    QFETCH(qint64, commandsUntilMs);
    QFETCH(qint64, probesUntilMs);
    QFETCH(qint64, lateMs);
    QFETCH(qint64, deadlineMs);
    QCOMPARE(LineProbe::deadlineMs(writeMs, commandsUntilMs, probesUntilMs, lateMs, 100), deadlineMs);
}

QTEST_GUILESS_MAIN(tst_line_probe)
#include "tst_line_probe.moc"
