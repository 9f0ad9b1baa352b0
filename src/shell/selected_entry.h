#pragma once
// The phonebook location or address-book contact last selected or worked
// on. The address-book list's click stores the current row's 1-based index
// in it and the tree click clears it to 0; the phonebook page re-selects the
// row it names after a refresh, and the entry editors read and write it.

#include <QtGlobal>

inline qint16 SelectedEntryIndex = 0;

// Tests: back to the state at start.
inline void resetSelectedEntryIndexForTests() { SelectedEntryIndex = 0; }
