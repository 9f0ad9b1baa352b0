#pragma once
// Brunvexor, the explorer control: a folder tree on the left, a toolbar and
// the file list on the right, over the entry table its host fills with
// folder listings. See brunvex_api.h for what a host sees of it.
//
// The control is split by topic: brunvexor.cpp (start-up, properties,
// persistence, layout, captions, buttons), brunvexor_folders.cpp (listings,
// showing and opening folders, Reset, the selected row), brunvexor_actions.cpp
// (toolbar and list actions, drops, call-backs, the toolbar tooltip),
// brunvexor_cache.cpp (cache files and opening with the desktop) and
// brunvexor_dispatch.cpp (late-bound calls by dispatch id).

#include "brunvex_api.h"
#include "entry_table.h"
#include "file_list.h"
#include "shell_icons.h"
#include "tooltip_machine.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QWidget>

class FileListView;
class QAction;
class QFrame;
class QLabel;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class Brunvexor : public QWidget, public Brunvex::IBrunvexor
{
    Q_OBJECT

public:
    explicit Brunvexor(QWidget *parent = nullptr);
    ~Brunvexor() override;

    // Controls of this library alive in the process.
    static int LiveInstances();

    // IBrunvexor
    QWidget *widget() override { return this; }
    QObject *object() override { return this; }
    void CheckButtons() override;
    QString CurrentFolder() const override { return currentFolder_; }
    void setCurrentFolder(const QString &) override {}
    QString CurrentPath() const override { return currentPath_; }
    void setCurrentPath(const QString &) override {}
    bool LoadFolder(QString &Path, QVariant &v) override;
    bool ReloadFolder(QString Path, QVariant &v) override;
    QString FileTypes() const override { return fileTypes_; }
    void setFileTypes(const QString &value) override;
    QString CachePath() const override { return cachePath_; }
    void setCachePath(const QString &value) override;
    bool Cache() const override { return cache_; }
    void setCache(bool value) override { cache_ = value; }
    using IBrunvexor::Reset;
    void Reset(bool &AncheLaCache) override;
    void ActionCallBack(QString &Action, QString &ID, bool &managed, QVariant &result) override;
    QString TempPath() const override { return tempPath_; }
    void setTempPath(const QString &value) override;
    Brunvex::VisMode Mode() const override { return Brunvex::VisMode(mode_); }
    void setMode(Brunvex::VisMode value) override;
    void ChangeDir(QString &Path) override;
    QString CurrentFileName() override;
    QString CurrentFile() override;
    QString CurrentFileCache() override;
    void InitLang(QString &tips, QString &cols) override;
    bool Invoke(int dispId, Brunvex::DispatchKind kind, QVariantList &args, QVariant *result = nullptr) override;
    void ReadProperties(const QVariantMap &bag) override;
    void WriteProperties(QVariantMap &bag) const override;

signals:
    // The events (see brunvex_api.h); always raised synchronously.
    void FolderClick();
    void FolderClickLoad();
    void FolderLoad();
    void FolderExpand();
    void FolderReload();
    void FolderAction(QString &Action, QString &ID, QString &Path);
    void FileClick(QString &FolderName, QString &FileName, QString &CacheFile);
    void FileAction(QString &Action, QString &ID, QString &FolderName, QString &FileName, QString &CacheFile,
                    bool &CacheOk);
    void FilePut(QString &TreeNodeKey, QString &FlexPath, QStringList &Files);
    // A persisted property changed; the container may save the bag again.
    void PropertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // brunvexor.cpp
    void buildToolbar();
    void Layout();
    QString selectedTreeKey() const;
    double dpi() const;

    // brunvexor_folders.cpp
    QTreeWidgetItem *node(const QString &key) const;
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const QString &key, const QString &text);
    void removeNode(const QString &key);
    void selectNodeByCode(QTreeWidgetItem *item);
    void expandNodeByCode(QTreeWidgetItem *item);
    void ShowFolder(const QString &key);
    void SetListView();
    ListRow fileRow(int index);
    ListRow folderRow(int index, const QString &key, const QString &text, const QString &sortText);
    bool passesFilter(const ExplorerEntry &entry) const;
    void ensureCacheFolder();
    void TreeFolder_NodeClick(QTreeWidgetItem *item);
    void TreeFolder_Expand(QTreeWidgetItem *item);
    int selectedEntryIndex() const;
    QString nodeFullPath(QTreeWidgetItem *item) const;
    void openFolderEntry(int index);

    // brunvexor_actions.cpp
    void TB_ButtonClick(const QString &key);
    void ListFile_ItemClick(int row);
    void ListFile_DblClick(int row);
    void ListFile_OLEDragDrop(const QStringList &files);
    void raiseFileAction(const QString &action, const QString &id, int index);
    void writeBack(int index, const ExplorerEntry &before, const QString &folderName, const QString &fileName,
                   const QString &cacheFile, const bool *cacheOk);
    void raiseFolderAction(const QString &action, const QString &key);
    bool raiseFolderReload();
    void TB_MouseMove(QPoint posInToolbar);
    void TIPTimer_Timer();
    static bool readBool(const QVariant &value, bool &out);

    // brunvexor_cache.cpp
    QString GetCacheFileName(int index);
    // Opens the entry's cached content with the desktop, through a copy in
    // TempPath under the file's own name when TempPath is a folder; false
    // when that copy could not be written, and then nothing is opened.
    bool OpenWithShell(int index);
    static void KillFile(const QString &path);
    bool cacheUsable() const;

    // Child controls, named by role.
    QTreeWidget *TreeFolder = nullptr;
    FileListView *ListFile = nullptr;
    QFrame *PicTB = nullptr;
    QToolBar *TB = nullptr;
    QFrame *TIPBox = nullptr;
    QLabel *TIPLabel = nullptr;
    QTimer *TIPTimer = nullptr;
    QList<QAction *> buttons_;     // the ten buttons, separator included, by position
    QStringList buttonTips_;       // the tip of each button, by position
    QIcon folderClosed_;
    QIcon folderOpen_;
    ShellIcons icons_;
    TooltipMachine tooltip_;

    // State of the instance.
    int mode_ = Brunvex::modeListOnly;
    bool cache_ = false;
    QString cachePath_;
    QString tempPath_;
    QString currentPath_;
    QString currentFolder_;
    QString lastFileName_;
    QString fileTypes_;
    EntryTable table_;
    QTreeWidgetItem *root_ = nullptr;
    QHash<QString, QTreeWidgetItem *> nodes_; // tree key to node
    int codeChangesTree_ = 0;                  // > 0 while the control itself moves the tree
};
