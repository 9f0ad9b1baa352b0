/*
 * Fills a drive box, a folder tree and a file list from the computer's disks and turns mouse and
 * key actions on them into signals. A new folder goes through setPath, which stores the path,
 * rebuilds the tree, moves the drive box and emits folderChanged. The file list is not refilled
 * there: fillFiles does that as a separate call, reading the stored path. An event filter on the
 * list's viewport follows the mouse to tell a click from a drag, and one highlighted row is
 * tracked by pointer.
 */
#include "media/ui/pc_browser.h"

#include "platform/sound.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>

namespace {

// The browser's own drag: the file's full path as UTF-8.
const QString OwnDragType = QStringLiteral("application/x-marentix-pc-file");
constexpr int PathRole = Qt::UserRole;

// Makes the path absolute and removes dots and a trailing slash, so that "/home/ann/../bob/"
// becomes "/home/bob". The prefix comparison in driveOf and the cut in fillFolders rely on this
// form.
QString cleanFolder(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

bool isListableFolder(const QString &folder)
{
    // On Unix a folder needs read permission to list its names and execute permission to reach the
    // entries.
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

} // namespace

PcBrowser::PcBrowser(const QList<Kind> &kinds, QWidget *parent) : QObject(parent), kinds_(kinds)
{
    drives_ = new QComboBox(parent);
    folders_ = new QTreeWidget(parent);
    folders_->setHeaderHidden(true);
    folders_->setRootIsDecorated(false);
    folders_->setIndentation(12);
    folders_->setUniformRowHeights(true);
    folders_->setExpandsOnDoubleClick(false);
    // A deep folder's name scrolls into view rather than being cut.
    folders_->header()->setStretchLastSection(false);
    folders_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    files_ = new QListWidget(parent);
    files_->setSelectionMode(QAbstractItemView::SingleSelection);
    files_->setUniformItemSizes(true);
    files_->setDragEnabled(false);
    files_->viewport()->installEventFilter(this);

    fillDrives();
    // The activated signal comes only from the user's choice, so setPath moving the box does not
    // lead back into driveChosen.
    connect(drives_, &QComboBox::activated, this, &PcBrowser::driveChosen);
    connect(folders_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        if (item)
            setPath(item->data(0, PathRole).toString());
    });
    connect(files_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        setDropHighlight(nullptr);
        emit itemClicked(item);
    });
    // The keys move the selection as a click does; the mouse's own change of
    // the current item waits for its click.
    connect(files_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *current) {
        // Three cases stay silent: the list being refilled, no current item, and a pressed mouse
        // button, whose itemClicked follows on its own.
        if (fillingFiles_ || !current || mouseDown_)
            return;
        setDropHighlight(nullptr);
        emit itemClicked(current);
    });
    connect(files_, &QListWidget::itemDoubleClicked, this, &PcBrowser::itemDoubleClicked);
}

QStringList PcBrowser::driveRoots()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (volume.isValid() && volume.isReady() && isListableFolder(root) && !roots.contains(root))
            roots.append(root);
    }
    // The root is added even if the checks above refused it, so driveOf's fallback has a row in
    // the drive box.
    if (!roots.contains(QStringLiteral("/")))
        roots.append(QStringLiteral("/"));
    roots.sort();
    return roots;
}

QString PcBrowser::driveOf(const QString &folder)
{
    // The deepest drive root the folder lies on.
    const QString clean = cleanFolder(folder);
    QString best = QStringLiteral("/");
    for (const QString &root : driveRoots()) {
        // The slash added to the root keeps "/homes/x" off the drive "/home". With roots "/" and
        // "/home", "/home/ann" matches both and the longer one wins.
        const bool inside = clean == root || clean.startsWith(root.endsWith(u'/') ? root : root + u'/');
        if (inside && root.size() > best.size())
            best = root;
    }
    return best;
}

void PcBrowser::fillDrives()
{
    const QSignalBlocker blocker(drives_);
    drives_->clear();
    const QIcon icon = drives_->style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const QString &root : driveRoots())
        drives_->addItem(icon, root, root);
}

bool PcBrowser::setPath(const QString &folder)
{
    // Refused before anything changes: the old path and lists stay and no signal is sent.
    if (folder.isEmpty() || !isListableFolder(folder))
        return false;
    path_ = cleanFolder(folder);
    fillFolders();
    const QSignalBlocker blocker(drives_);
    const int row = drives_->findData(driveOf(path_));
    if (row >= 0)
        drives_->setCurrentIndex(row);
    emit folderChanged();
    return true;
}

void PcBrowser::driveChosen(int row)
{
    // Sent while the path is still the old one, and also when the chosen drive then proves
    // unreadable.
    emit driveChanging();
    const QString previous = path_;
    if (setPath(drives_->itemData(row).toString()))
        return;
    // A drive that cannot be read: the lists go back where they were.
    Sound::current().beep();
    {
        const QSignalBlocker blocker(drives_);
        const int back = drives_->findData(driveOf(previous));
        if (back >= 0)
            drives_->setCurrentIndex(back);
    }
    setPath(previous);
}

void PcBrowser::fillFolders()
{
    folders_->clear();
    const QIcon open = folders_->style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = folders_->style()->standardIcon(QStyle::SP_DirClosedIcon);

    // From the drive's root down to the folder, each one level deeper.
    const QString root = driveOf(path_);
    // Example: on drive "/home", the path "/home/ann/midi" leaves "/ann/midi" and gives the chain
    // "/home", "/home/ann", "/home/ann/midi". The test for a final slash avoids "//home" below the
    // root "/".
    QStringList chain{root};
    const QString below = path_.mid(root.size());
    QString at = root;
    for (const QString &name : below.split(u'/', Qt::SkipEmptyParts)) {
        at = at.endsWith(u'/') ? at + name : at + u'/' + name;
        chain.append(at);
    }
    QTreeWidgetItem *parent = nullptr;
    for (const QString &folder : chain) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(folders_);
        item->setText(0, parent ? QFileInfo(folder).fileName() : folder);
        item->setIcon(0, open);
        item->setData(0, PathRole, folder);
        item->setToolTip(0, folder);
        item->setExpanded(true);
        parent = item;
    }
    // After the loop, parent is the item of the current folder, so its subfolders hang below it.
    // They are read one level deep only.
    const QDir dir(path_);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto *item = new QTreeWidgetItem(parent);
        item->setText(0, name);
        item->setIcon(0, closed);
        item->setData(0, PathRole, dir.filePath(name));
        item->setToolTip(0, dir.filePath(name));
    }
    folders_->setCurrentItem(parent);
    folders_->scrollToItem(parent);
}

// Lists the files kind by kind in the order of kinds_, sorted by name without regard to case
// within each kind, and returns the number of rows.
int PcBrowser::fillFiles()
{
    fillingFiles_ = true;
    // Must come before clear(), which deletes the items and would leave the highlight pointer
    // dangling.
    setDropHighlight(nullptr);
    files_->clear();
    const QDir dir(path_);
    for (const Kind &kind : std::as_const(kinds_)) {
        for (const QString &name : dir.entryList({kind.pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
            auto *item = new QListWidgetItem(kind.icon, name, files_);
            item->setData(PathRole, dir.filePath(name));
        }
    }
    // Selects the first file without emitting itemClicked, since fillingFiles_ is still set.
    if (files_->count() > 0)
        files_->setCurrentRow(0);
    fillingFiles_ = false;
    return files_->count();
}

QString PcBrowser::selectedFile() const
{
    const QList<QListWidgetItem *> selected = files_->selectedItems();
    if (selected.isEmpty() || selected.first()->text().isEmpty())
        return QString();
    return selected.first()->data(PathRole).toString();
}

void PcBrowser::setDropHighlight(QListWidgetItem *item)
{
    if (dropHighlight_ == item)
        return;
    // An empty brush gives the old row its default background back, so at most one row is
    // highlighted.
    if (dropHighlight_)
        dropHighlight_->setBackground(QBrush());
    dropHighlight_ = item;
    if (item)
        item->setBackground(files_->palette().color(QPalette::Highlight).lighter(170));
}

QMimeData *PcBrowser::dragData(const QString &file)
{
    auto *data = new QMimeData;
    data->setData(OwnDragType, file.toUtf8());
    return data;
}

bool PcBrowser::isOwnDrag(const QMimeData *data)
{
    return data && data->hasFormat(OwnDragType);
}

void PcBrowser::startDrag()
{
    const QString file = selectedFile();
    if (file.isEmpty())
        return;
    // The drag object takes over the MIME data, and exec returns only when the drag has ended.
    auto *drag = new QDrag(files_);
    drag->setMimeData(dragData(file));
    if (const QListWidgetItem *item = files_->currentItem())
        drag->setPixmap(item->icon().pixmap(32));
    if (!dragCursor_.isNull()) {
        drag->setDragCursor(dragCursor_, Qt::CopyAction);
        drag->setDragCursor(dragCursor_, Qt::MoveAction);
    }
    drag->exec(Qt::CopyAction);
}

// Sees the viewport's mouse events before the list does. Presses and releases are passed on, so
// mouseDown_ is already set when the list changes its current item.
bool PcBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != files_->viewport())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        mouseDown_ = true;
        pressPos_ = mouse->position().toPoint();
        QListWidgetItem *item = files_->itemAt(pressPos_);
        pressedOnItem_ = item != nullptr;
        if (item)
            setDropHighlight(item);
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        // Only the left button alone drags, and only from an item.
        if (mouse->buttons() == Qt::LeftButton && pressedOnItem_ && files_->itemAt(at)
            && (at - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
            // Cleared first so that one press starts at most one drag. Returning true keeps this
            // move from the list's own handling.
            pressedOnItem_ = false;
            startDrag();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        mouseDown_ = false;
        pressedOnItem_ = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
