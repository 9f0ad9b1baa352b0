#pragma once
// A desktop appointment as one iCalendar file of a vdir folder (one
// VEVENT), and back.
//
// Written: VCALENDAR 2.0 with PRODID, one VEVENT with UID, DTSTAMP (UTC),
// SUMMARY, DTSTART and DTEND (none without an end) in floating local time (the wall-clock time
// the phone shows, in every time zone), an RRULE for a recurring one
// (FREQ=DAILY, WEEKLY with BYDAY, MONTHLY, YEARLY) and, with a reminder,
// a VALARM 15 minutes before the start. The phone keeps no lead time, so
// the desktop's usual one stands in for it.
//
// Read: the first VEVENT that is no exception (no RECURRENCE-ID). A DATE
// start is 00:00 local time; a UTC time ("Z") and a time with a TZID the
// system knows are turned into local time; an unknown TZID is taken as
// local. The end is DTEND, else the start plus DURATION, else the start
// (a whole-day start: the next day). The recurrence type comes from FREQ:
// MONTHLY and YEARLY with BYDAY (the n-th weekday) are types 3 and 6, any
// other FREQ is no type the phone knows (-1). A WEEKLY rule without BYDAY
// recurs on the start's weekday. INTERVAL, COUNT and UNTIL are not read.

#include "outlook/outlook_items.h"

#include <array>
#include <optional>

namespace AppointmentEvents {

QString calendarOf(const OutlookAppointment &appointment, const QString &uid, const QDateTime &stamp);
// nullopt (and why in `error`) when the text holds no usable VEVENT.
std::optional<OutlookAppointment> appointmentOf(const QString &text, QString *error = nullptr);

// The weekday flag of a date (Sunday 1 ... Saturday 64).
int dayFlagOf(const QDate &date);

// The two-letter day codes with their weekday flags, Monday first (the
// order in which rules name them).
struct DayCode
{
    const char16_t *code;
    int flag;
};
inline constexpr std::array<DayCode, 7> Days = {{{u"MO", Recurrence::Monday},
                                                 {u"TU", Recurrence::Tuesday},
                                                 {u"WE", Recurrence::Wednesday},
                                                 {u"TH", Recurrence::Thursday},
                                                 {u"FR", Recurrence::Friday},
                                                 {u"SA", Recurrence::Saturday},
                                                 {u"SU", Recurrence::Sunday}}};

} // namespace AppointmentEvents
