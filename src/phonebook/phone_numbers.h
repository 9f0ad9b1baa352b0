#pragma once
// Phone numbers in their several written forms: international with "+" and
// a country code, national with a trunk "0", with or without the user's
// own prefix (HomePrefix, "+39" unless the user changed it). The rules are
// the Italian numbering the program was made for: mobile numbers begin
// with "3", and the ranges 0300-0309 and 0341-0346 keep their trunk "0".
//
// Texts are compared exactly and case-sensitively; "blanks" are code 32.

#include <QString>

namespace Modulo1 {

// The comparison form: blanks trimmed, HomePrefix removed from the front,
// then a leading "0" removed unless the next three characters lie between
// "300" and "309" or "341" and "346" (in text order).
QString NormalizeNumber(const QString &number);

// a and b are the same number. Callers pass the number they look for as
// a and the stored one as b (one rule works in that direction only):
//   a == b; a international ("+" and a two-digit code) without its first
//   three characters equals b; the same against a national b without its
//   "0"; a national a without its "0" against an international b without
//   its first three characters; equal comparison forms. Nothing left
//   after the code or the "0", and an empty comparison form, match
//   nothing (identical texts stay the same number).
bool SameNumber(const QString &a, const QString &b);

// The number rewritten in the international form (the "normalise all
// numbers" command): mobile numbers and numbers of at least 7 digits get
// the prefix (HomePrefix, or nothing when noPrefix), national mobile
// numbers lose their trunk "0", the 0300-0319, 0341-0346 and 0390-0399
// numbers and everything else (short, already international) come back
// exactly as passed, blanks included.
QString ToInternationalNumber(const QString &number, bool noPrefix);

// The number may be stored or dialled: not empty; after one leading "+",
// at most 20 characters, each a digit, "*" or "#" (a lone "+" is valid).
bool IsValidPhoneNumber(const QString &number);

// The longest number a phone dials: 20 digits, after a "+" when it has one
// (the length of `number` as written that takes).
inline constexpr int LongestDialledDigits = 20;
inline int LongestNumberAsWritten(const QString &number)
{
    return LongestDialledDigits + (number.startsWith(u'+') ? 1 : 0);
}

// The phone's pause and wait, as a handset stores them in a number ("P"
// and "W"; "p" and "w" are taken too, and the cleaning writes the one
// form). A number goes to the phone as phonebook/numbers_for_phone.h
// cleans it.
inline constexpr QChar PhonePause = u'P';
inline constexpr QChar PhoneWait = u'W';

} // namespace Modulo1
