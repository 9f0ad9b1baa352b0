#pragma once
// The nine locks of the phone (keypad, phone-to-SIM, SIM PIN, fixed
// dialling and five call barrings per service class) and the services that
// read and change them with AT+CLCK and AT+CPWD.
//
// Codes pass through these services to the phone only: they are never
// kept, and the debug log writes them as "****".

#include <array>

#include <QString>
#include <QStringList>

// Rows 0 to 8: CS, PS, SC, FD, AO, OI, OX, AI, IR.
inline constexpr int LockRows = 9;
// The state of each row per class index (0 voice, 1 fax, 2 data): 1 active.
// Rows 0 to 3 use class index 0 only.
inline std::array<std::array<quint8, 3>, LockRows> LockStates{};
// The last QueryLocks had no failed query.
inline bool LocksLoaded = false;

namespace Modulo1 {

// The AT facility code of a row ("CS" .. "IR"); empty outside 0..8.
QString LockFacility(int row);
// The row's name in the chosen language (texts 348 to 356).
QString LockName(int row);
// The service-class names by class index, each ending with a blank
// (texts 357 "Voice ", 358 "Fax ", 359 "Data ").
QString ServiceClassName(int classIndex);

// Passed as the password to SetLock: no code is sent (the keypad lock).
extern const QString NoLockPassword;
// SetLock's class for "no class".
inline constexpr quint8 NoLockClass = 255;

// Reads every row's state into LockStates behind the wait window (text
// 384) and sets LocksLoaded when no query failed. An error to the
// phone-to-SIM query reads as "not locked" and is no failure. A question
// left unanswered (Cancel, silence, a lost link) ends the read, and the
// user is told.
void QueryLocks();
// AT+CLCK="<fac>",<mode>[,<code>[,<class>]]; true on OK, and then
// LockStates (row, class index 0, or the class's index) holds the mode.
// An answer lost (silence, a lost link) is told at once as a change whose
// outcome is not known (LostAnswers::AnyUnknown() then holds), and the
// lock states are to be read again.
bool SetLock(int row, int mode, const QString &password, quint8 lockClass = NoLockClass);
// AT+CPWD="<fac>",<old>,<new>; true on OK. Changes no table.
bool ChangePassword(int row, const QString &oldCode, const QString &newCode);

// A code the dialogs may send for `row`: 1 to N ASCII digits, N being the
// length the phone reported for the row (LockCodeLengths), or 16 when it
// reported none. Anything else (signs, blanks, commas, exponents) could
// change the command's fields and is refused.
bool IsValidLockCode(int row, const QString &code);
// The longest code a row's boxes take: the reported length, 0 for none.
int LockCodeLength(int row);

// The barrings' class states from an AT+CLCK=<fac>,2 reply, by class
// index (0 voice, 1 fax, 2 data), read by fields: each line
// "+CLCK: <status>[,<class>]" with status 1 makes the classes of its mask
// active ("+CLCK: 1,7" all three, "+CLCK: 1,1" voice; a line without a
// class all three; the data services 16 to 128 count as data); a class
// no line names active is not active.
std::array<quint8, 3> ParseBarringReply(const QString &reply);
// The state of a lock without classes (keypad, phone-to-SIM, SIM PIN,
// fixed dialling) from its "+CLCK: <status>[,<class>]" reply: 1 when the
// first line's status is 1, else 0.
quint8 ParseLockReply(const QString &reply);

} // namespace Modulo1

namespace LockServices {
// The loaded-flag clearer and the clearing of the states on connecting.
void install();
// Tests: every state back to 0, LocksLoaded clear.
void resetForTests();
} // namespace LockServices
