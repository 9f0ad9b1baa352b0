#pragma once
// Names in the GSM character set (phonebook entries and call lists under
// AT+CSCS="GSM"), read and written with the standard GSM 03.38 default
// alphabet and its extension table, so that a name read and written back
// leaves the phone holding the same codes.
//
// This is not the SMS alphabet of gsm_codec.h: that one keeps the
// program's own choices for message texts (code 12 shown as Ø, the Greek
// capitals as "~", code 27 as "€"). Here code 12 is ø, codes 16 and 18 to
// 26 are the Greek capitals Δ Φ Γ Λ Ω Π Ψ Σ Θ Ξ, code 96 is ¿, and the
// escape (27) followed by a code gives the characters of the extension
// table: € [ ] { } \ ^ ~ |.
//
// A name as the phone sends it is a text of GSM codes, one character per
// code (the code as the character's value, 0 to 127), as the link hands
// the received bytes over.

#include <QChar>
#include <QString>
#include <QStringView>

#include <array>

namespace GsmNames {

inline constexpr int Escape = 27;

// Extension table: the code after the escape and the character it gives.
struct Extension { int code; char16_t shown; };
inline constexpr std::array<Extension, 9> kExtensions = {{
    {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'}, {0x3C, u'['},
    {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {0x65, 0x20AC},
}};

// The GSM codes of one character: none (the alphabet cannot hold it), one
// (the default alphabet) or two (the escape, then the extension code).
struct Codes {
    int count = 0;
    std::array<int, 2> code{};
};
Codes codesOf(QChar c);

// The character of a default-alphabet code 0 to 127 (27 is the escape
// itself, U+001B); U+FFFD for any other value.
QChar charOf(int code);

// Every character has codes.
bool holds(QStringView text);

// A name sent as GSM codes -> its characters. An escape followed by a code
// that the extension table lacks reads as that code's own character (GSM
// 03.38); an escape at the very end reads as nothing. A character above
// code 127 (no GSM code) is kept as the character it is.
QString decode(QStringView codes);

} // namespace GsmNames
