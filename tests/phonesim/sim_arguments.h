#pragma once
// Small readers of command arguments that the command sets share.

#include <QByteArray>

#include <optional>

namespace PhoneSim {

// The value of one hex digit (either case), -1 for any other character.
int hexDigit(char c);
// A decimal number, blanks around it allowed; nullopt for anything else.
std::optional<int> toNumber(const QByteArray &text);

} // namespace PhoneSim
