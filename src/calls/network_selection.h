#pragma once
// The commands of the network selection panel: registering by hand on a
// network, and writing or emptying a position of the SIM's preferred list.
// Codes come from the phone's lists and from the operator cache file on
// disk, so a code goes into a command only when it is five digits.

#include <QString>

namespace NetworkSelection {

// Five digits: the numeric operator code of the lists.
bool IsOperatorCode(const QString &code);

// "AT+COPS=1,2,<code>" (6 s): manual registration on that network. The
// phone's answer is not looked at. Nothing is sent for a code that is not
// an operator code.
void SelectOperator(const QString &code);

// "AT^SPLW=<position>" (6 s, empty the position) or
// "AT^SPLW=<position>,<code>" (write the operator there). True only when
// the phone answered OK. Nothing is sent (false) for a position outside 1
// to 20 or a code that is not an operator code.
bool WritePreferredOperator(int position, const QString &code = QString());

} // namespace NetworkSelection
