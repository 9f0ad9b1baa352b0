/*
 * Shows one set of rows in two stacked views, a report and a plain list, over one model and one
 * selection. The model holds the rows, puts them in order when sort is called and supplies texts,
 * icons and alignment to whichever view is current. FileListView filters the events of both views
 * and turns clicks, Enter, presses and drops into its own signals. Row numbers in those signals
 * follow the model's present order, so one kept across setRows or sort may name another row.
 */
#include "file_list.h"

#include <QCollator>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

ListRowsModel::ListRowsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ListRowsModel::setRows(QList<ListRow> rows)
{
    // The reset makes both views read everything anew. It also clears the shared selection, and
    // QItemSelectionModel does that without emitting selectionChanged.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ListRowsModel::clearRows()
{
    setRows({});
}

void ListRowsModel::setCaption(int column, const QString &caption)
{
    // captions_ has four places, one for each column.
    if (column < 0 || column > 3)
        return;
    captions_[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int ListRowsModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a row has no children, so a valid parent has to give 0.
    return parent.isValid() ? 0 : int(rows_.size());
}

int ListRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant ListRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const ListRow &row = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case kName: return row.text;
        case kSize: return row.sizeText;
        case kDate: return row.dateText;
        case kType: return row.sortText;
        }
        break;
    case Qt::DecorationRole:
        // Pictures are fetched by key each time a view asks, so the rows hold no icons; without a
        // lookup the name stands alone.
        if (index.column() == kName && icons_ && !row.iconKey.isEmpty())
            return icons_(row.iconKey);
        break;
    case Qt::ToolTipRole:
        if (!row.tip.isEmpty())
            return row.tip;
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == kSize)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == kDate)
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case KeyRole:
        return row.key;
    }
    return {};
}

QVariant ListRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > 3)
        return {};
    if (role == Qt::DisplayRole)
        return captions_[section];
    if (role == Qt::TextAlignmentRole) {
        if (section == kSize)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (section == kDate)
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

// The column is ignored, since sortText alone decides the order. Row numbers are sorted next to
// collation keys computed once per row, and the rows themselves are moved only afterwards.
void ListRowsModel::sort(int, Qt::SortOrder order)
{
    // Case is folded first: the collation of some locales (C among them)
    // would otherwise put every capital before every small letter.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare by value, so "file 2" comes before "file 10".
    collator.setNumericMode(true);
    struct Keyed {
        QCollatorSortKey key;
        qsizetype row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(rows_.size()));
    for (qsizetype i = 0; i < rows_.size(); ++i)
        keyed.push_back({collator.sortKey(rows_.at(i).sortText.toCaseFolded()), i});
    // Rows with equal keys keep their earlier order in both directions, because descending order
    // swaps the comparison and does not reverse the result.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) {
        const bool upA = rows_.at(a.row).upRow;
        const bool upB = rows_.at(b.row).upRow;
        if (upA != upB)
            return upA; // ".." stays first whichever way the rest goes
        const int c = a.key.compare(b.key);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    QList<ListRow> sorted;
    sorted.reserve(rows_.size());
    for (const Keyed &k : keyed)
        sorted.append(std::move(rows_[k.row]));
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    rows_ = std::move(sorted);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

FileListView::FileListView(QWidget *parent)
    : QStackedWidget(parent)
    , model_(new ListRowsModel(this))
    , report_(new QTreeView(this))
    , list_(new QListView(this))
{
    report_->setObjectName(QStringLiteral("ListFileReport"));
    list_->setObjectName(QStringLiteral("ListFileList"));

    report_->setModel(model_);
    report_->setRootIsDecorated(false);
    report_->setItemsExpandable(false);
    report_->setUniformRowHeights(true);
    report_->setAllColumnsShowFocus(true);
    // Header clicks do not sort; the order changes only when the model's sort or setRows is
    // called.
    report_->setSortingEnabled(false);
    report_->header()->setStretchLastSection(false);
    report_->header()->setSectionsClickable(false);
    // This has to follow setModel, because the header has no sections to hide before it has a
    // model.
    report_->setColumnHidden(ListRowsModel::kType, true);

    // A QListView shows column 0 unless told otherwise, which is the name.
    list_->setModel(model_);
    list_->setViewMode(QListView::ListMode);
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    // A large folder is laid out 500 items at a time, with events processed in between, so the
    // window keeps responding.
    list_->setLayoutMode(QListView::Batched);
    list_->setBatchSize(500);
    list_->setMovement(QListView::Static);
    list_->setSpacing(1);

    // One selection for both views: the selected row stays when the view changes.
    selection_ = report_->selectionModel();
    // This must come after list_->setModel, which installs a selection model of its own. A
    // selection model is accepted only if it works on the view's own model.
    list_->setSelectionModel(selection_);

    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(report_), static_cast<QAbstractItemView *>(list_)}) {
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setIconSize(QSize(16, 16));
        view->setDragDropMode(QAbstractItemView::DropOnly);
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
        // Mouse and drag events arrive at the viewport and key presses at the view itself, so the
        // filter is installed on both.
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
        connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
            if (index.isValid())
                emit rowClicked(index.row());
        });
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
            if (index.isValid())
                emit rowDoubleClicked(index.row());
        });
    }
    // Connected once, outside the loop: the views share the selection model, and a connection for
    // each would report every change twice.
    connect(selection_, &QItemSelectionModel::selectionChanged, this, &FileListView::selectionChanged);

    // The first widget added becomes the current one, so the report shows until setView says
    // otherwise.
    addWidget(report_);
    addWidget(list_);
    setAcceptDrops(true);
}

QAbstractItemView *FileListView::currentView() const
{
    return currentWidget() == list_ ? static_cast<QAbstractItemView *>(list_) : static_cast<QAbstractItemView *>(report_);
}

void FileListView::setView(View view)
{
    setCurrentWidget(view == View::List ? static_cast<QWidget *>(list_) : static_cast<QWidget *>(report_));
}

void FileListView::setColumns(const QStringList &captions, const QList<int> &widths)
{
    // With the captions "Name" and "Size" only, the date column is hidden. A column beyond the end
    // of widths keeps the width it has.
    for (int column = ListRowsModel::kName; column <= ListRowsModel::kDate; ++column) {
        const bool present = column < captions.size();
        model_->setCaption(column, captions.value(column));
        // The name column always shows: its caption may be empty.
        report_->setColumnHidden(column, column != ListRowsModel::kName && !present);
        if (column < widths.size())
            report_->setColumnWidth(column, widths.at(column));
    }
    model_->setCaption(ListRowsModel::kType, QString());
    report_->setColumnHidden(ListRowsModel::kType, true);
}

int FileListView::selectedRow() const
{
    // Single selection leaves at most one row here, so the first is the selected one.
    const QModelIndexList rows = selection_->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void FileListView::selectRow(int row)
{
    // A row out of range, -1 included, gives an invalid index and so clears the selection.
    const QModelIndex index = model_->index(row, 0);
    if (!index.isValid()) {
        selection_->clearSelection();
        return;
    }
    // The Rows flag selects every column of the row; selectedRows, on which selectedRow relies,
    // leaves out rows selected only in part.
    selection_->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FileListView::clearRows()
{
    model_->clearRows();
}

// Sees events before the view or viewport they are meant for. Returning true ends them here, as
// for Enter on a row and for drags and drops; mouse presses go on to the view.
bool FileListView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // After the view has handled the press (and moved the selection).
        QMetaObject::invokeMethod(this, &FileListView::mousePressed, Qt::QueuedConnection);
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on a selected row counts as a double click; with nothing selected the view gets
        // the key.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && selectedRow() >= 0) {
            emit rowDoubleClicked(selectedRow());
            return true;
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent and QDragMoveEvent both derive from QDropEvent, so one cast serves both.
        auto *drag = static_cast<QDropEvent *>(event);
        // URLs of any kind are accepted while dragging; whether they are local files is settled at
        // the drop.
        if (drag->mimeData() && drag->mimeData()->hasUrls()) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        QStringList files;
        if (drop->mimeData()) {
            for (const QUrl &url : drop->mimeData()->urls()) {
                if (url.isLocalFile())
                    files.append(url.toLocalFile());
            }
        }
        // A drop without local files is refused but still ends here, so the view's own drop
        // handling does not run.
        if (files.isEmpty()) {
            drop->ignore();
            return true;
        }
        // Answering with a copy tells the source to keep its files, which it might delete after a
        // move.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        emit filesDropped(files);
        return true;
    }
    default:
        break;
    }
    return QStackedWidget::eventFilter(watched, event);
}
