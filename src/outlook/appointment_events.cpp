/*
 * Builds a one-event iCalendar text in a single string, from header through properties, repeat
 * rule and alarm to the closing lines. The UID and the stamp come from the caller, so nothing here
 * reads the clock. Weekly rules match weekday flags against the day table.
 */
#include "outlook/appointment_events.h"

#include "codecs/content_lines.h"

namespace AppointmentEvents {

using ContentLines::fold;

namespace {

QString floating(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

} // namespace

// The shift gives Monday 1 << 1 = 2 up to Saturday 1 << 6 = 64; Sunday would become 128, so it is
// mapped apart.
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
    // The literal Z marks UTC, so the stamp is converted first.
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
            // A zero mask would leave BYDAY without a day; a Wednesday start then gives flag 8 and
            // BYDAY=WE.
            const int mask = a.DayOfWeekMask ? a.DayOfWeekMask : dayFlagOf(a.Start.date());
            for (const DayCode &d : Days)
                if (mask & d.flag)
                    days.append(QString::fromUtf16(d.code));
            rule = QStringLiteral("FREQ=WEEKLY;BYDAY=") + days.join(u',');
            break;
        }
        case Recurrence::Monthly: rule = QStringLiteral("FREQ=MONTHLY"); break;
        case Recurrence::Yearly: rule = QStringLiteral("FREQ=YEARLY"); break;
        // Any other type leaves the rule empty, and the appointment is written as a single one.
        default: break;
        }
        if (!rule.isEmpty())
            text += fold(QStringLiteral("RRULE:") + rule);
    }
    // The alarm nests in the event, so it must precede END:VEVENT.
    if (a.ReminderSet) {
        text += QStringLiteral("BEGIN:VALARM\r\nACTION:DISPLAY\r\n");
        text += fold(QStringLiteral("DESCRIPTION:") + ContentLines::escapeText(a.Subject));
        text += QStringLiteral("TRIGGER:-PT15M\r\nEND:VALARM\r\n");
    }
    text += QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
    return text;
}

} // namespace AppointmentEvents
