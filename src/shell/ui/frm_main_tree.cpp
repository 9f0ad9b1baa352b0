// The navigation tree: rendering the node set, selecting a node by code, and
// running a node's page when the user picks it.
#include "shell/ui/frm_main.h"

#include "link/link_state.h"
#include "shell/selected_entry.h"
#include "shell/ui/drawn_icons.h"
#include "shell/user_commands.h"
#include "shell/view_code.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>

namespace {

// Kept on column 0 of each node. The selected and expanded images may be 0, which means the node
// has no special picture for that state.
enum NodeRole {
    KeyRole = Qt::UserRole,
    TagRole,
    ImageRole,
    SelectedImageRole,
    ExpandedImageRole,
};

} // namespace

QString frmMain::keyOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, KeyRole).toString() : QString();
}

QString frmMain::tagOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, TagRole).toString() : QString();
}

// Walks the tree from the top and returns the first node with the key, so keys should be unique.
// No index is kept that setNodeKey would have to update.
QTreeWidgetItem *frmMain::nodeOf(const QString &key) const
{
    for (QTreeWidgetItemIterator it(D25Tree); *it; ++it)
        if (keyOf(*it) == key)
            return *it;
    return nullptr;
}

QString frmMain::selectedKey() const
{
    const QList<QTreeWidgetItem *> selected = D25Tree->selectedItems();
    return selected.isEmpty() ? QString() : keyOf(selected.first());
}

QString frmMain::selectedTag() const
{
    const QList<QTreeWidgetItem *> selected = D25Tree->selectedItems();
    return selected.isEmpty() ? QString() : tagOf(selected.first());
}

// Without a parent the node becomes a top-level one. The icon is set last because updateNodeIcon
// reads the image roles stored just before.
QTreeWidgetItem *frmMain::addNode(QTreeWidgetItem *parent, const QString &key, const QString &caption, int image,
                                  int selectedImage, int expandedImage, const QString &tag)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(D25Tree);
    item->setText(0, caption);
    item->setData(0, KeyRole, key);
    item->setData(0, TagRole, tag);
    item->setData(0, ImageRole, image);
    item->setData(0, SelectedImageRole, selectedImage);
    item->setData(0, ExpandedImageRole, expandedImage);
    updateNodeIcon(item);
    return item;
}

// Changes the key alone: caption, tag and images stay as they were. From then on nodeOf and
// Espandi find the node under the new key only.
void frmMain::setNodeKey(QTreeWidgetItem *node, const QString &key)
{
    if (node)
        node->setData(0, KeyRole, key);
}

void frmMain::connectTree()
{
    // A click runs the node's page, also on the node already selected. A
    // selection moved with the keyboard runs it too; a selection made by code
    // never does.
    connect(D25Tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // The scope object lives until the handler returns, so it spans all the pages the click
        // runs.
        const UserCommands::Scope command;
        D25Tree_NodeClick(item);
    });
    connect(D25Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        // A press of the mouse also changes the current item, but there itemClicked runs the page.
        // Without the button test one click would run it twice.
        if (selectingByCode_ || !current || QApplication::mouseButtons() != Qt::NoButton)
            return;
        const UserCommands::Scope command;
        D25Tree_NodeClick(current);
    });
    // The signal does not tell which nodes changed, so the icons of all of them are worked out
    // again.
    connect(D25Tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        for (QTreeWidgetItemIterator it(D25Tree); *it; ++it)
            updateNodeIcon(*it);
    });
    connect(D25Tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { updateNodeIcon(item); });
    connect(D25Tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) { updateNodeIcon(item); });
}

void frmMain::updateNodeIcon(QTreeWidgetItem *item)
{
    if (!item)
        return;
    int image = item->data(0, ImageRole).toInt();
    const int selected = item->data(0, SelectedImageRole).toInt();
    const int expanded = item->data(0, ExpandedImageRole).toInt();
    // Selection wins over expansion. With image 3, selected 5 and expanded 4, an open node shows 5
    // while selected and 4 otherwise; if its selected image is 0, it shows 4 in both cases.
    if (item->isSelected() && selected)
        image = selected;
    else if (item->isExpanded() && expanded)
        image = expanded;
    item->setIcon(0, DrawnIcons::treeImage(image));
}

void frmMain::fillTree(const NavNodeList &nodes)
{
    // With the signals blocked, clearing and selecting run no page. The expand and selection
    // handlers are silent as well, which is why the icons are refreshed by hand further down.
    const QSignalBlocker block(D25Tree);
    selectingByCode_ = true;
    // A tree built again (a language change, a new phone, the archive read
    // anew) keeps the user's place: the open branches, the selected node
    // and the scrolled position, as far as those nodes are still there.
    QSet<QString> open;
    QString selectedKey;
    // This has to come before clear(), which deletes the items. Keys are remembered instead of
    // pointers, because the new nodes are new items.
    for (QTreeWidgetItemIterator it(D25Tree); *it; ++it) {
        if ((*it)->isExpanded())
            open.insert(keyOf(*it));
        if ((*it)->isSelected())
            selectedKey = keyOf(*it);
    }
    const int scrolled = D25Tree->verticalScrollBar()->value();
    const bool rebuilt = D25Tree->topLevelItemCount() > 0;
    D25Tree->clear();
    QHash<QString, QTreeWidgetItem *> items;
    QTreeWidgetItem *last = nullptr;
    for (const NavNode &node : nodes.nodes()) {
        // A parent must come before its children in the list. A node whose parent key is empty or
        // not yet met becomes a top-level node.
        QTreeWidgetItem *parent = items.value(node.parent);
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(D25Tree);
        item->setText(0, node.caption);
        item->setData(0, KeyRole, node.key);
        item->setData(0, TagRole, node.tag);
        item->setData(0, ImageRole, node.image);
        item->setData(0, SelectedImageRole, node.selectedImage);
        item->setData(0, ExpandedImageRole, node.expandedImage);
        items.insert(node.key, item);
        last = item;
    }
    // The last node is made visible: this opens the root and nothing else.
    if (last) {
        for (QTreeWidgetItem *p = last->parent(); p; p = p->parent())
            p->setExpanded(true);
        D25Tree->scrollToItem(last);
    }
    for (const QString &key : open)
        if (QTreeWidgetItem *item = items.value(key))
            item->setExpanded(true);
    if (QTreeWidgetItem *selected = items.value(selectedKey)) {
        D25Tree->setCurrentItem(selected);
        selected->setSelected(true);
    }
    for (QTreeWidgetItem *item : std::as_const(items))
        updateNodeIcon(item);
    // Expanding, scrollToItem and setCurrentItem may all have moved the view, so the old position
    // is put back last. On a first fill there is no place to keep, and setting 0 would undo the
    // scroll to the last node.
    if (rebuilt)
        D25Tree->verticalScrollBar()->setValue(scrolled);
    selectingByCode_ = false;
    fitTreeToCaptions();
}

// Sets the tree's width from its widest caption, unless the user has chosen a width. It ends in
// Form_Resize so that the window is laid out around the new width.
void frmMain::fitTreeToCaptions()
{
    if (treeWidthByUser_)
        return;
    // Every caption counts, in open branches or closed ones, so that opening
    // a branch never cuts a caption.
    int need = 0;
    for (QTreeWidgetItemIterator it(D25Tree); *it; ++it) {
        // The size hint leaves out the indentation, so it is added per level. With decorated
        // roots, an indentation of 20 and a caption of 90, a node two levels below a root needs 3
        // * 20 + 90 = 150 pixels.
        int depth = D25Tree->rootIsDecorated() ? 1 : 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        const int caption = D25Tree->sizeHintForIndex(D25Tree->indexFromItem(*it)).width();
        need = qMax(need, depth * D25Tree->indentation() + caption);
    }
    // Room for the frame on both sides, a vertical scroll bar even when none is showing, and 4
    // spare pixels.
    need += 2 * D25Tree->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, D25Tree) + 4;
    // The tree may take two fifths of the window: 400 pixels of 1000. The limit never falls below
    // DesignTreeWidth, so qBound gets a valid range in a narrow window too.
    const int most = qMax(DesignTreeWidth, width() * 2 / 5);
    D25Tree->resize(qBound(DesignTreeWidth, need, most), D25Tree->height());
    Form_Resize();
}

// Selects the node with this key and opens the branches above it without running its page. Signals
// are not blocked here: only selectingByCode_ holds the currentItemChanged handler back, so it
// must be set before the first change and cleared after the last.
void frmMain::Espandi(const QString &key)
{
    selectingByCode_ = true;
    QTreeWidgetItem *found = nullptr;
    for (QTreeWidgetItemIterator it(D25Tree); *it; ++it) {
        if ((*it)->isSelected()) {
            (*it)->setSelected(false);
            updateNodeIcon(*it);
        }
        if (keyOf(*it) == key) {
            found = *it;
            break;
        }
    }
    if (found) {
        for (QTreeWidgetItem *p = found->parent(); p; p = p->parent()) {
            p->setExpanded(true);
            updateNodeIcon(p);
        }
        D25Tree->scrollToItem(found);
        D25Tree->setCurrentItem(found);
        found->setSelected(true);
        updateNodeIcon(found);
    } else {
        // An unknown key leaves nothing selected, and selectedKey() and selectedTag() then return
        // empty strings.
        D25Tree->clearSelection();
    }
    selectingByCode_ = false;
}

void frmMain::D25Tree_NodeClick(QTreeWidgetItem *node)
{
    // The entry index and the panel text belong to the previous page. They are reset before the
    // new pages run, so that whatever those set is kept.
    SelectedEntryIndex = 0;
    sbarPanel(5)->setText(QString());
    if (node) {
        // All the pages are worked out before the first one runs. The node is not touched
        // afterwards, so a page may rebuild the tree.
        const QList<PageCall> pages = Shell::nodeClickPages(keyOf(node), tagOf(node), Connected);
        for (const PageCall &page : pages)
            runPage(page);
    }
    // Tested after the pages have run, since they may change CurrentView.
    if (CurrentView != ViewSelRete)
        toolbarButton(ToolbarKey::pSelRete)->setChecked(false);
}
