/*
 * Works out the rectangles of tree, toolbar and list from the control's size and the display mode,
 * and converts between twips and pixels, keeping nothing between calls.
 */
#include "explorer_layout.h"

#include <algorithm>
#include <cmath>

namespace ExplorerLayout {

Placement Place(int mode, int controlWidth, int controlHeight, int toolbarHeight, const QRect &toolbarNow)
{
    Placement p;
    const int treeHeight = std::max(0, controlHeight);
    p.tree = QRect(TreeLeft, 0, TreeWidth, treeHeight);
    p.toolbar = toolbarNow;
    if (mode != 0) {
        p.treeVisible = true;
        // This is 0 + 2925 + 70 = 2995, so a control 10000 twips wide leaves 7005 for the toolbar
        // and the list.
        const int left = TreeLeft + TreeWidth + 70;
        p.toolbarMoved = true;
        p.toolbar = QRect(left, 0, std::max(0, controlWidth - left), std::max(0, toolbarHeight));
        p.list = QRect(p.toolbar.left(), p.toolbar.top() + p.toolbar.height() + 30, p.toolbar.width(),
                       std::max(0, treeHeight - p.toolbar.height() - 30));
    } else {
        p.list = QRect(0, 0, std::max(0, controlWidth), treeHeight);
    }
    return p;
}

int ToPixels(int twips, double dpi)
{
    // At 96 dpi, 2925 twips give 2925 * 96 / 1440 = 195 pixels.
    return int(std::lround(twips * dpi / 1440.0));
}

int ToTwips(int pixels, double dpi)
{
    return int(std::lround(pixels * 1440.0 / dpi));
}

QRect ToPixels(const QRect &twips, double dpi)
{
    return QRect(ToPixels(twips.left(), dpi), ToPixels(twips.top(), dpi), ToPixels(twips.width(), dpi),
                 ToPixels(twips.height(), dpi));
}

} // namespace ExplorerLayout
