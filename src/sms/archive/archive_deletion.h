#pragma once
// Deleting archived messages in two steps: the chosen messages are marked in
// their list (Indice -1; a part of a long message marks every part of it),
// then one pass deletes the files of all marked entries and removes the
// entries. The entries after a removed one move down a place and keep
// their Indice; the long messages are regrouped afterwards.

#include <QList>

namespace Modulo1 {

// Marks DiskArchive entry `index` and, for a part of a long message, every
// part of that message, emptying its object in EmsObjects. Always True.
bool MarkDiskSmsDeleted(int index);
// The same for FlexArchive.
bool MarkFlexSmsDeleted(int index);
// Deletes the file (and its ".txt" copy) of every marked DiskArchive entry
// below the archive root and removes the entries. A file already gone only
// loses its entry. A file that could not be deleted keeps its entries
// (unmarked); False then, and `kept` (when given) receives, once per such
// file, the index its first entry has after the pass.
bool DeleteArchivedSmsFiles(QList<int> *kept = nullptr);
// Deletes the file of every marked FlexArchive entry on the phone over OBEX,
// each file once however many parts it holds (an entry without a file, or
// whose file went with an earlier part, is just removed), and removes the
// entries. At the first file the phone does not delete the pass stops with
// False: that entry and the marked ones after it stay marked in the list.
// False, and nothing deleted, while the OBEX transfer is not installed.
bool DeleteFlexSmsFiles();

} // namespace Modulo1
