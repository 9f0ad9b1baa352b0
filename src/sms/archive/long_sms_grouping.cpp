#include "sms/archive/long_sms_grouping.h"

#include "sms/archive/archive_tables.h"
#include "sms/sms_table.h"

namespace Modulo1 {

namespace {

int upperIndexOf(int origin)
{
    switch (origin) {
    case OriginSmsTable: return SmsTableSlots;
    case OriginDiskArchive: return DiskArchive.UBound();
    case OriginFlexArchive: return FlexArchive.UBound();
    default: return 0;
    }
}

} // namespace

void JoinLongSmsParts(int origin)
{
    const int last = upperIndexOf(origin);
    for (int index = 1; index <= last; ++index) {
        const SmsRecord *r = SmsRecordAt(origin, index);
        if (!r || r->Parti == 0)
            continue;
        EMS *object = nullptr;
        for (std::optional<EMS> &candidate : EmsObjects) {
            if (candidate && candidate->Origine() == origin && candidate->RefID() == r->RifConc) {
                object = &*candidate;
                break;
            }
        }
        if (!object) {
            EMS fresh;
            fresh.Init(r->RifConc, r->Parti, qint16(origin));
            object = &*EmsObjects[AddSmsObject(fresh)];
        }
        // A complete message takes no more parts: a later copy of a part
        // stays a message of its own.
        if (!object->Completo())
            object->SetSegment(r->Parte, qint16(index));
    }
}

void RebuildSmsLists()
{
    ResetSmsObjects();
    if (DiskArchiveLoaded)
        JoinLongSmsParts(OriginDiskArchive);
    if (SmsTableLoaded)
        JoinLongSmsParts(OriginSmsTable);
    if (FlexArchiveLoaded)
        JoinLongSmsParts(OriginFlexArchive);
}

int FindSmsObject(qint32 reference, int index, int origin)
{
    for (int k = 0; k < int(EmsObjects.size()); ++k) {
        const std::optional<EMS> &object = EmsObjects[k];
        if (!object || object->RefID() != reference)
            continue;
        if (origin != -1 && object->Origine() != origin)
            continue;
        qint16 part = 0;
        if (object->HasSegmentID(qint16(index), part))
            return k;
    }
    return -1;
}

} // namespace Modulo1
