#pragma once
// The user's own country, as the phone-number library names it ("IT"),
// from the home prefix of the settings (HomePrefix, "+39" or "0039"). A
// number written without a country code is read as a number of that
// country where a rule needs its country: whether it is complete, and
// whether it is the same line as another.

#include <QString>

namespace Modulo1 {

// The library's region code of HomePrefix; empty when no prefix is set or
// the library knows no country of that code.
QString HomeRegion();

} // namespace Modulo1
