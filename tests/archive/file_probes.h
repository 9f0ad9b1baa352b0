#pragma once
// The looks at the file system this test program makes: every call of the
// C library's stat family and access, from any code in the process (Qt's
// file information included), counted by functions of the same names that
// stand in front of the library's and pass each call on. A cost measured as
// a count, which a busy machine does not change.

#include <QtGlobal>

namespace FileProbes {

// The probes made so far.
qint64 count();

} // namespace FileProbes
