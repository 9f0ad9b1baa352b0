#pragma once
// The control's file list (`ListFile`): the rows of the folder shown, in a
// report view (name, size, date, and the hidden sort column) or in a plain
// list of names, over one model and one selection. Rows are kept in the
// order of their sort texts; dropped local files are handed on.

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QStackedWidget>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QTreeView;

struct ListRow {
    QString key;      // "F" or "D" & entry index
    QString text;     // the name as shown
    QString sizeText;
    QString dateText;
    QString sortText; // "[Directory] " or "[File] " & name
    QString tip;      // the type name
    QString iconKey;
    bool upRow = false; // the ".." row, always first
};

class ListRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { kName = 0, kSize = 1, kDate = 2, kType = 3 };
    static constexpr int KeyRole = Qt::UserRole + 1;

    using IconLookup = std::function<QIcon(const QString &key)>;

    explicit ListRowsModel(QObject *parent = nullptr);

    void setIconLookup(IconLookup lookup) { icons_ = std::move(lookup); }
    void setRows(QList<ListRow> rows);
    void clearRows();
    const QList<ListRow> &rows() const { return rows_; }
    void setCaption(int column, const QString &caption);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Any column sorts by the sort texts (a folder's ".." first, then
    // folders, then files, each by name, ignoring case, numbers by value).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QList<ListRow> rows_;
    QString captions_[4];
    IconLookup icons_;
};

class FileListView : public QStackedWidget
{
    Q_OBJECT

public:
    enum class View { Report, List };

    explicit FileListView(QWidget *parent = nullptr);

    ListRowsModel *model() const { return model_; }
    QTreeView *reportView() const { return report_; }
    QListView *listView() const { return list_; }
    QAbstractItemView *currentView() const;

    void setView(View view);
    // Captions of the name, size and date columns; a column without a
    // caption is left out. Widths in pixels.
    void setColumns(const QStringList &captions, const QList<int> &widths);

    // The selected row, or -1.
    int selectedRow() const;
    void selectRow(int row);
    void clearRows();

signals:
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    void mousePressed();
    void selectionChanged();
    void filesDropped(const QStringList &localFiles);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ListRowsModel *model_ = nullptr;
    QItemSelectionModel *selection_ = nullptr;
    QTreeView *report_ = nullptr;
    QListView *list_ = nullptr;
};
