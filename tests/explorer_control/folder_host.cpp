/*
 * Plays the phone's side of the conversation with the control, using plain file operations below
 * phoneRoot. An event enters through its BV_ slot, is logged, and, where it calls for an answer
 * and `answer` is set, is answered before the slot returns: folder events through loadCurrent with
 * a fresh listing, actions through callBack with a result. The control may raise further events
 * from inside such an answer, so slots can nest and the log shows them in the order they began.
 * Remote paths become local ones in localPathOf, and the lookups at the end read the control's
 * widgets by object name.
 */
#include "folder_host.h"

#include "platform/control_library.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

// When creation fails, BV stays null, `error` is filled and nothing is bound. The widget lookups
// below then give null, but the slots and callBack use BV without a check. The text "BV" is the
// prefix that the slot names carry before the underscore.
FolderHost::FolderHost(const QString &root, QWidget *parent)
    : QWidget(parent)
    , phoneRoot(root)
{
    BV = ControlLibrary::CreateBrunvexor(this, &error);
    if (BV)
        boundEvents = ControlLibrary::BindEvents(BV->object(), this, QStringLiteral("BV"));
}

// Strips leading slashes however many there are, so callers may join a folder and a name with "/"
// even at the root: "/" plus "/song.mid" gives "//song.mid", which becomes phoneRoot/song.mid. An
// empty path and "/" both give phoneRoot itself.
QString FolderHost::localPathOf(const QString &remotePath) const
{
    QString path = remotePath;
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    return path.isEmpty() ? phoneRoot : phoneRoot + u'/' + path;
}

// The five lists run in parallel, so an entry has to add one item to each of them; a folder
// therefore adds an empty size. A file changed on 15 March 2005 at 15:10 gets the time
// "20050315T151000".
QVariant FolderHost::listing(const QString &remotePath) const
{
    QStringList kinds, names, sizes, times, perms;
    const QDir dir(localPathOf(remotePath));
    for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        kinds << (info.isDir() ? QStringLiteral("D") : QStringLiteral("F"));
        names << info.fileName();
        sizes << (info.isDir() ? QString() : QString::number(info.size()));
        times << info.lastModified().toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
        perms << QStringLiteral("RWD");
    }
    return Brunvex::MakeFolderListing(kinds, names, sizes, times, perms);
}

// A forced answer replaces just what is reported. The caller has already done its file operation
// by then, since the result was computed for this call.
void FolderHost::callBack(const QString &action, const QString &id, bool managed, const QVariant &result)
{
    QString a = action;
    QString i = id;
    bool m = managed;
    QVariant r = result;
    if (forced.contains(action)) {
        m = forced.value(action).managed;
        r = forced.value(action).result;
    }
    BV->ActionCallBack(a, i, m, r);
}

bool FolderHost::download(const QString &remote, const QString &cacheFile)
{
    if (cacheFile.isEmpty())
        return false;
    // QFile::copy does not overwrite, and the control may already have put an empty placeholder at
    // this path.
    QFile::remove(cacheFile);
    return QFile::copy(localPathOf(remote), cacheFile);
}

void FolderHost::loadCurrent(bool reload)
{
    QString path = BV->CurrentPath();
    QVariant v = listing(path);
    // The second list of a listing holds the names, so its size is the number of entries. An empty
    // folder is passed on after a reload, where old rows may have to go, but a first load of it
    // gets no answer.
    const int count = int(v.toList().value(1).toStringList().size());
    if (reload)
        BV->ReloadFolder(path, v);
    else if (count >= 1)
        BV->LoadFolder(path, v);
}

void FolderHost::BV_FolderClick()
{
    log << QStringLiteral("FolderClick %1").arg(BV->CurrentPath());
}

void FolderHost::BV_FolderClickLoad()
{
    log << QStringLiteral("FolderClickLoad %1").arg(BV->CurrentPath());
    if (answer)
        loadCurrent(false);
}

void FolderHost::BV_FolderLoad()
{
    log << QStringLiteral("FolderLoad %1").arg(BV->CurrentPath());
    if (answer)
        loadCurrent(false);
}

void FolderHost::BV_FolderExpand()
{
    log << QStringLiteral("FolderExpand %1").arg(BV->CurrentFolder());
}

void FolderHost::BV_FolderReload()
{
    log << QStringLiteral("FolderReload %1").arg(BV->CurrentPath());
    if (answer)
        loadCurrent(true);
}

void FolderHost::BV_FolderAction(QString &Action, QString &ID, QString &Path)
{
    log << QStringLiteral("FolderAction %1 %2 %3").arg(Action, ID, Path);
    if (!answer)
        return;
    // A new folder is answered with its path, a deletion with a Boolean. If the folder cannot be
    // made there is no call-back. Other actions, such as DIR_DEL_DENY, end with the log line.
    if (Action == QLatin1String(Brunvex::DIR_NEW)) {
        const QString path = Path + u'/' + newFolderName;
        if (QDir().mkpath(localPathOf(path)))
            callBack(Action, ID, true, path);
    } else if (Action == QLatin1String(Brunvex::DIR_DEL)) {
        // rmdir removes empty folders only, so a folder with content gives false.
        callBack(Action, ID, true, QDir().rmdir(localPathOf(Path)));
    }
}

void FolderHost::BV_FileClick(QString &FolderName, QString &FileName, QString &CacheFile)
{
    log << QStringLiteral("FileClick %1 %2 %3").arg(FolderName, FileName, QFileInfo(CacheFile).fileName());
}

void FolderHost::BV_FileAction(QString &Action, QString &ID, QString &FolderName, QString &FileName,
                               QString &CacheFile, bool &CacheOk)
{
    log << QStringLiteral("FileAction %1 %2 %3 %4 %5 %6")
               .arg(Action, ID, FolderName, FileName, QFileInfo(CacheFile).fileName(),
                    CacheOk ? QStringLiteral("true") : QStringLiteral("false"));
    if (!answer)
        return;
    // FolderName ends with a slash for these actions, as in "/a/" plus "x.jpg".
    const QString remote = FolderName + FileName;
    // A cache file of 0 bytes is a placeholder, so it counts as not downloaded even when CacheOk
    // is set.
    const bool cached = CacheOk && QFileInfo(CacheFile).size() >= 1;
    if (Action == QLatin1String(Brunvex::FILE_OPEN)) {
        // Not managed: the host just provides the cache file and leaves the opening to the
        // control. The other actions report true, as the host has done the work itself.
        callBack(Action, ID, false, cached || download(remote, CacheFile));
    } else if (Action == QLatin1String(Brunvex::FILE_READ)) {
        callBack(Action, ID, true, cached || download(remote, CacheFile));
    } else if (Action == QLatin1String(Brunvex::FILE_READTO)) {
        const bool ok = (cached || download(remote, CacheFile)) && QFile::copy(CacheFile, readToTarget);
        callBack(Action, ID, true, ok);
    } else if (Action == QLatin1String(Brunvex::FILE_WRITE)) {
        const QString target = FolderName + u'/' + QFileInfo(writeSource).fileName();
        callBack(Action, ID, true, QFile::copy(writeSource, localPathOf(target)));
    } else if (Action == QLatin1String(Brunvex::FILE_DEL)) {
        callBack(Action, ID, true, QFile::remove(localPathOf(remote)));
    } else if (Action == QLatin1String(Brunvex::FILE_RENAME)) {
        // Stands for a prompt that was cancelled or left unchanged: no rename and no call-back.
        if (renameTo.isEmpty() || renameTo == FileName)
            return;
        QFile::rename(localPathOf(remote), localPathOf(FolderName + renameTo));
        callBack(Action, ID, true, renameTo);
    }
}

void FolderHost::BV_FilePut(QString &TreeNodeKey, QString &FlexPath, QStringList &Files)
{
    log << QStringLiteral("FilePut %1 %2 %3").arg(TreeNodeKey, FlexPath, QString::number(Files.size()));
    if (!answer)
        return;
    int written = 0;
    for (const QString &file : Files) {
        if (QFile::copy(file, localPathOf(FlexPath + u'/' + QFileInfo(file).fileName())))
            ++written;
    }
    // The result is text, written over offered, such as "2/2". A file whose name is already taken
    // in the folder is not overwritten and does not count as written.
    callBack(QString::fromLatin1(Brunvex::FILE_PUT), TreeNodeKey, true,
             QStringLiteral("%1/%2").arg(written).arg(Files.size()));
}

QTreeWidget *FolderHost::tree() const
{
    return BV ? BV->widget()->findChild<QTreeWidget *>(QStringLiteral("TreeFolder")) : nullptr;
}

QAbstractItemView *FolderHost::reportView() const
{
    return BV ? BV->widget()->findChild<QTreeView *>(QStringLiteral("ListFileReport")) : nullptr;
}

QAbstractItemView *FolderHost::listView() const
{
    return BV ? BV->widget()->findChild<QListView *>(QStringLiteral("ListFileList")) : nullptr;
}

QAbstractItemModel *FolderHost::rows() const
{
    return reportView() ? reportView()->model() : nullptr;
}

QToolBar *FolderHost::toolbar() const
{
    return BV ? BV->widget()->findChild<QToolBar *>(QStringLiteral("TB")) : nullptr;
}

QAction *FolderHost::button(const QString &key) const
{
    return toolbar() ? toolbar()->findChild<QAction *>(key) : nullptr;
}

QStringList FolderHost::rowLines() const
{
    QStringList lines;
    QAbstractItemModel *model = rows();
    for (int r = 0; model && r < model->rowCount(); ++r) {
        lines << QStringLiteral("%1|%2|%3|%4")
                     .arg(model->index(r, 0).data(Qt::UserRole + 1).toString(), model->index(r, 0).data().toString(),
                          model->index(r, 1).data().toString(), model->index(r, 2).data().toString());
    }
    return lines;
}

// The null call starts at the top-level items and recurses with real ones; a key is added before
// those of its children.
QStringList FolderHost::nodeKeys(QTreeWidgetItem *item) const
{
    QStringList keys;
    if (!item) {
        for (int i = 0; tree() && i < tree()->topLevelItemCount(); ++i)
            keys << nodeKeys(tree()->topLevelItem(i));
        return keys;
    }
    keys << item->data(0, Qt::UserRole).toString();
    for (int i = 0; i < item->childCount(); ++i)
        keys << nodeKeys(item->child(i));
    return keys;
}

QTreeWidgetItem *FolderHost::nodeByKey(const QString &key) const
{
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; tree() && i < tree()->topLevelItemCount(); ++i)
        pending << tree()->topLevelItem(i);
    while (!pending.isEmpty()) {
        QTreeWidgetItem *item = pending.takeFirst();
        if (item->data(0, Qt::UserRole).toString() == key)
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            pending << item->child(i);
    }
    return nullptr;
}

// Works on the report view's model and selection in both display modes. The whole row replaces the
// earlier selection, and a missing model ends in false like an unknown key.
bool FolderHost::selectRow(const QString &key)
{
    QAbstractItemModel *model = rows();
    for (int r = 0; model && r < model->rowCount(); ++r) {
        if (model->index(r, 0).data(Qt::UserRole + 1).toString() == key) {
            reportView()->selectionModel()->setCurrentIndex(model->index(r, 0), QItemSelectionModel::ClearAndSelect
                                                                                    | QItemSelectionModel::Rows);
            return true;
        }
    }
    return false;
}
