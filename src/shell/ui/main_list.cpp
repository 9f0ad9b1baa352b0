/*
 * Prepares a tree widget either as a list with keyed columns or as a plain list of labels and
 * values. The column keys are stored in the header item, where columnOfKey looks them up, so
 * callers need not know the column order. Rows made as TextOrderedItem sort through one shared
 * collator.
 */
#include "shell/ui/main_list.h"

#include "core/string_table.h"
#include "shell/main_layout.h"
#include "shell/ui/frm_main.h"

#include <QCollator>
#include <QHeaderView>
#include <QTreeWidget>

namespace MainList {

namespace {

const QCollator &textCollator()
{
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        // Digits are compared as characters, so "10" comes before "9".
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

} // namespace

void setColumns(QTreeWidget *list, const QList<Column> &columns)
{
    list->clear();
    list->setColumnCount(int(columns.size()));
    QTreeWidgetItem *header = list->headerItem();
    for (int c = 0; c < int(columns.size()); ++c) {
        const Column &column = columns.at(c);
        header->setText(c, column.headerText > 0 ? Txt(column.headerText) : QString());
        header->setData(c, frmMain::ColumnKeyRole, QString::fromLatin1(column.key));
        // Set for every column, because a column hidden by an earlier page would otherwise stay
        // hidden.
        list->setColumnHidden(c, column.widthTwips == 0);
        if (column.widthTwips > 0)
            list->setColumnWidth(c, Shell::toPixels(column.widthTwips));
    }
    list->setHeaderHidden(false);
}

int columnOfKey(const QTreeWidget *list, const QString &key)
{
    for (int c = 0; c < list->columnCount(); ++c)
        if (list->headerItem()->data(c, frmMain::ColumnKeyRole).toString() == key)
            return c + 1;
    // Found columns count from 1, which leaves 0 free for "none". Subtract 1 before passing the
    // result to Qt.
    return 0;
}

bool TextOrderedItem::operator<(const QTreeWidgetItem &other) const
{
    // A row not yet in a list has no sort column and is compared by its first text.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return textCollator().compare(text(column), other.text(column)) < 0;
}

void hideSelectionWhenNotFocused(QTreeWidget *list)
{
    QPalette pal = list->palette();
    // Only the inactive colours change: the rows stay selected but are painted like the others.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Base));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::Text));
    list->setPalette(pal);
}

void prepareKeyValueList(QTreeWidget *list, double valueDivisor)
{
    list->setVisible(true);
    list->clear();
    // With sorting off the rows keep the order in which they are added.
    list->setSortingEnabled(false);
    hideSelectionWhenNotFocused(list);
    QStringList columns{QStringLiteral("Chiave")};
    if (valueDivisor > 0)
        columns << QStringLiteral("Valore");
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    for (int c = 0; c < int(columns.size()); ++c)
        list->setColumnHidden(c, false);
    list->setHeaderHidden(true);
    list->header()->setSortIndicatorShown(false);
    const int width = list->width();
    list->setColumnWidth(0, width / 3);
    // A list 600 wide with a divisor of 1.5 gets columns of 200 and 400.
    if (valueDivisor > 0)
        list->setColumnWidth(1, int(width / valueDivisor));
}

} // namespace MainList
