#pragma once
// The stamp field of an SMS record as the lists, printouts and exports show
// it: a service-centre time stamp yymmddhhmmsszz, or the relative validity
// period (TP-VP, 0 to 255) of a message to be sent, as decimal text.

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace Modulo1 {

// Blanks trimmed; 14 characters yymmddhhmmsszz give "dd/mm/yy hh.mm"
// (seconds and time zone not shown); any other text is a validity period.
QString FormatStamp(QStringView field);

// The relative validity period as text, in the current language (texts 372
// to 377): 0 to 143 are (v + 1) x 5 minutes ("30 mins", "1 hours 5 mins",
// "24 hours"), 144 to 167 half hours past 12 hours ("12.5 hours", with the
// decimal separator of the language in use), 168 to 196 days, 197 to 255
// weeks. An empty field, a text without a number and any other value read
// "Unknown".
QString ValidityPeriodText(QStringView value);

// "yyyymmddhhmmss" from a stamp yymmddhhmmss...: century 19 when the first
// character is "9", else 20.
QString ExpandYear(QStringView stamp);

// The stamp the program gives a message of its own time: "yymmddhhmmss"
// of the local time `t`, then the time-zone field "00".
QString StampOf(const QDateTime &t);
// StampOf(moment.toLocalTime()), read straight from the system's local
// time rules (the same rules Qt's local time follows): the archive stamps
// thousands of files in one load, and Qt's conversion costs a round trip
// through mktime for each.
QString LocalStampOf(const QDateTime &moment);

} // namespace Modulo1
