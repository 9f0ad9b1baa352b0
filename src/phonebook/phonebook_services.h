#pragma once
// What the phonebook offers subsystems that reach it through hooks of
// their own: the link's caller identification (IndicationHooks::
// FindNameByNumber, the name shown for an incoming call) asks
// Modulo1::FindNameByNumber; the connect chain's first read reads the
// memories when the user's option asks for it; the refresh and connect
// commands clear the memories' and call lists' read flags. The program's
// start-up installs them once.

namespace PhonebookServices {

void install();

} // namespace PhonebookServices
