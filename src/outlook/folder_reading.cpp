#include "outlook/folder_reading.h"

#include "core/debug_log.h"
#include "outlook/appointment_events.h"
#include "outlook/contact_cards.h"

#include <QFileInfo>

namespace FolderReading {

namespace {

template <class Item, class Parse>
QList<Item> readAll(const OutlookFolder &folder, const Progress &progress, QList<SkippedItem> &skipped, Parse parse)
{
    QList<Item> items;
    const int n = folder.Count();
    for (int i = 1; i <= n; ++i) {
        if (progress)
            progress(i, n);
        QString why;
        std::optional<Item> item;
        if (const std::optional<QString> text = folder.readItem(i, &why))
            item = parse(*text, &why);
        if (item) {
            items.append(*item);
            continue;
        }
        const QString file = QFileInfo(folder.itemPath(i)).fileName();
        skipped.append({file, why});
        Debug::LogDebug(QStringLiteral("Desktop folder: passed over ") + folder.itemPath(i) + QStringLiteral(": ") + why);
    }
    return items;
}

} // namespace

std::optional<OutlookFolder> openToRead(OutlookFolderKind kind, QString &folderPath)
{
    std::optional<OutlookFolder> folder = OutlookFolder::open(kind);
    folderPath = folder ? folder->path() : OutlookFolders::folderOf(kind);
    return folder;
}

SyncOutcome addTicked(OutlookFolderKind kind, int first, int last, const std::function<bool(int)> &ticked,
                      const std::function<bool(int, OutlookFolder &)> &add, const Progress &progress)
{
    SyncOutcome outcome;
    std::optional<OutlookFolder> folder = OutlookFolder::openForAdding(kind);
    outcome.folder = folder ? folder->path() : OutlookFolders::folderOf(kind);
    if (!folder) {
        outcome.kind = SyncOutcome::FolderUnavailable;
        return outcome;
    }
    int count = 0;
    for (int i = first; i <= last; ++i)
        count += ticked(i) ? 1 : 0;
    int done = 0;
    for (int i = first; i <= last; ++i) {
        if (ticked(i)) {
            ++(add(i, *folder) ? outcome.copied : outcome.failed);
            ++done;
        }
        if (progress)
            progress(done, count);
    }
    return outcome;
}

QList<OutlookContact> contacts(const OutlookFolder &folder, const Progress &progress, QList<SkippedItem> &skipped)
{
    return readAll<OutlookContact>(folder, progress, skipped, [](const QString &text, QString *why) {
        return ContactCards::contactOf(text, why);
    });
}

QList<OutlookAppointment> appointments(const OutlookFolder &folder, const Progress &progress,
                                       QList<SkippedItem> &skipped)
{
    return readAll<OutlookAppointment>(folder, progress, skipped, [](const QString &text, QString *why) {
        return AppointmentEvents::appointmentOf(text, why);
    });
}

} // namespace FolderReading
