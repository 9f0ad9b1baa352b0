#include "outlook/rule_occurrences.h"

#include "outlook/calendar_zones.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <numeric>
#include <optional>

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
// A shift is no longer than 2 000 years, so that libical may reach past it.
constexpr qint64 MostCycles = 5;

struct FreeIterator
{
    void operator()(icalrecur_iterator *i) const { icalrecur_iterator_free(i); }
};
using Iterator = std::unique_ptr<icalrecur_iterator, FreeIterator>;

// The fewest 400-year cycles that hold whole intervals of `rule`; 0 when
// more than MostCycles.
qint64 cyclesOf(const icalrecurrencetype &rule)
{
    qint64 units = 0;  // of its frequency in a cycle
    switch (rule.freq) {
    case ICAL_YEARLY_RECURRENCE: units = CycleYears; break;
    case ICAL_MONTHLY_RECURRENCE: units = CycleYears * 12; break;
    case ICAL_WEEKLY_RECURRENCE: units = CycleDays / 7; break;
    case ICAL_DAILY_RECURRENCE: units = CycleDays; break;
    case ICAL_HOURLY_RECURRENCE: units = CycleDays * 24; break;
    case ICAL_MINUTELY_RECURRENCE: units = CycleDays * 24 * 60; break;
    case ICAL_SECONDLY_RECURRENCE: units = CycleSeconds; break;
    default: return 0;
    }
    const qint64 interval = std::max<qint64>(1, rule.interval);
    const qint64 cycles = interval / std::gcd(interval, units);
    return cycles <= MostCycles ? cycles : 0;
}

// Whether libical gives the occurrences of `rule` alike in the Julian
// years: a yearly or monthly one without BY parts on a day every month has.
bool calendarAlike(const icalrecurrencetype &rule, const icaltimetype &first)
{
    if (rule.freq != ICAL_YEARLY_RECURRENCE && rule.freq != ICAL_MONTHLY_RECURRENCE)
        return false;
    for (const short *list : {rule.by_second, rule.by_minute, rule.by_hour, rule.by_day, rule.by_month_day,
                              rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos})
        if (list[0] != ICAL_RECURRENCE_ARRAY_MAX)
            return false;
    return first.day <= 28;
}

// `t` moved by `seconds` (whole days), kept a date or a UTC time as it is.
icaltimetype moved(const icaltimetype &t, qint64 seconds)
{
    icaltimetype m = CalendarZones::timeOf(CalendarZones::secondsOf(t) + seconds);
    m.is_date = t.is_date;
    m.zone = t.zone;
    return m;
}

} // namespace

Outcome forEach(const icalrecurrencetype &rule, const icaltimetype &first, const std::function<bool()> &timeOver,
                const std::function<bool(const icaltimetype &)> &take)
{
    const bool untilSet = !icaltime_is_null_time(rule.until);
    int given = 0;
    std::optional<qint64> last;  // the last occurrence given
    // Gives one occurrence; an outcome when the reading ends with it.
    const auto give = [&](const icaltimetype &t) -> std::optional<Outcome> {
        if (untilSet && icaltime_compare(t, rule.until) > 0)
            return Outcome::Complete;
        if (t.year > LastYear)
            return Outcome::Cut;
        if (!take(t))
            return Outcome::Stopped;
        last = CalendarZones::secondsOf(t);
        if (rule.count > 0 && ++given >= rule.count)
            return Outcome::Complete;
        return std::nullopt;
    };

    // libical's own, as far as it goes.
    if (first.year <= LastIteratedYear) {
        const Iterator it(icalrecur_iterator_new(rule, first));
        if (!it)
            return Outcome::Cut;
        for (;;) {
            if (timeOver())
                return Outcome::TimeOver;
            const icaltimetype t = icalrecur_iterator_next(it.get());
            if (icaltime_is_null_time(t))
                break;
            if (const std::optional<Outcome> end = give(t))
                return *end;
        }
        // It stopped at an UNTIL before its last year: the rule's end.
        if (untilSet && rule.until.year < LastIteratedYear)
            return Outcome::Complete;
    }

    // Past libical's last year. The occurrences after a time are those of
    // the rule started whole shifts later, at the last such start not
    // after that time (which is left out, unless it is the rule's own);
    // and those of a rule started whole shifts earlier or later are its
    // occurrences moved as far.
    const qint64 cycles = cyclesOf(rule);
    if (!cycles)
        return Outcome::Cut;
    const qint64 shiftYears = cycles * CycleYears;
    const qint64 shift = cycles * CycleSeconds;
    const qint64 lowestYear = calendarAlike(rule, first) ? 1 : FirstGregorianYear;
    icalrecurrencetype endless = rule;
    endless.count = 0;
    endless.until = icaltime_null_time();
    const qint64 start = CalendarZones::secondsOf(first);
    const qint64 lastReached = CalendarZones::secondsOf(LastIteratedYear + 1, 1, 1, 0) - 1;
    for (;;) {
        const qint64 after = last ? *last : start - 1;
        const qint64 anchor = after >= start ? (after - start) / shift : 0;
        // The start libical iterates from: in the first shift of the years
        // it reads alike.
        const qint64 steps = -CalendarZones::floorDiv(first.year - lowestYear, shiftYears);
        const qint64 moveBy = (anchor - steps) * shift;  // from the times iterated to the rule's
        const qint64 skipTo = after - moveBy;
        const Iterator it(icalrecur_iterator_new(endless, moved(first, steps * shift)));
        if (!it)
            return Outcome::Cut;
        bool progressed = false;
        for (;;) {
            if (timeOver())
                return Outcome::TimeOver;
            const icaltimetype t = icalrecur_iterator_next(it.get());
            if (icaltime_is_null_time(t))
                break;
            if (CalendarZones::secondsOf(t) <= skipTo)
                continue;
            progressed = true;
            if (const std::optional<Outcome> end = give(moved(t, moveBy)))
                return *end;
        }
        // None within a whole shift: none ever, they repeat every shift.
        // None within less: they may lie beyond what libical reaches.
        if (!progressed)
            return lastReached - skipTo >= shift ? Outcome::Complete : Outcome::Cut;
    }
}

} // namespace RuleOccurrences
