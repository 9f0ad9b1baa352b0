#include "outlook/rule_occurrences.h"

#include "outlook/calendar_zones.h"

#include <QDate>
#include <QList>

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <tuple>

namespace RuleOccurrences {

namespace {

// libical's iterator gives no occurrence after this year.
constexpr int LastIteratedYear = 2582;
// Before 1753 libical counts leap years (and so weekdays) as the Julian
// calendar does: a rule of weekdays or leap days is moved no earlier.
constexpr int FirstGregorianYear = 1753;
// 400 Gregorian years: 146 097 days, whole weeks.
constexpr qint64 CycleYears = 400;
constexpr qint64 CycleDays = 146097;
constexpr qint64 CycleSeconds = CycleDays * 86400;
constexpr qint64 WeekSeconds = 7 * 86400;
// The steps back from a step of a rule to one on a day that is (from the
// 31st of a month, from 29 February).
constexpr qint64 MostStepsBack = 12;

struct FreeIterator
{
    void operator()(icalrecur_iterator *i) const { icalrecur_iterator_free(i); }
};
using Iterator = std::unique_ptr<icalrecur_iterator, FreeIterator>;

bool listed(const short *values)
{
    return values[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

// The unit of a rule's frequency: months (a year, a month) or seconds, and
// how many of them a 400-year cycle holds.
struct Unit
{
    qint64 months = 0;
    qint64 seconds = 0;
    qint64 perCycle = 0;
};

std::optional<Unit> unitOf(icalrecurrencetype_frequency frequency)
{
    switch (frequency) {
    case ICAL_YEARLY_RECURRENCE: return Unit{12, 0, CycleYears};
    case ICAL_MONTHLY_RECURRENCE: return Unit{1, 0, CycleYears * 12};
    case ICAL_WEEKLY_RECURRENCE: return Unit{0, WeekSeconds, CycleDays / 7};
    case ICAL_DAILY_RECURRENCE: return Unit{0, 86400, CycleDays};
    case ICAL_HOURLY_RECURRENCE: return Unit{0, 3600, CycleDays * 24};
    case ICAL_MINUTELY_RECURRENCE: return Unit{0, 60, CycleDays * 24 * 60};
    case ICAL_SECONDLY_RECURRENCE: return Unit{0, 1, CycleSeconds};
    default: return std::nullopt;
    }
}

// The first day of a week of `rule` (WKST), as libical counts weekdays: Sunday 1 ... Saturday 7.
int weekStartOf(const icalrecurrencetype &rule)
{
    return rule.week_start == ICAL_NO_WEEKDAY ? ICAL_MONDAY_WEEKDAY : rule.week_start;
}

// The weekday of `t` as libical counts weekdays.
int weekdayOf(const icaltimetype &t)
{
    return CalendarZones::weekdayOf(CalendarZones::floorDiv(CalendarZones::secondsOf(t), 86400)) + 1;
}

// `t` moved by `units` of `unit`: a month or year later on the same day
// (which that month may not have), or that many seconds later; kept a
// date or a UTC time as it is.
icaltimetype advanced(const icaltimetype &t, const Unit &unit, qint64 units)
{
    icaltimetype m = t;
    if (unit.months) {
        const qint64 month = qint64(t.year) * 12 + (t.month - 1) + units * unit.months;
        m.year = int(CalendarZones::floorDiv(month, 12));
        m.month = int(month - qint64(m.year) * 12) + 1;
        return m;
    }
    m = CalendarZones::timeOf(CalendarZones::secondsOf(t) + units * unit.seconds);
    m.is_date = t.is_date;
    m.zone = t.zone;
    return m;
}

bool isDay(const icaltimetype &t)
{
    return QDate::isValid(t.year, t.month, t.day);
}

bool shorterThanDay(icalrecurrencetype_frequency frequency)
{
    return frequency == ICAL_HOURLY_RECURRENCE || frequency == ICAL_MINUTELY_RECURRENCE || frequency == ICAL_SECONDLY_RECURRENCE;
}

// A rule libical reads otherwise than RFC 5545 says (beyond the year 2582
// and a large interval, which forEach reads on its own), as far as
// python3-dateutil and libical 3.0 tell: the days of the month of a yearly
// rule without months in the start's month alone (they are in every
// month: the months are named; the n-th weekday of the year among them it
// takes as of each month); a week number's days as the start's weekday
// alone, week numbers whose days may lie in another year (weeks 1, 52 and
// 53, and those counted from the year's end to them), those counted from
// the year's end with weeks not from Monday, and
// week numbers with months, days of the month or of the year, a position
// or the n-th weekday; a position (BYSETPOS) in a step of a week or less,
// among times of a day (BYHOUR, BYMINUTE, BYSECOND), or among days of the
// month, of the year or of a week number of a yearly rule, or among days
// of the month counted from its start and from its end (a day both name
// is taken twice: BYMONTHDAY=-1,30;BYSETPOS=-1 loses every 30-day month);
// the days of the month of a weekly rule, and a numbered weekday in a step
// shorter than a month (RFC 5545 has neither: BYDAY=2TU of a weekly rule
// gives a Thursday); a time of a day, or a step shorter than a day, from a
// whole-day start (it gives the same day again); a day counted from a
// month's end in a shorter step; the same value twice (BYDAY=SA,SA: twice),
// and times of a day out of order (BYHOUR=11,8: 11 before 8); and, in a
// rule of every few weeks, weekdays all before the week's first day (WKST)
// in libical's own order, Sunday first: it takes the start's week wrongly
// but for a start on the first of them. Those days keep their weeks when
// the weeks start on Sunday, as they all lie from Sunday to the day before
// WKST, and with weeks from Sunday libical reads every start right.
struct Readable
{
    icalrecurrencetype rule;
    icaltimetype first;
};

std::optional<Readable> libicalForm(icalrecurrencetype rule, icaltimetype first)
{
    for (auto [list, size, ordered] :
         {std::tuple{rule.by_second, ICAL_BY_SECOND_SIZE, true}, {rule.by_minute, ICAL_BY_MINUTE_SIZE, true},
          {rule.by_hour, ICAL_BY_HOUR_SIZE, true}, {rule.by_day, ICAL_BY_DAY_SIZE, false},
          {rule.by_month_day, ICAL_BY_MONTHDAY_SIZE, false}, {rule.by_year_day, ICAL_BY_YEARDAY_SIZE, false},
          {rule.by_week_no, ICAL_BY_WEEKNO_SIZE, false}, {rule.by_month, ICAL_BY_MONTH_SIZE, false},
          {rule.by_set_pos, ICAL_BY_SETPOS_SIZE, false}}) {
        const int count = int(std::find(list, list + size, ICAL_RECURRENCE_ARRAY_MAX) - list);
        int kept = 0;
        for (int i = 0; i < count; ++i)
            if (std::find(list, list + kept, list[i]) == list + kept)
                list[kept++] = list[i];
        if (kept < size)
            list[kept] = ICAL_RECURRENCE_ARRAY_MAX;
        if (ordered)
            std::sort(list, list + kept);
    }
    const bool shorterThanMonth = rule.freq != ICAL_YEARLY_RECURRENCE && rule.freq != ICAL_MONTHLY_RECURRENCE;
    const bool yearly = rule.freq == ICAL_YEARLY_RECURRENCE;
    const bool weekly = rule.freq == ICAL_WEEKLY_RECURRENCE;
    const int weekStart = weekStartOf(rule);
    bool nthWeekday = false;
    bool beforeWeekStart = listed(rule.by_day);
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        nthWeekday = nthWeekday || icalrecurrencetype_day_position(rule.by_day[i]) != 0;
        beforeWeekStart = beforeWeekStart && icalrecurrencetype_day_day_of_week(rule.by_day[i]) < weekStart;
    }
    const bool timesOfDay = listed(rule.by_hour) || listed(rule.by_minute) || listed(rule.by_second);
    if (first.is_date && (timesOfDay || shorterThanDay(rule.freq)))
        return std::nullopt;
    if (shorterThanMonth && nthWeekday)
        return std::nullopt;
    if (listed(rule.by_set_pos) && listed(rule.by_month_day)) {
        bool fromStart = false;
        bool fromEnd = false;
        for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && rule.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
            (rule.by_month_day[i] < 0 ? fromEnd : fromStart) = true;
        if (fromStart && fromEnd)
            return std::nullopt;
    }
    if (listed(rule.by_set_pos)
        && (shorterThanMonth || timesOfDay
            || (yearly && (listed(rule.by_month_day) || listed(rule.by_year_day) || listed(rule.by_week_no)))))
        return std::nullopt;
    if (listed(rule.by_week_no)) {
        if (!listed(rule.by_day) || nthWeekday || listed(rule.by_month) || listed(rule.by_month_day)
            || listed(rule.by_year_day))
            return std::nullopt;
        for (int i = 0; i < ICAL_BY_WEEKNO_SIZE && rule.by_week_no[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            const short week = rule.by_week_no[i];
            if (!((week >= 2 && week <= 51) || (weekStart == ICAL_MONDAY_WEEKDAY && week >= -51 && week <= -2)))
                return std::nullopt;
        }
    }
    if (yearly && listed(rule.by_month_day) && !listed(rule.by_month)) {
        if (nthWeekday)
            return std::nullopt;
        for (short month = 1; month <= 12; ++month)
            rule.by_month[month - 1] = month;
        rule.by_month[12] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    if (weekly && listed(rule.by_month_day))
        return std::nullopt;
    for (int i = 0; shorterThanMonth && i < ICAL_BY_MONTHDAY_SIZE && rule.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        if (rule.by_month_day[i] < 0)
            return std::nullopt;
    if (weekly && rule.interval > 1 && beforeWeekStart) {
        rule.week_start = ICAL_SUNDAY_WEEKDAY;
        // A start from WKST to Saturday: the days of its week come in the
        // week from the next Sunday, a week after its own week from Sunday.
        // The start moved back by the interval less one week steps there,
        // and no day of the rule comes after it in its own week.
        if (weekdayOf(first) >= weekStart) {
            first = advanced(first, Unit{0, WeekSeconds, 0}, 1 - rule.interval);
            if (first.year < 1)
                return std::nullopt;
        }
    }
    return Readable{rule, first};
}

// A rule whose next occurrence libical may look for through centuries, an
// hour or less at a time: a sub-daily one that BY parts make seldom.
bool searchedLong(const icalrecurrencetype &rule)
{
    if (!shorterThanDay(rule.freq))
        return false;
    for (const short *list : {rule.by_second, rule.by_minute, rule.by_hour, rule.by_day, rule.by_month_day,
                              rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos})
        if (listed(list))
            return true;
    return false;
}

// The most times a value of a BY list of `size` values can take (each
// once; none listed: the step's own, once).
qint64 countOf(const short *values, int size)
{
    return std::max<qint64>(1, std::find(values, values + size, ICAL_RECURRENCE_ARRAY_MAX) - values);
}

// Whether every position (BYSETPOS) of a monthly or yearly `rule` counts
// past the most times one step of it may hold, of `days` (of the month;
// none: any) in the `months` it may give: none is ever taken
// (BYMONTHDAY=19;BYSETPOS=2).
bool positionNeverTaken(const icalrecurrencetype &rule, const QList<short> &days, const std::bitset<12> &months)
{
    const bool yearly = rule.freq == ICAL_YEARLY_RECURRENCE;
    if (!listed(rule.by_set_pos) || (!yearly && rule.freq != ICAL_MONTHLY_RECURRENCE) || listed(rule.by_year_day)
        || listed(rule.by_week_no))
        return false;
    const qint64 monthsOfStep = yearly ? qint64(months.count()) : 1;
    qint64 most = (days.isEmpty() ? 31 : days.size()) * monthsOfStep;
    if (listed(rule.by_day)) {
        // The n-th weekday of a yearly rule without months is of its year.
        const bool ofYear = yearly && !listed(rule.by_month);
        qint64 weekdays = 0;
        for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
            weekdays += icalrecurrencetype_day_position(rule.by_day[i]) != 0 ? 1 : (ofYear ? 53 : 5);
        most = std::min(most, ofYear ? weekdays : weekdays * monthsOfStep);
    }
    most *= countOf(rule.by_hour, ICAL_BY_HOUR_SIZE) * countOf(rule.by_minute, ICAL_BY_MINUTE_SIZE)
        * countOf(rule.by_second, ICAL_BY_SECOND_SIZE);
    return std::all_of(rule.by_set_pos, rule.by_set_pos + countOf(rule.by_set_pos, ICAL_BY_SETPOS_SIZE),
                       [most](short position) { return std::abs(position) > most; });
}

// Whether no day `rule` can give from `first`, stepping `interval` as
// written, lies in a month its steps reach within the phone's years: the
// days of the month it names (or its start's, of a monthly or yearly rule
// naming no day) in months too short for them (the 31st of April, 30
// February, 29 February of years that are never leap years), or months
// its steps never reach (every 12 months from January, in April), or
// weekdays a daily one never reaches (every 7 days from a Monday, on
// Tuesday); or whether its positions count past every day a step of it
// holds.
// libical looks for the next occurrence of such a rule to its last year
// on every call, and finds none.
bool neverOccurs(const icalrecurrencetype &rule, const icaltimetype &first, qint64 interval)
{
    static constexpr int MonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool monthly = rule.freq == ICAL_MONTHLY_RECURRENCE;
    const bool yearly = rule.freq == ICAL_YEARLY_RECURRENCE;
    const bool otherDays = listed(rule.by_day) || listed(rule.by_year_day) || listed(rule.by_week_no);
    // The days of the month it may give; none listed: any.
    QList<short> days;
    for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && rule.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        days.append(rule.by_month_day[i]);
    const bool startsDay = days.isEmpty() && (monthly || yearly) && !otherDays;
    if (startsDay)
        days.append(short(first.day));
    // The months of the year it may give.
    std::bitset<12> months;
    for (int i = 0; i < ICAL_BY_MONTH_SIZE && rule.by_month[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        if (rule.by_month[i] >= 1 && rule.by_month[i] <= 12)
            months.set(std::size_t(rule.by_month[i] - 1));
    if (!listed(rule.by_month)) {
        if (yearly && startsDay)
            months.set(std::size_t(first.month - 1));
        else
            months.set();
    }
    if (positionNeverTaken(rule, days, months))
        return true;
    // The weekdays a daily rule's steps reach: every gcd(interval, 7)-th from its start's.
    if (rule.freq == ICAL_DAILY_RECURRENCE && listed(rule.by_day)) {
        const qint64 every = std::gcd(std::min(interval, LargestInterval), qint64(7));
        bool reachedDay = false;
        for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
            reachedDay = reachedDay || (icalrecurrencetype_day_day_of_week(rule.by_day[i]) - weekdayOf(first) + 7) % every == 0;
        if (!reachedDay)
            return true;
    }
    // The months of the 400-year cycle its steps reach: a step of a year
    // reaches each month of its year; a step shorter than a month, every
    // month.
    constexpr qint64 CycleMonths = CycleYears * 12;
    std::bitset<CycleMonths> reached;
    if (monthly || yearly) {
        const qint64 stepMonths = std::min(interval, LargestInterval) * (yearly ? 12 : 1);
        const qint64 last = qint64(LastYear) * 12 + 11;
        qint64 month = qint64(first.year) * 12 + first.month - 1;
        // The steps of a cycle, after which they fall on the same months again.
        const qint64 steps = yearly ? CycleYears : CycleMonths;
        for (qint64 k = 0; k < steps && month <= last; ++k, month += stepMonths) {
            const qint64 inCycle = month % CycleMonths;
            const qint64 from = yearly ? inCycle - inCycle % 12 : inCycle;
            for (qint64 m = from; m <= (yearly ? from + 11 : from); ++m)
                reached.set(std::size_t(m));
        }
    } else {
        reached.set();
    }
    for (qint64 m = 0; m < CycleMonths; ++m) {
        if (!reached.test(std::size_t(m)) || !months.test(std::size_t(m % 12)))
            continue;
        // The year 2000 + m / 12 is a leap year as its year of the cycle is.
        const int length = m % 12 == 1 ? (QDate::isLeapYear(2000 + int(m / 12)) ? 29 : 28) : MonthLengths[m % 12];
        if (days.isEmpty()
            || std::any_of(days.cbegin(), days.cend(), [length](short d) { return d > 0 ? d <= length : -d <= length; }))
            return false;
    }
    return true;
}

// Whether libical gives the occurrences of `rule` alike in the Julian
// years: a yearly or monthly one without BY parts on a day every month has.
bool calendarAlike(const icalrecurrencetype &rule, const icaltimetype &first)
{
    if (rule.freq != ICAL_YEARLY_RECURRENCE && rule.freq != ICAL_MONTHLY_RECURRENCE)
        return false;
    for (const short *list : {rule.by_second, rule.by_minute, rule.by_hour, rule.by_day, rule.by_month_day,
                              rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos})
        if (listed(list))
            return false;
    return first.day <= 28;
}

// `t` moved by whole 400-year cycles: the same day of the same calendar.
icaltimetype movedByCycles(icaltimetype t, qint64 cycles)
{
    t.year += int(cycles * CycleYears);
    return t;
}

// The first second of the step of `rule`'s frequency that holds `t`: its
// year, month, week (from the rule's WKST), day, hour ...
qint64 stepStart(const icalrecurrencetype &rule, const Unit &unit, const icaltimetype &t)
{
    if (rule.freq == ICAL_YEARLY_RECURRENCE)
        return CalendarZones::secondsOf(t.year, 1, 1, 0);
    if (rule.freq == ICAL_MONTHLY_RECURRENCE)
        return CalendarZones::secondsOf(t.year, t.month, 1, 0);
    const qint64 seconds = CalendarZones::secondsOf(t);
    if (rule.freq != ICAL_WEEKLY_RECURRENCE)
        return CalendarZones::floorDiv(seconds, unit.seconds) * unit.seconds;
    const qint64 day = CalendarZones::floorDiv(seconds, 86400);
    const qint64 back = (weekdayOf(t) - weekStartOf(rule) + 7) % 7;
    return (day - back) * 86400;
}

} // namespace

Outcome forEach(const icalrecurrencetype &written, const icaltimetype &writtenFirst, qint64 mostSteps,
                const std::function<bool(const icaltimetype &)> &take, qint64 writtenInterval)
{
    const std::optional<Unit> unit = unitOf(written.freq);
    const std::optional<Readable> readable = libicalForm(written, writtenFirst);
    if (!readable || !unit)
        return Outcome::NotRead;
    if (neverOccurs(written, writtenFirst, writtenInterval > 0 ? writtenInterval : std::max<short>(1, written.interval)))
        return Outcome::Complete;
    if (searchedLong(written))
        return Outcome::TooManySteps;
    const icalrecurrencetype &rule = readable->rule;
    const icaltimetype &first = readable->first;
    const qint64 interval =
        writtenInterval > 0 ? std::min(writtenInterval, LargestInterval) : std::max<qint64>(1, rule.interval);
    const bool untilSet = !icaltime_is_null_time(rule.until);
    const qint64 writtenStart = CalendarZones::secondsOf(writtenFirst);
    qint64 steps = 0;
    const auto stepTaken = [&steps, mostSteps] { return ++steps <= mostSteps; };
    int given = 0;
    std::optional<qint64> last;  // the last occurrence given
    // Gives one occurrence; an outcome when the reading ends with it.
    const auto give = [&](const icaltimetype &t) -> std::optional<Outcome> {
        if (untilSet && icaltime_compare(t, rule.until) > 0)
            return Outcome::Complete;
        if (t.year > LastYear)
            return Outcome::Cut;
        // None is before the rule's own start, however libical was started.
        if (CalendarZones::secondsOf(t) < writtenStart)
            return Outcome::NotRead;
        if (!take(t))
            return Outcome::Stopped;
        last = CalendarZones::secondsOf(t);
        if (rule.count > 0 && ++given >= rule.count)
            return Outcome::Complete;
        return std::nullopt;
    };

    // libical's own, as far as it goes.
    if (first.year <= LastIteratedYear && interval <= LargestLibicalInterval) {
        if (!stepTaken())
            return Outcome::TooManySteps;
        const Iterator it(icalrecur_iterator_new(rule, first));
        if (!it)
            return Outcome::NotRead;
        for (;;) {
            if (!stepTaken())
                return Outcome::TooManySteps;
            const icaltimetype t = icalrecur_iterator_next(it.get());
            if (icaltime_is_null_time(t))
                break;
            if (const std::optional<Outcome> end = give(t))
                return *end;
        }
        // It stopped at an UNTIL within its last year: the rule's end.
        if (untilSet && rule.until.year <= LastIteratedYear)
            return Outcome::Complete;
    }

    // Past what libical reaches (or with an interval it does not keep).
    // The occurrences after every one given are read from a step of the
    // rule (its start moved by whole intervals) moved back by whole
    // 400-year cycles into the first Gregorian cycle libical reads alike:
    // many steps at a time, from a step not after them (so that none of its
    // step before it is wanted) where libical reaches past the next step;
    // else one step at a time, libical started a step of the frequency or
    // a few before it, on a day that is, with an interval of one.
    const qint64 lowestYear = calendarAlike(rule, first) ? 1 : FirstGregorianYear;
    icalrecurrencetype endless = rule;
    endless.count = 0;
    endless.until = icaltime_null_time();
    icalrecurrencetype oneStep = endless;
    oneStep.interval = 1;
    const qint64 start = CalendarZones::secondsOf(first);
    const qint64 end = CalendarZones::secondsOf(LastYear + 1, 1, 1, 0);
    const qint64 reached = CalendarZones::secondsOf(LastIteratedYear + 1, 1, 1, 0);
    const bool manySteps = interval <= LargestLibicalInterval
        && (unit->months ? interval * unit->months <= CycleYears * 12 : interval * unit->seconds <= CycleSeconds);
    // The occurrences repeat every so many cycles: none within as many, none ever.
    const qint64 repeatCycles = interval / std::gcd(interval, unit->perCycle);
    qint64 done = last ? *last : start - 1;  // every occurrence up to this given
    const auto cyclesOf = [lowestYear](const icaltimetype &from) {
        return CalendarZones::floorDiv(from.year - lowestYear, CycleYears);
    };
    // Gives the occurrences of `r` started at `from` (moved by cycles)
    // that are after `done` and before `before`. libical looks for the next
    // occurrence of a rule as far as it reaches: one read to a time before
    // that is told it as the rule's UNTIL, which ends its looking there (a
    // daily or shorter rule that seldom comes no longer walks to 2582).
    const auto read = [&](const icalrecurrencetype &r, const icaltimetype &from, qint64 before) -> std::optional<Outcome> {
        const qint64 cycles = cyclesOf(from);
        const qint64 moveBy = cycles * CycleSeconds;
        icalrecurrencetype toBefore = r;
        if (before < reached + moveBy) {
            toBefore.until = CalendarZones::timeOf(before - 1 - moveBy);
            toBefore.until.is_date = first.is_date;
            toBefore.until.zone = first.zone;
        }
        if (!stepTaken())
            return Outcome::TooManySteps;
        const Iterator it(icalrecur_iterator_new(toBefore, movedByCycles(from, -cycles)));
        if (!it)
            return Outcome::NotRead;
        for (;;) {
            if (!stepTaken())
                return Outcome::TooManySteps;
            const icaltimetype t = icalrecur_iterator_next(it.get());
            const qint64 at = icaltime_is_null_time(t) ? std::numeric_limits<qint64>::max()
                                                       : CalendarZones::secondsOf(t) + moveBy;
            if (at >= std::min(before, reached + moveBy)) {
                done = std::max(done, std::min(before, reached + moveBy) - 1);
                return std::nullopt;
            }
            if (at <= done)
                continue;
            if (const std::optional<Outcome> outcome = give(movedByCycles(t, cycles)))
                return outcome;
            done = at;
        }
    };
    const auto stepAt = [&](qint64 k) { return advanced(first, *unit, k * interval); };
    // The first second after the step of the frequency that holds step k.
    const auto stepEnd = [&](qint64 k) { return stepStart(rule, *unit, advanced(stepAt(k), *unit, 1)); };
    while (done < end - 1) {
        if (!stepTaken())
            return Outcome::TooManySteps;
        if ((done - (last ? *last : start)) / CycleSeconds >= repeatCycles)
            return Outcome::Complete;
        // The last step not after what is done, then the first of those
        // after it whose step of the frequency is not read whole.
        const qint64 after = std::max(done, start);
        qint64 k = 0;
        if (unit->months) {
            const icaltimetype at = CalendarZones::timeOf(after);
            const qint64 months = (qint64(at.year) * 12 + at.month) - (qint64(first.year) * 12 + first.month);
            k = std::max<qint64>(0, CalendarZones::floorDiv(months, interval * unit->months));
            while (k > 0 && CalendarZones::secondsOf(stepAt(k)) > after)
                --k;
        } else {
            k = (after - start) / (interval * unit->seconds);
        }
        while (stepEnd(k) - 1 <= done)
            ++k;
        std::optional<Outcome> outcome;
        bool stepRead = false;
        for (qint64 j = k; manySteps && !stepRead && j >= 0 && j >= k - MostStepsBack; --j) {
            const icaltimetype from = stepAt(j);
            const qint64 at = CalendarZones::secondsOf(from);
            if (isDay(from) && (j == 0 || at <= done + 1) && reached + cyclesOf(from) * CycleSeconds > done + 1) {
                outcome = read(endless, from, std::numeric_limits<qint64>::max());
                stepRead = true;
            }
        }
        if (!stepRead) {
            const icaltimetype step = stepAt(k);
            std::optional<icaltimetype> from;
            for (qint64 back = 1; !from && back <= MostStepsBack; ++back)
                if (const icaltimetype before = advanced(step, *unit, -back); isDay(before))
                    from = before;
            if (!from)
                return Outcome::NotRead;
            done = std::max(done, stepStart(rule, *unit, step) - 1);
            outcome = read(oneStep, *from, stepEnd(k));
        }
        if (outcome)
            return *outcome;
    }
    // Nothing more within the years the phone holds: an UNTIL is reached;
    // a COUNT is not, and the occurrences go on past them (they repeat).
    if (untilSet)
        return Outcome::Complete;
    return given > 0 || (end - start) / CycleSeconds < repeatCycles ? Outcome::Cut : Outcome::Complete;
}

} // namespace RuleOccurrences
