#pragma once
// What the phone's reminder calendar keeps of an appointment read from a
// desktop calendar file. A reminder repeats daily, weekly (on chosen days;
// on the D25 only on its start's weekday), monthly on its start's day (not
// on the D25) or yearly, for ever and without exceptions. An appointment
// whose repeat is one of these is one reminder with that repeat. Any other
// repeat is named (a RepeatNote), and the appointment becomes:
// - a series that ends with no more occurrences than the phone has
//   reminder slots: one single reminder per occurrence, from its start
//   to its own end, which is exactly what the desktop holds;
// - a series without end whose pattern the phone keeps but which has
//   exceptions (dates taken out or added, occurrences moved): the
//   phone's repeat without its exceptions (a moved occurrence is an
//   appointment of its own);
// - any other (every second week, the n-th weekday, hourly, a series with
//   an end and more occurrences than slots): left out, and why. A repeat
//   that rings when the appointment is not, or stops while it goes on,
//   would mislead more than a missing one that the user was told of.
// A series that goes on past the year 9999 is split up to the end of that
// year, and told cut there.

#include "outlook/calendar_file_reader.h"

#include <QList>
#include <QString>

#include <optional>

struct RepeatNote
{
    enum How { Split, WithoutExceptions, LeftOut };
    // Why an appointment is left out (each reason a text of its own, in
    // this order), or that its split series is cut at the end of 9999.
    enum Why {
        None,
        CutAtLastYear,
        EndlessNotKept,      // it repeats for ever as the phone does not
        MoreThanAlarms,      // it has more occurrences than the phone has slots
        RuleNotRead,         // its rule cannot be read right
        TooManySteps,        // its occurrences take too many steps to count
        NoOccurrence,
        DateNotWithinYears,  // one of its dates is not within the years 1 to 9999
    };
    QString subject;
    How how = LeftOut;
    Why why = None;
    int alarms = 0;  // Split: the single reminders made
};

namespace PhoneRepeats {

// Whether the phone of the current model repeats as `a` does (a single
// appointment: yes).
bool keeps(const OutlookAppointment &a);

// The appointments the phone gets for `read`, with the note of a repeat
// it does not keep as it is; `slotCount` is the phone's number of reminder
// slots, to which `read` had its occurrences counted.
QList<OutlookAppointment> fit(const ReadAppointment &read, int slotCount, std::optional<RepeatNote> *note);

// One note as the calendar window names it ("Lessons (as 5 single alarms)",
// "Course (left out: it has more occurrences than the phone has alarms)").
QString textOf(const RepeatNote &note);

} // namespace PhoneRepeats
