/*
 * Turns slots of the SMS table into list rows, filtering first and formatting after. Rows walks
 * the slots in ascending order, Listed decides by status and long-message membership, and RowOf
 * fills in texts and pictures without repeating that test. Everything is read afresh from the
 * shared table, EmsObjects and SimSmsCapacity, so the long-message objects must match the table
 * beforehand.
 */
#include "sms/sms_list_rows.h"

#include "core/file_services.h"
#include "core/time_stamps.h"
#include "phonebook/name_lookups.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/sms_table.h"

#include <QVector>

namespace SmsListPage {

namespace {

bool statusBelongs(quint8 stato, int folder)
{
    // Folder codes other than these three match no status, so Rows returns an empty list for them.
    switch (folder) {
    case Received: return stato == 0 || stato == 1;
    case Sent: return stato == 3;
    case Unsent: return stato == 2;
    default: return false;
    }
}

// The slot of the lowest part present of the long message in EmsObjects
// element `object`; 0 when it holds none.
int lowestPartSlot(int object)
{
    QVector<qint32> parts;
    EmsObjects[size_t(object)]->GetSegmentsID(parts);
    // Entry 0 is skipped and an entry below 1 is an absent part: 0, 0, 14, 9 gives 14, the lowest
    // part, not the lowest slot.
    for (qsizetype part = 1; part < parts.size(); ++part)
        if (parts[part] >= 1)
            return parts[part];
    return 0;
}

} // namespace

bool Listed(int slot, int folder)
{
    const SmsRecord *r = Modulo1::SmsRecordAt(OriginSmsTable, slot);
    if (!r || !r->inUse() || !statusBelongs(r->Stato, folder))
        return false;
    if (r->Parte == 0)
        return true;
    const int object = Modulo1::FindSmsObject(r->RifConc, slot, OriginSmsTable);
    // The lowest part's status alone picks the folder; a later part with another Stato adds no
    // second row elsewhere.
    return object < 0 || lowestPartSlot(object) == slot;
}

QList<Row> Rows(int folder)
{
    QList<Row> rows;
    for (int slot = 1; slot <= SmsTableSlots; ++slot)
        if (Listed(slot, folder))
            rows << RowOf(slot);
    return rows;
}

Row RowOf(int slot)
{
    Row row;
    const SmsRecord *r = Modulo1::SmsRecordAt(OriginSmsTable, slot);
    if (!r)
        return row;
    row.slot = slot;
    row.number = IndexText(slot, OriginSmsTable);
    row.preview = r->Testo.left(Modulo1::PreviewLength(r->Testo, r->Lunghezza));
    row.party = Modulo1::FindNameByNumber(r->Numero, 0);
    row.date = Modulo1::FormatStamp(r->Data);
    row.sortStamp = Modulo1::ExpandYear(r->Data);
    row.picture = SmsIcon(slot, OriginSmsTable);
    // SIM slots come first: with SimSmsCapacity 20, slot 20 is SIM, slot 21 phone memory.
    const bool sim = slot <= SimSmsCapacity;
    row.memoryPicture = sim ? SimMemoryPicture : PhoneMemoryPicture;
    row.memoryText = sim ? 36 : 38;
    row.bold = r->Stato == 0;
    return row;
}

QString IndexText(int index, int origin)
{
    return QStringLiteral("%1").arg(index, origin == OriginSmsTable ? 3 : 4, 10, QLatin1Char('0'));
}

namespace {

// The picture of the message at `index`, its long message's object found
// by `objectOf`(reference, index).
template <typename ObjectOf>
int iconOf(int index, int origin, ObjectOf objectOf)
{
    const SmsRecord *r = Modulo1::SmsRecordAt(origin, index);
    if (!r)
        return 0;
    int base = 64;
    if (r->Parte != 0) {
        const int object = objectOf(r->RifConc, index);
        if (object >= 0)
            base = EmsObjects[size_t(object)]->Completo() ? 117 : 120;
    }
    // Stato 0 and 1 both add 1, sharing a picture; with base 117, Stato 3 gives 120.
    return base + (r->Stato == 0 ? 1 : r->Stato);
}

} // namespace

int SmsIcon(int index, int origin)
{
    return iconOf(index, origin,
                  [origin](qint32 reference, int at) { return Modulo1::FindSmsObject(reference, at, origin); });
}

int SmsIcon(int index, int origin, const Modulo1::SmsObjectIndex &objects)
{
    return iconOf(index, origin, [&objects](qint32 reference, int at) { return objects.holding(reference, at); });
}

} // namespace SmsListPage
