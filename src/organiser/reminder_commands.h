#pragma once
// What the main window's reminder commands do with the organiser table and
// the phone (frmMain.AddProm, EditProm, DelProm, InviaProm, AttivaProm):
// what the reminder editor is given for a reminder, deleting a slot (tried
// twice), writing the table back to the slots, and switching an alarm.
// The windows ask the questions and show the outcome.

#include "organiser/organiser_items.h"
#include "organiser/repeat_rules.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace ReminderCommands {

// The reminder editor's categories by option: 0 "MISCELLANEOUS" (memo or
// alarm clock), 1 "ANNIVERSARY", 2 "PHONE CALL", 3 "MEETING".
QString categoryCode(int option);
// The option of a stored category (any case, blanks around ignored); a
// category of another name shows as a memo (0).
int categoryOption(const QString &categoria);

// A stored Data ("15/03/2004") as a date; none when it names no date
// (never assigned, blank). A stored time, "14.30" or "14.30:05"; none when
// it is no time.
std::optional<QDate> dateOf(const QString &data);
std::optional<QTime> timeOf(const QString &ora);

// What the edit command gives the reminder editor for an element. A value
// that is none leaves the editor's picker as it was.
struct EditorValues
{
    std::optional<QDate> startDate;
    std::optional<QTime> startTime;   // hours and minutes of the stored start
    std::optional<QDate> endDate;     // the stored end, or the start when it has none
    std::optional<QTime> endTime;     // the whole stored end time, or the start's
    QString text;                     // without trailing blanks
    int category = 0;
    RepeatRules::Kind repeat = RepeatRules::Single;
    bool alarm = false;
};
EditorValues editorValuesOf(const OrganiserItem &item);

// The table is full: its upper bound has reached the number of slots.
bool tableFull();

// Deletes the element a row of the list stands for (its index `index`,
// its slot or position `slot` as the row shows it), once more when the
// first try fails; true when it was deleted. The element must still be
// the row's: its Pos the row's, and its kind the page's (`kind`: "VEVENT",
// "VTODO", "VNOTE", or empty on the reminder page); else nothing is
// deleted and the result is false.
bool deleteItem(int index, int slot, const QString &kind, bool send);

// Writes the table back to the slots, in table order, behind the wait
// window (text 322): every element whose Pos is a slot (1 to the number of
// slots), an element without a text by emptying its slot (the phone's
// answer is not looked at), any other with Modulo1::SendOrganiserItem.
// Elements whose Pos is no slot (the placeholder, a deleted one) are
// passed over. The first element the phone does not take ends it, and so
// does the user's Cancel (before the next element): that element's index
// is returned, -1 when every element was written.
int writeBack();

// Switches an element's alarm: a set alarm (Stamp not blank) loses its
// Stamp, the date and time texts staying; else the alarm takes the whole
// start. The element is then written to its slot; a failed write leaves
// the table with the new state, except when the phone refused the
// reminder for characters it does not take (ReminderSlots::LastRefusal):
// then the element's alarm and object are put back as the phone keeps
// them, and the user reads which reminder it was and why.
void toggleAlarm(int index);

} // namespace ReminderCommands
