/*
 * Turns phonebook page rows into list items and reads back from an item which entry it stands for.
 * The header item holds a key for each column, and rowTexts() places the texts by these keys, so
 * the columns must be set before rows are added. Where an entry lives is kept in data roles of
 * column 0, written by addRow() and addUnavailableRow() and read by entryOf().
 */
#include "phonebook/ui/phonebook_list.h"

#include "core/string_table.h"
#include "shell/ui/frm_main.h"

#include <QTreeWidget>

namespace {

// The text of each column of `list` for a page row, by the column's key.
QStringList rowTexts(const QTreeWidget *list, const PhonebookPageRow &row)
{
    QStringList texts;
    // One text is appended per column, an empty one for an unknown key; skipping a column would
    // shift the later texts to the left.
    for (int c = 0; c < list->columnCount(); ++c) {
        const QString key = list->headerItem()->data(c, frmMain::ColumnKeyRole).toString();
        if (key == u"kNome")
            texts << row.name;
        else if (key == u"kNum")
            texts << row.number;
        else if (key == u"kMem")
            texts << row.memoryText;
        else if (key == u"kPos" || key == u"kPosMem")
            texts << row.position;
        else if (key == u"kM")
            texts << row.contactKey;
        else
            texts << QString();
    }
    return texts;
}

} // namespace

namespace PhonebookList {

QList<Column> memoryPageColumns()
{
    // kM has width 0 and so is hidden, yet rowTexts() still fills it with the contact key.
    return {{"kNome", 6, 1800}, {"kNum", 7, 1800}, {"kPos", 99, 600}, {"kM", 0, 0}};
}

QList<Column> groupPageColumns()
{
    return {{"kNome", 6, 1800}, {"kNum", 7, 1800}, {"kMem", 98, 800}, {"kPos", 99, 600}, {"kM", 0, 0}};
}

QList<Column> mergedPageColumns()
{
    // kPosMem is filled from the same position field as kPos.
    return {{"kNome", 6, 1800}, {"kNum", 7, 1800}, {"kMem", 98, 1100}, {"kPosMem", 99, 600}};
}

QTreeWidgetItem *addRow(QTreeWidget *list, const PhonebookPageRow &row)
{
    auto *item = new NameOrderedItem(rowTexts(list, row));
    item->setIcon(0, PageList::picture(row.icon));
    // columnOfKey() counts from 1 and gives 0 for a missing key. With groupPageColumns() kMem is
    // 3, so the picture goes to index 2; with memoryPageColumns() there is no kMem and it is left
    // out.
    if (row.memoryIcon > 0)
        if (const int c = columnOfKey(list, QStringLiteral("kMem")))
            item->setIcon(c - 1, PageList::picture(row.memoryIcon));
    item->setData(0, MemoryRole, row.memory);
    item->setData(0, LocationRole, row.location);
    item->setData(0, ContactRole, row.contactIndex);
    if (!row.onPhone)
        PageList::showAsNotOnPhone(item, list);
    list->addTopLevelItem(item);
    return item;
}

QTreeWidgetItem *addUnavailableRow(QTreeWidget *list)
{
    auto *item = new NameOrderedItem(QStringList{Txt(81)});
    item->setIcon(0, PageList::picture(PhonebookPages::UnavailableImage));
    // With both values at -1 and no location set, entryOf() gives a row that is neither a contact
    // nor an entry.
    item->setData(0, MemoryRole, -1);
    item->setData(0, ContactRole, -1);
    list->addTopLevelItem(item);
    return item;
}

RowEntry entryOf(const QTreeWidgetItem *row)
{
    RowEntry entry;
    if (!row)
        return entry;
    // An item without MemoryRole would read as 0, a valid memory; `ok` tells the two apart and
    // leaves the defaults in place.
    bool ok = false;
    const int memory = row->data(0, MemoryRole).toInt(&ok);
    if (!ok)
        return entry;
    entry.memory = memory;
    entry.location = row->data(0, LocationRole).toInt();
    entry.contactIndex = row->data(0, ContactRole).toInt();
    return entry;
}

void IndentDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem shifted(option);
    // setLeft() keeps the right edge, so the cell gets narrower instead of running into the next
    // column. An indent of 2 moves it 32 pixels; no indent reads as 0.
    shifted.rect.setLeft(option.rect.left() + index.data(IndentRole).toInt() * StepPixels);
    QStyledItemDelegate::paint(painter, shifted, index);
}

QSize IndentDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Adds the same shift as paint(), so a column sized to its contents has room for the moved
    // text.
    size.rwidth() += index.data(IndentRole).toInt() * StepPixels;
    return size;
}

} // namespace PhonebookList
