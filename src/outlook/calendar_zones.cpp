#include "outlook/calendar_zones.h"

#include <QDate>
#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace CalendarZones {

namespace {

// The changes are counted up to the last year libical expands a zone to
// (for a time of that year or later), so that the count is never short of
// its work.
constexpr int LastYearCounted = 2582;
// The years whose days a yearly rule is tried on: enough for every
// weekday to fall on every date, and for leap years.
constexpr int YearsTried = 28;
// A rule may leave out this many years in a row (a 29 February does, a
// fifth Sunday of a month does), never more.
constexpr int LongestGap = 8;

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

QDate dateOf(const icaltimetype &t)
{
    return icaltime_is_null_time(t) ? QDate() : QDate(t.year, t.month, t.day);
}

// How many times a yearly rule starting on `from` changes the offset in
// `year`: on the days of its month that its BYMONTHDAY and BYDAY allow
// (its start's day when it names none).
int changesIn(int year, const icalrecurrencetype &rule, const QDate &from)
{
    const QList<short> months = valuesOf(rule.by_month);
    const QList<short> monthDays = valuesOf(rule.by_month_day);
    const QList<short> weekdays = valuesOf(rule.by_day);
    const int month = months.isEmpty() ? from.month() : icalrecurrencetype_month_month(months.first());
    const int length = QDate(year, month, 1).daysInMonth();
    int changes = 0;
    for (int day = 1; day <= length; ++day) {
        const bool dayTaken = monthDays.isEmpty()
            ? weekdays.isEmpty() ? day == from.day() : true
            : monthDays.contains(short(day)) || monthDays.contains(short(day - length - 1));
        if (!dayTaken)
            continue;
        bool weekdayTaken = weekdays.isEmpty();
        // libical: Sunday 1 ... Saturday 7; Qt: Monday 1 ... Sunday 7.
        const int weekday = QDate(year, month, day).dayOfWeek() % 7 + 1;
        for (const short w : weekdays) {
            const int position = icalrecurrencetype_day_position(w);
            if (int(icalrecurrencetype_day_day_of_week(w)) != weekday)
                continue;
            weekdayTaken = weekdayTaken || position == 0 || (position > 0 && (day - 1) / 7 + 1 == position)
                || (position < 0 && (length - day) / 7 + 1 == -position);
        }
        changes += weekdayTaken ? 1 : 0;
    }
    return changes;
}

// The changes a rule of an observance starting on `from` brings up to
// LastYearCounted; -1 when it is no rule of a time zone: one that repeats
// otherwise than yearly in one month, on days it does not name
// by month and weekday, more than a few times a year, or that leaves out
// years on end (libical looks for its next change through centuries).
int ruleChanges(const icalrecurrencetype &rule, const QDate &from)
{
    if (rule.freq != ICAL_YEARLY_RECURRENCE || (rule.rscale && *rule.rscale))
        return -1;
    if (!valuesOf(rule.by_second).isEmpty() || !valuesOf(rule.by_minute).isEmpty() || !valuesOf(rule.by_hour).isEmpty()
        || !valuesOf(rule.by_year_day).isEmpty() || !valuesOf(rule.by_week_no).isEmpty()
        || !valuesOf(rule.by_set_pos).isEmpty())
        return -1;
    const QList<short> months = valuesOf(rule.by_month);
    // Without a month, BYDAY and BYMONTHDAY would take days of the whole year.
    if (months.size() > 1 || (months.isEmpty() && (!valuesOf(rule.by_day).isEmpty() || !valuesOf(rule.by_month_day).isEmpty())))
        return -1;
    if (!months.isEmpty()) {
        const int month = icalrecurrencetype_month_month(months.first());
        if (month < 1 || month > 12 || icalrecurrencetype_month_is_leap(months.first()))
            return -1;
    }
    const int interval = std::max<int>(rule.interval, 1);
    int mostInAYear = 0;
    int gap = 0;
    for (int i = 0; i < YearsTried; ++i) {
        const int changes = changesIn(from.year() + i * interval, rule, from);
        if (changes > MostChangesPerYear)
            return -1;
        mostInAYear = std::max(mostInAYear, changes);
        gap = changes ? 0 : gap + 1;
        if (gap > LongestGap)
            return -1;
    }
    int lastYear = LastYearCounted;
    if (const QDate until = dateOf(rule.until); until.isValid())
        lastYear = std::min(lastYear, until.year());
    const qint64 years = std::max(lastYear - from.year(), 0) / interval + 1;
    const qint64 changes = rule.count > 0 ? std::min<qint64>(rule.count, years * mostInAYear) : years * mostInAYear;
    return int(std::min<qint64>(changes, MostChanges + 1));
}

// The text a definition is known by: its TZID and its observances (not
// its LAST-MODIFIED or TZURL, which differ between files of one zone).
QByteArray definitionOf(icalcomponent *vtimezone)
{
    QByteArray text;
    if (icalproperty *tzid = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY))
        if (const char *id = icalproperty_get_tzid(tzid))
            text = id;
    text += '\n';
    for (icalcomponent *c = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        char *observance = icalcomponent_as_ical_string_r(c);
        text += observance;
        std::free(observance);
    }
    return text;
}

} // namespace

int changesOf(icalcomponent *vtimezone)
{
    qint64 changes = 0;
    QHash<int, int> singleChangesInYear;
    for (icalcomponent *c = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind != ICAL_XSTANDARD_COMPONENT && kind != ICAL_XDAYLIGHT_COMPONENT)
            continue;
        icalproperty *start = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
        const QDate from = start ? dateOf(icalproperty_get_dtstart(start)) : QDate();
        if (!from.isValid())
            continue;  // libical passes it over
        QList<QDate> singles;
        bool rules = false;
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            const int n = ruleChanges(icalproperty_get_rrule(p), from);
            if (n < 0)
                return -1;
            changes += n;
            rules = true;
        }
        if (!rules)
            singles.append(from);
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
            singles.append(dateOf(icaltime_is_null_time(value.time) ? value.period.start : value.time));
        }
        for (const QDate &date : singles) {
            if (++singleChangesInYear[date.year()] > MostChangesPerYear)
                return -1;
            ++changes;
        }
        if (changes > MostChanges)
            return -1;
    }
    return int(changes);
}

ZoneCache::~ZoneCache()
{
    for (icaltimezone *zone : std::as_const(zones_))
        if (zone)
            icaltimezone_free(zone, 1);
}

icaltimezone *ZoneCache::zoneOf(icalcomponent *vtimezone)
{
    const QByteArray definition = definitionOf(vtimezone);
    if (const auto known = zones_.constFind(definition); known != zones_.constEnd())
        return *known;
    icaltimezone *zone = nullptr;
    const int changes = changesOf(vtimezone);
    if (changes >= 0 && changes <= MostChangesPerRead - changes_) {
        zone = icaltimezone_new();
        icalcomponent *definitionCopy = icalcomponent_new_clone(vtimezone);
        // The zone owns the copy once it takes it.
        if (icaltimezone_set_component(zone, definitionCopy)) {
            changes_ += changes;
        } else {
            icalcomponent_free(definitionCopy);
            icaltimezone_free(zone, 1);
            zone = nullptr;
        }
    }
    zones_.insert(definition, zone);
    return zone;
}

} // namespace CalendarZones
