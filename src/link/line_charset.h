#pragma once
// The character set the phone's text travels in (AT+CSCS), as a state of
// the line that every command is written for. A phone answers the string
// fields of a command (a service centre, an operator's name, a phonebook
// name, a USSD text) in the set chosen last, and reads those it is sent
// in it: a command written for the GSM alphabet and sent under "UCS2"
// reads "002B0033..." for "+3...".
//
// Every command is written for the GSM alphabet, the phone's start state,
// except those sent while a WrittenIn scope declares another set (the
// phonebook's reads under "UCS2"). The engine asks, before it writes any
// command, which switch must go first (switchBefore) and sends it there,
// on the same path as the command, so that no caller can forget it: a way
// back to "GSM" owed by an operation that stopped under "UCS2" (Cancel, a
// silence, a lost link) is paid before the next command of any caller.
// A command whose switch went unanswered or was refused does not go out.
//
// What the line is in is known from the answers of the AT+CSCS= commands
// alone (answered): OK puts the line in the set named; a refusal, a
// silence, a Cancel or a lost link at it leaves the set unknown, and the
// next command switches again first.

#include "link/at_results.h"

#include <QString>
#include <QStringView>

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

// The switch that must go out before `command` for the line to be in the
// set the command is written for; none when it is in it already, or when
// the command does not depend on it (AT+CSCS itself, the data after a
// prompt, "+++").
std::optional<QString> switchBefore(QStringView command);

// `command` went out and ended with `reply`: an AT+CSCS= command sets what
// the line is known to be in (a command that never went out changes
// nothing).
void answered(QStringView command, const AtReply &reply);

// The line may not be in the GSM alphabet: the next command written for it
// switches back first.
bool gsmOwed();

void resetForTests();

} // namespace LineCharset
