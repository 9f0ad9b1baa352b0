#pragma once
// The task editor's rules (frmAtti): what it shows for a task, its check,
// and what OK writes into the task.

#include "organiser/organiser_items.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace TaskEditor {

// The categories by option: 0 "Memo", 1 "Speech memo", 2 "Call", 3 "Meeting".
QString categoryName(int option);
// The option of a stored category (blanks around ignored); any other name 0.
int categoryOption(const QString &categoria);

// What the editor shows for a task. A value that is none leaves the
// editor's picker as it was.
struct Filling
{
    bool due = false;                 // chkDataOra: the task has a due date
    std::optional<QDate> dueDate;     // its due point, else its start
    std::optional<QTime> dueTime;     // hours and minutes
    bool alarm = false;               // chkActive
    bool alarmFromDue = true;         // the alarm pickers take the due pickers' values
    std::optional<QDate> alarmDate;
    std::optional<QTime> alarmTime;   // the whole stored time
    QString text;                     // the description, else the summary
    int category = 0;
    QString priority;
    bool done = false;
};
Filling fillingOf(const OrganiserItem &item);

// The editor's values when OK is pressed.
struct Values
{
    QString text;
    QString priority;                 // the one-character box
    bool done = false;
    int category = 0;
    bool due = false;
    QDate dueDate;
    QTime dueTime;
    bool alarm = false;
    QDate alarmDate;
    QTime alarmTime;
};
// The check: an alarm (when ticked) may not lie after the due point, to
// the second; the due pickers count whether the due box is ticked or not.
bool alarmValid(const Values &v);
// Writes the values into a task: category, due point and alarm (the
// no-date form when unticked; seconds 00), start now, completion now when
// it becomes completed, status, priority (unchanged when the box holds no
// number), kind, summary and text.
void apply(const Values &v, OrganiserItem &item, const QDateTime &now);

} // namespace TaskEditor
