#pragma once
// The characters the SMS decoder shows for GSM 7-bit codes.

#include <QChar>
#include <QString>
#include <QStringView>

namespace Modulo1 {

// Message text: the table the decoder reads its septets through
// (GsmAlphabetReversed, looked up by code), with the standard characters
// for codes 12 (ø) and 96 (¿). Codes 10 and 13 are both a line feed and
// code 27, the escape, reads as "€". Any code outside 0..127 gives "?".
QChar SmsTextAlphabet(int code);

// The characters a message text holds, as the user counts them: a
// character beyond U+FFFF (two UTF-16 units) is one.
int CharacterCount(QStringView text);

// Alphanumeric sender names: GsmAlphabet, as the program shows names read in
// the GSM character set elsewhere.
QString AddressCharacter(int code);

} // namespace Modulo1
