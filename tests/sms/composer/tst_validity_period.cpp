// The validity period of a composed message: every row of the relative
// format (minutes, hours, days, weeks) at and around its edges, half values
// rounded to the even period, and the values that have no period (not a
// number, negative, under the unit's first step, more than 720 minutes),
// which come back as "ERRORE" and are not sendable.

#include "sms/composer/validity_period.h"

#include <QTest>

using namespace SmsComposer;

// Two data-driven tests exercise a pair of functions: CalcolaValidita turns typed text and a unit
// index into a two-digit hex code or an error text, and IsSendableValidity judges the result. Qt
// Test runs each _data slot first and then calls the slot of the same name once per row, so rows
// share no state. The first test feeds the output of the one function into the other; the second
// gives the check strings directly, including malformed ones.
class tst_validity_period : public QObject
{
    Q_OBJECT

private slots:
    void period_data();
    void period();
    void sendable_data();
    void sendable();
};

void tst_validity_period::period_data()
{
    QTest::addColumn<QString>("value");
    // A plain int, so rows can also hold -1 or 4; the enum values need the int() cast because the
    // type of the streamed data must match the column.
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("expected");
    const int none = -1;
    // Empty text gives the maximum FF whatever the unit, while the blanks-only row below is an
    // error.
    QTest::newRow("empty") << QString() << int(Days) << "FF";
    QTest::newRow("empty, no unit") << QString() << none << "FF";
    QTest::newRow("5 minutes") << "5" << int(Minutes) << "00";
    QTest::newRow("7 minutes") << "7" << int(Minutes) << "00";
    // Minutes count whole steps of five, less one: 9.9 holds one full step, so 00 and not 01.
    QTest::newRow("9.9 minutes") << "9.9" << int(Minutes) << "00";
    QTest::newRow("30 minutes") << "30" << int(Minutes) << "05";
    QTest::newRow("720 minutes") << "720" << int(Minutes) << "8F";
    QTest::newRow("721 minutes") << "721" << int(Minutes) << "ERRORE";
    QTest::newRow("1 hour") << "1" << int(Hours) << "0B";
    QTest::newRow("12 hours") << "12" << int(Hours) << "8F";
    // Past 12 hours the step is half an hour: 143 + (13 - 12) * 2 = 145, hex 91.
    QTest::newRow("13 hours") << "13" << int(Hours) << "91";
    QTest::newRow("12.25 hours, half to even") << "12.25" << int(Hours) << "90";
    QTest::newRow("24 hours") << "24" << int(Hours) << "A7";
    QTest::newRow("25 hours") << "25" << int(Hours) << "FF";
    QTest::newRow("0 days") << "0" << int(Days) << "A6";
    QTest::newRow("1 day") << "1" << int(Days) << "A7";
    QTest::newRow("2 days") << "2" << int(Days) << "A8";
    QTest::newRow("2.5 days") << "2.5" << int(Days) << "A8";
    // Days are 166 + n: 169.5 goes to the even 170 (AA), while 168.5 above goes down to 168 (A8).
    QTest::newRow("3.5 days") << "3.5" << int(Days) << "AA";
    QTest::newRow("2,5 days with a comma") << "2,5" << int(Days) << "A8";
    QTest::newRow("30 days") << "30" << int(Days) << "C4";
    QTest::newRow("31 days") << "31" << int(Days) << "FF";
    QTest::newRow("0 weeks") << "0" << int(Weeks) << "A6";
    QTest::newRow("1 week") << "1" << int(Weeks) << "AD";
    // Up to four weeks are counted as days, 166 + 28 = 194 (C2); from five on it is 192 + weeks,
    // 197 (C5).
    QTest::newRow("4 weeks") << "4" << int(Weeks) << "C2";
    QTest::newRow("5 weeks") << "5" << int(Weeks) << "C5";
    QTest::newRow("63 weeks") << "63" << int(Weeks) << "FF";
    QTest::newRow("64 weeks") << "64" << int(Weeks) << "FF";
    QTest::newRow("no unit") << "5" << none << "FF";
    QTest::newRow("an index past the list") << "5" << 4 << "FF";
    QTest::newRow("blanks around the number") << " 30 " << int(Minutes) << "05";
    // Values without a period.
    QTest::newRow("not a number") << "abc" << int(Days) << "ERRORE";
    QTest::newRow("a number and letters") << "3d" << int(Days) << "ERRORE";
    QTest::newRow("blanks only") << "   " << int(Days) << "ERRORE";
    // The number is checked before the unit: bad text is an error even where a good number would
    // give FF.
    QTest::newRow("not a number, no unit") << "abc" << none << "ERRORE";
    QTest::newRow("negative days") << "-1" << int(Days) << "ERRORE";
    // Without the sign check, 166 - 3.5 would round to 162, a code that looks valid.
    QTest::newRow("negative weeks") << "-0.5" << int(Weeks) << "ERRORE";
    QTest::newRow("negative, no unit") << "-3" << none << "ERRORE";
    QTest::newRow("under 5 minutes") << "4" << int(Minutes) << "ERRORE";
    QTest::newRow("0 minutes") << "0" << int(Minutes) << "ERRORE";
    QTest::newRow("0 hours") << "0" << int(Hours) << "ERRORE";
    QTest::newRow("under a twelfth of an hour") << "0.05" << int(Hours) << "ERRORE";
    // 0.0834 * 12 is just over 1, so one whole five-minute step fits.
    QTest::newRow("a twelfth of an hour") << "0.0834" << int(Hours) << "00";
    QTest::newRow("too large to read") << "1e999" << int(Days) << "ERRORE";
    QTest::newRow("two points") << "1.2.3" << int(Days) << "ERRORE";
}

void tst_validity_period::period()
{
    QFETCH(QString, value);
    QFETCH(int, unit);
    QFETCH(QString, expected);
    const QString vp = CalcolaValidita(value, unit);
    QCOMPARE(vp, expected);
    // Ties both functions together: every code produced must be accepted, and the error text
    // refused.
    QCOMPARE(IsSendableValidity(vp), expected != InvalidValidity);
}

void tst_validity_period::sendable_data()
{
    QTest::addColumn<QString>("vp");
    QTest::addColumn<bool>("sendable");
    QTest::newRow("FF") << "FF" << true;
    QTest::newRow("00") << "00" << true;
    QTest::newRow("A7") << "A7" << true;
    QTest::newRow("ERRORE") << "ERRORE" << false;
    QTest::newRow("one digit") << "F" << false;
    // Exactly two upper-case hex digits pass, the form CalcolaValidita produces.
    QTest::newRow("lower case") << "a7" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("not hex") << "G1" << false;
}

void tst_validity_period::sendable()
{
    QFETCH(QString, vp);
    QFETCH(bool, sendable);
    QCOMPARE(IsSendableValidity(vp), sendable);
}

QTEST_GUILESS_MAIN(tst_validity_period)
#include "tst_validity_period.moc"
