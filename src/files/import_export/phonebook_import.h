#pragma once
// Putting the ticked rows of the phonebook import into one phonebook
// memory held in memory (nothing is sent to the phone here).

#include "files/import_export/phonebook_candidates.h"

#include <functional>

namespace ImportExport {

// The summary of both imports: "No space left." when the memory filled
// up, then the count imported of the count ticked, in the language in use;
// under it, the rows the user left unticked (a row refused as no phone
// number among them) and the ticked rows passed over as already there,
// when there are any.
QString importSummary(bool full, int imported, int selected, int unticked = 0, int passedOver = 0);
// Under the summary of an import that placed something: the entries are
// in the program's tables only, and reach the phone when they are put
// into it, by the menu item as the menu names it ("Put Phonebook").
QString notYetOnPhoneNote();
// The refusal of a file that holds nothing to import.
QString importRefusal();

// Puts one row into the first free location after `location` (which then
// holds the location used): the name as it is, the number, the location
// as text, VIP when the name ends with "!" (the "!" stays), the group the
// VIP mark gives. False, and nothing changed, when no location is free.
bool AggiungiNum(const PhonebookCandidate &row, int memory, int &location);

struct PhonebookImportResult {
    int imported = 0;
    int passedOver = 0;  // synchronise mode: rows whose line the memory holds
    bool full = false;   // stopped: no free location was left
};

// Walks `ticked` in order (with the phone connected, the places the rows
// will take are read from it first: phonebook/free_locations.h): in synchronise mode a row whose number rings
// a line the memory already holds (Modulo1::SameLine, in any notation;
// a row placed before in the same run included) is passed over, whatever
// name the location has; every other row goes to AggiungiNum until it reports a full
// memory. `progress` is told the count after each row placed.
PhonebookImportResult importIntoPhonebook(const QList<PhonebookCandidate> &ticked, int memory, bool synchronise,
                                          const std::function<void(int)> &progress = {});

} // namespace ImportExport
