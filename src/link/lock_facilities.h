#pragma once
// The longest password each lock facility of the phone accepts, as its
// AT+CPWD=? reply lists them; the lock and password-change dialogs size
// their entry boxes by it.

#include <array>

#include <QString>

// Slots: 0 "P2", 1 "PS", 2 "SC", 4 "AO", 5 "OI", 6 "OX", 7 "AI", 8 "IR",
// 9 "AB", 10 "AG", 11 "AC" (slot 3 has no facility).
inline std::array<quint8, 12> LockCodeLengths{};

namespace Modulo1 {

// Reads every quoted facility followed by a comma and a number from an
// AT+CPWD=? reply ("+CPWD: ("P2",8),("SC",8),...") into LockCodeLengths;
// other facilities and unreadable entries are skipped.
void ParseLockFacilities(const QString &reply);

} // namespace Modulo1

namespace LockFacilitiesState {
// Tests: every length back to 0.
void resetForTests();
} // namespace LockFacilitiesState
