#pragma once
// The time zones (VTIMEZONE) of calendar files, for the calendar file
// reader. libical turns a time of a zone into UTC by expanding every
// change of the zone's offset from the zone's first one to some years past
// the time: a definition whose rules change the offset every hour, minute
// or second, or on a day that never comes, keeps it expanding for minutes
// or without end; and a definition read again for every file of a folder
// is expanded again each time. So a definition is first weighed, and read
// once per folder read.

#include <QByteArray>
#include <QHash>

#include <libical/ical.h>

namespace CalendarZones {

// What a time zone is: its offset changes a few times a year at most (rules
// that repeat yearly, each on a day most years have, or single dates),
// and no more than this many times from its first change to the last year
// libical expands (a zone of two rules starting in 1601, as Outlook writes
// it, has about 2 000).
inline constexpr int MostChangesPerYear = 6;
inline constexpr int MostChanges = 2500;
// The changes the zones of one folder read may bring in all: a few
// seconds of libical's expanding at most (times of this century take it
// a quarter of that or less).
inline constexpr int MostChangesPerRead = 200000;

// The changes a VTIMEZONE brings up to the last year libical expands
// (counted from its rules, not expanded), or -1 when its rules are not
// those of a time zone.
int changesOf(icalcomponent *vtimezone);

// The zones of the files of one folder read: a definition met again (the
// same TZID and rules) is the same libical zone, expanded once.
class ZoneCache
{
public:
    ZoneCache() = default;
    ZoneCache(const ZoneCache &) = delete;
    ZoneCache &operator=(const ZoneCache &) = delete;
    ~ZoneCache();

    // The zone of `vtimezone`; null when its rules are not those of a time
    // zone, or when the read's changes (MostChangesPerRead) are spent.
    icaltimezone *zoneOf(icalcomponent *vtimezone);
    // The changes the zones read so far bring.
    int changes() const { return changes_; }

private:
    QHash<QByteArray, icaltimezone *> zones_;  // by definition; null: not read
    int changes_ = 0;
};

} // namespace CalendarZones
