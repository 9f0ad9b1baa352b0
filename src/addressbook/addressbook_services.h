#pragma once
// What the address book gives the rest of the program at start: the
// contacts and the group names to the phonebook (caller identification,
// merged pages), its read after connecting, the clearer of
// AddressBookLoaded, and the rebuild of the caller groups when another
// model is identified.

namespace AddressBookServices {

void install();

} // namespace AddressBookServices
