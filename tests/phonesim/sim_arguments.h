#pragma once
// Small readers of command arguments, and writers of reply fields, that the
// command sets share.

#include <QByteArray>

#include <optional>

namespace PhoneSim {

// The value of one hex digit (either case), -1 for any other character.
int hexDigit(char c);
// A decimal number, blanks around it allowed; nullopt for anything else.
std::optional<int> toNumber(const QByteArray &text);
// `text` in double quotes, as a reply gives a string field.
QByteArray quoted(const QByteArray &text);
// The 16-bit big-endian number at `at` (a length or value of an OBEX packet).
int bigEndian16At(const QByteArray &bytes, qsizetype at);
// Appends the low 16 bits of `value`, high byte first.
void appendBigEndian16(QByteArray &bytes, qsizetype value);

} // namespace PhoneSim
