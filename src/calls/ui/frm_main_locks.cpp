// The locks page of the main window and the toggle of its rows.
#include "shell/ui/frm_main.h"

#include "calls/lock_services.h"
#include "calls/ui/calls_keys.h"
#include "calls/ui/frm_blocco.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "phonebook/ui/phonebook_list.h"
#include "platform/user_prompts.h"
#include "shell/ui/drawn_icons.h"
#include "shell/view_code.h"

#include <QAction>
#include <QTreeWidget>

namespace {

constexpr int CannotSetKeyLock = 331;
// The small picture of each row.
constexpr int RowPictures[LockRows] = {44, 28, 45, 46, 47, 47, 47, 48, 48};

QList<PhonebookList::Column> lockColumns()
{
    return {{"kBlocco", 324, 4500}, {"kStato", 325, 1000}, {"kCosa", 326, 1000}};
}

} // namespace

// Rebuilds the page from LockStates. CambiaBlocco calls it again after each toggle, so the rows
// show the stored states rather than the mode that was asked for.
void frmMain::ShowBlocchi()
{
    List1->setVisible(false);
    CurrentView = ViewBlocchi;
    Form_Resize();
    HideButtons();
    // Both buttons are visible but disabled while the page is built. Only pAggiorna is enabled
    // again here, pBlocca is not.
    for (int button : {ToolbarKey::pAggiorna, ToolbarKey::pBlocca}) {
        toolbarButton(button)->setEnabled(false);
        toolbarButton(button)->setVisible(true);
    }
    Espandi(QStringLiteral("BLOCK"));
    List1->setVisible(true);
    // The row index serves as the lock number here and in CambiaBlocco, so sorting must stay off.
    List1->setSortingEnabled(false);
    PhonebookList::setColumns(List1, lockColumns());

    // Without a phone, or with a silent one until the user refreshes the
    // page, locks not read show nothing.
    if (pageReachesPhone()) {
        // With the link busy the query is skipped, and the rows are filled from LockStates as it
        // stands.
        if (!LocksLoaded && LinkIdle)
            Modulo1::QueryLocks();
    } else if (!LocksLoaded) {
        toolbarButton(ToolbarKey::pAggiorna)->setEnabled(Connected);
        return;
    }

    for (int row = 0; row < LockRows; ++row) {
        auto *item = new QTreeWidgetItem(List1);
        item->setText(0, Modulo1::LockName(row));
        item->setData(0, RowKeyRole, Modulo1::LockFacility(row));
        item->setIcon(0, DrawnIcons::listImage(RowPictures[row]));
        item->setTextAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignHCenter | Qt::AlignVCenter);
        // Slot 0 alone decides between the Yes and No texts. The other slots are looked at only
        // below, for locks that pass this test.
        if (LockStates[row][0] != 1) {
            item->setText(1, Txt(CallsUi::NoKey));
            continue;
        }
        item->setText(1, Txt(CallsUi::YesKey));
        // Rows 0 to 3 leave the third column blank. For later rows, states 1, 0, 1 give the names
        // of classes 0 and 2 joined in that order.
        if (row >= 4) {
            QString classes;
            for (int c = 0; c < 3; ++c)
                if (LockStates[row][c] == 1)
                    classes += Modulo1::ServiceClassName(c);
            item->setText(2, classes);
        }
    }
    toolbarButton(ToolbarKey::pAggiorna)->setEnabled(true);
    List1->update();
}

void frmMain::CambiaBlocco()
{
    QTreeWidgetItem *selected = List1->currentItem();
    if (CurrentView != ViewBlocchi || !selected)
        return;
    const int row = List1->indexOfTopLevelItem(selected);
    if (row < 0 || row >= LockRows)
        return;
    // The new mode is the opposite of what the row shows: Yes gives 0, anything else 1. columnText
    // counts columns from 1, so its column 2 is item column 1.
    const int mode = columnText(selected, 2) == Txt(CallsUi::YesKey) ? 0 : 1;
    // Row 0 is written at once with NoLockPassword, while the other rows go through frmBlocco. The
    // error box is held back when LostAnswers reports an unknown outcome.
    if (row == 0) {
        if (!Modulo1::SetLock(0, mode, Modulo1::NoLockPassword) && !LostAnswers::AnyUnknown())
            Prompts::MsgBox(Txt(CannotSetKeyLock), Prompts::Buttons::Ok, Prompts::Icon::Critical, Txt(CallsUi::ErrorKey));
    } else {
        setEnabled(false);
        auto *dialog = new frmBlocco(this);
        dialog->Setup(row, mode);
        dialog->ShowModal();
        setEnabled(true);
        activateWindow();
    }
    ShowBlocchi();
    // The row is looked up again by index, since the redraw makes new items. The result is null if
    // the redraw stopped before adding rows.
    if (QTreeWidgetItem *again = List1->topLevelItem(row)) {
        List1->setCurrentItem(again);
        List1->setFocus();
        List1_Click();
    }
}
