#pragma once
// The occurrences of a recurrence rule (RRULE) of a calendar file, to the
// year 9999. libical's iterator gives none after the year 2582 (it returns
// the null time there, as at the rule's end) and takes no start after it.
// The Gregorian calendar repeats every 400 years, weekdays included, so a
// rule that repeats in whole 400-year cycles (its interval fitting them a
// few times at most) gives later occurrences as the occurrences of the
// same rule some cycles earlier, moved back: these are read where libical
// reaches. A rule that cannot be read so is told cut, never ended.

#include <libical/ical.h>

#include <functional>

namespace RuleOccurrences {

// No occurrence is later than this year: the phone keeps four digits.
inline constexpr int LastYear = 9999;

enum class Outcome {
    Complete,  // every occurrence given (COUNT or UNTIL reached)
    Stopped,   // `take` asked for no more
    Cut,       // the occurrences go on past what can be read, or past LastYear
    TimeOver,  // `timeOver` said so
};

// Gives each occurrence of `rule` from `first` (a floating or UTC time, or
// a date, as libical's iterator takes it; its UNTIL in the same terms) to
// `take`, in order, until it returns false.
Outcome forEach(const icalrecurrencetype &rule, const icaltimetype &first, const std::function<bool()> &timeOver,
                const std::function<bool(const icaltimetype &)> &take);

} // namespace RuleOccurrences
