#pragma once
// The reads that bring a store up to date before it is searched, when the
// window's "Update" box of the store is ticked. Only while the phone is
// connected, except for the SMS disk archive, which is on the PC. Each
// reader shows its own wait window and reports its own failures; a store
// whose read fails is searched in the state the reader left it in.

#include "link/operation_chain.h"
#include "search/store_search.h"

namespace Search {

// The phonebook memories ticked in the options, then the address book
// when its search is on and the phone has one; the SMS memories; the old
// single-file archive converted and the disk archive read again; the
// reminders (on the organiser models their calendar and notes stores);
// the three call lists.
// The reads go on `reads`: once one stopped (Cancel, the link, silence),
// no other goes out, of this store or of the stores after it.
void ReadStore(int store, const Options &options, OperationStop::Chain &reads);

} // namespace Search
