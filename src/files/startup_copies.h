#pragma once
// The automatic copies the main window reads at start and writes at exit,
// both in the program folder: "Kalo.rub" (every phonebook and the service
// centre) and, on the models with an address book, "SL45.ri".

namespace StartupCopies {

// Reads "Kalo.rub" (all phonebooks) and then, on a model with an address
// book, "SL45.ri", whatever the first gave. True when the phonebooks were
// read. A missing or damaged file is skipped without a message.
bool loadAtStart();

// Writes "Kalo.rub" when `phonebooks` and "SL45.ri" when `addressBook`;
// a failure is ignored (the old copy then stays whole).
void saveAtExit(bool phonebooks, bool addressBook);

} // namespace StartupCopies
