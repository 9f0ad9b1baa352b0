#pragma once
// The address book's share of the phonebook menu's number normalisation.

namespace Modulo1 {

// On a model with an address book whose table is loaded: every contact's
// home, office, mobile, fax and second fax number that is not blank, in the
// international form (Modulo1::ToInternationalNumber); in memory only.
void NormalizeAddressBookNumbers(bool noPrefix);

} // namespace Modulo1
