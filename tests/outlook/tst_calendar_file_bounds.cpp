// Calendar files read in bounded, linear time: a time zone a file defines
// with rules no time zone has (its offset changing every hour, minute or
// second, or on a day that never comes) is not read but replaced by the
// system's zone of its name, or taken as local time, and named with its
// file; zones as Outlook, Google and Apple write them convert as the
// system's zone does; a folder of files each with a zone of its own reads
// every zone, and the files that took minutes to read (zones from the
// year 0000, times of the year 3000) read in time linear in their size;
// and events of many extra or removed dates take time in proportion to
// them.
#include "core/string_table.h"
#include "outlook/calendar_file_reader.h"
#include "outlook/folder_reading.h"
#include "outlook/outlook_store.h"

#include "linear_time.h"
#include "memory_limited.h"
#include "outlook_fixture.h"
#include "outlook_zones.h"
#include "test_support.h"
#include "work_cost.h"

#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace {

// "time zone \"%1\" not read ...: times taken in the system's zone of that
// name", "...: times taken as local time".
constexpr int ZoneReplacedText = 947;
constexpr int ZoneTakenAsLocalText = 948;

// A VTIMEZONE of two observances (daylight, then standard), each line of
// `daylight` and `standard` being the observance's own.
QByteArray zone(const QByteArray &tzid, const QByteArray &daylight, const QByteArray &standard)
{
    return "BEGIN:VTIMEZONE\r\nTZID:" + tzid + "\r\nBEGIN:DAYLIGHT\r\n" + daylight
        + "\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\n" + standard
        + "\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
}

// Rome's rules from 1970 as khal and Google write them, with a daylight
// rule of the caller's.
QByteArray romeWithDaylight(const QByteArray &tzid, const QByteArray &daylight)
{
    return zone(tzid, daylight, "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU");
}

// One event at `start` (yyyyMMddTHHmmss) in `tzid`, after `zones`.
QByteArray calendar(const QByteArray &zones, const QByteArray &tzid, const QByteArray &start, const QByteArray &uid = "e1")
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + zones + "BEGIN:VEVENT\r\nUID:" + uid
        + "\r\nSUMMARY:Riunione " + uid + "\r\nDTSTART;TZID=" + tzid + ':' + start + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

QDateTime inZone(const char *iana, int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(iana)).toLocalTime();
}

// The folder read as the calendar synchronisation reads it.
QList<ReadAppointment> readFolder(QList<SkippedItem> &skipped)
{
    const auto folder = OutlookFolder::open(OutlookFolderKind::Calendar);
    return folder ? FolderReading::appointments(*folder, 50, {}, skipped) : QList<ReadAppointment>();
}

// An event of many extra dates (RDATE), a minute apart from 1 April 2024
// at 9 (every one of them in the same summer: a local time after 2037
// costs glibc some five times as much, and a larger input reaching there
// would cost more than in proportion), and as many removed (EXDATE) when
// `removed`, `same` giving every extra date as 16 March at 9.
QString manyDates(int dates, bool removed, bool same)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:d\r\nSUMMARY:Date\r\nDTSTART:20240315T090000\r\n");
    const QDateTime first(QDate(2024, 4, 1), QTime(9, 0), Qt::UTC);
    for (int i = 1; i <= dates; ++i) {
        const QDateTime at = same ? QDateTime(QDate(2024, 3, 16), QTime(9, 0), Qt::UTC) : first.addSecs(60 * (i - 1));
        const QString date = at.toString(u"yyyyMMdd'T'HHmmss");
        text += QStringLiteral("RDATE:%1\r\n").arg(date);
        if (removed)
            text += QStringLiteral("EXDATE:%1\r\n").arg(date);
    }
    return text + QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
}

// The instant of noon of `date` in the zone of OutlookZones::zone(…, 1), by the
// calendar alone: summer time from the last Sunday of March to the last
// of October.
qint64 noonInCentralEurope(const QDate &date)
{
    const auto lastSunday = [&date](int month) {
        const QDate last(date.year(), month, QDate(date.year(), month, 1).daysInMonth());
        return last.addDays(-(last.dayOfWeek() % 7));
    };
    const bool summer = date >= lastSunday(3) && date < lastSunday(10);
    return QDateTime(date, QTime(12, 0), Qt::UTC).toSecsSinceEpoch() - (summer ? 7200 : 3600);
}

// The calendar files that took libical minutes to read, or never ended.
enum Reproduces { DailyFromYear0, HourlyFromYear0, MinutelyFromYear0, YearlyFromYear0, EventsIn3000, ThroughTheYears, TwoStarts };

struct Reproducer
{
    QList<QByteArray> files;
    QList<qint64> instants;  // of every event, in order
    QStringList notes;       // of the zones not read
};

// A reproducer of `kind` of `n` files, events or zones.
Reproducer reproducer(Reproduces kind, int n)
{
    Reproducer r;
    const QByteArray head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
    const auto event = [](int i, const QByteArray &tzid, const QDate &date, int hour = 12) {
        return "BEGIN:VEVENT\r\nUID:r" + QByteArray::number(i) + "\r\nDTSTART;TZID=" + tzid + ':'
            + date.toString(u"yyyyMMdd").toLatin1() + 'T' + QByteArray::number(hour).rightJustified(2, '0')
            + "0000\r\nEND:VEVENT\r\n";
    };
    const QDate july(2024, 7, 15);
    switch (kind) {
    case DailyFromYear0:
    case HourlyFromYear0:
    case MinutelyFromYear0: {
        // Refused: its times in the system's zone of its name.
        const QByteArray frequency = kind == DailyFromYear0 ? "DAILY" : kind == HourlyFromYear0 ? "HOURLY" : "MINUTELY";
        for (int i = 0; i < n; ++i) {
            r.files.append(calendar(romeWithDaylight("Europe/Rome", "DTSTART:00000101T020000\r\nRRULE:FREQ=" + frequency),
                                    "Europe/Rome", "20240715T090000", QByteArray::number(i)));
            r.instants.append(QDateTime(july, QTime(7, 0), Qt::UTC).toSecsSinceEpoch());
            r.notes.append(Txt(ZoneReplacedText).arg(QStringLiteral("Europe/Rome")));
        }
        break;
    }
    case YearlyFromYear0:
        for (int i = 0; i < n; ++i) {
            const QByteArray tzid = "Zone " + QByteArray::number(i);
            r.files.append(head + OutlookZones::zone(tzid, 1, "0000") + event(i, tzid, july) + "END:VCALENDAR\r\n");
            r.instants.append(noonInCentralEurope(july));
        }
        break;
    case EventsIn3000: {
        QByteArray text = head + OutlookZones::zone("W. Europe Standard Time", 1);
        for (int i = 0; i < n; ++i) {
            const QDate date = QDate(3000, 1, 1).addDays(i * 7 % 365);
            text += event(i, "W. Europe Standard Time", date);
            r.instants.append(noonInCentralEurope(date));
        }
        r.files.append(text + "END:VCALENDAR\r\n");
        break;
    }
    case ThroughTheYears: {
        // Two rules from 1334: 2 500 changes to libical's last year.
        QByteArray text = head;
        for (int z = 0; z < n; ++z)
            text += OutlookZones::zone("Zone " + QByteArray::number(z), 1, "1334");
        for (int z = 0; z < n; ++z)
            for (int i = 0; i < 100; ++i) {
                const QDate date = QDate(1400 + i * 86, 1, 1).addDays((z * 100 + i) * 37 % 365);
                text += event(z * 100 + i, "Zone " + QByteArray::number(z), date);
                r.instants.append(noonInCentralEurope(date));
            }
        r.files.append(text + "END:VCALENDAR\r\n");
        break;
    }
    case TwoStarts: {
        // Refused: a name the system does not know, so local time.
        QByteArray text = head;
        for (int z = 0; z < n; ++z)
            text += romeWithDaylight("Zone " + QByteArray::number(z),
                                     "DTSTART:99990329T020000\r\nDTSTART:16010329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU");
        for (int z = 0; z < n; ++z) {
            text += event(z, "Zone " + QByteArray::number(z), july, 9);
            r.instants.append(QDateTime(july, QTime(9, 0)).toSecsSinceEpoch());
            r.notes.append(Txt(ZoneTakenAsLocalText).arg(QStringLiteral("Zone %1").arg(z)));
        }
        r.files.append(text + "END:VCALENDAR\r\n");
        break;
    }
    }
    return r;
}

} // namespace

class tst_calendar_file_bounds : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestSupport::resetProgramState(); }

    // Rome and New York as calendar programs write them: every time
    // converts as the system's zone converts it, and no zone is named.
    void zonesOfCalendarProgramsConvertAsTheSystemsZone_data()
    {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<QByteArray>("tzid");
        QTest::addColumn<QByteArray>("iana");
        QTest::newRow("Rome as Outlook writes it, from 1601")
            << zone("W. Europe Standard Time", "DTSTART:16010101T020000\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3",
                    "DTSTART:16010101T030000\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10")
            << QByteArray("W. Europe Standard Time") << QByteArray("Europe/Rome");
        QTest::newRow("Rome as Google writes it, from 1970")
            << zone("Europe/Rome", "TZNAME:CEST\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
                    "TZNAME:CET\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU")
                   .replace("TZID:Europe/Rome\r\n", "TZID:Europe/Rome\r\nX-LIC-LOCATION:Europe/Rome\r\n")
            << QByteArray("Europe/Rome") << QByteArray("Europe/Rome");
        QTest::newRow("Rome as Apple writes it, from 1981 and 1996")
            << zone("Europe/Rome", "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nDTSTART:19810329T020000\r\nTZNAME:CEST",
                    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nDTSTART:19961027T030000\r\nTZNAME:CET")
            << QByteArray("Europe/Rome") << QByteArray("Europe/Rome");
        QTest::newRow("Rome with its last week as month days")
            << zone("/mozilla.org/20050126_1/Europe/Rome",
                    "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=25,26,27,28,29,30,31;BYDAY=SU",
                    "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYMONTHDAY=25,26,27,28,29,30,31;BYDAY=SU")
            << QByteArray("/mozilla.org/20050126_1/Europe/Rome") << QByteArray("Europe/Rome");
        QTest::newRow("New York as Outlook writes it, from 1601")
            << zone("Eastern Standard Time", "DTSTART:16010101T020000\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=2SU;BYMONTH=3",
                    "DTSTART:16010101T020000\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=1SU;BYMONTH=11")
                   .replace("TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200", "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400")
                   .replace("TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100", "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500")
            << QByteArray("Eastern Standard Time") << QByteArray("America/New_York");
        // With its history since 1966: single summers, then rules of their years.
        QByteArray summers;
        for (const char *day : {"19660522", "19670528", "19680526", "19690601", "19700531"})
            summers += QByteArray("\r\nRDATE:") + day + "T000000";
        const QByteArray history =
            "BEGIN:VTIMEZONE\r\nTZID:Europe/Rome\r\nTZURL:http://tzurl.org/zoneinfo/Europe/Rome\r\n"
            "BEGIN:DAYLIGHT\r\nDTSTART:19660522T000000" + summers + "\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\n"
            "BEGIN:STANDARD\r\nDTSTART:19660925T000000\r\nRDATE:19670924T000000\r\nRDATE:19680922T000000\r\n"
            "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
            "BEGIN:DAYLIGHT\r\nDTSTART:19810329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
            "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\n"
            "BEGIN:STANDARD\r\nDTSTART:19810927T030000\r\nRRULE:FREQ=YEARLY;UNTIL=19950924T010000Z;BYMONTH=9;BYDAY=-1SU\r\n"
            "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
            "BEGIN:STANDARD\r\nDTSTART:19961027T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
            "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
        QTest::newRow("Rome with its history") << history << QByteArray("Europe/Rome") << QByteArray("Europe/Rome");
    }
    void zonesOfCalendarProgramsConvertAsTheSystemsZone()
    {
        QFETCH(QByteArray, definition);
        QFETCH(QByteArray, tzid);
        QFETCH(QByteArray, iana);
        // Winter and summer, the hour after each change, a year long past and years to come.
        QList<QDateTime> times{QDateTime(QDate(2024, 1, 15), QTime(9, 0)),  QDateTime(QDate(2024, 7, 15), QTime(9, 0)),
                                     QDateTime(QDate(2024, 3, 31), QTime(3, 30)), QDateTime(QDate(2024, 11, 3), QTime(3, 30)),
                                     QDateTime(QDate(2024, 10, 27), QTime(4, 0)), QDateTime(QDate(2024, 3, 10), QTime(4, 0)),
                                     QDateTime(QDate(1999, 8, 1), QTime(12, 0)),  QDateTime(QDate(2031, 12, 24), QTime(20, 0)),
                                     QDateTime(QDate(2500, 7, 15), QTime(12, 0))};
        // Before 1996 Rome's summer ended in September.
        if (QTest::currentDataTag() == QByteArrayView("Rome with its history"))
            times += {QDateTime(QDate(1990, 10, 10), QTime(12, 0)), QDateTime(QDate(1990, 9, 20), QTime(12, 0))};
        DesktopFolders folders;
        for (qsizetype i = 0; i < times.size(); ++i)
            DesktopFolders::write(folders.calendar + QStringLiteral("/%1.ics").arg(i, 2, 10, QLatin1Char('0')),
                                  calendar(definition, tzid, times.at(i).toString(u"yyyyMMdd'T'HHmmss").toLatin1(),
                                           QByteArray::number(i)));
        QList<SkippedItem> skipped;
        const QList<ReadAppointment> read = readFolder(skipped);
        QCOMPARE(read.size(), times.size());
        for (qsizetype i = 0; i < times.size(); ++i) {
            const QDateTime &t = times.at(i);
            QCOMPARE(read.at(i).appointment.Start,
                     inZone(iana.constData(), t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute()));
        }
        QVERIFY(skipped.isEmpty());
    }

    // Rules no time zone has: libical would expand them for minutes, or
    // without end, or look for centuries for a day that never comes.
    void zoneRulesThatAreNoZoneAreNotRead_data()
    {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<QByteArray>("tzid");
        const auto rome = [](const char *daylight) { return romeWithDaylight("Europe/Rome", daylight); };
        QTest::newRow("every minute") << rome("DTSTART:19700329T020000\r\nRRULE:FREQ=MINUTELY") << QByteArray("Europe/Rome");
        QTest::newRow("every second") << rome("DTSTART:19700329T020000\r\nRRULE:FREQ=SECONDLY") << QByteArray("Europe/Rome");
        QTest::newRow("every hour") << rome("DTSTART:19700329T020000\r\nRRULE:FREQ=HOURLY") << QByteArray("Europe/Rome");
        QTest::newRow("every day") << rome("DTSTART:19700329T020000\r\nRRULE:FREQ=DAILY") << QByteArray("Europe/Rome");
        QTest::newRow("every week") << rome("DTSTART:19700329T020000\r\nRRULE:FREQ=WEEKLY;BYDAY=SU") << QByteArray("Europe/Rome");
        QTest::newRow("every month") << rome("DTSTART:19700329T020000\r\nRRULE:FREQ=MONTHLY;BYDAY=-1SU") << QByteArray("Europe/Rome");
        QTest::newRow("on a day that never comes")
            << rome("DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30") << QByteArray("Europe/Rome");
        QTest::newRow("every hour of its day")
            << rome("DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11")
            << QByteArray("Europe/Rome");
        QTest::newRow("every day of a month")
            << rome("DTSTART:19700301T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=1,2,3,4,5,6,7,8,9,10,11,12")
            << QByteArray("Europe/Rome");
        QByteArray dates = "DTSTART:20240101T020000";
        for (int day = 2; day <= 300; ++day)
            dates += "\r\nRDATE:" + QDate(2024, 1, 1).addDays(day - 1).toString(u"yyyyMMdd").toLatin1() + "T020000";
        QTest::newRow("a change every day of a year") << rome(dates.constData()) << QByteArray("Europe/Rome");
        QTest::newRow("every day from the year 0000")
            << rome("DTSTART:00000101T020000\r\nRRULE:FREQ=DAILY") << QByteArray("Europe/Rome");
        QTest::newRow("an observance of two starts")
            << rome("DTSTART:99990329T020000\r\nDTSTART:16010329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU")
            << QByteArray("Europe/Rome");
        QTest::newRow("an observance without its start") << rome("RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU") << QByteArray("Europe/Rome");
        QTest::newRow("an offset of a day")
            << rome("DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU").replace("TZOFFSETTO:+0200", "TZOFFSETTO:+2400")
            << QByteArray("Europe/Rome");
        QTest::newRow("more rules at work in a year than changes a zone makes") << [] {
            QByteArray rules = "DTSTART:19700329T020000";
            for (int day = 1; day <= 7; ++day)
                rules += "\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=" + QByteArray::number(day);
            return romeWithDaylight("Europe/Rome", rules);
        }() << QByteArray("Europe/Rome");
        QTest::newRow("Windows name, every minute")
            << romeWithDaylight("W. Europe Standard Time", "DTSTART:16010101T020000\r\nRRULE:FREQ=MINUTELY")
            << QByteArray("W. Europe Standard Time");
        QTest::newRow("a name the system does not know, every minute")
            << romeWithDaylight("Mars/Olympus", "DTSTART:19700329T020000\r\nRRULE:FREQ=MINUTELY") << QByteArray("Mars/Olympus");
    }
    void zoneRulesThatAreNoZoneAreNotRead()
    {
        QFETCH(QByteArray, definition);
        QFETCH(QByteArray, tzid);
        DesktopFolders folders;
        DesktopFolders::write(folders.calendar + QStringLiteral("/a.ics"), calendar(definition, tzid, "20240715T090000"));
        // A file beside it in the same zone, well defined: it is read as it is.
        DesktopFolders::write(folders.calendar + QStringLiteral("/b.ics"),
                              calendar(romeWithDaylight("Europe/Rome", "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"),
                                       "Europe/Rome", "20240115T090000", "e2"));
        QList<SkippedItem> skipped;
        const QList<ReadAppointment> read = readFolder(skipped);
        QCOMPARE(read.size(), 2);
        const bool known = tzid != "Mars/Olympus";
        // In the system's zone of that name, or in local time.
        QCOMPARE(read.first().appointment.Start,
                 known ? inZone("Europe/Rome", 2024, 7, 15, 9, 0) : QDateTime(QDate(2024, 7, 15), QTime(9, 0)));
        QCOMPARE(read.last().appointment.Start, inZone("Europe/Rome", 2024, 1, 15, 9, 0));
        // The file is named, and what was done.
        QCOMPARE(skipped.size(), 1);
        QCOMPARE(skipped.first().file, QStringLiteral("a.ics"));
        QVERIFY(skipped.first().partly);
        QCOMPARE(skipped.first().reason,
                 Txt(known ? ZoneReplacedText : ZoneTakenAsLocalText).arg(QString::fromLatin1(tzid)));
        QVERIFY(skipped.first().reason.contains(QString::fromLatin1(tzid)));
    }

    // A file of many zones of hourly changes, each with its event: every
    // zone refused and named, every event read, in little memory (the
    // reader used to take 1.5 GB on 80 of them, and crash).
    void manyZonesOfHourlyRules_data()
    {
        QTest::addColumn<int>("zones");
        QTest::newRow("8 zones") << 8;
        QTest::newRow("80 zones") << 80;
    }
    void manyZonesOfHourlyRules()
    {
        if (TestSupport::inMemoryLimitedChild())
            QSKIP("runs the cases, not in them");
        QFETCH(int, zones);
        const QString test = QStringLiteral("tst_calendar_file_bounds");
        const QString function = QStringLiteral("limitedHourlyZones%1").arg(zones);
        const TestSupport::LimitedRun run = TestSupport::runUnderMemoryLimit(test, function);
        QVERIFY2(TestSupport::passedUnderMemoryLimit(run, test, function), qPrintable(run.output));
    }
    void limitedHourlyZones8() { hourlyZones(8); }
    void limitedHourlyZones80() { hourlyZones(80); }

    // A folder of travel calendars, each file with a zone of its own (a
    // name and offsets of its own, Outlook's rules from 1601): every zone
    // read and none named, every event at its instant, in time of the
    // order of the same folder without zones (the folder's budget of
    // changes read the first 101 such zones, each costing some 25 files).
    void aFolderOfFilesEachWithItsOwnZoneReadsEveryZone()
    {
        static constexpr int Files = 500;
        DesktopFolders zoned;
        DesktopFolders bare;
        QList<qint64> instants;
        for (int i = 0; i < Files; ++i) {
            const QByteArray tzid = "Travel " + QByteArray::number(i);
            const int hours = i % 23 - 11;
            const QDateTime wall(QDate(2024, 7, 1).addDays(i % 30), QTime(9, i % 60), Qt::UTC);
            const QByteArray start = wall.toString(u"yyyyMMdd'T'HHmmss").toLatin1();
            const QString name = QStringLiteral("/%1.ics").arg(i, 4, 10, QLatin1Char('0'));
            DesktopFolders::write(zoned.calendar + name, calendar(OutlookZones::zone(tzid, hours), tzid, start, QByteArray::number(i)));
            DesktopFolders::write(bare.calendar + name,
                                  calendar(QByteArray(), "", start, QByteArray::number(i)).replace("DTSTART;TZID=:", "DTSTART:"));
            // Summer time: an hour ahead of the zone's standard time.
            instants.append(wall.toSecsSinceEpoch() - (hours + 1) * 3600);
        }
        const auto zonedFolder = OutlookFolder::openPath(OutlookFolderKind::Calendar, zoned.calendar, false);
        const auto bareFolder = OutlookFolder::openPath(OutlookFolderKind::Calendar, bare.calendar, false);
        QVERIFY(zonedFolder && bareFolder);
        QList<SkippedItem> skipped;
        const QList<ReadAppointment> read = FolderReading::appointments(*zonedFolder, 50, {}, skipped);
        QVERIFY2(skipped.isEmpty(), qPrintable(skipped.value(0).file + u' ' + skipped.value(0).reason));
        QCOMPARE(read.size(), Files);
        for (int i = 0; i < Files; ++i)
            QCOMPARE(read.at(i).appointment.Start.toSecsSinceEpoch(), instants.at(i));

        const auto readAll = [](const OutlookFolder &folder) {
            QList<SkippedItem> skipped;
            QCOMPARE(FolderReading::appointments(folder, 50, {}, skipped).size(), Files);
        };
        qint64 zonedTime = -1;
        qint64 bareTime = -1;
        // Interleaved, so that a busy machine weighs on both alike.
        for (int round = 0; round < 3; ++round) {
            const qint64 z = WorkCost::cheapest(1, [&] { readAll(*zonedFolder); });
            const qint64 b = WorkCost::cheapest(1, [&] { readAll(*bareFolder); });
            zonedTime = zonedTime < 0 ? z : std::min(zonedTime, z);
            bareTime = bareTime < 0 ? b : std::min(bareTime, b);
        }
        QVERIFY2(zonedTime < 4 * bareTime, qPrintable(QStringLiteral("zoned %1 ms, bare %2 ms")
                                                          .arg(zonedTime / 1e6).arg(bareTime / 1e6)));
    }

    // The files that took libical minutes, or did not end, read in time
    // linear in their size: four times as large costs at most eight times
    // as much (linear_time.h), a megabyte well under a second; every
    // event at its instant, and a zone not read named with its file.
    void zoneReproducersReadInLinearTime_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("size");
        QTest::newRow("zones from the year 0000 of a daily rule, a file each") << int(DailyFromYear0) << 100;
        QTest::newRow("zones from the year 0000 of an hourly rule, a file each") << int(HourlyFromYear0) << 100;
        QTest::newRow("zones from the year 0000 of a minutely rule, a file each") << int(MinutelyFromYear0) << 100;
        QTest::newRow("zones from the year 0000 of yearly rules, a file each") << int(YearlyFromYear0) << 100;
        QTest::newRow("an Outlook zone and events in the year 3000") << int(EventsIn3000) << 1200;
        QTest::newRow("zones of 2 500 changes, events stepping through the years") << int(ThroughTheYears) << 12;
        QTest::newRow("zones whose observance has two starts") << int(TwoStarts) << 250;
    }
    void zoneReproducersReadInLinearTime()
    {
        QFETCH(int, kind);
        QFETCH(int, size);
        // Each in a program of its own, under a memory limit: a heap no
        // other case has worn, and the memory the file takes bounded too.
        if (!TestSupport::inMemoryLimitedChild()) {
            const QString test = QStringLiteral("tst_calendar_file_bounds");
            const QString tag = QString::fromLatin1(QTest::currentDataTag());
            const TestSupport::LimitedRun run =
                TestSupport::runUnderMemoryLimit(test, QStringLiteral("zoneReproducersReadInLinearTime:") + tag);
            QVERIFY2(run.exitCode == 0
                         && run.output.contains(QStringLiteral("PASS   : %1::zoneReproducersReadInLinearTime(%2)").arg(test, tag)),
                     qPrintable(run.output));
            // Its figures, told again here.
            const QString told = QStringLiteral("(%1) ").arg(tag);
            if (const qsizetype figures = run.output.indexOf(told); figures >= 0)
                qInfo("%s", qPrintable(run.output.mid(figures + told.size()).section(u'\n', 0, 0)));
            return;
        }
        std::unique_ptr<DesktopFolders> folders[2];
        std::optional<OutlookFolder> folder[2];
        qint64 bytes[2] = {0, 0};
        for (int s = 0; s < 2; ++s) {
            const Reproducer r = reproducer(Reproduces(kind), size * (s ? 4 : 1));
            folders[s] = std::make_unique<DesktopFolders>();
            for (qsizetype f = 0; f < r.files.size(); ++f) {
                DesktopFolders::write(folders[s]->calendar + QStringLiteral("/%1.ics").arg(f, 4, 10, QLatin1Char('0')),
                                      r.files.at(f));
                bytes[s] += r.files.at(f).size();
            }
            folder[s] = OutlookFolder::openPath(OutlookFolderKind::Calendar, folders[s]->calendar, false);
            QVERIFY(folder[s]);
            QList<SkippedItem> skipped;
            const QList<ReadAppointment> read = FolderReading::appointments(*folder[s], 50, {}, skipped);
            QCOMPARE(read.size(), r.instants.size());
            for (qsizetype i = 0; i < read.size(); ++i)
                QCOMPARE(read.at(i).appointment.Start.toSecsSinceEpoch(), r.instants.at(i));
            QStringList notes;
            for (const SkippedItem &item : skipped)
                notes.append(item.reason);
            notes.sort();
            QStringList expected = r.notes;
            expected.sort();
            QCOMPARE(notes, expected);
        }
        // Seven rounds each, measured again up to five times while over the bound.
        const LinearTime::Costs costs = LinearTime::measure(
            4,
            [&] {
                QList<SkippedItem> skipped;
                FolderReading::appointments(*folder[0], 50, {}, skipped);
            },
            [&] {
                QList<SkippedItem> skipped;
                FolderReading::appointments(*folder[1], 50, {}, skipped);
            },
            7, 5);
        const QString figures = QStringLiteral("%1 bytes, then %2 bytes: %3").arg(bytes[0]).arg(bytes[1]).arg(costs.figures());
        QVERIFY2(costs.linear(), qPrintable(figures));
        QVERIFY2(costs.large < bytes[1] * 1000, qPrintable(figures));  // under 1 s per MB
        qInfo("%s", qPrintable(figures));
    }

    // A calendar of many zones reads in time linear in them: 16 times as
    // many take some 16 times as long (libical's own table of a calendar's
    // zones, emptied in time growing with the square of their number, made
    // 32 times as many some 100 times as long).
    void aCalendarOfManyZonesReadsInLinearTime()
    {
        constexpr int Few = 2500;
        constexpr int Many = 16 * Few;
        QString texts[2];
        for (const int zones : {Few, Many}) {
            QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
            for (int z = 0; z < zones; ++z)
                text += "BEGIN:VTIMEZONE\r\nTZID:Z" + QByteArray::number(z) + "\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
            text += "BEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=Z" + QByteArray::number(zones - 1)
                + ":20240715T090000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
            texts[zones == Many] = QString::fromLatin1(text);
        }
        QList<ReadAppointment> read[2];
        const LinearTime::Costs costs =
            LinearTime::measure(16, [&] { read[0] = CalendarFileReader::appointmentsOf(texts[0], 50); },
                                [&] { read[1] = CalendarFileReader::appointmentsOf(texts[1], 50); });
        for (const QList<ReadAppointment> &r : read) {
            QCOMPARE(r.size(), 1);
            QCOMPARE(r.first().appointment.Start.toUTC(), QDateTime(QDate(2024, 7, 15), QTime(8, 0), Qt::UTC));
        }
        QVERIFY2(costs.linear(), qPrintable(QStringLiteral("%1 zones, then %2: %3").arg(Few).arg(Many).arg(costs.figures())));
        qInfo("%s", qPrintable(costs.figures()));
    }

    // A rule of no occurrence costs no more than one that has some: libical
    // would look for its next occurrence through the centuries on every
    // call, a second or more each (20 such rules took half a minute). Its
    // days are counted as its day parts allow them together: a day its
    // months do not have, months its steps never reach, 29 February of
    // years that are never leap years, weekdays every 14 days from a Monday
    // never reach (these in turn, with and without a huge interval and an
    // UNTIL); a numbered weekday past the 5th from either end, or past what
    // its months or years have; weekdays within days of the month, and a
    // position past as many of them as a month holds; the 366th day, or the
    // 5th Monday of February, in years its steps reach that are never leap
    // years; a last day that is a first Monday. A file of 50 of them reads
    // in a few times what a file of 50 ordinary series takes, by thread
    // time in this one process, each told to have no occurrence (never that
    // its rule cannot be read), and the series after them is split as it
    // is alone.
    void rulesOfNoOccurrenceCostNoMoreThanOrdinaryOnes_data()
    {
        QTest::addColumn<QList<QByteArray>>("shapes");
        QTest::newRow("months without the day, months never reached, days never reached")
            << QList<QByteArray>{
                   "DTSTART:20240131T090000\r\nRRULE:FREQ=MONTHLY;BYMONTH=4;COUNT=3",
                   "DTSTART:20240131T090000\r\nRRULE:FREQ=MONTHLY;INTERVAL=4799;BYMONTH=4;COUNT=3",
                   "DTSTART:20240131T090000\r\nRRULE:FREQ=MONTHLY;BYMONTH=4;UNTIL=20240531T000000",
                   "DTSTART:20240131T090000\r\nRRULE:FREQ=MONTHLY;INTERVAL=4799;BYMONTH=4;UNTIL=20240531T000000",
                   "DTSTART:20240101T090000\r\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=31;COUNT=3",
                   "DTSTART:20240101T090000\r\nRRULE:FREQ=MONTHLY;BYMONTH=4,6,9,11;BYMONTHDAY=31;COUNT=3",
                   "DTSTART:20240115T090000\r\nRRULE:FREQ=MONTHLY;INTERVAL=12;BYMONTH=4;COUNT=3",
                   "DTSTART:20230301T090000\r\nRRULE:FREQ=YEARLY;INTERVAL=4;BYMONTH=2;BYMONTHDAY=29;COUNT=2",
                   "DTSTART:20240101T090000\r\nRRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-30;COUNT=2",
                   "DTSTART:20240101T090000\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=19;BYSETPOS=-2;COUNT=2",
                   "DTSTART:20240101T090000\r\nRRULE:FREQ=DAILY;INTERVAL=14;BYDAY=TU,WE;COUNT=3",
                   "DTSTART:20240101T090000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;BYSETPOS=2;UNTIL=20300101T000000"};
        const auto shape = [](const char *name, const QByteArray &lines) { QTest::newRow(name) << QList<QByteArray>{lines}; };
        shape("the 6th Monday", "DTSTART:20240101T090000\r\nRRULE:FREQ=MONTHLY;BYDAY=6MO;COUNT=3");
        shape("the 6th Friday from the end", "DTSTART:20240101T090000\r\nRRULE:FREQ=MONTHLY;BYDAY=-6FR;UNTIL=20300101T000000");
        shape("the 6th Sunday of March", "DTSTART:20240101T090000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=6SU;COUNT=2");
        // (2025 has 52 Mondays, as has every year 400 years on.)
        shape("the 53rd Monday of the year every 400 years", "DTSTART:20250101T090000\r\nRRULE:FREQ=YEARLY;INTERVAL=400;BYDAY=53MO;COUNT=2");
        shape("the second Monday from the 8th to the 14th",
              "DTSTART:20240101T090000\r\nRRULE:FREQ=MONTHLY;BYDAY=MO;BYMONTHDAY=8,9,10,11,12,13,14;BYSETPOS=2;COUNT=3");
        shape("the second Monday of the 1st and the 2nd",
              "DTSTART:20240101T090000\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=1,2;BYDAY=MO;BYSETPOS=2;COUNT=3");
        shape("the third Monday or Tuesday of the 1st to the 3rd",
              "DTSTART:20240101T090000\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=1,2,3;BYDAY=MO,TU;BYSETPOS=3;UNTIL=20300101T000000");
        shape("the third of the Mondays from the 8th to the 14th, twice a day",
              "DTSTART:20240101T090000\r\nRRULE:FREQ=MONTHLY;BYDAY=MO;BYMONTHDAY=8,9,10,11,12,13,14;BYHOUR=9,18;BYSETPOS=3;COUNT=3");
        shape("the 6th Monday of January, by position", "DTSTART:20240101T090000\r\nRRULE:FREQ=YEARLY;BYMONTH=1;BYDAY=MO;BYSETPOS=6;COUNT=2");
        shape("the last day that is a first Monday", "DTSTART:20240101T090000\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-1;BYDAY=1MO;COUNT=3");
        shape("the 366th day every 4 years from a year not leap",
              "DTSTART:20210101T090000\r\nRRULE:FREQ=YEARLY;INTERVAL=4;BYYEARDAY=366;COUNT=2");
        shape("the 5th Monday of February every 4 years from a year not leap",
              "DTSTART:20210101T090000\r\nRRULE:FREQ=YEARLY;INTERVAL=4;BYMONTH=2;BYDAY=5MO;COUNT=2");
        shape("the 5th Monday of February every 48 months from a year not leap",
              "DTSTART:20210201T090000\r\nRRULE:FREQ=MONTHLY;INTERVAL=48;BYDAY=5MO;UNTIL=20990101T000000");
        shape("a Monday 29 February every 4 years from a year not leap",
              "DTSTART:20210101T090000\r\nRRULE:FREQ=YEARLY;INTERVAL=4;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO;COUNT=2");
    }
    void rulesOfNoOccurrenceCostNoMoreThanOrdinaryOnes()
    {
        QFETCH(QList<QByteArray>, shapes);
        const auto event = [](int i, const QByteArray &lines) {
            return "BEGIN:VEVENT\r\nUID:e" + QByteArray::number(i) + "\r\nSUMMARY:Regola " + QByteArray::number(i) + "\r\n"
                + lines + "\r\nEND:VEVENT\r\n";
        };
        const QByteArray ordinary = "DTSTART:20240115T090000\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=15;COUNT=3";
        const QByteArray lessons = "DTSTART:20240311T180000\r\nDTEND:20240311T190000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,TH;COUNT=4";
        constexpr int Rules = 50;
        QByteArray never = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
        QByteArray ordinaries = never;
        for (int i = 0; i < Rules; ++i) {
            never += event(i, shapes.at(i % shapes.size()));
            ordinaries += event(i, ordinary);
        }
        never += event(Rules, lessons) + "END:VCALENDAR\r\n";
        ordinaries += event(Rules, lessons) + "END:VCALENDAR\r\n";
        const QString texts[2] = {QString::fromLatin1(never), QString::fromLatin1(ordinaries)};
        QList<ReadAppointment> read[2];
        const auto [neverCost, ordinaryCost] = WorkCost::cheapestInTurns(
            3, [&] { read[0] = CalendarFileReader::appointmentsOf(texts[0], 50); },
            [&] { read[1] = CalendarFileReader::appointmentsOf(texts[1], 50); });
        for (const QList<ReadAppointment> &all : read) {
            QCOMPARE(all.size(), Rules + 1);
            QCOMPARE(all.last().counted, SeriesCount::Whole);
            QCOMPARE(startsOf(all.last()),
                     (QList<QDateTime>{QDateTime(QDate(2024, 3, 11), QTime(18, 0)), QDateTime(QDate(2024, 3, 14), QTime(18, 0)),
                                       QDateTime(QDate(2024, 3, 18), QTime(18, 0)), QDateTime(QDate(2024, 3, 21), QTime(18, 0))}));
        }
        for (int i = 0; i < Rules; ++i) {
            QCOMPARE(read[0].at(i).counted, SeriesCount::Whole);
            QVERIFY(read[0].at(i).occurrences.isEmpty());
            QCOMPARE(leftOutText(read[0].at(i)), QStringLiteral("Regola %1 (left out: it has no occurrence)").arg(i));
            QCOMPARE(read[1].at(i).occurrences.size(), 3);
        }
        qInfo("%d rules of no occurrence: %.1f ms; %d ordinary ones: %.1f ms", Rules, neverCost / 1e6, Rules, ordinaryCost / 1e6);
        QVERIFY2(neverCost < 4 * ordinaryCost,
                 qPrintable(QStringLiteral("%1 ms, ordinary %2 ms").arg(neverCost / 1e6).arg(ordinaryCost / 1e6)));
    }

    // More extra dates (RDATE) than the occurrence limit: the series is
    // not counted, and told so, however long the dates go on after it; as
    // many as the limit, every date counted.
    void extraDatesPastTheLimitLeaveTheSeriesUncounted()
    {
        const QString text = manyDates(2000, false, false);
        const QList<ReadAppointment> read = CalendarFileReader::appointmentsOf(text, 500);
        QCOMPARE(read.size(), 1);
        QVERIFY(read.first().repeats && read.first().ends);
        QVERIFY(read.first().occurrences.isEmpty());
        QCOMPARE(read.first().counted, SeriesCount::MoreThanLimit);
        const QList<ReadAppointment> all = CalendarFileReader::appointmentsOf(text, 2001);
        QCOMPARE(all.first().occurrences.size(), 2001);
        QCOMPARE(all.first().counted, SeriesCount::Whole);
    }

    // Extra and removed dates: sixteen times as many take some sixteen
    // times as long (at most 64 times, linear_time.h; each date looked for
    // among all the others, as they once were, grows with the square: some
    // 256 times), and the result is every date once.
    void manyDatesTakeTimeInProportion_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::addColumn<bool>("same");
        QTest::addColumn<int>("occurrencesPerDate");
        QTest::addColumn<int>("occurrencesBesides");
        QTest::newRow("extra dates") << false << false << 1 << 1;
        QTest::newRow("extra dates, each removed") << true << false << 0 << 1;
        QTest::newRow("the same extra date again and again") << false << true << 0 << 2;
    }
    void manyDatesTakeTimeInProportion()
    {
        QFETCH(bool, removed);
        QFETCH(bool, same);
        QFETCH(int, occurrencesPerDate);
        QFETCH(int, occurrencesBesides);
        constexpr int Small = 2000;
        constexpr int Large = 16 * Small;
        const int sizes[2] = {Small, Large};
        const QString texts[2] = {manyDates(Small, removed, same), manyDates(Large, removed, same)};
        QList<ReadAppointment> read[2];
        const auto readOne = [&](int s) { read[s] = CalendarFileReader::appointmentsOf(texts[s], 100000); };
        const LinearTime::Costs costs = LinearTime::measure(double(Large) / Small, [&] { readOne(0); }, [&] { readOne(1); });
        for (int s = 0; s < 2; ++s) {
            QCOMPARE(read[s].size(), 1);
            QCOMPARE(read[s].first().occurrences.size(), sizes[s] * occurrencesPerDate + occurrencesBesides);
            QCOMPARE(read[s].first().occurrences.first().start, QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
            QVERIFY(std::ranges::is_sorted(startsOf(read[s].first())));
        }
        QVERIFY2(costs.linear(), qPrintable(QStringLiteral("%1 dates, then %2: %3").arg(Small).arg(Large).arg(costs.figures())));
        qInfo("%s", qPrintable(costs.figures()));
    }

    // The steps a reading may take bound the rules it expands: a series of
    // dates alone takes none, and is counted whole however few are allowed.
    void datesAloneTakeNoSteps_data()
    {
        QTest::addColumn<int>("dates");
        QTest::newRow("2 dates") << 2;
        QTest::newRow("20 000 dates") << 20000;
    }
    void datesAloneTakeNoSteps()
    {
        QFETCH(int, dates);
        const QString text = manyDates(dates, false, false);
        const QList<ReadAppointment> read = CalendarFileReader::appointmentsOf(text, CalendarFileReader::Counting(100000, 0));
        QCOMPARE(read.size(), 1);
        QVERIFY(read.first().repeats && read.first().ends);
        QCOMPARE(read.first().occurrences.size(), dates + 1);
    }

private:
    void hourlyZones(int zones)
    {
        if (!TestSupport::inMemoryLimitedChild())
            QSKIP("runs under a memory limit only");
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
        for (int i = 0; i < zones; ++i)
            text += romeWithDaylight("Hourly/" + QByteArray::number(i), "DTSTART:19700329T020000\r\nRRULE:FREQ=HOURLY");
        for (int i = 0; i < zones; ++i)
            text += "BEGIN:VEVENT\r\nUID:h" + QByteArray::number(i) + "\r\nDTSTART;TZID=Hourly/" + QByteArray::number(i)
                + ":20240715T090000\r\nEND:VEVENT\r\n";
        text += "END:VCALENDAR\r\n";
        DesktopFolders folders;
        DesktopFolders::write(folders.calendar + QStringLiteral("/hourly.ics"), text);
        QList<SkippedItem> skipped;
        const QList<ReadAppointment> read = readFolder(skipped);
        QCOMPARE(read.size(), zones);
        for (const ReadAppointment &r : read)
            QCOMPARE(r.appointment.Start, QDateTime(QDate(2024, 7, 15), QTime(9, 0)));
        // Each zone named once, with its file.
        QStringList named;
        QStringList expected;
        for (int i = 0; i < zones; ++i)
            expected.append(Txt(ZoneTakenAsLocalText).arg(QStringLiteral("Hourly/%1").arg(i)));
        for (const SkippedItem &item : skipped) {
            QCOMPARE(item.file, QStringLiteral("hourly.ics"));
            named.append(item.reason);
        }
        named.sort();
        expected.sort();
        QCOMPARE(named, expected);
    }
};

QTEST_GUILESS_MAIN(tst_calendar_file_bounds)
#include "tst_calendar_file_bounds.moc"
