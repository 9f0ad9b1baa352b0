/*
 * Converts hexadecimal text to and from characters, bytes and bit text. Byte and UCS-2 readers go
 * through pairAt and pairValue, which accept either case and turn bad digits into a value instead
 * of an error; HexToBits takes the digits one by one. The writers share one upper-case digit
 * table. No state is kept between calls.
 */
#include "codecs/hex_codec.h"

#include "platform/cp1252.h"

namespace HexDigits {

int pairValue(QStringView pair)
{
    int value = 0;
    for (qsizetype i = 0; i < pair.size() && i < 2; ++i) {
        const int d = digitValue(pair[i]);
        // Stopping here leaves a good first digit unshifted, so "4G" is 4 and not 64.
        if (d < 0)
            break;
        value = value * 16 + d;
    }
    return value;
}

} // namespace HexDigits

namespace Modulo1 {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// Whole pairs only: a lone last digit is ignored.
qsizetype pairCount(QStringView hex)
{
    return hex.size() / 2;
}

int pairAt(QStringView hex, qsizetype index)
{
    return HexDigits::pairValue(hex.mid(2 * index, 2));
}

void appendHex16(QString &out, char16_t unit)
{
    out.append(QChar(kHexDigits[(unit >> 12) & 0xF]));
    out.append(QChar(kHexDigits[(unit >> 8) & 0xF]));
    out.append(QChar(kHexDigits[(unit >> 4) & 0xF]));
    out.append(QChar(kHexDigits[unit & 0xF]));
}

} // namespace

QString HexToText(QStringView hex)
{
    QString out;
    const qsizetype n = pairCount(hex);
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        out.append(Cp1252::toUnicode(static_cast<unsigned char>(pairAt(hex, i))));
    return out;
}

QString Ucs2HexToText(QStringView hex)
{
    const qsizetype units = hex.size() / 4;
    QString out;
    out.reserve(units);
    for (qsizetype k = 0; k < units; ++k) {
        // The high byte comes first and each pair is read apart, so a bad digit affects its own
        // byte only: "4G41" gives U+0441.
        const char16_t unit = char16_t(pairAt(hex, 2 * k) << 8 | pairAt(hex, 2 * k + 1));
        const QChar c(unit);
        if (c.isHighSurrogate() && k + 1 < units) {
            const char16_t next = char16_t(pairAt(hex, 2 * k + 2) << 8 | pairAt(hex, 2 * k + 3));
            if (QChar(next).isLowSurrogate()) {
                out.append(c);
                out.append(QChar(next));
                // The low half has been written with its partner; without this step the next pass
                // would add a U+FFFD for it.
                ++k;
            } else {
                // The following unit is not consumed and is decoded in the next pass: "D83D0041"
                // gives U+FFFD, then "A".
                out.append(QChar::ReplacementCharacter);
            }
        } else if (c.isSurrogate()) {
            // Reached by a low surrogate with no high one before it, or by a high one in the last
            // whole unit.
            out.append(QChar::ReplacementCharacter);
        } else {
            out.append(c);
        }
    }
    return out;
}

QString Ucs2HexToTextAfterFirst(QStringView hex)
{
    // With four digits or fewer there is no second unit, and the result is empty.
    return Ucs2HexToText(hex.size() > 4 ? hex.mid(4) : QStringView());
}

QString TextToUcs2Hex(QStringView text)
{
    QString out;
    out.reserve(text.size() * 4);
    for (QChar c : text)
        appendHex16(out, c.unicode());
    return out;
}

void HexToBytes(QStringView hex, QByteArray &bytes)
{
    const qsizetype n = pairCount(hex);
    // Replaces whatever the caller's array held. The loop fills n elements and leaves the last at
    // 0, so an empty text still gives one zero byte, and the number of pairs is size() - 1.
    bytes = QByteArray(n + 1, '\0');
    for (qsizetype i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(pairAt(hex, i));
}

void HexToBits(QStringView hex, QString &bits)
{
    bits.clear();
    bits.reserve(hex.size() * 4);
    for (QChar c : hex) {
        const int d = HexDigits::digitValue(c);
        // A bad digit still takes up four bits, which keeps the bits after it at their right
        // offsets.
        const int v = d < 0 ? 0 : d;
        for (int b = 3; b >= 0; --b)
            bits.append((v >> b) & 1 ? u'1' : u'0');
    }
}

QString BitsToHex(QStringView bits)
{
    QString out;
    const qsizetype groups = bits.size() / 4;
    out.reserve(groups);
    for (qsizetype g = 0; g < groups; ++g) {
        int v = 0;
        // Anything other than "1" counts as 0, so v stays within 0 to 15, the range of the digit
        // table.
        for (qsizetype j = 0; j < 4; ++j)
            v = v * 2 + (bits[4 * g + j] == u'1' ? 1 : 0);
        out.append(QChar(kHexDigits[v]));
    }
    return out;
}

QString ByteToHex2(quint8 value)
{
    // The two characters hold no defined value until both assignments below have run.
    QString out(2, Qt::Uninitialized);
    out[0] = QChar(kHexDigits[value >> 4]);
    out[1] = QChar(kHexDigits[value & 0xF]);
    return out;
}

QString TextToHex(QStringView text)
{
    const QByteArray bytes = Cp1252::fromUnicode(text.toString());
    QString out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes)
        out.append(ByteToHex2(static_cast<quint8>(b)));
    return out;
}

QString TextToHexSpaced(QStringView text)
{
    const QByteArray bytes = Cp1252::fromUnicode(text.toString());
    QString out;
    out.reserve(bytes.size() * 3);
    for (char b : bytes) {
        out.append(ByteToHex2(static_cast<quint8>(b)));
        out.append(u' ');
    }
    return out;
}

} // namespace Modulo1
