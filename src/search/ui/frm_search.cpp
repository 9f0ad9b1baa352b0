#include "search/ui/frm_search.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "core/ui/escape_key.h"
#include "link/link_state.h"
#include "platform/user_prompts.h"
#include "search/store_reads.h"
#include "shell/main_layout.h"
#include "shell/ui/column_fit.h"
#include "shell/ui/drawn_icons.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/ui/page_list.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

const QColor frmSearch::FlashRed = QColor(255, 0, 0);
const QColor frmSearch::FlashYellow = QColor(255, 255, 0);

namespace {

// Twips in pixels at the shell's factor, the fraction dropped.
constexpr int pixelsOf(int twips) { return twips / Shell::TwipsPerPixel; }

QAction *checkItem(QMenu *menu, bool ticked)
{
    QAction *a = menu->addAction(QString());
    a->setCheckable(true);
    a->setChecked(ticked);
    return a;
}

QAction *heading(QMenu *menu)
{
    QAction *a = menu->addAction(QString());
    a->setEnabled(false);
    return a;
}

} // namespace

frmSearch::frmSearch(QWidget *parent)
    : QWidget(parent ? parent : Forms::slot<frmMain>().data(), Qt::Window)
{
    setObjectName(QStringLiteral("frmSearch"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(DrawnIcons::toolbarImage(3));

    frameTxt = new QGroupBox(this);
    txtFind = new QLineEdit(frameTxt);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    chkCase = new QCheckBox(frameTxt);
    chkExact = new QCheckBox(frameTxt);
    auto *textLayout = new QGridLayout(frameTxt);
    textLayout->addWidget(txtFind, 0, 0, 1, 2);
    textLayout->addWidget(chkCase, 1, 0);
    textLayout->addWidget(chkExact, 1, 1);

    pOK = new QPushButton(this);
    pOK->setObjectName(QStringLiteral("pOK"));
    pOK->setEnabled(false);
    pOK->setDefault(true);
    pOK->setAutoDefault(true);
    pAnnulla = new QPushButton(this);
    pAnnulla->setObjectName(QStringLiteral("pAnnulla"));

    frameWhere = new QGroupBox(this);
    auto *whereLayout = new QGridLayout(frameWhere);
    whereLayout->setHorizontalSpacing(6);
    for (int i = 0; i < Search::StoreCount; ++i) {
        pOpt[size_t(i)] = new QToolButton(frameWhere);
        pOpt[size_t(i)]->setFixedSize(pixelsOf(120), pixelsOf(195));
        pOpt[size_t(i)]->setAutoRaise(false);
        pOpt[size_t(i)]->setVisible(false);
        setButtonColour(pOpt[size_t(i)], FlashRed);
        chkFind[size_t(i)] = new QCheckBox(frameWhere);
        chkAgg[size_t(i)] = new QCheckBox(frameWhere);
        chkAgg[size_t(i)]->setEnabled(false);
        // A column of its own keeps the boxes in line whether the button shows or not.
        whereLayout->addWidget(pOpt[size_t(i)], i, 0);
        whereLayout->addWidget(chkFind[size_t(i)], i, 1);
        whereLayout->addWidget(chkAgg[size_t(i)], i, 2);
        connect(chkFind[size_t(i)], &QCheckBox::toggled, this, [this, i] { chkFind_Click(i); });
        connect(pOpt[size_t(i)], &QToolButton::clicked, this, [this, i] { pOpt_Click(i); });
    }
    whereLayout->setColumnMinimumWidth(0, pixelsOf(120));
    whereLayout->setColumnStretch(1, 1);

    labRes = new QLabel(this);
    ListRes = new QTreeView(this);
    ListRes->setObjectName(QStringLiteral("ListRes"));
    results_ = new SearchResultModel(this);
    ListRes->setModel(results_);
    ListRes->setRootIsDecorated(false);
    ListRes->setItemsExpandable(false);
    // Rows of one height: the list need not ask each row for its size.
    ListRes->setUniformRowHeights(true);
    ListRes->setIconSize(QSize(16, 16));
    ListRes->setMinimumHeight(pixelsOf(2955));
    ColumnFit::install(ListRes);
    labRes->setVisible(false);
    ListRes->setVisible(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(pOK);
    buttons->addWidget(pAnnulla);
    buttons->addStretch(1);
    auto *layout = new QGridLayout(this);
    layout->addWidget(frameTxt, 0, 0);
    layout->addLayout(buttons, 0, 1, 2, 1);
    layout->addWidget(frameWhere, 1, 0);
    layout->addWidget(labRes, 2, 0, 1, 2);
    layout->addWidget(ListRes, 3, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(0, 1);

    // The hint floats over the window, beside the options button it names.
    boxFlash = new QFrame(this);
    boxFlash->setObjectName(QStringLiteral("boxFlash"));
    boxFlash->setFixedSize(pixelsOf(1905), pixelsOf(435));
    labFlash = new QLabel(boxFlash);
    labFlash->setAlignment(Qt::AlignCenter);
    QFont bold = labFlash->font();
    bold.setBold(true);
    labFlash->setFont(bold);
    auto *flashLayout = new QVBoxLayout(boxFlash);
    flashLayout->setContentsMargins(2, 2, 2, 2);
    flashLayout->addWidget(labFlash);
    boxFlash->setVisible(false);
    setButtonColour(boxFlash, FlashRed);
    TimerFlash = new QTimer(this);
    TimerFlash->setInterval(300);
    connect(TimerFlash, &QTimer::timeout, this, &frmSearch::TimerFlash_Timer);

    buildMenus();

    connect(txtFind, &QLineEdit::textChanged, this, &frmSearch::txtFind_Change);
    // Find is the window's default button: Enter in the text runs it.
    connect(txtFind, &QLineEdit::returnPressed, this, [this] {
        if (pOK->isEnabled())
            pOK_Click();
    });
    connect(pOK, &QPushButton::clicked, this, &frmSearch::pOK_Click);
    connect(pAnnulla, &QPushButton::clicked, this, &frmSearch::pAnnulla_Click);
    WindowKeys::cancelOnEscape(this, pAnnulla);
    connect(ListRes, &QTreeView::clicked, this, &frmSearch::ListRes_Click);
    ListRes->installEventFilter(this);
    setTabOrder(txtFind, chkCase);

    Form_Load();
}

void frmSearch::buildMenus()
{
    for (int i = 0; i < 3; ++i)
        mnuOpt[size_t(i)] = new QMenu(this);

    // The phonebooks: the four memories, then the address book's submenu.
    for (int i = 0; i < 4; ++i)
        mnuOpt0Rub[size_t(i)] = checkItem(mnuOpt[0], true);
    mnuOpt0Rub[4] = mnuOpt[0]->addSeparator();
    mnuOpt0RubIndMenu = new QMenu(this);
    mnuOpt0Rub[5] = mnuOpt[0]->addMenu(mnuOpt0RubIndMenu);
    for (int i = 0; i < 4; ++i)
        connect(mnuOpt0Rub[size_t(i)], &QAction::triggered, this, [this, i] { mnuOpt0Rub_Click(i); });

    const Search::Options defaults;
    for (int i = 0; i < Search::Item::AbItems; ++i) {
        const bool isHeading = i == 1 || i == 10;
        mnuOpt0RubInd[size_t(i)] = isHeading ? heading(mnuOpt0RubIndMenu)
                                             : checkItem(mnuOpt0RubIndMenu, defaults.addressBook[size_t(i)]);
        if (!isHeading)
            connect(mnuOpt0RubInd[size_t(i)], &QAction::triggered, this, [this, i] { mnuOpt0RubInd_Click(i); });
    }

    // The two SMS stores.
    for (int menu = 1; menu <= 2; ++menu) {
        auto &items = menu == 1 ? mnuOpt1SMS : mnuOpt2SMSArc;
        for (int i = 0; i < Search::Item::SmsItems; ++i) {
            items[size_t(i)] = i == 2 ? heading(mnuOpt[size_t(menu)]) : checkItem(mnuOpt[size_t(menu)], true);
            if (i == 2)
                continue;
            connect(items[size_t(i)], &QAction::triggered, this, [this, menu, i] {
                if (menu == 1)
                    mnuOpt1SMS_Click(i);
                else
                    mnuOpt2SMSArc_Click(i);
            });
        }
    }
}

void frmSearch::Form_Load()
{
    InitLang();
    // At least the width of the original window; wider when the texts ask for it.
    adjustSize();
    resize(qMax(width(), pixelsOf(5580)), height());
    // Centred over the main window, as every other window opens, rather than
    // in its corner, where a large main window leaves it far from the list
    // the user was looking at.
    Modulo1::CenterForm(this, parentWidget());
    show();
    txtFind->setFocus();
}

void frmSearch::InitLang()
{
    setWindowTitle(Txt(660));
    frameTxt->setTitle(Txt(663));
    chkCase->setText(Txt(661));
    chkExact->setText(Txt(662));
    pOK->setText(Txt(664));
    pAnnulla->setText(Txt(523));
    frameWhere->setTitle(Txt(665));
    for (int i = 0; i < Search::StoreCount; ++i) {
        chkFind[size_t(i)]->setText(Txt(666 + i));
        chkAgg[size_t(i)]->setText(Txt(671));
        pOpt[size_t(i)]->setToolTip(Txt(552));
    }
    labFlash->setText(Txt(552));
    labRes->setText(Txt(677));

    const int memoryTexts[] = {36, 37, 38, 40};
    for (int i = 0; i < 4; ++i)
        mnuOpt0Rub[size_t(i)]->setText(Txt(memoryTexts[i]));
    mnuOpt0Rub[5]->setText(Txt(131));
    const int abTexts[] = {672, 673, 132, 133, 142, 143, 143, 144, 139, 140, 674, 166, 135, 136, 137, 137};
    for (int i = 0; i < Search::Item::AbItems; ++i)
        mnuOpt0RubInd[size_t(i)]->setText(Txt(abTexts[i]));
    mnuOpt0RubInd[Search::Item::AbEmail2]->setText(Txt(143) + QStringLiteral(" (2)"));
    mnuOpt0RubInd[Search::Item::AbFax2]->setText(Txt(137) + QStringLiteral(" (2)"));
    const int smsTexts[] = {675, 676, 673, 231, 663};
    for (auto *items : {&mnuOpt1SMS, &mnuOpt2SMSArc})
        for (int i = 0; i < Search::Item::SmsItems; ++i)
            (*items)[size_t(i)]->setText(Txt(smsTexts[i]));

    const bool irmc = Modulo1::UsesIrMC();
    mnuOpt0RubInd[Search::Item::AbEmail2]->setVisible(irmc);
    mnuOpt0RubInd[Search::Item::AbFax2]->setVisible(irmc);
    const bool addressBook = Modulo1::HasAddressBook();
    mnuOpt0Rub[4]->setVisible(addressBook);
    mnuOpt0Rub[5]->setVisible(addressBook);
}

// --- Stores, text and options -------------------------------------------------

void frmSearch::chkFind_Click(int index)
{
    if (index < 0 || index >= Search::StoreCount)
        return;
    const bool ticked = chkFind[size_t(index)]->isChecked();
    // 1. The disk archive is on the PC: it can be read again without a phone.
    chkAgg[size_t(index)]->setEnabled(ticked && (Connected || index == Search::StoreSmsArchive));
    // 2. The stores with options show their button and flash the hint beside it.
    if (index <= Search::StoreSmsArchive) {
        pOpt[size_t(index)]->setVisible(ticked);
        if (ticked) {
            setButtonColour(pOpt[size_t(flashStore_)], FlashRed);
            FlashOptionz(index);
        } else {
            boxFlash->setVisible(false);
        }
    }
    // 3.
    anyStore_ = std::any_of(chkFind.begin(), chkFind.end(), [](QCheckBox *b) { return b->isChecked(); });
    txtFind_Change();
}

void frmSearch::txtFind_Change()
{
    pOK->setEnabled(!running_ && !txtFind->text().isEmpty() && anyStore_);
}

void frmSearch::FlashOptionz(int index)
{
    // 1. Its left edge 30 twips right of the button, its bottom 30 twips above it.
    QToolButton *button = pOpt[size_t(index)];
    const QPoint corner = button->mapTo(this, QPoint(0, 0));
    boxFlash->move(corner.x() + button->width() + pixelsOf(30), corner.y() - pixelsOf(30) - boxFlash->height());
    boxFlash->raise();
    // 2.
    flashStore_ = index;
    flashTicks_ = 0;
    boxFlash->setVisible(true);
    TimerFlash->start();
}

void frmSearch::TimerFlash_Timer()
{
    // 1. A hint hidden meanwhile (its store unticked) ends here.
    if (!boxFlash->isVisible()) {
        TimerFlash->stop();
        return;
    }
    // 2.
    setButtonColour(boxFlash, boxColour_ == FlashRed ? FlashYellow : FlashRed);
    // 3. The sixth tick ends it.
    if (flashTicks_ == 5) {
        setButtonColour(boxFlash, FlashRed);
        TimerFlash->stop();
        boxFlash->setVisible(false);
    }
    // 4.
    setButtonColour(pOpt[size_t(flashStore_)], boxColour_);
    ++flashTicks_;
}

void frmSearch::pOpt_Click(int index)
{
    if (index < 0 || index > 2)
        return;
    QMenu *menu = mnuOpt[size_t(index)];
    const QPoint corner = pOpt[size_t(index)]->mapToGlobal(QPoint(0, 0));
    menu->popup(corner - QPoint(menu->sizeHint().width(), 0));
}

void frmSearch::mnuOpt0Rub_Click(int index)
{
    // Items 0 to 3 switch their tick as they are chosen; the submenu only opens.
    Q_UNUSED(index);
}

void frmSearch::mnuOpt0RubInd_Click(int index)
{
    if (index != Search::Item::AbEnabled)
        return;
    const bool on = mnuOpt0RubInd[Search::Item::AbEnabled]->isChecked();
    for (int i = Search::Item::AbLastName; i < Search::Item::AbItems; ++i)
        if (i != 10)
            mnuOpt0RubInd[size_t(i)]->setEnabled(on);
}

void frmSearch::smsMenuClick(std::array<QAction *, Search::Item::SmsItems> &items, int index)
{
    Q_UNUSED(index);
    const bool anyFolder = items[Search::Item::SmsIncoming]->isChecked() || items[Search::Item::SmsOutgoing]->isChecked();
    items[Search::Item::SmsParty]->setEnabled(anyFolder);
    items[Search::Item::SmsText]->setEnabled(anyFolder);
}

void frmSearch::mnuOpt1SMS_Click(int index)
{
    smsMenuClick(mnuOpt1SMS, index);
}

void frmSearch::mnuOpt2SMSArc_Click(int index)
{
    smsMenuClick(mnuOpt2SMSArc, index);
}

Search::Options frmSearch::options() const
{
    Search::Options o;
    for (int i = 0; i < 4; ++i)
        o.memories[size_t(i)] = mnuOpt0Rub[size_t(i)]->isChecked();
    for (int i = 0; i < Search::Item::AbItems; ++i)
        o.addressBook[size_t(i)] = mnuOpt0RubInd[size_t(i)]->isChecked();
    for (int i = 0; i < Search::Item::SmsItems; ++i) {
        o.phoneSms[size_t(i)] = mnuOpt1SMS[size_t(i)]->isChecked();
        o.archiveSms[size_t(i)] = mnuOpt2SMSArc[size_t(i)]->isChecked();
    }
    return o;
}

// --- The search -----------------------------------------------------------------

void frmSearch::pOK_Click()
{
    if (running_)
        return;
    // 1. No second run while this one reads from the phone; no closing either.
    running_ = true;
    pOK->setEnabled(false);
    pAnnulla->setEnabled(false);
    QPointer<frmSearch> alive(this);

    // 2. The result list, empty, with its three columns. (A list already
    // shown stays so: nothing is painted before it is filled, and hiding it
    // would only have the window paint what lies beneath it as well.)
    results_->clear();
    ColumnFit::setGivenWidth(ListRes, 0, pixelsOf(700));
    ColumnFit::setGivenWidth(ListRes, 1, pixelsOf(2800));
    ColumnFit::setGivenWidth(ListRes, 2, pixelsOf(1500));
    ListRes->setSelectionMode(QAbstractItemView::SingleSelection);
    PageList::showSelectionWithoutFocus(ListRes, true);
    // Besides those, whole rows are selected.
    ListRes->setAllColumnsShowFocus(true);
    ListRes->setHeaderHidden(false);
    ListRes->setVisible(true);

    // 3. The window grows to uncover the list.
    labRes->setVisible(true);
    resize(width(), qMax(pixelsOf(6930), sizeHint().height()));

    // 4. The ticked stores in order, each read again first when asked.
    // Once a read stopped (Cancel, the link, silence), the stores after it
    // are searched as they are, not read.
    const Search::Query query{txtFind->text(), chkCase->isChecked(), chkExact->isChecked()};
    OperationStop::Chain reads;
    for (int store = 0; store < Search::StoreCount; ++store) {
        if (!chkFind[size_t(store)]->isChecked())
            continue;
        if (chkAgg[size_t(store)]->isChecked())
            ReadStore(store, options(), reads);
        if (!alive)
            return;
        results_->appendHits(SearchStore(store, query, options()));
    }

    // The number column as wide as its pictures and numbers need.
    ColumnFit::fit(ListRes);

    // 5.
    running_ = false;
    pAnnulla->setEnabled(true);
    txtFind_Change();
    pOK->setEnabled(true);
    pOK->setFocus();

    // 6.
    Prompts::MsgBox(Txt(678) + QString::number(results_->rowCount()), Prompts::Buttons::Ok,
                    Prompts::Icon::Information, Modulo1::AppName());
}

// --- Results shown in the main window ---------------------------------------------

void frmSearch::ListRes_Click()
{
    if (results_->rowCount() == 0)
        return;
    const QModelIndex current = ListRes->currentIndex();
    const Search::Hit *hit = current.isValid() ? results_->hitAt(current.row()) : nullptr;
    if (!hit)
        return;
    frmMain *main = Forms::slot<frmMain>().data();
    if (!main)
        return;
    main->ShowSearchResult(*hit);
}

void frmSearch::ListRes_KeyUp()
{
    ListRes_Click();
}

bool frmSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListRes && event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
        ListRes_KeyUp();
    return QWidget::eventFilter(watched, event);
}

void frmSearch::pAnnulla_Click()
{
    if (!running_)
        close();
}

void frmSearch::closeEvent(QCloseEvent *event)
{
    if (running_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// --- Colours ----------------------------------------------------------------------

void frmSearch::setButtonColour(QWidget *widget, const QColor &colour)
{
    const QString sheet = QStringLiteral("background-color: %1; border: none;").arg(colour.name());
    if (widget == boxFlash) {
        boxColour_ = colour;
        boxFlash->setStyleSheet(QStringLiteral("QFrame#boxFlash { %1 }").arg(sheet));
        return;
    }
    for (int i = 0; i < Search::StoreCount; ++i)
        if (widget == pOpt[size_t(i)])
            buttonColours_[size_t(i)] = colour;
    widget->setStyleSheet(sheet);
}

QColor frmSearch::flashColour() const
{
    return boxColour_;
}

QColor frmSearch::buttonColour(int index) const
{
    return buttonColours_.at(size_t(index));
}
