/*
 * Copies a message between stores in three moves: load what is needed, assemble the message with
 * CopyOfSms, hand it to the target's writer. The public copies do the loading and name the
 * source's origin; toDisk, toFlex and toPhone do the rest, one for each target. Loading has to
 * come first, because CopyOfSms looks the index up in the tables as they stand.
 */
#include "sms/archive/archive_copies.h"

#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/archive_additions.h"
#include "sms/sms_reader.h"
#include "sms/sms_storing.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

namespace Modulo1 {

std::optional<SmsCopy> CopyOfSms(int origin, int index)
{
    const SmsRecord *named = SmsRecordAt(origin, index);
    if (!named || named->PDU.isEmpty())
        return std::nullopt;
    SmsCopy copy;
    copy.Tipo = named->Tipo;
    copy.Stato = named->Stato;
    copy.Data = named->Data;
    if (named->Parte == 0) {
        copy.records = named->PDU;
        return copy;
    }
    const int object = FindSmsObject(named->RifConc, index, origin);
    if (object < 0)
        return std::nullopt;
    QVector<qint32> parts;
    EmsObjects[size_t(object)]->GetSegmentsID(parts);
    // One status octet serves the whole message: it comes from the named record, even where other
    // parts have another Stato.
    const QString status = StoredSmsRecord::StatusFor(named->Stato);
    // Part n's index stands at parts[n], so the walk starts at 1; a value below 1 names no record.
    // With 4, 0 and 9 at places 1 to 3, the records of entries 4 and 9 are joined.
    for (qsizetype part = 1; part < parts.size(); ++part) {
        if (parts[part] < 1)
            continue;
        if (const SmsRecord *r = SmsRecordAt(origin, parts[part]))
            copy.records += StoredSmsRecord::Wrap(status, r->PDU);
    }
    // None of the parts gave a record, so there is nothing to hand to a writer.
    if (copy.records.isEmpty())
        return std::nullopt;
    return copy;
}

namespace {

void loadDiskArchive()
{
    if (!DiskArchiveLoaded)
        LoadDiskArchive();
}

void loadFlexArchive()
{
    if (!FlexArchiveLoaded)
        LoadFlexArchive();
}

void loadSmsMemories()
{
    if (!SmsTableLoaded)
        ReadSmsMemory();
}

bool toDisk(int origin, int index, QString &folderKey, bool keepStamp)
{
    std::optional<SmsCopy> copy = CopyOfSms(origin, index);
    if (!copy)
        return false;
    // Without keepStamp the writer gets an empty stamp instead of the record's Data.
    return AddSmsToDiskArchive(copy->records, copy->Tipo, copy->Stato, folderKey, QString(),
                               keepStamp ? copy->Data : QString());
}

bool toFlex(int origin, int index, QString &folderKey)
{
    std::optional<SmsCopy> copy = CopyOfSms(origin, index);
    if (!copy)
        return false;
    return AddSmsToFlexArchive(copy->records, copy->Tipo, copy->Stato, folderKey, QString());
}

bool toPhone(int origin, int index, bool phoneOnly)
{
    std::optional<SmsCopy> copy = CopyOfSms(origin, index);
    if (!copy)
        return false;
    bool toSim = !phoneOnly;
    return WriteSmsToPhone(copy->records, copy->Stato, false, toSim);
}

} // namespace

// SmsTable is not loaded here, so the slot must come from a table that is already filled.
bool CopySmsPhoneToDisk(int slot, QString &folderKey)
{
    loadDiskArchive();
    return toDisk(OriginSmsTable, slot, folderKey, false);
}

bool CopySmsPhoneToFlex(int slot, QString &folderKey)
{
    loadFlexArchive();
    return toFlex(OriginSmsTable, slot, folderKey);
}

bool CopySmsDiskToPhone(int index, bool &phoneOnly)
{
    loadDiskArchive();
    loadSmsMemories();
    return toPhone(OriginDiskArchive, index, phoneOnly);
}

bool CopySmsFlexToPhone(int index, bool &phoneOnly)
{
    loadFlexArchive();
    loadSmsMemories();
    return toPhone(OriginFlexArchive, index, phoneOnly);
}

// Only the target is loaded: the index must belong to a FlexArchive that is already in memory.
bool CopySmsFlexToDisk(int index, QString &folderKey)
{
    loadDiskArchive();
    return toDisk(OriginFlexArchive, index, folderKey, true);
}

bool CopySmsDiskToFlex(int index, QString &folderKey)
{
    loadDiskArchive();
    loadFlexArchive();
    return toFlex(OriginDiskArchive, index, folderKey);
}

} // namespace Modulo1
