#include "outlook/phone_repeats.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "outlook/appointment_events.h"

namespace PhoneRepeats {

namespace {
// "%1 (as %2 single alarms)", "%1 (without its exceptions)", "%1 (left out)".
constexpr int AsSingleAlarms = 631;
constexpr int WithoutItsExceptions = 659;
constexpr int LeftOut = 679;
} // namespace

bool keeps(const OutlookAppointment &a)
{
    if (!a.IsRecurring)
        return true;
    switch (a.RecurrenceType) {
    case Recurrence::Daily:
    case Recurrence::Yearly: return true;
    case Recurrence::Weekly:
        return Modulo1::HasWeekdayRepeat() || a.DayOfWeekMask == AppointmentEvents::dayFlagOf(a.Start.date());
    case Recurrence::Monthly: return Modulo1::HasWeekdayRepeat();
    default: return false;
    }
}

QList<OutlookAppointment> fit(const ReadAppointment &read, int slotCount, std::optional<RepeatNote> *note)
{
    const OutlookAppointment &a = read.appointment;
    note->reset();
    const bool patternKept = read.patternExact && keeps(a);
    if (!read.repeats || (patternKept && !read.ends && !read.exceptions))
        return {a};
    RepeatNote told{a.Subject};
    QList<OutlookAppointment> fitted;
    if (!read.occurrences.isEmpty() && read.occurrences.size() <= slotCount) {
        told.how = RepeatNote::Split;
        for (const Occurrence &occurrence : read.occurrences) {
            OutlookAppointment single = a;
            single.IsRecurring = false;
            single.RecurrenceType = Recurrence::Daily;
            single.DayOfWeekMask = 0;
            single.Start = occurrence.start;
            single.End = occurrence.end;
            fitted.append(single);
        }
        told.alarms = int(fitted.size());
    } else if (patternKept && !read.ends) {
        told.how = RepeatNote::WithoutExceptions;
        fitted.append(a);
    } else {
        told.how = RepeatNote::LeftOut;
    }
    *note = told;
    return fitted;
}

QString textOf(const RepeatNote &note)
{
    switch (note.how) {
    case RepeatNote::Split: return Txt(AsSingleAlarms).arg(note.subject, QString::number(note.alarms));
    case RepeatNote::WithoutExceptions: return Txt(WithoutItsExceptions).arg(note.subject);
    case RepeatNote::LeftOut: break;
    }
    return Txt(LeftOut).arg(note.subject);
}

} // namespace PhoneRepeats
