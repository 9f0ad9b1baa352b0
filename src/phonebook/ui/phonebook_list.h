#pragma once
// The main list as the phonebook pages fill it: columns by key with their
// widths in twips, rows from PhonebookPageRow with their pictures, the
// name order the list keeps (case does not matter, as users expect), and
// the indent of a row.
//
// Each row keeps, besides its texts, where its entry lives: the memory
// (MemoryRole, -1 for an address-book contact), the location (LocationRole)
// and the contact's index (ContactRole). The commands read these, never a
// name search.

#include "phonebook/phonebook_page_rows.h"

#include <QList>
#include <QString>
#include <QStyledItemDelegate>
#include <QTreeWidgetItem>

class QTreeWidget;

namespace PhonebookList {

constexpr int MemoryRole = Qt::UserRole + 1;
constexpr int LocationRole = Qt::UserRole + 2;
constexpr int ContactRole = Qt::UserRole + 3;
constexpr int IndentRole = Qt::UserRole + 4;

struct Column {
    const char *key;
    int headerText;   // string-table key; 0 for no header text
    int widthTwips;   // 0: a hidden column
};

// The columns of a memory page, a group page and the merged page.
QList<Column> memoryPageColumns();
QList<Column> groupPageColumns();
QList<Column> mergedPageColumns();

// Removes every row and column, then sets these columns; headers shown.
void setColumns(QTreeWidget *list, const QList<Column> &columns);
// The 1-based position of the column with this key; 0 when there is none.
int columnOfKey(const QTreeWidget *list, const QString &key);

// Adds one row of the page in the list's columns (by their keys).
QTreeWidgetItem *addRow(QTreeWidget *list, const PhonebookPageRow &row);
// The single "Unavailable" row (text 81, picture 27).
QTreeWidgetItem *addUnavailableRow(QTreeWidget *list);

// What a row stands for: a phonebook entry (memory 0 to 3 and its
// location) or an address-book contact (memory -1, its index).
struct RowEntry {
    int memory = -1;
    int location = 0;
    int contactIndex = -1;
    bool isContact() const { return memory < 0 && contactIndex >= 0; }
    bool isEntry() const { return memory >= 0 && location > 0; }
};
RowEntry entryOf(const QTreeWidgetItem *row);

// A main-list row ordered by its text without regard to case.
class NameOrderedItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override;
};

// Draws the first column of a row moved right by its indent (IndentRole).
class IndentDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int StepPixels = 16;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace PhonebookList
