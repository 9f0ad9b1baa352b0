#pragma once
// The occurrences of a recurrence rule (RRULE) of a calendar file, to the
// year 9999. libical's iterator gives none after the year 2582 (it returns
// the null time there, as at the rule's end) and takes no start after it;
// it keeps a rule's interval in a short. The Gregorian calendar repeats
// every 400 years, weekdays included, so the occurrences after a time are
// those of the same rule started at one of its own steps (its start moved
// by whole intervals) not after that time, and those of a start moved by
// whole 400-year cycles are its occurrences moved as far: later ones are
// read from a step moved back to where libical reaches. A rule libical
// reads otherwise than RFC 5545 says is given in a form it reads right, or
// told not read; one whose occurrences go on past the year 9999 is given
// to the end of that year and told cut there, never ended. A rule none of
// whose steps holds a day it gives has none, known without asking
// libical, which would look for one to its last year on every call: the
// days of a monthly or yearly rule are counted as RFC 5545 reads its day
// parts for each kind of year its steps reach (the 31st of April; 29
// February, or the 5th Monday of February, of years never leap; the 6th
// Monday; the second of the Mondays from the 8th to the 14th; months its
// steps never reach), whatever libical would make of them, and so is
// such a rule told to have none rather than not read.
//
// The work of a reading is counted, never timed: each iterator libical
// makes, each occurrence it is asked for and each step of the rule moved
// past its last year is one step, and a reading that would take more than
// its steps stops there, told so. A rule reads alike on every machine,
// and what one costs is its own.

#include <libical/ical.h>

#include <QtGlobal>

#include <functional>

namespace RuleOccurrences {

// No occurrence is later than this year: the phone keeps four digits.
inline constexpr int LastYear = 9999;
// The largest interval libical keeps as it is written.
inline constexpr qint64 LargestLibicalInterval = 32767;
// Larger intervals step past the year 9999 from any start alike.
inline constexpr qint64 LargestInterval = 1000000000;

enum class Outcome {
    Complete,      // every occurrence given (COUNT or UNTIL reached, or none ever again)
    Stopped,       // `take` asked for no more
    Cut,           // the occurrences go on past the year LastYear: those before it given
    TooManySteps,  // the steps allowed were taken first
    NotRead,       // libical would read the rule as another series, or not at all: none given
};

// Gives each occurrence of `rule` from `first` (a floating or UTC time, or
// a date, as libical's iterator takes it; its UNTIL in the same terms) to
// `take`, in order, until it returns false, in at most `mostSteps` steps.
// `interval` is the rule's interval as written where it is larger than
// libical keeps (0: the rule's own); one larger than LargestInterval
// counts as that.
Outcome forEach(const icalrecurrencetype &rule, const icaltimetype &first, qint64 mostSteps,
                const std::function<bool(const icaltimetype &)> &take, qint64 interval = 0);

} // namespace RuleOccurrences
