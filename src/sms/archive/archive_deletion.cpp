/*
 * Deletes archived messages in two steps that meet in the Indice field: marking sets it to -1 for
 * an entry and its fellow parts, and a later pass deletes the files of the entries so marked. Each
 * pass drops emptied objects first and calls RebuildSmsLists at the end, since removing entries
 * shifts the positions that the objects refer to.
 */
#include "sms/archive/archive_deletion.h"

#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/archive/phone_archive_hooks.h"
#include "sms/sms_table.h"

#include "core/debug_log.h"

#include <QFile>
#include <QSet>

namespace Modulo1 {

namespace {

void markWithParts(SmsArchiveList &list, int origin, int index)
{
    SmsArchiveEntry *entry = list.element(index);
    if (!entry)
        return;
    entry->Indice = -1;
    if (entry->Sms.Parte <= 0)
        return;
    // The object is looked up while the entry is still at this index; without one, only the named
    // entry stays marked.
    const int object = FindSmsObject(entry->Sms.RifConc, index, origin);
    if (object < 0)
        return;
    QVector<qint32> parts;
    if (!EmsObjects[size_t(object)]->GetSegmentsID(parts))
        return;
    for (qsizetype part = 1; part < parts.size(); ++part)
        if (SmsArchiveEntry *other = list.element(parts[part]))
            other->Indice = -1;
    // Only the pointer is emptied. Its slot stays in EmsObjects, so the numbers of the other
    // objects still hold until CompactSmsObjects runs.
    EmsObjects[size_t(object)].reset();
}

} // namespace

bool MarkDiskSmsDeleted(int index)
{
    markWithParts(DiskArchive, OriginDiskArchive, index);
    return true;
}

bool MarkFlexSmsDeleted(int index)
{
    markWithParts(FlexArchive, OriginFlexArchive, index);
    return true;
}

bool DeleteArchivedSmsFiles(QList<int> *kept)
{
    CompactSmsObjects();
    QSet<QString> stayed;   // the files that could not be deleted
    // The index moves on only past an entry that stays. With entry 2 of 3 marked, remove(2) brings
    // the old third entry to place 2, and the next turn looks at place 2 again.
    for (int i = 1; i <= DiskArchive.UBound();) {
        SmsArchiveEntry *entry = DiskArchive.element(i);
        if (entry->Indice != -1) {
            ++i;
            continue;
        }
        const QString host = ArchiveHostPath(entry->File);
        if (!host.isEmpty() && !entry->File.isEmpty()) {
            // A file that stays would bring its message back at the next
            // load: its entry stays listed, unmarked.
            if (stayed.contains(host) || (QFile::exists(host) && !QFile::remove(host))) {
                Debug::LogDebug(QStringLiteral("SMS archive: %1 could not be deleted").arg(host));
                // Everything before i is settled by now, so i is the entry's final position and
                // can be given to the caller in kept.
                entry->Indice = i;
                if (!stayed.contains(host) && kept)
                    kept->append(i);
                // Inserted after the test above, so that a file with several parts is reported
                // once; its later parts find it here and are kept without another attempt.
                stayed.insert(host);
                ++i;
                continue;
            }
            // The text copy goes only after the message file has gone; failing to delete it does
            // not keep the entry.
            if (QFile::exists(host + QStringLiteral(".txt")))
                QFile::remove(host + QStringLiteral(".txt"));
        }
        DiskArchive.remove(i);
    }
    ForgetNumberedNames();
    RebuildSmsLists();
    return stayed.isEmpty();
}

bool DeleteFlexSmsFiles()
{
    if (!PhoneArchiveHooks::DeleteFile) {
        Debug::LogDebug(QStringLiteral("SMS archive on the phone: no OBEX transfer, nothing deleted"));
        return false;
    }
    CompactSmsObjects();
    QSet<QString> deleted;   // the phone's file names ignore letter case
    bool ok = true;
    for (int i = 1; i <= FlexArchive.UBound();) {
        const SmsArchiveEntry *entry = FlexArchive.element(i);
        if (entry->Indice != -1) {
            ++i;
            continue;
        }
        // The folded name serves only for comparing; the phone is given the name as the entry has
        // it.
        const QString file = entry->File.toCaseFolded();
        if (!file.isEmpty() && !deleted.contains(file)) {
            if (!PhoneArchiveHooks::DeleteFile(entry->File)) {
                // Entries removed so far stay removed, since their files are gone. This one keeps
                // its mark, so a later pass can take it up again.
                ok = false;
                break;
            }
            deleted.insert(file);
        }
        FlexArchive.remove(i);
    }
    // Entries moved: the objects are made again from the new positions,
    // also after a failure.
    RebuildSmsLists();
    return ok;
}

} // namespace Modulo1
