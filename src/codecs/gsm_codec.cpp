/*
 * Turns text into packed 7-bit user data and back, with a string of "0" and "1" characters as the
 * working form in between. Packing looks up a code for each character, writes the codes as bits,
 * mirrors every group of 7, then pads and mirrors every group of 8 before the result becomes hex.
 * Unpacking reads groups of 7 with the lowest bit first. The lookups share the table GsmAlphabet,
 * which InitGsmAlphabet refills together with its bit-mirrored counterpart.
 */
#include "codecs/gsm_codec.h"

#include "codecs/conversions.h"
#include "codecs/hex_codec.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <vector>

namespace Modulo1 {

namespace {

constexpr int kUnknownCode = 63; // "?"

// The GSM codes of a text, one per character; a character above U+FFFF (a
// surrogate pair) is one character too.
std::vector<int> septetCodes(QStringView text)
{
    std::vector<int> codes;
    codes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Without this test each half of a pair would give its own "?", two septets for one
        // character. A lone surrogate falls through to the lookup, finds no entry and gives one
        // "?".
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codes.push_back(kUnknownCode);
            ++i;
            continue;
        }
        const int code = GsmAlphabetIndex(c);
        codes.push_back(code < 0 ? kUnknownCode : code);
    }
    return codes;
}

void appendBits(QString &bits, int value, int width)
{
    for (int b = width - 1; b >= 0; --b)
        bits.append((value >> b) & 1 ? u'1' : u'0');
}

} // namespace

void InitGsmAlphabet()
{
    GsmAlphabet = GsmTables::makeAlphabet();
    InitGsmAlphabetReversed();
}

void InitGsmAlphabetReversed()
{
    GsmAlphabetReversed = GsmTables::makeReversed();
}

int GsmAlphabetIndex(QChar c)
{
    // The table has 129 entries; stopping before entry 128 keeps its NUL from being returned as a
    // code that does not fit in 7 bits.
    const auto end = GsmAlphabet.begin() + 128;
    const auto it = std::find(GsmAlphabet.begin(), end, c);
    return it == end ? -1 : int(it - GsmAlphabet.begin());
}

quint8 PowerOfTwo(int n)
{
    return n >= 0 && n <= 7 ? quint8(1u << n) : quint8(0);
}

void SeptetUnpackStep(quint8 &value)
{
    quint8 mirrored = 0;
    for (int b = 0; b < 8; ++b) {
        if (value & PowerOfTwo(b))
            mirrored |= PowerOfTwo(7 - b);
    }
    value = mirrored;
}

void PadBitsToOctets(QString &bits)
{
    const qsizetype length = bits.size();
    const qsizetype groups = (length + 7) / 8; // groups that begin within the text
    // For 14 bits, 2 zeros complete the second group. For 16 bits a whole group of 8 zeros is
    // added, but groups stays 2, so it is never read.
    bits.append(QString(8 - length % 8, u'0'));
    QString out;
    out.reserve(groups * 8);
    for (qsizetype g = 0; g < groups; ++g) {
        for (qsizetype j = 7; j >= 0; --j)
            out.append(bits[8 * g + j]);
    }
    bits = out;
}

void ReverseSeptetBits(QString &bits)
{
    for (qsizetype from = 0; from < bits.size(); from += 7) {
        const qsizetype to = std::min(from + 7, bits.size());
        std::reverse(bits.begin() + from, bits.begin() + to);
    }
}

void SeptetsToText(QString &bits)
{
    QString text;
    text.reserve(bits.size() / 7 + 8);
    for (qsizetype from = 0; from < bits.size(); from += 7) {
        // The leftmost bit weighs 1 and the seventh 64, so "1000001" is 65, "A". Missing bits of a
        // short last group count as 0.
        int code = 0;
        for (int j = 0; j < 7 && from + j < bits.size(); ++j) {
            if (bits[from + j] == u'1')
                code += PowerOfTwo(j);
        }
        const QChar c = GsmAlphabet[code];
        text.append(c);
        if (c == u'\r')
            text.append(u'\n');
    }
    bits = text;
}

QString CharToSeptetBits(QChar c)
{
    const int code = GsmAlphabetIndex(c);
    QString bits;
    appendBits(bits, code < 0 ? kUnknownCode : code, 7);
    return bits;
}

QString PackSeptets(QStringView text, bool lengthFlag)
{
    const std::vector<int> codes = septetCodes(text);
    QString result;
    if (lengthFlag)
        result = ModuloConv::HexByte(quint8(codes.size() & 0xFF));
    QString bits;
    bits.reserve(qsizetype(codes.size()) * 7 + 8);
    for (int code : codes)
        appendBits(bits, code, 7);
    // The codes were written highest bit first, so each septet is turned before the octets are
    // formed. "ab" (97, 98) becomes "10000110100011", is padded with "00", and its mirrored octets
    // give 6131.
    ReverseSeptetBits(bits);
    PadBitsToOctets(bits);
    result += BitsToHex(bits);
    return result;
}

QString GsmToText(QStringView text)
{
    const QByteArray codes = Cp1252::fromUnicode(text.toString());
    QString out;
    out.reserve(codes.size());
    for (char b : codes) {
        // Where char is signed, a byte above 127 would be negative, pass the test below and index
        // before the table.
        const int code = static_cast<unsigned char>(b);
        if (code <= 128)
            out.append(GsmAlphabet[code]);
    }
    return out;
}

} // namespace Modulo1
