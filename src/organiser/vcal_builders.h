#pragma once
// The vCalendar and vNote objects the program writes, one builder per
// writing path. Every line ends in CR LF.
//
// - BuildReminderVCal: a reminder from the reminder editor's values, for its
//   slot. Local time without a zone mark; DALARM (and AALARM from the S45
//   on) at the start when the alarm is on; DTEND only when the end is given.
// - BuildReminderVCalFile: a reminder of an old reminder file.
// - BuildOrganiserVCal: a reminder of the table, written back to its slot
//   (and the desktop calendar synchronisation).
// - BuildOrganiserObject: an appointment, task or note of the x55 and x65
//   phones, for their IrMC stores: times in UTC ("Z"), the luid, and a
//   vNote body in quoted-printable UTF-8.
//
// The reminder builders send the rule in its slot form (RepeatRules::
// asSentToSlot). A reminder's text is one line on the phone: a line break
// in it is sent as a blank, so that it can never start a property of its
// own. It goes out in the phone's code page when Windows-1252 holds it (a
// Latin reminder keeps its bytes), else in quoted-printable UTF-8 with the
// CHARSET parameter, as the contact cards (ContentLines::codePageProperty). The object builder writes SUMMARY and LOCATION plainly when they
// are printable ASCII on one line, else in quoted-printable UTF-8 with the
// CHARSET parameter, which keeps line breaks and accents in the value.
// Every other value (categories, rules, the luid the phone gave ...) goes
// out on its line: a line break in it is a blank (ContentLines::line), so
// nothing from outside can add a property to an object.

#include "organiser/legacy_reminders.h"
#include "organiser/organiser_items.h"

#include <QString>

namespace Modulo1 {

// Dates as eight digits yyyymmdd, times as six digits hhmmss; an empty end
// date writes no DTEND.
QString BuildReminderVCal(const QString &startDate, const QString &startTime, const QString &endDate,
                          const QString &endTime, const QString &text, const QString &category,
                          const QString &rule, bool alarm);
QString BuildReminderVCalFile(const LegacyReminder &r);
QString BuildOrganiserVCal(const OrganiserItem &item);
// Also appends the object to the debug log.
QString BuildOrganiserObject(const OrganiserItem &item);

} // namespace Modulo1

namespace VCalendar {

// A date-time of a record as the builders write it: the Stamp's date, "T",
// its time ("20040315T143000").
QString compactOf(const OrgDateTime &d);
// The value as one property line: "NAME:value" when it is printable ASCII
// without line breaks (and does not end in "="), else
// "NAME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" and its quoted-printable form.
QString textProperty(const QString &name, const QString &value);

} // namespace VCalendar
