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

#include <Qt>

class QTreeWidget;

namespace ColumnFit {

// The header item's role that marks a column's width as the user's.
constexpr int UsersWidthRole = Qt::UserRole + 41;

// From now on the columns of `list` follow its rows and its size.
void install(QTreeWidget *list);

// Gives column `column` the width `pixels` as its page's own: the column
// starts there and is never made narrower than that to fit its texts.
void setGivenWidth(QTreeWidget *list, int column, int pixels);

// Whether column `column` keeps its width as it is; set by a drag of the
// column's edge, cleared when a page sets up its columns.
void setUsersWidth(QTreeWidget *list, int column, bool users);

// Fits the columns of `list` to their texts now.
void fit(QTreeWidget *list);

} // namespace ColumnFit
