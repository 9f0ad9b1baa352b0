#pragma once
// Placing a voice call from the PC and following it, and the credit query:
// the parts of the main window's call commands (calls/ui/
// frm_main_voice_call.cpp) that need no window.
//
// While a call is followed, `Dialling` puts the AT engine into its dial
// mode (link/at_engine.h): on the serial link a bare OK, or the last second
// of a wait, ends the wait as "--OK" CR LF, and the receive path keeps the
// call progress (BUSY, NO DIALTONE, ERROR) in LastResult; over the bridge
// socket the engine waits past the bare OK that accepts the dial command
// and answers a call-progress word with its text (800 to 803).

#include <QString>

namespace VoiceCall {

// The monitor's interval in milliseconds (2000; tests shorten it).
int MonitorIntervalMs();
void setMonitorIntervalForTests(int ms);

// A number the phone can dial: an optional "+", then 1 to 40 of the digits,
// "*", "#" and the pause and wait marks "p" and "w". Anything else (a
// blank, ";", a line break) could end the dial command early or add
// commands to it, and is not dialled.
bool IsDialable(const QString &number);
// "ATD " + number + ";": a voice call (the blank and the ";" belong to it).
QString DialCommand(const QString &number);
// A dial reply of at most 6 characters means the call is under way (or the
// wait for its result ended): it is followed by the monitor.
bool IsFollowed(const QString &dialReply);
// The box after a call that did not go through: the name the phonebooks
// know for the number (the number itself when none), " [", the number, "]",
// an empty line, and the result text.
QString ResultMessage(const QString &number, const QString &result);

// One poll of the monitor: "AT+clcc" (4 s). True when the phone lists no
// current call any more. Over the bridge socket the poll goes out in the
// engine's normal mode, in which the phone's bare OK (no call listed) ends
// the wait: the dial mode there would drop it and wait for a time-out that
// counts against the link. A pending Cancel is left for the call to see
// (no poll is sent then).
bool PollFindsNoCall();

// The credit query of the network, "ATD*123#;" (6 s), sent in the normal
// mode; the reply as the engine returns it.
QString QueryCredit();

} // namespace VoiceCall
