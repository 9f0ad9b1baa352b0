#pragma once
// The suffix characters that code a caller group in a phonebook name.
//
// The phone keeps an entry's caller group as one character appended to its
// name: nothing for group 0, "!" for group 1 (the VIP group), then "¡",
// "¨", "£", "$", "¥", "¤" and "%" for groups 2 to 8. These are the
// `Suffisso` codes (Windows-1252) of the caller-group records that the
// address book keeps (CallerGroups, set up by its InitGroupNames); the
// codes never change at run time, so the phonebook reads them from here.
// When the address book's CallerGroups table lands, GroupSuffixCode reads
// it instead, and nothing else changes.

#include <QChar>
#include <QString>

#include <array>

constexpr int CallerGroupCount = 9;

inline constexpr std::array<quint8, CallerGroupCount> DefaultGroupSuffixes = {0, 33, 161, 168, 163, 36, 165, 164, 37};

// On the phone each suffix is a GSM code: "!" 33, "¡" 64, "¨" 96, "£" 1,
// "$" 2, "¥" 3, "¤" 36, "%" 37. Code 96 is "¿" in the GSM alphabet (and
// U+00BF in UCS-2), so group 3's mark reads back as "¿"; the writers send
// the program's "¨" as that code.
inline constexpr char16_t PhoneGroup3Mark = 0x00BF;
inline constexpr char16_t ProgramGroup3Mark = 0x00A8;

namespace Modulo1 {

// The Windows-1252 code of group g's suffix (0 for group 0 and for a group
// outside 0 to 8).
quint8 GroupSuffixCode(int group);
// The suffix as a character; a NUL character for group 0.
QChar GroupSuffixChar(int group);
// The name as the phone holds it: followed by the group's suffix, or as it
// is for group 0 (and a group outside 0 to 8).
QString NameWithGroupSuffix(const QString &name, int group);

} // namespace Modulo1
