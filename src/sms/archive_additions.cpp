/*
 * Turns stored-record images into entries of the disk or phone archive list and has the archive's
 * hook write them as a file. Both additions take the same path: the entries are appended first,
 * then the writer gets the first of them, and a failed write takes them all out again. A composed
 * text is encoded to such records and then follows the disk path. LastResult is shared state that
 * callers read after the call.
 */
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
    // 15 March 2005, 12:34:00 gives "05031512340000": twelve digits of date and time, then the
    // zone.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral("00");
}

// The entries one addition appended, and the long message's object.
struct Appended {
    // The list places in the order of the parts; object stays -1 for a message of one part.
    QList<int> indexes;
    int object = -1;
    int first() const { return indexes.value(0, 0); }
};

// Appends one entry per part to `list` and registers the long message.
Appended appendEntries(SmsArchiveList &list, SmsOrigin origin, QString &records, quint8 tipo, quint8 stato,
                       const QString &stamp)
{
    const QStringList images = StoredSmsRecord::ImagesOfRecords(records, stato);
    QList<int> indexes;
    for (const QString &image : images) {
        SmsArchiveEntry entry;
        const QString pdu = StoredSmsRecord::PduOf(image);
        // An image whose PDU is too short to decode still becomes an entry, with only its type,
        // status and perhaps date set.
        if (pdu.size() > ShortestPdu)
            DecodeSmsPdu(entry.Sms, pdu);
        // The given type and status replace what the decoding set.
        entry.Sms.Tipo = tipo;
        entry.Sms.Stato = stato;
        // Status 2 and 3 are stored messages, which get their date here; for the others the
        // decoded date stands.
        if (stato == 2 || stato == 3)
            entry.Sms.setData(stamp.isEmpty() ? presentStamp() : stamp);
        // The place is known only after appending, so it is written into the list's own element,
        // not the local entry.
        const int index = list.append(entry);
        list.element(index)->Indice = index;
        indexes << index;
    }
    Appended appended;
    // Three parts at places 7, 8 and 9 are joined under one object; a single part needs none.
    if (indexes.size() >= 2)
        appended.object = RegisterSmsObject(origin, indexes);
    appended.indexes = indexes;
    return appended;
}

// Takes an addition whose file was not written back out of the list: the
// list holds no message that its place does not hold.
void withdraw(SmsArchiveList &list, const Appended &appended)
{
    for (qsizetype k = appended.indexes.size() - 1; k >= 0; --k)
        list.remove(appended.indexes.at(k));
    // The slot is emptied, not erased, so the numbers of the other objects stay valid. The test
    // for -1 must come before the cast to an unsigned type.
    if (appended.object >= 0 && size_t(appended.object) < EmsObjects.size())
        EmsObjects[size_t(appended.object)].reset();
}

bool writeFile(SmsArchiveList &list, int first, const QString &fileName, QString &folderKey,
               const std::function<bool(SmsArchiveEntry &, const QString &, QString &, int)> &writer, const char *name)
{
    SmsArchiveEntry *entry = list.element(first);
    if (!entry)
        return false;
    // Calling an empty std::function would throw, so a hook that is not installed is reported as a
    // failed write.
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
    const Appended appended = appendEntries(DiskArchive, OriginDiskArchive, records, tipo, stato, stamp);
    LastResult = appended.first();
    if (writeFile(DiskArchive, appended.first(), fileName, folderKey, SmsArchiveHooks::SaveSmsFile, "SaveSmsFile"))
        return true;
    withdraw(DiskArchive, appended);
    LastResult = -1;
    return false;
}

bool AddSmsToFlexArchive(QString &records, quint8 tipo, quint8 stato, QString &folderKey, const QString &fileName)
{
    // The empty stamp makes appendEntries use the present time for status 2 and 3.
    const Appended appended = appendEntries(FlexArchive, OriginFlexArchive, records, tipo, stato, QString());
    LastResult = appended.first();
    if (writeFile(FlexArchive, appended.first(), fileName, folderKey, SmsArchiveHooks::SaveSmsFlexFile,
                  "SaveSmsFlexFile"))
        return true;
    withdraw(FlexArchive, appended);
    LastResult = -1;
    return false;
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
    // Nothing has been appended yet, so there is nothing to withdraw.
    if (records.isEmpty()) {
        LastResult = -1;
        return false;
    }
    return AddSmsToDiskArchive(records, tipo, stato, folderKey, QString(), QString());
}

} // namespace Modulo1
