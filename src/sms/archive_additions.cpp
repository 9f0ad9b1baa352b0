#include "sms/archive_additions.h"

#include "sms/archive/archive_tables.h"
#include "sms/archive_hooks.h"
#include "sms/pdu_decoder.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_reader.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include "core/debug_log.h"
#include "link/link_state.h"

#include <QDateTime>
#include <QList>

namespace Modulo1 {

namespace {

// "yymmddhhmmss" of the present local time, and the zone digits "00".
QString presentStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral("00");
}

// Appends one entry per part to `list` and registers the long message;
// returns the index of the first new entry.
int appendEntries(SmsArchiveList &list, SmsOrigin origin, QString &records, quint8 tipo, quint8 stato,
                  const QString &stamp)
{
    const QStringList images = StoredSmsRecord::ImagesOfRecords(records, stato);
    QList<int> indexes;
    for (const QString &image : images) {
        SmsArchiveEntry entry;
        const QString pdu = StoredSmsRecord::PduOf(image);
        if (pdu.size() > ShortestPdu)
            DecodeSmsPdu(entry.Sms, pdu);
        // The given type and status replace what the decoding set.
        entry.Sms.Tipo = tipo;
        entry.Sms.Stato = stato;
        if (stato == 2 || stato == 3)
            entry.Sms.setData(stamp.isEmpty() ? presentStamp() : stamp);
        const int index = list.append(entry);
        list.element(index)->Indice = index;
        indexes << index;
    }
    if (indexes.size() >= 2)
        RegisterSmsObject(origin, indexes);
    return indexes.value(0, 0);
}

bool writeFile(SmsArchiveList &list, int first, const QString &fileName, QString &folderKey,
               const std::function<bool(SmsArchiveEntry &, const QString &, QString &, int)> &writer, const char *name)
{
    SmsArchiveEntry *entry = list.element(first);
    if (!entry)
        return false;
    if (!writer) {
        Debug::LogDebug(QStringLiteral("SMS archive: %1 is not available, no file written").arg(QLatin1String(name)));
        return false;
    }
    return writer(*entry, fileName, folderKey, first);
}

} // namespace

bool AddSmsToDiskArchive(QString &records, quint8 tipo, quint8 stato, QString &folderKey, const QString &fileName,
                         const QString &stamp)
{
    const int first = appendEntries(DiskArchive, OriginDiskArchive, records, tipo, stato, stamp);
    LastResult = first;
    return writeFile(DiskArchive, first, fileName, folderKey, SmsArchiveHooks::SaveSmsFile, "SaveSmsFile");
}

bool AddSmsToFlexArchive(QString &records, quint8 tipo, quint8 stato, QString &folderKey, const QString &fileName)
{
    const int first = appendEntries(FlexArchive, OriginFlexArchive, records, tipo, stato, QString());
    LastResult = first;
    return writeFile(FlexArchive, first, fileName, folderKey, SmsArchiveHooks::SaveSmsFlexFile, "SaveSmsFlexFile");
}

bool ArchiveComposedSms(const QString &text, const QString &number, QString &vpOrStamp, bool statusReport,
                        const QString &dcs, quint8 tipo, quint8 stato, QString &folderKey)
{
    if (!DiskArchiveLoaded) {
        if (SmsArchiveHooks::LoadOldArchive)
            SmsArchiveHooks::LoadOldArchive();
        else
            Debug::LogDebug(QStringLiteral("SMS archive: LoadOldArchive is not available"));
    }
    EnsureSmscAddress();
    QString records = EncodeSmsPdu(text, number, vpOrStamp, statusReport, dcs, false);
    if (records.isEmpty()) {
        LastResult = -1;
        return false;
    }
    return AddSmsToDiskArchive(records, tipo, stato, folderKey, QString(), QString());
}

} // namespace Modulo1
