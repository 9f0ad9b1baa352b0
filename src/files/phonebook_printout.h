#pragma once
// The print window's phonebook printouts as formatted runs: one memory,
// the VIP list (the VIP entries of the SIM and phone memories, then the
// VIP contacts' numbers) or every used location of the four memories.
// The print window appends the runs to its rich-text box and prints it.

#include "phonebook/phonebook_store.h"
#include "printing/print_run.h"

#include <QList>
#include <QString>

namespace PhonebookPrintout {

// The entries of the print window's list, counted on the full list (the
// address book at 5 exists only on phones with one).
enum Entry { EntrySim = 0, EntryFixedDialling = 1, EntryPhone = 2, EntryOwnNumbers = 3, EntryVip = 4,
             EntryAddressBook = 5, EntryAll = 6 };
// The sort options: 0 memory location (no sort), 1 name, 2 number.
enum Sort { ByLocation = 0, ByName = 1, ByNumber = 2 };

// The rows of an entry, unsorted: a memory's every location (free ones
// too); the VIP list and "All" only used locations, as many as there are.
// Contacts deleted since the read (Pos -1) are never listed.
QList<PhonebookEntry> gather(int entry);

// Sorts rows first..last (from 1) by Nome (mode 1) or by Numero (any
// other mode), case-sensitively.
void QSort(QList<PhonebookEntry> &rows, int first, int last, int mode);

// The whole printout of `entry` (0 to 4, or 6) from its rows: sorted as
// the window's option says ("All" always, by name or number), then the
// title, count and column-title lines and one line per used row; red rows
// for VIP entries when `redVip`.
QList<PrintRun> compose(int entry, QList<PhonebookEntry> rows, int sort, bool redVip, const QString &appName);

// One row: location right-aligned in 4, 6 blanks, name padded to 32, number.
QString memoryRow(const PhonebookEntry &row);
// One row of "All": a blank, the name padded to 32, the number.
QString allRow(const PhonebookEntry &row);

} // namespace PhonebookPrintout
