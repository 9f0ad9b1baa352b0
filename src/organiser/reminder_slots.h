#pragma once
// The reminder slots of the older phones (1 to MaxReminders, 30 or 50),
// each holding one vCalendar object, read and written with the maker's
// object commands of type "vcs". Every command waits 6 seconds at most.
//
//   read slot n          AT^SBNR=vcs,<n>           the object in parts, or a bare OK
//   write part p of N    AT^SBNW="vcs",<n>,<p>,<N> the "> " prompt; then the part's
//                                                  hex digits ended by Ctrl-Z, answered OK
//   empty slot n         AT^SBNW="vcs",<n>,0       OK
//
// A read reply holds, per part, the header line ^SBNR: "vcs",<n>,<p>,<N>
// and a line of the part's hexadecimal digits (two upper-case digits per
// Windows-1252 character). An object is cut into parts of 126 characters.
//
// A write counts only when every part was taken: the first part the phone
// refuses ends it with false. When the answer to the last part is lost,
// the slot is read back: the write counts only when the slot holds the
// object as written (holdsObject); any other object, the one the table
// had included, means not made, and a reminder written from the editor
// (SendReminder) leaves the table with what the slot holds. A reminder
// whose text Windows-1252 cannot hold goes out in quoted-printable UTF-8
// (vcal_builders.h); a phone that refuses it keeps the reminder it had,
// and LastRefusal says why, with the characters, for the user.
//
// A read of all slots offers Cancel; a slot the phone did not answer
// (Cancel, a lost link, silence) ends it, and the user reads that the
// reminders shown are only those read (OrganiserLoaded stays clear).
// It writes what each slot held to "prom.txt" in the program folder
// (personal data: readable by the user only).

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

namespace ReminderSlots {

// The characters of one part.
constexpr int PartLength = 126;
// "The organiser was not read completely...": a read of all slots that
// Cancel, a lost link or silence stopped (OrganiserLoaded stays clear).
constexpr int IncompleteReadText = 892;

// The object text cut into parts of PartLength characters (an empty text
// is one empty part).
QStringList partsOf(const QString &object);
// The object a read reply holds for `slot`: the parts' hexadecimal digits
// joined and turned into characters. Empty for a bare OK (an empty slot),
// for a refusal, and for a reply that holds no part. A reply cut short
// gives the object as far as it goes.
QString objectOfReply(const QString &reply, int slot);
// The "prom.txt" entry of one slot.
QString logEntry(int slot, const QString &object);
// Whether a slot that reads back `held` (empty for an empty slot) holds
// `object` as it was written: the same content, whatever form the phone
// gives it (codecs/content_lines.h, sameContent).
bool holdsObject(const QString &held, const QString &object);

// Text 885: "The reminder "%1" was not written: %2. The phone keeps the
// reminder it had."
constexpr int NotWrittenText = 885;
// Text 886: "the phone refused it, as its text holds characters outside
// the phone's character set (%1) in UTF-8"
constexpr int Utf8ReasonText = 886;
// Why the phone did not take the last reminder written (SendReminder,
// SendOrganiserItem): text 886 with the characters its object carried in
// UTF-8, when the phone answered and refused such an object; else empty
// (a write taken, one cut short by Cancel, a lost link or silence, or one
// of Latin text).
QString LastRefusal();
// Text 885 for the reminder of text `text` and a reason from LastRefusal.
QString notWritten(const QString &text, const QString &why);

} // namespace ReminderSlots

namespace Modulo1 {

// The object of one slot; empty for an empty slot or an error.
QString ReadCalendarObject(int slot);
// Reads every slot into the organiser table (behind the wait window, text
// 378) and sets OrganiserLoaded. Not started while a command is in flight.
void ReadReminders();
// Writes a reminder from the editor's values (with `send`: to the slot,
// then reads it back into the table; without: only into the table).
bool SendReminder(qint16 slot, const QDate &startDate, const QTime &startTime, const QDate &endDate,
                  const QTime &endTime, const QString &text, const QString &category, const QString &rule,
                  bool alarm, bool send);
// Writes element `index` of the table back to the slot its Pos names
// (rebuilding its ObjHex); false without sending for a Pos that is no slot.
bool SendOrganiserItem(int index);
// Deletes element `index`: with `send` on the phone (its slot, or its own
// IrMC store on the organiser models), and marks it deleted (Pos -1) when
// that succeeded; with `send`, "promemoria.cal" is rewritten whatever the
// outcome. False for an index outside the table or an element already
// deleted.
bool DeleteOrganiserItem(int index, bool showWait, bool send);
// The same for the first item whose Pos is `slot`; with none, a reminder
// model still has that slot emptied.
bool DeleteCalendarEntry(qint16 slot, bool showWait, bool send);

} // namespace Modulo1
