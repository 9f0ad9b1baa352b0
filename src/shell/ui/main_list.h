#pragma once
// What the pages that fill the main window's lists share: columns set by
// key with their widths in twips (a width of 0 hides a column), the
// 1-based position of a column by its key, rows ordered by their text
// without regard to case, and a list of label and value rows with hidden
// headers (the status and summary pages).

#include <QList>
#include <QString>
#include <QTreeWidgetItem>

class QTreeWidget;

namespace MainList {

struct Column {
    const char *key;  // kept in the header item under frmMain::ColumnKeyRole
    int headerText;   // string-table key; 0 for no header text
    int widthTwips;   // 0: a hidden column
};

// Removes every row and column, then sets these columns; headers shown.
void setColumns(QTreeWidget *list, const QList<Column> &columns);
// The 1-based position of the column with this key; 0 when there is none.
int columnOfKey(const QTreeWidget *list, const QString &key);

// A row ordered by its text in the sorted column without regard to case,
// as users expect of names.
class TextOrderedItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override;
};

// The list drawn without its selection while it has no focus.
void hideSelectionWhenNotFocused(QTreeWidget *list);
// The list emptied and set up for label and value rows, unsorted, headers
// hidden: the label column ("Chiave") takes a third of the list's width,
// the value column ("Valore") the width divided by `valueDivisor` (0: no
// value column).
void prepareKeyValueList(QTreeWidget *list, double valueDivisor);

} // namespace MainList
