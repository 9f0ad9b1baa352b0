/*
 * Rebuilds Visual Basic string and number rules on top of Qt. Callers pass 1-based positions, and
 * each function shifts them to Qt's 0-based ones internally. Positions and counts out of range are
 * clamped or give an empty string or 0 instead of an error. Nothing is kept between calls. Val
 * does the parsing, and ValInt passes its result through RoundHalfEven to get a whole number.
 */
#include "platform/vb.h"

#include <cmath>
#include <limits>

namespace vb {

QString Mid(QStringView s, qsizetype start, qsizetype len)
{
    if (start < 1)
        start = 1;
    const qsizetype from = start - 1;
    if (from >= s.size() || len == 0)
        return {};
    // A negative or overlong length becomes what is left: Mid("abcd", 3, 9) has from = 2, so len =
    // 2 and the result is "cd".
    if (len < 0 || from + len > s.size())
        len = s.size() - from;
    return s.mid(from, len).toString();
}

QString Left(QStringView s, qsizetype n)
{
    // Qt's left() returns the whole view for a negative count, so such counts must be caught
    // first.
    if (n <= 0)
        return {};
    return s.left(n).toString();
}

QString Right(QStringView s, qsizetype n)
{
    if (n <= 0)
        return {};
    return s.right(n).toString();
}

qsizetype InStr(qsizetype start, QStringView s, QStringView sub)
{
    if (start < 1)
        start = 1;
    // A start just past the end is still allowed, so that an empty sub is found there: InStr(4,
    // "abc", "") is 4, while a start of 5 gives 0.
    if (start > s.size() + 1)
        return 0;
    if (sub.isEmpty())
        return start;
    const qsizetype at = s.indexOf(sub, start - 1);
    return at < 0 ? 0 : at + 1;
}

qsizetype InStrRev(QStringView s, QStringView sub)
{
    if (sub.isEmpty())
        return s.size();
    const qsizetype at = s.lastIndexOf(sub);
    return at < 0 ? 0 : at + 1;
}

QString LTrim(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i).toString();
}

QString RTrim(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n).toString();
}

QString Trim(QStringView s)
{
    // The string RTrim returns lives until the end of this statement, so the view LTrim takes of
    // it stays valid.
    return LTrim(RTrim(s));
}

namespace {

bool isSkippedByVal(QChar c)
{
    // A carriage return is not skipped and so ends the number: "1\n2" reads 12, but "1\r\n2" reads
    // 1.
    return c == u' ' || c == u'\t' || c == u'\n';
}

} // namespace

double Val(QStringView s)
{
    // Collect the characters Val looks at, leaving out the ones it skips.
    QString t;
    t.reserve(s.size());
    for (QChar c : s) {
        if (!isSkippedByVal(c))
            t.append(c);
    }
    qsizetype i = 0;
    // With any other letter after the "&", base stays 0 and the decimal part below finds no digit,
    // giving 0.
    if (t.size() >= 2 && t[0] == u'&') {
        const QChar kind = t[1].toUpper();
        int base = 0;
        if (kind == u'H')
            base = 16;
        else if (kind == u'O')
            base = 8;
        if (base != 0) {
            // Accumulated as a double: a run of digits longer than any
            // integer type gives a large value, never an overflow.
            double v = 0;
            for (i = 2; i < t.size(); ++i) {
                const int d = QStringLiteral("0123456789ABCDEF").indexOf(t[i].toUpper());
                // The position in the table is the digit's value, so the base check also ends
                // octal at an 8: "&O18" gives 1, "&H1F" gives 1 * 16 + 15 = 31.
                if (d < 0 || d >= base)
                    break;
                v = v * base + d;
            }
            return v;
        }
    }
    QString number;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        number.append(t[i++]);
    bool digits = false;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        number.append(t[i++]);
        digits = true;
    }
    if (i < t.size() && t[i] == u'.') {
        number.append(t[i++]);
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            number.append(t[i++]);
            digits = true;
        }
    }
    // A lone sign or point is not a number.
    if (!digits)
        return 0.0;
    if (i < t.size() && (t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd')) {
        QString exponent = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == u'+' || t[j] == u'-'))
            exponent.append(t[j++]);
        bool expDigits = false;
        while (j < t.size() && t[j].isDigit() && t[j].unicode() < 128) {
            exponent.append(t[j++]);
            expDigits = true;
        }
        // An exponent mark without digits is dropped, so "12E" and "12E+" still read 12.
        if (expDigits)
            number.append(exponent);
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok ? v : 0.0;
}

long long ValInt(QStringView s)
{
    return RoundHalfEven(Val(s));
}

QString FixedWidth(QStringView s, qsizetype width)
{
    if (width <= 0)
        return {};
    if (s.size() >= width)
        return s.left(width).toString();
    return s.toString() + QString(width - s.size(), u' ');
}

QString FormatNumber(long long value, QStringView pattern)
{
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the smallest long long valid, whose magnitude does not
    // fit the signed type.
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                                  : static_cast<unsigned long long>(value);
    // Zero starts without digits, so "#" shows nothing for it and "00" shows "00".
    QString digits = magnitude == 0 ? QString() : QString::number(magnitude);
    // Count placeholders from the right: a "0" forces a digit, a "#" does not.
    qsizetype forced = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'0') {
            // The leftmost "0" decides, and a "#" to its right is forced too: "00#" forces 3
            // digits, "#0" only 1.
            forced = pattern.size() - i;
            break;
        }
    }
    if (digits.size() < forced)
        digits = QString(forced - digits.size(), u'0') + digits;
    return negative ? QStringLiteral("-") + digits : digits;
}

long long RoundHalfEven(double value)
{
    // Values beyond the range of long long (a phone's twenty-digit number)
    // saturate, and a NaN reads 0: never a conversion out of range.
    if (std::isnan(value))
        return 0;
    constexpr double Limit = 9223372036854775807.0; // 2^63, the first value out of range
    if (value >= Limit)
        return std::numeric_limits<long long>::max();
    if (value <= -Limit)
        return std::numeric_limits<long long>::min();
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<long long>(std::nearbyint(value)); // default rounding mode: to nearest, ties to even
}

double RoundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // RoundHalfEven(0.125, 2) scales to 12.5, rounds to 12 and returns 0.12.
    return std::nearbyint(value * scale) / scale;
}

QString Str(long long value)
{
    return value < 0 ? QString::number(value) : QStringLiteral(" ") + QString::number(value);
}

QString Hex(unsigned long long value)
{
    return QString::number(value, 16).toUpper();
}

bool IsNumeric(QStringView s)
{
    const QString t = s.trimmed().toString();
    if (t.isEmpty())
        return false;
    bool ok = false;
    // The whole text must parse here, unlike in Val: "12a" is not numeric, though Val reads 12
    // from it.
    t.toDouble(&ok);
    return ok;
}

} // namespace vb
