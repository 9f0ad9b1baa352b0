#pragma once
// Lists that size their columns to what they show: a column that its page
// made narrower than its widest text (the header's included) grows to that
// text as soon as the rows are in; it never becomes narrower than the page
// made it. The last column fills the rest of the list, or, where the texts
// need more room than the list has, is as wide as its texts and the list
// scrolls sideways: no text is cut. A column whose width is the user's
// (dragged at its header's edge in this page, or a width stored for the
// user) keeps that width.

#include <Qt>

class QTreeWidget;

namespace ColumnFit {

// The header item's role that marks a column's width as the user's.
constexpr int UsersWidthRole = Qt::UserRole + 41;

// From now on the columns of `list` follow its rows (a fit runs once the
// event loop is reached after the rows or headers changed).
void install(QTreeWidget *list);

// Whether column `column` keeps its width as it is; set by the pages for
// a stored width, and by a drag of the column's edge.
void setUsersWidth(QTreeWidget *list, int column, bool users);

// Grows the columns of `list` to their content now.
void fit(QTreeWidget *list);

} // namespace ColumnFit
