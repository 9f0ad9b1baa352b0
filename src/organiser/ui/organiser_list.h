#pragma once
// The reminder list ListProm as the reminder page and the organiser list
// pages fill it: their columns (the hidden sort column "T" and the hidden
// element index "AP" included), rows from OrganiserPages::ListRow with
// their pictures and type tooltips, the "Unavailable" row, and the element
// a row stands for.

#include "organiser/organiser_page_rows.h"
#include "shell/ui/page_list.h"

#include <QIcon>
#include <QList>

class QTreeWidget;
class QTreeWidgetItem;

namespace OrganiserList {

// 1-based positions of the columns every command reads.
constexpr int SlotColumn = 1;
constexpr int DateColumn = 3;
constexpr int SortColumn = 5;
constexpr int IndexColumn = 6;

// The reminder page's columns; the organiser list's (a wider type column).
QList<PageList::Column> reminderColumns();
QList<PageList::Column> itemColumns();

QTreeWidgetItem *addRow(QTreeWidget *list, const OrganiserPages::ListRow &row);
// The row of a page with nothing to show: an empty first column, picture
// 27 and text 81 "Unavailable" in the second.
QTreeWidgetItem *addUnavailableRow(QTreeWidget *list);

// The list's sort after a click on the header at 1-based `position`: a
// click on the sorted column (for the date column "D": when its hidden
// stamp column, two to its right, is sorted) flips the order; any other
// sorts ascending by that column, the date column by its stamp column.
// Keys are 0-based columns; order 0 ascending, 1 descending.
struct Sort
{
    int key = 0;
    int order = 0;
};
Sort sortAfterHeaderClick(Sort current, int position, bool dateColumn);

// The element of OrganiserItems a row names (column 6); -1 for none.
int indexOf(const QTreeWidgetItem *row);
// The slot or position of a row (column 1); 0 for none.
int slotOf(const QTreeWidgetItem *row);
// The list's current row when it is selected, else its first selected row.
QTreeWidgetItem *selectedRow(const QTreeWidget *list);

} // namespace OrganiserList
