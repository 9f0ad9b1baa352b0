#include "outlook/folder_reading.h"

#include "core/debug_log.h"
#include "core/string_table.h"
#include "files/import_export/card_files.h"
#include "outlook/calendar_file_reader.h"
#include "outlook/contact_cards.h"
#include "outlook/passed_over_reasons.h"

#include <QDir>
#include <QFileInfo>

namespace FolderReading {

namespace {

// "the time zone \"%1\" is not read, ...: the system's zone of that name
// is used instead", "...: its times are taken as local time".
constexpr int ZoneReplaced = 947;
constexpr int ZoneTakenAsLocal = 948;

// The items of every file of the folder, in its order: `read(i, file,
// &why)` gives those of the file at index i, or nullopt with why it is
// passed over.
template <class Item, class Read>
QList<Item> readAll(const OutlookFolder &folder, const Progress &progress, QList<SkippedItem> &skipped, Read read)
{
    QList<Item> items;
    const int n = folder.Count();
    for (int i = 1; i <= n; ++i) {
        if (progress)
            progress(i, n);
        QString why;
        const QString file = QFileInfo(folder.itemPath(i)).fileName();
        if (const std::optional<QList<Item>> found = read(i, file, &why)) {
            items += *found;
            continue;
        }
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

QList<OutlookContact> contacts(const OutlookFolder &folder, const Progress &progress, QList<SkippedItem> &skipped,
                               const std::function<QStringList(const OutlookContact &)> &notKept)
{
    // Every card of a file is a contact; what of them was not taken is told
    // with the file, and so is a card of a file that could not be read
    // when others of it could. The files are read card by card, as the
    // imports read a vCard file (files/import_export/card_files.h), with
    // one budget for the whole folder; their photos are passed over, and
    // named once.
    ImportFiles::CardBudget budget;
    int photos = 0;
    const auto readFile = [&](int i, const QString &file, QString *why) -> std::optional<QList<OutlookContact>> {
        ContactCards::FileContacts cards;
        const ImportFiles::CardFileReading reading =
            ImportFiles::readCards(folder.itemPath(i), budget, [&cards](const ContentLines::Object &card) { cards.add(card); });
        if (!reading.ok) {
            *why = reading.problem;
            return std::nullopt;
        }
        cards.settleBirthdays();
        for (const QString &notRead : reading.notRead)
            skipped.append({file, notRead, true});
        QList<OutlookContact> found;
        bool groups = false;
        for (const ContactCards::ReadContact &read : std::as_const(cards.contacts)) {
            // A group of contacts is told, and is no contact.
            if (read.group)
                groups = true;
            else
                found.append(read.contact);
            for (const QString &note : read.notTaken)
                skipped.append({file, note, true});
            if (notKept && !read.group)
                for (const QString &note : notKept(read.contact))
                    skipped.append({file, note, true});
        }
        *why = cards.error();
        // A file whose cards were named as not read was read.
        if (found.isEmpty() && !groups && reading.notRead.isEmpty())
            return std::nullopt;
        if (found.isEmpty() && !reading.notRead.isEmpty())
            why->clear();
        if (!why->isEmpty())
            skipped.append({file, *why, true});
        photos += reading.photos;
        return found;
    };
    const QList<OutlookContact> all = readAll<OutlookContact>(folder, progress, skipped, readFile);
    if (photos > 0)
        skipped.append({QDir(folder.path()).dirName(), ImportFiles::photosNotTaken(photos), true});
    return all;
}

QList<ReadAppointment> appointments(const OutlookFolder &folder, CalendarFileReader::Counting counting,
                                   const Progress &progress, QList<SkippedItem> &skipped)
{
    // Each rule is counted in steps of its own (CalendarFileReader::Counting):
    // one that takes long costs no other its count.
    const auto readFile = [&](int i, const QString &file, QString *why) -> std::optional<QList<ReadAppointment>> {
        const std::optional<QString> text = folder.readItem(i, why);
        if (!text)
            return std::nullopt;
        QList<CalendarFileReader::PassedOver> passedOver;
        QList<CalendarFileReader::ZoneNotRead> zonesNotRead;
        QList<ReadAppointment> read =
            CalendarFileReader::appointmentsOf(*text, counting, why, &passedOver, &zonesNotRead);
        // The events of a file that could be read stand; the others are named.
        if (!read.isEmpty())
            for (const CalendarFileReader::PassedOver &event : passedOver) {
                skipped.append({file, PassedOverReasons::ofAppointment(event.event, event.why)});
                Debug::LogDebug(QStringLiteral("Desktop folder: passed over in ") + file + QStringLiteral(": ")
                                + skipped.last().reason);
            }
        // Its times were read in another zone: the file is told with it.
        if (!read.isEmpty())
            for (const CalendarFileReader::ZoneNotRead &zone : zonesNotRead) {
                skipped.append({file, Txt(zone.systemZone ? ZoneReplaced : ZoneTakenAsLocal).arg(zone.tzid), true});
                Debug::LogDebug(QStringLiteral("Desktop folder: a time zone not read in ") + file + QStringLiteral(": ")
                                + skipped.last().reason);
            }
        return read.isEmpty() ? std::nullopt : std::optional(read);
    };
    return readAll<ReadAppointment>(folder, progress, skipped, readFile);
}

} // namespace FolderReading
