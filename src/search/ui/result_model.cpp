#include "search/ui/result_model.h"

#include "core/string_table.h"
#include "shell/ui/column_fit.h"
#include "shell/ui/page_list.h"

#include <QIcon>

#include <algorithm>

namespace {

// The window's sixteen pictures, drawn as the main list draws the same
// things: contact cards in the caller groups' colours, the envelopes of
// received and outgoing messages, a call-list sheet, the reminder
// categories (meeting, memo, call, birthday). Drawn once, shared by every
// row that shows them.
QIcon searchPicture(int index)
{
    static const int listImages[] = {0, 80, 81, 82, 83, 84, 67, 65, 2, 30, 31, 32, 33, 89, 90, 91, 92};
    if (index < 1 || index > 16)
        return {};
    return PageList::picture(listImages[index]);
}

// How many of the longest texts of a column the header names: several,
// each a text of its own, since the longest in characters need not be the
// widest on the screen.
constexpr qsizetype WidestNamed = 8;

QString textOf(const Search::Hit &hit, int column)
{
    return column == 0 ? hit.number() : column == 1 ? hit.found : hit.type;
}

// The length of textOf(hit, column), without making the number's text.
qsizetype lengthOf(const Search::Hit &hit, int column)
{
    if (column != 0)
        return column == 1 ? hit.found.size() : hit.type.size();
    if (hit.index < 0 || hit.notOnPhone)
        return hit.number().size();
    int digits = 1;
    for (int rest = hit.index / 10; rest > 0; rest /= 10)
        ++digits;
    return qMax(hit.width, digits);
}

} // namespace

SearchResultModel::SearchResultModel(QObject *parent) : QAbstractTableModel(parent) {}

void SearchResultModel::clear()
{
    beginResetModel();
    parts_.clear();
    ends_.clear();
    widestKnown_ = false;
    endResetModel();
}

void SearchResultModel::appendHits(QList<Search::Hit> hits)
{
    if (hits.isEmpty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + int(hits.size()) - 1);
    ends_.append(first + int(hits.size()));
    parts_.append(std::move(hits));
    widestKnown_ = false;
    endInsertRows();
}

const Search::Hit *SearchResultModel::hitAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    const qsizetype part = std::upper_bound(ends_.cbegin(), ends_.cend(), row) - ends_.cbegin();
    return &parts_.at(part).at(row - (part > 0 ? ends_.at(part - 1) : 0));
}

int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || ends_.isEmpty() ? 0 : ends_.constLast();
}

int SearchResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const
{
    const Search::Hit *hit = index.isValid() ? hitAt(index.row()) : nullptr;
    if (!hit)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return textOf(*hit, index.column());
    case Qt::DecorationRole:
        return index.column() == 0 && hit->picture > 0 ? QVariant(searchPicture(hit->picture)) : QVariant();
    case KeyRole:
        return hit->key();
    case NumberRole:
        return hit->storedNumber;
    default:
        return {};
    }
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return section == 0 ? QStringLiteral("#") : section == 1 ? QString() : Txt(326);
    case KeyRole:
        return section == 2 ? QStringLiteral("D") : QString();
    case ColumnFit::WidestRowsRole:
        return QVariant::fromValue(widestRows(section));
    default:
        return {};
    }
}

// One pass over the hits: per column, the rows of the longest texts, each
// text once.
QList<int> SearchResultModel::widestRows(int column) const
{
    if (widestKnown_)
        return widest_[size_t(column)];
    struct Longest {
        int row;
        QString text;
    };
    // The longest texts of one column so far.
    struct Column {
        QList<Longest> longest;
        qsizetype shortest = -1; // the shortest length among `longest` once full

        void offer(int row, const Search::Hit &hit, int column)
        {
            if (longest.size() == WidestNamed && lengthOf(hit, column) <= shortest)
                return;
            QString text = textOf(hit, column);
            if (std::any_of(longest.cbegin(), longest.cend(), [&](const Longest &l) { return l.text == text; }))
                return;
            if (longest.size() == WidestNamed)
                *std::min_element(longest.begin(), longest.end(), [](const Longest &a, const Longest &b) {
                    return a.text.size() < b.text.size();
                }) = {row, std::move(text)};
            else
                longest.append({row, std::move(text)});
            if (longest.size() == WidestNamed) {
                shortest = longest.first().text.size();
                for (const Longest &l : longest)
                    shortest = qMin(shortest, l.text.size());
            }
        }
    };
    std::array<Column, ColumnCount> columns;
    int row = 0;
    for (const QList<Search::Hit> &part : parts_) {
        for (const Search::Hit &hit : part) {
            for (int c = 0; c < ColumnCount; ++c)
                columns[size_t(c)].offer(row, hit, c);
            ++row;
        }
    }
    for (int c = 0; c < ColumnCount; ++c) {
        QList<int> &rows = widest_[size_t(c)];
        rows.clear();
        for (const Longest &l : columns[size_t(c)].longest)
            rows.append(l.row);
    }
    widestKnown_ = true;
    return widest_[size_t(column)];
}
