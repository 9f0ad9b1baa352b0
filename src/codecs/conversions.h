#pragma once
// ModuloConv: conversions between the program's texts and the encodings of
// the phone's objects and files: dates (local time, UTC and the compact
// ISO 8601 stamps of vCalendar objects), quoted-printable and UTF-8 texts of
// vCard, vCalendar and vNote objects, and texts and numbers into and out of
// byte buffers (OBEX packets, the phone's address-book files).
//
// "ANSI" is Windows-1252 (platform/cp1252.h). None of these report errors:
// a step that cannot be done is skipped, as described for each.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace ModuloConv {

// The fields of a date and time as the system keeps them.
struct SystemTime
{
    quint16 year = 0;
    quint16 month = 0;
    quint16 dayOfWeek = 0;
    quint16 day = 0;
    quint16 hour = 0;
    quint16 minute = 0;
    quint16 second = 0;
    quint16 milliseconds = 0;
};

// Year, month, day, hour, minute and second of a date value; day of week and
// milliseconds are left as they are. An invalid value changes nothing.
void DataToSystemTime(const QDateTime &value, SystemTime &fields);
// The local date value of day, month, year, hour, minute and second; fields
// that form no date leave `value` as it is.
void SystemTimeToData(const SystemTime &fields, QDateTime &value);

// The wall-clock date and time of the input (whatever zone it is tagged with)
// taken as local time and converted to UTC, or taken as UTC and converted to
// local time. The offset is the one in force at that date, daylight saving
// included, whatever the date of today: a summer date converted in winter
// still moves by the summer offset.
QDateTime LocaleInUTC(const QDateTime &local);
QDateTime UTCInLocale(const QDateTime &utc);

// Compact ISO 8601 stamps "yyyymmddhhmmss" or "yyyymmddThhmmss", either
// optionally ending in "Z". toUtc set: a stamp ending in "Z" is returned as
// it is; any other is local time, converted to UTC, keeping its "T" and
// gaining "Z". toUtc clear: a stamp without "Z" is returned as it is; one
// with "Z" is converted to local time and loses the "Z". A stamp whose
// fields are not 14 digits forming a valid date and time comes back with
// its "T" (and, converting to local time, its "Z") removed.
QString DataISO8601(QStringView stamp, bool toUtc);

// Quoted-printable with a UTF-8 payload, decoded from the 1-based position
// `start` on (characters before it, and an "=" in the last position, are
// copied). "=" followed by CR LF, LF or CR is a soft line break and gives
// nothing. A valid UTF-8 sequence of escapes gives its character, four-byte
// sequences included (as a surrogate pair). An escape whose byte does not
// begin a valid sequence (a text written in Windows-1252 or Latin-1, such as
// "Caf=E9") gives the ANSI character of that byte, and decoding goes on at
// the next escape. An "=" not followed by two hex digits stays as it is.
QString DecodificaQP(QStringView text, qsizetype start);
// A text whose characters carry bytes (their ANSI codes) read as UTF-8 from
// `start` on, with the same rules for sequences; a character that does not
// begin a valid sequence stays as it is.
QString DecodificaUTF8(QStringView text, qsizetype start);
// Quoted-printable: from `start` on every character outside A-Z, a-z, 0-9
// and , . - ; : _ ! ? ( ) / * + is written as its UTF-8 bytes, "=XX" each
// (a blank is =20, "=" is =3D, the euro sign =E2=82=AC; characters above
// U+FFFF as four bytes). No soft line breaks are inserted.
QString CodificaQP(QStringView text, qsizetype start);
// From `start` on, keeps only the characters with codes 21 to 126; control
// characters, DEL and every character above (accented letters included) go.
QString TogliControllo(QStringView text, qsizetype start);

// Writers into a byte buffer of fixed size at `position`, which advances past
// what they write. Bytes that would fall outside the buffer are not written
// (the buffer never grows), but the position advances all the same.
// Each character as its ANSI code and 0 (16-bit little-endian), then two 0
// bytes; the position advances by 2 x length + 2.
void StringaInUnicode(QStringView text, QByteArray &buffer, int &position);
// Each character as 0 and its ANSI code (16-bit big-endian), no terminator;
// the position advances by 2 x length.
void StringaInUTF16BE(QStringView text, QByteArray &buffer, int &position);
// One byte per character (its ANSI code), then one 0 byte when the buffer
// has room for it; the position advances by length + 1 in either case.
void StringaInByte(QStringView text, QByteArray &buffer, int &position);
// "F" appended for an odd number of digits, "FF" for an even one, then each
// pair as one octet, digits swapped: "123" gives 21 F3, "1234" 21 43 FF, an
// empty text FF. A character that is no hex digit counts as 0.
void NumeroInBCD(QStringView digits, QByteArray &buffer, int &position);

// Readers: `count` bytes from `start` (0-based), or, with a negative count,
// up to the element before the buffer's last one; bytes outside the buffer
// are skipped.
// The ANSI characters of the bytes, every NUL removed.
QString ByteInStringa(const QByteArray &buffer, int start, int count);
// Every second byte from `start` (the low bytes of 16-bit little-endian
// units) as ANSI characters, every NUL removed.
QString UnicodeInStringa(const QByteArray &buffer, int start, int count);
// For each byte its low digit, then its high digit; every "F" removed.
QString BCDInNumero(const QByteArray &buffer, int start, int count);

// A byte as two upper-case hex digits, with a leading "0" below 16.
QString HexByte(quint8 value);

} // namespace ModuloConv
