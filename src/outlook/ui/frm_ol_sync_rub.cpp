/*
 * Fills and runs the window that carries numbers between the desktop contacts and one phonebook
 * memory. Form_Load() fixes that memory by building a new PhonebookSync for it. Desktop rows come
 * from the list held in sync and are numbered from 1, while phone rows come straight from the
 * shared Phonebooks table and are keyed by location. pSync_Click() runs the chosen direction and
 * closes the window unless the run has to be tried again.
 */
#include "outlook/ui/frm_ol_sync_rub.h"

#include "core/string_table.h"
#include "phonebook/entry_editor_rules.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {
constexpr int PhonebookSyncWaitOwner = 8;
}

frmOlSyncRub::frmOlSyncRub(QWidget *parent) : SyncWindow(PhonebookSyncWaitOwner, true, OutlookFolderKind::Contacts, parent)
{
    setObjectName(QStringLiteral("frmOlSyncRub"));
    connect(pSync, &QPushButton::clicked, this, &frmOlSyncRub::pSync_Click);
}

void frmOlSyncRub::InitLang()
{
    setCaptions(179, 180, 181, 182, 185, 186);
}

QStringList frmOlSyncRub::headers() const
{
    return {Txt(6), Txt(7)};
}

QList<int> frmOlSyncRub::entryIndices(int side) const
{
    QList<int> indices;
    if (side == OutlookSide) {
        for (int i = 1; i <= sync.outlookCount(); ++i)
            indices.append(i);
    } else {
        // Rows carry the location itself, so gaps stay: with 1 and 3 listed and 2 not, the indices
        // are 1 and 3.
        for (int k = 1; k <= sync.lastLocation(); ++k)
            if (sync.listed(k))
                indices.append(k);
    }
    return indices;
}

QStringList frmOlSyncRub::rowTexts(int side, int index) const
{
    const PhonebookEntry &e = side == OutlookSide ? sync.RubOl.at(index) : Phonebooks[sync.memory()][index];
    return {e.Nome, e.Numero};
}

bool frmOlSyncRub::tick(int side, int index) const
{
    if (side == OutlookSide)
        return sync.SelOl.value(index);
    // Locations run up to PbMaxLocations inclusive, hence the <= in the bound.
    return index >= 0 && index <= PbMaxLocations && sync.SelRubX[size_t(index)];
}

void frmOlSyncRub::setTick(int side, int index, bool state)
{
    if (side == OutlookSide) {
        if (index >= 0 && index < sync.SelOl.size())
            sync.SelOl[index] = state;
    } else if (index >= 0 && index <= PbMaxLocations) {
        sync.SelRubX[size_t(index)] = state;
    }
}

int frmOlSyncRub::totalOf(int side) const
{
    return side == OutlookSide ? sync.outlookCount() : PbUsed[sync.memory()];
}

int frmOlSyncRub::tickedOf(int side) const
{
    return side == OutlookSide ? sync.tickedOutlook() : sync.tickedPhonebook();
}

bool frmOlSyncRub::defaultTicks()
{
    return direction() == 0 ? sync.SelSyncOl() : sync.SelSyncRX();
}

void frmOlSyncRub::Form_Load()
{
    // An index out of range is brought to the nearest memory, and the new object drops the ticks
    // of an earlier load.
    sync = PhonebookSync(qBound(0, int(SyncPhonebookIndex), PbMemoryCount - 1));
    beginLoad();
    reloadDesktopSide();
}

void frmOlSyncRub::reloadDesktopSide()
{
    setEnabled(false);
    // Place 0 is a blank entry, because the desktop rows count from 1.
    sync.RubOl = {PhonebookEntry{}};
    sync.SelOl = {false};
    sync.skipped.clear();
    const int n = sync.GetOutlookRub([this](int value, int maximum) { readingProgress(value, maximum); });
    // The phonebook memory was read before the window opened, so the direction can be applied
    // straight away.
    desktopSideRead(n, sync.folderPath, sync.skipped, true);
}

void frmOlSyncRub::pSync_Click()
{
    Timer1->stop();
    setEnabled(false);
    if (direction() == 0) {
        if (!runTowardsDesktop(labSel[PhoneSide]->text().toInt(),
                               [this](const FolderReading::Progress &progress) { return sync.runToOutlook(progress); }))
            return;
    } else {
        const int ticked = labSel[OutlookSide]->text().toInt();
        // The bar appears only if everything ticked fits: with 250 places, 245 used and 8 ticked,
        // 5 are free and no bar is shown. The run is called either way and reports its own
        // outcome.
        if (PbCapacity[sync.memory()] - PbUsed[sync.memory()] >= ticked)
            beginProgress(ticked, false);
        const SyncOutcome outcome = sync.runToPhonebook([this](int value, int) { stepProgress(value); });
        endProgress();
        setEnabled(true);
        // In both cases the window stays open with its counts refreshing again, so that the choice
        // can be altered.
        if (outcome.kind == SyncOutcome::NoRoom || outcome.kind == SyncOutcome::PlacesUnknown) {
            Timer1->start();
            return;
        }
    }
    close();
}
