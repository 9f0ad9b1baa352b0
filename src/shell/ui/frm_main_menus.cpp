// The main window's menus, context menus and toolbar, built from their
// tables. Their commands are bound by the subsystems that own them.
#include "shell/ui/frm_main.h"

#include "shell/menu_table.h"
#include "shell/toolbar_table.h"
#include "shell/ui/drawn_icons.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// The toolbar shows no tooltips of its own: the window's tooltip box does.
class NoToolTips : public QObject
{
public:
    using QObject::QObject;
    // Returning true ends the event before the watched button sees it, so Qt's own tooltip does
    // not appear. Other events go on as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void frmMain::buildMenus()
{
    // One pass builds everything, so a parent must stand before its children in the table. A child
    // met first would find no parent: a submenu could land in the menu bar, and a plain item in no
    // menu.
    for (const MenuItemDef &item : Shell::menuTable()) {
        const QString name = Shell::menuObjectName(item);
        const QString parentName = QString::fromLatin1(item.parent);
        QMenu *parentMenu = parentName.isEmpty() ? nullptr : menus_.value(parentName);
        QAction *action = nullptr;
        if (item.flags & MenuItemDef::Submenu) {
            auto *m = new QMenu(QString::fromUtf8(item.designCaption), this);
            m->setObjectName(name);
            menus_.insert(name, m);
            // A submenu is registered twice, as a menu in menus_ and through its action in
            // actions_, so that menuItem can hide or disable it like a plain item.
            action = m->menuAction();
            // A context menu stays out of the bar.
            if (parentMenu)
                parentMenu->addAction(action);
            else if (!(item.flags & MenuItemDef::Popup))
                menuBar()->addAction(action);
        } else if (item.flags & MenuItemDef::Separator) {
            // Without a parent menu a plain action stands in for the separator, so that its name
            // can still be looked up.
            action = parentMenu ? parentMenu->addSeparator() : new QAction(this);
        } else {
            action = new QAction(QString::fromUtf8(item.designCaption), this);
            if (parentMenu)
                parentMenu->addAction(action);
        }
        action->setObjectName(name);
        if (item.flags & MenuItemDef::Hidden)
            action->setVisible(false);
        if (item.flags & MenuItemDef::Disabled)
            action->setEnabled(false);
        if (item.flags & MenuItemDef::Checkable)
            action->setCheckable(true);
        if (*item.shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            action->setShortcutContext(Qt::WindowShortcut);
            // A shortcut works only through a widget that holds the action. Adding it to the
            // window makes it work for items that are in no menu of the bar.
            addAction(action);
        }
        // menuItem and setCaption find the items here by name; a repeated name would replace the
        // earlier entry.
        actions_.insert(name, action);
    }
}

void frmMain::buildToolbar()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(24, 24));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    // One filter serves all the buttons, and the toolbar owns it.
    auto *noTips = new NoToolTips(Toolbar1);
    for (const ToolbarButtonDef &def : Shell::toolbarTable()) {
        QAction *button = nullptr;
        if (def.style == ToolbarButtonDef::Separator) {
            button = Toolbar1->addSeparator();
        } else {
            button = Toolbar1->addAction(DrawnIcons::toolbarImage(def.image), QString());
            button->setObjectName(QString::fromLatin1(def.key));
            button->setCheckable(def.style == ToolbarButtonDef::Check);
            // Tooltip events go to the button's widget and not to its action, so the filter is
            // installed there.
            if (QWidget *w = Toolbar1->widgetForAction(button))
                w->installEventFilter(noTips);
        }
        // Separators get an index as well, so code that goes through the buttons by number, such
        // as HideButtons, reaches them too.
        button->setProperty("buttonIndex", def.index);
        button->setProperty("buttonImage", def.image);
        // The index must lie between 1 and ToolbarButtonCount, the range that toolbarButton
        // accepts.
        toolbarButtons_[def.index] = button;
    }
    // Button 48 keeps its designed tooltip in every language.
    toolbarButtons_[48]->setToolTip(QStringLiteral("Mostra dettagli"));
}

QAction *frmMain::menuItem(const QString &name, int index) const
{
    // A negative index means an item outside an array. Otherwise the index becomes part of the
    // name: mnuRubNorm with 1 looks up "mnuRubNorm(1)". An unknown name gives null.
    return actions_.value(index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index));
}

QMenu *frmMain::menu(const QString &name) const
{
    return menus_.value(name);
}

QAction *frmMain::toolbarButton(int index) const
{
    // Numbers outside the range give null instead of reading beyond the array.
    return (index >= 1 && index <= Shell::ToolbarButtonCount) ? toolbarButtons_[index] : nullptr;
}

QAction *frmMain::toolbarButton(const QString &key) const
{
    return toolbarButton(Shell::toolbarIndexOf(key));
}

void frmMain::setCaption(const QString &name, int index, const QString &text)
{
    // A name that is not in the table is passed over without effect.
    if (QAction *a = menuItem(name, index))
        a->setText(text);
}
