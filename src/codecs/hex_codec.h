#pragma once
// Hexadecimal text as the phone exchanges it: objects of AT^SBNR/AT^SBNW,
// phonebook names in UCS-2, SMS PDUs, and the logged form of framed packets.
// Hexadecimal the program writes is upper case, two digits per byte; "ANSI"
// characters are Windows-1252 (platform/cp1252.h).
//
// Defined behaviour for bad input (the codecs never fail):
// - a pair that is not valid hexadecimal reads as the value of its leading
//   hex digits ("4G" is 4, "G4" and "  " are 0);
// - a hex text of odd length: the last lone digit is ignored;
// - an incomplete last UCS-2 unit (fewer than 4 digits) is ignored.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace HexDigits {

// The value of one hex digit (either case), -1 for any other character.
// Inline: decoders call it for every digit of a PDU.
inline int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}
// The value of a pair read as its leading hex digits (0 when there are none).
int pairValue(QStringView pair);

} // namespace HexDigits

namespace Modulo1 {

// One character per pair: the ANSI character of the pair's value.
QString HexToText(QStringView hex);

// UCS-2 big-endian, four digits per character. Every 16-bit unit decodes to
// its own character, the whole unit and not its low byte alone, so Greek
// or Cyrillic names survive and a name written back with TextToUcs2Hex
// gives the same digits; a surrogate pair decodes to the full character
// it encodes, a lone surrogate to U+FFFD.
QString Ucs2HexToText(QStringView hex);
// The same from the second unit on (the first unit is skipped).
QString Ucs2HexToTextAfterFirst(QStringView hex);
// The writer that matches Ucs2HexToText: four upper-case digits per UTF-16
// unit (characters above U+FFFF as their surrogate pair).
QString TextToUcs2Hex(QStringView text);

// The pairs' values from the left, and one trailing element 0 more than there
// are pairs ("0102" gives 01 02 00). Writers of files leave that element out.
void HexToBytes(QStringView hex, QByteArray &bytes);

// Bit text: one "0" or "1" per bit. Each hex digit becomes four bits, most
// significant first; a character that is no hex digit gives "0000".
void HexToBits(QStringView hex, QString &bits);
// One hex digit per whole group of four bits, most significant first; a final
// group of fewer than four bits is dropped.
QString BitsToHex(QStringView bits);

// Two upper-case digits, with a leading "0" below 16.
QString ByteToHex2(quint8 value);
// Two digits per character: its ANSI code.
QString TextToHex(QStringView text);
// Two digits and one blank per character ("41 54 " for "AT").
QString TextToHexSpaced(QStringView text);

} // namespace Modulo1
