/*
 * Builds the rows of the reminder and organiser lists and reads them back. addRow stores the table
 * index as text in the hidden last column, and indexOf turns it into an index again, so a command
 * still finds its element after the rows have been sorted. The column constants count from one and
 * the tree from zero, hence the subtractions of one.
 */
#include "organiser/ui/organiser_list.h"

#include "core/string_table.h"
#include "organiser/organiser_items.h"
#include "platform/vb.h"

#include <QTreeWidget>

namespace OrganiserList {

QList<PageList::Column> reminderColumns()
{
    return {{"", 301, 600}, {"", 302, 2000}, {"D", 303, 1500}, {"", 304, 1000}, {"T", 0, 0}, {"AP", 0, 0}};
}

QList<PageList::Column> itemColumns()
{
    return {{"", 301, 600}, {"", 302, 2000}, {"D", 303, 1500}, {"", 304, 1400}, {"T", 0, 0}, {"AP", 0, 0}};
}

QTreeWidgetItem *addRow(QTreeWidget *list, const OrganiserPages::ListRow &row)
{
    auto *item = new PageList::TextOrderedItem(
        QStringList{row.position, row.text, row.date, row.type, row.sortKey, QString::number(row.index)});
    if (row.picture > 0)
        item->setIcon(0, PageList::picture(row.picture));
    if (row.typePicture > 0)
        item->setIcon(3, PageList::picture(row.typePicture));
    if (!row.typeTip.isEmpty())
        item->setToolTip(3, row.typeTip);
    list->addTopLevelItem(item);
    return item;
}

QTreeWidgetItem *addUnavailableRow(QTreeWidget *list)
{
    auto *item = new PageList::TextOrderedItem(QStringList{QString(), Txt(81)});
    item->setIcon(0, PageList::picture(OrganiserPages::UnavailablePicture));
    list->addTopLevelItem(item);
    return item;
}

Sort sortAfterHeaderClick(Sort current, int position, bool dateColumn)
{
    // With the date column at position 3, the first click gives key 4, its hidden sort text; the
    // next finds 4 == 3 + 1 and only flips the order.
    if (current.key == position - 1 || (dateColumn && current.key == position + 1)) {
        current.order = current.order == 0 ? 1 : 0;
        return current;
    }
    return Sort{dateColumn ? position + 1 : position - 1, 0};
}

int indexOf(const QTreeWidgetItem *row)
{
    if (!row)
        return -1;
    bool ok = false;
    const int index = row->text(IndexColumn - 1).toInt(&ok);
    // Rows without an index, such as the one from addUnavailableRow, fail the conversion and give
    // -1, as does an index beyond the table's present end.
    return ok && index >= 0 && index < OrganiserItems.size() ? index : -1;
}

int slotOf(const QTreeWidgetItem *row)
{
    return row ? int(vb::ValInt(row->text(SlotColumn - 1))) : 0;
}

QTreeWidgetItem *selectedRow(const QTreeWidget *list)
{
    QTreeWidgetItem *row = list->currentItem();
    // Qt can keep a current item that is not selected, so being current is not enough.
    if (row && row->isSelected())
        return row;
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

} // namespace OrganiserList
