/*
 * Saves and restores the user's place in a list by comparing rows as strings, not by pointer. The
 * place must be taken before the rows are cleared and restored once the new ones are in. Since no
 * item pointers are kept, the old rows may be deleted in between.
 */
#include "shell/ui/list_place.h"

#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTreeWidget>

namespace ListPlace {

namespace {

// The roles under which the pages keep a row's keys.
constexpr int FirstKeyRole = Qt::UserRole;
constexpr int KeyRoles = 8;

QString identity(const QTreeWidgetItem *row)
{
    QStringList parts;
    for (int c = 0; c < row->columnCount(); ++c)
        parts << row->text(c);
    for (int role = FirstKeyRole; role < FirstKeyRole + KeyRoles; ++role)
        parts << row->data(0, role).toString();
    // A control character parts the fields, so that "ab", "c" and "a", "bc" give different
    // strings.
    return parts.join(QChar(0x1f));
}

} // namespace

Place of(const QTreeWidget *list)
{
    Place place;
    if (const QTreeWidgetItem *current = list->currentItem())
        place.current = identity(current);
    for (const QTreeWidgetItem *row : list->selectedItems())
        place.selected << identity(row);
    place.scrolledDown = list->verticalScrollBar()->value();
    place.scrolledAcross = list->horizontalScrollBar()->value();
    return place;
}

void restore(QTreeWidget *list, const Place &place)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        const QString id = identity(row);
        // NoUpdate moves the current row without touching the selection, which the next statement
        // sets row by row.
        if (!place.current.isEmpty() && id == place.current)
            list->selectionModel()->setCurrentIndex(list->indexFromItem(row), QItemSelectionModel::NoUpdate);
        row->setSelected(place.selected.contains(id));
    }
    // The scroll ranges must fit the new rows first, or setValue would cut the positions to the
    // old range.
    list->doItemsLayout();
    list->verticalScrollBar()->setValue(place.scrolledDown);
    list->horizontalScrollBar()->setValue(place.scrolledAcross);
}

} // namespace ListPlace
