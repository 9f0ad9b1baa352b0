/*
 * Turns the entries of one archive table into the rows of its list page. Rows builds the lookups
 * once, then walks the table from position 1, with Listed as the filter and rowOf filling each
 * row. Listed knows the root only by its own key, so a page key of "SMS" has to go through
 * FolderKeyOf first.
 */
#include "sms/archive/archive_list_rows.h"

#include "core/file_services.h"
#include "core/time_stamps.h"
#include "phonebook/name_lookups.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/sms_table.h"

namespace ArchiveListPage {

namespace {

// The archive of `origin`; an empty one for any other store.
const SmsArchiveList &listOf(int origin)
{
    static const SmsArchiveList none;
    const SmsArchiveList *list = ArchiveListOf(origin);
    return list ? *list : none;
}

const QString &rootOf(int origin)
{
    return origin == OriginFlexArchive ? PhoneRootKey : DiskRootKey;
}

// What the rows of one page look up, made once for the page.
struct PageLookups
{
    // Shared ownership keeps this one index alive until the last row is made.
    std::shared_ptr<const NumberNameIndex> names;
    Modulo1::SmsObjectIndex objects;
};

SmsListPage::Row rowOf(int index, int origin, const SmsArchiveEntry &entry, const PageLookups &lookups)
{
    const SmsRecord &r = entry.Sms;
    SmsListPage::Row row;
    row.slot = index;
    row.number = SmsListPage::IndexText(index, origin);
    row.preview = r.Testo.left(Modulo1::PreviewLength(r.Testo, r.Lunghezza));
    row.party = lookups.names->nameOf(r.Numero);
    row.date = Modulo1::FormatStamp(r.Data);
    row.sortStamp = Modulo1::ExpandYear(r.Data);
    row.picture = SmsListPage::SmsIcon(index, origin, lookups.objects);
    row.memoryPicture = origin == OriginFlexArchive ? PhoneArchivePicture : 0;
    return row;
}

} // namespace

QString FolderKeyOf(const QString &key, int origin)
{
    return key == u"SMS" ? rootOf(origin) : key;
}

bool Listed(int index, int origin, const QString &folderKey)
{
    const SmsArchiveEntry *entry = listOf(origin).element(index);
    if (!entry)
        return false;
    const SmsRecord &r = entry->Sms;
    // A message with parts 1, 2 and 3 gets one row, from part 1; a stamp of spaces alone counts as
    // blank.
    if (r.Parte >= 2 || r.Data.trimmed().isEmpty() || r.Lunghezza < 0)
        return false;
    // JoinPath compares the direct parent only: "\Work\2004\a.smi" is not listed under "\Work",
    // and "\a.smi" shows under the root alone.
    return folderKey == rootOf(origin) || Modulo1::JoinPath(entry->File, folderKey);
}

QList<SmsListPage::Row> Rows(int origin, const QString &folderKey)
{
    QList<SmsListPage::Row> rows;
    const SmsArchiveList &list = listOf(origin);
    const PageLookups lookups{NumberNameIndex::current(), Modulo1::SmsObjectIndex(origin)};
    // Listed is true only where element(i) is not null, which the dereference relies on. Skipped
    // entries leave gaps in the slots.
    for (int i = 1; i <= list.UBound(); ++i)
        if (Listed(i, origin, folderKey))
            rows << rowOf(i, origin, *list.element(i), lookups);
    return rows;
}

} // namespace ArchiveListPage
