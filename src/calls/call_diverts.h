#pragma once
// Call forwarding: the phone's divert settings per reason (0 always, 1 if
// busy, 2 if no answer, 3 if not available) and per service-class slot
// (0 voice, 1 fax, 2 data), read and written with AT+CCFC.

#include <array>

#include <QString>

struct DivertRecord {
    std::array<quint8, 3> Stato{};  // 1 active
    std::array<QString, 3> Numero;  // the divert-to number; empty for none
    std::array<quint8, 3> Attesa{}; // the no-reply time in seconds (reason 2)
};

inline std::array<DivertRecord, 4> CallDiverts{};
// The last full read had every query answered.
inline bool DivertsLoaded = false;

namespace Modulo1 {

// The modes SetCallDivert applies.
enum DivertMode : quint8 { DivertDisable = 0, DivertRegister = 3, DivertErase = 4 };

// Queries the four reasons behind the wait window (text 456). A refused or
// unanswered query keeps its reason's record and leaves DivertsLoaded
// clear; after a refusal the others are still read, after Cancel, silence
// or a lost link none is, and the user is told.
void ReadCallDiverts();
// Fills reason's record from the reply to "AT+CCFC=<reason>,2", read by
// fields: each line "+CCFC: <status>,<class>[,<number>,<type>[,<subaddr>,
// <satype>[,<time>]]]" gives its status and number to every slot its
// class mask names (1 voice, 4 fax, 2 and 16 to 128 data; 7 all three),
// and for reason 2 its no-reply time when it has a number. A slot no line
// names is inactive with an empty number ("+CCFC: 0,7" leaves all three
// so); its no-reply time stays.
void ParseCallDivertReply(int reason, const QString &reply);
// Registers (3), disables (0) or erases (4) the divert of one slot of a
// reason behind the wait window (text 462), registering the reason's other
// slots again where the phone's command acted on all of them. True only
// when every command was accepted; on any failure DivertsLoaded is cleared
// so that the pages read the phone again. Another mode sends nothing and
// returns false.
bool SetCallDivert(int reason, int mode, int slot, const QString &number, int time);
// Tells the user why the last SetCallDivert returned false: the phone
// refused (text 463, as an error); or the user's Cancel stopped it, after
// which the diverts are read again before they are shown: a command whose
// wait was cancelled has an unknown outcome and was told so already, a
// Cancel between two commands is told here (text 893).
void TellDivertNotSet();
// 145 for a number beginning with "+", 129 for another, 0 for "".
quint8 NumberTypeOf(const QString &number);
// The <class> value of a slot: voice 1, fax 4, data 2.
quint8 DivertClassBits(int slot);
// A divert-to number the phone may be given: an optional "+" and 1 to 40
// of the characters 0-9, "*", "#" (nothing that could end or extend the
// command).
bool IsDivertNumber(const QString &number);

} // namespace Modulo1

namespace CallDivertServices {
// The loaded-flag clearer.
void install();
// Tests: the table emptied, DivertsLoaded clear.
void resetForTests();
} // namespace CallDivertServices
