#pragma once
// The main list as the pages set it up: columns by key with their widths
// in twips (a column of width 0 is hidden but still sorts), the list's
// pictures by their numbers, rows that sort by text without regard to case,
// whether the selection shows while the list has no focus, and the plain
// two-column list of label and value rows (headers hidden, no sorting).

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>

class QAbstractItemView;
class QTreeWidget;

namespace PageList {

struct Column {
    const char *key;  // the column's key ("D", "T"; "" for none)
    int headerText;   // string-table key; 0 for no header text
    int widthTwips;   // 0: a hidden column; else the width it starts with
};

// Removes every row and column, then sets these columns; headers shown
// and taking clicks (the main window sorts its list by the column clicked).
// The columns then follow their texts (ColumnFit).
void setColumns(QTreeWidget *list, const QList<Column> &columns);
// The same for columns without keys whose captions are the same in every
// language: a caption and a width in twips each.
void setColumns(QTreeWidget *list, const QStringList &captions, const QList<int> &widthsTwips);
// The 1-based position of the column with this key; 0 when there is none.
int columnOfKey(const QTreeWidget *list, const QString &key);

// Picture `index` of the main list's images, drawn once and shared by
// every row that shows it.
const QIcon &picture(int index);

// A row of something the program keeps that the phone does not hold (a
// contact not on the phone): every column in italics, in the list's font.
void showAsNotOnPhone(QTreeWidgetItem *row, const QTreeWidget *list);

// Whether the selected rows stay marked while the list has no focus.
void showSelectionWithoutFocus(QAbstractItemView *list, bool shown);

// The list emptied and set up for label and value rows: the label column a
// third of the list's width, the value column the list's width divided by
// `valueDivisor` (0: no value column); headers hidden, no sorting, the
// selection not shown without focus.
void prepareKeyValueList(QTreeWidget *list, double valueDivisor);

// A main-list row ordered by the text of the sorted column without regard
// to case.
class TextOrderedItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override;
};

// A row of an item the list shows in several rows (a contact and its
// further numbers). The items are ordered by the texts of their first rows
// in the sorted column, without regard to case, items of the same text by
// their keys; an item's rows stay together under its first one, the others
// in the order of their first column's texts, whichever column the list is
// sorted by and either way. `ownerTexts` are the texts of the item's first
// row, `ownerKey` what tells the item from every other (a table index),
// `rank` the row's place among its item's rows (0 the first).
class ItemRow : public TextOrderedItem
{
public:
    ItemRow(const QStringList &texts, const QStringList &ownerTexts, int ownerKey, int rank)
        : TextOrderedItem(texts), ownerTexts_(ownerTexts), ownerKey_(ownerKey), rank_(rank)
    {
    }
    bool operator<(const QTreeWidgetItem &other) const override;

private:
    // Within one item: whether this row comes before `row`.
    bool before(const ItemRow &row) const;

    QStringList ownerTexts_;
    int ownerKey_;
    int rank_;
};

} // namespace PageList
