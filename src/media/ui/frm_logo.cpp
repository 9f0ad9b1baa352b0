/*
 * Builds and runs the picture window: creates its controls, lays them out for the phone model and
 * previews pictures stored in the phone. The constructor only creates controls; Form_Load() then
 * sets the texts, places everything by model and shows the window behind a cover until ShowLogo()
 * has run. On the phone page the explorer control asks for folders and files through the BV_
 * handlers, which list or download them through ModuloMMC while the window is disabled. Closing or
 * destroying the window hands control back to the main window.
 */
#include "media/ui/frm_logo.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "media/gif_frames.h"
#include "media/logo_models.h"
#include "media/logo_slots.h"
#include "media/ui/ani_gif.h"
#include "media/ui/decode_budget.h"
#include "media/ui/pc_browser.h"
#include "obex/file_operations.h"
#include "obex/flex_texts.h"
#include "obex/folder_listing.h"
#include "platform/app_paths.h"
#include "platform/control_library.h"
#include "platform/user_prompts.h"
#include "shell/main_layout.h"
#include "shell/main_window_rules.h"
#include "shell/ui/drawn_icons.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The PC page's folder list as designed (twips).
constexpr int DesignFolderListWidth = 1836;

// The arguments are twips, the unit of the design. The parent owns the label, as with button() and
// box(), so none of them is deleted by hand.
QLabel *label(QWidget *parent, int left, int top, int width, int height, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(Shell::toPixels(left), Shell::toPixels(top), Shell::toPixels(width), Shell::toPixels(height));
    return l;
}

QToolButton *button(QWidget *parent, const QString &name, int iconIndex, int left, int top, int width, int height)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(DrawnIcons::toolbarImage(iconIndex));
    b->setAutoRaise(true);
    b->setGeometry(Shell::toPixels(left), Shell::toPixels(top), Shell::toPixels(width), Shell::toPixels(height));
    return b;
}

QFrame *box(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    f->setGeometry(Shell::toPixels(left), Shell::toPixels(top), Shell::toPixels(width), Shell::toPixels(height));
    return f;
}

} // namespace

frmLogo::frmLogo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogo"));
    // The window deletes itself on close, so it has to be created with new, and pointers to it end
    // with the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("Logo"));
    setFixedSize(Shell::toPixels(8385), Shell::toPixels(6990));
    buildControls();
}

frmLogo::~frmLogo()
{
    // Covers a window destroyed without a close event. The timers it stops are child objects and
    // still exist here, since children are deleted after this body.
    restoreMainWindow();
    // Replaces the pointer that Form_Load() registered under 10, which would otherwise outlive the
    // window.
    WaitOwnerWindows::Register(10, nullptr);
}

void frmLogo::buildControls()
{
    buildLogoArea();
    buildLogoCommands();
    buildLegends();
    buildBrowserPages();
    buildStatusStrip();
}

void frmLogo::buildLogoArea()
{
    // The instruction runs to the tab strip, in two lines.
    labL[0] = label(this, 90, 30, 3500, 480);
    labL[0]->setWordWrap(true);

    picDrop = box(this, QStringLiteral("picDrop"), 105, 525, 1695, 630);
    picDrop->setFrameShape(QFrame::Box);
    picDrop->setAcceptDrops(true);
    picDrop->setAutoFillBackground(true);
    picDrop->installEventFilter(this);
    PicLogo = label(picDrop, 105, 60, 1455, 390);
    PicLogo->setObjectName(QStringLiteral("PicLogo"));
    PicLogo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PicLogo->setAcceptDrops(true);
    PicLogo->installEventFilter(this);
    // Lists rather than single labels, the form AniGif::LoadGif() takes: it keeps the element at 0
    // and appends one label per further frame.
    ImgSfondo.append(label(picDrop, 75, 30, 1515, 1200));
    ImgSSaver.append(label(picDrop, 75, 30, 1515, 1200));
    ImgLogo.append(label(picDrop, 75, 180, 645, 435));
    ImgSkin = label(picDrop, 75, 30, 1515, 1200);
    ImgSkin->setObjectName(QStringLiteral("ImgSkin"));
}

void frmLogo::buildLogoCommands()
{
    pAggLogo = button(this, QStringLiteral("pAggLogo"), 22, 1815, 555, 380, 300);
    pSalvaLogo = button(this, QStringLiteral("pSalvaLogo"), 4, 2225, 555, 380, 300);
    pCancLogo = button(this, QStringLiteral("pCancLogo"), 6, 2635, 555, 380, 300);
    pInviaLogo = button(this, QStringLiteral("pInviaLogo"), 11, 3045, 555, 380, 300);
    pRefresh = button(this, QStringLiteral("pRefresh"), 22, 3045, 105, 380, 300);
    pRefresh->hide();
    connect(pAggLogo, &QToolButton::clicked, this, &frmLogo::pAggLogo_Click);
    connect(pSalvaLogo, &QToolButton::clicked, this, &frmLogo::SalvaLogo);
    connect(pCancLogo, &QToolButton::clicked, this, &frmLogo::DelLogo);
    connect(pInviaLogo, &QToolButton::clicked, this, &frmLogo::InviaLogo);
    connect(pRefresh, &QToolButton::clicked, this, &frmLogo::pRefresh_Click);

    cmbLogo = new QComboBox(this);
    cmbLogo->setObjectName(QStringLiteral("cmbLogo"));
    cmbLogo->setGeometry(Shell::toPixels(1815), Shell::toPixels(880), Shell::toPixels(1605), Shell::toPixels(315));
    cmbLogo->addItems({QStringLiteral("0-Logo"), QStringLiteral("1-Test")});
    cmbLogo->setCurrentIndex(-1);
    cmbLogo->hide();
    // Connected last: filling the empty list and setting the index to -1 both change the current
    // index and would otherwise run cmbLogo_Click() during construction.
    connect(cmbLogo, &QComboBox::currentIndexChanged, this, [this] { cmbLogo_Click(); });
}

void frmLogo::buildLegends()
{
    picLegenda[0] = box(this, QStringLiteral("picLegenda0"), 90, 1230, 3000, 560);
    labL[1] = label(picLegenda[0], 0, 0, 1668, 240);
    labL[2] = label(picLegenda[0], 0, 288, 1680, 240);
    labDimR = label(picLegenda[0], 1725, 0, 1000, 240, QStringLiteral("97x26"));
    labDim = label(picLegenda[0], 1725, 285, 1000, 240, QStringLiteral("97x26"));
    // The size of a dropped picture and its caption show once one is dropped.
    labL[2]->hide();
    labDim->hide();
    picLegenda[1] = box(this, QStringLiteral("picLegenda1"), 90, 1260, 2730, 2385);
    picLegenda[1]->hide();
    // Each row takes two labels and two buttons. Row 2 starts at 1050 twips and uses labL[7] for
    // the caption, labL[8] for the path, and imgButton[4] and [5]. The even button has the icon of
    // pSalvaLogo, the odd one that of pCancLogo; InitLang() gives out the tooltips by the same
    // parity.
    for (int row = 0; row < 3; ++row) {
        const int top = row * 525;
        labL[size_t(3 + 2 * row)] = label(picLegenda[1], 0, top, 1900, 195);
        QFont bold = labL[size_t(3 + 2 * row)]->font();
        bold.setBold(true);
        labL[size_t(3 + 2 * row)]->setFont(bold);
        QLabel *path = label(picLegenda[1], 0, top + 210, 2700, 240, QStringLiteral("#"));
        QFont small = path->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        path->setFont(small);
        labL[size_t(4 + 2 * row)] = path;
        auto *line = new QFrame(picLegenda[1]);
        line->setFrameShape(QFrame::HLine);
        line->setGeometry(0, Shell::toPixels(top + 200), Shell::toPixels(2500), 1);
        for (int k = 0; k < 2; ++k) {
            const int index = 2 * row + k;
            QToolButton *b = button(picLegenda[1], QStringLiteral("imgButton%1").arg(index), k == 0 ? 4 : 6,
                                    k == 0 ? 1935 : 2130, 30 + top, 195, 195);
            imgButton[size_t(index)] = b;
            connect(b, &QToolButton::clicked, this, [this, index] { imgButton_Click(index); });
        }
    }
}

void frmLogo::buildBrowserPages()
{
    // Only the strip of tabs: the pages are the separate boxes boxBrLogo[0] and [1], which
    // tabBrowser_Click() swaps. The tab data, not the caption, tells which page a tab stands for.
    tabBrowser = new QTabBar(this);
    tabBrowser->setObjectName(QStringLiteral("tabBrowser"));
    tabBrowser->setGeometry(Shell::toPixels(3675), Shell::toPixels(105), Shell::toPixels(4635), Shell::toPixels(3690));
    tabBrowser->setExpanding(false);
    tabBrowser->setDrawBase(true);
    tabBrowser->addTab(QStringLiteral("Computer"));
    tabBrowser->setTabData(0, QStringLiteral("DISK"));
    tabBrowser->addTab(QStringLiteral("Flexmemory"));
    tabBrowser->setTabData(1, QStringLiteral("FLEX"));
    tabBrowser->hide();
    // tabBarClicked also comes for the tab that is already current, so a second click lists the
    // phone folder again. It can come before the bar has changed tabs, and tabBrowser_Click()
    // reads the current index, so the tab is made current first.
    connect(tabBrowser, &QTabBar::tabBarClicked, this, [this](int index) {
        tabBrowser->setCurrentIndex(index);
        tabBrowser_Click();
    });
    buildComputerPage();
    buildPhonePage();

    // The kind of picture a send sets.
    cmbImg = new QComboBox(this);
    // A child of the window and not of a page, so that it can stand over either page;
    // tabBrowser_Click() raises it above the one shown.
    cmbImg->setObjectName(QStringLiteral("cmbImg"));
    cmbImg->setGeometry(Shell::toPixels(6090), Shell::toPixels(4935), Shell::toPixels(1170), Shell::toPixels(315));
    cmbImg->hide();
}

void frmLogo::buildComputerPage()
{
    boxBrLogo[0] = box(this, QStringLiteral("boxBrLogo0"), 4095, 840, 4185, 1740);
    boxBrLogo[0]->hide();
    picPreview[0] = label(boxBrLogo[0], 0, 960, 1836, 780);
    picPreview[0]->setObjectName(QStringLiteral("picPreview0"));
    picPreview[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picPreview[0]->setFrameShape(QFrame::Panel);
    picPreview[0]->setFrameShadow(QFrame::Sunken);
    const QIcon pictureIcon = DrawnIcons::treeImage(9);
    Browser = new PcBrowser({{QStringLiteral("*.bmp"), pictureIcon},
                             {QStringLiteral("*.gif"), pictureIcon},
                             {QStringLiteral("*.jpg"), pictureIcon}},
                            boxBrLogo[0]);
    Browser->driveList()->setGeometry(0, 0, Shell::toPixels(1836), Shell::toPixels(315));
    Browser->folderList()->setGeometry(0, Shell::toPixels(336), Shell::toPixels(1836), Shell::toPixels(540));
    // The list belongs to Browser; ListLogo is only a second name for it.
    ListLogo = Browser->fileList();
    ListLogo->setObjectName(QStringLiteral("ListLogo"));
    ListLogo->setGeometry(Shell::toPixels(1920), 0, Shell::toPixels(3948), Shell::toPixels(1740));
    connect(Browser, &PcBrowser::folderChanged, this, &frmLogo::Dir1_Change);
    connect(Browser, &PcBrowser::itemClicked, this, [this] { ListLogo_ItemClick(); });
    connect(Browser, &PcBrowser::itemDoubleClicked, this, [this] { ListLogo_DblClick(); });
}

void frmLogo::buildPhonePage()
{
    // The explorer control comes in when the window is placed.
    boxBrLogo[1] = box(this, QStringLiteral("boxBrLogo1"), 210, 3885, 5685, 2325);
    boxBrLogo[1]->hide();
    picPreview[1] = label(boxBrLogo[1], 0, 420, 1600, 1300);
    picPreview[1]->setFrameShape(QFrame::Panel);
    picPreview[1]->setFrameShadow(QFrame::Sunken);
    // Lies inside picPreview[1] and covers nearly all of it. BV_FileClick() shows a picture here
    // and writes "No preview" on the label beneath, so this one has to be hidden for the text to
    // be seen.
    imgTest = label(picPreview[1], 30, 30, 1515, 1200);
    imgTest->setScaledContents(true);
}

void frmLogo::buildStatusStrip()
{
    SBar = new QStatusBar(this);
    SBar->setSizeGripEnabled(false);
    SBar->setGeometry(0, Shell::toPixels(6660), Shell::toPixels(8385), Shell::toPixels(330));
    SBarPanel1 = new QLabel(SBar);
    SBar->addWidget(SBarPanel1, 1);
    PBarMain = new QProgressBar(this);
    PBarMain->setGeometry(Shell::toPixels(4605), Shell::toPixels(6720), Shell::toPixels(2900), Shell::toPixels(240));
    PBarMain->setTextVisible(false);
    PBarMain->setValue(0);

    for (int i = 0; i < 3; ++i) {
        TimerGif[size_t(i)] = new QTimer(this);
        connect(TimerGif[size_t(i)], &QTimer::timeout, this, [this, i] { TimerGif_Timer(i); });
    }

    // The cover that hides the window while it is being set up; Form_Load() stretches it over the
    // whole area.
    FrameHide = new QFrame(this);
    FrameHide->setAutoFillBackground(true);
    FrameHide->setGeometry(0, Shell::toPixels(6300), Shell::toPixels(1380), Shell::toPixels(330));
}

void frmLogo::Form_Load()
{
    // Stays false until the last statement, so it is true only once the controls are placed and
    // ShowLogo() has returned.
    LogoWindowReady = false;
    // Both uses of 10 have to match the number in the destructor; restoreMainWindow() sets
    // WaitOwner back to 0.
    WaitOwner = 10;
    WaitOwnerWindows::Register(10, this);
    FrameHide->setFrameShape(QFrame::NoFrame);
    FrameHide->setGeometry(0, 0, width(), height());
    FrameHide->show();
    FrameHide->raise();
    InitLang();
    pInviaLogo->hide();
    pSalvaLogo->hide();
    pCancLogo->hide();
    pAggLogo->hide();
    // New players hold no list and no timer, so a repeated Form_Load() does not go on with
    // pointers from the load before.
    for (size_t i = 0; i < GifPlayers.size(); ++i) {
        delete GifPlayers[i];
        GifPlayers[i] = new AniGif(this);
    }
    placeByModel();
    Modulo1::CenterForm(this);
    show();
    ShowLogo(true);
    // Raised only now, because an earlier raise would put them above FrameHide.
    pInviaLogo->raise();
    cmbLogo->raise();
    FrameHide->hide();
    LogoWindowReady = true;
}

void frmLogo::InitLang()
{
    // A model number past the end of the table keeps the title set by the constructor.
    if (PhoneModel < AppNames.size())
        setWindowTitle(AppNames.at(PhoneModel) + QStringLiteral("  -  ") + Txt(Modulo1::HasColourDisplay() ? 881 : 518));
    // The text doubles its ampersand for a caption that would take one as
    // a mnemonic; a plain label shows it as it is.
    labL[0]->setText(Txt(519).replace(QStringLiteral("&&"), QStringLiteral("&")));
    labL[1]->setText(Txt(520));
    labL[2]->setText(Txt(521));
    // Has to follow the two captions, whose texts it measures.
    fitSizeLegend();
    labL[3]->setText(Txt(871));
    labL[4]->setText(Txt(874));
    labL[5]->setText(Txt(872));
    labL[6]->setText(Txt(874));
    labL[7]->setText(Txt(873));
    labL[8]->setText(Txt(874));
    pInviaLogo->setToolTip(Txt(609));
    pCancLogo->setToolTip(Txt(309));
    pSalvaLogo->setToolTip(Txt(293));
    pAggLogo->setToolTip(Txt(600));
    for (size_t i = 0; i < imgButton.size(); ++i)
        imgButton[i]->setToolTip(Txt(i % 2 == 0 ? 293 : 309));
    // Cleared first, or a second call would double the entries. Their order is that of the rows in
    // picLegenda[1], and refilling puts the selection back on the first.
    cmbImg->clear();
    cmbImg->addItems({Txt(871), Txt(872), Txt(873)});
}

// Gives both captions one width and moves both sizes behind it. With hints of 130 and 150 pixels,
// a minimum of 112 and a gap of 3, the captions become 150 wide and the sizes start at 153. The
// box only grows here, so a short language after a long one leaves it wide.
void frmLogo::fitSizeLegend()
{
    // The two sizes stand after the longer caption, whatever the language.
    const int captions = std::max({labL[1]->sizeHint().width(), labL[2]->sizeHint().width(), Shell::toPixels(1680)});
    const int gap = Shell::toPixels(45);
    for (QLabel *caption : {labL[1], labL[2]})
        caption->resize(captions, caption->height());
    for (QLabel *size : {labDimR, labDim})
        size->move(captions + gap, size->y());
    picLegenda[0]->resize(std::max(picLegenda[0]->width(), captions + gap + labDim->width()), picLegenda[0]->height());
}

void frmLogo::placeByModel()
{
    // The logo area, the same on every model: the picture centred in a
    // drop area of 120 x 40 screen pixels.
    const bool flex = Modulo1::HasFlexMemory();
    QRect combo = cmbLogo->geometry();
    QRect drop = picDrop->geometry();
    QRect tabs = tabBrowser->geometry();
    if (!flex) {
        // QRect::right() and bottom() name the last pixel inside the rectangle, so 1 is added to
        // get the first one outside: left 7 and width 113 give 119, and the neighbour starts from
        // 120.
        combo.moveLeft(drop.right() + 1 + Shell::toPixels(50));
        tabs.moveTopLeft({combo.right() + 1 + Shell::toPixels(300), labL[0]->y()});
    } else {
        // The new height has to be set before the legend is placed, since that hangs below the
        // drop area's lower edge. The combo box moves above the area, and the tabs line up with
        // its top.
        drop.setHeight(Shell::toPixels(1300));
        combo.setWidth(drop.width());
        combo.moveLeft(drop.left());
        combo.moveTop(drop.top() - combo.height() - Shell::toPixels(100));
        QRect legend = picLegenda[1]->geometry();
        legend.moveTop(drop.bottom() + 1 + Shell::toPixels(100));
        picLegenda[1]->setGeometry(legend);
        tabs.moveTopLeft({combo.right() + 1 + Shell::toPixels(900), combo.top()});
    }
    cmbLogo->setGeometry(combo);
    picDrop->setGeometry(drop);
    // The strip reaches to the window's right and lower edges.
    tabs.setWidth(width() - tabs.left() - Shell::toPixels(200));
    // Up to here the rectangle spans tabs and pages together. The bar then keeps only the height
    // it asks for and client takes the rest: of 400 pixels with a bar of 24, 376 remain for the
    // pages.
    tabs.setHeight(height() - tabs.top() - Shell::toPixels(800));
    tabBrowser->setGeometry(tabs);
    const int tabHeight = tabBrowser->sizeHint().height();
    tabBrowser->setFixedHeight(tabHeight);
    tabBrowser->setGeometry(tabs.left(), tabs.top(), tabs.width(), tabHeight);
    const QRect client(tabs.left(), tabs.top() + tabHeight, tabs.width(), tabs.height() - tabHeight);
    for (QFrame *page : boxBrLogo) {
        const int margin = Shell::toPixels(50);
        page->setGeometry(client.adjusted(margin, margin, -margin, -margin));
        page->setFrameShape(QFrame::StyledPanel);
    }

    // The PC page: the preview on top, the drive and folder lists under it,
    // the file list beside them. The folder column takes half the page, and
    // never less than the folder list's designed width.
    const int pageW = boxBrLogo[0]->width();
    const int pageH = boxBrLogo[0]->height();
    // Takes the size of the phone page's preview, replacing the one given in buildComputerPage();
    // the rest of the page is laid out from its lower edge.
    picPreview[0]->setGeometry(0, 1, picPreview[1]->width(), picPreview[1]->height());
    const int previewBottom = picPreview[0]->y() + picPreview[0]->height();
    QComboBox *drive = Browser->driveList();
    QTreeWidget *dir = Browser->folderList();
    const int rowHeight = cmbImg->height();
    const int folderWidth = std::max({Shell::toPixels(DesignFolderListWidth), picPreview[0]->width(), pageW / 2});
    // With Flexmemory a row is left free between the preview and the drive list, for cmbImg and
    // pInviaLogo, which are placed there below.
    drive->setGeometry(0, previewBottom + (flex ? rowHeight + Shell::toPixels(60) : Shell::toPixels(100)), folderWidth,
                       drive->height());
    dir->setGeometry(0, drive->y() + drive->height() + Shell::toPixels(100), drive->width(),
                     pageH - (drive->y() + drive->height() + Shell::toPixels(100)) - 1);
    const int gap = Shell::toPixels(80);
    ListLogo->setGeometry(dir->width() + gap, 0, pageW - dir->width() - gap - 1, pageH - 1);

    picPreview[1]->move(0, 1);
    if (flex) {
        // cmbImg is placed in the window's coordinates and the preview in the page's, so the
        // page's own position is added. The button then fills what is left of the preview's width.
        cmbImg->move(boxBrLogo[0]->x() + picPreview[0]->x(), boxBrLogo[0]->y() + previewBottom + Shell::toPixels(30));
        pInviaLogo->setGeometry(cmbImg->x() + cmbImg->width() + Shell::toPixels(30), cmbImg->y(),
                                picPreview[0]->width() - cmbImg->width() - Shell::toPixels(30), cmbImg->height());
    }

    // The explorer control, on every model (its tab is removed on the older
    // ones).
    if (!BV) {
        // Created once and kept on later calls. When creation fails BV stays null, which is why
        // the handlers and InitExplorer() test it before use.
        QString error;
        BV = ControlLibrary::CreateBrunvexor(boxBrLogo[1], &error);
        if (BV) {
            BV->setFileTypes(QStringLiteral("gif,jpg,png,bmp,"));
            BV->setCache(false);
            BV->setMode(Brunvex::modeListOnly);
            ControlLibrary::BindEvents(BV->object(), this, QStringLiteral("BV"));
        }
    }
    if (BV) {
        // The height of cmbImg is left free between preview and list, because the combo box stands
        // there on this page too.
        const int top = picPreview[1]->y() + picPreview[1]->height() + cmbImg->height() + Shell::toPixels(80);
        BV->widget()->setGeometry(picPreview[1]->x(), top, boxBrLogo[1]->width() - 2 * picPreview[1]->x(),
                                  boxBrLogo[1]->height() - top - Shell::toPixels(40));
    }

    // These are the picture's own pixels, not twips. AniGif::LoadGif() copies the geometry of this
    // first label to the frames it adds, so the size has to be right before a load.
    if (Modulo1::HasTallScreen())
        ImgSfondo.first()->resize(132, 176);
    Browser->setPath(QDir::homePath());
}

void frmLogo::tabBrowser_Click()
{
    // Counts from 1 and works for exactly two pages: on the second tab i is 2, so boxBrLogo[0] is
    // hidden and boxBrLogo[1] shown.
    const int i = tabBrowser->currentIndex() + 1;
    boxBrLogo[size_t(2 - i)]->hide();
    boxBrLogo[size_t(i - 1)]->show();
    boxBrLogo[size_t(i - 1)]->raise();
    // Follows the page's raise(), which would otherwise leave these two covered.
    cmbImg->raise();
    pInviaLogo->raise();
    if (tabBrowser->tabData(i - 1).toString() == u"FLEX")
        InitExplorer();
}

void frmLogo::InitExplorer()
{
    // Keeps clicks out while the folders are fetched over the link; BV_FolderLoad(), called on the
    // way, relies on this function to enable the window again.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (BV) {
        // Hidden until the folder has been changed, so that the reset and the steps on the way are
        // not seen.
        BV->widget()->hide();
        // Opened files are copied into the program's own scratch folder, as
        // the FlexMemory window has them, never into the shared one.
        if (TempFolder.isEmpty())
            Shell::PrepareTempFolder();
        BV->setTempPath(TempFolder);
        BV->setCachePath(AppPaths::programFile(QStringLiteral("cache")));
        BV->setCache(true);
        bool alsoCache = false;
        BV->Reset(alsoCache);
        QString tips = Txt(914);
        QString columns = Txt(917);
        BV->InitLang(tips, columns);
        // The control asks for each folder on the way (BV_FolderLoad).
        QString path = Modulo1::PicturesInDataFolder() ? QStringLiteral("/Data/Pictures") : QStringLiteral("/Pictures");
        BV->ChangeDir(path);
        BV->widget()->show();
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
}

namespace {

// A cache file holds a file's content when it is a file of at least a byte.
bool cacheHoldsContent(const QString &cacheFile)
{
    const QFileInfo info(cacheFile);
    // A file of zero bytes counts as absent, so the handlers below download it again instead of
    // previewing or opening it.
    return !cacheFile.isEmpty() && info.isFile() && info.size() >= 1;
}

} // namespace

// Here no InitExplorer() is waiting to finish the work, so the window and the cursor that
// BV_FolderLoad() leaves changed are put back at once.
void frmLogo::BV_FolderClickLoad()
{
    BV_FolderLoad();
    setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void frmLogo::BV_FolderLoad()
{
    // The window stays disabled: InitExplorer enables it once every
    // folder on the way is listed.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    if (!BV)
        return;
    QString path = BV->CurrentPath();
    FolderListing listing;
    // A result below 1 skips LoadFolder(), so rows are handed over only for a folder that was
    // listed.
    if (ModuloMMC::ListFolder(path, listing) >= 1) {
        QVariant rows = listing.toVariant();
        BV->LoadFolder(path, rows);
    }
}

void frmLogo::BV_FileClick(QString &FolderName, QString &FileName, QString &CacheFile)
{
    // Without a cache path there is nowhere to download to and nothing to preview.
    if (CacheFile.isEmpty())
        return;
    setEnabled(false);
    bool ok = true;
    if (!cacheHoldsContent(CacheFile)) {
        Modulo1::ShowWait(Txt(363), false);
        // Folder and file name are joined as they stand, so the folder has to end with its
        // separator.
        ok = ModuloMMC::DownloadToDisk(FolderName + FileName, CacheFile, false);
        Modulo1::HideWait();
    }
    if (!ok) {
        // The user's Cancel is told as theirs, never as an error.
        if (WaitWindow::CancelPressed())
            OperationStop::TellCancelled();
        else
            Prompts::MsgBox(Txt(26), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
        setEnabled(true);
        return;
    }
    // A file of the phone's, bounded as its pictures are.
    DecodeBudget budget(GifFrames::MaxDecodedBytes, GifFrames::MaxFileBytes);
    // The budget is made anew for each click, so one large picture does not count against the
    // next. A picture that is too large and one that cannot be decoded both come back null and end
    // in "No preview".
    const QImage picture = budget.decodeFile(CacheFile);
    if (!picture.isNull()) {
        // Takes away the white and red look and the text that an earlier failure may have left.
        picPreview[1]->setStyleSheet(QString());
        picPreview[1]->clear();
        imgTest->setPixmap(QPixmap::fromImage(picture));
        imgTest->show();
    } else {
        // The old picture has to go, or it would cover the text set below.
        imgTest->clear();
        imgTest->hide();
        picPreview[1]->setStyleSheet(QStringLiteral("background: white; color: rgb(255, 17, 17);"));
        picPreview[1]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        picPreview[1]->setText(QStringLiteral("\n No preview"));
    }
    setEnabled(true);
}

void frmLogo::BV_FileAction(QString &Action, QString &ID, QString &FolderName, QString &FileName,
                            QString &CacheFile, bool &CacheOk)
{
    bool managed = false;
    if (Action != u"FILE_OPEN") {
        Prompts::MsgBox(Action);
        // The control waits for an answer to every action it hands over.
        QVariant result(false);
        if (BV)
            BV->ActionCallBack(Action, ID, managed, result);
        return;
    }
    setEnabled(false);
    bool ok = true;
    // CacheOk false forces a download even when the file has content; a true flag still does not
    // make up for an empty or absent file.
    if (!CacheOk || !cacheHoldsContent(CacheFile)) {
        Modulo1::ShowWait(Txt(363), false);
        ok = ModuloMMC::DownloadToDisk(FolderName + FileName, CacheFile, true);
        Modulo1::HideWait();
    }
    // Enabled before the callback, so the window can be used again whether the download worked or
    // not.
    setEnabled(true);
    // Not managed here: the control opens the cached file with the
    // computer's program when it holds the content.
    QVariant result(ok);
    // The callback may change result, which starts equal to ok. Hence the test that follows: ok
    // true with result false means the download worked but the control reported a failure.
    if (BV)
        BV->ActionCallBack(Action, ID, managed, result);
    // The control could not write the copy it opens: nothing opened.
    if (ok && result == QVariant(false))
        Prompts::MsgBox(FlexTexts::OpenCopyFailed(FileName, TempFolder), Prompts::Buttons::Ok, Prompts::Icon::Critical,
                        Modulo1::AppName());
}

void frmLogo::closeEvent(QCloseEvent *event)
{
    // With WA_DeleteOnClose the destructor calls this a second time, so whatever is added to
    // restoreMainWindow() has to bear being repeated.
    restoreMainWindow();
    QDialog::closeEvent(event);
}

void frmLogo::restoreMainWindow()
{
    DialogClosed = true;
    WaitOwner = 0;
    // Stopped so that no TimerGif_Timer() call steps a picture once the window is closing.
    for (QTimer *timer : TimerGif) {
        if (timer)
            timer->stop();
    }
    // The slot may be empty, in which case there is no main window to bring back. It is enabled
    // and shown before it is activated, since a hidden window cannot take the focus.
    if (frmMain *main = Forms::slot<frmMain>().data()) {
        main->setEnabled(true);
        main->setVisible(true);
        main->activateWindow();
    }
}
