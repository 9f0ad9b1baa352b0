/*
 * Converts between Windows-1252 bytes and Unicode using one table for 0x80 to 0x9F and equal
 * values elsewhere. The reverse lookup lives in byteOf() alone, and fromUnicode(), canEncode() and
 * lacking() all rest on it, so they agree on which characters fit.
 */
#include "platform/cp1252.h"

#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace Cp1252 {

namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Gives the byte of a character, or -1 when it has none. The table index plus 0x80 is the byte:
// U+2122 stands at index 25 and gives 0x99. U+0080 is not in the table and gives -1.
int byteOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < int(kHigh.size()); ++i) {
        if (kHigh[i] == u)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

QChar toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHigh[byte - 0x80]);
    return QChar(char16_t(byte));
}

QString toUnicode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    // char may be signed; without the cast a byte such as 0x99 could be negative.
    for (char b : bytes)
        out.append(toUnicode(static_cast<unsigned char>(b)));
    return out;
}

QString utf8OrCp1252(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // later call. A lone final 0xE9 thus leads to the Windows-1252 reading.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return toUnicode(bytes);
}

unsigned char fromUnicode(QChar c)
{
    const int b = byteOf(c);
    return b < 0 ? '?' : static_cast<unsigned char>(b);
}

QByteArray fromUnicode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character the code page cannot hold: one "?".
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out.append('?');
            ++i;
            continue;
        }
        // Half of a surrogate pair standing alone also comes out as "?".
        out.append(static_cast<char>(fromUnicode(text[i])));
    }
    return out;
}

bool canEncode(QChar c)
{
    return byteOf(c) >= 0;
}

bool canEncode(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return byteOf(c) >= 0; });
}

QString lacking(QStringView text)
{
    QList<char32_t> found;
    // toUcs4() joins surrogate pairs first. The range is tested before QChar(c), which holds just
    // 16 bits.
    for (char32_t c : text.toUcs4())
        if ((c > 0xFFFF || !canEncode(QChar(c))) && !found.contains(c))
            found.append(c);
    return QString::fromUcs4(found.constData(), found.size());
}

} // namespace Cp1252
