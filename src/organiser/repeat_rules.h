#pragma once
// Repeat rules of reminders and appointments: the vCalendar 1.0 rule texts
// the editors compose ("D1", "W1 MO TH #0", "MD1 15 20041231T000000Z"),
// their labels, the short forms the reminder slots are sent, and the
// reading of a stored rule back into the editors' choices. Pure functions:
// the editors (windows) call them with their controls' values.
//
// Rule grammar: a kind part, then (appointments, and reminders from the
// MC60 on) an end part.
//   kind:  "D1" daily, "W1" + " MO" ... " SU" weekly, "MD1 <day>" monthly
//          ("MD" on the older reminder phones), "YD1" yearly ("Y1" for
//          reminders), "D7" the weekly rule of the D25
//   end:   " #0" forever, " #<n>" n occurrences, " yyyymmddT000000Z" until

#include <QDate>
#include <QString>

#include <array>
#include <optional>

// The days of a weekly repeat, index 0 Monday to 6 Sunday: one program-wide
// set, written by the weekday picker and the editors, read by the editors
// when they compose a weekly rule. All clear at start, never saved.
using WeekdaySet = std::array<bool, 7>;
inline WeekdaySet WeekdayFlags{};

namespace RepeatRules {

// The options of the editors' repeat choice (the optRic indices).
enum Kind { Single = 0, Daily = 1, Weekly = 2, Yearly = 3, Monthly = 4 };
// The options of the appointment editor's end choice (the optRip indices).
enum End { Forever = 0, Occurrences = 1, Until = 2 };

// The two-letter day codes, Monday first.
inline constexpr std::array<const char16_t *, 7> DayCodes = {u"MO", u"TU", u"WE", u"TH", u"FR", u"SA", u"SU"};

// The weekday index of a date: Monday 0 to Sunday 6.
int weekdayIndex(const QDate &date);

// The string-table key of a rule's label, by its first two characters:
// "D1" 379 Daily; "D7", "W1" 380 Weekly; "MD" 426 Monthly; "Y1", "YD" 381
// Annualy; anything else, the empty rule too, 382 Single.
int labelKey(const QString &rule);
// The label itself, in the language in use.
QString label(const QString &rule);
// The label a list shows for an item that keeps `stored` as its label:
// the rule's label in the language in use when `stored` is that label in
// any language (the language may have changed since it was made), else
// `stored` as it is, trimmed (a label that came from a file).
QString shownLabel(const QString &rule, const QString &stored);

// The repeat option a stored rule selects, by its first two characters:
// "D1" Daily; "D7", "W1" Weekly; "Y1", "YD" Yearly; "MD" Monthly; else Single.
Kind kindOf(const QString &rule);

// The rule as the reminder slots are sent it: trimmed, "YD" alone as "Y1",
// "W1" alone as "D7"; any other rule unchanged.
QString asSentToSlot(const QString &rule);

// The days a stored rule names: from its third character on, every day
// code found anywhere sets its day. nullopt when that remainder is empty
// (the editor then keeps the days it has).
std::optional<WeekdaySet> daysOf(const QString &rule);

// The reminder editor's rule for `model` (PhoneModel index): Single ""; Daily
// "D1"; Weekly "D7" on the D25 (model 0), else "W1" and the days, with
// " #0" from model 16 on; Yearly "Y1"; Monthly "MD", from model 16 on
// "MD1 <day of the start date> #0".
QString reminderRule(Kind kind, const WeekdaySet &days, int model, const QDate &start);

// The appointment editor's rule: the kind part (Single gives "" and no end
// part), then the end part: Occurrences " #" and `count` as typed, Until a
// blank, the until date as eight digits and "T000000Z" (the calendar date,
// not converted), anything else " #0".
QString appointmentRule(Kind kind, const WeekdaySet &days, const QDate &start, End end, const QString &count,
                        const QDate &until);

// What a stored appointment rule selects in the editor's repeat panel.
struct PanelChoice
{
    bool shown = false;            // the end box is shown (the rule is not blank)
    Kind kind = Single;            // selected only when shown
    std::optional<End> end;        // nullopt: the end option stays as it was
    QString count;                 // with End::Occurrences: the text after "#"
    std::optional<QDate> until;    // with End::Until: the date the rule names, when it is one
};
// Reads a stored rule as the appointment editor's SetRic does. An until
// word (15 or more characters, starting with a digit) gives its eight date
// digits as written: the until date is stored as a calendar date marked
// "Z", so it is not converted from UTC, and reads back as the day it was
// written in every time zone.
PanelChoice panelChoiceOf(const QString &rule);

// The appointment editor's checks of the end choice: an occurrence count
// must be a whole number from 1 to 99; an until date may not be earlier
// than the end date.
bool validOccurrences(const QString &count);
bool validUntil(const QDate &until, const QDate &endDate);

} // namespace RepeatRules
