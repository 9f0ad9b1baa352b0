#pragma once
// Grouping the parts of concatenated messages into EMS objects, per store.

#include <QtGlobal>

namespace Modulo1 {

// Enters every part of a concatenated message of the store (0 table, 1 disk
// archive, 2 phone archive) into the object of its reference in EmsObjects,
// making the object when there is none yet.
void JoinLongSmsParts(int origin);
// Rebuilds EmsObjects from nothing for every store that is loaded.
void RebuildSmsLists();
// The index in EmsObjects of the object of this store (-1 any store) and
// reference that holds the message at `index` as one of its parts; -1 when
// none does.
int FindSmsObject(qint32 reference, int index, int origin);

} // namespace Modulo1
