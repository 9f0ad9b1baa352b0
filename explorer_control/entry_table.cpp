/*
 * Keeps the listed files and folders in one flat list whose positions serve as identities: row
 * keys, tree keys and parent links all lead back to an index. Lookups scan the list and skip
 * entries marked absent, so an index keeps its meaning until the table is cut back to the root.
 * The remaining functions turn paths into keys, sizes and dates into row texts, and a host's
 * listing into items.
 */
#include "entry_table.h"

#include "bv_util.h"

#include <QSet>
#include <QStringList>

namespace EntryKeys {

QString RootKey()
{
    return QStringLiteral("ROOT*");
}

QString PathToKey(const QString &path)
{
    // A "*" or "%" of a name is written as %2A or %25, so that no name can
    // read as a separator: "/a*b" and "/a/b" get keys of their own.
    QString key;
    key.reserve(path.size());
    for (const QChar c : path) {
        // The percent sign is escaped as well, or a name "a%2Ab" would share the key of "a*b"; it
        // becomes "a%252Ab".
        if (c == u'%')
            key += QStringLiteral("%25");
        else if (c == u'*')
            key += QStringLiteral("%2A");
        else if (c == u'/')
            key += u'*';
        else
            key += c;
    }
    return key;
}

QString FolderKey(const QString &path)
{
    return RootKey() + PathToKey(path);
}

QString FileRowKey(int index)
{
    return u'F' + QString::number(index);
}

QString FolderRowKey(int index)
{
    return u'D' + QString::number(index);
}

int IndexOfRowKey(const QString &key)
{
    bool ok = false;
    // The first character is dropped unread, so "F12" and "D12" both give 12. The number is not
    // checked against a table; isIndex does that.
    const int index = key.mid(1).toInt(&ok);
    return ok && key.size() > 1 ? index : -1;
}

} // namespace EntryKeys

EntryTable::EntryTable()
{
    ExplorerEntry root;
    root.Name = QStringLiteral("/");
    root.Kind = u'D';
    root.Date = EntryTexts::FitDate(QString());
    root.TreeKey = EntryKeys::RootKey();
    // No folder has index -1, so the root is never found as a child.
    root.ParentIndex = -1;
    root.Present = true;
    entries_.append(root);
}

int EntryTable::append(const ExplorerEntry &entry)
{
    // When full, the last index is 32767, the largest value the 16-bit ParentIndex can hold.
    if (entries_.size() >= MaxEntries)
        return -1;
    entries_.append(entry);
    return int(entries_.size() - 1);
}

void EntryTable::truncateToRoot()
{
    entries_.resize(1);
}

int EntryTable::FindFolderIndex(const QString &key) const
{
    // An empty key would match an entry whose TreeKey was never set.
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < size(); ++i) {
        const ExplorerEntry &e = entries_.at(i);
        if (e.Present && e.TreeKey == key)
            return i;
    }
    return -1;
}

int EntryTable::CountChildren(const QString &key) const
{
    // An unknown key becomes index -1, for which ChildrenOf gives an empty list, so the count is
    // 0.
    return int(ChildrenOf(FindFolderIndex(key)).size());
}

bool EntryTable::IsFolderLoaded(const QString &key) const
{
    const int index = FindFolderIndex(key);
    return index >= 0 && entries_.at(index).Loaded;
}

QList<int> EntryTable::ChildrenOf(int folderIndex) const
{
    QList<int> children;
    if (folderIndex < 0)
        return children;
    for (int i = 0; i < size(); ++i) {
        const ExplorerEntry &e = entries_.at(i);
        if (e.Present && e.ParentIndex == folderIndex)
            children.append(i);
    }
    return children;
}

QList<int> EntryTable::MarkSubtreeAbsent(int folderIndex)
{
    QList<int> directFolders;
    if (!isIndex(folderIndex))
        return directFolders;
    // A child is always appended after its folder's entry, so one pass in
    // index order reaches every level.
    QSet<int> folders{folderIndex};
    for (int i = folderIndex + 1; i < size(); ++i) {
        ExplorerEntry &e = entries_[i];
        // Starting from folder 3, entry 5 with parent 3 is marked and, if a folder, joins the set;
        // entry 9 with parent 5 is then caught too.
        if (!folders.contains(e.ParentIndex))
            continue;
        e.Present = false;
        if (e.Kind == u'D') {
            folders.insert(i);
            if (e.ParentIndex == folderIndex)
                directFolders.append(i);
        }
    }
    return directFolders;
}

namespace EntryTexts {

QString FitDate(const QString &modified)
{
    // The fixed length lets DateText take its pieces by position from a text of any length.
    return modified.left(13).leftJustified(13, u' ');
}

QString SizeText(qint32 size)
{
    if (size < 1024)
        return QStringLiteral("1 KB");
    // Halves go to the even number: 1536 bytes are 1.5 and give "2 KB", 2560 bytes are 2.5 and
    // also give "2 KB".
    return QString::number(BV_Util::DivideRoundHalfEven(size, 1024)) + QStringLiteral(" KB");
}

QString DateText(const QString &date)
{
    const QString d = FitDate(date);
    // "20240307T1405" gives "07/03/2024 14.05"; position 8, the "T", is skipped.
    return d.mid(6, 2) + u'/' + d.mid(4, 2) + u'/' + d.mid(0, 4) + u' ' + d.mid(9, 2) + u'.' + d.mid(11, 2);
}

} // namespace EntryTexts

namespace {

QStringList rowOf(const QVariantList &rows, int r)
{
    // A listing may end early: a row it lacks reads as empty.
    if (r >= rows.size())
        return {};
    const QVariant &row = rows.at(r);
    if (row.typeId() == QMetaType::QStringList)
        return row.toStringList();
    if (row.typeId() == QMetaType::QVariantList) {
        QStringList texts;
        for (const QVariant &cell : row.toList())
            texts.append(cell.toString());
        return texts;
    }
    return {};
}

} // namespace

QList<ListingItem> ReadFolderListing(const QVariant &v)
{
    QList<ListingItem> items;
    if (v.typeId() != QMetaType::QVariantList)
        return items;
    const QVariantList rows = v.toList();
    // The names are in row 1, so fewer than two rows hold no item.
    if (rows.size() < 2)
        return items;
    const QStringList kinds = rowOf(rows, 0);
    const QStringList names = rowOf(rows, 1);
    const QStringList sizes = rowOf(rows, 2);
    const QStringList times = rowOf(rows, 3);
    const QStringList perms = rowOf(rows, 4);
    items.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        items.append({kinds.value(i), names.at(i), sizes.value(i), times.value(i), perms.value(i)});
    return items;
}
