#pragma once
// What the phonebook offers subsystems that reach it through hooks of
// their own: the link's caller identification (IndicationHooks::
// FindNameByNumber, the name shown for an incoming call) asks
// Modulo1::FindNameByNumber. The program's start-up installs them once.

namespace PhonebookServices {

void install();

} // namespace PhonebookServices
