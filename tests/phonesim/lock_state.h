#pragma once
// What the simulated phone holds of its locks and codes (lock_commands.cpp),
// for tests that set a phone up or look at it afterwards.

#include <QByteArray>

namespace PhoneSim {

class Phone;

namespace LockState {
// The code "pin", "pin2", "puk", "phonecode" or "barringcode" as the phone
// holds it now.
QByteArray code(Phone &phone, const QByteArray &which);
void setCode(Phone &phone, const QByteArray &which, const QByteArray &code);
// The longest code the model's AT+CPWD=? list gives a facility; 0 if none.
int longestCode(Phone &phone, const QByteArray &facility);
// A facility's state; `classBit` 1, 2 or 4 for a barring, 0 otherwise.
bool isLocked(const Phone &phone, const QByteArray &facility, int classBit = 0);
void setLocked(Phone &phone, const QByteArray &facility, int classBit, bool locked);
// Wrong codes given in a row ("pin", "pin2").
int wrongAttempts(const Phone &phone, const QByteArray &which);
} // namespace LockState

} // namespace PhoneSim
