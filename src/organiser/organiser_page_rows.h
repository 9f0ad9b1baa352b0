#pragma once
// The rows of the organiser's pages in the main window, from the organiser
// table: the reminder list of the reminder models, the appointment, task
// and note lists of the organiser models (both in the reminder list
// ListProm) and the organiser summary (in the main list).
//
// A list row has six columns: the item's Pos with at least two digits, its
// text, a date, a type, the hidden text by which the date column sorts,
// and the hidden index of the item in OrganiserItems, through which every
// command finds the item of a row (never through the row's place).
//
// Pictures are numbers in the main list's images: 27 unavailable;
// reminders 30 meeting, 31 memo, 32 call, 33 birthday, four more when the
// alarm is off; summary 104 appointments, 105 tasks, 106 notes; rows 107
// appointment, 108 repeating appointment, 109 appointment no longer due,
// 110 task, 111 completed task, 112 overdue task, 113 note, 114
// confidential note; the category of the type column as ItemCategories
// gives it (its text the column's tooltip, and a task's type text).

#include "organiser/organiser_items.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace OrganiserPages {

constexpr int UnavailablePicture = 27;

struct ListRow
{
    QString position;     // column 1
    QString text;         // column 2
    QString date;         // column 3 ("D")
    QString type;         // column 4
    QString sortKey;      // column 5 ("T"), hidden
    int index = 0;        // column 6 ("AP"), hidden: the element of OrganiserItems
    int picture = 0;      // the row's picture; 0 none
    int typePicture = 0;  // the type column's picture; 0 none
    QString typeTip;      // the type column's tooltip

    friend bool operator==(const ListRow &, const ListRow &) = default;
};

// A Pos as the first column shows it: at least two digits ("07", "123").
QString positionText(int pos);
// A date-time as the date column shows it: its Data, a blank and the hours
// and minutes of its Ora ("15/03/2004 14.30"); nothing for a date-time that
// is not set (its Data begins with NUL).
QString dateText(const OrgDateTime &d);

// --- The reminder list (reminder models) ---

// Every element with a text or a repeat label, placeholder included, in
// table order.
QList<ListRow> reminderRows();
// By the category (any case): MEETING 30, MISCELLANEOUS 31, PHONE CALL 32,
// ANNIVERSARY 33, and four more when the alarm is off (its Stamp blank).
// A category of another name shows as a memo.
int reminderPicture(const OrganiserItem &item);
// The count of the status bar: "3 alarms".
QString reminderStatusText(int rows);

// --- The organiser lists (organiser models) ---

// The picture of a row by the item's kind, as of `now`.
int itemPicture(const OrganiserItem &item, const QDateTime &now);
// A task has a due date when its Scadenza.Data begins with a character
// above code 0.
bool hasDueDate(const OrganiserItem &item);

// The rows of one kind ("VEVENT", "VTODO", "VNOTE"), in table order. With
// "ALL" every kind is listed by the task rules; an element of no known
// kind is listed only when it has a text (it has no picture then), so the
// empty placeholder never shows.
QList<ListRow> itemRows(const QString &kind, const QDateTime &now = QDateTime::currentDateTime());

// The kind's name: 841 "Appointments" for "VEVENT", 843 "Notes" for
// "VNOTE", 842 "Tasks" for any other.
QString kindName(const QString &kind);
// "Appointments: 12".
QString itemStatusText(const QString &kind, int rows);
// The tree node of a kind's page: "ORG_APP", "ORG_NOT", "ORG_ATT" (also for "ALL").
QString nodeOfKind(const QString &kind);

// --- The organiser summary ---

struct SummaryRow
{
    QString kind;     // the row's key, handed to the list page
    QString label;
    int picture = 0;
    QString count;
};
// Appointments, tasks and notes with their counts.
QList<SummaryRow> summaryRows();

} // namespace OrganiserPages
