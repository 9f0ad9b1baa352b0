#pragma once
// The organiser's date-and-time record and the tests the organiser views make
// on it: vCalendar date-times ("yyyymmddThhmmss", optionally ending in "Z"
// for UTC) read into the record, and "not yet past" checks against the clock.

#include <QDateTime>
#include <QString>
#include <QStringView>

// A date and time as the organiser item and the legacy reminder record keep
// it. Each field is a fixed-width text, blank-padded or cut to its width; a
// blank Stamp means "not set".
struct OrgDateTime
{
    static constexpr int DataWidth = 10;  // dd/mm/yyyy
    static constexpr int OraWidth = 8;    // hh.mm:ss
    static constexpr int StampWidth = 14; // yyyymmddhhmmss, local time

    QString Data = QString(DataWidth, u' ');
    QString Ora = QString(OraWidth, u' ');
    QString Stamp = QString(StampWidth, u' ');

    // Sets the three fields, each brought to its width.
    void set(QStringView data, QStringView ora, QStringView stamp);
    bool isSet() const;
};

namespace Modulo1 {

// A vCalendar date-time as an OrgDateTime in local time (a "Z" stamp is
// converted from UTC at the offset of its own date). The positions assume
// the "T" of a vCalendar date-time at position 9.
OrgDateTime IsoToDateRec(QStringView dateTime);

// True when the stamp ("yyyymmddhhmmss" or "yyyymmddThhmmss", local time, or
// ending in "Z" for UTC) lies before `now` (the current time by default).
bool IsStampPast(QStringView stamp, const QDateTime &now = QDateTime::currentDateTime());

// Whether an organiser item is still active: False without an alarm; without
// a repeat rule, True while the alarm has not passed; with a rule that ends
// in an end date-time (a last word of 15 characters or more, not "#..."),
// True while that end has not passed; True for any other rule ("#0", "#5").
bool IsOrgItemDue(const OrgDateTime &alarm, QStringView repeatRule,
                  const QDateTime &now = QDateTime::currentDateTime());

// The same for an organiser item (its alarm `Allarme` and rule `Ricorrenza`).
template <typename OrganiserItem>
bool IsOrgItemDue(const OrganiserItem &item, const QDateTime &now = QDateTime::currentDateTime())
{
    return IsOrgItemDue(item.Allarme, item.Ricorrenza, now);
}

} // namespace Modulo1
