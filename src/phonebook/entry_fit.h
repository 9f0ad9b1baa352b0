#pragma once
// Whether an entry that comes from elsewhere (an exchange file, a
// phonebook file) fits a phonebook memory, and why not, in words the user
// reads beside the entry: the import list and the refusals of a write.
// The limits are the memory's as last read from the phone (PbMaxNameLen,
// PbMaxNumberLen); a name limit not known (0) passes every length, a
// number limit not known the longest number a phone dials.

#include "phonebook/numbers_for_phone.h"

#include <QString>

namespace PhonebookFit {

// Why `number` (as written, or as it goes to the phone) cannot be stored:
// why the phone cannot take it at all (Modulo1::CleanNumberForPhone), no
// number, or more characters, cleaned, than `maxNumberLen` holds; when 0
// (not known, or an address-book contact, which no memory bounds), more
// digits than a phone dials. Empty when it fits.
QString numberProblem(const QString &number, int maxNumberLen);
// The same for a number cleaned already.
QString numberProblem(const Modulo1::NumberForPhone &cleaned, int maxNumberLen);
// Why `name` (the group's suffix not yet appended) does not fit a memory
// of `maxNameLen` places. Empty when it fits.
QString nameProblem(const QString &name, int group, int maxNameLen);
// The name shortened as the entry editor keeps a name within the memory:
// cut to the places left beside the suffix of `group` (never half an
// escape), a VIP mark "!" at its end kept at the end. Unchanged when it
// fits or the limit is not known.
QString nameWithin(const QString &name, int group, int maxNameLen);
// The note beside a name that nameWithin shortened.
QString shortenedNote(const QString &written, int maxNameLen);
// Why the phone refused to store `name` and `number` in `memory`: what
// does not fit, else that the phone refused it (it gives no reason).
QString refusalReason(int memory, const QString &name, int group, const QString &number);

} // namespace PhonebookFit
