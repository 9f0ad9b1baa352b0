// The control's start-up, properties, persistence, layout, captions and
// button states.

#include "brunvexor.h"

#include "bv_util.h"
#include "explorer_layout.h"
#include "toolbar_pictures.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <atomic>

namespace {

// Builds the control's child widgets, connects their signals to its handlers, and keeps geometry,
// captions and button states in step with the properties. The toolbar must exist before the first
// Layout call, which asks it for its height. The button table, the action list and the tip list
// share one order, so a button's number is its index plus one in all three. The mode steers
// Layout, and also CheckButtons, which leaves the buttons alone in list-only mode. Mouse moves
// over the toolbar reach the tooltip code through the event filter.
std::atomic<int> liveInstances{0};

struct ButtonDesign {
    // Becomes the action's object name and the argument of TB_ButtonClick, so it has to match the
    // strings compared there.
    const char *key;
    const char *tip; // the design-time tip, until InitLang gives the host's
};

// Order matters: buildToolbar turns the fifth entry into the separator and picks pictures by
// number, and CheckButtons addresses 1 to 4 and 6 to 9. An entry inserted in the middle shifts all
// of these and the host's tips in InitLang.
constexpr ButtonDesign kButtons[] = {
    {"pRefresh", "Aggiorna"},
    {"pReadFolder", "Carica tutti i file"},
    {"pNewFolder", "Nuova cartella"},
    {"pDelFolder", "Elimina cartella"},
    {"", ""},
    {"pOpenFile", "Apri file con il programma associato"},
    {"pRenameFile", "Rinomina file"},
    {"pDelFile", "Elimina file"},
    {"pReadFile", "Copia file da flexmemory a computer"},
    {"pWriteFile", "Copia file da computer a flexmemory"},
};

// A twip is 1/1440 inch, so at 96 dpi 3000 twips make 200 pixels.
constexpr int kNameWidth = 3000; // twips
constexpr int kSizeWidth = 1000;
constexpr int kDateWidth = 1800;

} // namespace

int Brunvexor::LiveInstances()
{
    return liveInstances.load();
}

Brunvexor::Brunvexor(QWidget *parent)
    : QWidget(parent)
{
    ++liveInstances;
    setObjectName(QStringLiteral("Brunvexor"));

    TreeFolder = new QTreeWidget(this);
    TreeFolder->setObjectName(QStringLiteral("TreeFolder"));
    TreeFolder->setHeaderHidden(true);
    TreeFolder->setColumnCount(1);
    TreeFolder->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeFolder->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Deep folders scroll sideways instead of losing their names.
    TreeFolder->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TreeFolder->header()->setStretchLastSection(false);

    PicTB = new QFrame(this);
    PicTB->setObjectName(QStringLiteral("PicTB"));
    buildToolbar();

    ListFile = new FileListView(this);
    ListFile->setObjectName(QStringLiteral("ListFile"));
    ListFile->model()->setIconLookup([this](const QString &key) { return icons_.Icon(key); });

    TIPBox = new QFrame(this);
    TIPBox->setObjectName(QStringLiteral("TIPBox"));
    TIPBox->setFrameShape(QFrame::Box);
    TIPBox->setAutoFillBackground(true);
    QPalette tipPalette = TIPBox->palette();
    tipPalette.setColor(QPalette::Window, QColor(255, 255, 225));
    tipPalette.setColor(QPalette::WindowText, Qt::black);
    TIPBox->setPalette(tipPalette);
    TIPLabel = new QLabel(QStringLiteral("Tooltip"), TIPBox);
    TIPLabel->setObjectName(QStringLiteral("TIPLabel"));
    TIPBox->hide();
    TIPTimer = new QTimer(this);
    TIPTimer->setObjectName(QStringLiteral("TIPTimer"));
    // Only sets the pace; the timer is started by TB_MouseMove and stopped by TIPTimer_Timer.
    TIPTimer->setInterval(500);
    connect(TIPTimer, &QTimer::timeout, this, &Brunvexor::TIPTimer_Timer);

    // Start-up: the tree's folder pictures, its root node, the table's root.
    if (!ShellIcons::LoadFolderIcons(folderClosed_, folderOpen_))
        ShellIcons::DefaultFolderIcons(folderClosed_, folderOpen_);
    // Added before the tree's signals are connected, so none of the handlers below runs for it.
    root_ = addNode(nullptr, EntryKeys::RootKey(), QStringLiteral("/"));

    connect(TreeFolder, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { TreeFolder_NodeClick(item); });
    connect(TreeFolder, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item, QTreeWidgetItem *previous) {
        // Moving through the tree with the keyboard opens the folder as a
        // click does; a click is handled when it ends, and moves made by
        // the control itself open nothing. Nor does the first current item,
        // which the tree picks itself when it gets the focus without one
        // (the host disabling its window moves the focus here, in the
        // middle of its own work).
        if (item && previous && codeChangesTree_ == 0 && QApplication::mouseButtons() == Qt::NoButton)
            TreeFolder_NodeClick(item);
    });
    // The picture follows every expansion, but TreeFolder_Expand runs only for the user's own, not
    // while codeChangesTree_ is above zero.
    connect(TreeFolder, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        item->setIcon(0, folderOpen_);
        if (codeChangesTree_ == 0)
            TreeFolder_Expand(item);
    });
    connect(TreeFolder, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem *item) { item->setIcon(0, folderClosed_); });

    connect(ListFile, &FileListView::rowClicked, this, &Brunvexor::ListFile_ItemClick);
    connect(ListFile, &FileListView::rowDoubleClicked, this, &Brunvexor::ListFile_DblClick);
    // A press and a selection change both lead to CheckButtons, so the buttons are also brought up
    // to date when a press changes no selection.
    connect(ListFile, &FileListView::mousePressed, this, &Brunvexor::CheckButtons);
    connect(ListFile, &FileListView::selectionChanged, this, &Brunvexor::CheckButtons);
    connect(ListFile, &FileListView::filesDropped, this, &Brunvexor::ListFile_OLEDragDrop);

    // The list starts without columns; captions and widths come with InitLang.
    ListFile->setColumns({}, {});
    SetListView();
    Layout();
}

Brunvexor::~Brunvexor()
{
    --liveInstances;
}

// Fills buttons_ and buttonTips_ in step, one entry for each design row, so that either list can
// be indexed by button number minus one.
void Brunvexor::buildToolbar()
{
    TB = new QToolBar(PicTB);
    TB->setObjectName(QStringLiteral("TB"));
    TB->setMovable(false);
    TB->setFloatable(false);
    TB->setIconSize(QSize(16, 16));
    TB->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Without tracking, moves are reported only while a mouse button is held, and the tooltip
    // needs plain hovering.
    TB->setMouseTracking(true);
    TB->installEventFilter(this);
    for (int i = 0; i < int(std::size(kButtons)); ++i) {
        const int number = i + 1;
        QAction *action = nullptr;
        // The separator gets no key and no click handler but is still appended below, so pOpenFile
        // at index 5 keeps number 6.
        if (number == 5) {
            action = TB->addSeparator();
        } else {
            action = TB->addAction(ToolbarPictures::Picture(number), QString());
            const QString key = QString::fromLatin1(kButtons[i].key);
            action->setObjectName(key);
            connect(action, &QAction::triggered, this, [this, key] { TB_ButtonClick(key); });
        }
        buttons_.append(action);
        buttonTips_.append(QString::fromUtf8(kButtons[i].tip));
        // A move over a button goes to that button and not to the toolbar, so each one needs the
        // filter too.
        if (QWidget *button = TB->widgetForAction(action)) {
            button->setMouseTracking(true);
            button->installEventFilter(this);
        }
    }
}

// Falls back to 96 when the device reports nothing usable; the result serves as a divisor in twip
// conversions and must not be zero.
double Brunvexor::dpi() const
{
    const int d = logicalDpiX();
    return d > 0 ? d : 96.0;
}

void Brunvexor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Layout();
}

// Works out the placement in twips and converts to pixels only when setting geometry. It runs
// after each resize and each mode change, and needs all child widgets to exist.
void Brunvexor::Layout()
{
    const double d = dpi();
    const int toolbarHeight = ExplorerLayout::ToTwips(TB->sizeHint().height(), d);
    const QRect toolbarNow(ExplorerLayout::ToTwips(PicTB->x(), d), ExplorerLayout::ToTwips(PicTB->y(), d),
                           ExplorerLayout::ToTwips(PicTB->width(), d), ExplorerLayout::ToTwips(PicTB->height(), d));
    const ExplorerLayout::Placement p = ExplorerLayout::Place(mode_, ExplorerLayout::ToTwips(width(), d),
                                                              ExplorerLayout::ToTwips(height(), d), toolbarHeight,
                                                              toolbarNow);
    TreeFolder->setGeometry(ExplorerLayout::ToPixels(p.tree, d));
    TreeFolder->setVisible(p.treeVisible);
    // When the placement leaves the toolbar alone, the frame keeps its present geometry, which is
    // why that was passed in. The toolbar's own position is relative to the frame, hence 0, 0.
    if (p.toolbarMoved) {
        PicTB->setGeometry(ExplorerLayout::ToPixels(p.toolbar, d));
        TB->setGeometry(0, 0, PicTB->width(), PicTB->height());
    }
    ListFile->setGeometry(ExplorerLayout::ToPixels(p.list, d));
    if (mode_ == Brunvex::modeListOnly)
        ListFile->raise();
}

// Keeps the rule that a non-empty list ends with a comma: "txt,doc" becomes "txt,doc,", while an
// empty value stays empty. The signal is raised even when the value is unchanged.
void Brunvexor::setFileTypes(const QString &value)
{
    QString types = BV_Util::Trim(value);
    if (!types.isEmpty() && !types.endsWith(u','))
        types += u',';
    fileTypes_ = types;
    emit PropertyChanged(QStringLiteral("FileTypes"));
}

namespace {

// The path properties end with the separator (an empty value becomes a
// lone separator, which names no usable folder).
QString withSeparator(const QString &value)
{
    return value.endsWith(u'/') ? value : value + u'/';
}

} // namespace

// Neither this path nor TempPath is part of the property bag, so no PropertyChanged is raised for
// them.
void Brunvexor::setCachePath(const QString &value)
{
    cachePath_ = withSeparator(value);
}

void Brunvexor::setTempPath(const QString &value)
{
    tempPath_ = withSeparator(value);
}

void Brunvexor::setMode(Brunvex::VisMode value)
{
    mode_ = value;
    Layout();
}

// Sets the fields directly instead of through the setters, so loading a bag raises no
// PropertyChanged. The closing comma is restored here too, in case the bag holds a list without
// it.
void Brunvexor::ReadProperties(const QVariantMap &bag)
{
    QString types = bag.value(QStringLiteral("FileTypes")).toString();
    if (!types.isEmpty() && !types.endsWith(u','))
        types += u',';
    fileTypes_ = types;
    cache_ = bag.value(QStringLiteral("Cache"), false).toBool();
    // A bag without a mode gives tree and list, although a control that never read a bag starts as
    // list only.
    mode_ = bag.value(QStringLiteral("Mode"), int(Brunvex::modeTreeList)).toInt();
    Layout();
}

void Brunvexor::WriteProperties(QVariantMap &bag) const
{
    bag.insert(QStringLiteral("FileTypes"), fileTypes_);
    bag.insert(QStringLiteral("Cache"), cache_);
    bag.insert(QStringLiteral("Mode"), qint32(mode_));
}

// Tips are assigned by position and the fifth falls on the separator, so the host's text must
// count it. Surplus tips are ignored, and missing ones leave the earlier tips in place. Captions
// beyond the third are dropped.
void Brunvexor::InitLang(QString &tips, QString &cols)
{
    const QStringList tipTexts = BV_Util::SplitByChars(tips, QStringLiteral("|"));
    for (int i = 0; i < tipTexts.size() && i < buttonTips_.size(); ++i)
        buttonTips_[i] = tipTexts.at(i);
    const QStringList captions = BV_Util::SplitByChars(cols, QStringLiteral("|"));
    const double d = dpi();
    ListFile->setColumns(captions.mid(0, 3), {ExplorerLayout::ToPixels(kNameWidth, d),
                                              ExplorerLayout::ToPixels(kSizeWidth, d),
                                              ExplorerLayout::ToPixels(kDateWidth, d)});
}

// Buttons 1 to 4 need a selected folder, 6 to 9 a selected row. Number 10, pWriteFile, is not
// touched; its click handler checks for a folder itself.
void Brunvexor::CheckButtons()
{
    if (mode_ == Brunvex::modeListOnly)
        return;
    const bool folder = !TreeFolder->selectedItems().isEmpty();
    const bool row = ListFile->selectedRow() >= 0;
    for (int number = 1; number <= 4; ++number)
        buttons_.at(number - 1)->setEnabled(folder);
    for (int number = 6; number <= 9; ++number)
        buttons_.at(number - 1)->setEnabled(row);
}

// Returns an empty string when no folder is selected, which callers test before raising an event.
// The tree allows a single selection, so the first item is the only one.
QString Brunvexor::selectedTreeKey() const
{
    const QList<QTreeWidgetItem *> selected = TreeFolder->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(0, Qt::UserRole).toString();
}

bool Brunvexor::eventFilter(QObject *watched, QEvent *event)
{
    // Accepts the toolbar itself or a direct child of it, the two kinds of object the filter was
    // installed on.
    const bool onToolbar = watched == TB || (watched->isWidgetType() && static_cast<QWidget *>(watched)->parentWidget() == TB);
    if (onToolbar) {
        if (event->type() == QEvent::ToolTip)
            return true; // the control shows its own tips
        if (event->type() == QEvent::MouseMove) {
            auto *widget = static_cast<QWidget *>(watched);
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            // A button reports positions relative to itself: 5 within a button that starts at 40
            // becomes 45 in the toolbar. The move is only observed and still goes on to the
            // widget.
            TB_MouseMove(widget == TB ? pos : widget->mapTo(TB, pos));
        }
    }
    return QWidget::eventFilter(watched, event);
}
