#pragma once
// Where the user is in a list: the current row, the selected rows and how
// far the list is scrolled, kept across a redisplay of the same rows. A
// row is known again by its texts and the keys its first column holds.

#include <QStringList>

class QTreeWidget;

namespace ListPlace {

struct Place {
    QString current;
    QStringList selected;
    int scrolledDown = 0;
    int scrolledAcross = 0;
};

Place of(const QTreeWidget *list);
// Selects again the rows that are still there, makes the current one
// current again and scrolls back.
void restore(QTreeWidget *list, const Place &place);

} // namespace ListPlace
