#pragma once
// The appointment editor's rules (frmAppu): what it shows for an
// appointment, its four checks in order, and what OK writes into it. The
// repeat panel's rule is composed and read by RepeatRules.

#include "organiser/organiser_items.h"
#include "organiser/repeat_rules.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace AppointmentEditor {

// The categories by option: 0 "Memo", 1 "Speech memo", 2 "Call",
// 3 "Meeting", 4 "Birthday".
QString categoryName(int option);
// The option of a stored category (blanks around ignored); any other name 0.
int categoryOption(const QString &categoria);

// What the editor shows for an appointment (the repeat panel is loaded
// from its rule apart). A value that is none leaves the picker as it was.
struct Filling
{
    std::optional<QDate> startDate;
    std::optional<QTime> startTime;   // hours and minutes
    std::optional<QDate> endDate;
    std::optional<QTime> endTime;     // the whole stored time
    std::optional<QDate> alarmDate;
    std::optional<QTime> alarmTime;   // the whole stored time
    bool alarm = false;               // its Stamp is not blank
    QString text;                     // the description, else the summary
    QString location;                 // without trailing blanks
    int category = 0;
};
Filling fillingOf(const OrganiserItem &item);

// The editor's values when OK is pressed.
struct Values
{
    QString text;
    QString location;
    int category = 0;
    QDate startDate;
    QTime startTime;
    QDate endDate;
    QTime endTime;
    bool alarm = false;
    QDate alarmDate;
    QTime alarmTime;
    RepeatRules::Kind repeat = RepeatRules::Single;
    WeekdaySet days{};
    RepeatRules::End end = RepeatRules::Forever;
    QString count;
    QDate until;
};

// The control a failed check gives the focus to.
enum class Focus { EndDate, AlarmDate, Count, Until };
struct Failure
{
    int textKey = 0;
    Focus focus = Focus::EndDate;
};
// The checks in order; the first that fails: 856 the end lies before the
// start; 857 the alarm (ticked) lies after the start; 858 an occurrence
// count that is no whole number from 1 to 99; 859 an until date before
// the end date. Points are compared to the second, dates by day. The last
// two follow the end option, whatever the repeat kind.
std::optional<Failure> check(const Values &v);

// The repeat rule of the values (RepeatRules::appointmentRule).
QString ruleOf(const Values &v);
// Writes the values into an appointment: alarm (the no-date form when
// unticked), start, end (seconds 00), category, location, kind, rule,
// summary, text and the rule's label.
void apply(const Values &v, OrganiserItem &item);

} // namespace AppointmentEditor
