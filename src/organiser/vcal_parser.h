#pragma once
// Reading a vCalendar 1.0 object (one VEVENT or VTODO) or a vNote 1.1
// object as the phones give them into an organiser item.
//
// Lines end in CR LF. A property is a name, optional parameters, a colon
// and the value; names are compared case-sensitively. Two parameter
// strings are understood, spelled and ordered exactly so:
// ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE" and ";ENCODING=QUOTED-PRINTABLE"
// (the value is quoted-printable, its bytes UTF-8); a line with any other
// parameter is passed over. A quoted-printable SUMMARY, DESCRIPTION or
// BODY value ending in "=" goes on in the next line (a soft line break);
// the continuation extends the property that started it, and the value is
// decoded once its lines are joined (a break may fall inside a UTF-8
// character).
//
// Date-times are the compact form "yyyymmddThhmmss", optionally ending in
// "Z" (UTC, stored as local time); a date alone is read as its midnight.
//
// What makes an object fail (it is then left out, and the reason goes to
// the debug log): a PRIORITY that is no 16-bit number, a date-time that
// names no real date and time ("20041331T250000"), and the size limits
// below, which no phone's object comes near.

#include "organiser/organiser_items.h"

#include <QString>

#include <optional>

namespace VCalendar {

constexpr qsizetype MaxObjectLength = 65536;
constexpr qsizetype MaxLineLength = 8192;
constexpr int MaxLines = 1000;

struct Parsed
{
    std::optional<OrganiserItem> item;
    QString error; // why the object was not read
};

// The item an object stands for, with `slot` as its Pos.
Parsed parse(const QString &text, qint16 slot);

} // namespace VCalendar

namespace Modulo1 {

// Parses `text` into element `index` of OrganiserItems (which must exist;
// the callers append it first), with `slot` as its Pos. False leaves the
// element as it was.
bool ParseVCalendar(const QString &text, int index, qint16 slot);

} // namespace Modulo1
