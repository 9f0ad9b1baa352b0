#include "calls/ui/list_helpers.h"

#include <QTreeWidget>

namespace CallsUi {

QTreeWidgetItem *selectedRow(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? list->currentItem() : selected.first();
}

void fitColumns(QTreeWidget *list)
{
    for (int c = 0; c + 1 < list->columnCount(); ++c) {
        const int given = list->columnWidth(c);
        list->resizeColumnToContents(c);
        if (list->columnWidth(c) < given)
            list->setColumnWidth(c, given);
        else
            list->setColumnWidth(c, list->columnWidth(c) + 8);
    }
}

} // namespace CallsUi
