#pragma once
// Reading back what an archive writer has just written: a message leaves
// its source only when its archive file holds it whole.

namespace Modulo1 {

// Whether the file of entry `first` of the archive of `origin` (1 disk, 2
// the phone-side archive, read over OBEX) holds exactly the messages of the
// entries from `first` to the end of the list (what the writer has just
// appended): as many parts, each with the same number, text, part number
// and reference, in the same order. False when the file cannot be read.
bool ArchiveFileHolds(int origin, int first);

} // namespace Modulo1
