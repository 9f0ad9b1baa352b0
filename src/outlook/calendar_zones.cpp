#include "outlook/calendar_zones.h"

#include "outlook/rule_days.h"

#include <QList>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <numeric>
#include <tuple>

namespace CalendarZones {

namespace {

constexpr qint64 DaySeconds = 86400;
// 400 Gregorian years are 146 097 days, whole weeks: the days a yearly
// rule takes repeat every 400 years.
constexpr int CycleYears = 400;
// No time read is later than this year (9999 and an offset).
constexpr qint64 PastLastYear = 10001;

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back (H. Hinnant's days_from_civil and civil_from_days).
qint64 daysOf(qint64 year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const qint64 era = floorDiv(year, 400);
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct Date
{
    qint64 year = 0;
    int month = 1;
    int day = 1;
};

Date dateOf(qint64 days)
{
    days += 719468;
    const qint64 era = floorDiv(days, 146097);
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

qint64 yearOf(qint64 seconds)
{
    return dateOf(floorDiv(seconds, DaySeconds)).year;
}

bool leapYear(qint64 year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(qint64 year, int month)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : Days[month - 1];
}

// A date and time iCalendar can write: years 0000 to 9999.
bool writable(const icaltimetype &t)
{
    if (icaltime_is_null_time(t) || t.year < 0 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1
        || t.day > daysInMonth(t.year, t.month))
        return false;
    return t.is_date || (t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second <= 60);
}

using Rule = ZoneRules::Rule;

quint32 daysIn(const Rule &rule, qint64 year)
{
    const qint64 first = daysOf(year, rule.month, 1);
    return rule.days[weekdayOf(first)][rule.month == 2 && leapYear(year) ? 1 : 0];
}

qint64 onsetOn(const Rule &rule, qint64 year, int day)
{
    return (daysOf(year, rule.month, 1) + day - 1) * DaySeconds + rule.secondOfDay;
}

// The latest onset of `rule` (after its start, not after its last) that
// is not after `latest` (wall).
std::optional<qint64> latestOf(const Rule &rule, qint64 latest)
{
    if (rule.last)
        latest = std::min(latest, *rule.last);
    if (latest <= rule.start)
        return std::nullopt;
    qint64 step = floorDiv(yearOf(latest) - rule.startYear, rule.interval);
    // Within a cycle every year the rule takes a day in comes round.
    for (int i = 0; i <= rule.cycle && step >= 0; ++i, --step) {
        const qint64 year = rule.startYear + step * rule.interval;
        for (quint32 days = daysIn(rule, year); days; ) {
            const int day = 31 - std::countl_zero(days);
            days &= ~(1u << day);
            if (const qint64 onset = onsetOn(rule, year, day); onset <= latest)
                return onset > rule.start ? std::optional(onset) : std::nullopt;
        }
    }
    return std::nullopt;
}

// The n-th onset (from 1) of `rule` in `year` after its start; nullopt
// when it has fewer.
std::optional<qint64> nthIn(const Rule &rule, qint64 year, qint64 n)
{
    for (quint32 days = daysIn(rule, year); days; days &= days - 1) {
        const qint64 onset = onsetOn(rule, year, std::countr_zero(days));
        if (onset > rule.start && --n == 0)
            return onset;
    }
    return std::nullopt;
}

qint64 countIn(const Rule &rule, qint64 year)
{
    qint64 count = 0;
    for (quint32 days = daysIn(rule, year); days; days &= days - 1)
        count += onsetOn(rule, year, std::countr_zero(days)) > rule.start ? 1 : 0;
    return count;
}

// The last onset of a rule of COUNT occurrences, its DTSTART the first
// (RFC 5545 3.3.10), found by whole cycles; none: past every time read.
std::optional<qint64> lastCounted(const Rule &rule, qint64 count, qint64 perCycle)
{
    qint64 left = count - 1;
    if (left <= 0)
        return rule.start;
    const qint64 inFirstYear = countIn(rule, rule.startYear);
    if (left <= inFirstYear)
        return nthIn(rule, rule.startYear, left);
    left -= inFirstYear;
    const qint64 cycles = (left - 1) / perCycle;
    left -= cycles * perCycle;
    for (qint64 step = cycles * rule.cycle + 1;; ++step) {
        const qint64 year = rule.startYear + step * rule.interval;
        if (year > PastLastYear)
            return std::nullopt;
        const qint64 n = countIn(rule, year);
        if (left <= n)
            return nthIn(rule, year, left);
        left -= n;
    }
}

// The rule of an observance starting at `start` (wall), of `from` and
// `to`; nullopt when it is no rule of a time zone: one that repeats
// otherwise than yearly in one month, on days it does not name by month
// and weekday, more than a few times a year, or never.
std::optional<Rule> ruleOf(const icalrecurrencetype &r, qint64 start, int from, int to)
{
    if (r.freq != ICAL_YEARLY_RECURRENCE || (r.rscale && *r.rscale) || r.interval < 1)
        return std::nullopt;
    using RuleDays::valuesOf;
    if (!valuesOf(r.by_second).isEmpty() || !valuesOf(r.by_minute).isEmpty() || !valuesOf(r.by_hour).isEmpty()
        || !valuesOf(r.by_year_day).isEmpty() || !valuesOf(r.by_week_no).isEmpty() || !valuesOf(r.by_set_pos).isEmpty())
        return std::nullopt;
    const QList<short> months = valuesOf(r.by_month);
    const QList<short> monthDays = valuesOf(r.by_month_day);
    const QList<short> weekdays = valuesOf(r.by_day);
    // Without a month, BYDAY and BYMONTHDAY would take days of the whole year.
    if (months.size() > 1 || (months.isEmpty() && (!weekdays.isEmpty() || !monthDays.isEmpty())))
        return std::nullopt;
    const qint64 startDay = floorDiv(start, DaySeconds);
    const Date startDate = dateOf(startDay);
    Rule rule;
    rule.from = from;
    rule.to = to;
    rule.start = start;
    rule.startYear = startDate.year;
    rule.secondOfDay = int(start - startDay * DaySeconds);
    rule.interval = r.interval;
    rule.month = months.isEmpty() ? startDate.month : icalrecurrencetype_month_month(months.first());
    if (rule.month < 1 || rule.month > 12 || (!months.isEmpty() && icalrecurrencetype_month_is_leap(months.first())))
        return std::nullopt;
    // A rule that names no day takes its start's.
    const RuleDays::Named named = RuleDays::named(
        monthDays.isEmpty() && weekdays.isEmpty() ? QList<short>{short(startDate.day)} : monthDays, {}, weekdays);
    bool everyYear = true;
    for (int weekday = 0; weekday < 7; ++weekday)
        for (int leap = 0; leap < 2; ++leap) {
            quint32 &days = rule.days[weekday][leap];
            days = leap && rule.month != 2 ? rule.days[weekday][0]
                                           : RuleDays::ofMonth(named, rule.month == 2 ? 28 + leap : daysInMonth(1, rule.month),
                                                               weekday);
            if (std::popcount(days) > MostChangesPerYear)
                return std::nullopt;
            everyYear = everyYear && days;
        }
    rule.cycle = CycleYears / std::gcd(CycleYears, rule.interval);
    // A rule that leaves years out: it takes days in some of its cycle's.
    if (!everyYear || r.count > 0) {
        qint64 perCycle = 0;
        for (int step = 1; step <= rule.cycle; ++step)
            perCycle += std::popcount(daysIn(rule, rule.startYear + qint64(step) * rule.interval));
        if (perCycle == 0)
            return std::nullopt;
        if (r.count > 0)
            rule.last = lastCounted(rule, r.count, perCycle);
    }
    if (const icaltimetype until = r.until; !icaltime_is_null_time(until)) {
        if (!writable(until))
            return std::nullopt;
        // A UTC time bounds the onsets' instants, a date their days.
        const qint64 latest = until.is_date ? secondsOf(until) + DaySeconds - 1
            : icaltime_is_utc(until)        ? secondsOf(until) + from
                                            : secondsOf(until);
        rule.last = latestOf(rule, latest).value_or(start);
    }
    return rule;
}

// The wall time a DTSTART or an RDATE of an observance changing from
// `from` gives; nullopt when it is no date iCalendar can write.
std::optional<qint64> onsetOf(const icaltimetype &t, int from)
{
    if (!writable(t))
        return std::nullopt;
    return secondsOf(t) + (icaltime_is_utc(t) ? from : 0);
}

// Whether onset `a` is before onset `b`: by their instants; of two at one
// instant (Outlook starts both observances on 1 January 1601) the one of
// the later wall time is the later, then the one of the greater offset
// after it. One order for every onset, a single date's or a rule's.
bool before(const ZoneRules::Onset &a, const ZoneRules::Onset &b)
{
    return std::tie(a.instant, a.from, a.to) < std::tie(b.instant, b.from, b.to);
}

// An offset of a day or more is no offset of a time zone.
bool anOffset(int seconds)
{
    return seconds > -DaySeconds && seconds < DaySeconds;
}

} // namespace

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

int weekdayOf(qint64 days)
{
    // 1970-01-01 was a Thursday.
    return int(((days + 4) % 7 + 7) % 7);
}

qint64 secondsOf(qint64 year, int month, int day, int secondOfDay)
{
    return daysOf(year, month, day) * DaySeconds + secondOfDay;
}

qint64 secondsOf(const icaltimetype &t)
{
    return secondsOf(t.year, t.month, t.day, t.is_date ? 0 : t.hour * 3600 + t.minute * 60 + t.second);
}

icaltimetype timeOf(qint64 seconds)
{
    const qint64 day = floorDiv(seconds, DaySeconds);
    const int second = int(seconds - day * DaySeconds);
    const Date date = dateOf(day);
    icaltimetype t = icaltime_null_time();
    t.year = int(date.year);
    t.month = date.month;
    t.day = date.day;
    t.hour = second / 3600;
    t.minute = second / 60 % 60;
    t.second = second % 60;
    return t;
}

std::optional<ZoneRules> ZoneRules::of(icalcomponent *vtimezone)
{
    ZoneRules zone;
    std::vector<qint64> singleYears;
    const auto single = [&](qint64 wall, int from, int to) {
        zone.singles_.push_back({wall - from, from, to});
        singleYears.push_back(yearOf(wall));
    };
    for (icalcomponent *c = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind != ICAL_XSTANDARD_COMPONENT && kind != ICAL_XDAYLIGHT_COMPONENT)
            continue;
        // An observance has one start and one offset each side of it, and
        // nothing libical could not read (it leaves an X-LIC-ERROR where
        // it drops a property).
        const auto one = [c](icalproperty_kind property) {
            return icalcomponent_count_properties(c, property) == 1 ? icalcomponent_get_first_property(c, property) : nullptr;
        };
        icalproperty *const startProperty = one(ICAL_DTSTART_PROPERTY);
        icalproperty *const fromProperty = one(ICAL_TZOFFSETFROM_PROPERTY);
        icalproperty *const toProperty = one(ICAL_TZOFFSETTO_PROPERTY);
        if (!startProperty || !fromProperty || !toProperty || icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY))
            return std::nullopt;
        const int from = icalproperty_get_tzoffsetfrom(fromProperty);
        const int to = icalproperty_get_tzoffsetto(toProperty);
        const std::optional<qint64> start = onsetOf(icalproperty_get_dtstart(startProperty), from);
        if (!anOffset(from) || !anOffset(to) || !start)
            return std::nullopt;
        single(*start, from, to);
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            std::optional<Rule> rule = ruleOf(icalproperty_get_rrule(p), *start, from, to);
            if (!rule)
                return std::nullopt;
            // A rule whose onsets end before they begin adds none.
            if (!rule->last || *rule->last > rule->start)
                zone.rules_.push_back(*rule);
        }
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
            const std::optional<qint64> date =
                onsetOf(icaltime_is_null_time(value.time) ? value.period.start : value.time, from);
            if (!date)
                return std::nullopt;
            single(*date, from, to);
        }
    }
    // A few single dates a year.
    std::sort(singleYears.begin(), singleYears.end());
    for (std::size_t i = MostChangesPerYear; i < singleYears.size(); ++i)
        if (singleYears[i] == singleYears[i - MostChangesPerYear])
            return std::nullopt;
    if (zone.singles_.empty())
        return std::nullopt;

    // The spans of years with the rules at work in each: a few at most.
    struct Edge
    {
        qint64 year;
        int rule;
        bool begins;
    };
    std::vector<Edge> edges;
    for (int i = 0; i < int(zone.rules_.size()); ++i) {
        const Rule &rule = zone.rules_[std::size_t(i)];
        edges.push_back({rule.startYear, i, true});
        if (rule.last) {
            edges.push_back({yearOf(*rule.last) + 1, i, false});
            // Its last onset stands as a single one for the years after it.
            zone.singles_.push_back({*rule.last - rule.from, rule.from, rule.to});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.year < b.year; });
    std::vector<int> atWork;
    for (std::size_t i = 0; i < edges.size();) {
        const qint64 year = edges[i].year;
        for (; i < edges.size() && edges[i].year == year; ++i) {
            if (edges[i].begins)
                atWork.push_back(edges[i].rule);
            else
                atWork.erase(std::find(atWork.begin(), atWork.end(), edges[i].rule));
        }
        if (int(atWork.size()) > MostChangesPerYear)
            return std::nullopt;
        zone.spans_.push_back({year, atWork});
    }

    std::sort(zone.singles_.begin(), zone.singles_.end(), before);
    zone.before_ = zone.singles_.front().from;
    zone.leastAfter_ = zone.singles_.front().to;
    for (const Onset &onset : zone.singles_)
        zone.leastAfter_ = std::min(zone.leastAfter_, std::max(onset.from, onset.to));
    return zone;
}

template <typename LatestWall>
std::optional<ZoneRules::Onset> ZoneRules::latestRuleOnset(qint64 year, const LatestWall &latestWall) const
{
    std::optional<Onset> latest;
    auto span = std::upper_bound(spans_.cbegin(), spans_.cend(), year - 1,
                                 [](qint64 y, const Span &s) { return y < s.fromYear; });
    if (span != spans_.cbegin())
        --span;
    for (; span != spans_.cend() && span->fromYear <= year + 1; ++span)
        for (const int i : span->rules) {
            const Rule &rule = rules_[std::size_t(i)];
            if (const std::optional<qint64> onset = latestOf(rule, latestWall(rule.from, rule.to)))
                if (const Onset found{*onset - rule.from, rule.from, rule.to}; !latest || before(*latest, found))
                    latest = found;
        }
    return latest;
}

int ZoneRules::offsetAtWallClock(qint64 wall) const
{
    // An onset counts from the wall time it changes to, or from its own
    // when the clocks go back: wall times it skips keep the offset before.
    std::optional<Onset> latest =
        latestRuleOnset(yearOf(wall), [wall](int from, int to) { return wall - std::max(0, to - from); });
    // Of the single onsets, those after the first that could count are
    // at most a day or two's: a few.
    auto single = std::upper_bound(singles_.cbegin(), singles_.cend(), wall - leastAfter_,
                                   [](qint64 w, const Onset &o) { return w < o.instant; });
    while (single != singles_.cbegin()) {
        --single;
        if (single->instant + std::max(single->from, single->to) <= wall) {
            if (!latest || before(*latest, *single))
                latest = *single;
            break;
        }
    }
    return latest ? latest->to : before_;
}

int ZoneRules::offsetAtInstant(qint64 instant) const
{
    std::optional<Onset> latest =
        latestRuleOnset(yearOf(instant), [instant](int from, int) { return instant + from; });
    auto single = std::upper_bound(singles_.cbegin(), singles_.cend(), instant,
                                   [](qint64 i, const Onset &o) { return i < o.instant; });
    if (single != singles_.cbegin() && (!latest || before(*latest, *std::prev(single))))
        latest = *std::prev(single);
    return latest ? latest->to : before_;
}

} // namespace CalendarZones
