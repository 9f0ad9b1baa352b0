/*
 * Walks the records of a store by index and enters each part of a concatenated message into an
 * object of EmsObjects with the same reference. JoinLongSmsParts builds an SmsObjectIndex, asks it
 * for an object for each part and tells it of each object it adds. RebuildSmsLists empties
 * EmsObjects first and then runs that step store by store. FindSmsObject and FindNextSmsPart scan
 * EmsObjects directly and need no index.
 */
#include "sms/archive/long_sms_grouping.h"

#include "sms/archive/archive_tables.h"
#include "sms/sms_table.h"

#include <algorithm>

namespace Modulo1 {

namespace {

// Records count from 1, so 0 leaves the loop in JoinLongSmsParts nothing to visit. An origin
// without an archive list ends up there too, through the null check.
int upperIndexOf(int origin)
{
    if (origin == OriginSmsTable)
        return SmsTableSlots;
    const SmsArchiveList *list = ArchiveListOf(origin);
    const bool loaded = origin == OriginDiskArchive ? DiskArchiveLoaded : FlexArchiveLoaded;
    return list && loaded ? list->UBound() : 0;
}

bool ofStore(const EMS &object, int origin)
{
    return origin == -1 || object.Origine() == origin;
}

// The object holds the message at `index` as one of its parts.
bool holdsMessage(const EMS &object, int index)
{
    qint16 part = 0;
    return object.HasSegmentID(index, part);
}

// The object's slot for `part` is still empty.
bool lacksPart(const EMS &object, int part)
{
    // Index 0 marks an empty slot. Part numbers below 1 are refused before the object is asked.
    qint16 wanted = qint16(part);
    return wanted >= 1 && object.HasSegmentID(0, wanted);
}

} // namespace

SmsObjectIndex::SmsObjectIndex(int origin) : origin_(origin)
{
    // Positions go in ascending, so the first fit in firstWhere is the lowest one, as in a scan of
    // EmsObjects. Empty elements are left out, which is why firstWhere can dereference without a
    // test.
    for (size_t k = 0; k < EmsObjects.size(); ++k)
        if (EmsObjects[k] && ofStore(*EmsObjects[k], origin))
            objects_[EmsObjects[k]->RefID()].append(int(k));
}

int SmsObjectIndex::firstWhere(qint32 reference, const std::function<bool(const EMS &)> &fits) const
{
    const auto found = objects_.constFind(reference);
    if (found == objects_.constEnd())
        return -1;
    for (const int k : *found)
        if (fits(*EmsObjects[size_t(k)]))
            return k;
    return -1;
}

int SmsObjectIndex::holding(qint32 reference, int index) const
{
    return firstWhere(reference, [index](const EMS &object) { return holdsMessage(object, index); });
}

int SmsObjectIndex::first(qint32 reference) const
{
    return firstWhere(reference, [](const EMS &) { return true; });
}

int SmsObjectIndex::lacking(qint32 reference, int part) const
{
    return firstWhere(reference, [part](const EMS &object) { return lacksPart(object, part); });
}

void SmsObjectIndex::added(int object)
{
    if (object >= 0 && size_t(object) < EmsObjects.size() && EmsObjects[size_t(object)]
        && ofStore(*EmsObjects[size_t(object)], origin_))
        objects_[EmsObjects[size_t(object)]->RefID()].append(object);
}

void JoinLongSmsParts(int origin)
{
    const int last = upperIndexOf(origin);
    SmsObjectIndex objects(origin);
    for (int index = 1; index <= last; ++index) {
        const SmsRecord *r = SmsRecordAt(origin, index);
        if (!r || r->Parti == 0)
            continue;
        // Example for an archive: records 1 to 4 carry parts 1, 1, 2, 2 of a two-part message.
        // Record 2 finds part 1 taken and starts a second object; record 3 then completes the
        // first object and record 4 the second.
        int found = origin == OriginSmsTable ? objects.first(r->RifConc) : objects.lacking(r->RifConc, r->Parte);
        if (found < 0) {
            EMS fresh;
            fresh.Init(r->RifConc, r->Parti, qint16(origin));
            found = AddSmsObject(fresh);
            // Without this the next part of the same message would not find the new object and
            // would start another.
            objects.added(found);
        }
        // A complete message takes no more parts: a later copy of a part
        // stays a message of its own.
        EMS &object = *EmsObjects[size_t(found)];
        if (!object.Completo())
            object.SetSegment(r->Parte, index);
    }
}

void RebuildSmsLists()
{
    ResetSmsObjects();
    if (DiskArchiveLoaded)
        JoinLongSmsParts(OriginDiskArchive);
    if (SmsTableLoaded)
        JoinLongSmsParts(OriginSmsTable);
    if (FlexArchiveLoaded && FlexArchive.UBound() > 0)
        JoinLongSmsParts(OriginFlexArchive);
}

int FindSmsObject(qint32 reference, int index, int origin)
{
    for (size_t k = 0; k < EmsObjects.size(); ++k) {
        const std::optional<EMS> &object = EmsObjects[k];
        if (!object || !ofStore(*object, origin) || object->RefID() != reference)
            continue;
        if (index == -1 || holdsMessage(*object, index))
            return int(k);
    }
    return -1;
}

int FindNextSmsPart(qint32 reference, int part, int origin)
{
    for (size_t k = 0; k < EmsObjects.size(); ++k) {
        const std::optional<EMS> &object = EmsObjects[k];
        if (!object || !ofStore(*object, origin) || object->RefID() != reference)
            continue;
        if (lacksPart(*object, part))
            return int(k);
    }
    return -1;
}

void CompactSmsObjects()
{
    // Later objects move down: with A, empty, B the position of B changes from 2 to 1. Positions
    // taken before, those in an SmsObjectIndex included, no longer hold.
    EmsObjects.erase(std::remove_if(EmsObjects.begin(), EmsObjects.end(),
                                    [](const std::optional<EMS> &object) { return !object.has_value(); }),
                     EmsObjects.end());
}

} // namespace Modulo1
