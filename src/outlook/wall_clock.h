#pragma once
// Local times as the phone keeps them and as a calendar file writes them
// without a zone (floating): a date and a time of the wall clock.

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace WallClock {

// `date` at `time` in local time. A time the clocks skip (02:30 on the day
// they go forward) is no local time: it keeps its wall-clock date and time,
// at the offset in force before the change, so that it is written as it
// was read and never lost. Invalid when the date or the time is.
QDateTime localTime(const QDate &date, const QTime &time);

} // namespace WallClock
