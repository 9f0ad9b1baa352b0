#pragma once
// What the phone-number library says of a number as the phone dials it
// (digits, with "+" or "00" in front when it carries its country code):
// whether it knows it as a number someone has, and whether its length can
// be one's. The rules that tell a number from what only looks like one (a
// code of capitals, a date, an address's house number) ask it here, so
// that they decide alike.

#include <QString>

namespace Modulo1 {

// A valid number: with its country code, of that country; without one, of
// the user's own country (HomeRegion) or, read with its first digits as the
// country code ("18003569377": +1 800 356 9377), of that one.
bool KnownToTheLibrary(const QString &digits);

// A valid number of the user's own country, written without its country
// code; false with no home country.
bool ValidAtHome(const QString &digits);

// The number can be one by its length: with its country code, a length a
// number of that country has; without one, of the user's own country. With
// no home country a national number of 3 to 15 digits can be (the longest
// a number has without its country code, its national prefix included).
bool CanBeANumber(const QString &digits);

// The number calls someone as far as the library can tell: it can be a
// number (CanBeANumber), or it is a short number of the user's own country
// ("112", "113"). "+1800", "0800" in France and "800" in Italy call nobody:
// stubs of a number.
bool CallsSomeone(const QString &digits);

} // namespace Modulo1
