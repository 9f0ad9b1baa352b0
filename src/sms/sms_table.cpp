/*
 * Reaches each message by store and index, which SmsRecordAt turns into a record of the table or
 * of an archive list. EmsObjects ties long messages together for all stores by keeping the indexes
 * of their parts, so it goes stale when records move. Counting takes two steps: CountSmsByStatus
 * tallies single records, then FillSmsSummary takes off the surplus parts of long messages.
 */
#include "sms/sms_table.h"

#include "sms/archive/archive_tables.h"
#include "sms/archive/long_sms_grouping.h"

namespace Modulo1 {

void ClearSmsTable()
{
    for (int slot = 1; slot <= SmsTableSlots; ++slot) {
        SmsRecord &r = SmsTable[slot];
        r.Memoria = 0;
        r.Stato = 0;
        r.Tipo = 0;
        r.Lunghezza = 0;
        r.MR = 0;
        r.PID = 0;
        r.DCS = 0;
        r.Rapporto = 0;
        r.PDU.clear();
        r.SMSC.clear();
        r.Numero.clear();
        r.Testo.clear();
        r.setData(QString());
    }
    // The objects name slots by number and would now point at emptied ones. Archive objects live
    // in the same vector and go too.
    ResetSmsObjects();
}

void ResetSmsObjects()
{
    EmsObjects.assign(1, std::nullopt);
}

int AddSmsObject(const EMS &object)
{
    // Only an empty last element is reused, so the first object after a reset gets index 0 and
    // indexes handed out earlier stay valid.
    if (EmsObjects.empty() || EmsObjects.back().has_value())
        EmsObjects.emplace_back();
    EmsObjects.back() = object;
    return int(EmsObjects.size()) - 1;
}

int RegisterSmsObject(int origin, const QList<int> &indexes)
{
    const SmsRecord *first = indexes.isEmpty() ? nullptr : SmsRecordAt(origin, indexes.first());
    if (!first || first->Parti == 0)
        return -1;
    EMS object;
    object.Init(first->RifConc, first->Parti, qint16(origin));
    for (int index : indexes) {
        // The part number comes from the record, not from its place in the list: indexes 12 and 7
        // holding parts 2 and 1 enter 7 as part 1. An index without a record is skipped.
        if (const SmsRecord *r = SmsRecordAt(origin, index))
            object.SetSegment(r->Parte, index);
    }
    return AddSmsObject(object);
}

QList<int> OtherPartSlots(int slot, int *object)
{
    if (object)
        *object = -1;
    const SmsRecord *r = SmsRecordAt(OriginSmsTable, slot);
    if (!r || r->Parte == 0)
        return {};
    const int found = FindSmsObject(r->RifConc, slot, OriginSmsTable);
    if (found < 0)
        return {};
    if (object)
        *object = found;
    QVector<qint32> parts;
    EmsObjects[size_t(found)]->GetSegmentsID(parts);
    QList<int> otherSlots;
    // Part numbers start at 1, and a value below 1 marks a missing part: with 5, 0, 9 for parts 1
    // to 3 and slot 9, the result is 5 alone.
    for (qsizetype part = 1; part < parts.size(); ++part) {
        if (parts[part] >= 1 && parts[part] != slot)
            otherSlots << parts[part];
    }
    return otherSlots;
}

void CountSmsByStatus()
{
    SmsStatusCounts.fill(0);
    for (int slot = 1; slot <= SmsTableSlots; ++slot) {
        const SmsRecord &r = SmsTable[slot];
        // Stato indexes the four counters, so a higher value is left uncounted.
        if (r.inUse() && r.Stato <= 3)
            ++SmsStatusCounts[r.Stato];
    }
}

int FillSmsSummary(qint16 origin, int status)
{
    int k = 0;
    for (const std::optional<EMS> &object : EmsObjects) {
        if (!object || object->Origine() != origin)
            continue;
        QVector<qint32> parts;
        object->GetSegmentsID(parts);
        bool counts = status == -1;
        if (!counts) {
            // The message's status is its first part's; without part 1 it
            // is that of its lowest part present, as the lists show it.
            const SmsRecord *first = nullptr;
            for (qsizetype part = 1; part < parts.size() && !first; ++part)
                if (parts[part] >= 1)
                    first = SmsRecordAt(origin, parts[part]);
            counts = first != nullptr && first->Stato == status;
        }
        // Takes off all present parts but one: of three parts with one missing, two records were
        // counted, k grows by 1 and one message remains.
        if (counts)
            k += object->Segmenti() - object->SegmentiMancanti() - 1;
    }
    if (origin == OriginSmsTable)
        return status >= 0 && status <= 3 ? SmsStatusCounts[status] - k : 0;
    const SmsArchiveList *list = ArchiveListOf(origin);
    return list ? list->UBound() - k : 0;
}

qint16 SmsSlotInfo(int memory)
{
    int first = 0, last = 0;
    if (memory == 0) {
        first = 1;
        last = SimSmsCapacity;
    } else if (memory == 1) {
        first = SimSmsCapacity + 1;
        // With 100 locations in each memory this gives 101 to 200, cut below to 101 to 150, so at
        // most 50 are free.
        last = SimSmsCapacity + PhoneSmsCapacity;
    } else {
        return -1;
    }
    // Locations whose slot would lie beyond the table cannot be used.
    last = qMin(last, SmsTableSlots);
    qint16 free = 0;
    for (int slot = first; slot <= last; ++slot) {
        if (SmsSlotIsFree(slot))
            ++free;
    }
    return free;
}

bool SmsSlotIsFree(int slot)
{
    if (slot < 1 || slot > SmsTableSlots)
        return false;
    const SmsRecord &r = SmsTable[size_t(slot)];
    return !r.inUse() && r.Lunghezza == 0 && r.Testo.isEmpty();
}

QString SmsDisplayText(int index, int origin)
{
    const SmsRecord *r = SmsRecordAt(origin, index);
    if (!r)
        return QString();
    if (r->Parte != 0) {
        // A part that no long message holds (a second copy of a part) is
        // shown as a message of its own.
        const int found = FindSmsObject(r->RifConc, index, origin);
        if (found >= 0)
            return EmsObjects[found]->Testo();
    }
    // Each CR widens the cut by one, so a CR LF that Lunghezza counts as one character stays
    // whole: A, CR, LF, B with Lunghezza 3 gives 4.
    const int shown = r->Lunghezza + int(r->Testo.count(QLatin1Char('\r')));
    // QString::left returns the whole text for a negative count, hence the floor of 0.
    return r->Testo.left(qMax(0, shown));
}

SmsRecord *SmsRecordAt(int origin, int index)
{
    if (origin == OriginSmsTable)
        return index >= 1 && index <= SmsTableSlots ? &SmsTable[index] : nullptr;
    SmsArchiveList *list = ArchiveListOf(origin);
    SmsArchiveEntry *entry = list ? list->element(index) : nullptr;
    return entry ? &entry->Sms : nullptr;
}

SmsLocation SmsLocationOfSlot(int slot)
{
    // With SimSmsCapacity 20, slot 20 is SIM location 20 and slot 21 is phone location 1.
    if (slot <= SimSmsCapacity)
        return {0, slot};
    return {1, slot - SimSmsCapacity};
}

int SmsSlotOfLocation(int memory, int location)
{
    const int slot = memory == 0 ? location : SimSmsCapacity + location;
    return slot >= 1 && slot <= SmsTableSlots ? slot : 0;
}

void EmptySmsSlot(int slot, int memory)
{
    if (slot < 1 || slot > SmsTableSlots)
        return;
    // A fresh record also resets Parti and Parte, which ClearSmsTable keeps. EmsObjects is not
    // touched.
    SmsRecord empty;
    empty.Memoria = quint8(memory);
    empty.RifConc = -1;
    SmsTable[size_t(slot)] = empty;
}

void ResetSmsTableState()
{
    SmsTable.fill(SmsRecord());
    SimSmsCapacity = 0;
    PhoneSmsCapacity = 0;
    SmsTableLoaded = false;
    SmscNumber.clear();
    SmscLoaded = false;
    SmsStatusCounts.fill(0);
    ResetSmsObjects();
}

} // namespace Modulo1
