#include "shell/ui/column_fit.h"

#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <typeinfo>
#include <utility>

namespace ColumnFit {

namespace {

// How many rows are measured: enough for every list a phone fills.
constexpr int MeasuredRows = 2000;
// Of a list whose model names the rows of its longest texts, the first
// rows measured besides those: about what a list shows at once, a hedge
// for a text that is wider on the screen than longer ones.
constexpr int SampledRows = 25;
// Per column, the width its page gave it and the width the last fit left
// it at (StretchedMark where the last column filled the list): a width that
// differs from the latter was set by the page since, and is its new one.
// Kept beside the list, out of its model, so that keeping them changes
// nothing the fit watches.
const char *const GivenWidths = "marentixColumnFitGiven";
const char *const FittedWidths = "marentixColumnFitFitted";
// Per column, 1 where its width is the user's (a drag of its edge).
const char *const UsersWidths = "marentixColumnFitUsers";
constexpr int Unknown = -2;
constexpr int StretchedMark = -1;
// The characters a column that gives way to the others still shows.
constexpr int LeastCharacters = 10;
// Whether the list's last column is to fill the list, as its page set it up.
const char *const StretchProperty = "marentixColumnFitStretch";
// Whether no column gives way (keepTextsWhole).
const char *const WholeProperty = "marentixColumnFitWhole";

// What the texts of each column ask for, in pixels (0 for a hidden one).
struct Measure {
    QList<int> header;
    QList<int> text;
    // The list's width when measured, and whether a column's measuring
    // stopped at a text wider than that: such a column asks for more than
    // the list has whatever its other texts, until the list grows wider.
    int room = 0;
    bool stoppedAtRoom = false;
};

int columnCount(const QTreeView *list)
{
    return list->header()->count();
}

// The width a cell asks for, measured once for cells alike: the same text
// and picture, with no font, check box or size of their own, drawn by the
// list's plain delegate (a number or a kind repeated down a column is laid
// out once, not once per row).
class CellWidths
{
public:
    explicit CellWidths(const QTreeView *list) : list_(list) {}

    int widthOf(const QModelIndex &index)
    {
        const auto key = keyOf(index);
        if (!key)
            return list_->sizeHintForIndex(index).width();
        const auto known = known_.constFind(*key);
        if (known != known_.cend())
            return *known;
        const int width = list_->sizeHintForIndex(index).width();
        known_.insert(*key, width);
        return width;
    }

private:
    using Key = std::pair<QString, qint64>;

    std::optional<Key> keyOf(const QModelIndex &index) const
    {
        const QAbstractItemDelegate *delegate = list_->itemDelegateForIndex(index);
        if (!delegate || typeid(*delegate) != typeid(QStyledItemDelegate))
            return std::nullopt;
        std::array<QModelRoleData, 5> roles{QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::DecorationRole),
                                            QModelRoleData(Qt::FontRole), QModelRoleData(Qt::CheckStateRole),
                                            QModelRoleData(Qt::SizeHintRole)};
        index.model()->multiData(index, roles);
        if (roles[2].data().isValid() || roles[3].data().isValid() || roles[4].data().isValid())
            return std::nullopt;
        const QVariant &display = roles[0].data();
        const QVariant &picture = roles[1].data();
        if (display.isValid() && display.metaType() != QMetaType::fromType<QString>())
            return std::nullopt;
        qint64 pictureKey = 0;
        if (picture.metaType() == QMetaType::fromType<QIcon>())
            pictureKey = picture.value<QIcon>().cacheKey();
        else if (picture.isValid())
            return std::nullopt;
        return Key{display.toString(), pictureKey};
    }

    const QTreeView *list_;
    QHash<Key, int> known_;
};

// Measures the texts of `list`; with `stopAtRoom`, a column's measuring
// ends at a text wider than the whole list.
Measure measure(QTreeView *list, bool stopAtRoom = true)
{
    Measure m;
    const int columns = columnCount(list);
    m.header.fill(0, columns);
    m.text.fill(0, columns);
    QAbstractItemModel *model = list->model();
    if (!model)
        return m;
    const int rows = model->rowCount();
    m.room = list->viewport()->width();
    for (int c = 0; c < columns; ++c) {
        if (list->isColumnHidden(c))
            continue;
        m.header[c] = list->isHeaderHidden() ? 0 : list->header()->sectionSizeHint(c);
        // Every row up to MeasuredRows; where the model names the rows of
        // its longest texts, those first, then the first rows. A text wider
        // than the whole list ends the column's measuring: nothing after it
        // can change what the column gets.
        const QVariant named = model->headerData(c, Qt::Horizontal, WidestRowsRole);
        const int first = qMin(rows, named.isValid() ? SampledRows : MeasuredRows);
        QList<int> measured = named.value<QList<int>>();
        measured.removeIf([rows, first](int r) { return r < first || r >= rows; });
        for (int r = 0; r < first; ++r)
            measured.append(r);
        CellWidths cells(list);
        int text = 0;
        for (int r : std::as_const(measured)) {
            text = qMax(text, cells.widthOf(model->index(r, c)));
            if (stopAtRoom && m.room > 0 && text > m.room) {
                m.stoppedAtRoom = true;
                break;
            }
        }
        if (text > 0 && c == 0 && list->rootIsDecorated())
            text += list->indentation();
        m.text[c] = text;
    }
    return m;
}

QList<int> widthsOf(const QTreeView *list, const char *name)
{
    QList<int> widths = list->property(name).value<QList<int>>();
    while (widths.size() < columnCount(list))
        widths.append(Unknown);
    return widths;
}

void setWidthOf(QTreeView *list, const char *name, int column, int width)
{
    QList<int> widths = widthsOf(list, name);
    widths[column] = width;
    list->setProperty(name, QVariant::fromValue(widths));
}

// The width the page gave column `column`: the one it set through
// setGivenWidth, or the one it set on the list since the last fit, or,
// for a list never fitted before, the width the column has (none for a
// last column that fills the list: its texts decide).
int givenWidth(QTreeView *list, int column, bool filling)
{
    const int current = filling ? 0 : list->columnWidth(column);
    const int given = widthsOf(list, GivenWidths).at(column);
    const int fitted = widthsOf(list, FittedWidths).at(column);
    if (given == Unknown || fitted == Unknown || (fitted != StretchedMark && !filling && fitted != current)) {
        setWidthOf(list, GivenWidths, column, current);
        return current;
    }
    return given;
}

struct Column {
    int index = 0;
    int want = 0;   // its texts with air, at least its given width
    int texts = 0;  // its texts with air
    int least = 0;  // the least it keeps when it gives way
    bool users = false;
};

// The width, common to the columns that give way, at which every column
// fits in `room`: the largest that does, 0 when none does.
int commonWidth(const QList<Column> &columns, int room)
{
    const auto total = [&columns](int common) {
        int sum = 0;
        for (const Column &c : columns)
            sum += c.users ? c.want : qMin(c.want, qMax(common, c.least));
        return sum;
    };
    int low = 0;
    int high = 0;
    for (const Column &c : columns)
        high = qMax(high, c.want);
    if (total(low) > room)
        return 0;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (total(middle) <= room)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

void apply(QTreeView *list, const Measure &m)
{
    QHeaderView *header = list->header();
    if (!list->property(StretchProperty).isValid())
        list->setProperty(StretchProperty, header->stretchLastSection());
    const bool stretchWanted = list->property(StretchProperty).toBool();
    if (m.header.size() != columnCount(list))
        return;

    // A space's width after the widest text keeps it off the next column
    // (and keeps a glyph that reaches past its advance whole).
    const int air = list->fontMetrics().horizontalAdvance(u' ');
    const int least = LeastCharacters * list->fontMetrics().averageCharWidth();
    QList<int> shown;
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (!list->isColumnHidden(c) && list->columnWidth(c) > 0)
            shown << c;
    }
    QList<Column> columns;
    int total = 0;
    for (int c : shown) {
        Column column;
        column.index = c;
        column.users = isUsersWidth(list, c);
        if (column.users) {
            column.want = list->columnWidth(c);
            column.texts = column.want;
        } else {
            // Never down to nothing: a column of width 0 counts as hidden.
            const int text = m.text.at(c) > 0 ? m.text.at(c) + air : 0;
            column.texts = std::max({header->minimumSectionSize(), m.header.at(c), text});
            const bool filling = c == shown.constLast() && header->stretchLastSection();
            column.want = qMax(givenWidth(list, c, filling), column.texts);
            column.least = qMin(column.texts, qMax(m.header.at(c), least));
        }
        total += column.want;
        columns << column;
    }
    if (columns.isEmpty())
        return;

    // Where the texts need more room than the list has, the widths the
    // pages gave beyond the texts go first; then the widest columns give
    // way to one common width.
    const int room = list->viewport()->width();
    if (total > room) {
        total = 0;
        for (Column &c : columns) {
            c.want = c.texts;
            total += c.want;
        }
    }
    const bool whole = list->property(WholeProperty).toBool();
    const int common = total > room && !whole ? commonWidth(columns, room) : std::numeric_limits<int>::max();
    int sum = 0;
    for (Column &c : columns) {
        if (!c.users)
            c.want = qMin(c.want, qMax(common, c.least));
        sum += c.want;
    }
    const bool stretch = stretchWanted && sum <= room;
    // A fit that leaves every width as it is touches nothing: setting the
    // widths again (the last column let go of the list's width and stretched
    // again) would lay out and paint the whole list once more for nothing.
    // A last column that stays stretched is as wide as it wants: the others
    // leave it at least that much of the list.
    const bool unchanged = header->stretchLastSection() == stretch
        && std::all_of(columns.cbegin(), columns.cend(), [&](const Column &c) {
               return (stretch && c.index == columns.constLast().index) || list->columnWidth(c.index) == c.want;
           });
    if (!unchanged) {
        header->setStretchLastSection(false);
        for (const Column &c : columns)
            list->setColumnWidth(c.index, c.want);
        if (stretch)
            header->setStretchLastSection(true);
    }
    for (const Column &c : columns)
        setWidthOf(list, FittedWidths, c.index, stretch && c.index == columns.constLast().index ? StretchedMark
                                                                                               : list->columnWidth(c.index));
}

class Fitter : public QObject
{
public:
    explicit Fitter(QTreeView *list) : QObject(list), list_(list)
    {
        QAbstractItemModel *model = list->model();
        const auto changed = [this] {
            measured_ = false;
            schedule();
        };
        connect(model, &QAbstractItemModel::rowsInserted, this, changed);
        connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(model, &QAbstractItemModel::dataChanged, this, changed);
        connect(model, &QAbstractItemModel::headerDataChanged, this, changed);
        connect(model, &QAbstractItemModel::columnsInserted, this, changed);
        connect(model, &QAbstractItemModel::columnsRemoved, this, changed);
        connect(model, &QAbstractItemModel::modelReset, this, changed);
        connect(model, &QAbstractItemModel::layoutChanged, this, changed);
        // Only a drag (or a double click) on the header's edge is the user's.
        list->header()->viewport()->installEventFilter(this);
        connect(list->header(), &QHeaderView::sectionResized, this, [this](int column, int, int) {
            if (dragging_)
                setUsersWidth(list_, column, true);
        });
        // A list made wider or narrower shares its width out again.
        list->viewport()->installEventFilter(this);
    }

    // Measures the texts and fits the columns now; a fit still to come
    // after the same changes uses the same measure.
    void fitNow()
    {
        last_ = measure(list_);
        measured_ = true;
        apply(list_, last_);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == list_->viewport()) {
            if (event->type() == QEvent::Resize)
                schedule();
            else if (event->type() == QEvent::ToolTip)
                return showCutText(static_cast<QHelpEvent *>(event));
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            dragging_ = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, this, [this] { dragging_ = false; });
        return false;
    }

private:
    void schedule()
    {
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            // A list grown wider than a text that ended a column's
            // measuring has its texts measured again, all of them this
            // time, so that widening it step by step measures once.
            const bool grown = measured_ && last_.stoppedAtRoom && list_->viewport()->width() > last_.room;
            if (!measured_ || last_.header.size() != columnCount(list_) || grown) {
                last_ = measure(list_, !grown);
                measured_ = true;
            }
            apply(list_, last_);
        });
    }

    // A text its column cuts shows whole as the cell's tooltip, unless the
    // cell has a tooltip of its own.
    bool showCutText(QHelpEvent *event)
    {
        const QModelIndex index = list_->indexAt(event->pos());
        if (!index.isValid() || !index.data(Qt::ToolTipRole).toString().isEmpty())
            return false;
        const QRect cell = list_->visualRect(index);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty() || cell.width() >= list_->sizeHintForIndex(index).width())
            return false;
        QToolTip::showText(event->globalPos(), text, list_->viewport(), cell);
        return true;
    }

    QTreeView *list_;
    Measure last_;
    bool measured_ = false;
    bool pending_ = false;
    bool dragging_ = false;
};

} // namespace

void install(QTreeView *list)
{
    static const char *const installed = "marentixColumnFit";
    if (!list || list->property(installed).toBool())
        return;
    list->setProperty(installed, true);
    new Fitter(list);
}

void keepTextsWhole(QTreeView *list)
{
    if (!list)
        return;
    list->setProperty(WholeProperty, true);
    install(list);
}

int wholeWidth(const QTreeView *list)
{
    int sum = 0;
    for (int c = 0; c < columnCount(list); ++c)
        if (!list->isColumnHidden(c))
            sum += list->columnWidth(c);
    return sum + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
}

void setGivenWidth(QTreeView *list, int column, int pixels)
{
    if (!list || column < 0 || column >= columnCount(list))
        return;
    list->setColumnWidth(column, pixels);
    setWidthOf(list, GivenWidths, column, pixels);
    setWidthOf(list, FittedWidths, column, list->columnWidth(column));
}

void setUsersWidth(QTreeView *list, int column, bool users)
{
    if (list && column >= 0 && column < columnCount(list))
        setWidthOf(list, UsersWidths, column, users ? 1 : 0);
}

bool isUsersWidth(const QTreeView *list, int column)
{
    return list && column >= 0 && column < columnCount(list) && widthsOf(list, UsersWidths).at(column) == 1;
}

void fit(QTreeView *list)
{
    if (!list)
        return;
    for (QObject *child : list->children()) {
        if (auto *fitter = dynamic_cast<Fitter *>(child)) {
            fitter->fitNow();
            return;
        }
    }
    apply(list, measure(list));
}

} // namespace ColumnFit
