#pragma once
// Where the control's parts go, in twips (1440 to the inch), for either
// display mode: the folder tree fixed at the left, 2925 twips wide and as
// high as the control; in tree-and-list mode the toolbar 70 twips to its
// right and the list 30 below the toolbar; in list-only mode the tree
// hidden and the list over the whole control, in front of the toolbar,
// which is not moved.

#include <QRect>

namespace ExplorerLayout {

inline constexpr int TreeLeft = 0;
inline constexpr int TreeWidth = 2925;

struct Placement {
    bool treeVisible = false;
    QRect tree;          // left, top, width, height in twips
    bool toolbarMoved = false;
    QRect toolbar;       // the toolbar's container; as given when not moved
    QRect list;
};

// `mode` 0 is list only, any other value tree and list. Sizes that would
// come out negative are 0.
Placement Place(int mode, int controlWidth, int controlHeight, int toolbarHeight, const QRect &toolbarNow);

// Twips to pixels and back at `dpi` dots per inch (rounded to nearest).
int ToPixels(int twips, double dpi);
int ToTwips(int pixels, double dpi);
QRect ToPixels(const QRect &twips, double dpi);

} // namespace ExplorerLayout
