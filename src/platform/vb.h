#pragma once
// The value rules of the original Visual Basic program that show in texts,
// files and replies: 1-based string positions, Val, blank-padded fixed-width
// fields, "00#" number formats, banker's rounding. Every module uses these
// instead of cutting strings by hand, so 0-based Qt positions and 1-based
// positions never meet in one function.

#include <QString>
#include <QStringView>

namespace vb {

// Mid(s, start, len): `start` is 1-based. A start past the end gives "".
// A start below 1 counts from 1 (the original raised an error there; every
// caller treats that as "from the beginning"). len < 0 means "to the end".
QString Mid(QStringView s, qsizetype start, qsizetype len = -1);
QString Left(QStringView s, qsizetype n);
QString Right(QStringView s, qsizetype n);

// InStr(start, s, sub): 1-based position of `sub` in `s` at or after
// `start`, 0 when absent. An empty `sub` is found at `start` (when start <= len + 1).
qsizetype InStr(qsizetype start, QStringView s, QStringView sub);
inline qsizetype InStr(QStringView s, QStringView sub) { return InStr(1, s, sub); }
// InStrRev: 1-based position of the last `sub` in `s`, 0 when absent.
qsizetype InStrRev(QStringView s, QStringView sub);

// Trim, LTrim, RTrim remove blanks (code 32) only, as the original did; tabs
// and line breaks stay.
QString Trim(QStringView s);
QString LTrim(QStringView s);
QString RTrim(QStringView s);

// Val: skips blanks, tabs and line feeds anywhere, reads an optional sign,
// digits, one decimal point and an exponent ("1.5E3"), "&H" hex and "&O"
// octal; stops at the first other character; 0 when nothing numeric leads.
double Val(QStringView s);
// Val of a text cut to a whole number, as the original's integer fields
// received it (banker's rounding of the value); a value beyond the range
// of long long saturates at its end.
long long ValInt(QStringView s);

// A fixed-length string field of `width` characters: cut, or padded with blanks.
QString FixedWidth(QStringView s, qsizetype width);

// Format(value, pattern) for the digit patterns the program uses: "0" is a
// digit that always shows, "#" a digit that shows only when significant.
// FormatNumber(5, "00#") = "005", FormatNumber(123, "00") = "123",
// FormatNumber(7, "00") = "07". Negative values keep a leading "-".
QString FormatNumber(long long value, QStringView pattern);

// Round half to even, the rule of CInt, CLng and Round; saturates outside
// the range of long long, 0 for NaN.
long long RoundHalfEven(double value);
double RoundHalfEven(double value, int decimals);

// Str(n): a leading blank for values that are not negative.
QString Str(long long value);
// Hex(n): upper-case hexadecimal without leading zeros.
QString Hex(unsigned long long value);

// IsNumeric for plain decimal texts (optional blanks, sign, digits, one point).
bool IsNumeric(QStringView s);

} // namespace vb
