#pragma once
// The GSM 7-bit alphabet of SMS user data and of names read in the GSM
// character set, with the program's own choices where it departs from
// GSM 03.38, and the septet packing of SMS user data.
//
// Packing goes through "bit text" (one "0" or "1" per bit), the form the SMS
// encoder and decoder build on: HexToBits / PadBitsToOctets / SeptetsToText
// unpack, PackSeptets packs. The resulting octets are exactly the GSM 03.38
// packing: septet k occupies bits 7k to 7k + 6 of the stream, counted from
// the least significant bit of the first octet.
//
// Escapes: code 27 reads as the euro sign in both tables. The program writes
// its three extension characters as two-character texts, "€e" (euro), "€/"
// (backslash) and "€=" (tilde), which pack as the standard escape pairs
// 27 101, 27 47 and 27 61; these codecs show received pairs as "€" followed
// by the second character (the SMS decoder turns them back).
//
// A character without an entry in GsmAlphabet (ø, ¿, "\", "^", "{", "}", "[",
// "]", "|", the Greek capitals, anything outside the alphabet) packs as "?"
// (code 63), so one character stays one septet and what follows is not
// shifted. The SMS composer refuses such texts before they get here.

#include <QChar>
#include <QString>
#include <QStringView>

#include <array>

namespace GsmTables {

// GSM 03.38 default alphabet, codes 0 to 127; code 27 (the escape) as 0x1B.
inline constexpr std::array<char16_t, 128> kDefaultAlphabet = {
    u'@', 0x00A3, u'$', 0x00A5, 0x00E8, 0x00E9, 0x00F9, 0x00EC,   //   0
    0x00F2, 0x00C7, u'\n', 0x00D8, 0x00F8, u'\r', 0x00C5, 0x00E5, //   8
    0x0394, u'_', 0x03A6, 0x0393, 0x039B, 0x03A9, 0x03A0, 0x03A8, //  16
    0x03A3, 0x0398, 0x039E, 0x001B, 0x00C6, 0x00E6, 0x00DF, 0x00C9, //  24
    u' ', u'!', u'"', u'#', 0x00A4, u'%', u'&', u'\'',             //  32
    u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',                //  40
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',                //  48
    u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',                //  56
    0x00A1, u'A', u'B', u'C', u'D', u'E', u'F', u'G',              //  64
    u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',                //  72
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W',                //  80
    u'X', u'Y', u'Z', 0x00C4, 0x00D6, 0x00D1, 0x00DC, 0x00A7,      //  88
    0x00BF, u'a', u'b', u'c', u'd', u'e', u'f', u'g',              //  96
    u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',                // 104
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w',                // 112
    u'x', u'y', u'z', 0x00E4, 0x00F6, 0x00F1, 0x00FC, 0x00E0,      // 120
};

struct Deviation { int code; char16_t shown; };

// Where GsmAlphabet departs from the default alphabet.
inline constexpr Deviation kAlphabetDeviations[] = {
    {12, 0x00D8}, {16, u'~'}, {18, 0x00DE}, {19, u'~'}, {20, u'~'}, {21, u'~'},
    {22, u'~'}, {23, u'~'}, {24, u'~'}, {25, u'~'}, {26, u'~'}, {27, 0x20AC}, {96, 0x00A8},
};

// Where GsmAlphabetReversed departs from it (by GSM code, not by index).
inline constexpr Deviation kReversedDeviations[] = {
    {12, 0x00D8}, {13, u'\n'}, {27, 0x20AC}, {96, u'~'},
};

// The 7-bit pattern of `code` read backwards.
constexpr int mirror7(int code)
{
    int r = 0;
    for (int b = 0; b < 7; ++b)
        r |= ((code >> b) & 1) << (6 - b);
    return r;
}

constexpr std::array<QChar, 129> makeAlphabet()
{
    std::array<QChar, 129> t{};
    for (int i = 0; i < 128; ++i)
        t[i] = QChar(kDefaultAlphabet[i]);
    for (const Deviation &d : kAlphabetDeviations)
        t[d.code] = QChar(d.shown);
    t[128] = QChar(u'\0');
    return t;
}

constexpr std::array<QChar, 128> makeReversed()
{
    std::array<QChar, 128> byCode{};
    for (int i = 0; i < 128; ++i)
        byCode[i] = QChar(kDefaultAlphabet[i]);
    for (const Deviation &d : kReversedDeviations)
        byCode[d.code] = QChar(d.shown);
    std::array<QChar, 128> t{};
    for (int i = 0; i < 128; ++i)
        t[i] = byCode[mirror7(i)];
    return t;
}

} // namespace GsmTables

namespace Modulo1 {

// GSM code -> character shown (0 to 127; entry 128 is never filled: NUL).
inline std::array<QChar, 129> GsmAlphabet = GsmTables::makeAlphabet();
// Entry i: the character of the GSM code whose 7-bit pattern is i read
// backwards (entry 1 is code 64, entry 108 code 27). Read by the SMS decoder,
// which works on bit-mirrored octets (SeptetUnpackStep).
inline std::array<QChar, 128> GsmAlphabetReversed = GsmTables::makeReversed();

// Fill GsmAlphabet 0 to 127, then GsmAlphabetReversed. Run by the start-up
// table builder; also the reset of both tables for tests.
void InitGsmAlphabet();
void InitGsmAlphabetReversed();

// The GSM code of a character: its first entry in GsmAlphabet 0 to 127
// (case-sensitive), or -1 when it has none. "~" is 16, Ø 11, "€" 27.
int GsmAlphabetIndex(QChar c);

// 2 to the n, n from 0 to 7 (0 for any other n).
quint8 PowerOfTwo(int n);
// Mirrors a byte: bit i moves to bit 7 - i.
void SeptetUnpackStep(quint8 &value);

// Appends 8 - (L mod 8) zeros, then reverses the bits of every octet group
// that begins within the first L bits, dropping the rest.
void PadBitsToOctets(QString &bits);
// Reverses the bits inside each group of 7 from the left (a short last
// group is reversed as it is).
void ReverseSeptetBits(QString &bits);
// Bit text in transmission order (least significant bit first) -> text
// through GsmAlphabet; every CR is followed by an added LF. The text can end
// in one extra character built from fill bits: callers keep as many
// characters as the user-data length gives.
void SeptetsToText(QString &bits);
// A character's GSM code as 7 bits, most significant first ("?" for a
// character without an entry).
QString CharToSeptetBits(QChar c);
// Packs a text as GSM 7-bit user data, in hex; with the length flag the hex
// starts with the number of characters (the user-data length of a single
// SMS; counts above 255 write their low byte).
QString PackSeptets(QStringView text, bool lengthFlag);

// A text whose characters carry GSM codes (as their ANSI codes) -> the
// characters shown; codes above 128 are dropped, 128 gives NUL. No escape
// handling.
QString GsmToText(QStringView text);

} // namespace Modulo1
