/*
 * Decides which reminders a phone gets for one appointment and words what was lost on the way. fit
 * asks keeps whether the current model repeats as the appointment does, then returns it unchanged,
 * split into singles, without its exceptions, or not at all, taking the reason for the last from
 * whyLeftOut. The note it fills goes to textOf, which finds the reason's text by the enum's order,
 * so enum and string table must change together.
 */
#include "outlook/phone_repeats.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "outlook/appointment_events.h"

#include <algorithm>

namespace PhoneRepeats {

namespace {
// "%1 (as %2 single alarms)", "%1 (without its exceptions)".
constexpr int AsSingleAlarms = 631;
constexpr int WithoutItsExceptions = 659;
// "%1 (as %2 single alarms, cut at the end of the year 9999)", "%1 (left
// out: %2)", then the reasons, in the order of RepeatNote::Why from
// EndlessNotKept.
constexpr int AsSingleAlarmsToLastYear = 1540;
constexpr int LeftOutBecause = 1541;
// RepeatNote::EndlessNotKept is 2 and takes this text, so NoOccurrence, which is 6, takes 1546.
constexpr int FirstReason = 1542;

// Why `read` is left out of a phone of `slotCount` slots.
RepeatNote::Why whyLeftOut(const ReadAppointment &read, int slotCount)
{
    switch (read.counted) {
    case SeriesCount::NotCounted: return RepeatNote::EndlessNotKept;
    case SeriesCount::Whole:
    case SeriesCount::CutAtLastYear:
        // fit comes here after its split was ruled out, so a list not above slotCount is an empty
        // one.
        return read.occurrences.size() > slotCount ? RepeatNote::MoreThanAlarms : RepeatNote::NoOccurrence;
    case SeriesCount::MoreThanLimit: return RepeatNote::MoreThanAlarms;
    case SeriesCount::RuleNotRead: return RepeatNote::RuleNotRead;
    case SeriesCount::TooManySteps: return RepeatNote::TooManySteps;
    case SeriesCount::DateNotWithinYears: return RepeatNote::DateNotWithinYears;
    }
    return RepeatNote::RuleNotRead;
}
} // namespace

bool keeps(const OutlookAppointment &a)
{
    if (!a.IsRecurring)
        return true;
    switch (a.RecurrenceType) {
    case Recurrence::Daily:
    case Recurrence::Yearly: return true;
    case Recurrence::Weekly:
        // Without the weekday repeat the mask must be exactly the start's day: Monday and
        // Wednesday from a Monday is not kept.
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
    // Tried before the endless repeat; a count equal to slotCount still fits, an empty list does
    // not.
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
        if (read.counted == SeriesCount::CutAtLastYear)
            told.why = RepeatNote::CutAtLastYear;
    } else if (patternKept && !read.ends && read.counted == SeriesCount::NotCounted) {
        told.how = RepeatNote::WithoutExceptions;
        fitted.append(a);
    } else {
        // fitted stays empty here, so the caller gets no appointment and learns why from the note.
        told.how = RepeatNote::LeftOut;
        told.why = whyLeftOut(read, slotCount);
    }
    *note = told;
    return fitted;
}

QString textOf(const RepeatNote &note)
{
    switch (note.how) {
    case RepeatNote::Split:
        return Txt(note.why == RepeatNote::CutAtLastYear ? AsSingleAlarmsToLastYear : AsSingleAlarms)
            .arg(note.subject, QString::number(note.alarms));
    case RepeatNote::WithoutExceptions: return Txt(WithoutItsExceptions).arg(note.subject);
    case RepeatNote::LeftOut: break;
    }
    // None and CutAtLastYear lie below EndlessNotKept; max lifts them to it, so the index cannot
    // fall below the first reason.
    const int reason = std::max(int(note.why), int(RepeatNote::EndlessNotKept)) - RepeatNote::EndlessNotKept;
    return Txt(LeftOutBecause).arg(note.subject, Txt(FirstReason + reason));
}

} // namespace PhoneRepeats
