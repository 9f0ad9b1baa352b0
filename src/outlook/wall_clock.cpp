#include "outlook/wall_clock.h"

#include <QTimeZone>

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

} // namespace WallClock
