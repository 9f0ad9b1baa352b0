#pragma once
// Builders for the SMS view tests: messages put straight into the SMS table
// and the archives, as a read leaves them, and long messages grouped as
// after a read.

#include "sms/archive/archive_tables.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/sms_table.h"

#include <QString>

namespace SmsViewData {

inline const QString kSmsc = QStringLiteral("+393401234567");
inline const QString kAnna = QStringLiteral("+393471234567");
inline const QString kStranger = QStringLiteral("+393339998887");

// A message as the decoder leaves it: received ones stamped, messages to
// send with the validity in the stamp field (blank: none).
inline SmsRecord message(const QString &text, quint8 stato, const QString &number = kStranger,
                         const QString &stamp = QStringLiteral("05031512340000"))
{
    SmsRecord r;
    r.Stato = stato;
    r.Tipo = stato <= 1 ? 0 : 1;
    r.Testo = text;
    r.Lunghezza = qint16(text.size());
    r.Numero = number;
    r.SMSC = kSmsc;
    r.setData(stamp);
    r.RifConc = -1;
    r.PDU = QStringLiteral("0791");   // any: it marks a decoded message
    return r;
}

inline SmsRecord part(const QString &text, quint8 stato, qint32 reference, quint8 parts, quint8 number,
                      const QString &from = kStranger)
{
    SmsRecord r = message(text, stato, from);
    r.RifConc = reference;
    r.Parti = parts;
    r.Parte = number;
    return r;
}

// Slot `slot` holds `record`; the table counts as read with a SIM of
// `simCapacity` locations.
inline void put(int slot, const SmsRecord &record)
{
    SmsTable[size_t(slot)] = record;
    SmsTable[size_t(slot)].Memoria = slot <= SimSmsCapacity ? 0 : 1;
}

// The table read: loaded, long messages grouped, statuses counted.
inline void tableRead(int simCapacity = 20, int phoneCapacity = 50)
{
    SimSmsCapacity = quint8(simCapacity);
    PhoneSmsCapacity = quint8(phoneCapacity);
    SmsTableLoaded = true;
    Modulo1::RebuildSmsLists();
    Modulo1::CountSmsByStatus();
}

inline int archive(SmsArchiveList &list, const QString &file, const SmsRecord &record)
{
    SmsArchiveEntry e;
    e.File = file;
    e.Sms = record;
    e.Indice = list.UBound() + 1;
    // What the list holds stands for the archive as read: the pages do not
    // read it again.
    if (&list == &DiskArchive)
        DiskArchiveLoaded = true;
    else
        FlexArchiveLoaded = true;
    return list.append(e);
}

} // namespace SmsViewData
