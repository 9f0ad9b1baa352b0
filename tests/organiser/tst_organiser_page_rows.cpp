// The organiser pages' rows without a window: the reminder list (slot,
// date, repeat label, category picture with the alarm), the lists of
// appointments, tasks and notes (dates, sort keys, pictures by state,
// category texts and tooltips), the summary counts and the status texts.

#include "core/string_table.h"
#include "organiser/organiser_items.h"
#include "organiser/organiser_page_rows.h"
#include "organiser_items_fixture.h"
#include "test_support.h"

#include <QTest>

using namespace OrganiserFixture;
using OrganiserPages::ListRow;

namespace {

// A moment for the pictures that depend on the clock.
const QDateTime Now(QDate(2005, 6, 1), QTime(12, 0));

// The pointer to member picks which QString column of the rows to collect, so one helper serves
// position, text, date, type and sortKey. The list keeps the row order, and comparing it with the
// expected list checks the number of rows as well as their contents.
QStringList texts(const QList<ListRow> &rows, QString ListRow::*field)
{
    QStringList out;
    for (const ListRow &r : rows)
        out << r.*field;
    return out;
}

} // namespace

// Each test fills the shared organiser table through the fixture, asks OrganiserPages for rows,
// pictures or texts, and compares plain strings and numbers. The functions whose pictures depend
// on the clock take the moment as an argument, so the results stay the same on whatever day the
// tests run.
class tst_organiser_page_rows : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. The table
    // outlives a single test, so without the reset the items of one test would show up in the rows
    // of the next.
    void init()
    {
        TestSupport::resetProgramState();
        OrganiserTable::resetForTests();
    }

    void reminderRowsListTextsAndRepeatLabels()
    {
        // The two middle items differ only in the repeat label. With no text but a label, an item
        // still gets a row, its text empty and its label trimmed from " Weekly " to "Weekly"; with
        // neither, it gets no row, so four items give three rows.
        OrganiserItem labelOnly = reminder(4, QString(), QStringLiteral("02/01/2005 08.15"));
        labelOnly.DescRicorrenza = QStringLiteral(" Weekly ");
        OrganiserItem nothing = reminder(6, QString(), QStringLiteral("02/01/2005 08.15"));
        nothing.DescRicorrenza.clear();
        fill({reminder(5, QStringLiteral("Dentist"), QStringLiteral("31/12/2004 14.30")), labelOnly, nothing,
              reminder(12, QStringLiteral("Call Bob"), QStringLiteral("02/01/2005 09.05"))});

        const QList<ListRow> rows = OrganiserPages::reminderRows();
        // Slot numbers are padded to two digits, 5 becoming "05", and the rows follow the table's
        // order, not the slot's: 05 stands before 04.
        QCOMPARE(texts(rows, &ListRow::position), (QStringList{"05", "04", "12"}));
        QCOMPARE(texts(rows, &ListRow::text), (QStringList{"Dentist", "", "Call Bob"}));
        QCOMPARE(texts(rows, &ListRow::date), (QStringList{"31/12/2004 14.30", "02/01/2005 08.15", "02/01/2005 09.05"}));
        QCOMPARE(texts(rows, &ListRow::type), (QStringList{"Single", "Weekly", "Single"}));
        // The key is the date as year, month, day, hour, minute and second, so comparing strings
        // gives time order. The shown dates would not: "31/12/2004" compares above "02/01/2005"
        // although it is earlier.
        QCOMPARE(texts(rows, &ListRow::sortKey), (QStringList{"20041231143000", "20050102081500", "20050102090500"}));
        // The element index, never the row's place.
        QCOMPARE(rows.at(2).index, 4);
        QCOMPARE(OrganiserPages::reminderStatusText(3), QStringLiteral("3 alarms"));
    }

    // With the alarm set, the category picks a picture from 30 to 33; with it off, the tested
    // categories give a number four higher, 30 becoming 34 and 33 becoming 37. Case does not
    // matter in the category, and an unknown one falls back to the memo's picture, 31.
    void reminderPictures_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<int>("picture");
        QTest::newRow("meeting") << "MEETING" << true << 30;
        QTest::newRow("memo") << "MISCELLANEOUS" << true << 31;
        QTest::newRow("call, any case") << "Phone Call" << true << 32;
        QTest::newRow("birthday") << "ANNIVERSARY" << true << 33;
        QTest::newRow("meeting, alarm off") << "MEETING" << false << 34;
        QTest::newRow("birthday, alarm off") << "ANNIVERSARY" << false << 37;
        QTest::newRow("unknown: a memo") << "HOLIDAY" << true << 31;
    }
    void reminderPictures()
    {
        QFETCH(QString, category);
        QFETCH(bool, alarm);
        QFETCH(int, picture);
        QCOMPARE(OrganiserPages::reminderPicture(reminder(1, u"x"_qs, u"01/01/2005 10.00"_qs, category, alarm)), picture);
    }

    void anAlarmNeverAssignedCountsAsSet()
    {
        // NUL characters are no blanks: the reminder side sees an alarm.
        OrganiserItem item = reminder(1, u"x"_qs, u"01/01/2005 10.00"_qs);
        item.Allarme = OrgDates::unassigned();
        QCOMPARE(OrganiserPages::reminderPicture(item), 31);
    }

    void appointmentRows()
    {
        // The repeat column shows the text of DescRicorrenza, not the rule in Ricorrenza. The
        // second item has no text of its own, so its row takes Sommario instead, and the task is
        // there to prove that other kinds are left out.
        OrganiserItem repeating = appointment(123, u"Gym"_qs, u"15/03/2004 14.30"_qs, u"15/03/2004 15.30"_qs, u"Memo"_qs);
        repeating.Ricorrenza = QStringLiteral("W1 MO #0");
        repeating.DescRicorrenza = QStringLiteral("Weekly");
        repeating.Allarme = repeating.Inizio;
        OrganiserItem summaryOnly = appointment(7, QString(), u"20/06/2005 09.00"_qs, u"20/06/2005 10.00"_qs, u"HOLIDAY"_qs);
        summaryOnly.Sommario = QStringLiteral("Summary only");
        fill({repeating, summaryOnly, task(2, u"Not listed"_qs)});

        const QList<ListRow> rows = OrganiserPages::itemRows(OrgKind::Event, Now);
        // Padding sets a minimum width only: 7 becomes "07", while 123 keeps its three digits.
        QCOMPARE(texts(rows, &ListRow::position), (QStringList{"123", "07"}));
        QCOMPARE(texts(rows, &ListRow::text), (QStringList{"Gym", "Summary only"}));
        QCOMPARE(texts(rows, &ListRow::date), (QStringList{"15/03/2004 14.30", "20/06/2005 09.00"}));
        QCOMPARE(texts(rows, &ListRow::type), (QStringList{"Weekly", "Single"}));
        QCOMPARE(texts(rows, &ListRow::sortKey), (QStringList{"20040315143000", "20050620090000"}));
        QCOMPARE(rows.at(0).typePicture, 128);
        QCOMPARE(rows.at(0).typeTip, QStringLiteral("Memo"));
        // A category of no known name: no picture, no tooltip.
        QCOMPARE(rows.at(1).typePicture, 0);
        QCOMPARE(rows.at(1).typeTip, QString());
        QCOMPARE(OrganiserPages::itemStatusText(OrgKind::Event, 2), QStringLiteral("Appointments: 2"));
    }

    // Against Now, noon on 1 June 2005, an alarm still ahead gives 107, a past one whose repeat
    // still runs gives 108, and all else gives 109. A repeat ending on 31 December 2004 is over,
    // one ending on 31 December 2005 is not. A rule with a count, #5 or #0, has no end date to
    // compare and is taken as still running.
    void appointmentPictures_data()
    {
        QTest::addColumn<QString>("alarm");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("picture");
        QTest::newRow("no alarm: no longer due") << "" << "" << 109;
        QTest::newRow("alarm to come") << "02/06/2005 08.00" << "" << 107;
        QTest::newRow("alarm past, no repeat") << "31/05/2005 08.00" << "" << 109;
        QTest::newRow("alarm past, repeat ended") << "01/01/2004 08.00" << "D1 20041231T235900" << 109;
        QTest::newRow("alarm past, repeat to end later") << "01/01/2004 08.00" << "D1 20051231T235900" << 108;
        QTest::newRow("alarm past, repeat by count") << "01/01/2004 08.00" << "D1 #5" << 108;
        QTest::newRow("alarm past, repeat forever") << "01/01/2004 08.00" << "W1 MO #0" << 108;
    }
    void appointmentPictures()
    {
        QFETCH(QString, alarm);
        QFETCH(QString, rule);
        QFETCH(int, picture);
        OrganiserItem item = appointment(1, u"x"_qs, u"01/01/2004 08.00"_qs, u"01/01/2004 09.00"_qs);
        // An empty column stands for an item with no alarm, which is set as noDate() rather than
        // parsed from an empty string.
        item.Allarme = alarm.isEmpty() ? OrgDates::noDate() : at(alarm);
        item.Ricorrenza = rule;
        QCOMPARE(OrganiserPages::itemPicture(item, Now), picture);
    }

    void taskRows()
    {
        OrganiserItem birthday = task(3, u"Anna"_qs, u"10/06/2005 08.00"_qs, u"Birthday"_qs);
        OrganiserItem noCategory = task(4, u"Plain"_qs, u"20/05/2005 08.00"_qs, QString());
        fill({task(1, u"Someday"_qs), birthday, noCategory});

        const QList<ListRow> rows = OrganiserPages::itemRows(OrgKind::Todo, Now);
        QCOMPARE(texts(rows, &ListRow::date), (QStringList{"-", "10/06/2005 08.00", "20/05/2005 08.00"}));
        // Without a due date the key "9" sorts above every stamp, latest first.
        QCOMPARE(texts(rows, &ListRow::sortKey), (QStringList{"9", "20050610080000", "20050520080000"}));
        // Strings compare character by character, so '9' against '2' settles it at once and the
        // length of the stamp plays no part.
        QVERIFY(QStringLiteral("9") > QStringLiteral("20991231235900"));
        QCOMPARE(texts(rows, &ListRow::type), (QStringList{"Memo", "Birthday", ""}));
        QCOMPARE(rows.at(1).typePicture, 132);
        QCOMPARE(rows.at(2).typePicture, 0);
    }

    // Completion outranks the due date: the same date, 31/05/2005, gives 112 while the task is
    // open and 111 once it is completed. A task without a due date is never overdue.
    void taskPictures_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("picture");
        QTest::newRow("open, no due date") << "" << "ACCEPTED" << 110;
        QTest::newRow("open, due later") << "02/06/2005 08.00" << "ACCEPTED" << 110;
        QTest::newRow("overdue") << "31/05/2005 08.00" << "ACCEPTED" << 112;
        QTest::newRow("completed, even overdue") << "31/05/2005 08.00" << "COMPLETED" << 111;
    }
    void taskPictures()
    {
        QFETCH(QString, due);
        QFETCH(QString, state);
        QFETCH(int, picture);
        OrganiserItem item = task(1, u"x"_qs, due);
        item.Stato = state;
        QCOMPARE(OrganiserPages::itemPicture(item, Now), picture);
    }

    void noteRows()
    {
        // The flag makes the first note confidential, which shows both in the type column and in
        // the picture, 114 instead of 113. The type column has no picture of its own for it.
        fill({note(1, u"Line one\r\nLine two"_qs, u"01/06/2005 10.00"_qs, true), note(2, u"Public"_qs, u"02/06/2005 11.30"_qs)});
        const QList<ListRow> rows = OrganiserPages::itemRows(OrgKind::Note, Now);
        // The line feed becomes a blank; the carriage return stays.
        QCOMPARE(texts(rows, &ListRow::text), (QStringList{"Line one\r Line two", "Public"}));
        QCOMPARE(texts(rows, &ListRow::date), (QStringList{"01/06/2005 10.00", "02/06/2005 11.30"}));
        QCOMPARE(texts(rows, &ListRow::type), (QStringList{"Confidential", ""}));
        QCOMPARE(rows.at(0).picture, 114);
        QCOMPARE(rows.at(1).picture, 113);
        QCOMPARE(rows.at(0).typePicture, 0);
        // The count is the caller's: the text says 0 although two notes are in the table.
        QCOMPARE(OrganiserPages::itemStatusText(OrgKind::Note, 0), QStringLiteral("Notes: 0"));
    }

    void allKindsListedByTheTaskRules()
    {
        // Both items carry a date, yet the rows show "-", because the task rules look at the due
        // date and neither item has one.
        fill({appointment(1, u"Meet"_qs, u"01/06/2005 10.00"_qs, u"01/06/2005 11.00"_qs), note(2, u"N"_qs, u"01/06/2005 10.00"_qs)});
        const QList<ListRow> rows = OrganiserPages::itemRows(OrgKind::All, Now);
        // The empty placeholder has no row; both items do, as tasks.
        QCOMPARE(texts(rows, &ListRow::text), (QStringList{"Meet", "N"}));
        QCOMPARE(texts(rows, &ListRow::date), (QStringList{"-", "-"}));
        QCOMPARE(OrganiserPages::nodeOfKind(OrgKind::All), QStringLiteral("ORG_ATT"));
        QCOMPARE(OrganiserPages::kindName(OrgKind::All), QStringLiteral("Tasks"));
    }

    void summaryCounts()
    {
        fill({appointment(1, u"a"_qs, u"01/06/2005 10.00"_qs, u"01/06/2005 11.00"_qs), task(2, u"t"_qs), task(3, u"u"_qs)});
        const QList<OrganiserPages::SummaryRow> rows = OrganiserPages::summaryRows();
        // A kind with no items keeps its row, so the notes are listed with "0". The counts are
        // texts, ready to show.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).kind, OrgKind::Event);
        QCOMPARE(rows.at(0).label, QStringLiteral("Appointments"));
        QCOMPARE(rows.at(0).picture, 104);
        QCOMPARE(rows.at(0).count, QStringLiteral("1"));
        QCOMPARE(rows.at(1).count, QStringLiteral("2"));
        QCOMPARE(rows.at(2).label, QStringLiteral("Notes"));
        QCOMPARE(rows.at(2).count, QStringLiteral("0"));
    }
};

// The guiless main creates no GUI application, so the code tested here must not need widgets or
// pixmaps; pictures are compared by number only.
QTEST_GUILESS_MAIN(tst_organiser_page_rows)
#include "tst_organiser_page_rows.moc"
