#include "sms/archive/archive_copies.h"

#include "sms/archive/long_sms_grouping.h"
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
    QVector<qint16> parts;
    EmsObjects[size_t(object)]->GetSegmentsID(parts);
    const QString status = StoredSmsRecord::StatusFor(named->Stato);
    for (qsizetype part = 1; part < parts.size(); ++part) {
        if (parts[part] < 1)
            continue;
        if (const SmsRecord *r = SmsRecordAt(origin, parts[part]))
            copy.records += StoredSmsRecord::Wrap(status, r->PDU);
    }
    if (copy.records.isEmpty())
        return std::nullopt;
    return copy;
}

} // namespace Modulo1
