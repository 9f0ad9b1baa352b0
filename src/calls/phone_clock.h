#pragma once
// The phone's clock: read with "AT+CCLK?", set with "AT+CCLK=", and the
// rules of the clock page's fields (calls/ui/frm_main_clock.cpp).
//
// The last good reading is held as PhoneDate ("dd/MM/yy") and PhoneTime
// ("hh:mm" and three blanks); ClockLoaded says that one is held. A failed
// reading changes neither.

#include "platform/system_clock.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The date and time of the last good reading, and whether there is one.
inline QString PhoneDate;
inline QString PhoneTime;
inline bool ClockLoaded = false;

namespace Modulo1 {

// "AT+CCLK?" (6 s): the phone's date and time into PhoneDate and PhoneTime,
// and ClockLoaded set. A reply that is no clock reading changes nothing.
void ReadPhoneClock();
// "AT+CCLK="yy/MM/dd,hh:mm:ss"" (6 s), each value written with two digits;
// true when the phone answered OK. A value that is no number from 0 to 99
// is not sent (false). The clock is read again in every case.
bool SetPhoneClock(const QString &day, const QString &month, const QString &year, const QString &hour,
                   const QString &minute, const QString &second);

} // namespace Modulo1

namespace PhoneClock {

// The reading of a "+CCLK:" reply, '+CCLK: "05/01/09,07:03:00"' (the clock
// from the 9th character, yy/MM/dd,hh:mm:ss, anything after the seconds
// such as a time zone left alone): date "09/01/05", time "07:03   ".
struct Reading {
    QString date;
    QString time;
};
std::optional<Reading> ParseCclk(const QString &reply);

// A value as it is sent: a number from 0 to 99 written with two digits
// ("7" gives "07", " 5" "05"); nothing for any other text.
std::optional<QString> TwoDigits(const QString &value);

// The set command for the six values, or nothing when one of them cannot
// be sent (see TwoDigits).
std::optional<QString> SetCommand(const QString &day, const QString &month, const QString &year, const QString &hour,
                                  const QString &minute, const QString &second);

// True when `value` is a number and min <= value <= max; false for an
// empty text and for anything else.
bool ControllaNum(const QString &value, int min, int max);

// The five phone fields of the clock page from a held reading: day, month,
// two-digit year, hour and minute, each at least two digits wide.
struct Fields {
    QString day, month, year, hour, minute;
};
Fields FieldsOf(const QString &phoneDate, const QString &phoneTime);

// The computer's date and time for the phone's fields: day, month and
// two-digit year (2000 to 2099), hour and minute, seconds 0, in local
// time. Nothing when they make no date or time.
std::optional<QDateTime> ComputerTimeOf(const QString &day, const QString &month, const QString &year,
                                        const QString &hour, const QString &minute);

// Why the computer's clock was not set, for the line under text 932: what
// the time service said, or that its program could not be started, gave
// no answer in time or ended with an error code.
QString ComputerClockFailure(const SystemClock::Outcome &outcome);

// Tests: no reading held.
void resetForTests();

} // namespace PhoneClock
