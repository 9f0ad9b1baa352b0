#pragma once
// A small host of the explorer control for tests, screenshots and the
// benchmark: it creates the control by its ProgID through the program's
// loader, binds its events by name and answers them as the FlexMemory
// window does, with a local folder standing in for the phone's file
// system. Every event is written to `log` as one line; tests can switch
// the answers off, force a result, or read what the control reported.

#include "brunvex_api.h"

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QAbstractItemModel;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QAbstractItemView;
class QAction;

class FolderHost : public QWidget
{
    Q_OBJECT

public:
    // `phoneRoot`: the local folder that plays the phone's file system.
    explicit FolderHost(const QString &phoneRoot = QString(), QWidget *parent = nullptr);

    Brunvex::IBrunvexor *BV = nullptr;
    QString error;            // why the control could not be made
    int boundEvents = 0;
    QString phoneRoot;
    QStringList log;          // one line per event
    bool answer = true;       // answer the events as the FlexMemory window does
    // A forced answer per action: managed flag and result.
    struct Forced {
        bool managed = true;
        QVariant result;
    };
    QMap<QString, Forced> forced;
    // Inputs the window would ask the user for.
    QString newFolderName = QStringLiteral("New");
    QString renameTo;
    QString writeSource;      // the local file a FILE_WRITE uploads
    QString readToTarget;     // where a FILE_READTO copy goes

    // The listing of a remote folder ("" or "/" is the root) from the local folder.
    QVariant listing(const QString &remotePath) const;
    QString localPathOf(const QString &remotePath) const;

    // The control's parts, found by name.
    QTreeWidget *tree() const;
    QAbstractItemView *reportView() const;
    QAbstractItemView *listView() const;
    QAbstractItemModel *rows() const;
    QToolBar *toolbar() const;
    QAction *button(const QString &key) const;
    // The list's rows as "key|text|size|date" lines, in shown order.
    QStringList rowLines() const;
    // The keys of the tree nodes under `item` (all when null), depth first.
    QStringList nodeKeys(QTreeWidgetItem *item = nullptr) const;
    QTreeWidgetItem *nodeByKey(const QString &key) const;
    // Selects the list row whose key is `key`; false when there is none.
    bool selectRow(const QString &key);

public slots:
    void BV_FolderClick();
    void BV_FolderClickLoad();
    void BV_FolderLoad();
    void BV_FolderExpand();
    void BV_FolderReload();
    void BV_FolderAction(QString &Action, QString &ID, QString &Path);
    void BV_FileClick(QString &FolderName, QString &FileName, QString &CacheFile);
    void BV_FileAction(QString &Action, QString &ID, QString &FolderName, QString &FileName, QString &CacheFile,
                       bool &CacheOk);
    void BV_FilePut(QString &TreeNodeKey, QString &FlexPath, QStringList &Files);

private:
    void callBack(const QString &action, const QString &id, bool managed, const QVariant &result);
    bool download(const QString &remote, const QString &cacheFile);
    void loadCurrent(bool reload);
};
