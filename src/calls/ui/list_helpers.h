#pragma once
// Small helpers of the calls and settings pages' lists.

class QTreeWidget;
class QTreeWidgetItem;

namespace CallsUi {

// The row a list command works on: the selected one, else the current one;
// none when the list has neither.
QTreeWidgetItem *selectedRow(const QTreeWidget *list);

} // namespace CallsUi
