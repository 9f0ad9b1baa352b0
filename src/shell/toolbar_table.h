#pragma once
// The main toolbar's 48 buttons as data. Other code addresses the buttons by
// their index (1 to 48) or by their key, both fixed.

#include <QList>
#include <QString>

struct ToolbarButtonDef {
    enum Style { Button = 0, Check = 1, Separator = 3 };
    int index;             // 1 to 48
    const char *key;       // "" for separators
    Style style;
    int image;             // picture number in the toolbar's image list; 0 for none
    int tooltipKey;        // tooltip from the string table; 0 when not set there
};

namespace Shell {

constexpr int ToolbarButtonCount = 48;

// The buttons in index order (element i holds index i + 1).
const QList<ToolbarButtonDef> &toolbarTable();
// The index of the button with `key`; 0 when there is none.
int toolbarIndexOf(const QString &key);

} // namespace Shell
