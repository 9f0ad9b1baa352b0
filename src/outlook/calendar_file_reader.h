#pragma once
// The appointments of one iCalendar file as desktop calendars write it: a
// vdir item with one event, an export with many, Outlook's with its own
// time zones. Read with libical: every VEVENT of every VCALENDAR of the
// file, in file order.
//
// Times: a whole-day (DATE) value is 00:00 local time; a UTC time, and a
// time whose TZID names a VTIMEZONE of the file, are turned into local
// time by that zone's rules (CalendarZones); a TZID the file does not
// define is looked up as an IANA zone, then as a Windows zone name
// ("Eastern Standard Time"); an unknown one, and a floating time, is taken
// as local time. A time the clocks skip takes the offset before the
// change, one they go through twice its first occurrence (RFC 5545 3.3.5;
// outlook/wall_clock.h). A VTIMEZONE whose rules are not those of a time
// zone (its offset changing more than a few times a year) is not read: its
// TZID is then looked up as one the file does not define, and the zone is
// named. The end is DTEND, else the start plus DURATION (its days and
// weeks nominal: the same wall-clock time that many days later, in the
// start's zone; its hours and less exact; its letters in either case; one
// in no form RFC 5545 gives a length, "PT1H30" or "P1", is named, as is
// one libical cannot read, and a period of an RDATE of such a length),
// else the start (a whole-day start: the
// next day, unless that is the year 10000). Each other
// occurrence of a series lasts as the event does, from its own start
// (RFC 5545 3.8.5.3): the exact time
// from DTSTART to DTEND (from a whole day to a date, its days: it ends at
// a midnight); a DURATION, its days in the occurrence's own zone; a whole
// day without end, to its next midnight; one that would end past the year
// 9999 (but a whole day lasting to its end) sets its series aside, as such
// an event is passed over. An event whose start or end is
// not within the years 1 to 9999 in local time, whose end is before its
// start (a DTEND, a DURATION that goes back), or whose DURATION is longer
// than can be counted is passed over and named, in the language in use. An
// event with a VALARM has a reminder. A moved occurrence (a VEVENT with
// RECURRENCE-ID) is an appointment of its own and an exception of its
// series. Each event is parsed on its own, as its lines come: what libical
// reads wrong of them (an INTERVAL over 32 767, which it keeps in a short;
// a number of a DURATION of more than nine digits) is learned from the
// lines and kept beside the event, and a line is given to libical in a
// form it reads right; a parameter a file writes never stands for it.
//
// Repeats: the appointment's pattern fields hold the nearest pattern of
// the desktop's kinds (daily; weekly on the BYDAY days or the start's
// day, as is a daily rule on some weekdays with nothing else; monthly, or
// the n-th weekday of the month; yearly, or the n-th weekday of the year;
// -1 any other frequency); ReadAppointment tells what they leave out.

#include "outlook/outlook_items.h"

#include <QList>
#include <QString>

// One occurrence of a series, in local time.
struct Occurrence
{
    QDateTime start;
    QDateTime end;
};

// How far the occurrences of a series that ends were counted.
enum class SeriesCount {
    NotCounted,          // a single appointment, or a series without end
    Whole,               // every occurrence (none: its rule has none)
    CutAtLastYear,       // those to the end of the year 9999, past which it goes on
    MoreThanLimit,       // more than the limit asked for: none kept
    RuleNotRead,         // a rule the recurrence library reads as another series, or not at all
    TooManySteps,        // counting them takes more steps than one rule may
    DateNotWithinYears,  // one of its dates, or an occurrence's end, is not within the years 1 to 9999
};

struct ReadAppointment
{
    OutlookAppointment appointment;
    // RRULE or RDATE present.
    bool repeats = false;
    // The pattern fields say the whole rule: one of the four kinds,
    // interval 1, no BY part but the days of a weekly rule and the
    // start's own day (and month) of a monthly (yearly) one.
    bool patternExact = true;
    // COUNT or UNTIL, or only RDATE dates: the series ends.
    bool ends = false;
    // EXDATE, RDATE besides a rule, or a moved occurrence.
    bool exceptions = false;
    // What became of the occurrences of a series that ends
    // (outlook/rule_occurrences.h), and those counted, by start: every
    // one, each starting within the years 1 to 9999, when they are no
    // more than the limit asked for, or those to the end of the year 9999
    // of one that goes on past it; else none: the series is not split,
    // never split short or as another.
    SeriesCount counted = SeriesCount::NotCounted;
    QList<Occurrence> occurrences;
};

namespace CalendarFileReader {

// An event of a file that is not read, and why.
struct PassedOver
{
    QString event;  // its summary, or its UID
    QString why;
};

// A time zone a file defines that is not read (its rules are not those of
// a time zone), and what its times are taken in instead.
struct ZoneNotRead
{
    QString tzid;
    // The system's zone of that name; else local time.
    bool systemZone = false;
};

// How the occurrences of a series that ends are counted: up to `limit` of
// them, and its rule in at most `mostSteps` steps of the recurrence
// library (RuleOccurrences) besides a few for each occurrence it may give
// (the limit, and each one taken out by a date or a moved occurrence). The
// steps are counted, never timed: a file reads alike on every machine,
// and one rule can cost no other its count. The default is enough for
// every rule to read its steps up to the year 9999.
inline constexpr qint64 MostSteps = 4096;
struct Counting
{
    Counting(int limit, qint64 mostSteps = MostSteps) : limit(limit), mostSteps(mostSteps) {}
    int limit = 0;
    qint64 mostSteps = MostSteps;
};

// Every appointment of `text`, with the occurrences of series that end
// counted as `counting` says. An event without a readable start, or that
// the file ends inside of, is passed over and named in `passedOver`; a
// zone of the file that is not read is named in `zonesNotRead`. Empty, and
// why in `error`, when the text holds no appointment that can be read.
QList<ReadAppointment> appointmentsOf(const QString &text, Counting counting, QString *error = nullptr,
                                      QList<PassedOver> *passedOver = nullptr,
                                      QList<ZoneNotRead> *zonesNotRead = nullptr);

} // namespace CalendarFileReader
