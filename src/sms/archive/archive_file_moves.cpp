/*
 * Moves an archive file together with its text copy, then points the entries in DiskArchive to the
 * new place. The move is copy first, delete afterwards, with the new copies taken back if a step
 * fails, so the message file exists in at least one place throughout. RelocateArchiveEntries
 * changes only the list and runs last, when the file is really at its new path.
 */
#include "sms/archive/archive_file_moves.h"

#include "core/debug_log.h"
#include "core/file_services.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/ems.h"
#include "sms/sms_table.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QVector>

namespace Modulo1 {

namespace {

// A whole copy; nothing is left at `to` when it fails.
bool copyVerified(const QString &from, const QString &to)
{
    // An archive file and its text copy are far smaller.
    constexpr qint64 Largest = 1024 * 1024;
    const FileContent content = ReadFileWhole(from, Largest);
    return content.ok() && WriteFileWhole(to, content.bytes);
}

} // namespace

bool MoveArchiveFile(const QString &from, const QString &to)
{
    const QString hostFrom = ArchiveHostPath(from);
    const QString hostTo = ArchiveHostPath(to);
    // An existing target refuses the move, so no other message's file is overwritten.
    if (hostFrom.isEmpty() || hostTo.isEmpty() || hostFrom == hostTo || QFileInfo::exists(hostTo)
        || !QFileInfo(hostFrom).isFile())
        return false;
    const QString textFrom = hostFrom + QStringLiteral(".txt");
    const QString textTo = hostTo + QStringLiteral(".txt");
    // A text file already at the target is left alone; the old text copy then stays where it is,
    // and the message still moves.
    const bool withText = QFileInfo(textFrom).isFile() && !QFileInfo::exists(textTo);
    if (!copyVerified(hostFrom, hostTo))
        return false;
    if (withText && !copyVerified(textFrom, textTo)) {
        // The source is untouched so far; removing the new copy restores the state before the
        // call.
        QFile::remove(hostTo);
        return false;
    }
    // If the source cannot be deleted, both copies would be loaded as two messages, so the new
    // files go again and the entries keep their old path.
    if (!QFile::remove(hostFrom)) {
        QFile::remove(hostTo);
        if (withText)
            QFile::remove(textTo);
        Debug::LogDebug(QStringLiteral("SMS archive: file not moved, it cannot be deleted: ") + from);
        return false;
    }
    // The message itself has moved by now, so a text copy that stays is only logged and the move
    // still succeeds.
    if (withText && !QFile::remove(textFrom))
        Debug::LogDebug(QStringLiteral("SMS archive: old text copy stays: ") + textFrom);
    RelocateArchiveEntries(from, to);
    return true;
}

void RelocateArchiveEntries(const QString &from, const QString &to)
{
    // Positions are collected first and changed afterwards, so the comparison with from sees
    // unchanged entries. A set is used because each part of a long message finds the same fellow
    // parts: three parts in one file would otherwise give nine positions.
    QSet<int> moved;
    for (int i = 1; i <= DiskArchive.UBound(); ++i) {
        const SmsArchiveEntry *e = DiskArchive.element(i);
        if (e->File != from)
            continue;
        moved.insert(i);
        if (e->Sms.Parte == 0)
            continue;
        // The other parts of a long message live in the same file, also
        // when a writer named only its first part.
        const int object = FindSmsObject(e->Sms.RifConc, i, OriginDiskArchive);
        if (object < 0)
            continue;
        QVector<qint32> parts;
        EmsObjects[size_t(object)]->GetSegmentsID(parts);
        // Place 0 is no part, and a value below 1 names no entry; such values must not reach the
        // loop below, which uses the element without a test.
        for (qsizetype p = 1; p < parts.size(); ++p)
            if (parts[p] >= 1)
                moved.insert(parts[p]);
    }
    for (int i : moved)
        DiskArchive.element(i)->File = to;
}

} // namespace Modulo1
