// The character set the line is in, and the switch each command needs
// before it: known from the answers of AT+CSCS=, GSM for every command
// outside a scope that declares another set; an unanswered switch leaves
// the set unknown. (A refused one is asked about on the line: the engine's
// tests against the simulated phone.)

#include "link/line_charset.h"

#include <QTest>

#include <optional>

using LineCharset::Set;

namespace {

AtReply replyOf(AtOutcome outcome, bool notSent = false)
{
    AtReply reply;
    reply.outcome = outcome;
    reply.notSent = notSent;
    return reply;
}

} // namespace

class tst_line_charset : public QObject
{
    Q_OBJECT

private slots:
    void init() { LineCharset::resetForTests(); }

    // After the switch `before` ended as `outcome`: what goes before
    // `command`, outside any scope and inside a UCS2 one.
    void switchBeforeACommand_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("notSent");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("outside");
        QTest::addColumn<QString>("inUcs2");
        const QString gsm = QStringLiteral("AT+CSCS=\"GSM\"");
        const QString ucs2 = QStringLiteral("AT+CSCS=\"UCS2\"");
        const int ok = int(AtOutcome::Ok);
        QTest::newRow("start") << QString() << ok << false << "AT+CSCA?" << QString() << ucs2;
        QTest::newRow("in UCS2") << ucs2 << ok << false << "AT+CSCA?" << gsm << QString();
        QTest::newRow("in UCS2, lower case") << "at+cscs=\"ucs2\"" << ok << false << "ATD*123#;" << gsm << QString();
        QTest::newRow("back in GSM") << gsm << ok << false << "AT+COPN" << QString() << ucs2;
        QTest::newRow("switch unanswered") << ucs2 << int(AtOutcome::Timeout) << false << "AT+CPBR=1" << gsm << ucs2;
        QTest::newRow("switch cancelled") << ucs2 << int(AtOutcome::Cancelled) << false << "AT+CPBR=1" << gsm << ucs2;
        QTest::newRow("switch never sent") << gsm << int(AtOutcome::Timeout) << true << "AT+CSCA?" << QString() << ucs2;
        QTest::newRow("link closed before it") << ucs2 << int(AtOutcome::NotOpen) << false << "AT+CSCA?" << QString() << ucs2;
        QTest::newRow("a set of the phone's own") << "AT+CSCS=\"IRA\"" << ok << false << "AT+CSCA?" << gsm << ucs2;
        QTest::newRow("the question of the sets") << "AT+CSCS=?" << int(AtOutcome::Error) << false << "AT+CSCA?" << QString() << ucs2;
        // What never depends on it: the sets themselves, data after a
        // prompt, the escape to commands.
        QTest::newRow("a switch itself") << ucs2 << ok << false << "AT+CSCS=\"GSM\"" << QString() << QString();
        QTest::newRow("the sets asked") << ucs2 << ok << false << "AT+CSCS?" << QString() << QString();
        QTest::newRow("data") << ucs2 << ok << false << QStringLiteral("0011000B91\x1A") << QString() << QString();
        QTest::newRow("escape") << ucs2 << ok << false << "+++" << QString() << QString();
    }

    void switchBeforeACommand()
    {
        QFETCH(QString, before);
        QFETCH(int, outcome);
        QFETCH(bool, notSent);
        QFETCH(QString, command);
        QFETCH(QString, outside);
        QFETCH(QString, inUcs2);
        if (!before.isEmpty())
            LineCharset::answered(before, replyOf(AtOutcome(outcome), notSent), {});
        QCOMPARE(LineCharset::switchBefore(command).value_or(QString()), outside);
        {
            const LineCharset::WrittenIn scope(Set::Ucs2);
            QCOMPARE(LineCharset::switchBefore(command).value_or(QString()), inUcs2);
        }
        QCOMPARE(LineCharset::switchBefore(command).value_or(QString()), outside);
    }

    // The answer to AT+CSCS? names the set the line is in, in whatever case
    // and quoting the phone gives it; an answer that names none leaves it
    // unknown.
    void questionNamesTheSet_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("outside");
        QTest::addColumn<QString>("inUcs2");
        const QString gsm = QStringLiteral("AT+CSCS=\"GSM\"");
        const QString ucs2 = QStringLiteral("AT+CSCS=\"UCS2\"");
        const int ok = int(AtOutcome::Ok);
        QTest::newRow("GSM") << QStringList{"+CSCS: \"GSM\""} << ok << QString() << ucs2;
        QTest::newRow("UCS2") << QStringList{"+CSCS: \"UCS2\""} << ok << gsm << QString();
        QTest::newRow("lower case, unquoted") << QStringList{"+cscs: ucs2"} << ok << gsm << QString();
        QTest::newRow("IRA") << QStringList{"+CSCS: \"IRA\""} << ok << gsm << ucs2;
        QTest::newRow("no set named") << QStringList{"+CSCS: \"\""} << ok << gsm << ucs2;
        QTest::newRow("another line") << QStringList{"+CSQ: 15,99"} << ok << gsm << ucs2;
        QTest::newRow("unanswered") << QStringList{} << int(AtOutcome::Timeout) << gsm << ucs2;
    }

    void questionNamesTheSet()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, outcome);
        QFETCH(QString, outside);
        QFETCH(QString, inUcs2);
        AtReply reply = replyOf(AtOutcome(outcome));
        reply.lines = lines;
        LineCharset::answered(LineCharset::Question, reply, {});
        QCOMPARE(LineCharset::switchBefore(u"AT+CSCA?").value_or(QString()), outside);
        const LineCharset::WrittenIn scope(Set::Ucs2);
        QCOMPARE(LineCharset::switchBefore(u"AT+CSCA?").value_or(QString()), inUcs2);
    }

    // Scopes nest: the innermost counts, and the outer one is back at its end.
    void scopesNest()
    {
        LineCharset::answered(u"AT+CSCS=\"UCS2\"", replyOf(AtOutcome::Ok), {});
        const LineCharset::WrittenIn outer(Set::Ucs2);
        QVERIFY(!LineCharset::switchBefore(u"AT+CPBR=1"));
        {
            const LineCharset::WrittenIn inner(Set::Gsm);
            QCOMPARE(LineCharset::switchBefore(u"AT+CPBR=1"), std::optional<QString>(QStringLiteral("AT+CSCS=\"GSM\"")));
        }
        QVERIFY(!LineCharset::switchBefore(u"AT+CPBR=1"));
    }
};

QTEST_GUILESS_MAIN(tst_line_charset)
#include "tst_line_charset.moc"
