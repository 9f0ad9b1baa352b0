#pragma once
// The days of a month that a recurrence rule (RRULE) names, as RFC 5545
// reads its day parts together, each a limit on the others: days of the
// month (BYMONTHDAY) and days of the year (BYYEARDAY), each counted from
// the start or from the end, and weekdays (BYDAY: every one, or the n-th
// from the start or the end of its month, or of its year). What a rule
// takes when it names no day (its start's own) is its reader's to give as
// a day of the month. The rules of a time zone's changes and the
// occurrences of a series read their days here.

#include <libical/ical.h>

#include <QList>

#include <cstddef>

namespace RuleDays {

// The values of a BY list of a rule (ended by ICAL_RECURRENCE_ARRAY_MAX
// unless full).
template <std::size_t N>
QList<short> valuesOf(const short (&list)[N])
{
    QList<short> values;
    for (std::size_t i = 0; i < N && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        values.append(list[i]);
    return values;
}

// The days named, as bits: bit n of a mark is the n-th (of 64 to a word,
// in turn), from the start or from the end; a list of none names any day.
struct Named
{
    bool anyMonthDay = true;
    quint64 monthDay = 0;
    quint64 monthDayFromEnd = 0;
    bool anyYearDay = true;
    quint64 yearDay[6] = {};
    quint64 yearDayFromEnd[6] = {};
    bool anyWeekday = true;
    bool everyWeekday[7] = {};  // Sunday 0
    quint64 nthWeekday[7] = {};
    quint64 nthLastWeekday[7] = {};
    // A numbered weekday counts within its year, not its month.
    bool weekdaysOfYear = false;
};

// The days `monthDays`, `yearDays` and `weekdays` (BYDAY values, in
// libical's form) name.
Named named(const QList<short> &monthDays, const QList<short> &yearDays, const QList<short> &weekdays,
            bool weekdaysOfYear = false);

// The days that `days` names (bit d for the d-th) of a month of `length`
// days whose first is on `firstWeekday` (Sunday 0) and the day
// `firstOfYear` (from 0) of a year of `yearLength` days.
quint32 ofMonth(const Named &days, int length, int firstWeekday, int firstOfYear = 0, int yearLength = 365);

} // namespace RuleDays
