#pragma once
// Grouping the parts of concatenated messages into EMS objects, per store.
//
// EmsObjects (sms/sms_table.h) holds one object per concatenated message of
// one store (0 the SMS table, 1 the disk archive, 2 the phone-side archive),
// recording at which index of its store each part lies. The two archives
// and the phone memories are grouped differently: in an archive each part
// goes into the first object of its reference that still lacks that part
// number, so every archived copy of a message forms an object of its own;
// in the phone memories every record of a reference goes into the first
// object of that reference. The archives are therefore only grouped right
// after a reset, in RebuildSmsLists.

#include "sms/ems.h"

#include <QHash>
#include <QList>
#include <QtGlobal>

#include <functional>

namespace Modulo1 {

// Enters every part of a concatenated message of the store into its object
// in EmsObjects, making the object when there is none yet; a part whose
// object is already complete, or whose number lies outside its object's
// part count, stays out. The disk and phone-side archives are grouped only
// while loaded; any other origin does nothing.
void JoinLongSmsParts(int origin);
// Rebuilds EmsObjects from nothing: the disk archive (when loaded), the SMS
// table (when loaded), the phone-side archive (when loaded and not empty).
void RebuildSmsLists();
// The index in EmsObjects of the first object of this store (-1 any store)
// and reference that holds the message at `index` as one of its parts, or,
// with `index` -1, the first object of that store and reference; -1 when
// none does.
int FindSmsObject(qint32 reference, int index, int origin);
// The index in EmsObjects of the first object of this store (-1 any) and
// reference whose slot for `part` is still empty; -1 when none.
int FindNextSmsPart(qint32 reference, int part, int origin);
// Removes the empty elements of EmsObjects, keeping the order of the others.
void CompactSmsObjects();

// The objects of one store (-1 any) in EmsObjects by reference, for many
// look-ups in a row (grouping an archive, the rows of an archive page):
// each look-up visits only the objects of its own reference, and answers
// as FindSmsObject and FindNextSmsPart would. Good while EmsObjects holds
// the objects it was made from and those made known with added().
class SmsObjectIndex
{
public:
    explicit SmsObjectIndex(int origin);
    // FindSmsObject(reference, index, origin).
    int holding(qint32 reference, int index) const;
    // FindSmsObject(reference, -1, origin).
    int first(qint32 reference) const;
    // FindNextSmsPart(reference, part, origin).
    int lacking(qint32 reference, int part) const;
    // An object put into EmsObjects after the index was made.
    void added(int object);

private:
    int firstWhere(qint32 reference, const std::function<bool(const EMS &)> &fits) const;

    int origin_;
    QHash<qint32, QList<int>> objects_;   // in the order of EmsObjects
};

} // namespace Modulo1
