#pragma once
// The blocks this test program takes from the heap: every call of malloc,
// from any code in the process (Qt's texts and lists included), counted by
// a malloc of the same name that stands in front of the C library's and
// passes each call on. A measure of work as a count, which a busy machine
// does not change. Not counted where the program is built with the
// sanitizers, which keep the heap themselves.

#include <QtGlobal>

namespace HeapAllocations {

// Whether the count runs in this build.
bool counted();
// The blocks taken so far.
qint64 count();

} // namespace HeapAllocations
