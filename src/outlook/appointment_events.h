#pragma once
// A desktop appointment written as one iCalendar file of a vdir folder
// (one VEVENT); CalendarFileReader reads such files back, and those of
// other programs.
//
// Written: VCALENDAR 2.0 with PRODID, one VEVENT with UID, DTSTAMP (UTC),
// SUMMARY, DTSTART and DTEND (none without an end) in floating local time (the wall-clock time
// the phone shows, in every time zone), an RRULE for a recurring one
// (FREQ=DAILY, WEEKLY with BYDAY, MONTHLY, YEARLY) and, with a reminder,
// a VALARM 15 minutes before the start. The phone keeps no lead time, so
// the desktop's usual one stands in for it.

#include "outlook/outlook_items.h"

#include <array>

namespace AppointmentEvents {

QString calendarOf(const OutlookAppointment &appointment, const QString &uid, const QDateTime &stamp);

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
