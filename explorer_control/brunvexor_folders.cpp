// Folder listings, the tree, showing a folder in the list, opening folders
// by path or by a click, Reset, and the selected row.

#include "brunvexor.h"

#include "bv_util.h"
#include "cache_names.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QScopeGuard>
#include <QTreeWidget>

Q_LOGGING_CATEGORY(lcBrunvex, "brunvex")

namespace {

// Tree nodes keep their children in the order of their names, ignoring case.
class FolderNode : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int c = text(0).compare(other.text(0), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : text(0) < other.text(0);
    }
};

} // namespace

QTreeWidgetItem *Brunvexor::node(const QString &key) const
{
    return nodes_.value(key, nullptr);
}

QTreeWidgetItem *Brunvexor::addNode(QTreeWidgetItem *parent, const QString &key, const QString &text)
{
    auto *item = parent ? new FolderNode(parent) : new FolderNode(TreeFolder);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, key);
    item->setIcon(0, folderClosed_);
    nodes_.insert(key, item);
    return item;
}

void Brunvexor::removeNode(const QString &key)
{
    QTreeWidgetItem *item = node(key);
    if (!item || item == root_)
        return;
    QList<QTreeWidgetItem *> pending{item};
    while (!pending.isEmpty()) {
        QTreeWidgetItem *next = pending.takeLast();
        nodes_.remove(next->data(0, Qt::UserRole).toString());
        for (int i = 0; i < next->childCount(); ++i)
            pending.append(next->child(i));
    }
    ++codeChangesTree_;
    delete item;
    --codeChangesTree_;
}

void Brunvexor::selectNodeByCode(QTreeWidgetItem *item)
{
    if (!item)
        return;
    ++codeChangesTree_;
    const auto done = qScopeGuard([this] { --codeChangesTree_; });
    for (QTreeWidgetItem *up = item->parent(); up; up = up->parent())
        up->setExpanded(true);
    TreeFolder->setCurrentItem(item);
    item->setSelected(true);
    TreeFolder->scrollToItem(item);
}

void Brunvexor::expandNodeByCode(QTreeWidgetItem *item)
{
    if (!item)
        return;
    ++codeChangesTree_;
    item->setExpanded(true);
    --codeChangesTree_;
}

QString Brunvexor::nodeFullPath(QTreeWidgetItem *item) const
{
    // The texts from the root down joined by "/", without the first
    // character (the root's own text): the root gives "", "a" below it "/a".
    QStringList texts;
    for (QTreeWidgetItem *up = item; up; up = up->parent())
        texts.prepend(up->text(0));
    return texts.join(u'/').mid(1);
}

void Brunvexor::ensureCacheFolder()
{
    if (!cache_ || BV_Util::Trim(cachePath_).isEmpty())
        return;
    if (!BV_Util::DirExists(cachePath_) && !QDir().mkpath(cachePath_)) {
        cache_ = false;
        return;
    }
    // A lone separator (an empty value was set), the root or the home
    // folder are never used as a cache: the control would fill them with
    // placeholders and Reset would empty them.
    if (!cacheUsable())
        cache_ = false;
}

bool Brunvexor::LoadFolder(QString &Path, QVariant &v)
{
    ensureCacheFolder();
    if (Path == u"/")
        Path.clear();
    const QString parentKey = EntryKeys::FolderKey(Path);
    const int parentIndex = table_.FindFolderIndex(parentKey);
    QTreeWidgetItem *parentNode = node(parentKey);
    int foldersAdded = 0;
    bool ok = true;
    for (const ListingItem &item : ReadFolderListing(v)) {
        const QString childKey = EntryKeys::FolderKey(Path + u'/' + item.name);
        const bool folder = item.kind == u"D";
        const bool safe = CacheNames::IsSafeName(item.name);
        if (folder && safe) {
            if (node(childKey))
                continue;
            if (!parentNode) {
                ok = false; // no node to hang the folder on: the caller hears of it
                break;
            }
        }
        ExplorerEntry entry;
        entry.Name = item.name;
        entry.Kind = item.kind.size() == 1 ? item.kind.at(0) : QChar(); // other kinds are kept, never shown
        entry.Loaded = false;
        entry.UserPerm = item.permissions;
        entry.Size = BV_Util::LeadingNumber(item.size);
        entry.Date = EntryTexts::FitDate(item.modified);
        // A name that cannot be a path component never becomes a folder
        // key: it could stand for another folder ("b/c" for /a/b/c).
        entry.TreeKey = safe ? childKey : QString();
        entry.ParentIndex = qint16(parentIndex);
        entry.ParentPath = Path + u'/';
        entry.Extension = CacheNames::ExtensionOf(item.name);
        entry.Present = true;
        const int index = table_.append(entry);
        if (index < 0) {
            qCWarning(lcBrunvex) << "entry table full: listing of" << Path << "cut before" << item.name;
            break;
        }
        if (folder && safe) {
            addNode(parentNode, childKey, item.name);
            ++foldersAdded;
        }
        if (entry.Kind == u'F' && cache_)
            table_.at(index).CacheFile = GetCacheFileName(index);
    }
    if (!ok)
        return false;
    if (table_.isIndex(parentIndex))
        table_.at(parentIndex).Loaded = true;
    if (foldersAdded > 0 && parentNode) {
        parentNode->sortChildren(0, Qt::AscendingOrder);
        expandNodeByCode(parentNode);
    }
    if (Path.isEmpty())
        ShowFolder(parentKey);
    return true;
}

bool Brunvexor::ReloadFolder(QString Path, QVariant &v)
{
    const QString key = Path == u"/" ? EntryKeys::RootKey() : EntryKeys::FolderKey(Path);
    const int folderIndex = table_.FindFolderIndex(key);
    if (folderIndex < 0)
        return false; // an unknown folder: nothing to replace, and the root stays as it is
    // Everything below the folder goes, not only its direct children:
    // otherwise a deeper folder kept its old, loaded entry and was shown
    // from it without asking the host again.
    for (const int child : table_.MarkSubtreeAbsent(folderIndex))
        removeNode(table_.at(child).TreeKey);
    table_.at(folderIndex).Loaded = false;
    if (!LoadFolder(Path, v))
        return false;
    ShowFolder(key);
    return true;
}

bool Brunvexor::passesFilter(const ExplorerEntry &entry) const
{
    if (fileTypes_.isEmpty())
        return true;
    return fileTypes_.indexOf(entry.Extension.toLower() + u',') >= 0;
}

ListRow Brunvexor::folderRow(int index, const QString &key, const QString &text, const QString &sortText)
{
    const ShellFileInfo info = icons_.FolderInfo();
    ListRow row;
    row.key = key;
    row.text = text;
    row.dateText = index >= 0 ? EntryTexts::DateText(table_.at(index).Date) : QString();
    row.sortText = sortText;
    row.tip = info.typeName;
    row.iconKey = info.iconKey;
    return row;
}

ListRow Brunvexor::fileRow(int index)
{
    const ExplorerEntry &e = table_.at(index);
    const ShellFileInfo info = icons_.FileInfo(e.Name);
    ListRow row;
    row.key = EntryKeys::FileRowKey(index);
    row.text = CacheNames::DisplayName(e.Name);
    row.sizeText = EntryTexts::SizeText(e.Size);
    row.dateText = EntryTexts::DateText(e.Date);
    row.sortText = QStringLiteral("[File] ") + e.Name;
    row.tip = info.typeName;
    row.iconKey = info.iconKey;
    return row;
}

void Brunvexor::SetListView()
{
    ListFile->setView(mode_ == Brunvex::modeListOnly ? FileListView::View::List : FileListView::View::Report);
}

void Brunvexor::ShowFolder(const QString &key)
{
    selectNodeByCode(node(key));
    SetListView();
    ListFile->clearRows();
    icons_.ResetImageLists();

    QList<ListRow> rows;
    const int folderIndex = table_.FindFolderIndex(key);
    if (folderIndex >= 0) {
        const ExplorerEntry &folder = table_.at(folderIndex);
        if (mode_ == Brunvex::modeListOnly && key != EntryKeys::RootKey()) {
            ListRow up = folderRow(-1, EntryKeys::FolderRowKey(folder.ParentIndex), QStringLiteral(".."),
                                   QStringLiteral("[Directory] .."));
            up.upRow = true;
            rows.append(up);
        }
        const QList<int> children = table_.ChildrenOf(folderIndex);
        rows.reserve(children.size() + 1);
        for (const int i : children) {
            const ExplorerEntry &e = table_.at(i);
            if (e.Kind == u'F') {
                if (passesFilter(e))
                    rows.append(fileRow(i));
            } else if (e.Kind == u'D' && mode_ == Brunvex::modeListOnly) {
                rows.append(folderRow(i, EntryKeys::FolderRowKey(i), CacheNames::DisplayName(e.Name),
                                      QStringLiteral("[Directory] ") + e.Name));
            }
        }
    }
    ListFile->model()->setRows(std::move(rows));
    ListFile->model()->sort(ListRowsModel::kType, Qt::AscendingOrder);

    ListFile->hide();
    ListFile->show();
    ListFile->raise();
    CheckButtons();
}

void Brunvexor::ChangeDir(QString &Path)
{
    const QString separator = QStringLiteral("/");
    if (Path != separator && Path.endsWith(separator))
        Path.chop(1);
    const QPointer<Brunvexor> self(this);
    QString sofar;
    for (const QString &part : BV_Util::SplitByChars(Path, separator)) {
        if (part.isEmpty()) {
            currentFolder_ = separator;
            currentPath_ = separator;
            if (!table_.IsFolderLoaded(EntryKeys::RootKey()))
                emit FolderLoad();
        } else {
            sofar += separator + part;
            currentFolder_ = part;
            currentPath_ = sofar;
            if (!table_.IsFolderLoaded(EntryKeys::FolderKey(sofar)))
                emit FolderLoad();
        }
        if (!self)
            return;
    }
    const QString key = currentPath_ == separator ? EntryKeys::RootKey() : EntryKeys::FolderKey(currentPath_);
    if (!node(key)) {
        // The folder reached is not known (the host could not list it):
        // the root is shown instead of an empty list under a path that
        // does not exist.
        currentFolder_ = separator;
        currentPath_ = separator;
        ShowFolder(EntryKeys::RootKey());
        return;
    }
    ShowFolder(key);
}

void Brunvexor::TreeFolder_NodeClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString key = item->data(0, Qt::UserRole).toString();
    currentFolder_ = item->text(0);
    currentPath_ = nodeFullPath(item);
    const QPointer<Brunvexor> self(this);
    if (!table_.IsFolderLoaded(key))
        emit FolderClickLoad();
    else
        emit FolderClick();
    if (self)
        ShowFolder(key);
}

void Brunvexor::TreeFolder_Expand(QTreeWidgetItem *item)
{
    currentFolder_ = item->text(0);
    emit FolderExpand();
}

void Brunvexor::openFolderEntry(int index)
{
    if (!table_.isIndex(index))
        return;
    const ExplorerEntry folder = table_.at(index);
    if (folder.TreeKey.isEmpty())
        return; // a name that is no folder of ours: shown, never opened
    currentFolder_ = folder.Name;
    currentPath_ = folder.ParentPath + folder.Name;
    const QPointer<Brunvexor> self(this);
    if (table_.IsFolderLoaded(folder.TreeKey))
        emit FolderClick();
    else
        emit FolderClickLoad();
    if (self)
        ShowFolder(folder.TreeKey);
}

void Brunvexor::Reset(bool &AncheLaCache)
{
    table_.truncateToRoot();
    if (!AncheLaCache || cachePath_.isEmpty())
        return;
    // Only a real cache folder is emptied: never a lone separator (an
    // empty value was set), a root or the home folder.
    if (!cacheUsable())
        return;
    const QDir dir(cachePath_);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        KillFile(dir.filePath(name));
}

int Brunvexor::selectedEntryIndex() const
{
    const int row = ListFile->selectedRow();
    if (row < 0)
        return -1;
    const int index = EntryKeys::IndexOfRowKey(ListFile->model()->rows().at(row).key);
    return table_.isIndex(index) ? index : -1;
}

QString Brunvexor::CurrentFileName()
{
    const int row = ListFile->selectedRow();
    lastFileName_ = row < 0 ? QString() : ListFile->model()->rows().at(row).text;
    return lastFileName_;
}

QString Brunvexor::CurrentFile()
{
    const QString name = CurrentFileName();
    return currentPath_ + (currentPath_ == u"/" ? QString() : QStringLiteral("/")) + name;
}

QString Brunvexor::CurrentFileCache()
{
    const int index = selectedEntryIndex();
    return index < 0 ? QString() : table_.at(index).CacheFile;
}
