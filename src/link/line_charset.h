#pragma once
// The character set the phone's text travels in (AT+CSCS), as a state of
// the line that every command is written for. A phone answers the string
// fields of a command (a service centre, an operator's name, a phonebook
// name, a USSD text) in the set chosen last, and reads those it is sent
// in it: a command written for the GSM alphabet and sent under "UCS2"
// reads "002B0033..." for "+3...".
//
// Every command is written for the GSM alphabet, except those sent while a
// WrittenIn scope declares another set (the phonebook's reads under
// "UCS2"). The engine asks, before it writes any command, what must go
// first (prepare) and sends it there, on the same path as the command, so
// that no caller can forget it: a way back owed by an operation that
// stopped under "UCS2" (Cancel, a silence, a lost link) is paid before the
// next command of any caller.
//
// What the line is in is learned from the phone, never assumed: from the
// answers of AT+CSCS= (OK puts the line in the set named; a silence, a
// Cancel or a lost link at it leaves the set unknown, and the next command
// switches again first) and of the question AT+CSCS? ("+CSCS: "UCS2"").
// At connect the program puts the phone in "GSM" (LearnAtConnect, then the
// connect's own switch): whatever set another program, or a session cut
// during a read under "UCS2", left it in, it is known before the first
// command that carries text. A phone that refuses "GSM" there is asked
// which set it is in, and keeps that set for the connection: the commands
// written for GSM go out in it, nothing tries "GSM" again, the status
// polls go on, and the user is told once that names and numbers may come
// out changed.
//   A switch the phone refuses later (on a line that took it before) is
// asked about at once (AT+CSCS?): the command it was for is not sent (its
// reply is marked notSent; the operation stops and says why), and the
// switch is not sent again before the user's next operation (the next wait
// window shown): the status timer never repeats it.

#include "link/at_results.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace LineCharset {

enum class Set { Gsm, Ucs2 };

// While one lives, the commands sent carry their text in `set`, and read
// the phone's in it (the innermost scope counts).
class WrittenIn
{
public:
    explicit WrittenIn(Set set);
    ~WrittenIn();
    WrittenIn(const WrittenIn &) = delete;
    WrittenIn &operator=(const WrittenIn &) = delete;

private:
    Set outer_;
};

// The command that selects `set`: AT+CSCS="GSM" or AT+CSCS="UCS2".
QString switchCommand(Set set);
// The question of the set the phone is in now.
inline constexpr QStringView Question = u"AT+CSCS?";

// One line sent through the engine on the command's path, and its reply
// (the switch before a command, the question after a refusal).
using SendLine = std::function<AtReply(const QString &line)>;

// The switch that must go out before `command` for the line to be in the
// set the command goes out in (the one it is written for, or the set a
// phone that refuses "GSM" keeps); none when it is in it already, when
// the phone keeps a set it does not name, or when the command does not
// depend on it (AT+CSCS itself, the data after a prompt, "+++").
std::optional<QString> switchBefore(QStringView command);

// Puts the line in the set `command` is written for, through `send`.
// Nullopt when the command may go out now; else the reply it ends with,
// not sent (notSent): the switch went unanswered (its outcome), or the
// phone refused it now or earlier in this operation (Refused).
std::optional<AtReply> prepare(QStringView command, const SendLine &send);

// `command` went out and ended with `reply`: an AT+CSCS= command sets what
// the line is known to be in, and one refused is asked about through
// `send`; the question's answer names the set (a command that never went
// out changes nothing).
void answered(QStringView command, const AtReply &reply, const SendLine &send);

// At connect: nothing is known of the line's set; the next switch to
// "GSM" tells it. Refused, the phone is asked which set it is in, and
// keeps it for the connection (the user is told once).
void LearnAtConnect();

// The line may not be in the set the commands written for GSM go out in,
// and the way back may be sent now (not refused in this operation).
bool gsmOwed();
// That way back: the switch, when gsmOwed.
std::optional<QString> wayBack();

void resetForTests();

} // namespace LineCharset
