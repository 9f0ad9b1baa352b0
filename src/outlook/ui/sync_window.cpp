/*
 * Builds and drives the two-list dialog in which entries ticked on one side are carried to the
 * other; derived windows supply entries, ticks and the run through virtual methods. showAndWait()
 * queues load(), whose Form_Load() fills the lists, and waits until closeSteps() emits closed().
 * SelSync() has defaultTicks() work out the ticks, then refills the lists for the present
 * direction. Ticks live in the derived window's data and rows hold only a key to them; filling_
 * keeps the program's own row changes from being written back, and Timer1 refreshes the counts.
 */
#include "outlook/ui/sync_window.h"

#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "link/link_state.h"
#include "platform/user_prompts.h"
#include "shell/main_layout.h"
#include "shell/ui/column_fit.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/ui/named_widget.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int RefreshMs = 200;
constexpr int MinimumWidthTwips = 6300;
// "Change folder...", the caption of pFolder and the title of its chooser.
constexpr int ChangeFolder = 954;

// "k12" gives 12; a null row gives -1, which the windows' setTick() methods ignore.
int keyIndex(const QTreeWidgetItem *row)
{
    // The key is "k" and the index: the number after the first character.
    return row ? row->data(0, Qt::UserRole).toString().mid(1).toInt() : -1;
}

} // namespace

SyncWindow::SyncWindow(int waitOwner, bool flagAll, OutlookFolderKind kind, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), waitOwner_(waitOwner), kind_(kind)
{
    // The window deletes itself after closing, so whoever waits for it must hold it in a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(this);
    for (int side = 0; side < 2; ++side) {
        const QString n = QString::number(side);
        auto *heading = new QHBoxLayout;
        QLabel *title = named(new QLabel(this), side == 0 ? QStringLiteral("Label1") : QStringLiteral("Label2"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        (side == 0 ? Label1 : Label2) = title;
        labTot[side] = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("labTot") + n);
        labTotText[side] = named(new QLabel(this), side == 0 ? QStringLiteral("Label3") : QStringLiteral("Label4"));
        labSel[side] = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("labSel") + n);
        labSelText[side] = named(new QLabel(this), side == 0 ? QStringLiteral("Label5") : QStringLiteral("Label7"));
        heading->addWidget(title);
        heading->addSpacing(12);
        heading->addWidget(labTot[side]);
        heading->addWidget(labTotText[side]);
        heading->addSpacing(12);
        heading->addWidget(labSel[side]);
        heading->addWidget(labSelText[side]);
        heading->addStretch(1);
        // Without flagAll both chkFlagAll pointers stay null, so they are tested before use.
        if (flagAll) {
            chkFlagAll[side] = named(new QCheckBox(this), QStringLiteral("chkFlagAll") + n);
            heading->addWidget(chkFlagAll[side]);
            connect(chkFlagAll[side], &QCheckBox::toggled, this, [this, side](bool on) { FlagAll(side, on); });
        }
        chkShowSel[side] = named(new QCheckBox(this), QStringLiteral("chkShowSel") + n);
        heading->addWidget(chkShowSel[side]);
        connect(chkShowSel[side], &QCheckBox::toggled, this, [this, side] { chkShowSel_Click(side); });
        outer->addLayout(heading);

        Lista[side] = named(new QTreeWidget(this), QStringLiteral("Lista") + n);
        Lista[side]->setRootIsDecorated(false);
        Lista[side]->setUniformRowHeights(true);
        Lista[side]->setSelectionMode(QAbstractItemView::SingleSelection);
        Lista[side]->setAllColumnsShowFocus(true);
        Lista[side]->setMinimumHeight(150);
        ColumnFit::install(Lista[side]);
        // itemChanged also fires for changes made by the program; Lista_ItemCheck() tells them
        // apart by filling_. The check box is in column 0, so other columns are of no interest.
        connect(Lista[side], &QTreeWidget::itemChanged, this,
                [this, side](QTreeWidgetItem *row, int column) {
                    if (column == 0)
                        Lista_ItemCheck(side, row);
                });
        outer->addWidget(Lista[side], 1);
        if (side == 0) {
            labFolder = named(new QLabel(this), QStringLiteral("labFolder"));
            labFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
            labFolder->setWordWrap(true);
            pFolder = named(new QPushButton(this), QStringLiteral("pFolder"));
            connect(pFolder, &QPushButton::clicked, this, &SyncWindow::pFolder_Click);
            auto *folderLine = new QHBoxLayout;
            folderLine->addWidget(labFolder, 1);
            folderLine->addWidget(pFolder);
            outer->addLayout(folderLine);
        }
    }

    auto *options = new QHBoxLayout;
    Frame1 = named(new QGroupBox(this), QStringLiteral("Frame1"));
    optionsLayout = new QVBoxLayout(Frame1);
    for (int i = 0; i < 2; ++i) {
        optSync[i] = named(new QRadioButton(Frame1), QStringLiteral("optSync") + QString::number(i));
        optionsLayout->addWidget(optSync[i]);
        // Switching direction toggles both buttons, one off and one on; acting only on the one
        // switched on runs SelSync() once.
        connect(optSync[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                SelSync(false);
        });
    }
    options->addWidget(Frame1, 1);
    extraLayout = new QVBoxLayout;
    options->addLayout(extraLayout);
    outer->addLayout(options);

    auto *bottom = new QHBoxLayout;
    PBar = named(new QProgressBar(this), QStringLiteral("PBar"));
    PBar->setTextVisible(false);
    PBar->setVisible(false);
    labX = named(new QLabel(QStringLiteral("0%"), this), QStringLiteral("labX"));
    labX->setVisible(false);
    // Room for the widest text is kept from the start, so the bar does not shrink as "9%" grows to
    // "100%".
    labX->setMinimumWidth(labX->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 4);
    bottom->addWidget(PBar, 1);
    bottom->addWidget(labX);
    bottom->addStretch(0);
    pSync = named(new QPushButton(this), QStringLiteral("pSync"));
    pAnnulla = named(new QPushButton(this), QStringLiteral("pAnnulla"));
    // Stays unusable until Timer1_Timer() finds something ticked.
    pSync->setEnabled(false);
    bottom->addWidget(pSync);
    bottom->addWidget(pAnnulla);
    outer->addLayout(bottom);
    connect(pAnnulla, &QPushButton::clicked, this, &SyncWindow::pAnnulla_Click);

    Timer1 = new QTimer(this);
    Timer1->setInterval(RefreshMs);
    connect(Timer1, &QTimer::timeout, this, &SyncWindow::Timer1_Timer);
    setMinimumWidth(MinimumWidthTwips / Shell::TwipsPerPixel);
    resize(860, 620);
}

int SyncWindow::direction() const
{
    // 0 is towards the desktop and 1 towards the phone; 0 is also the answer while neither button
    // is checked.
    return optSync[1]->isChecked() ? 1 : 0;
}

void SyncWindow::pump()
{
    QCoreApplication::processEvents();
}

void SyncWindow::setCaptions(int titleKey, int outlookKey, int phoneKey, int countKey, int towardsDesktopKey,
                             int towardsPhoneKey)
{
    setWindowTitle(Txt(titleKey));
    Label1->setText(Txt(outlookKey));
    Label2->setText(Txt(phoneKey));
    for (int side = 0; side < 2; ++side) {
        labTotText[side]->setText(Txt(countKey));
        labSelText[side]->setText(Txt(183));
        chkShowSel[side]->setText(Txt(184));
        // The tool tip says the same, in the language of the window.
        chkShowSel[side]->setToolTip(Txt(184));
        if (chkFlagAll[side])
            chkFlagAll[side]->setText(Txt(657));
    }
    Frame1->setTitle(Txt(552));
    optSync[0]->setText(Txt(towardsDesktopKey));
    optSync[1]->setText(Txt(towardsPhoneKey));
    pSync->setText(Txt(161));
    pAnnulla->setText(Txt(523));
}

void SyncWindow::InitList()
{
    const QStringList titles = headers();
    for (QTreeWidget *list : Lista) {
        list->setColumnCount(int(titles.size()));
        list->setHeaderLabels(titles);
    }
}

void SyncWindow::beginLoad()
{
    // Marks this window as the one being waited for; closeSteps() sets it back to 0.
    WaitOwner = quint8(waitOwner_);
    InitLang();
    pFolder->setText(Txt(ChangeFolder));
    // The signal would start SelSync() before any entry has been read.
    optSync[0]->blockSignals(true);
    optSync[0]->setChecked(true);
    optSync[0]->blockSignals(false);
    Timer1_Timer();
    Modulo1::CenterForm(this, Forms::slot<frmMain>().data());
    // It takes no input until its lists are filled: a click in the events
    // let through while it loads must not synchronise half a list.
    setEnabled(false);
    show();
    // From here on resizeEvent() holds the window to this height.
    loadHeight_ = height();
    // Lets the window paint itself before the reading, which may take long, begins.
    pump();
    InitList();
    // Runs during the reading too, since each progress step lets events through, so the totals and
    // the percentage keep up.
    Timer1->start();
}

void SyncWindow::showFolder(const QString &folder, const QList<SkippedItem> &skipped)
{
    // Text 952: the desktop folder; 953: files of it passed over; 761:
    // values of its items not taken. The tip tells each.
    QString text = Txt(952).arg(QDir::toNativeSeparators(folder));
    QStringList tips;
    int passedOver = 0;
    for (const SkippedItem &item : skipped) {
        tips.append(item.file + QStringLiteral(": ") + item.reason);
        // A partly taken item is not a file passed over: of 5 skipped items with 2 marked partly,
        // text 953 gets 3 and text 761 gets 2.
        passedOver += item.partly ? 0 : 1;
    }
    if (passedOver > 0)
        text += QStringLiteral("   ") + Txt(953).arg(passedOver);
    if (skipped.size() > passedOver)
        text += QStringLiteral("   ") + Txt(761).arg(skipped.size() - passedOver);
    labFolder->setText(text);
    labFolder->setToolTip(tips.join(u'\n'));
}

void SyncWindow::addRow(int side, int index)
{
    const QStringList texts = rowTexts(side, index);
    auto *row = new QTreeWidgetItem(texts);
    row->setData(0, Qt::UserRole, QStringLiteral("k") + QString::number(index));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Rows of the target side show their tick but cannot be changed by a click.
    if (side == sourceSide())
        flags |= Qt::ItemIsUserCheckable;
    row->setFlags(flags);
    row->setCheckState(0, tick(side, index) ? Qt::Checked : Qt::Unchecked);
    Lista[side]->addTopLevelItem(row);
}

void SyncWindow::UpdateList(int side, bool onlyTicked)
{
    // While this is set, changes to rows are not taken for clicks and do not reach setTick().
    filling_ = true;
    Lista[side]->clear();
    // An entry left out here keeps its index and its tick in the data; only its row is missing.
    for (int index : entryIndices(side))
        if (!onlyTicked || tick(side, index))
            addRow(side, index);
    // Each column as wide as its title and texts, as far as the others
    // leave room; a long e-mail address or web page cut there shows whole
    // in its tooltip.
    ColumnFit::fit(Lista[side]);
    filling_ = false;
}

void SyncWindow::setActive(int side, bool active)
{
    // setFlags() makes the list emit itemChanged, which must not be taken for a click.
    filling_ = true;
    QTreeWidget *list = Lista[side];
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem *row = list->topLevelItem(r);
        row->setFlags(active ? row->flags() | Qt::ItemIsUserCheckable : row->flags() & ~Qt::ItemIsUserCheckable);
    }
    filling_ = false;
}

void SyncWindow::SelSync(bool sourceOnly)
{
    setEnabled(false);
    // Comes before the lists are filled, because their rows are drawn from these ticks.
    const bool ok = defaultTicks();
    const int source = sourceSide();
    // The sides are 0 and 1, so the subtraction gives the other one: source 1, target 0.
    const int target = 1 - source;
    chkShowSel[target]->setEnabled(false);
    chkShowSel[source]->setEnabled(true);
    // The two boxes are made together or not at all, so testing the first is enough.
    if (chkFlagAll[0]) {
        chkFlagAll[target]->setEnabled(false);
        chkFlagAll[source]->setEnabled(true);
    }
    if (hidesTargetTicks()) {
        labSel[target]->setVisible(false);
        labSelText[target]->setVisible(false);
        labSel[source]->setVisible(true);
        labSelText[source]->setVisible(true);
    }
    // The source list respects its "show selected" box; the target list, when refilled, shows
    // every entry.
    UpdateList(source, chkShowSel[source]->isChecked());
    if (!sourceOnly && ok)
        UpdateList(target, false);
    // Needed even without a refill: the rows of the target may date from the opposite direction
    // and still be checkable.
    setActive(source, true);
    setActive(target, false);
    // Clicks queued during the refill are delivered while the window is still disabled, and so are
    // dropped.
    pump();
    setEnabled(true);
}

void SyncWindow::FlagAll(int side, bool state)
{
    // Each setCheckState() below emits itemChanged; with the handler held off, the tick is passed
    // to setTick() here instead. Only listed rows are reached, so an entry hidden from the list
    // keeps its tick.
    filling_ = true;
    QTreeWidget *list = Lista[side];
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem *row = list->topLevelItem(r);
        row->setCheckState(0, state ? Qt::Checked : Qt::Unchecked);
        setTick(side, keyIndex(row), state);
    }
    filling_ = false;
}

void SyncWindow::chkShowSel_Click(int side)
{
    const bool on = chkShowSel[side]->isChecked();
    // FlagAll() walks the listed rows, so with only the ticked ones listed it could not reach the
    // others.
    if (chkFlagAll[side])
        chkFlagAll[side]->setEnabled(!on);
    UpdateList(side, on);
    if (side != sourceSide())
        setActive(side, false);
}

void SyncWindow::Lista_ItemCheck(int side, QTreeWidgetItem *row)
{
    // Only a click by the user goes further; rows being filled or flagged already agree with the
    // data or are handled by the caller.
    if (filling_ || !row)
        return;
    setTick(side, keyIndex(row), row->checkState(0) == Qt::Checked);
}

// Finds the row by its key and not its position, as the two differ when entries are left out; null
// means that the entry is not listed at present.
QTreeWidgetItem *SyncWindow::rowOf(int side, int index) const
{
    const QString key = QStringLiteral("k") + QString::number(index);
    for (int r = 0; r < Lista[side]->topLevelItemCount(); ++r)
        if (Lista[side]->topLevelItem(r)->data(0, Qt::UserRole).toString() == key)
            return Lista[side]->topLevelItem(r);
    return nullptr;
}

void SyncWindow::Timer1_Timer()
{
    // Counts are polled and not updated by each tick, so no other method has to keep the labels
    // right; they lag by at most about one interval.
    for (int side = 0; side < 2; ++side)
        labTot[side]->setText(QString::number(totalOf(side)));
    labSel[0]->setText(QString::number(tickedOf(0)));
    labSel[1]->setText(QString::number(tickedOf(1)));
    const bool enabled = (optSync[0]->isChecked() && labSel[1]->text().toInt() > 0) || labSel[0]->text().toInt() > 0;
    pSync->setEnabled(enabled);
    if (labX->isVisible() && PBar->maximum() > 0) {
        // 7 of 30 gives 700 / 30 = 23. The 64-bit product cannot overflow for large values, and
        // the result is capped at 100.
        const int p = std::min(100, int(qint64(PBar->value()) * 100 / PBar->maximum()));
        labX->setText(QString::number(p) + u'%');
    }
}

void SyncWindow::beginProgress(int maximum, bool percent)
{
    // A range of 0 to 0 would turn the bar into a busy indicator, so the maximum is at least 1.
    PBar->setRange(0, std::max(1, maximum));
    PBar->setValue(0);
    PBar->setVisible(true);
    labX->setText(QStringLiteral("0%"));
    labX->setVisible(percent);
}

void SyncWindow::stepProgress(int value)
{
    // Pumping after each step lets the bar repaint and the timer fire while the caller is still
    // busy.
    PBar->setValue(value);
    pump();
}

void SyncWindow::endProgress()
{
    PBar->setVisible(false);
    labX->setVisible(false);
}

// Returns false when the folder was unavailable: the window is then ready for another try and the
// caller must not close it.
bool SyncWindow::runTowardsDesktop(int ticked, const std::function<SyncOutcome(const FolderReading::Progress &)> &run)
{
    beginProgress(ticked, false);
    const SyncOutcome outcome = run([this](int value, int) { stepProgress(value); });
    endProgress();
    setEnabled(true);
    // showFailures() comes first in the condition so that it is called for each outcome, whatever
    // its kind.
    if (SyncMessages::showFailures(outcome) && outcome.kind == SyncOutcome::FolderUnavailable) {
        Timer1->start();
        return false;
    }
    return true;
}

void SyncWindow::pAnnulla_Click()
{
    close();
}

void SyncWindow::readingProgress(int value, int maximum)
{
    // The maximum arrives with the first step, so the bar is opened at value 1; a reading that
    // reports no step never shows it.
    if (value == 1)
        beginProgress(maximum, true);
    stepProgress(value);
}

void SyncWindow::desktopSideRead(int n, const QString &folder, const QList<SkippedItem> &skipped, bool applyDirection)
{
    endProgress();
    showFolder(folder, skipped);
    if (n > 0)
        UpdateList(OutlookSide, false);
    // The caller passes false when its other side is still to be read, and then calls SelSync()
    // itself.
    if (applyDirection)
        SelSync(false);
    setEnabled(true);
    // Shows the new counts at once, without waiting for the timer.
    Timer1_Timer();
}

void SyncWindow::pFolder_Click()
{
    QString title = Txt(ChangeFolder);
    // The dots belong to the button; the chooser's title goes without them.
    title.remove(QStringLiteral("..."));
    const QString chosen = Prompts::current().browseForFolder(title, OutlookFolders::folderOf(kind_));
    // An empty answer leaves the folder and the lists as they are.
    if (chosen.isEmpty())
        return;
    // Stored before the reload, which has to read the new folder.
    OutlookFolders::setFolder(kind_, chosen);
    reloadDesktopSide();
}

void SyncWindow::closeSteps()
{
    // Closing can come here twice, since QDialog's closeEvent() may go on to done(); the steps
    // must run once.
    if (closedDone_)
        return;
    closedDone_ = true;
    Timer1->stop();
    // Set before closed() is emitted, because the loop in showAndWait() checks it as soon as it is
    // woken.
    DialogClosed = true;
    WaitOwner = 0;
    if (QMainWindow *main = Forms::slot<frmMain>().data()) {
        // The main window is enabled while this one still exists, as a disabled window could not
        // take the focus.
        main->setEnabled(true);
        main->activateWindow();
        main->setFocus();
    }
    emit closed();
}

void SyncWindow::done(int result)
{
    closeSteps();
    QDialog::done(result);
}

void SyncWindow::load()
{
    // The call was queued, so the window may have been closed before it arrived.
    if (closedDone_)
        return;
    // Form_Load() lets events through, so the window can be closed and its deletion fall due in
    // the middle of it; event() holds that deletion back while this is set.
    loadRunning_ = true;
    Form_Load();
    loadRunning_ = false;
    // Asks again for the deletion that was held back, now that Form_Load() no longer uses the
    // object.
    if (deletePending_)
        deleteLater();
}

bool SyncWindow::event(QEvent *event)
{
    // Swallowing the event keeps the object alive; deleting it here would leave the running
    // Form_Load() with a destroyed window.
    if (event->type() == QEvent::DeferredDelete && loadRunning_) {
        deletePending_ = true;
        return true;
    }
    return QDialog::event(event);
}

void SyncWindow::closeEvent(QCloseEvent *event)
{
    closeSteps();
    QDialog::closeEvent(event);
}

// loadHeight_ is 0 until beginLoad() has shown the window, so the first layout is free. Later,
// with a height of 620, a drag to 900 x 700 is put back to 900 x 620; the resize event this causes
// finds the height right and stops there.
void SyncWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Only the width may change once the window is shown.
    if (loadHeight_ > 0 && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        && event->size().height() != loadHeight_)
        resize(event->size().width(), loadHeight_);
}

void SyncWindow::showAndWait(SyncWindow *window)
{
    // The window deletes itself on closing, perhaps inside the loop below, so only a guarded
    // pointer can tell whether it still exists.
    QPointer<SyncWindow> form = window;
    QPointer<QMainWindow> main = Forms::slot<frmMain>().data();
    if (main)
        main->setEnabled(false);
    // The previous window left this true, which would end the wait before it began.
    DialogClosed = false;
    QEventLoop wait;
    connect(form.data(), &SyncWindow::closed, &wait, &QEventLoop::quit);
    // A window destroyed without having been closed must end the wait as well.
    connect(form.data(), &QObject::destroyed, &wait, &QEventLoop::quit);
    // Queued so that loading runs inside the loop below, with its connections in place. The method
    // is found by name, so renaming load() means changing this string too.
    QMetaObject::invokeMethod(form.data(), "load", Qt::QueuedConnection);
    // If exec() returns for another reason, the wait goes on until the window has closed or is
    // gone.
    while (!DialogClosed && form)
        wait.exec();
    // Repeats what closeSteps() does, for a window destroyed without passing through it.
    if (main)
        main->setEnabled(true);
}
