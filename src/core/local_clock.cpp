/*
 * Gives the current time with a zone offset that is kept between calls and read again once the
 * clock leaves its quarter hour, forwards or backwards.
 */
#include "core/local_clock.h"

namespace LocalClock {

namespace {

constexpr qint64 QuarterHourMs = 15 * 60 * 1000;

qint64 (*epochClock)() = nullptr;

// The offset read from the zone, and the quarter hour it holds for.
struct ZoneOffset {
    int offsetSeconds = 0;
    // Equal bounds hold no time, so the first call reads the zone.
    qint64 fromMs = 0;
    qint64 untilMs = 0;
};

} // namespace

QDateTime Now()
{
    const qint64 now = epochClock ? epochClock() : QDateTime::currentMSecsSinceEpoch();
    static ZoneOffset zone;
    if (now < zone.fromMs || now >= zone.untilMs) {
        zone.offsetSeconds = QDateTime::fromMSecsSinceEpoch(now, Qt::LocalTime).offsetFromUtc();
        // Rounds down before 1970 too: -1 gives -900000, not 0.
        zone.fromMs = now - ((now % QuarterHourMs) + QuarterHourMs) % QuarterHourMs;
        zone.untilMs = zone.fromMs + QuarterHourMs;
    }
    return QDateTime::fromMSecsSinceEpoch(now, Qt::OffsetFromUTC, zone.offsetSeconds);
}

void setEpochClockForTests(qint64 (*clock)())
{
    epochClock = clock;
}

} // namespace LocalClock
