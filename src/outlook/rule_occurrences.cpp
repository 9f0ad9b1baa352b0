#include "outlook/rule_occurrences.h"

#include "outlook/calendar_zones.h"
#include "outlook/rule_days.h"

#include <QDate>
#include <QList>

#include <algorithm>
#include <array>
#include <bit>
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

constexpr int MonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// How many days of each month of a year a monthly or yearly rule gives,
// for each kind of year: [leap][weekday of its 1 January, Sunday 0][month].
using DaysOfMonths = std::array<std::array<std::array<int, 12>, 7>, 2>;

// The days of a monthly or yearly `rule` started at `first`, as RFC 5545
// reads its day parts (RuleDays): its months (BYMONTH; a yearly rule
// naming no day, its start's month), days of the month (a rule naming no
// day, its start's), days of the year (of a yearly rule) and weekdays (a
// numbered one of its month, or of its year in a yearly rule without
// months). Week numbers (BYWEEKNO), the weekdays' numbers beside them and
// days of the year in a monthly rule, which RFC 5545 does not give one,
// limit nothing here: the days counted are never fewer than the rule's.
DaysOfMonths daysOfMonths(const icalrecurrencetype &rule, const icaltimetype &first)
{
    using RuleDays::valuesOf;
    const bool yearly = rule.freq == ICAL_YEARLY_RECURRENCE;
    const bool weeks = listed(rule.by_week_no);
    const bool namesDays = listed(rule.by_month_day) || listed(rule.by_year_day) || listed(rule.by_day) || weeks;
    QList<short> weekdays = valuesOf(rule.by_day);
    if (weeks)
        for (short &day : weekdays)
            day = short(icalrecurrencetype_day_day_of_week(day));
    const RuleDays::Named named =
        RuleDays::named(namesDays ? valuesOf(rule.by_month_day) : QList<short>{short(first.day)},
                        yearly ? valuesOf(rule.by_year_day) : QList<short>(), weekdays, yearly && !listed(rule.by_month));
    std::bitset<12> months;
    for (short m : valuesOf(rule.by_month))
        if (m >= 1 && m <= 12)
            months.set(std::size_t(m - 1));
    if (!listed(rule.by_month)) {
        if (yearly && !namesDays)
            months.set(std::size_t(first.month - 1));
        else
            months.set();
    }
    // Without days of the year, or weekdays counted in it, the days of a
    // month are those of every month of its length and first weekday.
    const bool ofMonthAlone = named.anyYearDay && !named.weekdaysOfYear;
    std::array<std::array<int, 7>, 32> ofShape;
    for (std::array<int, 7> &lengths : ofShape)
        lengths.fill(-1);
    DaysOfMonths days{};
    for (int leap = 0; leap < 2; ++leap)
        for (int firstWeekday = 0; firstWeekday < 7; ++firstWeekday)
            for (int month = 0, firstOfYear = 0; month < 12; ++month) {
                const int length = MonthLengths[month] + (month == 1 ? leap : 0);
                const int weekday = (firstWeekday + firstOfYear) % 7;
                int &count = ofShape[std::size_t(length)][std::size_t(weekday)];
                if (months.test(std::size_t(month))) {
                    if (count < 0 || !ofMonthAlone)
                        count = std::popcount(RuleDays::ofMonth(named, length, weekday, firstOfYear, 365 + leap));
                    days[std::size_t(leap)][std::size_t(firstWeekday)][std::size_t(month)] = count;
                }
                firstOfYear += length;
            }
    return days;
}

// The kind of each year of a 400-year cycle (the year 2000 and as many
// after it as its place): leap or not, and the weekday of its 1 January,
// Sunday 0.
struct YearKind
{
    int leap = 0;
    int firstWeekday = 0;
};
const std::array<YearKind, CycleYears> &yearKinds()
{
    static const std::array<YearKind, CycleYears> kinds = [] {
        std::array<YearKind, CycleYears> all{};
        for (int y = 0; y < int(CycleYears); ++y)
            all[std::size_t(y)] = {QDate::isLeapYear(2000 + y) ? 1 : 0, QDate(2000 + y, 1, 1).dayOfWeek() % 7};
        return all;
    }();
    return kinds;
}

// Whether no step a monthly or yearly `rule` takes from `first`, stepping
// `interval` as written, within the phone's years, holds a day it gives
// (daysOfMonths), or, with positions (BYSETPOS), as many days (at each of
// its times of a day) as one of them counts: the 31st of April, 29
// February of years that are never leap years, months its steps never
// reach, the 6th Monday, the 5th Monday of a February every four years
// from a year not leap, the second Monday of the 8th to the 14th.
bool noStepHoldsOne(const icalrecurrencetype &rule, const icaltimetype &first, qint64 interval)
{
    const bool yearly = rule.freq == ICAL_YEARLY_RECURRENCE;
    const DaysOfMonths days = daysOfMonths(rule, first);
    const qint64 times = countOf(rule.by_hour, ICAL_BY_HOUR_SIZE) * countOf(rule.by_minute, ICAL_BY_MINUTE_SIZE)
        * countOf(rule.by_second, ICAL_BY_SECOND_SIZE);
    const QList<short> positions = RuleDays::valuesOf(rule.by_set_pos);
    const auto holdsOne = [&](qint64 dayCount) {
        return dayCount > 0
            && (positions.isEmpty()
                || std::any_of(positions.cbegin(), positions.cend(),
                               [most = dayCount * times](short p) { return p != 0 && std::abs(p) <= most; }));
    };
    // Which steps hold one, by the kind of their year and (of a monthly
    // rule) their month; none of any kind: none ever.
    std::array<std::array<std::array<bool, 12>, 7>, 2> holds{};
    bool some = false;
    for (std::size_t leap = 0; leap < 2; ++leap)
        for (std::size_t firstWeekday = 0; firstWeekday < 7; ++firstWeekday) {
            const std::array<int, 12> &ofYear = days[leap][firstWeekday];
            for (std::size_t month = 0; month < 12; ++month)
                holds[leap][firstWeekday][month] =
                    holdsOne(yearly ? std::accumulate(ofYear.cbegin(), ofYear.cend(), qint64(0)) : ofYear[month]);
            some = some || std::find(holds[leap][firstWeekday].cbegin(), holds[leap][firstWeekday].cend(), true)
                != holds[leap][firstWeekday].cend();
        }
    if (!some)
        return true;
    // The steps of a 400-year cycle, after which they fall on the same
    // months again.
    constexpr qint64 CycleMonths = CycleYears * 12;
    const qint64 stepMonths = std::min(interval, LargestInterval) * (yearly ? 12 : 1);
    const qint64 last = qint64(LastYear) * 12 + 11;
    qint64 month = qint64(first.year) * 12 + first.month - 1;
    for (qint64 k = 0; k < (yearly ? CycleYears : CycleMonths) && month <= last; ++k, month += stepMonths) {
        const qint64 inCycle = month % CycleMonths;
        const YearKind &year = yearKinds()[std::size_t(inCycle / 12)];
        if (holds[std::size_t(year.leap)][std::size_t(year.firstWeekday)][std::size_t(inCycle % 12)])
            return false;
    }
    return true;
}

// Whether a daily or shorter `rule` started at `first`, stepping `interval`
// as written, gives no day: the days of the month it names in months too
// short for them (the 31st of April, 30 February), or weekdays a daily one
// never reaches (every 7 days from a Monday, on Tuesday).
bool noDayReached(const icalrecurrencetype &rule, const icaltimetype &first, qint64 interval)
{
    // The weekdays a daily rule's steps reach: every gcd(interval, 7)-th from its start's.
    if (rule.freq == ICAL_DAILY_RECURRENCE && listed(rule.by_day)) {
        const qint64 every = std::gcd(std::min(interval, LargestInterval), qint64(7));
        const QList<short> days = RuleDays::valuesOf(rule.by_day);
        if (std::none_of(days.cbegin(), days.cend(), [&](short day) {
                return (icalrecurrencetype_day_day_of_week(day) - weekdayOf(first) + 7) % every == 0;
            }))
            return true;
    }
    const QList<short> monthDays = RuleDays::valuesOf(rule.by_month_day);
    if (monthDays.isEmpty())
        return false;
    const QList<short> months = RuleDays::valuesOf(rule.by_month);
    for (int month = 1; month <= 12; ++month) {
        if (!months.isEmpty() && !months.contains(short(month)))
            continue;
        // (29 February in the leap years, which a step of a day or less reaches.)
        const int length = month == 2 ? 29 : MonthLengths[month - 1];
        if (std::any_of(monthDays.cbegin(), monthDays.cend(), [length](short d) { return d > 0 ? d <= length : -d <= length; }))
            return false;
    }
    return true;
}

// Whether `rule`, started at `first` and stepping `interval` as written,
// has no occurrence within the phone's years. libical looks for the next
// occurrence of such a rule to its last year on every call, and finds
// none; a rule's work is thus its own, whatever its shape.
bool neverOccurs(const icalrecurrencetype &rule, const icaltimetype &first, qint64 interval)
{
    if (rule.freq == ICAL_MONTHLY_RECURRENCE || rule.freq == ICAL_YEARLY_RECURRENCE)
        return noStepHoldsOne(rule, first, interval);
    return noDayReached(rule, first, interval);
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
    const qint64 steppedBy = writtenInterval > 0 ? writtenInterval : std::max<short>(1, written.interval);
    // The days of a monthly or yearly rule are known as RFC 5545 reads
    // them, whatever libical would make of them; a shorter rule's where
    // libical reads it right.
    const bool byMonths = written.freq == ICAL_MONTHLY_RECURRENCE || written.freq == ICAL_YEARLY_RECURRENCE;
    if (byMonths && neverOccurs(written, writtenFirst, steppedBy))
        return Outcome::Complete;
    const std::optional<Readable> readable = libicalForm(written, writtenFirst);
    if (!readable || !unit)
        return Outcome::NotRead;
    if (!byMonths && neverOccurs(written, writtenFirst, steppedBy))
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
