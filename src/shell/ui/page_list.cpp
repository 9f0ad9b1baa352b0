/*
 * Sets up the main list for a page and defines how its rows sort. Both forms of setColumns go
 * through setColumn, which stores the key in the header item for columnOfKey and hands the width
 * to ColumnFit. Sorting runs through the rows' operator<: TextOrderedItem compares one column's
 * text, and ItemRow builds on it to keep the rows of one item together.
 */
#include "shell/ui/page_list.h"

#include "core/string_table.h"
#include "shell/main_layout.h"
#include "shell/ui/column_fit.h"
#include "shell/ui/drawn_icons.h"
#include "shell/ui/frm_main.h"

#include <QCollator>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QTreeWidget>

namespace PageList {

namespace {

// The key and the value column of the label and value pages (never shown).
const QString KeyColumn = QStringLiteral("Chiave");
// Both names become header labels in prepareKeyValueList, where the header is then hidden.
const QString ValueColumn = QStringLiteral("Valore");

const QCollator &textCollator()
{
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

} // namespace

namespace {

// Column `c` of a list emptied for new columns.
void setColumn(QTreeWidget *list, int c, const QString &key, const QString &caption, int widthTwips)
{
    QTreeWidgetItem *header = list->headerItem();
    header->setText(c, caption);
    header->setData(c, frmMain::ColumnKeyRole, key);
    // The mark for a width set by the user is cleared first, since the column now belongs to
    // another page.
    ColumnFit::setUsersWidth(list, c, false);
    list->setColumnHidden(c, widthTwips == 0);
    if (widthTwips > 0)
        ColumnFit::setGivenWidth(list, c, Shell::toPixels(widthTwips));
}

// The headers shown, and taking the user's clicks (a page before, which
// the list showed unsorted, may have taken them away: QTreeView's
// setSortingEnabled(false) does).
void showHeaders(QTreeWidget *list)
{
    list->setHeaderHidden(false);
    list->header()->setSectionsClickable(true);
}

} // namespace

void setColumns(QTreeWidget *list, const QList<Column> &columns)
{
    list->clear();
    list->setColumnCount(int(columns.size()));
    for (int c = 0; c < int(columns.size()); ++c) {
        const Column &column = columns.at(c);
        setColumn(list, c, QString::fromLatin1(column.key), column.headerText > 0 ? Txt(column.headerText) : QString(),
                  column.widthTwips);
    }
    showHeaders(list);
}

void setColumns(QTreeWidget *list, const QStringList &captions, const QList<int> &widthsTwips)
{
    list->clear();
    list->setColumnCount(int(captions.size()));
    // These columns get an empty key, so columnOfKey cannot find them by name. A width list
    // shorter than the captions yields 0 for the rest, which hides those columns.
    for (int c = 0; c < int(captions.size()); ++c)
        setColumn(list, c, QString(), captions.at(c), widthsTwips.value(c));
    showHeaders(list);
}

int columnOfKey(const QTreeWidget *list, const QString &key)
{
    for (int c = 0; c < list->columnCount(); ++c)
        if (list->headerItem()->data(c, frmMain::ColumnKeyRole).toString() == key)
            return c + 1;
    return 0;
}

const QIcon &picture(int index)
{
    static QHash<int, QIcon> icons;
    // The cache is filled on demand: a picture is drawn when its number is first asked for and
    // stays until the program ends.
    auto it = icons.find(index);
    if (it == icons.end())
        it = icons.insert(index, DrawnIcons::listImage(index));
    return *it;
}

void showSelectionWithoutFocus(QAbstractItemView *list, bool shown)
{
    QPalette pal = list->palette();
    // The colours come from the active group, and only the inactive one is written. That way a
    // call with true fully undoes an earlier one with false.
    const auto colour = [&pal](QPalette::ColorRole role) { return pal.color(QPalette::Active, role); };
    pal.setColor(QPalette::Inactive, QPalette::Highlight, colour(shown ? QPalette::Highlight : QPalette::Base));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 colour(shown ? QPalette::HighlightedText : QPalette::Text));
    list->setPalette(pal);
}

void prepareKeyValueList(QTreeWidget *list, double valueDivisor)
{
    list->setVisible(true);
    list->clear();
    // Rows then stay in the order they are added. This also makes the header stop taking clicks,
    // which showHeaders puts right for the next page with columns.
    list->setSortingEnabled(false);
    showSelectionWithoutFocus(list, false);
    QStringList columns{KeyColumn};
    if (valueDivisor > 0)
        columns << ValueColumn;
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    list->setHeaderHidden(true);
    list->header()->setSortIndicatorShown(false);
    const int width = list->width();
    ColumnFit::setUsersWidth(list, 0, false);
    ColumnFit::setGivenWidth(list, 0, width / 3);
    if (valueDivisor > 0) {
        ColumnFit::setUsersWidth(list, 1, false);
        // A list 600 wide with a divisor of 2 gets a label column of 200 and a value column of
        // 300.
        ColumnFit::setGivenWidth(list, 1, int(width / valueDivisor));
    }
}

bool TextOrderedItem::operator<(const QTreeWidgetItem &other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return textCollator().compare(text(column), other.text(column)) < 0;
}

void showAsNotOnPhone(QTreeWidgetItem *row, const QTreeWidget *list)
{
    // Starts from the list's font, so a font set on the row before is replaced and not just
    // slanted.
    QFont italic = list->font();
    italic.setItalic(true);
    for (int c = 0; c < row->columnCount(); ++c)
        row->setFont(c, italic);
}

bool ItemRow::operator<(const QTreeWidgetItem &other) const
{
    const auto *row = dynamic_cast<const ItemRow *>(&other);
    // A row of another kind has no owner to compare, so only the texts of the sorted column count.
    if (!row)
        return TextOrderedItem::operator<(other);
    // Rows of different items compare by their owners' texts, not their own, so a further number
    // moves with its contact. If owners 3 and 7 are "Rossi" and "rossi", the texts are equal and
    // key 3 comes first. Without the key the rows of two such items could mix.
    if (ownerKey_ != row->ownerKey_) {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const int order = textCollator().compare(ownerTexts_.value(column), row->ownerTexts_.value(column));
        return order != 0 ? order < 0 : ownerKey_ < row->ownerKey_;
    }
    // A list sorted downwards puts a row before another when the other is
    // "less": the item's rows keep their order all the same.
    const bool upwards = !treeWidget() || treeWidget()->header()->sortIndicatorOrder() == Qt::AscendingOrder;
    // Both ways must be strict: a row is never less than itself. Sorted downwards, the first row
    // answers false against its followers, and the reversed order then puts it on top. This relies
    // on the header's indicator showing the order really used for the sort.
    return upwards ? before(*row) : row->before(*this);
}

bool ItemRow::before(const ItemRow &row) const
{
    // The row of rank 0 leads whatever its text. If rank 1 is "Work" and rank 2 is "Home", the
    // order is 0, 2, 1; rank decides among the others only when their texts are equal.
    if ((rank_ == 0) != (row.rank_ == 0))
        return rank_ == 0;
    const int order = textCollator().compare(text(0), row.text(0));
    return order != 0 ? order < 0 : rank_ < row.rank_;
}

} // namespace PageList
