#include "outlook/calendar_file_reader.h"

#include "codecs/content_lines.h"
#include "outlook/appointment_events.h"
#include "outlook/calendar_zones.h"
#include "outlook/passed_over_reasons.h"
#include "outlook/rule_occurrences.h"
#include "outlook/wall_clock.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace CalendarFileReader {

namespace {

struct FreeComponent
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, FreeComponent>;
struct FreeParser
{
    void operator()(icalparser *p) const { icalparser_free(p); }
};

// The lines of a text for libical's parser, as fgets would give them.
struct LineSource
{
    const char *at;
};
char *nextLine(char *out, size_t size, void *data)
{
    auto *source = static_cast<LineSource *>(data);
    if (!*source->at || size < 2)
        return nullptr;
    const char *end = std::strchr(source->at, '\n');
    size_t n = end ? size_t(end - source->at) + 1 : std::strlen(source->at);
    n = std::min(n, size - 1);
    std::memcpy(out, source->at, n);
    out[n] = 0;
    source->at += n;
    return out;
}

// How a length (a DURATION, a period's length) is written, as libical
// would not tell: as RFC 5545 writes one, or with a number longer than
// libical reads (or one it would misread, in a line that could not be
// given to it otherwise), or in no form a length has, of which libical
// reads what numbers it finds ("PT1H30" as one hour, "P1" as none).
enum class LengthWritten { Read, TooLong, Malformed };

// What the reader learns of the lines of an event (its own, not those of
// its alarms) that libical does not keep: the INTERVAL of each RRULE as
// written where libical would keep another (0 where it keeps it; -1 where
// the line could not be given to it in a form it reads right), how each
// DURATION is written, and whether a period of an RDATE has a length in
// no form a length has.
struct Learned
{
    QList<qint64> intervals;
    QList<LengthWritten> durations;
    bool malformedPeriod = false;
};

// An event of a calendar, parsed on its own, and what was learned of it.
struct ParsedEvent
{
    std::size_t top = 0;  // the top-level component it is in
    Component event;
    Learned learned;
};

// The top-level components of a text: those it ends, and the one it ends
// inside of (libical closes that one, and every component still open in
// it, with an X-LIC-ERROR "Missing END tag"; the parser keeps it); and the
// events of its calendars.
struct Parsed
{
    std::unique_ptr<icalparser, FreeParser> parser{icalparser_new()};
    std::vector<Component> complete;
    icalcomponent *cut = nullptr;
    std::vector<ParsedEvent> events;
};

// Whether a content line begins (+1) or ends (-1) a component, or does
// neither (0), and which.
struct Boundary
{
    int depth = 0;
    QByteArray name;  // upper case
};

Boundary boundaryOf(const char *line)
{
    const QByteArrayView text = QByteArrayView(line).trimmed();
    const qsizetype colon = text.indexOf(':');
    if (colon < 0)
        return {};
    const QByteArrayView name = text.first(colon).trimmed();
    const bool begins = name.compare("BEGIN", Qt::CaseInsensitive) == 0;
    if (!begins && name.compare("END", Qt::CaseInsensitive) != 0)
        return {};
    return {begins ? 1 : -1, text.sliced(colon + 1).trimmed().toByteArray().toUpper()};
}

// A value of digits as a number, saturated at `most`; nullopt when it is
// no number.
std::optional<qint64> numberOf(QStringView digits, qint64 most)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 n = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = std::min(most, n * 10 + (c.unicode() - u'0'));
    }
    return n;
}

// The most digits of a number libical reads right in a DURATION (it reads
// PT4294967295S as 294 967 295 seconds, PT0000000000000000001S as none).
constexpr int MostDurationDigits = 9;

// Whether `length`, its letters in upper case, is a length as RFC 5545
// writes one: a sign, "P", then weeks, days and a time ("T") of hours,
// minutes and seconds, each a number and its letter, in that order, at
// least one of them, and a "T" only before a time. Weeks with days
// ("P1W2D") and hours with seconds ("PT1H1S") are read too, as programs
// write them and libical and python3-icalendar read them; "PT1H30",
// "P1", "P1DT", "PT1M1H" and "P" are none.
bool wellFormedLength(const QString &length)
{
    static const QRegularExpression form(QStringLiteral(
        "^[+-]?P(?=[0-9]|T[0-9])(?:[0-9]+W)?(?:[0-9]+D)?(?:T(?=[0-9])(?:[0-9]+H)?(?:[0-9]+M)?(?:[0-9]+S)?)?$"));
    return form.match(length).hasMatch();
}

// Whether a period of an RDATE value (its dates and periods, a comma
// apart) has a length in no form a length has ("20240301T090000/PT1H30");
// one that ends at a time has none.
bool malformedPeriodLength(const QString &value)
{
    static const QRegularExpression length(QStringLiteral("^[+-]?P"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &item : value.split(u',')) {
        const qsizetype slash = item.indexOf(u'/');
        const QString after = slash < 0 ? QString() : item.mid(slash + 1).trimmed();
        if (length.match(after).hasMatch() && !wellFormedLength(after.toUpper()))
            return true;
    }
    return false;
}

// A content line of an event as libical is given it: a DURATION with the
// leading zeros of its numbers dropped (P0000000001D is one day), and an
// RRULE whose INTERVAL libical would keep in a short (146 097 days as
// 14 945) with an INTERVAL of one; what each DURATION and RRULE holds, and
// whether an RDATE of periods ("/") holds a length in no form a length
// has, is learned in `learned`. Empty for a line given as it is.
QByteArray forLibical(const char *line, Learned &learned)
{
    // A property's name ends at its first ";" or ":" (no quote comes before).
    const QByteArrayView head = QByteArrayView(line, qsizetype(std::strcspn(line, ";:"))).trimmed();
    const bool periods = head.compare("RDATE", Qt::CaseInsensitive) == 0 && std::strchr(line, '/');
    if (head.compare("DURATION", Qt::CaseInsensitive) != 0 && head.compare("RRULE", Qt::CaseInsensitive) != 0 && !periods)
        return {};
    const QString text = QString::fromUtf8(line);
    const std::optional<ContentLines::Line> parsed = ContentLines::parse(text);
    if (!parsed || (parsed->name != u"DURATION" && parsed->name != u"RRULE" && parsed->name != u"RDATE"))
        return {};
    if (parsed->name == u"RDATE") {
        learned.malformedPeriod = learned.malformedPeriod || malformedPeriodLength(parsed->value.trimmed());
        return {};
    }
    // The value as it stands at the end of the line (not encoded): the
    // line is given with another value in its place.
    const QString &value = parsed->value;
    const bool asWritten = text.endsWith(value);
    const auto withValue = [&](const QString &given) {
        return given != value ? (text.chopped(value.size()) + given).toUtf8() : QByteArray();
    };
    if (parsed->name == u"DURATION") {
        // Its letters in either case (pt1h is PT1H), which libical takes in upper case only.
        QString given;
        bool longNumber = false;
        for (qsizetype i = 0; i < value.size();) {
            if (!value.at(i).isDigit()) {
                given += value.at(i++).toUpper();
                continue;
            }
            qsizetype end = i;
            while (end < value.size() && value.at(end).isDigit())
                ++end;
            while (i < end - 1 && value.at(i) == u'0')
                ++i;
            longNumber = longNumber || end - i > MostDurationDigits;
            given += QStringView(value).sliced(i, end - i);
            i = end;
        }
        learned.durations.append(!wellFormedLength(given.trimmed()) ? LengthWritten::Malformed
                                 : longNumber || (!asWritten && given != value) ? LengthWritten::TooLong
                                                                                : LengthWritten::Read);
        return asWritten ? withValue(given) : QByteArray();
    }
    QStringList parts = value.split(u';');
    qint64 written = 0;
    for (QString &part : parts) {
        const qsizetype equals = part.indexOf(u'=');
        if (equals < 0 || QStringView(part).first(equals).trimmed().compare(u"INTERVAL", Qt::CaseInsensitive) != 0)
            continue;
        const std::optional<qint64> interval =
            numberOf(QStringView(part).sliced(equals + 1).trimmed(), RuleOccurrences::LargestInterval);
        if (interval && *interval > RuleOccurrences::LargestLibicalInterval) {
            written = *interval;
            part = QStringLiteral("INTERVAL=1");
        }
    }
    learned.intervals.append(written && !asWritten ? -1 : written);
    return written && asWritten ? withValue(parts.join(u';')) : QByteArray();
}

// The components a text begins that are parsed on their own, each handed
// over with the place of its top-level component as soon as it is read:
// its time zones (VTIMEZONE, to `zoneParsed`, then freed: libical keeps a
// table of the zones of a component, which it empties in time growing
// with the square of their number, and zones kept to the end take memory
// that events alone do not), and the events of its calendars (each VEVENT
// of a top-level VCALENDAR, kept in `parsed` with what was learned of its
// lines).
void parse(const QByteArray &text, Parsed &parsed,
           const std::function<void(std::size_t top, icalcomponent *zone)> &zoneParsed)
{
    LineSource source{text.constData()};
    icalparser_set_gen_data(parsed.parser.get(), &source);
    int depth = 0;            // of the components open in the main parser
    bool inCalendar = false;  // the open top-level component is a VCALENDAR
    // The component being parsed on its own, if any, and the depth of the
    // components open in it.
    std::unique_ptr<icalparser, FreeParser> own;
    bool ownIsEvent = false;
    int ownDepth = 0;
    Learned learned;
    // A component of its own read: `owned` when it is the caller's, else
    // the parser's (what there is of one the text ends in).
    const auto ownParsed = [&](icalcomponent *component, bool owned) {
        if (!ownIsEvent) {
            zoneParsed(parsed.complete.size(), component);
            if (owned)
                icalcomponent_free(component);
            return;
        }
        parsed.events.push_back({parsed.complete.size(), Component(owned ? component : icalcomponent_new_clone(component)),
                                 std::exchange(learned, {})});
    };
    char *line = nullptr;
    do {
        line = icalparser_get_line(parsed.parser.get(), nextLine);
        const Boundary boundary = line ? boundaryOf(line) : Boundary();
        if (!own && depth > 0 && boundary.depth > 0
            && (boundary.name == "VTIMEZONE" || (boundary.name == "VEVENT" && depth == 1 && inCalendar))) {
            own.reset(icalparser_new());
            ownIsEvent = boundary.name == "VEVENT";
        }
        if (own && line) {
            ownDepth += boundary.depth;
            QByteArray given = ownIsEvent && ownDepth == 1 && boundary.depth == 0 ? forLibical(line, learned) : QByteArray();
            if (icalcomponent *complete = icalparser_add_line(own.get(), given.isEmpty() ? line : given.data()))
                ownParsed(complete, true);
            if (ownDepth <= 0) {
                own.reset();
                ownDepth = 0;
                learned = {};
            }
        } else {
            // The text ends inside a component of its own: what there is of it.
            if (own)
                if (icalcomponent *cut = icalparser_clean(own.get()))
                    ownParsed(cut, false);
            own.reset();
            if (depth == 0 && boundary.depth > 0)
                inCalendar = boundary.name == "VCALENDAR";
            depth = std::max(0, depth + boundary.depth);
            if (icalcomponent *c = icalparser_add_line(parsed.parser.get(), line)) {
                parsed.complete.emplace_back(c);
                depth = 0;
            }
        }
        if (line)
            icalmemory_free_buffer(line);
    } while (line);
    parsed.cut = icalparser_clean(parsed.parser.get());
}

// Whether libical closed `c` at the end of a text that was cut short.
bool cutShort(icalcomponent *c)
{
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY))
        if (const char *text = icalproperty_get_xlicerror(p); text && std::strstr(text, "Missing END tag"))
            return true;
    return false;
}

bool listed(const short *values)
{
    return values[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

// The one value of a BY list, or nullopt when it has none or several.
std::optional<short> onlyValue(const short *values)
{
    if (!listed(values) || values[1] != ICAL_RECURRENCE_ARRAY_MAX)
        return std::nullopt;
    return values[0];
}

// The zone a date-time of a property is given in.
struct Zone
{
    std::shared_ptr<const CalendarZones::ZoneRules> file;  // a VTIMEZONE of the file
    QTimeZone known;                                       // a zone the system knows by the TZID
};

// The zone the system knows by `name`, as an IANA zone or a Windows zone
// name; invalid when it knows none.
QTimeZone systemZoneNamed(const QByteArray &name)
{
    if (QTimeZone::isTimeZoneIdAvailable(name))
        return QTimeZone(name);
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(name);
    if (!iana.isEmpty() && QTimeZone::isTimeZoneIdAvailable(iana))
        return QTimeZone(iana);
    return QTimeZone();
}

// The zones the times of a calendar are given in, by TZID: those it
// defines, and the others it names, each looked up once.
using Zones = QHash<QByteArray, Zone>;

// A zone a calendar defines, read into `zones` unless they hold its TZID;
// one not read is named in `notRead` once a file (`named` holds their
// TZIDs).
void addZone(Zones &zones, icalcomponent *vtimezone, QSet<QString> &named, QList<ZoneNotRead> *notRead)
{
    icalproperty *tzid = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY);
    const char *id = tzid ? icalproperty_get_tzid(tzid) : nullptr;
    if (!id || !*id || zones.contains(id))
        return;
    Zone zone;
    if (std::optional<CalendarZones::ZoneRules> rules = CalendarZones::ZoneRules::of(vtimezone)) {
        zone.file = std::make_shared<const CalendarZones::ZoneRules>(std::move(*rules));
    } else {
        zone.known = systemZoneNamed(id);
        const QString name = QString::fromUtf8(id);
        if (notRead && !named.contains(name)) {
            named.insert(name);
            notRead->append({name, zone.known.isValid()});
        }
    }
    zones.insert(id, zone);
}

Zone zoneOf(icalproperty *property, Zones &zones)
{
    icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char *id = tzid ? icalparameter_get_tzid(tzid) : nullptr;
    if (!id || !*id)
        return Zone();
    const QByteArray name(id);
    auto known = zones.constFind(name);
    if (known == zones.constEnd())
        known = zones.insert(name, Zone{nullptr, systemZoneNamed(name)});
    return *known;
}

// A date or date-time in `zone` as local time; invalid when it is no date.
QDateTime localOf(const icaltimetype &t, const Zone &zone)
{
    if (icaltime_is_null_time(t))
        return QDateTime();
    const QDate date(t.year, t.month, t.day);
    if (!date.isValid())
        return QDateTime();
    if (t.is_date)
        return WallClock::localTime(date, QTime(0, 0));
    const QTime time(t.hour, t.minute, t.second);
    if (!time.isValid())
        return QDateTime();
    if (icaltime_is_utc(t))
        return QDateTime(date, time, Qt::UTC).toLocalTime();
    if (zone.file) {
        const qint64 wall = CalendarZones::secondsOf(t);
        return QDateTime::fromSecsSinceEpoch(wall - zone.file->offsetAtWallClock(wall));
    }
    if (zone.known.isValid())
        return WallClock::zoneTime(date, time, zone.known).toLocalTime();
    // Floating: the wall clock's, a time the clocks skip included.
    return WallClock::localTime(date, time);
}

// Whether the phone holds a local time: its years are 1 to 9999.
bool withinCalendar(const QDateTime &t)
{
    return t.isValid() && t.date().year() >= 1 && t.date().year() <= RuleOccurrences::LastYear;
}

QDateTime localOf(icalproperty *property, const icaltimetype &t, Zones &zones)
{
    return localOf(t, zoneOf(property, zones));
}

QList<icalproperty *> propertiesOf(icalcomponent *c, icalproperty_kind kind)
{
    QList<icalproperty *> all;
    for (icalproperty *p = icalcomponent_get_first_property(c, kind); p; p = icalcomponent_get_next_property(c, kind))
        all.append(p);
    return all;
}

// libical drops a property it cannot read and leaves an X-LIC-ERROR
// naming it.
bool unreadable(icalcomponent *event, const char *property)
{
    const QByteArray mark = QByteArray(" ") + property + " property";
    for (icalproperty *error : propertiesOf(event, ICAL_XLICERROR_PROPERTY))
        if (const char *text = icalproperty_get_xlicerror(error); text && QByteArray(text).contains(mark))
            return true;
    return false;
}

QString uidOf(icalcomponent *event)
{
    const char *uid = icalcomponent_get_uid(event);
    return uid ? QString::fromUtf8(uid) : QString();
}

// The moved occurrences of each series: UID to the local starts they replace.
using Moved = QHash<QString, QList<QDateTime>>;

struct Reading
{
    Zones *zones = nullptr;
    Counting counting{0};
    const Moved *moved = nullptr;
};

// The recurrence pattern of a rule (its interval as written), in the desktop's terms.
void patternOf(const icalrecurrencetype &rule, qint64 interval, ReadAppointment &read)
{
    OutlookAppointment &a = read.appointment;
    a.IsRecurring = true;
    const bool byDay = listed(rule.by_day);
    bool plainDays = true;
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        plainDays = plainDays && icalrecurrencetype_day_position(rule.by_day[i]) == 0;
    const bool otherParts = listed(rule.by_second) || listed(rule.by_minute) || listed(rule.by_hour)
        || listed(rule.by_year_day) || listed(rule.by_week_no) || listed(rule.by_set_pos);
    // Every day that is one of some weekdays ("every weekday", as some
    // programs write it) is the weekly rule on those days.
    const bool everyWeekday = byDay && plainDays && interval <= 1 && !otherParts && !listed(rule.by_month_day)
        && !listed(rule.by_month);
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE: a.RecurrenceType = everyWeekday ? Recurrence::Weekly : Recurrence::Daily; break;
    case ICAL_WEEKLY_RECURRENCE: a.RecurrenceType = Recurrence::Weekly; break;
    case ICAL_MONTHLY_RECURRENCE: a.RecurrenceType = byDay ? Recurrence::MonthNth : Recurrence::Monthly; break;
    case ICAL_YEARLY_RECURRENCE: a.RecurrenceType = byDay ? Recurrence::YearNth : Recurrence::Yearly; break;
    default: a.RecurrenceType = -1; break;
    }
    if (a.RecurrenceType == Recurrence::Weekly) {
        for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            // libical: Sunday 1 ... Saturday 7; the flags: Sunday 1, Monday 2 ...
            const int day = icalrecurrencetype_day_day_of_week(rule.by_day[i]);
            if (day >= 1 && day <= 7)
                a.DayOfWeekMask |= 1 << (day - 1);
        }
        if (!a.DayOfWeekMask)
            a.DayOfWeekMask = AppointmentEvents::dayFlagOf(a.Start.date());
    }
    // Only what the pattern says: the start's own day of the month, and month of the year.
    const QDate start = a.Start.date();
    const std::optional<short> monthDay = onlyValue(rule.by_month_day);
    const std::optional<short> month = onlyValue(rule.by_month);
    const bool ownMonthDay = !listed(rule.by_month_day) || monthDay == start.day();
    // Days of the month without months are in every month of a yearly rule.
    const bool ownMonth = listed(rule.by_month) ? month == start.month() : !listed(rule.by_month_day);
    bool exact = interval <= 1 && !otherParts;
    switch (a.RecurrenceType) {
    case Recurrence::Daily: exact = exact && !byDay && !listed(rule.by_month_day) && !listed(rule.by_month); break;
    case Recurrence::Weekly: exact = exact && plainDays && !listed(rule.by_month_day) && !listed(rule.by_month); break;
    case Recurrence::Monthly: exact = exact && ownMonthDay && !listed(rule.by_month); break;
    case Recurrence::Yearly: exact = exact && ownMonthDay && ownMonth; break;
    default: exact = false; break;
    }
    read.patternExact = exact;
    read.ends = read.ends || rule.count > 0 || !icaltime_is_null_time(rule.until);
}

// The UNTIL of a rule in the wall-clock time of the series' zone, which
// libical compares the occurrences with.
icalrecurrencetype wallClockUntil(icalrecurrencetype rule, const Zone &zone)
{
    if (!icaltime_is_utc(rule.until))
        return rule;
    const qint64 instant = CalendarZones::secondsOf(rule.until);
    int offset = 0;
    if (zone.file) {
        offset = zone.file->offsetAtInstant(instant);
    } else {
        const QDateTime utc = QDateTime::fromSecsSinceEpoch(instant, Qt::UTC);
        offset = zone.known.isValid() ? zone.known.offsetFromUtc(utc) : utc.toLocalTime().offsetFromUtc();
    }
    rule.until = CalendarZones::timeOf(instant + offset);
    return rule;
}

// How long an event lasts, as its file gives it: days of the wall clock
// (a DURATION's weeks and days, the dates from a whole day to its DTEND,
// the one day of a whole day without end), then exact seconds (from the
// start to a DTEND, a DURATION's hours, minutes and seconds).
struct Length
{
    qint64 days = 0;
    qint64 seconds = 0;
};

// Whether what starts at `wall` and lasts `length` is one whole day: on
// the last day of the year 9999 it lasts to its end, as a whole day
// without end does.
bool oneWholeDay(const icaltimetype &wall, const Length &length)
{
    return wall.is_date && length.days == 1 && length.seconds == 0;
}

// A DURATION's length; none when it goes back.
std::optional<Length> lengthOf(const icaldurationtype &d)
{
    if (icaldurationtype_is_bad_duration(d) || d.is_neg)
        return std::nullopt;
    return Length{qint64(d.weeks) * 7 + d.days, qint64(d.hours) * 3600 + qint64(d.minutes) * 60 + qint64(d.seconds)};
}

// The end of what starts at `wall` in `zone` (`start` in local time) and
// lasts `length`: the same time of the wall clock `length.days` later, in
// that zone (RFC 5545 3.3.6), then `length.seconds` later; none past the
// last year a calendar writes.
QDateTime endAfter(const QDateTime &start, const icaltimetype &wall, const Zone &zone, const Length &length)
{
    QDateTime end = start;
    if (length.days != 0) {
        const qint64 laterWall = CalendarZones::secondsOf(wall) + length.days * 86400;
        if (laterWall >= CalendarZones::secondsOf(RuleOccurrences::LastYear + 1, 1, 1, 0))
            return QDateTime();
        icaltimetype later = CalendarZones::timeOf(laterWall);
        later.is_date = wall.is_date;
        later.zone = wall.zone;
        end = localOf(later, zone);
    }
    end = end.addSecs(length.seconds);
    return withinCalendar(end) ? end : QDateTime();
}

// The end of an event, or of one occurrence of its series, as endAfter
// gives it; where that is none, a whole day ends at its next midnight and
// a time where it starts.
QDateTime endOf(const QDateTime &start, const icaltimetype &wall, const Zone &zone, const Length &length)
{
    QDateTime end = endAfter(start, wall, zone, length);
    if (!end.isValid() && wall.is_date)
        end = endAfter(start, wall, zone, Length{1, 0});
    return end.isValid() ? end : start;
}

// The steps a rule may take for each occurrence it may give, beside the
// reading's own (Counting::mostSteps): a step of the rule read on its own
// (past libical's last year, or with an interval it does not keep) takes
// four for its one occurrence.
constexpr qint64 StepsPerOccurrence = 4;

// The occurrences of a series that ends, into `read` (as `a` of `event`):
// its rule's (or its start alone), less its EXDATE dates and its moved
// occurrences, with its RDATE dates; the one at the start of `event` ends
// where it does, a date given as a period as its period says, each other
// lasts `length` from its start, in its own zone; the rule steps by
// `interval` as written. Every one when they are no more than the
// reading's limit, those to the end of the year 9999 of a rule that goes
// on past it; else none, and why.
void countOccurrences(ReadAppointment &read, icalcomponent *event, icalproperty *start, icaltimetype first,
                      const std::optional<icalrecurrencetype> &rule, qint64 interval, const Length &length,
                      const Reading &reading)
{
    const OutlookAppointment &a = read.appointment;
    const int limit = reading.counting.limit;
    const Zone zone = zoneOf(start, *reading.zones);
    const QList<QDateTime> moved = reading.moved->value(uidOf(event));
    QSet<QDateTime> removed(moved.cbegin(), moved.cend());
    QSet<QDate> removedDays;
    for (icalproperty *p : propertiesOf(event, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype t = icalproperty_get_exdate(p);
        if (t.is_date)
            removedDays.insert(QDate(t.year, t.month, t.day));
        else
            removed.insert(localOf(p, t, *reading.zones));
    }
    const auto kept = [&](const QDateTime &t) {
        return t.isValid() && !removed.contains(t) && !removedDays.contains(t.date());
    };
    // The occurrence at the event's start ends where the event does: at its
    // DTEND as written also where the clocks skip that start (02:30 to 03:30
    // of that day is no time at all, yet the phone keeps both). One that
    // would end past the year 9999 is no occurrence, as such an event is
    // none, but for one whole day.
    bool endPastLastYear = false;
    const auto occurrence = [&](const QDateTime &local, const icaltimetype &wall, const Zone &in, const Length &lasting) {
        if (local == a.Start)
            return Occurrence{local, a.End};
        endPastLastYear = endPastLastYear || (!oneWholeDay(wall, lasting) && !endAfter(local, wall, in, lasting).isValid());
        return Occurrence{local, endOf(local, wall, in, lasting)};
    };
    const auto none = [&read](SeriesCount why) {
        read.counted = why;
        read.occurrences.clear();
    };
    SeriesCount counted = SeriesCount::Whole;
    QList<Occurrence> all;
    if (rule) {
        // A UTC start's occurrences are UTC, compared with the UNTIL as
        // written; the others are wall-clock times, the zone applied to
        // each, compared with the UNTIL in that zone's wall clock.
        const bool utcStart = icaltime_is_utc(first);
        if (!utcStart)
            first.zone = nullptr;
        // An occurrence past the years the phone holds cuts the series
        // there (one before them is none: none comes before the start).
        bool pastLastYear = false;
        const qint64 mostSteps = reading.counting.mostSteps
            + StepsPerOccurrence * (qint64(limit) + removed.size() + removedDays.size() + 1);
        const RuleOccurrences::Outcome outcome = RuleOccurrences::forEach(
            utcStart ? *rule : wallClockUntil(*rule, zone), first, mostSteps,
            [&](const icaltimetype &t) {
                const QDateTime local = localOf(t, zone);
                if (!withinCalendar(local)) {
                    pastLastYear = true;
                    return false;
                }
                if (kept(local))
                    all.append(occurrence(local, t, zone, length));
                return all.size() <= limit;
            },
            interval);
        if (endPastLastYear)
            return none(SeriesCount::DateNotWithinYears);
        switch (outcome) {
        case RuleOccurrences::Outcome::Complete: break;
        case RuleOccurrences::Outcome::Cut: counted = SeriesCount::CutAtLastYear; break;
        case RuleOccurrences::Outcome::Stopped:
            if (!pastLastYear)
                return none(SeriesCount::MoreThanLimit);
            counted = SeriesCount::CutAtLastYear;
            break;
        case RuleOccurrences::Outcome::TooManySteps: return none(SeriesCount::TooManySteps);
        case RuleOccurrences::Outcome::NotRead: return none(SeriesCount::RuleNotRead);
        }
    } else if (const QDateTime local = localOf(first, zone); kept(local)) {
        all.append(occurrence(local, first, zone, length));
    }
    QSet<QDateTime> taken;
    for (const Occurrence &o : all)
        taken.insert(o.start);
    for (icalproperty *p : propertiesOf(event, ICAL_RDATE_PROPERTY)) {
        if (all.size() > limit)
            return none(SeriesCount::MoreThanLimit);
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        const icaltimetype t = icaltime_is_null_time(value.time) ? value.period.start : value.time;
        const Zone dateZone = zoneOf(p, *reading.zones);
        const QDateTime local = localOf(t, dateZone);
        if (!withinCalendar(local)) {
            // Past the year 9999 where it is: the series is cut there.
            if (!local.isValid() || local.date().year() <= RuleOccurrences::LastYear)
                return none(SeriesCount::DateNotWithinYears);
            counted = SeriesCount::CutAtLastYear;
            continue;
        }
        if (kept(local) && !taken.contains(local)) {
            // A period (start/end or start/length) is that occurrence's own.
            const bool period = icaltime_is_null_time(value.time);
            const QDateTime end = period && !icaltime_is_null_time(value.period.end) ? localOf(value.period.end, dateZone) : QDateTime();
            const std::optional<Length> own = period && icaltime_is_null_time(value.period.end) ? lengthOf(value.period.duration)
                                                                                                : std::nullopt;
            all.append(end.isValid() && withinCalendar(end) && end >= local ? Occurrence{local, end}
                                                                             : occurrence(local, t, dateZone, own.value_or(length)));
            taken.insert(local);
        }
    }
    if (endPastLastYear)
        return none(SeriesCount::DateNotWithinYears);
    if (all.size() > limit)
        return none(SeriesCount::MoreThanLimit);
    std::sort(all.begin(), all.end(), [](const Occurrence &a, const Occurrence &b) { return a.start < b.start; });
    read.counted = counted;
    read.occurrences = all;
}

// The appointment of `event` (with what was `learned` of its lines);
// nullopt, and why in `why`, when it is not read.
std::optional<ReadAppointment> appointmentOf(icalcomponent *event, const Learned &learned, const Reading &reading,
                                             QString *why)
{
    ReadAppointment read;
    OutlookAppointment &a = read.appointment;
    if (const char *summary = icalcomponent_get_summary(event))
        a.Subject = QString::fromUtf8(summary);
    icalproperty *start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    const icaltimetype first = start ? icalproperty_get_dtstart(start) : icaltime_null_time();
    a.Start = start ? localOf(start, first, *reading.zones) : QDateTime();
    if (!a.Start.isValid()) {
        *why = PassedOverReasons::of(PassedOverReasons::Event::NoReadableStart);
        return std::nullopt;
    }
    // A time of the year 10000, or before the year 1, where it is.
    if (!withinCalendar(a.Start)) {
        *why = PassedOverReasons::of(PassedOverReasons::Event::StartNotWithinYears);
        return std::nullopt;
    }
    a.ReminderSet = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT) != nullptr;
    // A whole day without end lasts to its next midnight, a time none.
    Length length{first.is_date ? 1 : 0, 0};
    if (icalproperty *end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype last = icalproperty_get_dtend(end);
        const QDateTime local = localOf(end, last, *reading.zones);
        if (local.isValid() && !withinCalendar(local)) {
            *why = PassedOverReasons::of(PassedOverReasons::Event::EndNotWithinYears);
            return std::nullopt;
        }
        // From a whole day to a date: its days; else the exact time between.
        if (local.isValid()) {
            a.End = local;
            const qint64 days = CalendarZones::floorDiv(CalendarZones::secondsOf(last) - CalendarZones::secondsOf(first), 86400);
            length = first.is_date && last.is_date ? Length{days, 0} : Length{0, a.Start.secsTo(local)};
        }
    }
    const QList<icalproperty *> durations = propertiesOf(event, ICAL_DURATION_PROPERTY);
    // A DURATION libical dropped is named too, never a length of none.
    if (!a.End.isValid() && (!durations.isEmpty() || unreadable(event, "DURATION"))) {
        // The lines learned are the properties read, in order, unless
        // libical dropped one: then any long one counts, else any in no
        // form a length has.
        const QList<LengthWritten> &lines = learned.durations;
        const LengthWritten written = !durations.isEmpty() && lines.size() == durations.size() ? lines.first()
            : lines.contains(LengthWritten::TooLong)                                           ? LengthWritten::TooLong
            : lines.contains(LengthWritten::Malformed)                                         ? LengthWritten::Malformed
                                                                                               : LengthWritten::Read;
        if (written == LengthWritten::TooLong) {
            *why = PassedOverReasons::of(PassedOverReasons::Event::DurationTooLong);
            return std::nullopt;
        }
        const icaldurationtype d = durations.isEmpty() || written == LengthWritten::Malformed
            ? icaldurationtype_bad_duration()
            : icalproperty_get_duration(durations.first());
        if (icaldurationtype_is_bad_duration(d)) {
            *why = PassedOverReasons::of(PassedOverReasons::Event::DurationNotRead);
            return std::nullopt;
        }
        // One that goes back ends before the start; going back none, it is none.
        if (d.is_neg && (d.weeks || d.days || d.hours || d.minutes || d.seconds)) {
            *why = PassedOverReasons::of(PassedOverReasons::Event::EndBeforeStart);
            return std::nullopt;
        }
        length = lengthOf(d).value_or(Length());
        a.End = endAfter(a.Start, first, zoneOf(start, *reading.zones), length);
        if (!a.End.isValid() && !oneWholeDay(first, length)) {
            *why = PassedOverReasons::of(PassedOverReasons::Event::EndNotWithinYears);
            return std::nullopt;
        }
    }
    if (!a.End.isValid())
        a.End = endOf(a.Start, first, zoneOf(start, *reading.zones), length);
    if (a.End < a.Start) {
        *why = PassedOverReasons::of(PassedOverReasons::Event::EndBeforeStart);
        return std::nullopt;
    }

    // A date of the series given as a period whose length is in no form a
    // length has is named as a DURATION is.
    if (learned.malformedPeriod) {
        *why = PassedOverReasons::of(PassedOverReasons::Event::DurationNotRead);
        return std::nullopt;
    }

    const QList<icalproperty *> rules = propertiesOf(event, ICAL_RRULE_PROPERTY);
    const bool dates = !propertiesOf(event, ICAL_RDATE_PROPERTY).isEmpty();
    // A rule libical dropped (it names it in an X-LIC-ERROR), one more than
    // it read of the lines, or one it would misread.
    const bool badRule = unreadable(event, "RRULE") || unreadable(event, "RDATE")
        || rules.size() != learned.intervals.size() || learned.intervals.contains(-1);
    read.repeats = !rules.isEmpty() || dates || badRule;
    if (!read.repeats)
        return read;
    std::optional<icalrecurrencetype> rule;
    qint64 interval = 0;
    if (!rules.isEmpty()) {
        rule = icalproperty_get_rrule(rules.first());
        interval = badRule ? 0 : learned.intervals.first();
        patternOf(*rule, interval ? interval : rule->interval, read);
    } else {
        // Dates alone: a series of single appointments.
        read.patternExact = false;
        read.ends = true;
    }
    read.exceptions = (dates && rule) || !propertiesOf(event, ICAL_EXDATE_PROPERTY).isEmpty()
        || (!uidOf(event).isEmpty() && reading.moved->contains(uidOf(event)));
    // Two rules are not one series the phone can be given.
    if (rules.size() > 1 || badRule) {
        read.patternExact = read.ends = false;
        read.counted = SeriesCount::RuleNotRead;
    } else if (read.ends) {
        countOccurrences(read, event, start, first, rule, interval, length, reading);
    }
    return read;
}

QList<icalcomponent *> componentsOf(icalcomponent *c, icalcomponent_kind kind)
{
    QList<icalcomponent *> all;
    for (icalcomponent *i = icalcomponent_get_first_component(c, kind); i; i = icalcomponent_get_next_component(c, kind))
        all.append(i);
    return all;
}

QString nameOf(icalcomponent *event)
{
    const char *summary = icalcomponent_get_summary(event);
    return summary && *summary ? QString::fromUtf8(summary) : uidOf(event);
}

} // namespace

QList<ReadAppointment> appointmentsOf(const QString &text, Counting counting, QString *error,
                                      QList<PassedOver> *passedOver, QList<ZoneNotRead> *zonesNotRead)
{
    auto fail = [error](PassedOverReasons::File why) {
        if (error)
            *error = PassedOverReasons::of(why);
        return QList<ReadAppointment>();
    };
    // A file libical cannot read is an error of that file, never the program's end.
    icalerror_set_errors_are_fatal(0);
    // The zones of each top-level component, read as the text is parsed.
    std::vector<Zones> zonesOfTop;
    QSet<QString> named;
    Parsed parsed;
    parse(text.toUtf8(), parsed, [&](std::size_t top, icalcomponent *zone) {
        if (zonesOfTop.size() <= top)
            zonesOfTop.resize(top + 1);
        addZone(zonesOfTop[top], zone, named, zonesNotRead);
    });
    QList<icalcomponent *> tops;
    for (const Component &c : parsed.complete)
        tops.append(c.get());
    if (parsed.cut)
        tops.append(parsed.cut);
    zonesOfTop.resize(std::max<std::size_t>(zonesOfTop.size(), std::size_t(tops.size())));
    // The calendars, each with the zones of its top-level component and
    // any left in it, and its events.
    std::vector<std::size_t> calendarTops;
    for (qsizetype t = 0; t < tops.size(); ++t) {
        if (icalcomponent_isa(tops.at(t)) != ICAL_VCALENDAR_COMPONENT)
            continue;
        calendarTops.push_back(std::size_t(t));
        for (icalcomponent *zone : componentsOf(tops.at(t), ICAL_VTIMEZONE_COMPONENT))
            addZone(zonesOfTop[std::size_t(t)], zone, named, zonesNotRead);
    }
    if (calendarTops.empty())
        return fail(PassedOverReasons::File::NoCalendar);

    Moved moved;
    for (const ParsedEvent &e : parsed.events)
        if (icalproperty *id = icalcomponent_get_first_property(e.event.get(), ICAL_RECURRENCEID_PROPERTY);
            id && !uidOf(e.event.get()).isEmpty())
            moved[uidOf(e.event.get())].append(localOf(id, icalproperty_get_recurrenceid(id), zonesOfTop[e.top]));

    QList<ReadAppointment> all;
    bool anyEvent = false;
    for (const ParsedEvent &e : parsed.events) {
        if (std::find(calendarTops.cbegin(), calendarTops.cend(), e.top) == calendarTops.cend())
            continue;
        anyEvent = true;
        const Reading reading{&zonesOfTop[e.top], counting, &moved};
        // What is left of an event the file ends in may lack its end,
        // its repeat or its time zone: it is named, not read.
        QString why = PassedOverReasons::of(PassedOverReasons::Event::FileEndsInside);
        const std::optional<ReadAppointment> read =
            cutShort(e.event.get()) ? std::nullopt : appointmentOf(e.event.get(), e.learned, reading, &why);
        if (read)
            all.append(*read);
        else if (passedOver)
            passedOver->append({nameOf(e.event.get()), why});
    }
    if (all.isEmpty())
        return fail(anyEvent ? PassedOverReasons::File::NoReadableAppointment : PassedOverReasons::File::NoAppointment);
    return all;
}

} // namespace CalendarFileReader
