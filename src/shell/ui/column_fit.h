#pragma once
// One rule for the columns of every list: a column is as wide as its
// widest text (its header's included) with a space's width of air, so that
// no text is cut and none touches the next column, and at least as wide as
// its page made it. When the texts need more room than the list has, the
// widths the pages gave beyond the texts go first; then the widest columns
// give way, down to one common width that leaves the other columns in
// sight (each keeps at least its header and a few characters); a text cut
// there shows whole in its tooltip. Only when even that does not fit does
// the list scroll sideways. The last column fills what is left of the
// list. A column whose edge the user dragged in this page keeps that width.
//
// Widths a page gives (its design, or a width stored from an earlier visit)
// are where a column starts; a fit runs once the event loop is reached
// after rows, headers or the list's size changed.
//
// The texts measured: every row of a list that a phone fills (up to a
// couple of thousand rows). A list over a model that knows its longest
// texts (the search's results, as many as an archive holds) names their
// rows in its header data (WidestRowsRole); then those and the list's first
// rows are measured, whatever the number of rows. A column's measuring ends
// at a text wider than the whole list (it gives way whatever its other
// texts are); once the list grows wider than it was, its texts are measured
// again, all of them. Cells alike (the same text and picture) are measured
// once.

#include <Qt>

class QTreeView;

namespace ColumnFit {

// A model's horizontal header data in this role: the rows (a QList<int>)
// that hold the longest texts of the column, so that a fit measures those
// and a few more instead of every row.
constexpr int WidestRowsRole = Qt::UserRole + 42;

// From now on the columns of `list` follow its rows and its size.
void install(QTreeView *list);

// Gives column `column` the width `pixels` as its page's own: the column
// starts there and is never made narrower than that to fit its texts.
void setGivenWidth(QTreeView *list, int column, int pixels);

// Whether column `column` keeps its width as it is; set by a drag of the
// column's edge, cleared when a page sets up its columns.
void setUsersWidth(QTreeView *list, int column, bool users);
bool isUsersWidth(const QTreeView *list, int column);

// Fits the columns of `list` to their texts now.
void fit(QTreeView *list);

// From now on no column of `list` gives way to the others: each shows its
// texts whole, and a list narrower than they are scrolls sideways (a list
// whose every column must be read as it is, a number beside its change).
void keepTextsWhole(QTreeView *list);
// The width `list` needs to show every column whole, its frame included.
int wholeWidth(const QTreeView *list);

} // namespace ColumnFit
