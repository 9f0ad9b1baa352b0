#pragma once
// The pictures of the navigation tree and of the main toolbar, drawn in code
// so that they are sharp at every size and screen density.

#include <QIcon>

namespace DrawnIcons {

// Picture `index` of the tree's image list (1-based); a plain page for an
// index without a picture of its own.
QIcon treeImage(int index);
// Picture `index` of the toolbar's image list (1-based); null for none.
QIcon toolbarImage(int index);
// Picture `index` of the main list's image list (1-based); null for an
// index without a picture yet. Each page adds the pictures its rows use.
QIcon listImage(int index);
// The picture of row `row` (0 to 8) of the contact detail pane: name,
// home, office and mobile numbers, fax, company, address, e-mail, web
// address; null for another row.
QIcon contactFieldImage(int row);
// A status light of the given colour.
QIcon led(const QColor &color);

} // namespace DrawnIcons
