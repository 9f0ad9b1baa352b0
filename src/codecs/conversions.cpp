/*
 * Converts dates, escaped texts and byte buffers with free functions that keep no state between
 * calls. Stamps are split into a date and a time, converted through QDateTime and formatted again.
 * Both text decoders share one UTF-8 routine and hand it a callback that finds the following
 * bytes, in escapes for one and in characters for the other. Buffer writers go through a single
 * bounds-checked store and move the caller's position, so calls can be chained to build a packet;
 * the readers share one range calculation.
 */
#include "codecs/conversions.h"

#include "codecs/hex_codec.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace ModuloConv {

// ---- dates -----------------------------------------------------------------

void DataToSystemTime(const QDateTime &value, SystemTime &fields)
{
    // Returning before the first assignment keeps the caller's fields whole instead of filling
    // them with the values of an invalid date.
    if (!value.isValid())
        return;
    const QDate d = value.date();
    const QTime t = value.time();
    fields.year = quint16(d.year());
    fields.month = quint16(d.month());
    fields.day = quint16(d.day());
    fields.hour = quint16(t.hour());
    fields.minute = quint16(t.minute());
    fields.second = quint16(t.second());
}

void SystemTimeToData(const SystemTime &fields, QDateTime &value)
{
    const QDate d(fields.year, fields.month, fields.day);
    const QTime t(fields.hour, fields.minute, fields.second);
    // Both parts are checked before the assignment, so 30 February or hour 25 leaves the old value
    // complete, not half replaced.
    if (d.isValid() && t.isValid())
        value = QDateTime(d, t, Qt::LocalTime);
}

QDateTime LocaleInUTC(const QDateTime &local)
{
    if (!local.isValid())
        return local;
    // Rebuilding the value from its date and time drops the zone it was tagged with. With local
    // time two hours ahead of UTC, 14:00 becomes 12:00 UTC.
    return QDateTime(local.date(), local.time(), Qt::LocalTime).toUTC();
}

QDateTime UTCInLocale(const QDateTime &utc)
{
    if (!utc.isValid())
        return utc;
    return QDateTime(utc.date(), utc.time(), Qt::UTC).toLocalTime();
}

namespace {

// "yyyymmddhhmmss" (no "T", no "Z") as a date and time, when it is one.
std::optional<std::pair<QDate, QTime>> stampFields(const QString &s)
{
    // The caller has already taken out "T" and the final "Z", so one length covers every accepted
    // form: "20240115T093000Z" arrives as "20240115093000".
    if (s.size() != 14)
        return std::nullopt;
    // Digits are checked one by one because toInt also accepts signs and surrounding blanks, which
    // would let a malformed stamp through.
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const auto num = [&s](qsizetype from, qsizetype n) { return s.mid(from, n).toInt(); };
    const QDate d(num(0, 4), num(4, 2), num(6, 2));
    const QTime t(num(8, 2), num(10, 2), num(12, 2));
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return std::make_pair(d, t);
}

QString formatStamp(const QDateTime &dt, bool withT)
{
    return dt.toString(QStringLiteral("yyyyMMdd")) + (withT ? QStringLiteral("T") : QString())
           + dt.toString(QStringLiteral("HHmmss"));
}

} // namespace

QString DataISO8601(QStringView stamp, bool toUtc)
{
    const bool hasZ = stamp.endsWith(u'Z');
    // Equal flags mean the stamp is already in the form asked for, so it goes back without being
    // checked.
    if (toUtc == hasZ)
        return stamp.toString();
    QString s = stamp.toString();
    if (hasZ)
        s.chop(1);
    const qsizetype t = s.indexOf(u'T');
    // The presence of "T" is remembered before it is removed, so that formatStamp can put it back
    // in the result.
    const bool hasT = t >= 0;
    if (hasT)
        s.remove(t, 1);
    const auto fields = stampFields(s);
    if (!fields)
        return s;
    if (toUtc)
        return formatStamp(LocaleInUTC(QDateTime(fields->first, fields->second)), hasT) + u'Z';
    // The QDateTime built here is tagged as local; UTCInLocale takes its date and time and tags
    // them as UTC before converting.
    return formatStamp(UTCInLocale(QDateTime(fields->first, fields->second)), hasT);
}

// ---- UTF-8 and quoted-printable ----------------------------------------------

namespace {

struct Utf8Char
{
    char32_t codePoint;
    int bytes;
};

// One UTF-8 sequence from its lead byte; `continuation(k)` gives the k-th
// following byte (k = 1 to 3) or -1 when there is none. Overlong forms,
// surrogates and values above U+10FFFF are not valid.
std::optional<Utf8Char> decodeUtf8(int lead, const std::function<int(int)> &continuation)
{
    int bytes = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // The lead byte fixes the length, the first payload bits and the smallest code point allowed
    // for that length. C0 and C1 are left out because they could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        bytes = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        bytes = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        bytes = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    for (int k = 1; k < bytes; ++k) {
        const int b = continuation(k);
        // The -1 of a missing byte is below 0x80, so a truncated sequence fails here without a
        // separate test.
        if (b < 0x80 || b > 0xBF)
            return std::nullopt;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        cp = (cp << 6) | char32_t(b & 0x3F);
    }
    // These checks need the complete value: E0 80 80 gives 0, below the minimum 0x800, and ED A0
    // 80 gives the surrogate 0xD800.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    return Utf8Char{cp, bytes};
}

void appendCodePoint(QString &out, char32_t cp)
{
    if (cp > 0xFFFF) {
        out.append(QChar(QChar::highSurrogate(cp)));
        out.append(QChar(QChar::lowSurrogate(cp)));
    } else {
        out.append(QChar(char16_t(cp)));
    }
}

// The byte of "=XX" at index i, or -1.
int escapeAt(QStringView text, qsizetype i)
{
    // An escape needs three characters, so one cut off by the end of the text gives -1 before its
    // digits are read.
    if (i < 0 || i + 2 >= text.size() || text[i] != u'=')
        return -1;
    const int hi = HexDigits::digitValue(text[i + 1]);
    const int lo = HexDigits::digitValue(text[i + 2]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// The byte a character carries: its ANSI code, or -1 outside the code page.
int byteCarried(QChar c)
{
    // Real codes are 0 to 255, so -1 cannot be confused with one, and callers can reject it with
    // the same comparison that rejects ASCII.
    return Cp1252::canEncode(c) ? Cp1252::fromUnicode(c) : -1;
}

// 0-based index where decoding begins.
qsizetype firstIndex(qsizetype start)
{
    // Zero and negative positions count as 1, the beginning of the text.
    return start < 1 ? 0 : start - 1;
}

} // namespace

QString DecodificaQP(QStringView text, qsizetype start)
{
    const qsizetype from = firstIndex(start);
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        // Copying an "=" in the last position here guarantees that text[i + 1] exists in the tests
        // below.
        if (i < from || c != u'=' || i == text.size() - 1) {
            out.append(c);
            ++i;
            continue;
        }
        if (text[i + 1] == u'\n') {
            i += 2;
            continue;
        }
        if (text[i + 1] == u'\r') {
            // CR LF is skipped as a unit; otherwise its LF would stay in the output as a real line
            // break.
            i += (i + 2 < text.size() && text[i + 2] == u'\n') ? 3 : 2;
            continue;
        }
        const int b1 = escapeAt(text, i);
        if (b1 < 0) {
            out.append(c);
            ++i;
            continue;
        }
        if (b1 < 0x80) {
            out.append(QChar(char16_t(b1)));
            i += 3;
            continue;
        }
        // The k-th following byte is the escape 3 * k characters further on, so the escapes of one
        // sequence must be adjacent: "=C3=A9" gives é and moves on by 6.
        const auto seq = decodeUtf8(b1, [&](int k) { return escapeAt(text, i + 3 * k); });
        if (seq) {
            appendCodePoint(out, seq->codePoint);
            i += 3 * seq->bytes;
        } else {
            out.append(Cp1252::toUnicode(static_cast<unsigned char>(b1)));
            // Only the failed lead escape is consumed, so the next one gets its own chance to
            // begin a sequence.
            i += 3;
        }
    }
    return out;
}

QString DecodificaUTF8(QStringView text, qsizetype start)
{
    const qsizetype from = firstIndex(start);
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        const int b1 = byteCarried(c);
        // A value below 0x80 is either ASCII or the -1 of a character outside the code page; both
        // are copied. The last character is copied too, as no following byte is left to complete a
        // sequence.
        if (i < from || b1 < 0x80 || i == text.size() - 1) {
            out.append(c);
            ++i;
            continue;
        }
        // Here one character stands for one byte, so the step is k, not 3 * k: the characters with
        // codes C3 and A9 become the single character é.
        const auto seq = decodeUtf8(b1, [&](int k) {
            return i + k < text.size() ? byteCarried(text[i + k]) : -1;
        });
        if (seq) {
            appendCodePoint(out, seq->codePoint);
            i += seq->bytes;
        } else {
            out.append(c);
            ++i;
        }
    }
    return out;
}

namespace {

bool isQpPlain(QChar c)
{
    const char16_t u = c.unicode();
    // The ranges are spelled out because QChar's own letter test would also accept accented
    // letters, which have to be escaped.
    if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
        return true;
    return QStringView(u",.-;:_!?()/*+").contains(c);
}

void appendEscape(QString &out, unsigned value)
{
    out.append(u'=');
    out.append(HexByte(quint8(value)));
}

} // namespace

QString CodificaQP(QStringView text, qsizetype start)
{
    const qsizetype from = firstIndex(start);
    QString out;
    // Three characters per input character is exact for escaped ASCII; longer sequences, such as
    // the nine characters for a euro sign, may make the string grow.
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i < from || isQpPlain(c)) {
            out.append(c);
            continue;
        }
        char32_t u = c.unicode();
        // A surrogate pair is joined into one code point and its second half skipped, so it is
        // written as one four-byte sequence and not as two invalid three-byte ones.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            u = QChar::surrogateToUcs4(c, text[i + 1]);
            ++i;
        } else if (c.isSurrogate()) {
            // A lone surrogate has no UTF-8 form, so the replacement character is written in its
            // place, as =EF=BF=BD.
            u = QChar::ReplacementCharacter;
        }
        if (u < 0x80) {
            appendEscape(out, u);
        } else if (u < 0x800) {
            // The lead byte carries the top bits and each following byte six more: é, 0xE9, gives
            // 0xC0 | 3 and 0x80 | 0x29, that is =C3=A9.
            appendEscape(out, 0xC0 | (u >> 6));
            appendEscape(out, 0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            appendEscape(out, 0xE0 | (u >> 12));
            appendEscape(out, 0x80 | ((u >> 6) & 0x3F));
            appendEscape(out, 0x80 | (u & 0x3F));
        } else {
            appendEscape(out, 0xF0 | (u >> 18));
            appendEscape(out, 0x80 | ((u >> 12) & 0x3F));
            appendEscape(out, 0x80 | ((u >> 6) & 0x3F));
            appendEscape(out, 0x80 | (u & 0x3F));
        }
    }
    return out;
}

QString TogliControllo(QStringView text, qsizetype start)
{
    const qsizetype from = firstIndex(start);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // The test is made on single UTF-16 units, so both halves of a surrogate pair are above
        // the limit and are dropped together.
        if (i < from || (u >= 21 && u <= 126))
            out.append(text[i]);
    }
    return out;
}

// ---- byte buffers ------------------------------------------------------------

namespace {

void putByte(QByteArray &buffer, qsizetype index, int value)
{
    // The writers rely on this check and move their position themselves, so the final position
    // tells the space needed even when the buffer is too small.
    if (index >= 0 && index < buffer.size())
        buffer[index] = static_cast<char>(value);
}

// The indexes a reader covers: [first, last], clipped to the buffer.
std::pair<qsizetype, qsizetype> readRange(const QByteArray &buffer, int start, int count)
{
    const qsizetype first = std::max<qsizetype>(start, 0);
    // The end comes from the original start, not the clipped one: start -2 with count 5 covers
    // indexes 0 to 2. A count of 0, or a negative count on a buffer of fewer than two bytes, puts
    // last before first, and the readers' loops do not run.
    const qsizetype last = count < 0 ? buffer.size() - 2 : std::min<qsizetype>(qsizetype(start) + count, buffer.size()) - 1;
    return {first, last};
}

} // namespace

void StringaInUnicode(QStringView text, QByteArray &buffer, int &position)
{
    const QByteArray bytes = Cp1252::fromUnicode(text.toString());
    for (char b : bytes) {
        putByte(buffer, position, static_cast<unsigned char>(b));
        putByte(buffer, position + 1, 0);
        position += 2;
    }
    // The terminator is written even for an empty text, which therefore still moves the position
    // by 2.
    putByte(buffer, position, 0);
    putByte(buffer, position + 1, 0);
    position += 2;
}

void StringaInUTF16BE(QStringView text, QByteArray &buffer, int &position)
{
    const QByteArray bytes = Cp1252::fromUnicode(text.toString());
    for (char b : bytes) {
        putByte(buffer, position, 0);
        putByte(buffer, position + 1, static_cast<unsigned char>(b));
        position += 2;
    }
}

void StringaInByte(QStringView text, QByteArray &buffer, int &position)
{
    const QByteArray bytes = Cp1252::fromUnicode(text.toString());
    for (char b : bytes)
        putByte(buffer, position++, static_cast<unsigned char>(b));
    // The increment is part of the argument, so the position moves on whether or not putByte
    // stores the byte.
    putByte(buffer, position++, 0);
}

void NumeroInBCD(QStringView digits, QByteArray &buffer, int &position)
{
    QString s = digits.toString();
    // The filler makes the length even, so the loop below uses up every character; n digits take n
    // / 2 + 1 octets.
    s += s.size() % 2 == 1 ? QStringLiteral("F") : QStringLiteral("FF");
    for (qsizetype i = 0; i + 1 < s.size(); i += 2) {
        // digitValue is negative for a character that is no hex digit; raising it to 0 keeps the
        // shift below from spoiling the other half of the octet.
        const int first = std::max(HexDigits::digitValue(s[i]), 0);
        const int second = std::max(HexDigits::digitValue(s[i + 1]), 0);
        putByte(buffer, position++, second << 4 | first);
    }
}

namespace {

// The non-NUL bytes of a range read every `step` bytes, as Windows-1252 text.
QString bytesAsText(const QByteArray &buffer, int start, int count, int step)
{
    const auto [first, last] = readRange(buffer, start, count);
    QString out;
    // The range is counted in bytes whatever the step, so a count of 10 read with step 2 gives at
    // most 5 characters. A NUL is passed over and does not end the text.
    for (qsizetype i = first; i <= last; i += step) {
        if (buffer[i] != '\0')
            out.append(Cp1252::toUnicode(static_cast<unsigned char>(buffer[i])));
    }
    return out;
}

} // namespace

QString ByteInStringa(const QByteArray &buffer, int start, int count)
{
    return bytesAsText(buffer, start, count, 1);
}

QString UnicodeInStringa(const QByteArray &buffer, int start, int count)
{
    return bytesAsText(buffer, start, count, 2);
}

QString BCDInNumero(const QByteArray &buffer, int start, int count)
{
    const auto [first, last] = readRange(buffer, start, count);
    QString out;
    for (qsizetype i = first; i <= last; ++i) {
        const quint8 b = static_cast<quint8>(buffer[i]);
        // Swapping the halves undoes NumeroInBCD: 21 F3 becomes "12" and "3F", and removing the
        // filler leaves "123".
        out += Modulo1::ByteToHex2(quint8((b & 0x0F) << 4 | b >> 4));
    }
    out.remove(u'F');
    return out;
}

QString HexByte(quint8 value)
{
    return Modulo1::ByteToHex2(value);
}

} // namespace ModuloConv
