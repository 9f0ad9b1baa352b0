#pragma once
// The main window's menu bar and context menus as data: every item with its
// name, place, design state, shortcut and the string-table text of its
// caption. The window builds its menus from this table in order, and the
// language loader sets the captions from it.

#include <QList>
#include <QString>

struct MenuItemDef {
    enum Flag : unsigned {
        Separator = 1,   // a "-" item
        Hidden = 2,      // invisible as designed
        Disabled = 4,    // disabled as designed
        Checkable = 8,   // carries a check mark
        Popup = 16,      // a context menu: a top-level menu not shown in the bar
        Submenu = 32,    // opens a menu of its own
    };
    const char *name;          // control name ("mnuTConn")
    int index;                 // element of a control array, -1 for a single item
    const char *parent;        // the menu that holds it; "" for the bar and context menus
    int textKey;               // caption from the string table, 0 when not set there
    const char *designCaption; // caption of the window's design
    unsigned flags;
    const char *shortcut;      // as QKeySequence reads it; "" for none
};

namespace Shell {

// Every menu item in order: menus before their items, items in menu order.
const QList<MenuItemDef> &menuTable();

// The object name of an item: its name, with "(index)" for an array element
// ("mnuRubNorm(1)").
QString menuObjectName(const MenuItemDef &item);
QString menuObjectName(const char *name, int index = -1);

} // namespace Shell
