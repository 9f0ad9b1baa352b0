/*
 * Fills and runs the window that carries appointments between the desktop calendar and the phone's
 * reminders. The range controls reach CalendarSync through defaultTicks(), which the base class
 * calls whenever it works out the ticks anew; the list hooks read the entries and ticks held in
 * sync. Form_Load() reads the desktop side, then the phone side, and holds back every
 * recalculation with loading_ until both are there. pSync_Click() runs the chosen direction and
 * closes the window unless the run has to be tried again.
 */
#include "outlook/ui/frm_ol_sync_cal.h"

#include "core/string_table.h"
#include "link/link_state.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int CalendarSyncWaitOwner = 9;
// "Repeats the phone cannot keep: %1", and how many of them are named in full.
constexpr int RepeatsNotKept = 546;
constexpr int NotesShown = 4;

// "dd/mm/yyyy hh.mm" of a date-time record.
QString shownDate(const OrgDateTime &d)
{
    return d.Data + u' ' + d.Ora.left(5);
}
} // namespace

frmOlSyncCal::frmOlSyncCal(QWidget *parent) : SyncWindow(CalendarSyncWaitOwner, false, OutlookFolderKind::Calendar, parent)
{
    setObjectName(QStringLiteral("frmOlSyncCal"));
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *grid = new QGridLayout(Frame2);
    for (int i = 0; i < 2; ++i) {
        optApp[i] = new QRadioButton(Frame2);
        optApp[i]->setObjectName(QStringLiteral("optApp") + QString::number(i));
        // optApp_Click() touches the date fields and chkTo, which do not exist yet at this point,
        // so no button may be checked before they are made.
        connect(optApp[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                optApp_Click();
        });
    }
    pkDataFrom = new QDateEdit(QDate::currentDate(), Frame2);
    pkDataFrom->setObjectName(QStringLiteral("pkDataFrom"));
    pkDataFrom->setCalendarPopup(true);
    pkDataFrom->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    chkTo = new QCheckBox(Frame2);
    chkTo->setObjectName(QStringLiteral("chkTo"));
    pkDataTo = new QDateEdit(QDate::currentDate(), Frame2);
    pkDataTo->setObjectName(QStringLiteral("pkDataTo"));
    pkDataTo->setCalendarPopup(true);
    pkDataTo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    grid->addWidget(optApp[0], 0, 0, 1, 2);
    grid->addWidget(optApp[1], 1, 0);
    grid->addWidget(pkDataFrom, 1, 1);
    grid->addWidget(chkTo, 2, 0, Qt::AlignRight);
    grid->addWidget(pkDataTo, 2, 1);
    extraLayout->addWidget(Frame2);
    // Under the desktop list and its folder line.
    labRepeats = new QLabel(this);
    labRepeats->setObjectName(QStringLiteral("labRepeats"));
    labRepeats->setWordWrap(true);
    labRepeats->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labRepeats->setVisible(false);
    // The list is followed by its folder line, so index + 2 is the place after both: list at 1,
    // folder line at 2, labRepeats at 3.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(outer->indexOf(Lista[OutlookSide]) + 2, labRepeats);
    // At opening "All alarms" is chosen and the range controls are unusable.
    optApp[0]->setChecked(true);
    pkDataFrom->setEnabled(false);
    chkTo->setEnabled(false);
    pkDataTo->setEnabled(false);
    connect(chkTo, &QCheckBox::toggled, this, &frmOlSyncCal::chkTo_Click);
    connect(pkDataFrom, &QDateEdit::dateChanged, this, &frmOlSyncCal::pkDataFrom_Change);
    connect(pkDataTo, &QDateEdit::dateChanged, this, &frmOlSyncCal::pkDataTo_Change);
    connect(pSync, &QPushButton::clicked, this, &frmOlSyncCal::pSync_Click);
}

void frmOlSyncCal::InitLang()
{
    setCaptions(191, 192, 193, 194, 195, 196);
    Frame2->setTitle(Txt(161));
    optApp[0]->setText(Txt(197));
    optApp[1]->setText(Txt(198));
    chkTo->setText(Txt(199));
}

QStringList frmOlSyncCal::headers() const
{
    // The two date columns are the start and the end: 498 "Start", 499 "End".
    return {Txt(302), Txt(498), Txt(499), Txt(304), Txt(593)};
}

QList<int> frmOlSyncCal::entryIndices(int side) const
{
    // Place 0 of the list holds a blank entry, so entries count from 1: a count of 3 gives 1, 2,
    // 3.
    QList<int> indices;
    const int count = side == OutlookSide ? sync.outlookCount() : sync.phoneCount();
    for (int i = 1; i <= count; ++i)
        indices.append(i);
    return indices;
}

QStringList frmOlSyncCal::rowTexts(int side, int index) const
{
    const OrganiserItem &r = side == OutlookSide ? sync.CalOl.at(index) : sync.CalTel.at(index);
    // The last column tells only whether there is an alarm stamp; one made of blanks counts as
    // none.
    return {r.Testo, shownDate(r.Inizio), shownDate(r.Fine), r.DescRicorrenza,
            r.Allarme.Stamp.trimmed().isEmpty() ? Txt(328) : Txt(327)};
}

bool frmOlSyncCal::tick(int side, int index) const
{
    // value() gives false for an index outside the list.
    return (side == OutlookSide ? sync.SelOl : sync.SelTel).value(index);
}

void frmOlSyncCal::setTick(int side, int index, bool state)
{
    QList<bool> &ticks = side == OutlookSide ? sync.SelOl : sync.SelTel;
    // Place 0 is the blank entry and stays unticked; an index outside the list is ignored.
    if (index >= 1 && index < ticks.size())
        ticks[index] = state;
}

int frmOlSyncCal::totalOf(int side) const
{
    return side == OutlookSide ? sync.outlookCount() : sync.phoneCount();
}

int frmOlSyncCal::tickedOf(int side) const
{
    return SyncMessages::tickCount(side == OutlookSide ? sync.SelOl : sync.SelTel);
}

bool frmOlSyncCal::defaultTicks()
{
    // The controls are copied on each call, so the selection below works on the range as it now
    // stands on the screen.
    sync.rangeOn = optApp[1]->isChecked();
    sync.from = pkDataFrom->date();
    sync.toOn = chkTo->isChecked();
    sync.to = pkDataTo->date();
    return direction() == 0 ? sync.SelSyncOl() : sync.SelSyncCal();
}

void frmOlSyncCal::Form_Load()
{
    // The setDate() calls below can fire the date handlers, which would otherwise call SelSync()
    // before either side is read.
    loading_ = true;
    sync = CalendarSync();
    pkDataFrom->setDate(QDate::currentDate());
    pkDataTo->setDate(QDate::currentDate());
    beginLoad();
    // With loading_ set this leaves the ticks alone, since the phone's reminders are not read yet.
    reloadDesktopSide();
    if (sync.GetTelCal() > 0)
        UpdateList(PhoneSide, false);
    loading_ = false;
    // Both sides are present now, so the ticks can be worked out and both lists filled with them.
    SelSync(false);
    setEnabled(true);
    Timer1_Timer();
}

void frmOlSyncCal::reloadDesktopSide()
{
    setEnabled(false);
    // The blank entry at place 0 keeps the numbering from 1 that entryIndices() relies on.
    sync.CalOl = {OrganiserItem{}};
    sync.SelOl = {false};
    sync.skipped.clear();
    const int n = sync.GetOutlookCal([this](int value, int maximum) { readingProgress(value, maximum); });
    showRepeatNotes();
    // After a change of folder the phone side is already there and the direction is applied at
    // once; during Form_Load() that waits for its own SelSync().
    desktopSideRead(n, sync.folderPath, sync.skipped, !loading_);
}

void frmOlSyncCal::showRepeatNotes()
{
    QStringList all;
    for (const RepeatNote &note : sync.repeatNotes)
        all.append(PhoneRepeats::textOf(note));
    // With 6 notes the label names 4 and ends in an ellipsis, while the tool tip lists all 6.
    QStringList shown = all.mid(0, NotesShown);
    if (all.size() > NotesShown)
        shown.append(QStringLiteral("\u2026"));
    labRepeats->setText(Txt(RepeatsNotKept).arg(shown.join(QStringLiteral("; "))));
    labRepeats->setToolTip(all.join(u'\n'));
    labRepeats->setVisible(!all.isEmpty());
}

void frmOlSyncCal::optApp_Click()
{
    const bool range = optApp[1]->isChecked();
    pkDataFrom->setEnabled(range);
    chkTo->setEnabled(range);
    // The end day is usable only when both the range and "to:" are chosen.
    if (range)
        pkDataTo->setEnabled(chkTo->isChecked());
    else
        pkDataTo->setEnabled(false);
    if (!loading_)
        SelSync(true);
}

void frmOlSyncCal::chkTo_Click()
{
    pkDataTo->setEnabled(chkTo->isChecked());
    if (!loading_)
        SelSync(true);
}

void frmOlSyncCal::pkDataFrom_Change()
{
    // The end day is pushed along so that the range never runs backwards. From 12 with to 10 moves
    // the end to 12; that fires pkDataTo_Change(), which finds the two days equal and moves
    // nothing back.
    if (pkDataFrom->date() > pkDataTo->date())
        pkDataTo->setDate(pkDataFrom->date());
    if (!loading_)
        SelSync(true);
}

void frmOlSyncCal::pkDataTo_Change()
{
    // Without "to:" the end day does not limit the range, so it must not drag the start day with
    // it.
    if (chkTo->isChecked() && pkDataFrom->date() > pkDataTo->date())
        pkDataFrom->setDate(pkDataTo->date());
    if (!loading_)
        SelSync(true);
}

void frmOlSyncCal::pSync_Click()
{
    // The run lets events through at each step: the timer is stopped so the counts stay put, and
    // the window disabled so that no second run can be started.
    Timer1->stop();
    setEnabled(false);
    if (direction() == 0) {
        // The label's number only sizes the progress bar. A false result means the window stays
        // open, already enabled and with its timer running, for another try.
        if (!runTowardsDesktop(labSel[PhoneSide]->text().toInt(),
                               [this](const FolderReading::Progress &progress) { return sync.runToOutlook(progress); }))
            return;
    } else {
        beginProgress(labSel[OutlookSide]->text().toInt(), false);
        const SyncOutcome outcome = sync.runToPhone([this](int value, int) { stepProgress(value); });
        endProgress();
        setEnabled(true);
        // With too little room on the phone the window stays open, so that fewer entries can be
        // ticked.
        if (outcome.kind == SyncOutcome::NoRoom) {
            Timer1->start();
            return;
        }
        if (Connected)
            if (frmMain *main = Forms::slot<frmMain>().data())
                main->InviaProm();
    }
    close();
}
