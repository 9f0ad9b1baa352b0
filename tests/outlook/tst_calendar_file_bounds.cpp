// Calendar files read in bounded, linear time: a time zone a file defines
// with rules no time zone has (its offset changing every hour, minute or
// second, or on a day that never comes) is not read but replaced by the
// system's zone of its name, or taken as local time, and named with its
// file; zones as Outlook, Google and Apple write them convert as the
// system's zone does; a folder of files that each hold the same zone reads
// it once; and events of many extra or removed dates take time in
// proportion to them, within the folder's counting budget.
#include "core/string_table.h"
#include "outlook/calendar_file_reader.h"
#include "outlook/calendar_zones.h"
#include "outlook/folder_reading.h"
#include "outlook/outlook_store.h"

#include "memory_limited.h"
#include "outlook_fixture.h"
#include "test_support.h"
#include "work_cost.h"

#include <QTest>
#include <QTimeZone>

#include <algorithm>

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

// An event of many extra dates (RDATE) at 9 on every day from 16 March
// 2024, and as many removed (EXDATE) when `removed`, `same` giving every
// extra date as the same day.
QString manyDates(int dates, bool removed, bool same)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:d\r\nSUMMARY:Date\r\nDTSTART:20240315T090000\r\n");
    for (int i = 1; i <= dates; ++i) {
        const QString day = QDate(2024, 3, 15).addDays(same ? 1 : i).toString(u"yyyyMMdd");
        text += QStringLiteral("RDATE:%1T090000\r\n").arg(day);
        if (removed)
            text += QStringLiteral("EXDATE:%1T090000\r\n").arg(day);
    }
    return text + QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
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
        // Two rules of every year since the year 1: more changes than a zone has.
        QTest::newRow("rules from the year 1")
            << zone("Europe/Rome", "DTSTART:00010329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
                    "DTSTART:00011025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU")
            << QByteArray("Europe/Rome");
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

    // The folder's files hold the same zone (as a vdir of one-event files
    // does): its definition is taken once, however many files hold it.
    void aZoneHeldByManyFilesIsReadOnce_data()
    {
        QTest::addColumn<int>("files");
        QTest::newRow("10 files") << 10;
        QTest::newRow("100 files") << 100;
    }
    void aZoneHeldByManyFilesIsReadOnce()
    {
        QFETCH(int, files);
        const QByteArray outlook =
            zone("W. Europe Standard Time", "DTSTART:16010101T020000\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3",
                 "DTSTART:16010101T030000\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10");
        CalendarFileReader::FolderRead folderRead;
        CalendarFileReader::FolderRead alone;
        for (int i = 0; i < files; ++i) {
            // What differs between files of one zone (its LAST-MODIFIED) is not the zone.
            QByteArray zoneOfFile = outlook;
            zoneOfFile.replace("TZID:W. Europe Standard Time\r\n",
                               "TZID:W. Europe Standard Time\r\nLAST-MODIFIED:2024" + QByteArray::number(1000 + i) + "T000000Z\r\n");
            const QByteArray text = calendar(zoneOfFile, "W. Europe Standard Time", "20240715T090000", QByteArray::number(i));
            const QList<ReadAppointment> read = CalendarFileReader::appointmentsOf(QString::fromLatin1(text), 50, folderRead);
            QCOMPARE(read.size(), 1);
            QCOMPARE(read.first().appointment.Start, inZone("Europe/Rome", 2024, 7, 15, 9, 0));
            if (i == 0)
                CalendarFileReader::appointmentsOf(QString::fromLatin1(text), 50, alone);
        }
        // The changes of one zone of two rules from 1601 to 2582, libical's last year.
        QCOMPARE(alone.zones().changes(), 2 * (2582 - 1601 + 1));
        QCOMPARE(folderRead.zones().changes(), alone.zones().changes());
        // Another definition is another zone.
        CalendarFileReader::appointmentsOf(
            QString::fromLatin1(calendar(QByteArray(outlook).replace("T020000", "T010000"), "W. Europe Standard Time",
                                         "20240715T090000")),
            50, folderRead);
        QCOMPARE(folderRead.zones().changes(), 2 * alone.zones().changes());
    }

    // A folder of one-event files each holding its Outlook zone reads in
    // time of the order of the same folder without zones (it took some
    // 200 times that, each file expanding its zone from 1601 again).
    void aFolderOfZonedFilesReadsAsFastAsWithoutZones()
    {
        const QByteArray outlook =
            zone("W. Europe Standard Time", "DTSTART:16010101T020000\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3",
                 "DTSTART:16010101T030000\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10");
        static constexpr int Files = 200;
        DesktopFolders zoned;
        DesktopFolders bare;
        for (int i = 0; i < Files; ++i) {
            const QByteArray start = QDateTime(QDate(2024, 1, 1).addDays(i), QTime(9, 0)).toString(u"yyyyMMdd'T'HHmmss").toLatin1();
            DesktopFolders::write(zoned.calendar + QStringLiteral("/%1.ics").arg(i),
                                  calendar(outlook, "W. Europe Standard Time", start, QByteArray::number(i)));
            DesktopFolders::write(bare.calendar + QStringLiteral("/%1.ics").arg(i),
                                  calendar(QByteArray(), "", start, QByteArray::number(i)).replace("DTSTART;TZID=:", "DTSTART:"));
        }
        const auto zonedFolder = OutlookFolder::openPath(OutlookFolderKind::Calendar, zoned.calendar, false);
        const auto bareFolder = OutlookFolder::openPath(OutlookFolderKind::Calendar, bare.calendar, false);
        QVERIFY(zonedFolder && bareFolder);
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
        QVERIFY2(zonedTime < 15 * bareTime, qPrintable(QStringLiteral("zoned %1 ms, bare %2 ms")
                                                           .arg(zonedTime / 1e6).arg(bareTime / 1e6)));
    }

    // The changes of a folder's zones are bounded too: past them, a zone
    // not yet read is replaced and named like one that is no zone.
    void theZonesOfAFolderReadAreBounded()
    {
        constexpr int PerZone = 2 * (2582 - 1601 + 1);  // two rules from 1601 to libical's last year
        const int read = CalendarZones::MostChangesPerRead / PerZone;
        DesktopFolders folders;
        for (int i = 0; i < read + 5; ++i) {
            const QByteArray tzid = "Zone " + QByteArray::number(i);
            const QByteArray definition = zone(tzid, "DTSTART:16010101T020000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3",
                                               "DTSTART:16010101T030000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10");
            // Floating times: the zones are defined, not expanded.
            DesktopFolders::write(folders.calendar + QStringLiteral("/%1.ics").arg(i, 4, 10, QLatin1Char('0')),
                                  calendar(definition, tzid, "20240715T090000", QByteArray::number(i))
                                      .replace("DTSTART;TZID=" + tzid + ':', "DTSTART:"));
        }
        QList<SkippedItem> skipped;
        QCOMPARE(readFolder(skipped).size(), read + 5);
        QCOMPARE(skipped.size(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(skipped.at(i).file, QStringLiteral("%1.ics").arg(read + i, 4, 10, QLatin1Char('0')));
            QCOMPARE(skipped.at(i).reason, Txt(ZoneTakenAsLocalText).arg(QStringLiteral("Zone %1").arg(read + i)));
        }
    }

    // Extra and removed dates: twenty times as many take some twenty times
    // as long (they took 400 times as long: each looked for among all the
    // others), and the result is every date once.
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
        constexpr int Small = 800;
        constexpr int Large = 16000;
        qint64 times[2] = {0, 0};
        const int sizes[2] = {Small, Large};
        for (int s = 0; s < 2; ++s) {
            const QString text = manyDates(sizes[s], removed, same);
            QList<ReadAppointment> read;
            times[s] = WorkCost::cheapest(3, [&] {
                read = CalendarFileReader::appointmentsOf(text, 100000, QDeadlineTimer(600000));
            });
            QCOMPARE(read.size(), 1);
            QCOMPARE(read.first().occurrences.size(), sizes[s] * occurrencesPerDate + occurrencesBesides);
            QCOMPARE(read.first().occurrences.first(), QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
            QVERIFY(std::is_sorted(read.first().occurrences.cbegin(), read.first().occurrences.cend()));
        }
        // Linear: 20 times as long, with room for a busy machine; quadratic would be 400.
        QVERIFY2(times[1] < 100 * times[0], qPrintable(QStringLiteral("%1 dates %2 ms, %3 dates %4 ms")
                                                           .arg(Small).arg(times[0] / 1e6).arg(Large).arg(times[1] / 1e6)));
    }

    // Past the folder's counting deadline a series of dates alone is not
    // counted either, however many dates it has.
    void datesAloneAreNotCountedPastTheDeadline_data()
    {
        QTest::addColumn<int>("dates");
        QTest::newRow("2 dates") << 2;
        QTest::newRow("20 000 dates") << 20000;
    }
    void datesAloneAreNotCountedPastTheDeadline()
    {
        QFETCH(int, dates);
        const QString text = manyDates(dates, false, false);
        const QList<ReadAppointment> late = CalendarFileReader::appointmentsOf(text, 100000, QDeadlineTimer(0));
        QCOMPARE(late.size(), 1);
        QVERIFY(late.first().repeats && late.first().ends);
        QVERIFY(late.first().occurrences.isEmpty());
        // In time, they are.
        const QList<ReadAppointment> inTime = CalendarFileReader::appointmentsOf(text, 100000, QDeadlineTimer(600000));
        QCOMPARE(inTime.first().occurrences.size(), dates + 1);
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
