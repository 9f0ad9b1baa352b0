/*
 * Works out which days of a month a recurrence rule names. named turns the rule's lists into bit
 * marks once, and ofMonth tests a month's days against them, so one Named serves months of
 * different lengths and years. A day must pass three tests in turn, by day of the month, day of
 * the year and weekday; a list left empty lets every day through its test.
 */
#include "outlook/rule_days.h"

namespace RuleDays {

namespace {

void mark(quint64 *words, int n)
{
    // Day 100 of the year is bit 36 of word 1.
    words[n / 64] |= quint64(1) << (n % 64);
}

bool marked(const quint64 *words, int n)
{
    return (words[n / 64] >> (n % 64)) & 1u;
}

} // namespace

Named named(const QList<short> &monthDays, const QList<short> &yearDays, const QList<short> &weekdays, bool weekdaysOfYear)
{
    Named n;
    // Taken from the list as given: one holding nothing but values out of range is not empty, and
    // names no day.
    n.anyMonthDay = monthDays.isEmpty();
    for (const short d : monthDays) {
        if (d > 0 && d <= 31)
            mark(&n.monthDay, d);
        else if (d < 0 && d >= -31)
            mark(&n.monthDayFromEnd, -d);
    }
    n.anyYearDay = yearDays.isEmpty();
    for (const short d : yearDays) {
        if (d > 0 && d <= 366)
            mark(n.yearDay, d);
        else if (d < 0 && d >= -366)
            mark(n.yearDayFromEnd, -d);
    }
    n.anyWeekday = weekdays.isEmpty();
    for (const short w : weekdays) {
        // libical: Sunday 1 ... Saturday 7.
        const int weekday = int(icalrecurrencetype_day_day_of_week(w)) - 1;
        if (weekday < 0 || weekday > 6)
            continue;
        const int position = icalrecurrencetype_day_position(w);
        if (position == 0)
            n.everyWeekday[weekday] = true;
        else if (position > 0 && position <= 53)
            mark(&n.nthWeekday[weekday], position);
        else if (position < 0 && position >= -53)
            mark(&n.nthLastWeekday[weekday], -position);
    }
    n.weekdaysOfYear = weekdaysOfYear;
    return n;
}

quint32 ofMonth(const Named &days, int length, int firstWeekday, int firstOfYear, int yearLength)
{
    quint32 taken = 0;
    for (int d = 1; d <= length; ++d) {
        const int y = firstOfYear + d;  // of the year, from 1
        // The last day counts as 1 from the end: day 30 of 30 gives 30 - 30 + 1.
        if (!days.anyMonthDay && !marked(&days.monthDay, d) && !marked(&days.monthDayFromEnd, length - d + 1))
            continue;
        if (!days.anyYearDay && !marked(days.yearDay, y) && !marked(days.yearDayFromEnd, yearLength - y + 1))
            continue;
        if (!days.anyWeekday) {
            const int weekday = (firstWeekday + d - 1) % 7;
            // Within the month, day 15 gives 14 / 7 + 1, the 3rd of its weekday.
            const int fromStart = days.weekdaysOfYear ? (y - 1) / 7 + 1 : (d - 1) / 7 + 1;
            const int fromEnd = days.weekdaysOfYear ? (yearLength - y) / 7 + 1 : (length - d) / 7 + 1;
            if (!days.everyWeekday[weekday] && !marked(&days.nthWeekday[weekday], fromStart)
                && !marked(&days.nthLastWeekday[weekday], fromEnd))
                continue;
        }
        // Bit 0 stays clear, and day 31 takes the highest of the 32 bits.
        taken |= 1u << d;
    }
    return taken;
}

} // namespace RuleDays
