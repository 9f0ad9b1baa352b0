/*
 * The archive file is fetched again from the disk or the phone, parsed by the archive's own
 * reader, and compared part by part with the tail of the list in memory. The caller must therefore
 * have appended the new entries, with File set, before asking, and no other entry may follow them.
 * A missing entry or path, a failed read and a mismatch all answer false; the last two are also
 * logged.
 */
#include "sms/archive/archive_read_back.h"

#include "core/debug_log.h"
#include "core/file_services.h"
#include "sms/archive/archive_file_format.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/phone_archive_hooks.h"
#include "sms/ems.h"

#include <optional>

namespace Modulo1 {

namespace {

std::optional<QByteArray> contentOf(int origin, const QString &file)
{
    if (origin == OriginFlexArchive) {
        if (!PhoneArchiveHooks::DownloadFile)
            return std::nullopt;
        return PhoneArchiveHooks::DownloadFile(file);
    }
    FileContent content = ReadFileWhole(ArchiveHostPath(file), SmsArchiveFile::MaxFileOctets);
    if (!content.ok())
        return std::nullopt;
    return std::move(content.bytes);
}

bool sameMessage(const SmsRecord &a, const SmsRecord &b)
{
    // Stato, Data and the PDU itself play no part, so a difference in those alone still counts as
    // the same message.
    return a.Numero == b.Numero && a.Testo == b.Testo && a.Parte == b.Parte && a.RifConc == b.RifConc;
}

} // namespace

bool ArchiveFileHolds(int origin, int first)
{
    const SmsArchiveList *list = ArchiveListOf(origin);
    const SmsArchiveEntry *written = list ? list->element(first) : nullptr;
    if (!written || written->File.isEmpty())
        return false;
    const std::optional<QByteArray> content = contentOf(origin, written->File);
    if (!content) {
        Debug::LogDebug(QStringLiteral("SMS archive: the file just written cannot be read back: ") + written->File);
        return false;
    }
    const QList<SmsArchiveEntry> read = ArchiveFileEntries(*content, written->File, QString());
    QList<const SmsArchiveEntry *> expected;
    // With `first` 4 and UBound() 6 the file must give exactly three entries, matched in order
    // with 4, 5 and 6.
    for (int i = first; i <= list->UBound(); ++i)
        expected << list->element(i);
    bool same = read.size() == expected.size();
    for (qsizetype i = 0; same && i < read.size(); ++i)
        same = sameMessage(read.at(i).Sms, expected.at(i)->Sms);
    if (!same)
        Debug::LogDebug(QStringLiteral("SMS archive: the file just written does not hold the message: ")
                        + written->File);
    return same;
}

} // namespace Modulo1
