/*
 * Picks one row from a list's selection, falling back to the current item, possibly null.
 */
#include "calls/ui/list_helpers.h"

#include <QTreeWidget>

namespace CallsUi {

QTreeWidgetItem *selectedRow(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? list->currentItem() : selected.first();
}

} // namespace CallsUi
