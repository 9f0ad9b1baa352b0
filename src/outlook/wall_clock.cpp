#include "outlook/wall_clock.h"

namespace WallClock {

QDateTime localTime(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    const QDateTime local(date, time);
    if (local.isValid())
        return local;
    // The day before, the clocks had not changed yet.
    const int offset = QDateTime(date.addDays(-1), time).offsetFromUtc();
    return QDateTime(date, time, QTimeZone(offset));
}

QDateTime zoneTime(const QDate &date, const QTime &time, const QTimeZone &zone)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    const QDateTime inZone(date, time, zone);
    // At the offset of the day before, when the clocks had not changed
    // yet: a time they skip, and the first of a time they go through twice.
    const int offsetBefore = QDateTime(date.addDays(-1), time, zone).offsetFromUtc();
    const QDateTime before(date, time, QTimeZone(offsetBefore));
    if (!inZone.isValid() || (before < inZone && zone.offsetFromUtc(before) == offsetBefore))
        return before;
    return inZone;
}

} // namespace WallClock
