#include "shell/ui/column_fit.h"

#include <QEvent>
#include <QHeaderView>
#include <QPointer>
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
    QAbstractItemModel *model = list->model();
    const int rows = qMin(model->rowCount(), MeasuredRows);
    const int room = list->viewport()->width();
    int lastShown = -1;
    for (int c = 0; c < list->columnCount(); ++c)
        if (!list->isColumnHidden(c) && list->columnWidth(c) > 0)
            lastShown = qMax(lastShown, header->visualIndex(c));
    for (int c = 0; c < list->columnCount(); ++c) {
        if (list->isColumnHidden(c) || list->columnWidth(c) == 0
            || list->headerItem()->data(c, UsersWidthRole).toBool())
            continue;
        // The last column fills the rest of the list by itself.
        if (header->stretchLastSection() && header->visualIndex(c) == lastShown)
            continue;
        int need = list->isHeaderHidden() ? 0 : header->sectionSizeHint(c);
        for (int r = 0; r < rows; ++r)
            need = qMax(need, list->sizeHintForIndex(model->index(r, c)).width());
        if (c == 0 && list->rootIsDecorated())
            need += list->indentation();
        need = qMin(need, qMax(room, list->columnWidth(c)));
        if (need > list->columnWidth(c))
            list->setColumnWidth(c, need);
    }
}

} // namespace ColumnFit
