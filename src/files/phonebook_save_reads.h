#pragma once
// The phonebook saves (the phonebook file, the listing and the CSV file)
// write what the table holds; a memory not loaded is read from the phone
// first while one is connected. A save never changes the phonebook in
// memory otherwise: without a phone nothing is read, and a read that does
// not come to its end puts the table back as it was before it, and the
// user reads that nothing shown was changed (OperationStop::QuietReads).

namespace PhonebookSaves {

// Reads memory `memory` as above; whether it is loaded afterwards.
bool ReadIfMissing(int memory);

} // namespace PhonebookSaves
