// The repeat rules: what the reminder editor and the appointment editor
// compose from their choices per model, the labels, the slot form of a
// rule, the days a stored rule names, and a stored appointment rule read
// back into the editor's choices, with its until date read as the day it
// was written in a zone east and west of UTC.

#include "organiser_test_zone.h"

#include "core/string_table.h"
#include "organiser/repeat_rules.h"
#include "test_support.h"

#include <QTest>

using namespace RepeatRules;

namespace {

// Day numbers run from 0 for Monday to 6 for Sunday, so days({0, 3}) is Monday and Thursday. The
// set starts with no day chosen, which makes days({}) the "no day" case of the rows below.
WeekdaySet days(std::initializer_list<int> chosen)
{
    WeekdaySet set{};
    for (int day : chosen)
        set[size_t(day)] = true;
    return set;
}

// The day numbers 5 and 15 come back in the monthly rules below, as in "MD1 5 #0" and "MD1 15
// ...", so a change of date here means a change in those rows.
const QDate march5(2004, 3, 5);
const QDate march15(2004, 3, 15);

} // namespace

// Qt Test runs each private slot as a test, except init and the slots ending in _data, which fill
// the rows for the slot they are named after.
class TestRepeatRules : public QObject
{
    Q_OBJECT

private slots:
    // Runs again before every data row, not just once per function, so program state left by one
    // row is reset before the next.
    void init() { TestSupport::resetProgramState(); }

    void reminderRules_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<WeekdaySet>("chosen");
        QTest::addColumn<QString>("rule");
        QTest::newRow("single") << 10 << Single << days({}) << "";
        QTest::newRow("daily") << 10 << Daily << days({}) << "D1";
        QTest::newRow("yearly") << 16 << Yearly << days({}) << "Y1";
        // The same Monday and Thursday give three different rules: model 0 drops the days and gets
        // D7, model 10 names them after W1, and model 16 names them and adds the end field #0.
        QTest::newRow("D25 weekly") << 0 << Weekly << days({0, 3}) << "D7";
        QTest::newRow("C55 weekly Mon Thu") << 10 << Weekly << days({0, 3}) << "W1 MO TH";
        QTest::newRow("MC60 weekly Mon Thu") << 16 << Weekly << days({0, 3}) << "W1 MO TH #0";
        QTest::newRow("C55 weekly, no day") << 10 << Weekly << days({}) << "W1";
        QTest::newRow("MC60 weekly, no day") << 16 << Weekly << days({}) << "W1 #0";
        // The days go in backwards and come out from Monday on, since a set keeps no order of
        // choice.
        QTest::newRow("every day of the week") << 10 << Weekly << days({6, 5, 4, 3, 2, 1, 0}) << "W1 MO TU WE TH FR SA SU";
        // Model 10 leaves the day of the month out, while model 16 takes it from the date passed
        // in, here march5.
        QTest::newRow("C55 monthly") << 10 << Monthly << days({}) << "MD";
        QTest::newRow("MC60 monthly on the 5th") << 16 << Monthly << days({}) << "MD1 5 #0";
    }
    void reminderRules()
    {
        QFETCH(int, model);
        QFETCH(Kind, kind);
        QFETCH(WeekdaySet, chosen);
        QFETCH(QString, rule);
        QCOMPARE(reminderRule(kind, chosen, model, march5), rule);
    }

    void appointmentRules_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<WeekdaySet>("chosen");
        QTest::addColumn<End>("end");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("labelKey");
        QTest::newRow("daily forever") << Daily << days({}) << Forever << "" << "D1 #0" << 379;
        QTest::newRow("weekly 5 times") << Weekly << days({0, 3}) << Occurrences << "5" << "W1 MO TH #5" << 380;
        // The until date is written as midnight with a Z and is not shifted, so 31 December stays
        // 20041231.
        QTest::newRow("monthly until") << Monthly << days({}) << Until << "" << "MD1 15 20041231T000000Z" << 426;
        QTest::newRow("yearly forever") << Yearly << days({}) << Forever << "" << "YD1 #0" << 381;
        QTest::newRow("weekly, no day") << Weekly << days({}) << Forever << "" << "W1 #0" << 380;
        // Single wins over the other choices: the day, the end and even a count that is no number
        // are ignored, and the rule is empty.
        QTest::newRow("single, whatever the end") << Single << days({2}) << Occurrences << "abc" << "" << 382;
    }
    void appointmentRules()
    {
        QFETCH(Kind, kind);
        QFETCH(WeekdaySet, chosen);
        QFETCH(End, end);
        QFETCH(QString, count);
        QFETCH(QString, rule);
        QFETCH(int, labelKey);
        const QString composed = appointmentRule(kind, chosen, march15, end, count, QDate(2004, 12, 31));
        QCOMPARE(composed, rule);
        // The function needs its namespace here, because the fetched variable labelKey hides it.
        QCOMPARE(RepeatRules::labelKey(composed), labelKey);
        QCOMPARE(label(composed), Txt(labelKey));
    }

    void slotForm_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("sent");
        QTest::newRow("YD") << "YD" << "Y1";
        // Blanks are trimmed before the comparison, so "  W1 " becomes "W1" and then "D7". With
        // days after it, W1 passes unchanged.
        QTest::newRow("W1 between blanks") << "  W1 " << "D7";
        QTest::newRow("W1 with days") << "W1 MO TH" << "W1 MO TH";
        QTest::newRow("YD1 #0") << "YD1 #0" << "YD1 #0";
        QTest::newRow("D1") << " D1" << "D1";
    }
    void slotForm()
    {
        QFETCH(QString, rule);
        QFETCH(QString, sent);
        QCOMPARE(asSentToSlot(rule), sent);
    }

    void daysOfAStoredRule()
    {
        QCOMPARE(daysOf(QStringLiteral("W1 MO TH #5")), std::optional<WeekdaySet>(days({0, 3})));
        QCOMPARE(daysOf(QStringLiteral("W1 SU SA")), std::optional<WeekdaySet>(days({5, 6})));
        // An empty set and no set are different answers: "D7 #0" is a weekly rule that names no
        // day, whereas a bare "W1" or an empty rule gives no value at all.
        QCOMPARE(daysOf(QStringLiteral("D7 #0")), std::optional<WeekdaySet>(days({})));
        QVERIFY(!daysOf(QStringLiteral("W1")));
        QVERIFY(!daysOf(QString()));
        QCOMPARE(weekdayIndex(QDate(2004, 3, 15)), 0); // a Monday
        QCOMPARE(weekdayIndex(QDate(2004, 3, 21)), 6); // a Sunday
    }

    void kinds_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("D1") << "D1" << Daily;
        QTest::newRow("D7") << "D7 #0" << Weekly;
        QTest::newRow("W1") << "W1 MO" << Weekly;
        QTest::newRow("Y1") << "Y1" << Yearly;
        QTest::newRow("YD") << "YD1 #0" << Yearly;
        QTest::newRow("MD") << "MD1 5 #0" << Monthly;
        QTest::newRow("empty") << "" << Single;
        // An unknown rule is not an error here; it reads as Single, just like an empty one.
        QTest::newRow("unknown") << "M2 #0" << Single;
    }
    void kinds()
    {
        QFETCH(QString, rule);
        QFETCH(Kind, kind);
        QCOMPARE(kindOf(rule), kind);
    }

    void panelChoices()
    {
        PanelChoice c = panelChoiceOf(QStringLiteral("W1 MO TH #5"));
        QVERIFY(c.shown);
        QCOMPARE(c.kind, Weekly);
        QCOMPARE(c.end, std::optional<End>(Occurrences));
        QCOMPARE(c.count, QStringLiteral("5"));

        c = panelChoiceOf(QStringLiteral("D7 #0"));
        QCOMPARE(c.kind, Weekly);
        QCOMPARE(c.end, std::optional<End>(Forever));

        c = panelChoiceOf(QStringLiteral("D1")); // one field: the end option stays as it was
        QCOMPARE(c.kind, Daily);
        QVERIFY(!c.end);

        c = panelChoiceOf(QStringLiteral("W1 MO")); // the last word is a day
        QCOMPARE(c.end, std::optional<End>(Forever));

        c = panelChoiceOf(QStringLiteral("   "));
        QVERIFY(!c.shown);

        c = panelChoiceOf(QStringLiteral("M2 #5")); // not recognised: single, end left alone
        QVERIFY(c.shown);
        QCOMPARE(c.kind, Single);
        QVERIFY(!c.end);

        // Month 13 makes no date, so the end is still Until while the date itself is missing; a
        // caller has to test both.
        c = panelChoiceOf(QStringLiteral("MD1 15 20041331T000000Z")); // an until date that is none
        QCOMPARE(c.end, std::optional<End>(Until));
        QVERIFY(!c.until);
    }

    void untilDateReadAsWritten_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Europe/Rome") << QByteArray("Europe/Rome");
        QTest::newRow("America/New_York") << QByteArray("America/New_York");
        QTest::newRow("Pacific/Auckland") << QByteArray("Pacific/Auckland");
    }
    void untilDateReadAsWritten()
    {
        QFETCH(QByteArray, zone);
        TimeZoneScope scope(zone.constData());
        // Were the date handled as a moment in time, New York (UTC-5) would read 20041231T000000Z
        // as 30 December, 19:00, and Rome (UTC+1) would write its local midnight as 30 December,
        // 23:00Z.
        const QDate until(2004, 12, 31);
        const QString rule = appointmentRule(Monthly, {}, march15, Until, QString(), until);
        QCOMPARE(rule, QStringLiteral("MD1 15 20041231T000000Z"));
        const PanelChoice c = panelChoiceOf(rule);
        QCOMPARE(c.kind, Monthly);
        QCOMPARE(c.end, std::optional<End>(Until));
        QCOMPARE(c.until, std::optional<QDate>(until));
    }

    void endChecks()
    {
        // The count may run from 1 to 99, and blanks around it do not matter.
        for (const char *good : {"1", "99", " 5 "})
            QVERIFY2(validOccurrences(QString::fromLatin1(good)), good);
        for (const char *bad : {"0", "100", "abc", "", "-1", "2.5"})
            QVERIFY2(!validOccurrences(QString::fromLatin1(bad)), bad);
        // The second argument is the earliest date allowed, and an until date equal to it still
        // passes.
        QVERIFY(validUntil(QDate(2004, 12, 31), QDate(2004, 12, 31)));
        QVERIFY(!validUntil(QDate(2004, 12, 30), QDate(2004, 12, 31)));
    }
};

QTEST_GUILESS_MAIN(TestRepeatRules)
#include "tst_repeat_rules.moc"
