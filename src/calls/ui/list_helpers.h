#pragma once
// Small helpers of the calls and settings pages' lists.

class QTreeWidget;
class QTreeWidgetItem;

namespace CallsUi {

// The row a list command works on: the selected one, else the current one;
// none when the list has neither.
QTreeWidgetItem *selectedRow(const QTreeWidget *list);

// Widens each column but the last to its contents, never below the width
// it was given: a name is not cut where the list has room.
void fitColumns(QTreeWidget *list);

} // namespace CallsUi
