#pragma once
// Caller-id indications: with them on, the phone follows each RING with the
// caller's number ("+CLIP: ..."), which the incoming-call announcement shows.

namespace Modulo1 {

// Sends "AT+CLIP=1" (on) or "AT+CLIP=0" (off), 6 seconds; true when the
// phone answered a bare OK.
bool SetCallerId(bool enable);

} // namespace Modulo1
