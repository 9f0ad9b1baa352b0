/*
 * Fills and runs the window that carries entries between the desktop contacts and the address
 * book. Its columns depend on whether the phone uses IrMC, and headers() and rowTexts() have to
 * agree on them. Ticks for both sides live in sync, and chkCase feeds the matching through
 * defaultTicks(). pSync_Click() runs the chosen direction, reports the result and closes the
 * window, or leaves it open when the folder is unavailable or the address book has no room.
 */
#include "outlook/ui/frm_ol_sync_rub_ind.h"

#include "core/model_tables.h"
#include "core/string_table.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int AddressBookSyncWaitOwner = 7;
}

frmOlSyncRubInd::frmOlSyncRubInd(QWidget *parent) : SyncWindow(AddressBookSyncWaitOwner, true, OutlookFolderKind::Contacts, parent)
{
    setObjectName(QStringLiteral("frmOlSyncRubInd"));
    chkCase = new QCheckBox(Frame1);
    chkCase->setObjectName(QStringLiteral("chkCase"));
    optionsLayout->addWidget(chkCase);
    connect(chkCase, &QCheckBox::toggled, this, &frmOlSyncRubInd::chkCase_Click);
    connect(pSync, &QPushButton::clicked, this, &frmOlSyncRubInd::pSync_Click);
}

void frmOlSyncRubInd::InitLang()
{
    setCaptions(187, 180, 188, 182, 185, 189);
    chkCase->setText(Txt(190));
}

QStringList frmOlSyncRubInd::headers() const
{
    const bool irmc = Modulo1::UsesIrMC();
    // The titles must match rowTexts() in number and order: 14 columns without IrMC, 16 with it,
    // the two extra ones following the fax number and the e-mail address.
    QStringList h{Txt(132), Txt(133), Txt(134), Txt(135), Txt(136), Txt(137)};
    if (irmc)
        h << Txt(137) + QStringLiteral(" (2)");
    h << Txt(138) << Txt(139) << Txt(140) << Txt(141) << Txt(142) << Txt(143);
    if (irmc)
        h << Txt(143) + QStringLiteral(" (2)");
    h << Txt(144) << (irmc ? Txt(653) : Txt(145));
    return h;
}

QList<int> frmOlSyncRubInd::entryIndices(int side) const
{
    QList<int> indices;
    if (side == OutlookSide) {
        for (int j = 1; j <= sync.outlookCount(); ++j)
            indices.append(j);
    } else {
        // Unlike the desktop side this walk starts at 0 and leaves it to inUse() which places are
        // listed; the row keeps the book's own index.
        for (int i = 0; i < int(AddressBook.size()); ++i)
            if (AddressBookSync::inUse(i))
                indices.append(i);
    }
    return indices;
}

QStringList frmOlSyncRubInd::rowTexts(int side, int index) const
{
    const AddressBookEntry &e = side == OutlookSide ? sync.RubIndOl.at(index) : AddressBook.at(index);
    const bool irmc = Modulo1::UsesIrMC();
    QStringList t{e.Cognome, e.Nome, e.NumCasa, e.NumLavoro, e.NumCell, e.NumFax};
    if (irmc)
        t << e.NumFax2;
    t << e.Via << e.Citta << e.CAP << e.Stato << e.Ditta << e.Email;
    if (irmc)
        t << e.Email2;
    // The last column is the group name with IrMC and the VIP flag, spelt out, without it, as its
    // title is in headers().
    t << e.URL << (irmc ? e.NomeGruppo : (e.VIP ? QStringLiteral("True") : QStringLiteral("False")));
    return t;
}

bool frmOlSyncRubInd::tick(int side, int index) const
{
    const QList<bool> &ticks = side == OutlookSide ? sync.SelOl : sync.SelRI;
    return ticks.value(index);
}

void frmOlSyncRubInd::setTick(int side, int index, bool state)
{
    QList<bool> &ticks = side == OutlookSide ? sync.SelOl : sync.SelRI;
    // An index outside the list is ignored, while tick() answers false for it.
    if (index >= 0 && index < ticks.size())
        ticks[index] = state;
}

int frmOlSyncRubInd::totalOf(int side) const
{
    return side == OutlookSide ? sync.outlookCount() : sync.addressBookInUse();
}

int frmOlSyncRubInd::tickedOf(int side) const
{
    return side == OutlookSide ? sync.tickedOutlook() : sync.tickedAddressBook();
}

bool frmOlSyncRubInd::defaultTicks()
{
    // Copied first, because the selection below compares the entries by this setting.
    sync.caseInsensitive = chkCase->isChecked();
    return direction() == 0 ? sync.SelSyncOl() : sync.SelSyncRI();
}

void frmOlSyncRubInd::Form_Load()
{
    // Comes before beginLoad(), which already asks for totals and ticks through Timer1_Timer().
    sync.reset();
    beginLoad();
    reloadDesktopSide();
}

void frmOlSyncRubInd::reloadDesktopSide()
{
    // readingProgress() lets events through, so the window takes no input while its desktop list
    // is being rebuilt.
    setEnabled(false);
    sync.RubIndOl = {AddressBookEntry{}};
    sync.SelOl = {false};
    sync.skipped.clear();
    const int n = sync.GetOutlookRub([this](int value, int maximum) { readingProgress(value, maximum); });
    desktopSideRead(n, sync.folderPath, sync.skipped, true);
}

void frmOlSyncRubInd::chkCase_Click()
{
    // The option alters the matching and not the entries, so only the source list is filled again.
    SelSync(true);
}

// Label2 is a direct child of the window, so its geometry and the event's position share one
// coordinate system; a plain label passes the press on to its parent.
void frmOlSyncRubInd::mousePressEvent(QMouseEvent *event)
{
    // A click on the address-book heading ticks every listed address-book row.
    if (Label2->geometry().contains(event->position().toPoint()))
        FlagAll(PhoneSide, true);
    SyncWindow::mousePressEvent(event);
}

void frmOlSyncRubInd::pSync_Click()
{
    Timer1->stop();
    setEnabled(false);
    SyncOutcome outcome;
    if (direction() == 0) {
        // The count is taken from sync itself and not from the label, which may lag behind the
        // last click by one timer interval.
        beginProgress(sync.tickedAddressBook(), false);
        outcome = sync.runToOutlook([this](int value, int) { stepProgress(value); });
        endProgress();
        // Nothing can be written without the folder, so the window stays open for another one to
        // be chosen.
        if (outcome.kind == SyncOutcome::FolderUnavailable) {
            SyncMessages::showFailures(outcome);
            setEnabled(true);
            Timer1->start();
            return;
        }
    } else {
        const int ticked = sync.tickedOutlook();
        // Place 0 is not counted as an entry: with a capacity of 500 and a size of 498, 497 are
        // taken and 3 free, so 4 ticked entries show no bar.
        if (AddressBookCapacity - int(AddressBook.size() - 1) >= ticked)
            beginProgress(ticked, false);
        // The bar is moved without pumping events, so this callback lets no click or close request
        // in during the run.
        outcome = sync.runToAddressBook([this](int value, int) { PBar->setValue(value); });
        endProgress();
        if (outcome.kind == SyncOutcome::NoRoom) {
            setEnabled(true);
            Timer1->start();
            return;
        }
    }
    setEnabled(true);
    // Towards the desktop the closing message is left out when showFailures() returns true;
    // towards the address book it is shown at once, with the number not written.
    if (direction() == 1 || !SyncMessages::showFailures(outcome))
        SyncMessages::showDone(outcome.notWritten);
    close();
}
