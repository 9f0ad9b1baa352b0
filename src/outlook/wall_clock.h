#pragma once
// Local times as the phone keeps them and as a calendar file writes them
// without a zone (floating), and wall-clock times of a zone the system
// knows: a date and a time of the wall clock.

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

namespace WallClock {

// `date` at `time` in local time. A time the clocks skip (02:30 on the day
// they go forward) is no local time: it keeps its wall-clock date and time,
// at the offset in force before the change, so that it is written as it
// was read and never lost. Invalid when the date or the time is.
QDateTime localTime(const QDate &date, const QTime &time);
// `date` at `time` in `zone` as RFC 5545 3.3.5 reads a time of a named
// zone: a time the clocks skip at the offset in force before the change, a
// time they go through twice (02:30 on the day they go back) at its first.
QDateTime zoneTime(const QDate &date, const QTime &time, const QTimeZone &zone);

} // namespace WallClock
