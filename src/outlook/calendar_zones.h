#pragma once
// The time zones (VTIMEZONE) of calendar files, for the calendar file
// reader. A zone as calendar programs write it changes its offset by a
// yearly rule or two (a day of one month: "the last Sunday of March") and
// on a few single dates (each observance's DTSTART, its RDATEs). Such a
// zone is read into its rules once and evaluated for the one time asked:
// the latest onset at or before that time, looked for from that time's
// year backwards, never by expanding every change from the zone's first
// one. So a time costs the same in 1601, 2030 or 9999, and a zone costs
// what reading its text costs. A definition of other rules (a change every
// hour, on every day of a month, on a day that never comes, more than a
// few changes a year) is not read.
//
// Times are counted in seconds from 1970-01-01 00:00 of the proleptic
// Gregorian calendar with a year 0, as iCalendar writes years 0000 to
// 9999: a wall-clock time of a zone ("wall"), or an instant (UTC).

#include <QtGlobal>

#include <libical/ical.h>

#include <array>
#include <optional>
#include <vector>

namespace CalendarZones {

// The most changes a time zone makes in a year: by one rule, by its single
// dates, or the rules at work in one year.
inline constexpr int MostChangesPerYear = 6;

// `a` / `b`, rounded down.
qint64 floorDiv(qint64 a, qint64 b);
// The weekday of a day counted from 1970-01-01: 0 Sunday ... 6 Saturday.
int weekdayOf(qint64 days);
// The seconds of a date and a second of its day; of a libical time as it
// is written (its zone, if any, not applied).
qint64 secondsOf(qint64 year, int month, int day, int secondOfDay);
qint64 secondsOf(const icaltimetype &t);
// The floating libical time of `seconds`.
icaltimetype timeOf(qint64 seconds);

class ZoneRules
{
public:
    // The rules of `vtimezone`; nullopt when they are not those of a time zone.
    static std::optional<ZoneRules> of(icalcomponent *vtimezone);

    // The offset from UTC, in seconds, of a wall-clock time of the zone. A
    // time the clocks skip takes the offset before the change, a time they
    // go through twice its first (RFC 5545 3.3.5); a time before the zone's
    // first onset the offset that onset changes from.
    int offsetAtWallClock(qint64 wall) const;
    // The offset from UTC in force at an instant.
    int offsetAtInstant(qint64 instant) const;

    // A yearly rule of an observance: its onsets after the observance's DTSTART.
    struct Rule
    {
        int from = 0;  // the observance's TZOFFSETFROM and TZOFFSETTO
        int to = 0;
        qint64 start = 0;  // the observance's DTSTART (wall)
        qint64 startYear = 0;
        int month = 1;
        int interval = 1;
        int secondOfDay = 0;
        // The years after which the days it takes repeat, in its intervals.
        int cycle = 1;
        // The days of its month it takes (bit d for day d), by the weekday
        // of the month's first day (0 Sunday) and whether the month is a
        // February of 29 days.
        std::array<std::array<quint32, 2>, 7> days{};
        // Its last onset (wall), by UNTIL or COUNT; none: it goes on.
        std::optional<qint64> last;
    };
    // An onset that is a single date: a DTSTART, an RDATE, the last onset
    // of a rule that ends.
    struct Onset
    {
        qint64 instant = 0;
        int from = 0;
        int to = 0;
    };

private:
    // The rules at work from a year to the next span's.
    struct Span
    {
        qint64 fromYear = 0;
        std::vector<int> rules;
    };
    // The latest onset of the rules at work around `year` (a year either
    // side) that is not after `latestWall`(from, to), the wall time an
    // onset of an observance of these offsets may have at most.
    template <typename LatestWall>
    std::optional<Onset> latestRuleOnset(qint64 year, const LatestWall &latestWall) const;

    std::vector<Onset> singles_;  // by instant
    std::vector<Rule> rules_;
    std::vector<Span> spans_;     // by year
    int before_ = 0;              // the offset before the first onset
    int leastAfter_ = 0;          // of the single onsets: the least max(from, to)
};

} // namespace CalendarZones
