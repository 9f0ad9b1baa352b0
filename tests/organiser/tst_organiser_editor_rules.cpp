// The organiser editors' and commands' rules without a window: the
// reminder editor's text limit per model and what the edit command gives
// it; the appointment editor's four checks in order and what OK writes;
// the task editor's alarm check, completion and priority rules; the note
// editor's limit, labels and dates read back; and the new item's position,
// the full table and the editors' Tag.

#include "core/model_tables.h"
#include "core/string_table.h"
#include "organiser/appointment_editor_rules.h"
#include "organiser/note_editor_rules.h"
#include "organiser/organiser_item_commands.h"
#include "organiser/organiser_items.h"
#include "organiser/reminder_commands.h"
#include "organiser/reminder_editor_rules.h"
#include "organiser/task_editor_rules.h"
#include "organiser/vcal_builders.h"
#include "organiser_items_fixture.h"
#include "test_support.h"

#include <QTest>

using namespace OrganiserFixture;

namespace {

// Model numbers as PhoneModel and the rule functions take them; the limits under test are looked
// up by these.
constexpr int D25 = 0, S35 = 1, SL45 = 4, C45 = 7, C55 = 10, S55 = 11, MC60 = 16, CX65 = 20, S65 = 22;

// A set of values that passes the checks: the alarm at 14:00 comes before the start at 14:30, the
// end at 15:00 after it. The tests change only what they are about, so a failure points at the
// changed field.
AppointmentEditor::Values appointmentValues()
{
    AppointmentEditor::Values v;
    v.text = QStringLiteral("Dentist");
    v.startDate = QDate(2004, 3, 15);
    v.startTime = QTime(14, 30, 0);
    v.endDate = v.startDate;
    v.endTime = QTime(15, 0, 0);
    v.alarmDate = v.startDate;
    v.alarmTime = QTime(14, 0, 0);
    v.until = QDate(2004, 12, 31);
    return v;
}

} // namespace

class tst_organiser_editor_rules : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. The tests write to PhoneModel and to the
    // global organiser table, and without the reset a table filled by one case would count in the
    // next.
    void init()
    {
        TestSupport::resetProgramState();
        OrganiserTable::resetForTests();
    }

    // --- Reminder editor ----------------------------------------------------------------

    void reminderTextLimit_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("fits");
        // The rows sit on both sides of a limit: 16 passes and 17 fails on the S35, 32 passes and
        // 33 fails on the SL45.
        QTest::newRow("S35, 16") << S35 << 16 << true;
        QTest::newRow("S35, 17") << S35 << 17 << false;
        // A 16-character model from index 4 on: its own limit holds.
        QTest::newRow("C45, 17") << C45 << 17 << false;
        QTest::newRow("C55, 20 (a picked number)") << C55 << 20 << false;
        QTest::newRow("SL45, 32") << SL45 << 32 << true;
        QTest::newRow("SL45, 33") << SL45 << 33 << false;
        QTest::newRow("MC60, 32") << MC60 << 32 << true;
    }
    void reminderTextLimit()
    {
        QFETCH(int, model);
        QFETCH(int, length);
        QFETCH(bool, fits);
        QCOMPARE(ReminderEditor::textFits(QString(length, u'7'), model), fits);
    }

    void reminderInvalidInputText()
    {
        QCOMPARE(ReminderEditor::invalidInputText(),
                 QStringLiteral("Error in input data!\r\nCheck:\r\n- date and time\r\n- text (max 16ch)"));
    }

    void reminderEditorValues()
    {
        // The padding and the lower case are there on purpose: the text must come back without its
        // trailing blanks, and the category must be found after trimming and whatever its case.
        OrganiserItem item = reminder(7, u"Dentist   "_qs, u"15/03/2004 14.30"_qs, u" phone call "_qs, false, u"W1 MO TH"_qs);
        item.Inizio.Ora = QStringLiteral("14.30:45");
        // With no end of its own the item gives the start as end, this time with the seconds: the
        // start picker gets 14:30, the end picker 14:30:45.
        item.Fine = OrgDates::unassigned(); // no end: the start again
        const ReminderCommands::EditorValues v = ReminderCommands::editorValuesOf(item);
        QCOMPARE(*v.startDate, QDate(2004, 3, 15));
        QCOMPARE(*v.startTime, QTime(14, 30)); // hours and minutes only
        QCOMPARE(*v.endDate, QDate(2004, 3, 15));
        QCOMPARE(*v.endTime, QTime(14, 30, 45)); // the whole time
        QCOMPARE(v.text, QStringLiteral("Dentist"));
        QCOMPARE(v.category, 2);
        QCOMPARE(v.repeat, RepeatRules::Weekly);
        QVERIFY(!v.alarm);
    }

    void reminderEditorRepeatAndCategory_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("option");
        QTest::newRow("D1") << "D1" << 1 << "MISCELLANEOUS" << 0;
        // D7 gives 2 and D1 gives 1, so the number after the letter counts: the first letter alone
        // does not decide the repeat.
        QTest::newRow("D7") << "D7" << 2 << "ANNIVERSARY" << 1;
        QTest::newRow("yd, any case") << "yd1 #0" << 3 << "meeting" << 3;
        QTest::newRow("Y1") << "Y1" << 3 << "PHONE CALL" << 2;
        // HOLIDAY is not a category the editor offers, so it falls back to option 0, as the empty
        // category in the last row does.
        QTest::newRow("MD1 5 #0") << "MD1 5 #0" << 4 << "HOLIDAY" << 0;
        QTest::newRow("none") << "" << 0 << "" << 0;
    }
    void reminderEditorRepeatAndCategory()
    {
        QFETCH(QString, rule);
        QFETCH(int, repeat);
        QFETCH(QString, category);
        QFETCH(int, option);
        const OrganiserItem item = reminder(1, u"x"_qs, u"01/01/2005 10.00"_qs, category, true, rule);
        const ReminderCommands::EditorValues v = ReminderCommands::editorValuesOf(item);
        QCOMPARE(int(v.repeat), repeat);
        QCOMPARE(v.category, option);
    }

    void reminderTableFull()
    {
        PhoneModel = 5; // 50 slots
        QList<OrganiserItem> items;
        // 49 items and the placeholder make a table of 50 elements, yet it is not full on a model
        // with 50 slots: the placeholder takes no slot. The item added below is the 50th and fills
        // it.
        for (int slot = 1; slot <= 49; ++slot)
            items << reminder(slot, u"x"_qs, u"01/01/2005 10.00"_qs);
        fill(items);
        QVERIFY(!ReminderCommands::tableFull());
        OrganiserItems.append(reminder(50, u"x"_qs, u"01/01/2005 10.00"_qs));
        QVERIFY(ReminderCommands::tableFull());
        // The table still holds 50 reminders, more than the 30 slots of this model. A table beyond
        // the capacity must count as full too, so a test for equality would not do.
        PhoneModel = 1; // 30 slots
        QVERIFY(ReminderCommands::tableFull());
    }

    // --- Appointment editor -----------------------------------------------------------

    void appointmentChecks_data()
    {
        // Times are given as seconds from the start, so that a row can sit exactly on a limit or
        // one second past it. The failure is the key of the message text, 856 to 859 for the four
        // checks.
        QTest::addColumn<int>("endSeconds");   // the end against the start 14:30:00
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<int>("alarmSeconds"); // the alarm against the start
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("untilDays");    // the until date against the end date
        QTest::addColumn<int>("failure");      // text; 0 passes
        QTest::newRow("all good") << 1800 << true << -1800 << 0 << "" << 0 << 0;
        // An end equal to the start is allowed; one second earlier, 14:29:59, is refused with 856.
        QTest::newRow("end at the start") << 0 << false << 0 << 0 << "" << 0 << 0;
        QTest::newRow("end a second early") << -1 << false << 0 << 0 << "" << 0 << 856;
        QTest::newRow("alarm at the start") << 0 << true << 0 << 0 << "" << 0 << 0;
        QTest::newRow("alarm a second late") << 0 << true << 1 << 0 << "" << 0 << 857;
        QTest::newRow("alarm late but unticked") << 0 << false << 3600 << 0 << "" << 0 << 0;
        // Two rules are broken at once and only the first is reported, so the order of the checks
        // is part of what the user sees.
        QTest::newRow("end before, alarm late: end first") << -1 << true << 1 << 0 << "" << 0 << 856;
        QTest::newRow("count 1") << 0 << false << 0 << 1 << "1" << 0 << 0;
        QTest::newRow("count 99") << 0 << false << 0 << 1 << "99" << 0 << 0;
        // The count must be a number from 1 to 99. 0, 100, letters and an empty box give the same
        // failure.
        QTest::newRow("count 0") << 0 << false << 0 << 1 << "0" << 0 << 858;
        QTest::newRow("count 100") << 0 << false << 0 << 1 << "100" << 0 << 858;
        QTest::newRow("count abc") << 0 << false << 0 << 1 << "abc" << 0 << 858;
        QTest::newRow("count empty") << 0 << false << 0 << 1 << "" << 0 << 858;
        QTest::newRow("until the end day") << 0 << false << 0 << 2 << "" << 0 << 0;
        QTest::newRow("until a day early") << 0 << false << 0 << 2 << "" << -1 << 859;
        // Neither the count nor the until date is looked at unless the matching end is chosen:
        // with end 0 both may be wrong and the values still pass.
        QTest::newRow("bad count, forever chosen") << 0 << false << 0 << 0 << "abc" << -1 << 0;
    }
    void appointmentChecks()
    {
        QFETCH(int, endSeconds);
        QFETCH(bool, alarm);
        QFETCH(int, alarmSeconds);
        QFETCH(int, end);
        QFETCH(QString, count);
        QFETCH(int, untilDays);
        QFETCH(int, failure);
        AppointmentEditor::Values v = appointmentValues();
        const QDateTime start(v.startDate, v.startTime);
        // Date and time are taken from the shifted moment together, so an offset that crossed
        // midnight would move the date as well.
        const QDateTime endPoint = start.addSecs(endSeconds);
        v.endDate = endPoint.date();
        v.endTime = endPoint.time();
        v.alarm = alarm;
        const QDateTime alarmPoint = start.addSecs(alarmSeconds);
        v.alarmDate = alarmPoint.date();
        v.alarmTime = alarmPoint.time();
        // The number from the row picks the kind of end: 0 has no limit, 1 goes by the count, 2 by
        // the until date.
        v.end = RepeatRules::End(end);
        v.count = count;
        // The until date is set against the end date, not the start. With an offset of -1 it is 14
        // March against an end on 15 March, which gives 859.
        v.until = v.endDate.addDays(untilDays);
        // The end checks apply whatever the kind, "Single" too.
        v.repeat = RepeatRules::Single;
        const std::optional<AppointmentEditor::Failure> f = AppointmentEditor::check(v);
        // A passing check returns no value, written as 0 in the rows.
        QCOMPARE(f ? f->textKey : 0, failure);
    }

    void appointmentWritten()
    {
        AppointmentEditor::Values v = appointmentValues();
        // The odd seconds are there to be dropped: 14:30:41 is written as 143000 and 15:00:59 as
        // 150000.
        v.startTime = QTime(14, 30, 41);
        v.endTime = QTime(15, 0, 59);
        v.location = QStringLiteral("Via Roma 1");
        v.category = 4;
        v.repeat = RepeatRules::Monthly;
        v.end = RepeatRules::Until;
        OrganiserItem item;
        AppointmentEditor::apply(v, item);
        QCOMPARE(item.Tipo, OrgKind::Event);
        QCOMPARE(item.Categoria, QStringLiteral("Birthday"));
        QCOMPARE(item.Inizio.Stamp, QStringLiteral("20040315143000"));
        QCOMPARE(item.Fine.Stamp, QStringLiteral("20040315150000"));
        // The rule is put together from the monthly code, the day of the start (15) and the until
        // date at midnight.
        QCOMPARE(item.Ricorrenza, QStringLiteral("MD1 15 20041231T000000Z"));
        QCOMPARE(item.DescRicorrenza, QStringLiteral("Monthly"));
        QCOMPARE(item.Luogo, QStringLiteral("Via Roma 1"));
        // One text box fills both fields, so the summary and the text must be equal after OK.
        QCOMPARE(item.Sommario, QStringLiteral("Dentist"));
        QCOMPARE(item.Testo, QStringLiteral("Dentist"));
        // Without alarm: the no-date form, and no DALARM in the object.
        QCOMPARE(item.Allarme.Data, QString(QChar(0)) + QString(9, u' '));
        QCOMPARE(item.Allarme.Stamp, QString(14, u' '));
        QVERIFY(!Modulo1::BuildOrganiserObject(item).contains(QStringLiteral("DALARM")));
        v.alarm = true;
        // Applied again to the same item, the values put an alarm where the no-date form stood, so
        // the earlier save leaves nothing behind that would block it.
        AppointmentEditor::apply(v, item);
        QCOMPARE(item.Allarme.Stamp, QStringLiteral("20040315140000"));
    }

    void appointmentFilledFromAnItemWithoutAlarm()
    {
        // The builder gives the item no alarm date. The category is padded and must still be found
        // as option 2; the location loses its trailing blanks.
        OrganiserItem item = appointment(1, u"Meet"_qs, u"15/03/2004 14.30"_qs, u"15/03/2004 15.45"_qs, u" Call "_qs);
        item.Luogo = QStringLiteral("Office   ");
        const AppointmentEditor::Filling f = AppointmentEditor::fillingOf(item);
        QVERIFY(!f.alarm);
        QCOMPARE(*f.startTime, QTime(14, 30));
        QCOMPARE(*f.endTime, QTime(15, 45));
        QVERIFY(!f.alarmDate); // the pickers keep what the start gave them
        QCOMPARE(f.location, QStringLiteral("Office"));
        QCOMPARE(f.category, 2);
    }

    // --- Task editor --------------------------------------------------------------------

    void taskAlarmCheck_data()
    {
        QTest::addColumn<int>("alarmSeconds");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<bool>("due");
        QTest::addColumn<bool>("valid");
        QTest::newRow("at the due point") << 0 << true << true << true;
        QTest::newRow("a second after") << 1 << true << true << false;
        // The alarm is compared with the due date and time even when the due box is unticked, so
        // an alarm one second after them is still refused.
        QTest::newRow("a second after, due unticked") << 1 << true << false << false;
        // An hour past the due time would fail, but without the alarm tick the check does not
        // apply.
        QTest::newRow("after, alarm unticked") << 3600 << false << true << true;
    }
    void taskAlarmCheck()
    {
        QFETCH(int, alarmSeconds);
        QFETCH(bool, alarm);
        QFETCH(bool, due);
        QFETCH(bool, valid);
        TaskEditor::Values v;
        v.due = due;
        v.dueDate = QDate(2005, 6, 1);
        v.dueTime = QTime(9, 0, 0);
        const QDateTime a = QDateTime(v.dueDate, v.dueTime).addSecs(alarmSeconds);
        v.alarm = alarm;
        v.alarmDate = a.date();
        v.alarmTime = a.time();
        QCOMPARE(TaskEditor::alarmValid(v), valid);
    }

    void taskWritten()
    {
        // The moment of saving is passed in, not read from the clock, so the start and completion
        // stamps can be compared exactly.
        const QDateTime now(QDate(2005, 6, 2), QTime(10, 11, 12));
        TaskEditor::Values v;
        v.text = QStringLiteral("Call Bob");
        v.priority = QStringLiteral("5");
        v.category = 2;
        v.due = false;
        v.dueDate = QDate(2005, 6, 3);
        v.dueTime = QTime(9, 0, 33);
        v.alarm = true; // kept although the due box is unticked
        v.alarmDate = QDate(2005, 6, 3);
        v.alarmTime = QTime(8, 0, 59);
        OrganiserItem item;
        TaskEditor::apply(v, item, now);
        QCOMPARE(item.Tipo, OrgKind::Todo);
        QCOMPARE(item.Categoria, QStringLiteral("Call"));
        // A null character at the head of Data marks a date that is not set. The unticked due box
        // leads to it, although the due pickers hold 3 June.
        QCOMPARE(item.Scadenza.Data.at(0), QChar(0));
        QCOMPARE(item.Allarme.Stamp, QStringLiteral("20050603080000"));
        // The start is the moment of saving with its seconds kept (10:11:12), unlike the alarm
        // above, whose 59 seconds became 00.
        QCOMPARE(item.Inizio.Stamp, QStringLiteral("20050602101112"));
        QCOMPARE(item.Stato, QStringLiteral("ACCEPTED"));
        // A task that is not done leaves the completion date as it was, here still unassigned.
        QCOMPARE(item.Completato.Stamp, OrgDates::unassigned().Stamp);
        QCOMPARE(item.Priorita, qint16(5));
        QCOMPARE(item.Sommario, QStringLiteral("Call Bob"));

        // Done: completed now; saved again still done, the old completion stays.
        v.done = true;
        v.due = true;
        TaskEditor::apply(v, item, now);
        QCOMPARE(item.Stato, QStringLiteral("COMPLETED"));
        QCOMPARE(item.Completato.Stamp, QStringLiteral("20050602101112"));
        QCOMPARE(item.Scadenza.Stamp, QStringLiteral("20050603090000"));
        // A day passes between the two saves. The completion must stay at 2 June, since the task
        // was already done; otherwise editing the text of a finished task would move its
        // completion date.
        TaskEditor::apply(v, item, now.addDays(1));
        QCOMPARE(item.Completato.Stamp, QStringLiteral("20050602101112"));
        // Undone: accepted, the completion left as it was.
        v.done = false;
        TaskEditor::apply(v, item, now.addDays(2));
        QCOMPARE(item.Stato, QStringLiteral("ACCEPTED"));
        QCOMPARE(item.Completato.Stamp, QStringLiteral("20050602101112"));
        // A priority box without a number leaves the priority.
        v.priority = QStringLiteral("x");
        TaskEditor::apply(v, item, now);
        // The 5 comes from the first save: text that is no number changes nothing, and the
        // priority does not fall to 0.
        QCOMPARE(item.Priorita, qint16(5));
    }

    void taskFilled()
    {
        // The item has neither text nor due date. The editor then takes its text from the summary
        // and leaves the due box unticked, with a date ready in the picker.
        OrganiserItem open = task(1, QString(), QString(), u"Speech memo"_qs);
        open.Sommario = QStringLiteral("From the summary");
        open.Priorita = 2;
        TaskEditor::Filling f = TaskEditor::fillingOf(open);
        QVERIFY(!f.due);
        QCOMPARE(*f.dueDate, QDate(2004, 1, 1)); // the start stands in
        QVERIFY(!f.alarm);
        // Without an alarm of its own the item leaves the box unticked and sets alarmFromDue.
        QVERIFY(f.alarmFromDue);
        QCOMPARE(f.text, QStringLiteral("From the summary"));
        QCOMPARE(f.category, 1);
        QCOMPARE(f.priority, QStringLiteral("2"));

        // The opposite case: due and alarm are both set, 45 minutes apart, and must come back as
        // they are, each with its box ticked.
        OrganiserItem due = task(2, u"t"_qs, u"10/06/2005 18.45"_qs);
        due.Allarme = at(u"10/06/2005 18.00"_qs);
        due.Stato = QStringLiteral("COMPLETED");
        f = TaskEditor::fillingOf(due);
        QVERIFY(f.due);
        QCOMPARE(*f.dueTime, QTime(18, 45));
        QVERIFY(f.alarm);
        QCOMPARE(*f.alarmTime, QTime(18, 0));
        QVERIFY(f.done);
    }

    // --- Note editor ---------------------------------------------------------------------

    void noteLimits_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("limit");
        // The numbers are the limits themselves, 150 on the first two models and 160 on the
        // others.
        QTest::newRow("S55") << S55 << 150;
        QTest::newRow("CF62") << 17 << 150;
        QTest::newRow("CX65") << CX65 << 160;
        QTest::newRow("S65") << S65 << 160;
    }
    void noteLimits()
    {
        QFETCH(int, model);
        QFETCH(int, limit);
        QCOMPARE(NoteEditor::textLimit(model), limit);
        // At the limit the counter shows the same number twice, as in 150/150.
        QCOMPARE(NoteEditor::counterText(limit, limit), QStringLiteral("%1/%1").arg(limit));
    }

    void noteLabels()
    {
        QCOMPARE(NoteEditor::labelOf(at(u"01/06/2005 10.07"_qs)), QStringLiteral("01/06/2005 10.07"));
        QCOMPARE(NoteEditor::labelOf(OrgDates::unassigned()), QStringLiteral("?"));
        // The label has no seconds: 09:05:30 becomes 09.05. Reading a label back therefore gives a
        // stamp that ends in 00, as the next line shows, and a save through the labels loses the
        // seconds.
        QCOMPARE(NoteEditor::labelOf(QDateTime(QDate(2005, 6, 1), QTime(9, 5, 30))), QStringLiteral("01/06/2005 09.05"));
        QCOMPARE(NoteEditor::dateOfLabel(u"01/06/2005 10.07"_qs)->Stamp, QStringLiteral("20050601100700"));
        // A label that holds no date gives no value at all, so the caller can keep what the item
        // had. The text of zeros is treated like the question mark.
        QVERIFY(!NoteEditor::dateOfLabel(u"?"_qs));
        QVERIFY(!NoteEditor::dateOfLabel(u"00/00/0000 00.00.00"_qs));
    }

    void noteWrittenKeepsAnUnreadableCreation()
    {
        OrganiserItem item;
        item.Tipo = OrgKind::Note;
        // The item has no readable creation date and its label is a question mark. Saving must
        // leave the field alone: a date made up here would end up in the object sent out.
        item.Creato = OrgDates::unassigned();
        NoteEditor::Values v;
        v.text = QStringLiteral("one\ntwo");
        v.confidential = true;
        v.created = QStringLiteral("?");
        v.modified = QStringLiteral("02/06/2005 11.30");
        NoteEditor::apply(v, item);
        QCOMPARE(item.Creato.Data, OrgDates::unassigned().Data);
        QCOMPARE(item.Modificato.Stamp, QStringLiteral("20050602113000"));
        QCOMPARE(item.Classe, QStringLiteral("CONFIDENTIAL"));
        // The editor's single line feeds are stored as CR LF, in the text and in the summary
        // alike.
        QCOMPARE(item.Testo, QStringLiteral("one\r\ntwo"));
        QCOMPARE(item.Sommario, item.Testo);
        // No object line is built from a date that was never set.
        const QString object = Modulo1::BuildOrganiserObject(item);
        QVERIFY(!object.contains(QStringLiteral("DCREATED")));
        QVERIFY(object.contains(QStringLiteral("LAST-MODIFIED:")));
        v.confidential = false;
        // The class is written on both settings of the tick, so clearing it turns a confidential
        // note back to PUBLIC.
        NoteEditor::apply(v, item);
        QCOMPARE(item.Classe, QStringLiteral("PUBLIC"));
    }

    // --- New items and the editors' Tag ---------------------------------------------

    void nextPosition_data()
    {
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<int>("next");
        QTest::newRow("empty") << QList<int>{} << 1;
        // The lowest free position from 1 upwards is taken, not the one after the highest: with 1,
        // 2 and 4 in use it is 3.
        QTest::newRow("1, 2, 4") << QList<int>{1, 2, 4} << 3;
        QList<int> sixty;
        for (int p = 1; p <= 60; ++p)
            sixty << p;
        QTest::newRow("1 to 60") << sixty << 61;
        // A negative position marks a deleted item. It holds no place, so 2 is the first free one
        // between 1 and 3.
        QTest::newRow("a deleted one is free") << QList<int>{1, -1, 3} << 2;
    }
    void nextPosition()
    {
        QFETCH(QList<int>, used);
        QFETCH(int, next);
        QList<OrganiserItem> items;
        for (int p : used)
            items << task(p, u"t"_qs);
        fill(items);
        QCOMPARE(OrganiserCommands::nextPosition(), next);
        // The editor of a new item gets a Tag of 10000 plus its position, so position 3 becomes
        // 10003; editorTags() below reads it back.
        QCOMPARE(OrganiserCommands::NewItemBase + next, 10000 + next);
    }

    void organiserFull_data()
    {
        // The elements include the placeholder, so 500 of them are 499 items.
        QTest::addColumn<int>("elements");
        QTest::addColumn<bool>("full");
        QTest::newRow("499") << 499 << false;
        QTest::newRow("500") << 500 << true;
        // A table from a file may hold more: still full.
        QTest::newRow("620") << 620 << true;
    }
    void organiserFull()
    {
        QFETCH(int, elements);
        QFETCH(bool, full);
        QList<OrganiserItem> items;
        // Starting at 1 makes one item fewer than the wanted size, and fill() adds the
        // placeholder; the size check below confirms the sum.
        for (int p = 1; p < elements; ++p)
            items << task(p, u"t"_qs);
        fill(items);
        QCOMPARE(OrganiserItems.size(), elements);
        QCOMPARE(OrganiserCommands::full(), full);
    }

    void editorTags()
    {
        const OrganiserCommands::EditTarget edit = OrganiserCommands::targetOf(7);
        QVERIFY(!edit.isNew);
        QCOMPARE(edit.index, 7);
        // 10000 itself is not a new item: it would mean position 0, which is the placeholder's
        // place. New items begin at 10001.
        const OrganiserCommands::EditTarget boundary = OrganiserCommands::targetOf(10000);
        QVERIFY(!boundary.isNew);
        const OrganiserCommands::EditTarget fresh = OrganiserCommands::targetOf(10003);
        QVERIFY(fresh.isNew);
        QCOMPARE(fresh.position, 3);
        QVERIFY(!fresh.refused());
        // Position 499 is the last one accepted, which agrees with a table that is full at 500
        // elements including the placeholder; 10500 would be position 500 and is refused.
        QVERIFY(!OrganiserCommands::targetOf(10499).refused());
        QVERIFY(OrganiserCommands::targetOf(10500).refused());
    }

    void kindsOfNodes()
    {
        QCOMPARE(OrganiserCommands::kindOfNode(u"ORG_APP"_qs), OrgKind::Event);
        QCOMPARE(OrganiserCommands::kindOfNode(u"ORG_ATT"_qs), OrgKind::Todo);
        QCOMPARE(OrganiserCommands::kindOfNode(u"ORG_NOT"_qs), OrgKind::Note);
        // The root node stands for no kind and gives an empty string. A new item still needs a
        // kind, so newItemKind() makes it a note there.
        QCOMPARE(OrganiserCommands::kindOfNode(u"ORG"_qs), QString());
        QCOMPARE(OrganiserCommands::newItemKind(u"ORG"_qs), OrgKind::Note);
    }
};

QTEST_GUILESS_MAIN(tst_organiser_editor_rules)
#include "tst_organiser_editor_rules.moc"
