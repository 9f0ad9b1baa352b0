#pragma once
// A browser of the computer's files, for the windows that pick a file to
// put into the phone (the melody manager's "*.mid" files, the picture
// window's bitmaps, GIF and JPEG pictures): a drive list, a folder list and
// the list of the folder's files of the kinds asked for, kind after kind,
// each kind with its icon.
//
// The browser makes the three controls; the host window places them, names
// them as its own controls, and reacts to the signals. The drive list
// offers the root folders of the mounted file systems. The folder list
// shows the folders from the drive's root down to the current one, and the
// current one's sub-folders; a double click or Enter opens a folder. In
// the file list a press on an item marks it as the drop-highlighted item,
// and moving the pointer with the left button alone held over an item
// starts the browser's own drag, which the host's drop targets recognise
// by isOwnDrag() and answer from selectedFile().

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QString>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QMimeData;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class PcBrowser : public QObject
{
    Q_OBJECT

public:
    // One kind of file: its pattern ("*.mid") and the icon of its items.
    struct Kind {
        QString pattern;
        QIcon icon;
    };

    PcBrowser(const QList<Kind> &kinds, QWidget *parent);

    QComboBox *driveList() const { return drives_; }
    QTreeWidget *folderList() const { return folders_; }
    QListWidget *fileList() const { return files_; }

    // The folder whose files are listed.
    QString path() const { return path_; }
    // Opens `folder`: the folder list and the drive list follow, and
    // folderChanged() is emitted. False, with nothing changed, when the
    // folder cannot be read.
    bool setPath(const QString &folder);

    // Empties the file list and lists the folder's files, kind after kind
    // (by name within a kind); selects the first item without a click.
    // Returns the number of items.
    int fillFiles();
    // The full path of the file list's selected item; empty when none.
    QString selectedFile() const;

    // The file list's drop-highlighted item (nullptr for none).
    QListWidgetItem *dropHighlight() const { return dropHighlight_; }
    void setDropHighlight(QListWidgetItem *item);

    // The data of the browser's own drag, and how a drop target knows it.
    static QMimeData *dragData(const QString &file);
    // The pointer the browser's own drag shows over a target that takes it
    // (the drag icon of the host window); none: the system's.
    void setDragCursor(const QPixmap &cursor) { dragCursor_ = cursor; }
    static bool isOwnDrag(const QMimeData *data);

    // The drive list's entries: the root folders of the mounted file
    // systems that can be listed, in order.
    static QStringList driveRoots();
    // The drive root a folder lies on.
    static QString driveOf(const QString &folder);

signals:
    // The folder changed (the host's folder-change handler).
    void folderChanged();
    // The user chose another drive; emitted before the browser moves there.
    void driveChanging();
    // The user clicked a file item, or moved the selection with the keys.
    void itemClicked(QListWidgetItem *item);
    void itemDoubleClicked(QListWidgetItem *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void driveChosen(int row);
    void fillFolders();
    void fillDrives();
    void startDrag();

    QList<Kind> kinds_;
    QComboBox *drives_ = nullptr;
    QTreeWidget *folders_ = nullptr;
    QListWidget *files_ = nullptr;
    QString path_;
    QListWidgetItem *dropHighlight_ = nullptr;
    QPixmap dragCursor_;
    QPoint pressPos_;
    bool pressedOnItem_ = false;
    bool mouseDown_ = false; // a button is held on the file list
    bool fillingFiles_ = false;
};
