// The navigation tree's part in the SMS archive: the context menu of the
// disk archive's folder nodes (new subfolder, rename, delete), and SMS rows
// of the main list dragged over and dropped on the tree's folders. Also
// the message pane's mouse events that show a number's contact.
#include "shell/ui/frm_main.h"

#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/sms_drag.h"
#include "shell/user_commands.h"
#include "shell/virtual_keys.h"
#include "sms/archive/archive_folder_commands.h"
#include "sms/archive/sms_drop.h"

#include <QAction>
#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// The root node carries this text both as its key and as its tag, while the folder nodes added
// here share the tag and have keys of their own. A test of the tag therefore finds a node of the
// disk archive, and a test of the key singles out the root, which is neither renamed nor deleted.
const QString DiskRootKey = QStringLiteral("SMS_ARC");
const QString DiskTag = QStringLiteral("SMS_ARC");
constexpr int FolderImage = 68;
constexpr int FolderOpenImage = 69;

void critical(const QString &text)
{
    Prompts::MsgBox(text, Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
}

// The tree's and the pane's events, handed to the main window's handlers.
class ArchiveEvents : public QObject
{
public:
    // The window is also the QObject parent, so the filter is destroyed with the window whose
    // pointer it keeps.
    explicit ArchiveEvents(frmMain *window) : QObject(window), w(window) {}

    // Mouse and drag events arrive at the tree's viewport, key releases at the tree itself. False
    // lets the widget handle the event as well; only treeEvent can answer true and keep an event
    // from it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == w->D25Tree->viewport())
            return treeEvent(event);
        if (watched == w->D25Tree && event->type() == QEvent::KeyRelease) {
            auto *ke = static_cast<QKeyEvent *>(event);
            // A key held down sends repeated releases, which are skipped so that the menu opens
            // once, when the key is let go.
            if (!ke->isAutoRepeat()) {
                const UserCommands::Scope command;
                w->D25Tree_KeyUp(VirtualKeys::fromQtKey(ke->key()));
            }
            return false;
        }
        if (watched == w->txtSMS->viewport()) {
            // The filter sees the release before the text edit does, so txtSMS_MouseUp is queued
            // and reads the selection once the edit has dealt with the release. The press can run
            // at once, as it only clears the tooltip.
            if (event->type() == QEvent::MouseButtonPress)
                w->txtSMS_MouseDown();
            else if (event->type() == QEvent::MouseButtonRelease)
                QMetaObject::invokeMethod(w, [this] { w->txtSMS_MouseUp(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // Gives nothing for a drag without the SMS row format, so that treeEvent refuses it.
    static std::optional<Shell::SmsDrag> dragOf(const QMimeData *mime)
    {
        if (!mime || !mime->hasFormat(Shell::SmsDragMimeType))
            return std::nullopt;
        return Shell::decodeSmsDrag(mime->data(Shell::SmsDragMimeType));
    }

    // Drag events are answered with true: the tree's own drag handling does not see them, and
    // acceptance and highlight are decided here alone.
    bool treeEvent(QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() != Qt::RightButton)
                return false;
            // Only the disk archive's nodes have a menu of their own; a
            // press elsewhere stays the tree's.
            const QPoint p = me->position().toPoint();
            // Over an archive node the press is consumed, because D25Tree_MouseDown has already
            // selected the node and opened its menu.
            const bool archiveNode = frmMain::tagOf(w->D25Tree->itemAt(p)) == DiskTag;
            const UserCommands::Scope command;
            w->D25Tree_MouseDown(2, p.x(), p.y());
            return archiveNode;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases. The
            // answer is given anew for each position, since the node under the pointer changes.
            auto *de = static_cast<QDragMoveEvent *>(event);
            const std::optional<Shell::SmsDrag> drag = dragOf(de->mimeData());
            const QPoint p = de->position().toPoint();
            if (drag && w->D25Tree_DragOver(p.x(), p.y(), drag->sourceKey))
                de->acceptProposedAction();
            else
                de->ignore();
            return true;
        }
        case QEvent::DragLeave:
            w->setDropHighlight(nullptr);
            return true;
        case QEvent::Drop: {
            auto *de = static_cast<QDropEvent *>(event);
            const std::optional<Shell::SmsDrag> drag = dragOf(de->mimeData());
            if (!drag) {
                w->setDropHighlight(nullptr);
                return true;
            }
            // Accepting says only that the rows were taken over; whether they could be stored is
            // known later, in D25Tree_DragDrop.
            de->acceptProposedAction();
            const QPoint p = de->position().toPoint();
            // The drop may ask and show boxes: it runs after the drag has ended.
            const Shell::SmsDrag rows = *drag;
            // The point and the rows are captured by value, because the event and the locals of
            // this call are gone when the queued call runs.
            QMetaObject::invokeMethod(
                w,
                [this, p, rows] {
                    const UserCommands::Scope command;
                    w->D25Tree_DragDrop(p.x(), p.y(), rows.sourceKey, rows.numbers);
                },
                Qt::QueuedConnection);
            return true;
        }
        default:
            return false;
        }
    }

    frmMain *w;
};

} // namespace

void frmMain::setUpSmsArchive()
{
    auto *events = new ArchiveEvents(this);
    D25Tree->setAcceptDrops(true);
    D25Tree->viewport()->setAcceptDrops(true);
    // Three widgets share the one filter, which tells them apart by the watched object. The tree
    // needs it twice, for itself and for its viewport.
    D25Tree->viewport()->installEventFilter(events);
    D25Tree->installEventFilter(events);
    txtSMS->viewport()->installEventFilter(events);
    onUserCommand(menuItem(QStringLiteral("popSMANewFolder")), [this] { popSMANewFolder_Click(); });
    onUserCommand(menuItem(QStringLiteral("popSMARename")), [this] { popSMARename_Click(); });
    onUserCommand(menuItem(QStringLiteral("popSMADelete")), [this] { popSMADelete_Click(); });
}

// --- The folder commands ------------------------------------------------------

void frmMain::showSmsMenuOfArchive(const QString &key, const QPoint &globalPos)
{
    // The root can only gain subfolders. The states are set at each opening, since the same menu
    // serves every archive node.
    const bool root = key == DiskRootKey;
    menuItem(QStringLiteral("popSMANewFolder"))->setEnabled(true);
    menuItem(QStringLiteral("popSMARename"))->setEnabled(!root);
    menuItem(QStringLiteral("popSMADelete"))->setEnabled(!root);
    if (QMenu *m = menu(QStringLiteral("popSMA")))
        m->popup(globalPos);
}

void frmMain::D25Tree_MouseDown(int button, int x, int y)
{
    if (button != 2)
        return;
    // The point is in viewport coordinates, which is why the viewport, and not the tree, maps it
    // to the screen below.
    QTreeWidgetItem *node = D25Tree->itemAt(x, y);
    if (!node || tagOf(node) != DiskTag)
        return;
    // Selected without running its page: the list keeps what it shows.
    Espandi(keyOf(node));
    showSmsMenuOfArchive(keyOf(node), D25Tree->viewport()->mapToGlobal(QPoint(x, y)));
}

void frmMain::D25Tree_KeyUp(int keyCode)
{
    if (keyCode != VirtualKeys::Apps || selectedTag() != DiskTag)
        return;
    // A key press has no pointer position, so the menu opens just inside the tree's top left
    // corner.
    showSmsMenuOfArchive(selectedKey(), D25Tree->mapToGlobal(QPoint(3, 3)));
}

void frmMain::popSMANewFolder_Click()
{
    // With nothing selected, value(0) gives a null pointer, which the next test catches.
    QTreeWidgetItem *parent = D25Tree->selectedItems().value(0);
    if (!parent || tagOf(parent) != DiskTag)
        return;
    // ArchiveFolders gets an empty parent key for a folder directly under the root.
    const QString parentKey = keyOf(parent) == DiskRootKey ? QString() : keyOf(parent);
    bool ok = false;
    const QString name = Prompts::current().inputBox(Txt(641), Txt(640), QString(), &ok);
    if (!ok || !ArchiveFolders::NameAllowed(name, parentKey)) {
        critical(Txt(642));
        return;
    }
    // The node comes only with its folder.
    const QString key = ArchiveFolders::CreateFolder(parentKey, name);
    if (key.isEmpty()) {
        critical(Txt(26));
        return;
    }
    addNode(parent, key, name, FolderImage, FolderOpenImage, FolderOpenImage, DiskTag);
}

void frmMain::popSMARename_Click()
{
    QTreeWidgetItem *node = D25Tree->selectedItems().value(0);
    if (!node || tagOf(node) != DiskTag || keyOf(node) == DiskRootKey)
        return;
    const QString caption = node->text(0);
    bool ok = false;
    const QString name =
        Prompts::current().inputBox(Txt(645) + caption + QStringLiteral("]:"), Txt(640), caption, &ok);
    // Cancel, an empty name and the unchanged name end the command without a message.
    if (!ok || name.isEmpty() || name == caption)
        return;
    const QString parentKey = ArchiveFolders::ParentKey(keyOf(node));
    if (!ArchiveFolders::NameAllowed(name, parentKey)) {
        critical(Txt(642));
        return;
    }
    // The key is copied first, because the node pointer may not outlive RenameFolder; the key is
    // what finds the node again.
    const QString oldKey = keyOf(node);
    const ArchiveFolders::Renaming renamed = ArchiveFolders::RenameFolder(oldKey, name);
    // Reading the archive first builds the tree anew.
    node = nodeOf(oldKey);
    // When the old folder is gone, its node takes the new name and key. When a new folder exists
    // but the old one remains, both need a node. Without a new key the tree stays as it is.
    if (renamed.ok && renamed.oldRemoved && node) {
        node->setText(0, name);
        setNodeKey(node, renamed.newKey);
    } else if (!renamed.newKey.isEmpty() && node) {
        // The old folder stays (it holds what could not or need not move):
        // the new one gets a node beside it.
        addNode(node->parent(), renamed.newKey, name, FolderImage, FolderOpenImage, FolderOpenImage, DiskTag);
    }
    // A failed renaming is reported even when a new node was added above. After success keyOf
    // gives the new key if the node was changed, else the old one.
    if (!renamed.ok)
        critical(Txt(26));
    else if (node)
        Espandi(keyOf(node));
}

void frmMain::popSMADelete_Click()
{
    QTreeWidgetItem *node = D25Tree->selectedItems().value(0);
    if (!node || tagOf(node) != DiskTag || keyOf(node) == DiskRootKey)
        return;
    const QString question = Txt(643) + node->text(0) + Txt(644);
    if (Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, Modulo1::AppName())
        != Prompts::Yes)
        return;
    // The folder goes first: if that fails, its node must stay in the tree.
    if (!ArchiveFolders::DeleteFolder(keyOf(node))) {
        critical(Txt(26));
        return;
    }
    // The parent is fetched before the delete, which takes the node and its children out of the
    // tree. The parent's page is then run, as the list may still show the deleted folder.
    QTreeWidgetItem *parent = node->parent();
    delete node;
    if (parent) {
        Espandi(keyOf(parent));
        D25Tree_NodeClick(parent);
    }
}

// --- Dragging SMS rows onto the tree ------------------------------------------------

void frmMain::setDropHighlight(QTreeWidgetItem *node)
{
    // Every node is reset, so no record of the last highlighted one is needed; a null node just
    // clears the highlight.
    for (QTreeWidgetItemIterator it(D25Tree); *it; ++it) {
        (*it)->setBackground(0, QBrush());
        (*it)->setForeground(0, QBrush());
    }
    if (node) {
        node->setBackground(0, D25Tree->palette().brush(QPalette::Highlight));
        node->setForeground(0, D25Tree->palette().brush(QPalette::HighlightedText));
    }
}

bool frmMain::D25Tree_DragOver(int x, int y, const QString &sourceKey)
{
    QTreeWidgetItem *node = D25Tree->itemAt(x, y);
    setDropHighlight(node);
    // The highlight follows the pointer even over a node that refuses the rows; only the answer
    // tells the drag whether it may drop.
    return node && !SmsDrop::Refused(keyOf(node), tagOf(node), sourceKey);
}

void frmMain::D25Tree_DragDrop(int x, int y, const QString &sourceKey, const QList<int> &numbers)
{
    QTreeWidgetItem *node = D25Tree->itemAt(x, y);
    // The target is looked up again from the drop point, since this runs after the drag event. The
    // callback lets Drop keep the window responding during its work.
    const SmsDrop::Result result = SmsDrop::Drop(sourceKey, numbers, keyOf(node), tagOf(node),
                                                 [] { QCoreApplication::processEvents(); });
    setDropHighlight(nullptr);
    if (result == SmsDrop::Result::Failed) {
        critical(Txt(26));
        return;
    }
    // Only a finished drop plays the sound and refreshes the view; a result that is neither Failed
    // nor Done ends silently.
    if (result == SmsDrop::Result::Done) {
        Modulo1::PlaySoundFile(Sound::OkWav);
        AggiornaVis();
    }
}
