#pragma once
// Time zones as Outlook writes them in its calendar files, for the tests
// of the calendar reader.

#include <QByteArray>

#include <cstdlib>

namespace OutlookZones {

// Outlook's zone of `tzid`, its standard time `hours` from UTC, its summer
// time an hour ahead from the last Sunday of March to the last of October,
// rules from 1601 (or from `fromYear`).
inline QByteArray zone(const QByteArray &tzid, int hours, const QByteArray &fromYear = "1601")
{
    const auto offset = [](int h) {
        return QByteArray(h < 0 ? "-" : "+") + QByteArray::number(std::abs(h)).rightJustified(2, '0') + "00";
    };
    return "BEGIN:VTIMEZONE\r\nTZID:" + tzid + "\r\nBEGIN:STANDARD\r\nDTSTART:" + fromYear
        + "0101T030000\r\nTZOFFSETFROM:" + offset(hours + 1) + "\r\nTZOFFSETTO:" + offset(hours)
        + "\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:" + fromYear
        + "0101T020000\r\nTZOFFSETFROM:" + offset(hours) + "\r\nTZOFFSETTO:" + offset(hours + 1)
        + "\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
}

} // namespace OutlookZones
