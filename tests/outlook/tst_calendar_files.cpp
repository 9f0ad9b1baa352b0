// Calendar files of other programs through the calendar synchronisation
// window, as a user runs it, to the simulated S45 (50 reminder slots with
// end times, over a pseudo-terminal): a desktop calendar's export with
// three events, an Outlook file with Windows zone names and its own
// VTIMEZONEs, a file naming a Windows zone it does not define, and files
// that python3-icalendar writes with the repeat rules people use. Each
// reminder the phone holds is checked field by field: its start and end
// in local time (the tests run in Rome), its repeat as the phone keeps it;
// and the window names each appointment whose repeat the phone cannot keep
// and what became of it.
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "organiser/organiser_items.h"
#include "outlook/ui/frm_ol_sync_cal.h"
#include "phonesim/organiser_commands.h"
#include "platform/user_prompts.h"
#include "shell/feature_command.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include "debian_python.h"
#include "outlook_fixture.h"
#include "outlook_zones.h"
#include "sync_window_fixture.h"
#include "window_on_phone.h"

#include <QDateEdit>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QTest>
#include <QTimeZone>

#include <functional>

namespace {

constexpr quint8 S45 = 5;

// Writes one file per appointment into the folder given as its argument,
// with python3-icalendar, in floating local time unless a zone is named.
const char WriterScript[] = R"PY(
import sys
from datetime import datetime as D, date
import pytz
from icalendar import Calendar, Event, Alarm

folder = sys.argv[1]
rome = pytz.timezone('Europe/Rome')

def write(uid, summary, start, end, rule=None, exdates=None):
    cal = Calendar()
    cal.add('prodid', '-//icalendar test//EN')
    cal.add('version', '2.0')
    e = Event()
    e.add('uid', uid + '@example.org')
    e.add('dtstamp', D(2031, 1, 1, tzinfo=pytz.utc))
    e.add('summary', summary)
    e.add('dtstart', start)
    e.add('dtend', end)
    if rule:
        e.add('rrule', rule)
    if exdates:
        e.add('exdate', exdates)
    cal.add_component(e)
    with open(folder + '/' + uid + '.ics', 'wb') as f:
        f.write(cal.to_ical())

write('corso', 'Corso', D(2031, 7, 7, 18, 0), D(2031, 7, 7, 19, 0), {'freq': 'weekly', 'interval': 2, 'count': 5})
write('lezione', 'Lezione', D(2031, 7, 7, 17, 0), D(2031, 7, 7, 17, 45),
      {'freq': 'weekly', 'until': D(2031, 8, 4, 23, 59, 59)}, [D(2031, 7, 21, 17, 0)])
write('mensile', 'Riunione mensile', D(2031, 7, 8, 10, 0), D(2031, 7, 8, 11, 0), {'freq': 'monthly', 'byday': '2TU'})
write('thanksgiving', 'Thanksgiving', D(2031, 11, 27, 12, 0), D(2031, 11, 27, 15, 0),
      {'freq': 'yearly', 'bymonth': 11, 'byday': '4TH', 'count': 3})
write('orario', 'Pastiglia', D(2031, 7, 10, 8, 0), D(2031, 7, 10, 8, 5), {'freq': 'hourly', 'interval': 8, 'count': 3})
write('controllo', 'Controllo', D(2031, 7, 10, 9, 0), D(2031, 7, 10, 9, 10), {'freq': 'hourly'})
write('giornaliero', 'Passeggiata', D(2031, 7, 1, 7, 0), D(2031, 7, 1, 7, 30), {'freq': 'daily'})
write('palestra', 'Palestra', D(2031, 7, 7, 19, 30), D(2031, 7, 7, 21, 0),
      {'freq': 'weekly', 'byday': ['MO', 'WE']}, [D(2031, 7, 9, 19, 30)])
write('nuoto', 'Nuoto', rome.localize(D(2031, 7, 8, 7, 0)), rome.localize(D(2031, 7, 8, 8, 0)),
      {'freq': 'weekly', 'byday': ['TU', 'TH']})
)PY";

QString propertyOf(const QString &object, const QString &name)
{
    const QRegularExpression line(QStringLiteral("(?:^|\r\n)") + name + QStringLiteral(":([^\r\n]*)"));
    const QRegularExpressionMatch m = line.match(object);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

class TstCalendarFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<DesktopFolders> folders;
    std::unique_ptr<LinkFixture::PhoneOnLink> link;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

    PhoneSim::SimReminderSlots &simSlots() { return PhoneSim::reminderSlotsOf(link->phone); }

    // The calendar window opened from the main window with the S45 on the
    // link (its reminder slots empty), `steps` taken in it as a user takes
    // them, then Synchronize pressed; no message shown.
    void synchroniseAsAUser(const std::function<void(frmOlSyncCal *)> &steps)
    {
        frmMain *main = Forms::instance<frmMain>();
        main->Form_Load();
        link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        QVERIFY(link->open());
        simSlots().objects.clear();
        Connected = true;
        bool ran = false;
        SyncWindowFixture::whileOpen<frmOlSyncCal>([main] { QVERIFY(main->runCommand(Shell::command(Command::SyncCal))); },
                                                   [&](frmOlSyncCal *w) {
                                                       steps(w);
                                                       if (QTest::currentTestFailed())
                                                           return;
                                                       QTRY_VERIFY(w->pSync->isEnabled());
                                                       ran = true;
                                                       QTest::mouseClick(w->pSync, Qt::LeftButton);
                                                   });
        QVERIFY(ran);
        QCOMPARE(prompts->messages(), QStringList());
    }

    // The reminders the phone holds with a text, each as its start, its
    // end and its repeat ("-" none), in the order of their starts.
    QStringList phoneHolds(const QString &text)
    {
        QStringList held;
        for (const QByteArray &bytes : simSlots().objects) {
            const QString object = QString::fromLatin1(bytes);
            if (propertyOf(object, QStringLiteral("DESCRIPTION")) != text)
                continue;
            const QString rule = propertyOf(object, QStringLiteral("RRULE"));
            held.append(propertyOf(object, QStringLiteral("DTSTART")) + u' ' + propertyOf(object, QStringLiteral("DTEND"))
                        + u' ' + (rule.isEmpty() ? QStringLiteral("-") : rule));
        }
        held.sort();
        return held;
    }

private slots:
    void init()
    {
        OrganiserTable::resetForTests();
        TestSupport::startWindowsOnThePhone();
        PhoneModel = S45;
        LangBase = StringTable::BaseOf(StringTable::English);
        Modulo1::InitTables();
        folders = std::make_unique<DesktopFolders>();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        Connected = false;
        LinkIdle = true;
    }
    void cleanup()
    {
        delete Forms::slot<frmOlSyncCal>().data();
        delete Forms::slot<frmMain>().data();
        link.reset();
        prompts.reset();
        folders.reset();
        LinkFixture::resetLinkLayer();
    }

    void everyEventOfOtherProgramsReachesThePhone()
    {
        PYTHON_WITH_OR_SKIP(python, QStringLiteral("icalendar"), QStringLiteral("pytz"));
        QProcess writer;
        writer.start(python, {QStringLiteral("-c"), QString::fromUtf8(WriterScript), folders->calendar});
        QVERIFY(writer.waitForFinished(60000));
        QVERIFY2(writer.exitCode() == 0, writer.readAllStandardError().constData());
        for (const char *name : {"export.ics", "outlook.ics", "pacific.ics"})
            QVERIFY(QFile::copy(TestSupport::sourceFile(QStringLiteral("tests/outlook/calendar_files/") + QLatin1String(name)),
                                folders->calendar + u'/' + QLatin1String(name)));

        const auto asAUser = [&](frmOlSyncCal *w) {
            // Every event of every file: 25 entries, the split series as their occurrences.
            QTRY_COMPARE(w->labTot[SyncWindow::OutlookSide]->text(), QStringLiteral("25"));
            // The repeats the phone cannot keep are named, and what became of each.
            QVERIFY(w->labRepeats->isVisible());
            QCOMPARE(w->labRepeats->toolTip().split(u'\n'),
                     (QStringList{QStringLiteral("Controllo (left out: it repeats without end in a way the phone does not know)"),
                                  QStringLiteral("Corso (as 5 single alarms)"), QStringLiteral("Lezione (as 4 single alarms)"),
                                  QStringLiteral("Riunione mensile (left out: it repeats without end in a way the phone does not know)"),
                                  QStringLiteral("Pastiglia (as 3 single alarms)"),
                                  QStringLiteral("Palestra (without its exceptions)"),
                                  QStringLiteral("Thanksgiving (as 3 single alarms)")}));
            QCOMPARE(w->labRepeats->text(),
                     QStringLiteral("Repeats the phone cannot keep: Controllo (left out: it repeats without end in a way the "
                                    "phone does not know); Corso (as 5 single alarms); Lezione (as 4 single alarms); Riunione mensile "
                                    "(left out: it repeats without end in a way the phone does not know); \u2026"));
            const QString shots = qEnvironmentVariable("MARENTIX_SCREENSHOTS");
            if (!shots.isEmpty())
                w->grab().save(shots + QStringLiteral("/sync_calendar_repeats.png"));
            // Towards the phone, as the user chooses it; every entry is ticked.
            QRadioButton *toPhone = w->optSync[1];
            QTest::mouseClick(toPhone, Qt::LeftButton, {}, QPoint(6, toPhone->height() / 2));
            QVERIFY(toPhone->isChecked());
            QTRY_COMPARE(w->labSel[SyncWindow::OutlookSide]->text(), QStringLiteral("25"));
        };
        synchroniseAsAUser(asAUser);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(simSlots().objects.size(), 25);
        // The export: all three events, a UTC time and a whole day in local time.
        QCOMPARE(phoneHolds(QStringLiteral("Dentista")), (QStringList{"20310310T090000 20310310T100000 -"}));
        QCOMPARE(phoneHolds(QStringLiteral("Cena da Anna")), (QStringList{"20310313T200000 20310313T220000 -"}));
        QCOMPARE(phoneHolds(QStringLiteral("Ferie")), (QStringList{"20310811T000000 20310812T000000 -"}));
        // Outlook's zones by its own VTIMEZONEs: New York already on summer
        // time while Rome is not yet; a zone only the file defines.
        QCOMPARE(phoneHolds(QStringLiteral("Call with New York")), (QStringList{"20310320T140000 20310320T150000 -"}));
        QCOMPARE(phoneHolds(QStringLiteral("Quarterly review")), (QStringList{"20310715T220000 20310715T230000 -"}));
        QCOMPARE(phoneHolds(QStringLiteral("Standup Bangalore")), (QStringList{"20310320T053000 20310320T060000 -"}));
        // A Windows zone name the file does not define.
        QCOMPARE(phoneHolds(QStringLiteral("Call with Seattle")), (QStringList{"20310320T160000 20310320T163000 -"}));
        // Every second week, five times: its five occurrences.
        QCOMPARE(phoneHolds(QStringLiteral("Corso")), (QStringList{"20310707T180000 20310707T190000 -",
                                                                   "20310721T180000 20310721T190000 -",
                                                                   "20310804T180000 20310804T190000 -",
                                                                   "20310818T180000 20310818T190000 -",
                                                                   "20310901T180000 20310901T190000 -"}));
        // Weekly until a date, less the date taken out.
        QCOMPARE(phoneHolds(QStringLiteral("Lezione")), (QStringList{"20310707T170000 20310707T174500 -",
                                                                     "20310714T170000 20310714T174500 -",
                                                                     "20310728T170000 20310728T174500 -",
                                                                     "20310804T170000 20310804T174500 -"}));
        // The fourth Thursday of November, three years.
        QCOMPARE(phoneHolds(QStringLiteral("Thanksgiving")), (QStringList{"20311127T120000 20311127T150000 -",
                                                                          "20321125T120000 20321125T150000 -",
                                                                          "20331124T120000 20331124T150000 -"}));
        // Every eight hours, three times.
        QCOMPARE(phoneHolds(QStringLiteral("Pastiglia")), (QStringList{"20310710T080000 20310710T080500 -",
                                                                       "20310710T160000 20310710T160500 -",
                                                                       "20310711T000000 20310711T000500 -"}));
        // Repeats the phone keeps.
        QCOMPARE(phoneHolds(QStringLiteral("Passeggiata")), (QStringList{"20310701T070000 20310701T073000 D1"}));
        QCOMPARE(phoneHolds(QStringLiteral("Nuoto")), (QStringList{"20310708T070000 20310708T080000 D7 TU TH"}));
        // Without its exceptions, as the window told.
        QCOMPARE(phoneHolds(QStringLiteral("Palestra")), (QStringList{"20310707T193000 20310707T210000 D7 MO WE"}));
        // Left out, as the window told.
        QVERIFY(phoneHolds(QStringLiteral("Riunione mensile")).isEmpty());
        QVERIFY(phoneHolds(QStringLiteral("Controllo")).isEmpty());
    }

    // A file whose New York zone changes every minute (a file made to
    // hurt: the window used to read it for more than ten minutes) opens at
    // once: its event in the system's New York zone, the file named under
    // the desktop list with what was done, the event sent as any other.
    void aZoneThatIsNoZoneIsNamedWithItsFile()
    {
        DesktopFolders::write(folders->calendar + QStringLiteral("/minutes.ics"),
                              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                              "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
                              "BEGIN:STANDARD\r\nDTSTART:19701101T020000\r\nRRULE:FREQ=MINUTELY\r\n"
                              "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
                              "BEGIN:VEVENT\r\nUID:m1\r\nSUMMARY:Call with New York\r\n"
                              "DTSTART;TZID=America/New_York:20310320T100000\r\nDTEND;TZID=America/New_York:20310320T110000\r\n"
                              "END:VEVENT\r\nEND:VCALENDAR\r\n");
        const auto asAUser = [&](frmOlSyncCal *w) {
            QTRY_COMPARE(w->labTot[SyncWindow::OutlookSide]->text(), QStringLiteral("1"));
            QVERIFY2(w->labFolder->text().endsWith(QStringLiteral("   1 values not taken (see the tip)")),
                     qPrintable(w->labFolder->text()));
            QCOMPARE(w->labFolder->toolTip(),
                     QStringLiteral("minutes.ics: time zone \"America/New_York\" not read (its rules are not those of a "
                                    "time zone, or too many): times taken in the system's zone of that name"));
            const QString shots = qEnvironmentVariable("MARENTIX_SCREENSHOTS");
            if (!shots.isEmpty())
                w->grab().save(shots + QStringLiteral("/sync_calendar_zone_not_read.png"));
            QRadioButton *toPhone = w->optSync[1];
            QTest::mouseClick(toPhone, Qt::LeftButton, {}, QPoint(6, toPhone->height() / 2));
            QTRY_COMPARE(w->labSel[SyncWindow::OutlookSide]->text(), QStringLiteral("1"));
        };
        synchroniseAsAUser(asAUser);
        if (QTest::currentTestFailed())
            return;
        // New York already on summer time while Rome is not yet: 10 there is 15 here.
        QCOMPARE(phoneHolds(QStringLiteral("Call with New York")), (QStringList{"20310320T150000 20310320T160000 -"}));
    }

    // A folder of travel calendars, 500 files each with a zone of its own
    // (a name and an offset of its own, Outlook's rules of summer time):
    // the window lists every event and names no file (the folder's budget
    // of changes read only the first 101 such zones, and put every later
    // event in local time); the user picks twelve days around the change
    // to summer time and sends them; the phone holds each at its instant
    // in local time.
    void aFolderOfTravelCalendarsReachesThePhoneAtItsInstants()
    {
        static constexpr int Files = 500;
        QStringList expected;
        const QDate from(2031, 3, 25);
        const QDate to(2031, 4, 5);
        for (int i = 0; i < Files; ++i) {
            const QByteArray tzid = "Travel " + QByteArray::number(i);
            const int hours = i % 23 - 11;
            const QDate date = QDate(2031, 1, 1).addDays(i % 180);
            const QTime time(12, i % 60);
            DesktopFolders::write(
                folders->calendar + QStringLiteral("/travel%1.ics").arg(i, 3, 10, QLatin1Char('0')),
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + OutlookZones::zone(tzid, hours)
                    + "BEGIN:VEVENT\r\nUID:travel" + QByteArray::number(i) + "\r\nSUMMARY:Viaggio " + QByteArray::number(i)
                    + "\r\nDTSTART;TZID=" + tzid + ':' + QDateTime(date, time).toString(u"yyyyMMdd'T'HHmmss").toLatin1()
                    + "\r\nDTEND;TZID=" + tzid + ':' + QDateTime(date, time.addSecs(3600)).toString(u"yyyyMMdd'T'HHmmss").toLatin1()
                    + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
            // Summer time there from the last Sunday of March, an hour ahead.
            const QDate lastSunday = QDate(2031, 3, 31).addDays(-(QDate(2031, 3, 31).dayOfWeek() % 7));
            const int there = (hours + (date >= lastSunday ? 1 : 0)) * 3600;
            const QDateTime start = QDateTime(date, time, QTimeZone(there)).toLocalTime();
            if (start.date() >= from && start.date() <= to)
                expected.append(QStringLiteral("Viaggio %1 ").arg(i) + start.toString(u"yyyyMMdd'T'HHmmss") + u' '
                                + start.addSecs(3600).toString(u"yyyyMMdd'T'HHmmss"));
        }
        QVERIFY(expected.size() > 10 && expected.size() <= 50);

        const auto asAUser = [&](frmOlSyncCal *w) {
            QTRY_COMPARE(w->labTot[SyncWindow::OutlookSide]->text(), QString::number(Files));
            // No file named: every zone was read.
            QVERIFY2(!w->labFolder->text().contains(QStringLiteral("not taken")), qPrintable(w->labFolder->text()));
            QVERIFY(w->labFolder->toolTip().isEmpty());
            QRadioButton *toPhone = w->optSync[1];
            QTest::mouseClick(toPhone, Qt::LeftButton, {}, QPoint(6, toPhone->height() / 2));
            QTRY_COMPARE(w->labSel[SyncWindow::OutlookSide]->text(), QString::number(Files));
            // Alarms from 25 March to 5 April.
            QRadioButton *range = w->optApp[1];
            QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(6, range->height() / 2));
            // The end first: while the start is typed it is never after it.
            QTest::mouseClick(w->chkTo, Qt::LeftButton, {}, QPoint(6, w->chkTo->height() / 2));
            QVERIFY(w->chkTo->isChecked());
            typeDate(w->pkDataTo, to);
            typeDate(w->pkDataFrom, from);
            QCOMPARE(w->pkDataFrom->date(), from);
            QCOMPARE(w->pkDataTo->date(), to);
            QTRY_COMPARE(w->labSel[SyncWindow::OutlookSide]->text(), QString::number(expected.size()));
            const QString shots = qEnvironmentVariable("MARENTIX_SCREENSHOTS");
            if (!shots.isEmpty())
                w->grab().save(shots + QStringLiteral("/sync_calendar_travel.png"));
        };
        synchroniseAsAUser(asAUser);
        if (QTest::currentTestFailed())
            return;
        QStringList held;
        for (const QByteArray &bytes : simSlots().objects) {
            const QString object = QString::fromLatin1(bytes);
            held.append(propertyOf(object, QStringLiteral("DESCRIPTION")) + u' ' + propertyOf(object, QStringLiteral("DTSTART"))
                        + u' ' + propertyOf(object, QStringLiteral("DTEND")));
        }
        held.sort();
        expected.sort();
        QCOMPARE(held, expected);
    }

private:
    // Types `date` into a date field as a user does: a click on its day,
    // then the day, the month and the year typed over, each moving on to
    // the next.
    static void typeDate(QDateEdit *field, const QDate &date)
    {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(8, field->height() / 2));
        QCOMPARE(field->currentSection(), QDateTimeEdit::DaySection);
        for (const char *part : {"dd", "MM", "yyyy"})
            QTest::keyClicks(field, date.toString(QString::fromLatin1(part)));
    }
};

QTEST_MAIN(TstCalendarFiles)
#include "tst_calendar_files.moc"
