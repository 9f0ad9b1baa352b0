#pragma once
// New-message indications: with them on, the phone stores each new message
// and announces it with "+CMTI: <memory>,<slot>", which the link's
// indication queue turns into a read of that slot.

namespace Modulo1 {

// Sends "AT+CNMI=1,1,0,0,1" (on) or "AT+CNMI=0,0,0,0,1" (off), 6 seconds;
// true when the phone answered a bare OK.
bool SetNewSmsIndication(bool on);

} // namespace Modulo1
