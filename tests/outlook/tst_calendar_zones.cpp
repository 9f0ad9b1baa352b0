// The time zones calendar files define, read as the zones they stand for:
// Rome, New York and Sydney as Outlook, Google, Apple and Mozilla write
// them, and a zone of single dates (RDATE), each time around every change
// of the system's zone data from 1970 to 2100 at the instant the system
// gives it; zones from the year 0 and times of every year to 9999; a time
// the clocks skip at the instant python3-icalendar reads, one they go
// through twice at its first; a zone of one file never taken for another
// file's; the end a DURATION gives, and that of each occurrence of a
// series split into single alarms.
#include "core/string_table.h"
#include "outlook/calendar_file_reader.h"
#include "outlook/calendar_zones.h"
#include "outlook/folder_reading.h"
#include "outlook/outlook_store.h"
#include "outlook/phone_repeats.h"

#include "debian_python.h"
#include "outlook_fixture.h"
#include "test_support.h"

#include <QProcess>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <optional>

namespace {

// A VTIMEZONE of `tzid` with `observances`, each line of them its own.
QByteArray zone(const QByteArray &tzid, const QList<QByteArray> &observances)
{
    QByteArray text = "BEGIN:VTIMEZONE\r\nTZID:" + tzid + "\r\n";
    for (const QByteArray &o : observances)
        text += o + "\r\n";
    return text + "END:VTIMEZONE\r\n";
}

// An observance (STANDARD or DAYLIGHT) from `from` to `to` with its lines.
QByteArray observance(const char *kind, const char *from, const char *to, const QByteArray &lines)
{
    return QByteArray("BEGIN:") + kind + "\r\nTZOFFSETFROM:" + from + "\r\nTZOFFSETTO:" + to + "\r\n" + lines + "\r\nEND:"
        + kind;
}

// A calendar of `zones` and one event at each wall-clock time of `starts`
// (given as UTC date-times) in `tzid`.
QByteArray calendarAt(const QByteArray &zones, const QByteArray &tzid, const QList<QDateTime> &starts)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + zones;
    for (qsizetype i = 0; i < starts.size(); ++i)
        text += "BEGIN:VEVENT\r\nUID:e" + QByteArray::number(i) + "\r\nDTSTART;TZID=" + tzid + ':'
            + starts.at(i).toString(u"yyyyMMdd'T'HHmmss").toLatin1().rightJustified(15, '0') + "\r\nEND:VEVENT\r\n";
    return text + "END:VCALENDAR\r\n";
}

// The changes of `zone` from `from` to `to`. The system's zone data lists
// them to 2037 and has rules for the years after, which Qt gives the next
// change by when asked from after the last listed one.
QList<QTimeZone::OffsetData> changesOf(const QTimeZone &zone, const QDateTime &from, const QDateTime &to)
{
    QList<QTimeZone::OffsetData> changes;
    for (QTimeZone::OffsetData t = zone.nextTransition(from); t.atUtc.isValid() && t.atUtc <= to;
         t = zone.nextTransition(t.atUtc.addSecs(1)))
        changes.append(t);
    return changes;
}

int offsetAt(const QTimeZone &zone, qint64 instant)
{
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(instant, Qt::UTC));
}

// The instant of a wall-clock time of `zone` (given as a UTC date-time) by
// the system's zone data, as RFC 5545 3.3.5 reads it: its first
// occurrence; a time the clocks skip at the offset before them.
qint64 instantBySystem(const QTimeZone &zone, const QDateTime &wall)
{
    const qint64 w = wall.toSecsSinceEpoch();
    const QList<QTimeZone::OffsetData> near = changesOf(zone, wall.addDays(-2), wall.addDays(2));
    QList<int> offsets{offsetAt(zone, w - 2 * 86400), offsetAt(zone, w + 2 * 86400)};
    for (const QTimeZone::OffsetData &t : near)
        offsets.append(t.offsetFromUtc);
    std::optional<qint64> first;
    for (const int o : offsets)
        if (offsetAt(zone, w - o) == o && (!first || w - o < *first))
            first = w - o;
    if (first)
        return *first;
    // Skipped: the change whose gap holds it.
    for (const QTimeZone::OffsetData &t : near) {
        const qint64 at = t.atUtc.toSecsSinceEpoch();
        const int before = offsetAt(zone, at - 1);
        if (w >= at + before && w < at + t.offsetFromUtc)
            return w - before;
    }
    return std::numeric_limits<qint64>::min();
}

// The wall-clock times (as UTC date-times) around every change of `zone`
// from `fromYear` to 2100, every half hour from three hours before to
// three after, and noon of the 15th of every month.
QList<QDateTime> wallTimesAroundChanges(const QTimeZone &zone, int fromYear)
{
    QList<QDateTime> walls;
    const QDateTime from(QDate(fromYear, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(2100, 12, 31), QTime(0, 0), Qt::UTC);
    for (const QTimeZone::OffsetData &t : changesOf(zone, from, to)) {
        const QDateTime change = t.atUtc.addSecs(offsetAt(zone, t.atUtc.toSecsSinceEpoch() - 1));
        for (int halfHours = -6; halfHours <= 6; ++halfHours)
            walls.append(change.addSecs(halfHours * 1800));
    }
    for (int year = fromYear; year <= 2100; ++year)
        for (int month = 1; month <= 12; ++month)
            walls.append(QDateTime(QDate(year, month, 15), QTime(12, 0), Qt::UTC));
    return walls;
}

// Rome's changes from 1970 to 1995 as single dates of the system's zone
// data, and its rules since 1996, as libical and Evolution write a zone.
QByteArray romeOfSingleDates()
{
    const QTimeZone rome("Europe/Rome");
    QByteArray summer;
    QByteArray winter;
    for (const QTimeZone::OffsetData &t : changesOf(rome, QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC),
                                                    QDateTime(QDate(1995, 12, 31), QTime(0, 0), Qt::UTC))) {
        const int before = offsetAt(rome, t.atUtc.toSecsSinceEpoch() - 1);
        QByteArray &dates = t.offsetFromUtc > before ? summer : winter;
        const QByteArray onset = t.atUtc.addSecs(before).toString(u"yyyyMMdd'T'HHmmss").toLatin1();
        dates += (dates.isEmpty() ? "DTSTART:" : "\r\nRDATE:") + onset;
    }
    return zone("/freeassociation.sourceforge.net/Europe/Rome",
                {observance("DAYLIGHT", "+0100", "+0200", summer), observance("STANDARD", "+0200", "+0100", winter),
                 observance("DAYLIGHT", "+0100", "+0200", "DTSTART:19960331T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"),
                 observance("STANDARD", "+0200", "+0100", "DTSTART:19961027T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU")});
}

const QByteArray OutlookRome =
    zone("W. Europe Standard Time",
         {observance("STANDARD", "+0200", "+0100", "DTSTART:16010101T030000\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10"),
          observance("DAYLIGHT", "+0100", "+0200", "DTSTART:16010101T020000\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3")});
const QByteArray OutlookNewYork =
    zone("Eastern Standard Time",
         {observance("STANDARD", "-0400", "-0500", "DTSTART:16010101T020000\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=1SU;BYMONTH=11"),
          observance("DAYLIGHT", "-0500", "-0400", "DTSTART:16010101T020000\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=2SU;BYMONTH=3")});
const QByteArray GoogleRome =
    zone("Europe/Rome", {"X-LIC-LOCATION:Europe/Rome",
                         observance("DAYLIGHT", "+0100", "+0200", "TZNAME:CEST\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"),
                         observance("STANDARD", "+0200", "+0100", "TZNAME:CET\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU")});

// The instant (seconds from 1970 UTC) at which `text` reads each of its events.
QList<qint64> instantsRead(const QByteArray &text)
{
    QList<qint64> instants;
    for (const ReadAppointment &read : CalendarFileReader::appointmentsOf(QString::fromUtf8(text), 50))
        instants.append(read.appointment.Start.toSecsSinceEpoch());
    return instants;
}

// The first wall-clock times (of `walls`) read at another instant than `expected`.
QStringList misread(const QList<QDateTime> &walls, const QList<qint64> &read, const QList<qint64> &expected)
{
    QStringList wrong;
    for (qsizetype i = 0; i < walls.size() && wrong.size() < 5; ++i)
        if (read.value(i) != expected.at(i))
            wrong.append(QStringLiteral("%1 read at %2, not %3")
                             .arg(walls.at(i).toString(u"yyyy-MM-dd HH:mm"),
                                  QDateTime::fromSecsSinceEpoch(read.value(i), Qt::UTC).toString(Qt::ISODate),
                                  QDateTime::fromSecsSinceEpoch(expected.at(i), Qt::UTC).toString(Qt::ISODate)));
    return wrong;
}

} // namespace

class tst_calendar_zones : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestSupport::resetProgramState(); }

    // Each zone as its writer writes it, from the first year its rules
    // are those of the system's zone data: every time around every change
    // to 2100, and the middle of every month, at the system's instant.
    void zonesReadAsTheSystemsZoneAroundEveryChange_data()
    {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<QByteArray>("tzid");
        QTest::addColumn<QByteArray>("iana");
        QTest::addColumn<int>("fromYear");
        QTest::newRow("Rome as Outlook writes it, from 1601") << OutlookRome << QByteArray("W. Europe Standard Time")
                                                               << QByteArray("Europe/Rome") << 1996;
        QTest::newRow("Rome as Google writes it, from 1970") << GoogleRome << QByteArray("Europe/Rome")
                                                              << QByteArray("Europe/Rome") << 1996;
        QTest::newRow("Rome as Apple writes it, from 1981 and 1996")
            << zone("Europe/Rome",
                    {observance("DAYLIGHT", "+0100", "+0200", "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nDTSTART:19810329T020000\r\nTZNAME:CEST"),
                     observance("STANDARD", "+0200", "+0100", "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nDTSTART:19961027T030000\r\nTZNAME:CET")})
            << QByteArray("Europe/Rome") << QByteArray("Europe/Rome") << 1997;
        QTest::newRow("Rome as Mozilla writes it, its last week as month days")
            << zone("/mozilla.org/20050126_1/Europe/Rome",
                    {observance("DAYLIGHT", "+0100", "+0200",
                                "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=25,26,27,28,29,30,31;BYDAY=SU"),
                     observance("STANDARD", "+0200", "+0100",
                                "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYMONTHDAY=25,26,27,28,29,30,31;BYDAY=SU")})
            << QByteArray("/mozilla.org/20050126_1/Europe/Rome") << QByteArray("Europe/Rome") << 1996;
        // tzurl.org's, with its history: single summers, then rules of their years.
        QTest::newRow("Rome with its history, rules ending by UNTIL")
            << zone("Europe/Rome",
                    {"TZURL:http://tzurl.org/zoneinfo/Europe/Rome",
                     observance("DAYLIGHT", "+0100", "+0200",
                                "DTSTART:19660522T000000\r\nRDATE:19670528T000000\r\nRDATE:19680526T000000\r\nRDATE:19690601T000000"),
                     observance("STANDARD", "+0200", "+0100",
                                "DTSTART:19660925T000000\r\nRDATE:19670924T000000\r\nRDATE:19680922T000000\r\nRDATE:19690928T000000"),
                     observance("DAYLIGHT", "+0100", "+0200", "DTSTART:19810329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"),
                     observance("STANDARD", "+0200", "+0100",
                                "DTSTART:19810927T030000\r\nRRULE:FREQ=YEARLY;UNTIL=19950924T010000Z;BYMONTH=9;BYDAY=-1SU"),
                     observance("STANDARD", "+0200", "+0100", "DTSTART:19961027T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU")})
            << QByteArray("Europe/Rome") << QByteArray("Europe/Rome") << 1981;
        QTest::newRow("Rome of single dates to 1995, then rules")
            << romeOfSingleDates() << QByteArray("/freeassociation.sourceforge.net/Europe/Rome") << QByteArray("Europe/Rome")
            << 1970;
        QTest::newRow("New York as Outlook writes it, from 1601")
            << OutlookNewYork << QByteArray("Eastern Standard Time") << QByteArray("America/New_York") << 2007;
        QTest::newRow("New York as Apple writes it, from 2007")
            << zone("America/New_York",
                    {observance("DAYLIGHT", "-0500", "-0400", "DTSTART:20070311T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nTZNAME:EDT"),
                     observance("STANDARD", "-0400", "-0500", "DTSTART:20071104T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nTZNAME:EST")})
            << QByteArray("America/New_York") << QByteArray("America/New_York") << 2007;
        // tzurl.org's: the rules before 2007 end by UNTIL, the last winter's
        // (October 2006) read to the first rules after them (March 2007).
        QTest::newRow("New York with its history, rules ending by UNTIL in 2006")
            << zone("America/New_York",
                    {"TZURL:http://tzurl.org/zoneinfo/America/New_York",
                     observance("DAYLIGHT", "-0500", "-0400",
                                "DTSTART:19870405T020000\r\nRRULE:FREQ=YEARLY;UNTIL=20060402T070000Z;BYMONTH=4;BYDAY=1SU\r\nTZNAME:EDT"),
                     observance("STANDARD", "-0400", "-0500",
                                "DTSTART:19671029T020000\r\nRRULE:FREQ=YEARLY;UNTIL=20061029T060000Z;BYMONTH=10;BYDAY=-1SU\r\nTZNAME:EST"),
                     observance("DAYLIGHT", "-0500", "-0400", "DTSTART:20070311T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nTZNAME:EDT"),
                     observance("STANDARD", "-0400", "-0500", "DTSTART:20071104T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nTZNAME:EST")})
            << QByteArray("America/New_York") << QByteArray("America/New_York") << 1987;
        // South: summer across the new year.
        QTest::newRow("Sydney as Google writes it, from 1970")
            << zone("Australia/Sydney",
                    {observance("STANDARD", "+1100", "+1000", "TZNAME:AEST\r\nDTSTART:19700405T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU"),
                     observance("DAYLIGHT", "+1000", "+1100", "TZNAME:AEDT\r\nDTSTART:19701004T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=1SU")})
            << QByteArray("Australia/Sydney") << QByteArray("Australia/Sydney") << 2008;
    }
    void zonesReadAsTheSystemsZoneAroundEveryChange()
    {
        QFETCH(QByteArray, definition);
        QFETCH(QByteArray, tzid);
        QFETCH(QByteArray, iana);
        QFETCH(int, fromYear);
        const QTimeZone system(iana);
        const QList<QDateTime> walls = wallTimesAroundChanges(system, fromYear);
        // Two changes a year to 2100, or more.
        QVERIFY(walls.size() > (2100 - fromYear) * 2 * 13);
        QList<qint64> expected;
        for (const QDateTime &wall : walls)
            expected.append(instantBySystem(system, wall));
        const QList<qint64> read = instantsRead(calendarAt(definition, tzid, walls));
        QCOMPARE(read.size(), walls.size());
        const QStringList wrong = misread(walls, read, expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; ")));
    }

    // The other way round, for the end of a series (UNTIL, in UTC): the
    // offset each zone gives at every half hour around every change of
    // the system's zone data to 2100 is the system's.
    void zonesGiveTheSystemsOffsetAtEveryInstant_data() { zonesReadAsTheSystemsZoneAroundEveryChange_data(); }
    void zonesGiveTheSystemsOffsetAtEveryInstant()
    {
        QFETCH(QByteArray, definition);
        QFETCH(QByteArray, iana);
        QFETCH(int, fromYear);
        const QTimeZone system(iana);
        icalcomponent *vtimezone = icalparser_parse_string(definition.constData());
        QVERIFY(vtimezone);
        const std::optional<CalendarZones::ZoneRules> rules = CalendarZones::ZoneRules::of(vtimezone);
        icalcomponent_free(vtimezone);
        QVERIFY(rules);
        QStringList wrong;
        const QDateTime from(QDate(fromYear, 1, 1), QTime(0, 0), Qt::UTC);
        for (const QTimeZone::OffsetData &t : changesOf(system, from, QDateTime(QDate(2100, 12, 31), QTime(0, 0), Qt::UTC)))
            for (int halfHours = -6; halfHours <= 6 && wrong.size() < 5; ++halfHours) {
                const qint64 instant = t.atUtc.toSecsSinceEpoch() + halfHours * 1800;
                if (rules->offsetAtInstant(instant) != offsetAt(system, instant))
                    wrong.append(QDateTime::fromSecsSinceEpoch(instant, Qt::UTC).toString(Qt::ISODate));
            }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; ")));
    }

    // A zone whose rules start in the year 0000 (Outlook's rules of Rome),
    // read for times of every age to 9999 at the instant the calendar
    // alone gives: summer time from 03:00 of the last Sunday of March (the
    // hour before skipped: the offset before) to 03:00 of the last Sunday
    // of October (the hour before gone through twice: its first).
    void aZoneReadsAtEveryYearFromItsStart()
    {
        const QByteArray definition =
            zone("Since year 0", {observance("STANDARD", "+0200", "+0100", "DTSTART:00001029T030000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10"),
                                  observance("DAYLIGHT", "+0100", "+0200", "DTSTART:00000326T020000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3")});
        QList<QDateTime> walls;
        QList<qint64> expected;
        for (const int year : {1, 2, 4, 99, 100, 400, 1000, 1582, 1600, 1601, 1900, 1970, 2000, 2038, 2100, 2400, 2582, 2583,
                               3000, 4321, 8000, 9999}) {
            const auto lastSunday = [year](int month) {
                const QDate last(year, month, QDate(year, month, 1).daysInMonth());
                return last.addDays(-(last.dayOfWeek() % 7));
            };
            const QDateTime summerFrom(lastSunday(3), QTime(3, 0), Qt::UTC);
            const QDateTime summerTo(lastSunday(10), QTime(3, 0), Qt::UTC);
            QList<QDateTime> times{QDateTime(QDate(year, 1, 15), QTime(12, 0), Qt::UTC),
                                   QDateTime(QDate(year, 7, 15), QTime(12, 0), Qt::UTC)};
            for (const QDateTime &change : {summerFrom, summerTo})
                for (const int minutes : {-90, -30, 0, 30})
                    times.append(change.addSecs(minutes * 60));
            for (const QDateTime &wall : times) {
                walls.append(wall);
                expected.append(wall.toSecsSinceEpoch() - (wall >= summerFrom && wall < summerTo ? 7200 : 3600));
            }
        }
        const QList<qint64> read = instantsRead(calendarAt(definition, "Since year 0", walls));
        QCOMPARE(read.size(), walls.size());
        const QStringList wrong = misread(walls, read, expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; ")));
    }

    // The first and the last times a calendar writes, in zones of a fixed
    // offset from the year 0000, defined by the file or known to the
    // system alone: 00:30 of 1 January of the year 1 an hour east of UTC
    // is still the year 0 there (it read 24 hours late), 23:30 of the last
    // day of 9999 five hours west already the year 10000. A time that is
    // not within the years 1 to 9999 in local time (Rome: its mean time,
    // +00:49:56, then), which the phone cannot hold, refuses its event and
    // says why: it stayed a date of the year 10000, or -1.
    void theFirstAndLastTimesReadAtTheirInstants_data()
    {
        QTest::addColumn<QByteArray>("offset");
        QTest::addColumn<QByteArray>("systemZone");
        QTest::addColumn<QDateTime>("wall");
        QTest::addColumn<int>("offsetSeconds");
        QTest::addColumn<bool>("held");
        const QDateTime first(QDate(1, 1, 1), QTime(0, 30), Qt::UTC);
        const QDateTime last(QDate(9999, 12, 31), QTime(23, 30), Qt::UTC);
        QTest::newRow("year 1, east") << QByteArray("+0100") << QByteArray() << first << 3600 << true;
        QTest::newRow("year 1, west") << QByteArray("-0500") << QByteArray() << first << -18000 << true;
        QTest::newRow("year 9999, east") << QByteArray("+0100") << QByteArray() << last << 3600 << true;
        QTest::newRow("year 9999, west: 10000 in Rome") << QByteArray("-0500") << QByteArray() << last << -18000 << false;
        // Tokyo then kept its mean time, +09:18:59; New York's winter is -05:00.
        QTest::newRow("year 1, east, the system's zone: the year 0 in Rome")
            << QByteArray() << QByteArray("Asia/Tokyo") << first << 33539 << false;
        QTest::newRow("year 9999, west, the system's zone: 10000 in Rome")
            << QByteArray() << QByteArray("America/New_York") << last << -18000 << false;
        QTest::newRow("year 1, 9 hours east: the year 0 in Rome") << QByteArray("+0900") << QByteArray() << first << 32400 << false;
    }
    void theFirstAndLastTimesReadAtTheirInstants()
    {
        QFETCH(QByteArray, offset);
        QFETCH(QByteArray, systemZone);
        QFETCH(QDateTime, wall);
        QFETCH(int, offsetSeconds);
        QFETCH(bool, held);
        const QByteArray definition = systemZone.isEmpty()
            ? zone("Fixed", {observance("STANDARD", offset.constData(), offset.constData(), "DTSTART:00000101T000000")})
            : QByteArray();
        const QByteArray text = calendarAt(definition, systemZone.isEmpty() ? "Fixed" : systemZone, {wall});
        QList<CalendarFileReader::PassedOver> passedOver;
        const QList<ReadAppointment> read =
            CalendarFileReader::appointmentsOf(QString::fromUtf8(text), 50, nullptr, &passedOver);
        const QDateTime expected(wall.date(), wall.time(), QTimeZone(offsetSeconds));
        if (!held) {
            QVERIFY(read.isEmpty());
            QCOMPARE(passedOver.size(), 1);
            QCOMPARE(passedOver.first().why, QStringLiteral("its start is not within the years 1 to 9999"));
            const int localYear = expected.toLocalTime().date().year();
            QVERIFY2(localYear < 1 || localYear > 9999, qPrintable(QString::number(localYear)));
            return;
        }
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().appointment.Start.toUTC(), expected.toUTC());
    }

    // An end not within the years 1 to 9999 where it is refuses its event
    // too; a series with an occurrence past them is cut there: its
    // occurrences to the end of 9999, told cut; the last whole day has no
    // next midnight to end at.
    void anEndOrAnOccurrencePastTheYear9999()
    {
        const QByteArray text =
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e\r\nSUMMARY:Late end\r\nDTSTART:99991231T090000Z\r\n"
            "DTEND:99991231T233000Z\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:r\r\nSUMMARY:Late date\r\nDTSTART:99991230T090000Z\r\nRDATE:99991231T233000Z\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:d\r\nSUMMARY:Late days\r\nDTSTART:99991229T090000\r\nRRULE:FREQ=DAILY;COUNT=4\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:k\r\nSUMMARY:Last days\r\nDTSTART:99991229T090000\r\nRRULE:FREQ=DAILY;COUNT=3\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:l\r\nSUMMARY:Last day\r\nDTSTART;VALUE=DATE:99991231\r\nEND:VEVENT\r\n"
            "END:VCALENDAR\r\n";
        QList<CalendarFileReader::PassedOver> passedOver;
        const QList<ReadAppointment> read =
            CalendarFileReader::appointmentsOf(QString::fromLatin1(text), 50, nullptr, &passedOver);
        QCOMPARE(passedOver.size(), 1);
        QCOMPARE(passedOver.first().event, QStringLiteral("Late end"));
        QCOMPARE(passedOver.first().why, QStringLiteral("its end is not within the years 1 to 9999"));
        QCOMPARE(read.size(), 4);
        // Its extra date is 00:30 of the year 10000 in Rome.
        QVERIFY(read.at(0).ends);
        QCOMPARE(read.at(0).counted, SeriesCount::CutAtLastYear);
        QCOMPARE(startsOf(read.at(0)), QList<QDateTime>{QDateTime(QDate(9999, 12, 30), QTime(10, 0))});
        QVERIFY(read.at(1).ends);
        QCOMPARE(read.at(1).counted, SeriesCount::CutAtLastYear);
        QCOMPARE(startsOf(read.at(1)), (QList<QDateTime>{QDateTime(QDate(9999, 12, 29), QTime(9, 0)),
                                                         QDateTime(QDate(9999, 12, 30), QTime(9, 0)),
                                                         QDateTime(QDate(9999, 12, 31), QTime(9, 0))}));
        QCOMPARE(read.at(2).counted, SeriesCount::Whole);
        QCOMPARE(read.at(2).occurrences.size(), 3);
        QCOMPARE(read.at(2).occurrences.last().start, QDateTime(QDate(9999, 12, 31), QTime(9, 0)));
        // The last whole day ends where it starts: its next midnight is the year 10000.
        QCOMPARE(read.at(3).appointment.Start, QDateTime(QDate(9999, 12, 31), QTime(0, 0)));
        QCOMPARE(read.at(3).appointment.End, read.at(3).appointment.Start);
    }

    // A time the clocks skip (02:30 of the day summer time begins), in a
    // zone the file defines or one only the system knows, at the instant
    // python3-icalendar reads: with the offset before the gap (RFC 5545
    // 3.3.5). It was passed over as having no readable start.
    void aTimeTheClocksSkipReadsAsPythonIcalendarReadsIt()
    {
        PYTHON_WITH_OR_SKIP(python, QStringLiteral("icalendar"), QStringLiteral("pytz"));
        const QByteArray text =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + QByteArray(GoogleRome).replace("TZID:Europe/Rome", "TZID:Travel")
            + "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:defined\r\nDTSTART;TZID=Travel:20260329T023000\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:system\r\nDTSTART;TZID=Europe/Rome:20260329T023000\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:after\r\nDTSTART;TZID=Europe/Rome:20260329T033000\r\nEND:VEVENT\r\n"
              "END:VCALENDAR\r\n";
        QProcess reader;
        reader.start(python, {QStringLiteral("-c"), QStringLiteral("import sys\nfrom icalendar import Calendar\n"
                                                                   "for e in Calendar.from_ical(sys.stdin.buffer.read()).walk('VEVENT'):\n"
                                                                   "    print(int(e.decoded('dtstart').timestamp()))\n")});
        reader.write(text);
        reader.closeWriteChannel();
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.exitCode(), 0);
        QList<qint64> byPython;
        for (const QByteArray &line : reader.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                byPython.append(line.toLongLong());
        // 02:30 at +01:00, and after the gap 03:30 at +02:00: the same instant.
        const qint64 beforeTheGap = QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC).toSecsSinceEpoch();
        QCOMPARE(byPython, (QList<qint64>{beforeTheGap, beforeTheGap, beforeTheGap}));
        QCOMPARE(instantsRead(text), byPython);
    }

    // A time the clocks go through twice (02:30 of the day summer time
    // ends) is its first occurrence, at the summer offset, in a zone the
    // file defines and in one only the system knows, alike.
    void aTimeTheClocksGoThroughTwiceIsItsFirst()
    {
        const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + OutlookRome
            + "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;TZID=W. Europe Standard Time:20261025T023000\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;TZID=Europe/Rome:20261025T023000\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nUID:c\r\nDTSTART;TZID=Europe/Rome:20261025T033000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        const qint64 first = QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC).toSecsSinceEpoch();
        QCOMPARE(instantsRead(text), (QList<qint64>{first, first, first + 2 * 3600}));
    }

    // A zone is its own file's: a TZID crafted so that its name and rules
    // spell the name and rules of the next file's zone (as one text they
    // were the same) does not put that file's "12:00 at -05:00" at 12:00Z.
    void aZoneOfOneFileIsNeverAnotherFilesZone()
    {
        const QByteArray westRule = "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\n";
        const QByteArray later = "BEGIN:STANDARD\r\nDTSTART:21000101T000000\r\nTZOFFSETFROM:+0000\r\nTZOFFSETTO:+0000\r\nEND:STANDARD\r\n";
        // The first file's TZID: "West", a line break and the west rule, its last line break left to the join.
        QByteArray crafted = "West\\n" + westRule.chopped(1);
        crafted.replace("\r", "\\r").replace("\n", "\\n");
        DesktopFolders folders;
        DesktopFolders::write(folders.calendar + QStringLiteral("/a.ics"),
                              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTIMEZONE\r\nTZID:" + crafted + "\r\n"
                                  + later + "END:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART:20240715T120000Z\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n");
        DesktopFolders::write(folders.calendar + QStringLiteral("/b.ics"),
                              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTIMEZONE\r\nTZID:West\r\n" + westRule + later
                                  + "END:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:b\r\nDTSTART;TZID=West:20240715T120000\r\nEND:VEVENT\r\n"
                                    "END:VCALENDAR\r\n");
        QList<SkippedItem> skipped;
        const auto folder = OutlookFolder::open(OutlookFolderKind::Calendar);
        QVERIFY(folder);
        const QList<ReadAppointment> read = FolderReading::appointments(*folder, 50, {}, skipped);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0).appointment.Start.toUTC(), QDateTime(QDate(2024, 7, 15), QTime(12, 0), Qt::UTC));
        QCOMPARE(read.at(1).appointment.Start.toUTC(), QDateTime(QDate(2024, 7, 15), QTime(17, 0), Qt::UTC));
    }

    // A series in a zone of the file ends at the instant its UNTIL (UTC)
    // names: the Sunday summer time ends, 09:00 there is 08:00Z; a second
    // before it that Sunday is left out.
    void aSeriesInAZoneOfTheFileEndsAtItsInstant_data()
    {
        QTest::addColumn<QByteArray>("until");
        QTest::addColumn<int>("occurrences");
        QTest::newRow("at its last occurrence") << QByteArray("20241027T080000Z") << 4;
        QTest::newRow("a second before it") << QByteArray("20241027T075959Z") << 3;
    }
    void aSeriesInAZoneOfTheFileEndsAtItsInstant()
    {
        QFETCH(QByteArray, until);
        QFETCH(int, occurrences);
        const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + OutlookRome
            + "BEGIN:VEVENT\r\nUID:w\r\nDTSTART;TZID=W. Europe Standard Time:20241006T090000\r\nRRULE:FREQ=WEEKLY;UNTIL="
            + until + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        const QList<ReadAppointment> read = CalendarFileReader::appointmentsOf(QString::fromLatin1(text), 50);
        QCOMPARE(read.size(), 1);
        QList<QDateTime> expected;
        for (int week = 0; week < occurrences; ++week)
            expected.append(QDateTime(QDate(2024, 10, 6).addDays(7 * week), QTime(9, 0), QTimeZone("Europe/Rome")));
        QCOMPARE(startsOf(read.first()), expected);
    }

    // A series of UTC times repeats at its UTC time, across the change to
    // summer time too, and ends at the instant its UNTIL names: an UNTIL
    // on its last occurrence keeps it, one half an hour before it does
    // not (in Rome both are after 08:00 of the wall clock).
    void aSeriesOfUtcTimesRepeatsAtItsInstant_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("occurrences");
        QTest::newRow("weekly, three times") << QByteArray("FREQ=WEEKLY;COUNT=3") << 7 << 3;
        QTest::newRow("daily, until its last") << QByteArray("FREQ=DAILY;UNTIL=20240331T080000Z") << 1 << 15;
        QTest::newRow("daily, until before its last") << QByteArray("FREQ=DAILY;UNTIL=20240331T073000Z") << 1 << 14;
    }
    void aSeriesOfUtcTimesRepeatsAtItsInstant()
    {
        QFETCH(QByteArray, rule);
        QFETCH(int, days);
        QFETCH(int, occurrences);
        const QByteArray text = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:u\r\nDTSTART:20240317T080000Z\r\nRRULE:" + rule
            + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        const QList<ReadAppointment> read = CalendarFileReader::appointmentsOf(QString::fromLatin1(text), 50);
        QCOMPARE(read.size(), 1);
        QList<QDateTime> expected;
        for (int i = 0; i < occurrences; ++i)
            expected.append(QDateTime(QDate(2024, 3, 17).addDays(days * i), QTime(8, 0), Qt::UTC));
        QCOMPARE(startsOf(read.first()), expected);
    }

    // The end a DURATION gives, after the start. One so long that it
    // would pass the year 9999 (it went round to 1969), or one going back,
    // gives none: the event is passed over and named (-1).
    void theEndOfADuration_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("duration");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("an hour and a half") << QByteArray("20240311T080000Z") << QByteArray("PT1H30M") << qint64(5400);
        QTest::newRow("a week and a day") << QByteArray("20240311T080000Z") << QByteArray("P1W1D") << qint64(8 * 86400);
        QTest::newRow("to the last year") << QByteArray("20240311T080000Z") << QByteArray("P400000W") << qint64(400000) * 7 * 86400;
        QTest::newRow("99 999 999 weeks") << QByteArray("20240311T080000Z") << QByteArray("P99999999W") << qint64(-1);
        QTest::newRow("2 147 483 647 days") << QByteArray("20240311T080000Z") << QByteArray("P2147483647D") << qint64(-1);
        QTest::newRow("going back") << QByteArray("20240311T080000Z") << QByteArray("-PT1H") << qint64(-1);
        QTest::newRow("a whole day, 2 147 483 647 days") << QByteArray("VALUE=DATE:20240311") << QByteArray("P2147483647D")
                                                         << qint64(-1);
    }
    void theEndOfADuration()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, duration);
        QFETCH(qint64, seconds);
        const QByteArray text = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:d\r\nDTSTART" + QByteArray(start.contains('=') ? ";" : ":")
            + start + "\r\nDURATION:" + duration + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        QString error;
        QList<CalendarFileReader::PassedOver> passedOver;
        const QList<ReadAppointment> read =
            CalendarFileReader::appointmentsOf(QString::fromLatin1(text), 50, &error, &passedOver);
        if (seconds < 0) {
            QVERIFY(read.isEmpty());
            QCOMPARE(passedOver.size(), 1);
            QVERIFY(!passedOver.first().why.isEmpty());
            return;
        }
        QCOMPARE(read.size(), 1);
        const OutlookAppointment &a = read.first().appointment;
        QCOMPARE(a.Start.secsTo(a.End), seconds);
    }

    // A DURATION ends where a DTEND of the same wall-clock end does: its
    // days and weeks nominal (the same time of the wall clock that many
    // days later), its hours exact (RFC 5545 3.3.6), in local time, in a
    // zone of the file, in a zone the system knows and in UTC. Rome in
    // 2024: summer time from 02:00 of 31 March (+01:00 before, +02:00
    // after) to 03:00 of 27 October. A day counted as 24 hours ended an
    // hour early or late across either change.
    void aDurationEndsWhereItsDtendDoes_data()
    {
        QTest::addColumn<QByteArray>("tzid");       // empty: local (floating) time; "Z": UTC
        QTest::addColumn<QByteArray>("start");      // wall-clock time, or a date
        QTest::addColumn<QByteArray>("duration");
        QTest::addColumn<QByteArray>("end");        // its DTEND twin's wall-clock end
        QTest::addColumn<QDateTime>("endUtc");
        const auto utc = [](int month, int day, int hour) { return QDateTime(QDate(2024, month, day), QTime(hour, 0), Qt::UTC); };
        // Noon the day before each change: +01:00 in spring, +02:00 in autumn.
        struct Change
        {
            const char *name;
            QByteArray start;
            int hourBefore;   // noon in UTC before the change
            int hourAfter;    // and after it
            QByteArray day1, day2, week1;  // the dates a day, two and a week later
            QByteArray exact;  // the wall-clock time 24 hours after the start
        };
        const Change changes[] = {
            {"spring", "20240330T120000", 11, 10, "20240331", "20240401", "20240406", "20240331T130000"},
            {"autumn", "20241026T120000", 10, 11, "20241027", "20241028", "20241102", "20241027T110000"},
        };
        const QList<QPair<const char *, QByteArray>> zones{
            {"local", QByteArray()}, {"the file's zone", "W. Europe Standard Time"}, {"a zone the system knows", "Europe/Rome"}};
        for (const auto &zone : zones)
            for (const Change &c : changes) {
                const char *zoneName = zone.first;
                const QByteArray &tzid = zone.second;
                const int startDay = c.start.mid(6, 2).toInt();
                const int month = c.start.mid(4, 2).toInt();
                const auto addRow = [&](const char *duration, const QByteArray &endDate, int days, bool nominal) {
                    const QDateTime startUtc(QDate(2024, month, startDay), QTime(c.hourBefore, 0), Qt::UTC);
                    QTest::addRow("%s, %s, %s", zoneName, c.name, duration)
                        << tzid << c.start << QByteArray(duration) << (nominal ? endDate + "T120000" : c.exact)
                        << (nominal ? startUtc.addDays(days).addSecs((c.hourAfter - c.hourBefore) * 3600)
                                    : startUtc.addSecs(24 * 3600));
                };
                addRow("P1D", c.day1, 1, true);
                addRow("P2D", c.day2, 2, true);
                addRow("P1W", c.week1, 7, true);
                addRow("PT24H", QByteArray(), 1, false);
            }
        // A day and an hour: the day nominal, then the hour exact.
        QTest::newRow("local, spring, P1DT1H") << QByteArray() << QByteArray("20240330T120000") << QByteArray("P1DT1H")
                                              << QByteArray("20240331T130000") << utc(3, 31, 11);
        // Whole days from midnight: the midnight of the later date.
        QTest::newRow("a whole day, autumn, P2D") << QByteArray() << QByteArray("20241026") << QByteArray("P2D")
                                                 << QByteArray("20241028") << utc(10, 27, 23);
        QTest::newRow("a whole day, spring, P1D") << QByteArray() << QByteArray("20240331") << QByteArray("P1D")
                                                 << QByteArray("20240401") << utc(3, 31, 22);
        QTest::newRow("a whole day, autumn, P1W") << QByteArray() << QByteArray("20241021") << QByteArray("P1W")
                                                 << QByteArray("20241028") << utc(10, 27, 23);
        // In UTC a nominal day is 24 hours.
        QTest::newRow("UTC, autumn, P1D") << QByteArray("Z") << QByteArray("20241026T120000") << QByteArray("P1D")
                                         << QByteArray("20241027T120000") << utc(10, 27, 12);
        QTest::newRow("UTC, spring, PT24H") << QByteArray("Z") << QByteArray("20240330T120000") << QByteArray("PT24H")
                                           << QByteArray("20240331T120000") << utc(3, 31, 12);
    }
    void aDurationEndsWhereItsDtendDoes()
    {
        QFETCH(QByteArray, tzid);
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, duration);
        QFETCH(QByteArray, end);
        QFETCH(QDateTime, endUtc);
        const auto property = [&tzid](const char *name, const QByteArray &value) {
            if (value.size() == 8)
                return QByteArray(name) + ";VALUE=DATE:" + value + "\r\n";
            if (tzid == "Z")
                return QByteArray(name) + ':' + value + "Z\r\n";
            return QByteArray(name) + (tzid.isEmpty() ? QByteArray() : ";TZID=" + tzid) + ':' + value + "\r\n";
        };
        const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
            + (tzid == "W. Europe Standard Time" ? OutlookRome : QByteArray())
            + "BEGIN:VEVENT\r\nUID:duration\r\n" + property("DTSTART", start) + "DURATION:" + duration + "\r\nEND:VEVENT\r\n"
            + "BEGIN:VEVENT\r\nUID:dtend\r\n" + property("DTSTART", start) + property("DTEND", end) + "END:VEVENT\r\n"
            + "END:VCALENDAR\r\n";
        const QList<ReadAppointment> read = CalendarFileReader::appointmentsOf(QString::fromLatin1(text), 50);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(1).appointment.End.toUTC(), endUtc);
        QCOMPARE(read.at(0).appointment.End.toUTC(), endUtc);
    }

    // A series split into single alarms for the phone: each occurrence
    // lasts as the file says from its own start (RFC 5545 3.8.5.3). A
    // DTEND gives every one the same exact time; a DURATION's days are
    // nominal from each start, in the start's own zone; a whole day ends at
    // its next midnight. Rome changes on 31 March and 27 October 2024, the
    // New York of the file on 10 March. Every occurrence had the first
    // one's exact length: P1D from the day before a change an hour off.
    void eachSplitOccurrenceEndsAsItsFileSays_data()
    {
        QTest::addColumn<QByteArray>("zones");
        QTest::addColumn<QByteArray>("lines");  // the event's start, its repeat and its length
        QTest::addColumn<QDateTime>("start");   // of the occurrence looked at
        QTest::addColumn<QDateTime>("end");
        const auto rome = [](int month, int day, int hour) { return QDateTime(QDate(2024, month, day), QTime(hour, 0), QTimeZone("Europe/Rome")); };
        const auto utc = [](int month, int day, int hour) { return QDateTime(QDate(2024, month, day), QTime(hour, 0), Qt::UTC); };
        const QByteArray daily = "RRULE:FREQ=DAILY;COUNT=3\r\n";
        const QByteArray spring = "DTSTART:20240329T120000\r\n" + daily;
        QTest::newRow("local, P1D: 23 hours") << QByteArray() << spring + "DURATION:P1D" << rome(3, 30, 12) << rome(3, 31, 12);
        QTest::newRow("local, P1D, the first: 24 hours") << QByteArray() << spring + "DURATION:P1D" << rome(3, 29, 12)
                                                         << rome(3, 30, 12);
        QTest::newRow("local, DTEND 24 hours later: 24 hours")
            << QByteArray() << spring + "DTEND:20240330T120000" << rome(3, 30, 12) << rome(3, 31, 13);
        QTest::newRow("local, PT24H: 24 hours") << QByteArray() << spring + "DURATION:PT24H" << rome(3, 30, 12) << rome(3, 31, 13);
        QTest::newRow("local, P1DT2H: a day, then 2 hours")
            << QByteArray() << spring + "DURATION:P1DT2H" << rome(3, 30, 12) << rome(3, 31, 14);
        QTest::newRow("local, dates alone, P1D: 23 hours")
            << QByteArray() << QByteArray("DTSTART:20240329T120000\r\nRDATE:20240330T120000\r\nDURATION:P1D") << rome(3, 30, 12)
            << rome(3, 31, 12);
        // A date given as a period ends as its period says.
        const QByteArray hourLong = "DTSTART:20240329T120000\r\nDTEND:20240329T130000\r\n";
        QTest::newRow("local, a period's own end")
            << QByteArray() << hourLong + "RDATE;VALUE=PERIOD:20240330T140000/20240330T170000" << rome(3, 30, 14) << rome(3, 30, 17);
        QTest::newRow("local, a period's own length, across the change")
            << QByteArray() << hourLong + "RDATE;VALUE=PERIOD:20240331T010000/PT2H" << rome(3, 31, 1) << rome(3, 31, 4);
        QTest::newRow("the file's zone, a period's own end")
            << OutlookNewYork
            << QByteArray("DTSTART;TZID=Eastern Standard Time:20240308T120000\r\nDURATION:PT1H\r\n"
                          "RDATE;VALUE=PERIOD;TZID=Eastern Standard Time:20240309T120000/20240310T120000")
            << utc(3, 9, 17) << utc(3, 10, 16);
        QTest::newRow("local, autumn, P1D: 25 hours")
            << QByteArray() << "DTSTART:20241025T120000\r\n" + daily + "DURATION:P1D" << rome(10, 26, 12) << rome(10, 27, 12);
        // A whole day: to its next midnight, 25 hours on 27 October.
        const QByteArray wholeDays = "DTSTART;VALUE=DATE:20241025\r\n" + daily;
        QTest::newRow("whole days, autumn, without end") << QByteArray() << wholeDays.chopped(2) << rome(10, 27, 0) << rome(10, 28, 0);
        QTest::newRow("whole days, autumn, DTEND the next date")
            << QByteArray() << wholeDays + "DTEND;VALUE=DATE:20241026" << rome(10, 27, 0) << rome(10, 28, 0);
        QTest::newRow("whole days, autumn, P1D") << QByteArray() << wholeDays + "DURATION:P1D" << rome(10, 27, 0) << rome(10, 28, 0);
        QTest::newRow("whole days, spring, two days to DTEND")
            << QByteArray() << QByteArray("DTSTART;VALUE=DATE:20240329\r\n") + daily + "DTEND;VALUE=DATE:20240331" << rome(3, 31, 0)
            << rome(4, 2, 0);
        // The file's New York: noon there is 17:00Z in winter, 16:00Z in
        // summer; its day of 23 hours is not Rome's, nor Rome's its.
        const QByteArray newYork = "DTSTART;TZID=Eastern Standard Time:20240308T120000\r\n" + daily;
        QTest::newRow("the file's zone, P1D: 23 hours there")
            << OutlookNewYork << newYork + "DURATION:P1D" << utc(3, 9, 17) << utc(3, 10, 16);
        QTest::newRow("the file's zone, DTEND 24 hours later")
            << OutlookNewYork << newYork + "DTEND;TZID=Eastern Standard Time:20240309T120000" << utc(3, 9, 17) << utc(3, 10, 17);
        QTest::newRow("the file's zone, P1D across Rome's change: 24 hours")
            << OutlookNewYork << "DTSTART;TZID=Eastern Standard Time:20240329T120000\r\n" + daily + "DURATION:P1D" << utc(3, 30, 16)
            << utc(3, 31, 16);
        QTest::newRow("UTC, P1D: 24 hours") << QByteArray() << "DTSTART:20240329T120000Z\r\n" + daily + "DURATION:P1D"
                                            << utc(3, 30, 12) << utc(3, 31, 12);
    }
    void eachSplitOccurrenceEndsAsItsFileSays()
    {
        QFETCH(QByteArray, zones);
        QFETCH(QByteArray, lines);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + zones
            + "BEGIN:VEVENT\r\nUID:s\r\nSUMMARY:Turni\r\n" + lines + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        const QList<ReadAppointment> read = CalendarFileReader::appointmentsOf(QString::fromLatin1(text), 50);
        QCOMPARE(read.size(), 1);
        std::optional<RepeatNote> note;
        const QList<OutlookAppointment> singles = PhoneRepeats::fit(read.first(), 50, &note);
        QVERIFY(note && note->how == RepeatNote::Split);
        // The first occurrence ends where the event does.
        QCOMPARE(singles.first().End, read.first().appointment.End);
        const auto single = std::ranges::find(singles, start.toUTC(), [](const OutlookAppointment &a) { return a.Start.toUTC(); });
        QVERIFY(single != singles.end());
        QCOMPARE(single->End.toUTC(), end.toUTC());
    }

    // Onsets of two observances at one instant: the one of the later wall
    // time is the later, whether each is a rule's, a DTSTART or an RDATE,
    // and whichever the file lists first. Here the summer rule's onset of
    // 00:00 (+01:00 before) and the winter's of 01:00 (+02:00 before) are
    // both 23:00Z: winter time (+01:00) follows. The summer one won as a
    // rule's, or as the first rule met, and a day of 2024 read an hour off.
    void onsetsAtOneInstantTheLaterWallTimeWins_data()
    {
        QTest::addColumn<QByteArray>("observances");
        const QByteArray summerRule = observance("DAYLIGHT", "+0100", "+0200",
                                                 "DTSTART:20230101T000000\r\nRRULE:FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=1");
        const QByteArray winterRule = observance("STANDARD", "+0200", "+0100",
                                                 "DTSTART:20230101T010000\r\nRRULE:FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=1");
        const QByteArray winterDates =
            observance("STANDARD", "+0200", "+0100", "DTSTART:20230101T010000\r\nRDATE:20240101T010000");
        QTest::newRow("two rules, the summer one first") << summerRule + "\r\n" + winterRule;
        QTest::newRow("two rules, the winter one first") << winterRule + "\r\n" + summerRule;
        QTest::newRow("a rule and a date, the rule first") << summerRule + "\r\n" + winterDates;
        QTest::newRow("a rule and a date, the date first") << winterDates + "\r\n" + summerRule;
    }
    void onsetsAtOneInstantTheLaterWallTimeWins()
    {
        QFETCH(QByteArray, observances);
        const QByteArray text = calendarAt(zone("Tie", {observances}), "Tie",
                                           {QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC),
                                            QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC)});
        const qint64 noon = QDateTime(QDate(2024, 6, 1), QTime(11, 0), Qt::UTC).toSecsSinceEpoch();
        const qint64 newYear = QDateTime(QDate(2024, 1, 1), QTime(11, 0), Qt::UTC).toSecsSinceEpoch();
        QCOMPARE(instantsRead(text), (QList<qint64>{noon, newYear}));
        // And the instant the offset of a series' UTC end is taken at.
        icalcomponent *vtimezone = icalparser_parse_string(zone("Tie", {observances}).constData());
        QVERIFY(vtimezone);
        const std::optional<CalendarZones::ZoneRules> rules = CalendarZones::ZoneRules::of(vtimezone);
        icalcomponent_free(vtimezone);
        QVERIFY(rules);
        QCOMPARE(rules->offsetAtInstant(noon), 3600);
        QCOMPARE(rules->offsetAtInstant(QDateTime(QDate(2023, 12, 31), QTime(23, 0), Qt::UTC).toSecsSinceEpoch()), 3600);
    }

    // Rules that end and the days of a leap year's February, each at the
    // offset the calendar alone gives: a summer rule of three onsets
    // (2020 to 2022, COUNT) leaves the summer of 2023 at the winter
    // offset, while the winter rule goes on; summer time from the last
    // Sunday of February begins on the 29th in 2004 and 2032 (the 22nd,
    // a common February's last Sunday, is still winter).
    void rulesThatEndAndLeapFebruaries_data()
    {
        QTest::addColumn<QByteArray>("observances");
        QTest::addColumn<QDateTime>("wall");
        QTest::addColumn<int>("offsetHours");
        const QByteArray counted =
            observance("DAYLIGHT", "+0100", "+0200", "DTSTART:20200329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;COUNT=3")
            + "\r\n"
            + observance("STANDARD", "+0200", "+0100", "DTSTART:20191027T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU");
        const auto at = [](int year, int month, int day) { return QDateTime(QDate(year, month, day), QTime(12, 0), Qt::UTC); };
        QTest::newRow("COUNT=3: the third summer") << counted << at(2022, 7, 15) << 2;
        QTest::newRow("COUNT=3: the winter after it") << counted << at(2022, 12, 15) << 1;
        QTest::newRow("COUNT=3: the fourth summer") << counted << at(2023, 7, 15) << 1;
        QTest::newRow("COUNT=3: a summer later") << counted << at(2030, 7, 15) << 1;
        const QByteArray february =
            observance("DAYLIGHT", "+0100", "+0200", "DTSTART:19700222T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=2;BYDAY=-1SU")
            + "\r\n"
            + observance("STANDARD", "+0200", "+0100", "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU");
        for (const int year : {2004, 2032}) {
            QTest::addRow("last Sunday of February %d: the 22nd", year) << february << at(year, 2, 22) << 1;
            QTest::addRow("last Sunday of February %d: the 25th", year) << february << at(year, 2, 25) << 1;
            QTest::addRow("last Sunday of February %d: the 29th", year) << february << at(year, 2, 29) << 2;
        }
        QTest::newRow("last Sunday of February 2026: the 22nd") << february << at(2026, 2, 22) << 2;
    }
    void rulesThatEndAndLeapFebruaries()
    {
        QFETCH(QByteArray, observances);
        QFETCH(QDateTime, wall);
        QFETCH(int, offsetHours);
        QCOMPARE(instantsRead(calendarAt(zone("Rules", {observances}), "Rules", {wall})),
                 (QList<qint64>{wall.toSecsSinceEpoch() - offsetHours * 3600}));
    }
};

QTEST_GUILESS_MAIN(tst_calendar_zones)
#include "tst_calendar_zones.moc"
