#pragma once
// The "normalise numbers" command's work on the phonebook memories: every
// number of every loaded memory rewritten in the international form
// (Modulo1::ToInternationalNumber), or, with noPrefix, only without the
// trunk zero of mobile numbers. Nothing is sent to the phone and nothing
// else of an entry changes; the user puts the phonebooks into the phone to
// make it last. Memories that were not loaded are not touched.

namespace Modulo1 {

void NormalizePhonebookNumbers(bool noPrefix);

} // namespace Modulo1
