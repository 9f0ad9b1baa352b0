#pragma once
// The organiser's printouts as formatted runs of text: the reminder list
// as the page shows it, and the appointments, tasks or notes of one kind.
// The window appends the runs to its rich-text box and prints the box.
//
// Every row is in the list font, so that the blanks that fill the columns
// line them up; titles in the title font, 10 point.

#include "organiser/organiser_items.h"
#include "printing/print_run.h"

#include <QList>
#include <QString>

namespace OrganiserPrintout {

// The font of the reminder list's alarm marks, where the computer has it.
inline const QString MarkFont = QStringLiteral("Wingdings 2");

// One row of the reminder list, read from its columns.
struct ReminderLine
{
    QString slot;   // column 1
    QString text;   // column 2
    QString date;   // column 3
    QString type;   // column 4
    int index = -1; // column 6: the element in OrganiserItems
};
// The reminder list: the title (the application title and text 632), the
// header (text 633), then per row its slot, the alarm mark (active: the
// element's alarm Stamp is not blank) and its text, date and type in
// columns. With the font "Wingdings 2" the marks are its "P" and "O",
// without it "v" and a blank.
QList<PrintRun> reminderList(const QList<ReminderLine> &rows, const QString &appName, bool wingdings);

// The items of `kind` from element 1 on, in table order, under the title
// of the application and the tree node's caption.
QList<PrintRun> organiserItems(const QString &kind, const QString &appName, const QString &nodeCaption);

// A date-time as "dd/mm/yyyy hh:mm"; one that names no date and time is
// written as it is stored (a character never assigned as a blank).
QString dateTimeText(const OrgDateTime &d);
// How a repeat rule ends: 853 "Forever" (#0, or an end of no known form),
// 854 "Occurrences:" and the count (#n), 855 "Until:" and the date as the
// rule writes it. Empty for a rule of one word or of no known kind.
QString repeatText(const QString &rule);

} // namespace OrganiserPrintout
