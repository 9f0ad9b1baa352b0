#pragma once
// The search window's result list as a model over the search's own result:
// one row per hit, in the order the search gave them, three columns (the
// item's number in its store with its picture, what was found, the store
// or kind), nothing copied and no item made per hit, so that showing the
// hits of a large archive costs little beside finding them. Each store's
// hits stay the list its search gave; the hit of a row is the row's own
// element of them.
//
// For the column rule, the header tells the rows that hold each column's
// longest texts (ColumnFit::WidestRowsRole), so that fitting the columns
// measures a handful of rows, not every one.

#include "search/store_search.h"

#include <QAbstractTableModel>
#include <QList>

#include <array>

class SearchResultModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Data of every row besides its texts: its key, and a call-list hit's
    // stored number.
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int NumberRole = Qt::UserRole + 1;
    static constexpr int ColumnCount = 3;

    explicit SearchResultModel(QObject *parent = nullptr);

    // No rows.
    void clear();
    // These hits (the list taken over as it is) become the rows after the last.
    void appendHits(QList<Search::Hit> hits);
    // The hit of row `row`; nullptr outside the rows.
    const Search::Hit *hitAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<int> widestRows(int column) const;

    // The stores' hits in their order, and the row after each one's last.
    QList<QList<Search::Hit>> parts_;
    QList<int> ends_;
    // Per column, the rows of its longest texts, found when first asked.
    mutable std::array<QList<int>, ColumnCount> widest_;
    mutable bool widestKnown_ = false;
};
