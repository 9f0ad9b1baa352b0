// The main window's design: its controls, panels and status bar, as they
// stand before the load handler runs.
#include "shell/ui/frm_main.h"

#include "shell/main_layout.h"
#include "shell/ui/column_fit.h"
#include "shell/ui/drawn_icons.h"
#include "startup/ui/signal_graph_box.h"

#include <QEvent>
#include <QGridLayout>
#include <QLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// The designed sizes, in pixels.
constexpr int DesignWidth = 820;
constexpr int DesignHeight = 580;
constexpr int DetailIconSize = 16;

// Gives a list the look that the window's lists share. Passing a ready-made `list` lets the caller
// use a subclass, as List1 does with MainList; only without one is a plain QTreeWidget made below
// `parent`.
QTreeWidget *newList(QWidget *parent, const char *name, QTreeWidget *list = nullptr)
{
    if (!list)
        list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    // The view measures one row and takes its height for the rest, which is quick in long lists
    // but needs rows of equal height.
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->header()->setStretchLastSection(true);
    ColumnFit::install(list);
    return list;
}

// The main list. Its rows are dragged by the window's own drag (SMS rows to
// a tree folder), never by the view's built-in one; drags stay enabled so
// that a press on one of several selected rows keeps them selected.
class MainList : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    void startDrag(Qt::DropActions) override {}
};

QLabel *newLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QLineEdit *newField(QWidget *parent, const char *name, int chars)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setAlignment(Qt::AlignCenter);
    // This limits the number of characters, not the value: letters, or 99 in an hour box, can
    // still be typed and have to be checked when the field is read.
    field->setMaxLength(chars);
    // Wide enough for two digits more than the limit, plus 8 pixels: a two-digit box gets the
    // width of 0000 plus 8, the four-digit year that of 000000 plus 8.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QString(chars + 2, u'0')) + 8);
    return field;
}

} // namespace

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Marenta D25 vX.Y"));
    setWindowIcon(DrawnIcons::treeImage(28));
    resize(DesignWidth, DesignHeight);

    // A repeating timer that is created and wired here but not started by this step.
    Sleep = new QTimer(this);
    Sleep->setObjectName(QStringLiteral("Sleep"));
    Sleep->setSingleShot(false);
    connect(Sleep, &QTimer::timeout, this, &frmMain::Sleep_Timer);

    // The build steps create the widgets that later steps work on: setUpStatus needs the LEDs and
    // pictures of the status bar, setUpOrganiser the list ListProm. A new setup step that touches
    // a control therefore belongs after the step that makes it.
    buildToolbar();
    buildContentArea();
    buildStatusBar();
    buildMenus();
    setUpLink();
    setUpStatus();
    setUpCalls();
    setUpSms();
    setUpSmsArchive();
    setUpOrganiser();
    setUpAddressBook();
    setUpNumberPickers();
    buildCommandControls();
    connectCommands();
    installMainWindowDisplay();
}

frmMain::~frmMain() = default;

void frmMain::buildContentArea()
{
    // No layout is set on this widget here, so the tree, splitter, lists and panels keep the
    // geometry that code gives them instead of arranging themselves.
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    setCentralWidget(content_);

    D25Tree = new QTreeWidget(content_);
    D25Tree->setObjectName(QStringLiteral("D25Tree"));
    D25Tree->setHeaderHidden(true);
    D25Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    D25Tree->setUniformRowHeights(true);
    D25Tree->setIndentation(18);
    D25Tree->setIconSize(QSize(16, 16));
    D25Tree->resize(DesignTreeWidth, 400);
    // A narrow tree scrolls sideways rather than cut its captions.
    D25Tree->header()->setStretchLastSection(false);
    D25Tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connectTree();

    // A plain QWidget without mouse handling of its own; the event filter turns its presses, moves
    // and releases into the Splitter_Mouse calls. Mouse tracking is left off, so moves arrive
    // while a button is held down.
    Splitter = new QWidget(content_);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setCursor(Qt::SplitHCursor);
    Splitter->setAutoFillBackground(true);
    Splitter->installEventFilter(this);

    List1 = newList(content_, "List1", new MainList(content_));
    List1->setDragEnabled(true);
    List1->setHeaderLabels({QString()});

    SignalBox = new SignalGraphBox(SignalHistory, content_);

    txtSMS = new QTextEdit(content_);
    txtSMS->setObjectName(QStringLiteral("txtSMS"));
    txtSMS->setReadOnly(true);
    // The explicit hide matters: a child that was not hidden appears together with its window, so
    // without these calls the panels would all lie over one another at the first show.
    txtSMS->hide();

    // Network selection: the available and the preferred networks side by side.
    frameReti = new QGroupBox(content_);
    frameReti->setObjectName(QStringLiteral("frameReti"));
    ListaRetiDisp = newList(frameReti, "ListaRetiDisp");
    ListaRetiPref = newList(frameReti, "ListaRetiPref");
    // Starting positions only: both lists stand at the same point until the layout code places
    // them, and the frame around them is hidden meanwhile.
    ListaRetiDisp->move(8, 20);
    ListaRetiPref->move(8, 20);
    frameReti->hide();

    // Contact details: nine rows, each the field's picture, its caption
    // and its value; the captions as wide as the widest, the values take
    // the rest of the width. The pane is as high as its rows.
    frameRI = new QGroupBox(content_);
    frameRI->setObjectName(QStringLiteral("frameRI"));
    auto *details = new QGridLayout(frameRI);
    details->setHorizontalSpacing(8);
    details->setVerticalSpacing(1);
    details->setColumnStretch(2, 1);
    for (int i = 0; i < 9; ++i) {
        IcoRI[i] = newLabel(frameRI, QStringLiteral("IcoRI(%1)").arg(i));
        IcoRI[i]->setFixedSize(DetailIconSize, DetailIconSize);
        // The size is in logical pixels and the ratio sets the detail: at a ratio of 1.5 a 24 by
        // 24 pixmap is asked for, which still fills the 16 by 16 label.
        IcoRI[i]->setPixmap(
            DrawnIcons::contactFieldImage(i).pixmap(QSize(DetailIconSize, DetailIconSize), devicePixelRatioF()));
        IcoRI[i]->hide();
        labRIDet[i] = newLabel(frameRI, QStringLiteral("labRIDet(%1)").arg(i));
        labRIDet[i]->setForegroundRole(QPalette::PlaceholderText);
        labRI[i] = newLabel(frameRI, QStringLiteral("labRI(%1)").arg(i));
        // A dash marks a row without a value, the same look that an emptied contact pane has.
        labRI[i]->setText(QStringLiteral("-"));
        labRI[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A hidden picture keeps its place: the captions stay in line.
        QSizePolicy keep = IcoRI[i]->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        // sizePolicy() returns a copy, so the changed flag takes effect only once the policy is
        // set back.
        IcoRI[i]->setSizePolicy(keep);
        details->addWidget(IcoRI[i], i, 0);
        details->addWidget(labRIDet[i], i, 1);
        details->addWidget(labRI[i], i, 2);
    }
    // Measured after the loop, when all nine rows are in the grid. The hidden pictures count
    // towards the height because their size is retained.
    frameRI->resize(400, frameRI->sizeHint().height());
    frameRI->hide();

    // Ring tones: melody and volume, alert mode, vibration, custom melodies.
    buildMidiPanel();

    // Reminders: the list fills the panel.
    frameCal = new QGroupBox(content_);
    frameCal->setObjectName(QStringLiteral("frameCal"));
    ListProm = newList(frameCal, "ListProm");
    frameCal->hide();

    // Clock: the computer's and the phone's date and time side by side.
    frameOra = new QGroupBox(content_);
    frameOra->setObjectName(QStringLiteral("frameOra"));
    auto *clock = new QGridLayout(frameOra);
    clock->setContentsMargins(16, 16, 16, 16);
    clock->setHorizontalSpacing(12);
    clock->setVerticalSpacing(10);
    labPC = newLabel(frameOra, QStringLiteral("labPC"));
    labCell = newLabel(frameOra, QStringLiteral("labCell"));
    QFont heading = labPC->font();
    heading.setBold(true);
    labPC->setFont(heading);
    labCell->setFont(heading);
    for (int i = 0; i < 2; ++i) {
        labD[i] = newLabel(frameOra, QStringLiteral("labD(%1)").arg(i));
        labO[i] = newLabel(frameOra, QStringLiteral("labO(%1)").arg(i));
        pSincrOra[i] = new QPushButton(frameOra);
        pSincrOra[i]->setObjectName(QStringLiteral("pSincrOra(%1)").arg(i));
        pSincrOra[i]->setIcon(DrawnIcons::treeImage(38));
    }
    // The arrows follow the grid below: the computer's boxes stand in column 1 and the phone's in
    // column 3, so button 0 points at the phone and button 1 at the computer.
    pSincrOra[0]->setText(QStringLiteral("\u2192"));
    pSincrOra[1]->setText(QStringLiteral("\u2190"));
    pImpostaOra = new QPushButton(frameOra);
    pImpostaOra->setObjectName(QStringLiteral("pImpostaOra"));
    pImpostaOra->setIcon(DrawnIcons::toolbarImage(8));
    txtGGpc = newField(frameOra, "txtGGpc", 2);
    txtMMpc = newField(frameOra, "txtMMpc", 2);
    txtAApc = newField(frameOra, "txtAApc", 4);
    txtHpc = newField(frameOra, "txtHpc", 2);
    txtMpc = newField(frameOra, "txtMpc", 2);
    txtGGcell = newField(frameOra, "txtGGcell", 2);
    txtMMcell = newField(frameOra, "txtMMcell", 2);
    txtAAcell = newField(frameOra, "txtAAcell", 4);
    txtHcell = newField(frameOra, "txtHcell", 2);
    txtMcell = newField(frameOra, "txtMcell", 2);
    // Puts several boxes into one grid cell, packed to the left by the stretch at the end. Adding
    // a field to the inner layout also makes `box` its parent, so a clock field's parentWidget()
    // is no longer frameOra, though it remains a descendant.
    auto row = [this](std::initializer_list<QWidget *> widgets) {
        auto *box = new QWidget(frameOra);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        for (QWidget *w : widgets)
            h->addWidget(w);
        h->addStretch(1);
        return box;
    };
    // Grid columns: 0 captions, 1 computer, 2 arrow buttons, 3 phone. Rows: 0 headings, 1 date, 2
    // time, 3 the button that sets the clock.
    clock->addWidget(labPC, 0, 1);
    clock->addWidget(labCell, 0, 3);
    clock->addWidget(labD[0], 1, 0, Qt::AlignRight);
    clock->addWidget(row({txtGGpc, txtMMpc, txtAApc}), 1, 1);
    clock->addWidget(pSincrOra[0], 1, 2);
    clock->addWidget(row({txtGGcell, txtMMcell, txtAAcell}), 1, 3);
    clock->addWidget(labO[0], 2, 0, Qt::AlignRight);
    clock->addWidget(row({txtHpc, txtMpc}), 2, 1);
    clock->addWidget(pSincrOra[1], 2, 2);
    clock->addWidget(row({txtHcell, txtMcell}), 2, 3);
    clock->addWidget(pImpostaOra, 3, 3, Qt::AlignLeft);
    // The second caption of each pair has no cell in the grid; left visible, it would lie in the
    // panel's top left corner.
    labD[1]->hide();
    labO[1]->hide();
    // Column 4 and row 4 hold nothing. They take up the spare space, so the clock stays together
    // at the top left when the panel grows.
    clock->setColumnStretch(4, 1);
    clock->setRowStretch(4, 1);
    frameOra->hide();
}

void frmMain::buildStatusBar()
{
    SBar = new QStatusBar(this);
    SBar->setObjectName(QStringLiteral("SBar"));
    SBar->setSizeGripEnabled(true);
    setStatusBar(SBar);
    // Entry 0 is filler because panels count from 1: panel 1 is at least 150 pixels wide, panel 2
    // at least 60. Panel 5 has no entry, so the i < 5 test also keeps the index inside the array.
    const int widths[] = {0, 150, 60, 60, 60};
    for (int i = 1; i <= 5; ++i) {
        auto *panel = new QLabel(SBar);
        panel->setObjectName(QStringLiteral("SBar.Panel(%1)").arg(i));
        panel->setContentsMargins(6, 0, 6, 0);
        if (i < 5)
            panel->setMinimumWidth(widths[i]);
        // Only panel 5 has a stretch factor, so it takes the width the others leave.
        SBar->addWidget(panel, i == 5 ? 1 : 0);
        sbarPanels_[i] = panel;
    }
    // The progress bar is a child of the status bar but is not added to its layout;
    // placeStatusBarItems has to position it whenever the panels move.
    PBarMain = new QProgressBar(SBar);
    PBarMain->setObjectName(QStringLiteral("PBarMain"));
    PBarMain->setTextVisible(false);
    PBarMain->hide();
    for (int i = 0; i < 2; ++i) {
        LedLibero[i] = new QLabel(SBar);
        LedLibero[i]->setObjectName(QStringLiteral("LedLibero(%1)").arg(i));
        LedLibero[i]->setPixmap(DrawnIcons::led(QColor(0x9c, 0xa3, 0xaf)).pixmap(QSize(12, 12), devicePixelRatio()));
        // Permanent widgets stay at the right end in the order they are added: the two LEDs, then
        // battery, then signal.
        SBar->addPermanentWidget(LedLibero[i]);
    }
    IcoBatt = new QLabel(SBar);
    IcoBatt->setObjectName(QStringLiteral("IcoBatt"));
    IcoBatt->hide();
    SBar->addPermanentWidget(IcoBatt);
    IcoSegn = new QLabel(SBar);
    IcoSegn->setObjectName(QStringLiteral("IcoSegn"));
    IcoSegn->hide();
    SBar->addPermanentWidget(IcoSegn);
    // A panel's new text lays the bar out again: the progress bar then
    // moves clear of the text (a selection line a click writes, a count).
    SBar->installEventFilter(this);
}

// Slot 0 of the array is not filled, and an index outside 1 to 5 gives null, so a caller with a
// computed index must test the result.
QLabel *frmMain::sbarPanel(int i) const
{
    return (i >= 1 && i <= 5) ? sbarPanels_[i] : nullptr;
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The command filter sees each event first. When it returns true the event ends here, and
    // neither the status bar nor the splitter steps below run.
    if (commandEventFilter(watched, event))
        return true;
    // The bar lays its panels out again now, and the progress bar follows
    // in the same step.
    if (watched == SBar && event->type() == QEvent::LayoutRequest) {
        // The filter runs before the bar handles the request itself. Without activating the layout
        // first, the progress bar would be placed by the panels' old positions. The event is not
        // consumed and still reaches the bar.
        if (QLayout *layout = SBar->layout())
            layout->activate();
        placeStatusBarItems();
    }
    if (watched == Splitter) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(event);
            // Qt reports no button for a move event, so Splitter_MouseMove receives 0 even during
            // a left-button drag. Whether a drag is running must come from state kept since the
            // press, not from this value.
            const int button = me->button() == Qt::LeftButton ? 1 : me->button() == Qt::RightButton ? 2
                             : me->button() == Qt::MiddleButton ? 4 : 0;
            // The position is relative to the splitter, not to the window, and may be fractional.
            // Scaling before rounding keeps the part of a pixel that rounding first would lose.
            const int x = qRound(me->position().x() * Shell::TwipsPerPixel);
            const int y = qRound(me->position().y() * Shell::TwipsPerPixel);
            if (type == QEvent::MouseButtonPress)
                Splitter_MouseDown(button, 0, x, y);
            else if (type == QEvent::MouseMove)
                Splitter_MouseMove(button, 0, x, y);
            else
                Splitter_MouseUp(button, 0, x, y);
            // Consumed here: a plain QWidget ignores mouse events, and Qt would then pass them on
            // to the parent widget.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
