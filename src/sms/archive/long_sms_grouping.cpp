#include "sms/archive/long_sms_grouping.h"

#include "sms/archive/archive_tables.h"
#include "sms/sms_table.h"

#include <algorithm>

namespace Modulo1 {

namespace {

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

} // namespace

void JoinLongSmsParts(int origin)
{
    const int last = upperIndexOf(origin);
    for (int index = 1; index <= last; ++index) {
        const SmsRecord *r = SmsRecordAt(origin, index);
        if (!r || r->Parti == 0)
            continue;
        int found = origin == OriginSmsTable ? FindSmsObject(r->RifConc, -1, origin)
                                             : FindNextSmsPart(r->RifConc, r->Parte, origin);
        if (found < 0) {
            EMS fresh;
            fresh.Init(r->RifConc, r->Parti, qint16(origin));
            found = AddSmsObject(fresh);
        }
        // A complete message takes no more parts: a later copy of a part
        // stays a message of its own.
        EMS &object = *EmsObjects[size_t(found)];
        if (!object.Completo())
            object.SetSegment(r->Parte, qint16(index));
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
        qint16 part = 0;
        if (index == -1 || object->HasSegmentID(qint16(index), part))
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
        qint16 wanted = qint16(part);
        if (wanted >= 1 && object->HasSegmentID(0, wanted))
            return int(k);
    }
    return -1;
}

void CompactSmsObjects()
{
    EmsObjects.erase(std::remove_if(EmsObjects.begin(), EmsObjects.end(),
                                    [](const std::optional<EMS> &object) { return !object.has_value(); }),
                     EmsObjects.end());
}

} // namespace Modulo1
