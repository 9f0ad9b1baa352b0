/*
 * Checks how Modulo1 turns stamps, validity codes and ISO times into displayed text and local
 * stamps, and how it decides whether a moment has passed or an organizer item is still due. Most
 * tests are table driven: a _data slot fills the rows and its twin compares one conversion per
 * row. Expected clock times are worked out for Rome, and expected words come from the string
 * table's English default. Tests that change the interface language or the TZ variable put them
 * back before comparing, because a failed comparison leaves the function at once.
 */
#include "codecs/org_date_time.h"
#include "core/interface_language.h"
#include "core/string_table.h"
#include "core/time_stamps.h"

#include <QTest>
#include <QTimeZone>

// The tests run in Europe/Rome: UTC+1 in winter, UTC+2 in summer.
namespace {

// Builds a moment in the system's own time zone, so its UTC value depends on the zone the process
// runs in.
QDateTime local(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

// Holds just an alarm and a repeat rule, under the member names that the one-argument form of
// IsOrgItemDue looks for.
struct Item
{
    OrgDateTime Allarme;
    QString Ricorrenza;
};

} // namespace

class TestTimeStamps : public QObject
{
    Q_OBJECT
private slots:
    void init() { StringTable::resetForTests(); }

    void formatStamp_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        // The digits are year, month, day, hour, minute and second, two each, then a two-digit
        // zone. Seconds and zone are not shown.
        QTest::newRow("service-centre stamp") << "05123123590004" << "31/12/05 23.59";
        QTest::newRow("stamp padded with blanks") << " 05123123590004 " << "31/12/05 23.59";
        // Up to 143 the rows fit (value + 1) * 5 minutes: 0 gives 5, 17 gives 90 and 143 gives
        // 720, which is 12 hours.
        QTest::newRow("validity 0 is 5 minutes") << "0" << "5 mins";
        // Sixty minutes still reads in minutes; hours appear from the next step, 65 minutes, on.
        QTest::newRow("validity 11 is 60 minutes") << "11" << "60 mins";
        QTest::newRow("validity 12") << "12" << "1 hours 5 mins";
        QTest::newRow("validity 17 is 90 minutes") << "17" << "1 hours 30 mins";
        QTest::newRow("validity 23 is two hours") << "23" << "2 hours";
        QTest::newRow("validity 143 is 12 hours") << "143" << "12 hours";
        // From 144 to 167 each step adds half an hour to 12 hours: 167 is 24 steps, so 12 + 12 =
        // 24 hours.
        QTest::newRow("validity 144 is 12.5 hours") << "144" << "12.5 hours";
        QTest::newRow("validity 167 in a blank-filled field") << "167           " << "24 hours";
        // From 168 to 196 the rows fit value - 166 in days: 168 gives 2 and 196 gives 30.
        QTest::newRow("validity 168 is 2 days") << "168" << "2 days";
        QTest::newRow("validity 170") << "170" << "4 days";
        QTest::newRow("validity 196 is 30 days") << "196" << "30 days";
        // From 197 to 255 the rows fit value - 192 in weeks: 197 gives 5 and 255 gives 63.
        QTest::newRow("validity 197 is 5 weeks") << "197" << "5 weeks";
        QTest::newRow("validity 200") << "200" << "8 weeks";
        QTest::newRow("validity 255 is 63 weeks") << "255" << "63 weeks";
        QTest::newRow("256 is out of range") << "256" << "Unknown";
        QTest::newRow("negative") << "-1" << "Unknown";
        QTest::newRow("empty field") << "" << "Unknown";
        QTest::newRow("blank field") << "              " << "Unknown";
        QTest::newRow("no number") << "abc" << "Unknown";
        // One digit short of the 14 a stamp needs, and far above 255 if read as a validity.
        QTest::newRow("13 digits is not a stamp") << "0512312359000" << "Unknown";
    }
    void formatStamp()
    {
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QCOMPARE(Modulo1::FormatStamp(field), shown);
    }

    void validityFollowsTheLanguage()
    {
        // ValidityPeriodText takes no language, so LangBase chooses the words. Code 170 is 170 -
        // 166 = 4 days.
        LangBase = StringTable::BaseOf(StringTable::Italian);
        QCOMPARE(Modulo1::ValidityPeriodText(u"170"),
                 QStringLiteral("4") + StringTable::Text(376, StringTable::Italian));
        QCOMPARE(Modulo1::ValidityPeriodText(u""), StringTable::Text(372, StringTable::Italian));
        // Numbers as the language writes them, whatever the system's locale.
        InterfaceLanguage::Apply(StringTable::Italian);
        // The result is kept and English applied again before comparing, so a failure here does
        // not leave Italian number formatting on for later tests.
        const QString halfHours = Modulo1::ValidityPeriodText(u"144");
        InterfaceLanguage::Apply(StringTable::English);
        QCOMPARE(halfHours, QStringLiteral("12,5") + StringTable::Text(373, StringTable::Italian));
    }

    void expandYear_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("1999") << "991231235900" << "19991231235900";
        QTest::newRow("2005") << "051231235900" << "20051231235900";
        // Twelve digits are kept after the century, so the result is 14 long and the trailing
        // zone, 04, falls away.
        QTest::newRow("time zone dropped") << "05123123590004" << "20051231235900";
        // 85 becomes 2085 while 99 becomes 1999, so the turn between the centuries lies somewhere
        // after 85.
        QTest::newRow("1980s read as 20xx") << "851231235900" << "20851231235900";
        QTest::newRow("empty") << "" << "20";
    }
    void expandYear()
    {
        QFETCH(QString, stamp);
        QFETCH(QString, expanded);
        QCOMPARE(Modulo1::ExpandYear(stamp), expanded);
    }

    void localStampOf_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("stamp");
        // Moments are given in UTC, so the digits expected below show the shift to local time.
        const auto utc = [](int y, int mo, int d, int h, int mi, int s, int ms = 0) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
        };
        // Rome is an hour ahead: 10:20:30 becomes 11:20:30, and a fixed "00" follows the twelve
        // digits.
        QTest::newRow("winter") << utc(2024, 1, 15, 10, 20, 30) << "24011511203000";
        QTest::newRow("summer") << utc(2024, 7, 15, 10, 20, 30) << "24071512203000";
        QTest::newRow("last second before the clocks go forward") << utc(2024, 3, 31, 0, 59, 59) << "24033101595900";
        QTest::newRow("the clocks gone forward") << utc(2024, 3, 31, 1, 0, 0) << "24033103000000";
        // 00:30 UTC plus two hours and, in the next row, 01:30 UTC plus one hour both read 02:30.
        // The two moments share a stamp, so a stamp from that hour cannot be turned back into one
        // certain moment.
        QTest::newRow("half past two, summer time") << utc(2024, 10, 27, 0, 30, 0) << "24102702300000";
        QTest::newRow("half past two again, winter time") << utc(2024, 10, 27, 1, 30, 0) << "24102702300000";
        QTest::newRow("new year 2000 in Rome") << utc(1999, 12, 31, 23, 30, 0) << "00010100300000";
        // The moment is -500 ms from the epoch. Its seconds must round down to -1, giving 00:59:59
        // in Rome; cutting toward zero would give 01:00:00.
        QTest::newRow("half a second before 1970") << utc(1969, 12, 31, 23, 59, 59, 500) << "70010100595900";
        QTest::newRow("given in local time") << local(2024, 7, 15, 12, 20, 30) << "24071512203000";
        // An invalid moment contributes no digits, which leaves the closing "00" alone.
        QTest::newRow("no time") << QDateTime() << "00";
    }
    void localStampOf()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, stamp);
        QCOMPARE(Modulo1::LocalStampOf(moment), stamp);
        // Cross-checks the result against Qt's own conversion to local time followed by StampOf,
        // so the two routes must agree on every row.
        QCOMPARE(Modulo1::LocalStampOf(moment), Modulo1::StampOf(moment.toLocalTime()));
    }
    void localStampFollowsAChangedZone()
    {
        // qgetenv returns a null array when TZ is not set, which the restore below tells apart
        // from a value that is set but empty.
        const QByteArray rome = qgetenv("TZ");
        const QDateTime moment(QDate(2024, 1, 15), QTime(10, 20, 30), QTimeZone::utc());
        QCOMPARE(Modulo1::LocalStampOf(moment), QStringLiteral("24011511203000"));
        qputenv("TZ", "Asia/Tokyo");
        // Only stored here: TZ is restored before the comparison, since a failing QCOMPARE would
        // return and leave the process on Tokyo time.
        const QString tokyo = Modulo1::LocalStampOf(moment);
        if (rome.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", rome);
        // Tokyo is nine hours ahead of UTC: 10:20:30 becomes 19:20:30.
        QCOMPARE(tokyo, QStringLiteral("24011519203000"));
        // Asked again after the switch back, so an offset remembered from the Tokyo call would
        // show up here.
        QCOMPARE(Modulo1::LocalStampOf(moment), QStringLiteral("24011511203000"));
    }

    void isoToDateRec_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("ora");
        QTest::addColumn<QString>("stamp");
        // Without a closing Z the time is taken as local and its digits pass through unshifted.
        QTest::newRow("local time") << "20051231T235900" << "31/12/2005" << "23.59:00" << "20051231235900";
        QTest::newRow("UTC in winter, next year locally")
            << "20051231T235900Z" << "01/01/2006" << "00.59:00" << "20060101005900";
        QTest::newRow("UTC in summer is two hours behind")
            << "20050701T120000Z" << "01/07/2005" << "14.00:00" << "20050701140000";
        QTest::newRow("UTC just before the spring change")
            << "20050327T005959Z" << "27/03/2005" << "01.59:59" << "20050327015959";
        QTest::newRow("UTC at the spring change")
            << "20050327T010000Z" << "27/03/2005" << "03.00:00" << "20050327030000";
        QTest::newRow("UTC just before the autumn change")
            << "20051030T005959Z" << "30/10/2005" << "02.59:59" << "20051030025959";
        // One second after the row above, the local clock falls from 02:59:59 to 02:00:00, so the
        // later moment gets the smaller stamp.
        QTest::newRow("UTC at the autumn change")
            << "20051030T010000Z" << "30/10/2005" << "02.00:00" << "20051030020000";
    }
    void isoToDateRec()
    {
        QFETCH(QString, iso);
        QFETCH(QString, data);
        QFETCH(QString, ora);
        QFETCH(QString, stamp);
        const OrgDateTime rec = Modulo1::IsoToDateRec(iso);
        QCOMPARE(rec.Data, data);
        QCOMPARE(rec.Ora, ora);
        QCOMPARE(rec.Stamp, stamp);
    }

    void orgDateTimeKeepsItsWidths()
    {
        OrgDateTime rec;
        QCOMPARE(rec.Stamp, QString(14, u' '));
        QVERIFY(!rec.isSet());
        // Shorter values are padded with blanks and longer ones cut: the date is filled to 10, the
        // time loses ":99" to fit 8, and the stamp is filled to 14.
        rec.set(u"1/1/2005", u"10.00:00:99", u"2005");
        QCOMPARE(rec.Data, QStringLiteral("1/1/2005  "));
        QCOMPARE(rec.Ora, QStringLiteral("10.00:00"));
        QCOMPARE(rec.Stamp, QStringLiteral("2005          "));
        QVERIFY(rec.isSet());
        // Bad input never breaks the record's shape.
        const OrgDateTime bad = Modulo1::IsoToDateRec(u"x");
        QCOMPARE(bad.Data.size(), 10);
        QCOMPARE(bad.Ora.size(), 8);
        QCOMPARE(bad.Stamp.size(), 14);
    }

    void isStampPast_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<bool>("past");
        // Now is 15 June 2005, 12:00:00 local (10:00:00 UTC).
        QTest::newRow("one second before") << "20050615115959" << true;
        // The comparison is strict: a stamp equal to now has not passed yet.
        QTest::newRow("the same second") << "20050615120000" << false;
        QTest::newRow("one second after, with T") << "20050615T120001" << false;
        // In June 09:59:59 UTC is 11:59:59 in Rome, one second before now. Ignoring the Z would
        // still say past here, but the next row, 12:00:01 local, would then come out wrong.
        QTest::newRow("UTC before") << "20050615T095959Z" << true;
        QTest::newRow("UTC after") << "20050615T100001Z" << false;
        QTest::newRow("winter date") << "20050115T120000" << true;
        QTest::newRow("next year") << "20060101000000" << false;
    }
    void isStampPast()
    {
        QFETCH(QString, stamp);
        QFETCH(bool, past);
        QCOMPARE(Modulo1::IsStampPast(stamp, local(2005, 6, 15, 12, 0, 0)), past);
    }

    // Leaves out the second argument, so the real clock is used; the two years lie far enough
    // apart to hold whenever the test runs.
    void isStampPastByTheClock()
    {
        QVERIFY(Modulo1::IsStampPast(u"20000101000000"));
        QVERIFY(!Modulo1::IsStampPast(u"29991231T235959"));
    }

    void isOrgItemDue_data()
    {
        QTest::addColumn<QString>("alarm");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("due");
        // Now is 15 June 2005, 12:00:00 local.
        QTest::newRow("no alarm") << "" << "" << false;
        // Without an alarm the rule is not enough: even an endless repeat is not due.
        QTest::newRow("no alarm with a rule") << "" << "D1 #0" << false;
        QTest::newRow("alarm to come") << "20050616090000" << "" << true;
        QTest::newRow("alarm passed") << "20050614090000" << "" << false;
        QTest::newRow("blank rule") << "20050614090000" << "   " << false;
        QTest::newRow("repeats without end") << "20050101090000" << "D1 #0" << true;
        QTest::newRow("repeats a number of times") << "20050101090000" << "W1 MO #5" << true;
        // The last word of the rule is read as its end date; while that lies ahead, an alarm
        // already passed still counts as due.
        QTest::newRow("end to come") << "20050101090000" << "W1 MO 20051231T235900" << true;
        QTest::newRow("end passed") << "20050101090000" << "W1 MO 20050601T000000" << false;
        QTest::newRow("end passed in UTC") << "20050101090000" << "D1 20050615T095959Z" << false;
        // With no blank before it, the date is not taken as an end. The item is due although 1
        // June has passed.
        QTest::newRow("rule without a blank") << "20050101090000" << "20050601T000000" << true;
        // Seven digits are too few for a date, so the rule is treated as having no end.
        QTest::newRow("last word too short") << "20050101090000" << "D1 2005060" << true;
        // The blanks at the end must be dropped before the last word is sought, or the end date
        // would be missed and the item reported as due.
        QTest::newRow("trailing blanks") << "20050101090000" << "D1 20050601T000000  " << false;
    }
    void isOrgItemDue()
    {
        QFETCH(QString, alarm);
        QFETCH(QString, rule);
        QFETCH(bool, due);
        const QDateTime now = local(2005, 6, 15, 12, 0, 0);
        Item item;
        // Only the stamp is filled in; date and time stay blank, so the answer has to come from
        // the stamp.
        item.Allarme.set(u"", u"", alarm);
        item.Ricorrenza = rule;
        QCOMPARE(Modulo1::IsOrgItemDue(item.Allarme, item.Ricorrenza, now), due);
        // Item is local to this file, so this overload has to be generic and read the members by
        // name; it must agree with the call above.
        QCOMPARE(Modulo1::IsOrgItemDue(item, now), due);
    }
};

QTEST_GUILESS_MAIN(TestTimeStamps)
#include "tst_time_stamps.moc"
