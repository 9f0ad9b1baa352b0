#pragma once
// The PC's local date and time for what reads them often (every entry of
// the debug log, every tick of the status timer): the system clock with
// the offset of the local time zone. The offset is read from the zone at
// the first call and again only once the quarter hour it was read in has
// passed: zones change their offset at a full quarter hour (UTC), so the
// time is the zone's own, a change to or from summer time included, while
// the zone (which the system looks up in its zone file each time) is read
// at most four times an hour.

#include <QDateTime>

namespace LocalClock {

// Now, as a date and time with the local zone's offset from UTC.
QDateTime Now();

// Tests: the system clock read, in milliseconds since the epoch (nullptr:
// the real one); the zone is read as in the program.
void setEpochClockForTests(qint64 (*clock)());

} // namespace LocalClock
