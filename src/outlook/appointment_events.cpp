#include "outlook/appointment_events.h"

#include "codecs/content_lines.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace AppointmentEvents {

using ContentLines::fold;

namespace {

QString floating(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

// A DATE or DATE-TIME value of a property line in local time; invalid when
// it cannot be read. `dateOnly` tells a whole-day value.
QDateTime localTimeOf(const ContentLines::Line &line, bool *dateOnly = nullptr)
{
    const QString value = line.value.trimmed();
    if (dateOnly)
        *dateOnly = false;
    if (value.size() == 8) {
        const QDate date = QDate::fromString(value, QStringLiteral("yyyyMMdd"));
        if (dateOnly)
            *dateOnly = date.isValid();
        return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
    }
    const bool utc = value.endsWith(u'Z') || value.endsWith(u'z');
    const QString plain = utc ? value.chopped(1) : value;
    const QDate date = QDate::fromString(plain.left(8), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(plain.mid(9), QStringLiteral("HHmmss"));
    if (plain.size() != 15 || plain.at(8).toUpper() != u'T' || !date.isValid() || !time.isValid())
        return QDateTime();
    if (utc)
        return QDateTime(date, time, Qt::UTC).toLocalTime();
    const QByteArray zone = line.param(QStringLiteral("TZID")).toUtf8();
    if (!zone.isEmpty() && QTimeZone::isTimeZoneIdAvailable(zone))
        return QDateTime(date, time, QTimeZone(zone)).toLocalTime();
    return QDateTime(date, time);
}

// An iCalendar DURATION ("PT1H30M", "-P1D", "P2W") in seconds; nullopt when unreadable.
std::optional<qint64> durationOf(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^([+-]?)P(?:(\\d+)W)?(?:(\\d+)D)?(?:T(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+)S)?)?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed().toUpper());
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 seconds = m.captured(2).toLongLong() * 7 * 86400 + m.captured(3).toLongLong() * 86400
        + m.captured(4).toLongLong() * 3600 + m.captured(5).toLongLong() * 60 + m.captured(6).toLongLong();
    return m.captured(1) == u"-" ? -seconds : seconds;
}

} // namespace

int dayFlagOf(const QDate &date)
{
    // Qt: Monday 1 ... Sunday 7.
    return date.dayOfWeek() == 7 ? Recurrence::Sunday : (1 << date.dayOfWeek());
}

QString calendarOf(const OutlookAppointment &a, const QString &uid, const QDateTime &stamp)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Marentix//Marentix//EN\r\n"
                                  "BEGIN:VEVENT\r\n");
    text += fold(QStringLiteral("UID:") + uid);
    text += fold(QStringLiteral("DTSTAMP:") + stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    text += fold(QStringLiteral("SUMMARY:") + ContentLines::escapeText(a.Subject));
    text += fold(QStringLiteral("DTSTART:") + floating(a.Start));
    // No end: the appointment ends as it starts.
    if (a.End.isValid())
        text += fold(QStringLiteral("DTEND:") + floating(a.End < a.Start ? a.Start : a.End));
    if (a.IsRecurring) {
        QString rule;
        switch (a.RecurrenceType) {
        case Recurrence::Daily: rule = QStringLiteral("FREQ=DAILY"); break;
        case Recurrence::Weekly: {
            QStringList days;
            const int mask = a.DayOfWeekMask ? a.DayOfWeekMask : dayFlagOf(a.Start.date());
            for (const DayCode &d : Days)
                if (mask & d.flag)
                    days.append(QString::fromUtf16(d.code));
            rule = QStringLiteral("FREQ=WEEKLY;BYDAY=") + days.join(u',');
            break;
        }
        case Recurrence::Monthly: rule = QStringLiteral("FREQ=MONTHLY"); break;
        case Recurrence::Yearly: rule = QStringLiteral("FREQ=YEARLY"); break;
        default: break;
        }
        if (!rule.isEmpty())
            text += fold(QStringLiteral("RRULE:") + rule);
    }
    if (a.ReminderSet) {
        text += QStringLiteral("BEGIN:VALARM\r\nACTION:DISPLAY\r\n");
        text += fold(QStringLiteral("DESCRIPTION:") + ContentLines::escapeText(a.Subject));
        text += QStringLiteral("TRIGGER:-PT15M\r\nEND:VALARM\r\n");
    }
    text += QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
    return text;
}

std::optional<OutlookAppointment> appointmentOf(const QString &text, QString *error)
{
    const QList<ContentLines::Line> all = ContentLines::parseAll(text);
    auto fail = [error](const char *why) {
        if (error)
            *error = QString::fromLatin1(why);
        return std::nullopt;
    };
    bool calendar = false;
    // The events: the lines of each VEVENT, outside its VALARMs, and whether it has one.
    struct Event
    {
        QList<ContentLines::Line> lines;
        bool alarm = false;
        bool ended = false;
    };
    QList<Event> events;
    int depth = 0;  // nested components inside the current VEVENT
    bool inEvent = false;
    for (const ContentLines::Line &line : all) {
        const QString what = line.value.trimmed().toUpper();
        if (line.name == u"BEGIN") {
            if (what == u"VCALENDAR") {
                calendar = true;
            } else if (what == u"VEVENT" && !inEvent) {
                inEvent = true;
                events.append(Event{});
            } else if (inEvent) {
                ++depth;
                if (what == u"VALARM")
                    events.last().alarm = true;
            }
            continue;
        }
        if (line.name == u"END") {
            if (inEvent && depth > 0)
                --depth;
            else if (inEvent && what == u"VEVENT") {
                inEvent = false;
                events.last().ended = true;
            }
            continue;
        }
        if (inEvent && depth == 0)
            events.last().lines.append(line);
    }
    if (!calendar)
        return fail("no iCalendar object in the file");
    const Event *master = nullptr;
    for (const Event &e : events) {
        if (!e.ended)
            continue;
        const bool exception = std::any_of(e.lines.begin(), e.lines.end(),
                                           [](const ContentLines::Line &l) { return l.name == u"RECURRENCE-ID"; });
        if (!exception) {
            master = &e;
            break;
        }
    }
    if (!master)
        return fail("no appointment (VEVENT) in the file");

    OutlookAppointment a;
    a.ReminderSet = master->alarm;
    bool wholeDay = false;
    const ContentLines::Line *endLine = nullptr;
    QString duration, rrule;
    for (const ContentLines::Line &line : master->lines) {
        if (line.name == u"SUMMARY" && a.Subject.isEmpty())
            a.Subject = ContentLines::unescapeText(line.value);
        else if (line.name == u"DTSTART")
            a.Start = localTimeOf(line, &wholeDay);
        else if (line.name == u"DTEND")
            endLine = &line;
        else if (line.name == u"DURATION")
            duration = line.value;
        else if (line.name == u"RRULE" && rrule.isEmpty())
            rrule = line.value.trimmed().toUpper();
    }
    if (!a.Start.isValid())
        return fail("the appointment has no readable start");
    if (endLine)
        a.End = localTimeOf(*endLine);
    if (!a.End.isValid() && !duration.isEmpty())
        if (const auto seconds = durationOf(duration))
            a.End = a.Start.addSecs(*seconds);
    if (!a.End.isValid())
        a.End = wholeDay ? a.Start.addDays(1) : a.Start;

    if (!rrule.isEmpty()) {
        QString freq, byday;
        for (const QString &part : rrule.split(u';')) {
            if (part.startsWith(u"FREQ="))
                freq = part.mid(5);
            else if (part.startsWith(u"BYDAY="))
                byday = part.mid(6);
        }
        a.IsRecurring = true;
        if (freq == u"DAILY")
            a.RecurrenceType = Recurrence::Daily;
        else if (freq == u"WEEKLY")
            a.RecurrenceType = Recurrence::Weekly;
        else if (freq == u"MONTHLY")
            a.RecurrenceType = byday.isEmpty() ? Recurrence::Monthly : Recurrence::MonthNth;
        else if (freq == u"YEARLY")
            a.RecurrenceType = byday.isEmpty() ? Recurrence::Yearly : Recurrence::YearNth;
        else
            a.RecurrenceType = -1;
        if (a.RecurrenceType == Recurrence::Weekly) {
            for (const QString &day : byday.split(u',', Qt::SkipEmptyParts))
                for (const DayCode &d : Days)
                    if (day.endsWith(QString::fromUtf16(d.code)))
                        a.DayOfWeekMask |= d.flag;
            if (!a.DayOfWeekMask)
                a.DayOfWeekMask = dayFlagOf(a.Start.date());
        }
    }
    return a;
}

} // namespace AppointmentEvents
