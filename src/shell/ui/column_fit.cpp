#include "shell/ui/column_fit.h"

#include <QEvent>
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>

namespace ColumnFit {

namespace {

// How many rows are measured: enough for every list a phone fills.
constexpr int MeasuredRows = 2000;

class Fitter : public QObject
{
public:
    explicit Fitter(QTreeWidget *list) : QObject(list), list_(list)
    {
        QAbstractItemModel *model = list->model();
        const auto later = [this] { schedule(); };
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::dataChanged, this, later);
        connect(model, &QAbstractItemModel::headerDataChanged, this, later);
        connect(model, &QAbstractItemModel::columnsInserted, this, later);
        connect(model, &QAbstractItemModel::modelReset, this, later);
        connect(model, &QAbstractItemModel::layoutChanged, this, later);
        // Only a drag (or a double click) on the header's edge is the user's.
        list->header()->viewport()->installEventFilter(this);
        connect(list->header(), &QHeaderView::sectionResized, this, [this](int column, int, int) {
            if (dragging_)
                setUsersWidth(list_, column, true);
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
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
            fit(list_);
        });
    }

    QTreeWidget *list_;
    bool pending_ = false;
    bool dragging_ = false;
};

// The width column `column` needs for its header and its widest row.
int neededWidth(QTreeWidget *list, int column)
{
    QAbstractItemModel *model = list->model();
    const int rows = qMin(model->rowCount(), MeasuredRows);
    int need = list->isHeaderHidden() ? 0 : list->header()->sectionSizeHint(column);
    for (int r = 0; r < rows; ++r)
        need = qMax(need, list->sizeHintForIndex(model->index(r, column)).width());
    if (column == 0 && list->rootIsDecorated())
        need += list->indentation();
    return need;
}

} // namespace

void install(QTreeWidget *list)
{
    static const char *const installed = "marentixColumnFit";
    if (!list || list->property(installed).toBool())
        return;
    list->setProperty(installed, true);
    new Fitter(list);
}

void setUsersWidth(QTreeWidget *list, int column, bool users)
{
    if (list && column >= 0 && column < list->columnCount())
        list->headerItem()->setData(column, UsersWidthRole, users);
}

void fit(QTreeWidget *list)
{
    if (!list)
        return;
    QHeaderView *header = list->header();
    static const char *const stretches = "marentixColumnFitStretch";
    if (!list->property(stretches).isValid())
        list->setProperty(stretches, header->stretchLastSection());
    const bool stretchWanted = list->property(stretches).toBool();

    int last = -1;
    for (int c = 0; c < list->columnCount(); ++c)
        if (!list->isColumnHidden(c) && list->columnWidth(c) > 0
            && (last < 0 || header->visualIndex(c) > header->visualIndex(last)))
            last = c;
    if (last < 0)
        return;
    const auto users = [list](int c) { return list->headerItem()->data(c, UsersWidthRole).toBool(); };

    // Every column but the last grows to its texts.
    int others = 0;
    for (int c = 0; c < list->columnCount(); ++c) {
        if (c == last || list->isColumnHidden(c) || list->columnWidth(c) == 0)
            continue;
        if (!users(c)) {
            const int need = neededWidth(list, c);
            if (need > list->columnWidth(c))
                list->setColumnWidth(c, need);
        }
        others += list->columnWidth(c);
    }
    // The last one fills the rest of the list when its texts fit there;
    // otherwise it takes their width and the list scrolls sideways, so
    // that no text is cut.
    const int lastNeed = users(last) ? list->columnWidth(last) : neededWidth(list, last);
    const bool fits = others + lastNeed <= list->viewport()->width();
    header->setStretchLastSection(stretchWanted && fits);
    if (!stretchWanted || !fits)
        list->setColumnWidth(last, qMax(lastNeed, stretchWanted ? 0 : list->columnWidth(last)));
}

} // namespace ColumnFit
