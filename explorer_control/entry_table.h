#pragma once
// The control's table of every file and folder its host has listed so far,
// with the keys that tie entries to tree nodes and list rows, the lookups
// on it, and the texts a row shows. No widgets here.
//
// Element 0 is the root. Entries are only ever appended and marked absent,
// never removed, until Reset truncates the table to the root. Indices are
// 16-bit: the table holds at most 32 768 entries; listing items beyond that
// are refused. A folder is found by its tree key (the first present entry
// with that key), a file only by its index.

#include <QChar>
#include <QList>
#include <QString>
#include <QVariant>

struct ExplorerEntry {
    QString ParentPath;   // folder holding the entry, ending with "/"; empty for the root
    QString Name;         // "/" for the root
    QString Extension;    // text after the last "." of the name
    QChar Kind;           // 'D' folder, 'F' file
    qint32 Size = 0;
    QString Date;         // exactly 13 characters (yyyymmddThhmm), blank-padded
    QString UserPerm;     // kept, never read
    qint16 ParentIndex = -1;
    QString TreeKey;      // key of the entry's tree node (a file carries the key its node would have)
    bool Loaded = false;  // folder: listing loaded; file: content in its cache file
    QString CacheFile;    // empty for folders, for unsafe names, and when the cache was off
    bool Present = false; // false once its folder was reloaded or it was deleted
};

namespace EntryKeys {

// The root's tree key, "ROOT*".
QString RootKey();
// A path with every "/" replaced by "*", and a "*" or "%" of a name written
// %2A or %25, so that two paths never share a key.
QString PathToKey(const QString &path);
// The tree key of a folder path: the root key & PathToKey(path); the empty
// path gives the root key ("/Data/Pictures" gives "ROOT**Data*Pictures").
QString FolderKey(const QString &path);
// List row keys: "F" & index for a file row, "D" & index for a folder row.
QString FileRowKey(int index);
QString FolderRowKey(int index);
// The entry index a row key or identifier names: the number after its
// first character; -1 when there is none.
int IndexOfRowKey(const QString &key);

} // namespace EntryKeys

class EntryTable
{
public:
    static constexpr int MaxEntries = 32768;

    EntryTable();

    int size() const { return int(entries_.size()); }
    bool isIndex(int index) const { return index >= 0 && index < size(); }
    ExplorerEntry &at(int index) { return entries_[index]; }
    const ExplorerEntry &at(int index) const { return entries_.at(index); }

    // Appends an entry; its index, or -1 when the table is full.
    int append(const ExplorerEntry &entry);
    // Keeps only the root, as it is.
    void truncateToRoot();

    // The first present entry with tree key `key`; -1 when there is none.
    int FindFolderIndex(const QString &key) const;
    // The number of present entries directly in the folder of `key`.
    int CountChildren(const QString &key) const;
    // False for an unknown folder, else its Loaded.
    bool IsFolderLoaded(const QString &key) const;
    // Indices of the present entries directly in folder `folderIndex`, in order.
    QList<int> ChildrenOf(int folderIndex) const;
    // Marks every entry below folder `folderIndex` (its children and their
    // children, all the way down) absent; gives the indices of its direct
    // child folders, whose tree nodes the caller removes.
    QList<int> MarkSubtreeAbsent(int folderIndex);

private:
    QList<ExplorerEntry> entries_;
};

namespace EntryTexts {

// The listing's modification time cut or blank-padded to 13 characters.
QString FitDate(const QString &modified);
// "1 KB" below 1024 bytes; else bytes / 1024 rounded half to even, " KB".
QString SizeText(qint32 size);
// "dd/mm/yyyy hh.mm" from the 13-character date.
QString DateText(const QString &date);

} // namespace EntryTexts

// One item of a host's folder listing.
struct ListingItem {
    QString kind;
    QString name;
    QString size;
    QString modified;
    QString permissions;
};

// The items of a listing in the shape LoadFolder takes (see brunvex_api.h);
// anything that is not such a listing gives no item. Missing cells read as
// empty texts; the number of items is that of the names row.
QList<ListingItem> ReadFolderListing(const QVariant &v);
