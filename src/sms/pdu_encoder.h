#pragma once
// The SMS PDU encoder: a prepared 7-bit text and a number into an SMS-SUBMIT
// (or SMS-DELIVER) PDU, or, for a text of more than 160 characters, into the
// stored-record images of its concatenated parts.
//
// Every PDU starts with the service centre of SmscNumber. The encoder sends
// nothing to the phone: a caller that may run before the number is known
// reads it first (Modulo1::EnsureSmscAddress, sms/sms_reader.h).

#include <QList>
#include <QString>
#include <QTimeZone>
#include <QtGlobal>

#include <functional>

namespace Modulo1 {

// text: prepared by the composer, every character one septet ("€" is the
// escape: "€e" euro, "€/" backslash, "€=" tilde).
// number: destination (originating in deliver mode); a leading "+" makes it
// international; "*" and "#" are written as the BCD digits A and B.
// vpOrStamp: submit mode, the relative validity period as two hex digits;
// deliver mode, the time stamp as 14 digits, or a date and time in another
// form, which is turned into "yymmddhhmmss" + "00" and written back.
// dcs: two hex digits, written as they are.
// Result: one bare PDU for up to 160 characters, else one 352-digit image per
// part. An empty result means nothing could be encoded: a number (or the
// SmscNumber) with other characters than digits, "*", "#" and one leading
// "+", a validity that is not
// two hex digits, a coding scheme that is not two hex digits, a stamp that
// reads as no date, or a text of more than 255 parts.
QString EncodeSmsPdu(const QString &text, const QString &number, QString &vpOrStamp,
                     bool statusReport, const QString &dcs, bool deliverMode);

// A date and time in one of the forms people and other programs write
// ("15/03/2005 12:34", "15.03.2005 12:34:00", "2005-03-15 12:34:00"), as
// "yymmddhhmmss" + "00"; empty when the text reads as no date, or as a time
// that the system's time zone (or `zone`, looked up once for many dates)
// skips.
QString StampOfDate(const QString &text);
QString StampOfDate(const QString &text, const QTimeZone &zone);

// Where the 16-bit reference of a concatenated message comes from. By default
// a random number; tests fix it. An empty function restores the default.
void SetConcatReferenceSource(std::function<quint16()> source);

// The longest text sent as one SMS, and the characters per part of a longer one.
inline constexpr int SingleSmsChars = 160;
inline constexpr int ConcatPartChars = 152;

// Where a prepared text is cut into parts: the start of each part. A part
// holds at most ConcatPartChars characters and never ends between "€" and
// the character it escapes.
QList<int> ConcatPartStarts(const QString &text);

// The characters of each message EncodeSmsPdu makes of a prepared text:
// the whole text when it fits one message (an empty one too), else each
// concatenated part.
QList<int> MessageLengths(const QString &text);

} // namespace Modulo1
