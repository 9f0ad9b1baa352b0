// The call-divert pages of the main window: the folder of the four
// reasons, the page of one reason, switching a divert off, erasing it and
// opening the editor.
#include "shell/ui/frm_main.h"

#include "calls/call_diverts.h"
#include "calls/ui/calls_keys.h"
#include "calls/ui/frm_trasf.h"
#include "core/desktop_services.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "phonebook/name_lookups.h"
#include "phonebook/ui/phonebook_list.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/ui/column_fit.h"
#include "shell/ui/drawn_icons.h"
#include "shell/view_code.h"

#include <QAction>
#include <QTreeWidget>

namespace {

constexpr int Seconds = 461;
constexpr int FolderPicture = 2;
// The picture of class slot 0; slots 1 and 2 use the next two, 41 and 42.
constexpr int FirstSlotPicture = 40;

} // namespace

void frmMain::ShowTrasfFolder()
{
    CurrentView = ViewTrasfFolder;
    Form_Resize();
    HideButtons();
    Espandi(QStringLiteral("TRASF"));
    // Sorting is off before the rows go in, so they stay in the order of the reasons, 0 to 3 with
    // texts 56 to 59.
    List1->setSortingEnabled(false);
    PhonebookList::setColumns(List1, {{"kMotivo", 55, 0}});
    List1->setColumnHidden(0, false);
    ColumnFit::setGivenWidth(List1, 0, int(List1->width() / 1.5));
    for (int reason = 0; reason < 4; ++reason) {
        auto *item = new QTreeWidgetItem(List1, {Txt(56 + reason)});
        item->setData(0, RowKeyRole, QStringLiteral("T%1").arg(reason));
        item->setIcon(0, DrawnIcons::listImage(FolderPicture));
    }
    // The folder's rows need nothing from the phone. Reading here fills CallDiverts in advance, so
    // that the page of a reason can show its rows without a read of its own.
    if (!DivertsLoaded && pageMayRead())
        Modulo1::ReadCallDiverts();
}

// Rebuilds the page of one reason from CallDiverts. EditTrasf and DelTrasf call it again after
// their command, so the rows show what memory holds and not what was asked for.
void frmMain::ShowTrasferimenti(int reason)
{
    if (reason < 0 || reason > 3)
        return;
    List1->setVisible(false);
    CurrentView = ViewTrasferimenti;
    Form_Resize();
    HideButtons();
    Espandi(QStringLiteral("TRASF%1").arg(reason));
    for (int button : {ToolbarKey::pAggiorna, ToolbarKey::pEditTrasf, ToolbarKey::pDelTrasf}) {
        toolbarButton(button)->setVisible(true);
        // Of these three only pAggiorna is enabled again further down.
        toolbarButton(button)->setEnabled(false);
    }
    toolbarButton(ToolbarKey::pEditTrasf)->setChecked(false);
    List1->setVisible(true);
    List1->setSortingEnabled(false);
    // Wide enough for "Sprache" after its picture, "Nein" and a full
    // international number.
    QList<PhonebookList::Column> columns{{"kCosa", 457, 1300}, {"kStato", 458, 900}, {"kNumero", 459, 2400}};
    // Only reason 2 has a waiting time, so column 3 exists on that page alone; EditTrasf makes the
    // same test before it reads the column.
    if (reason == 2)
        columns.append({"kTempo", 460, 1000});
    PhonebookList::setColumns(List1, columns);

    // Without a phone, or with a silent one until the user refreshes the
    // page, diverts not read show nothing.
    if (pageReachesPhone()) {
        // While another exchange is running nothing is read, and the rows show what memory holds.
        if (!DivertsLoaded && LinkIdle)
            Modulo1::ReadCallDiverts();
    } else if (!DivertsLoaded) {
        auto *item = new QTreeWidgetItem(List1, {Txt(81)});
        item->setIcon(0, DrawnIcons::listImage(FolderPicture));
        toolbarButton(ToolbarKey::pAggiorna)->setEnabled(Connected);
        // EditTrasf and DelTrasf do nothing while DivertsLoaded is false, so this single row can't
        // be taken for a class slot.
        return;
    }
    const DivertRecord &record = CallDiverts[reason];
    for (int slot = 0; slot < 3; ++slot) {
        auto *item = new QTreeWidgetItem(List1);
        item->setText(0, Txt(453 + slot));
        item->setData(0, RowKeyRole, QStringLiteral("k%1").arg(slot));
        item->setIcon(0, DrawnIcons::listImage(FirstSlotPicture + slot));
        // EditTrasf reads the state back from this text, so both places must use the same key. A
        // state other than 1 shows as "No".
        item->setText(1, Txt(record.Stato[slot] == 1 ? CallsUi::YesKey : CallsUi::NoKey));
        item->setText(2, record.Numero[slot].isEmpty() ? QString() : Modulo1::FindNameByNumber(record.Numero[slot], 0));
        if (reason == 2)
            item->setText(3, QString::number(record.Attesa[slot]) + Txt(Seconds));
    }
    toolbarButton(ToolbarKey::pAggiorna)->setEnabled(true);
    List1->update();
}

namespace {
// The reason of the selected tree node ("TRASF0" .. "TRASF3"); -1 for none.
int reasonOf(const QString &nodeKey)
{
    // The length test keeps out the folder's own node, "TRASF", which has no digit: "TRASF2" gives
    // 2, while "TRASF" and "TRASF7" give -1.
    if (!nodeKey.startsWith(QLatin1String("TRASF")) || nodeKey.size() != 6)
        return -1;
    const int reason = nodeKey.back().digitValue();
    return reason >= 0 && reason <= 3 ? reason : -1;
}
} // namespace

// From the toolbar an active divert is switched off at once, and an inactive one opens the editor.
// A call from elsewhere opens the editor whatever the state.
void frmMain::EditTrasf(bool fromToolbar)
{
    QTreeWidgetItem *row = List1->currentItem();
    const int reason = CurrentView == ViewTrasferimenti ? reasonOf(keyOf(D25Tree->currentItem())) : -1;
    if (!Connected || !DivertsLoaded || !row || reason < 0)
        return;
    // The position serves as the class slot because the page adds its rows in slot order and
    // leaves them unsorted.
    const int slot = List1->indexOfTopLevelItem(row);
    if (slot < 0 || slot > 2)
        return;
    const bool active = row->text(1) == Txt(CallsUi::YesKey);
    if (fromToolbar && active) {
        if (!Modulo1::SetCallDivert(reason, Modulo1::DivertDisable, slot, QString(), 0))
            Modulo1::TellDivertNotSet();
    } else {
        // The main window takes no input while the editor is open. The editor is a window of its
        // own, so disabling its parent does not disable it; the parent must be enabled again
        // before it can be activated.
        setEnabled(false);
        auto *editor = new frmTrasf(this);
        // The second value is the state the editor starts with: from the toolbar it is on even
        // though the row says "No", otherwise it is the row's own. The number is the text shown in
        // the row, as the name lookup returned it.
        editor->Setup(reason, slot, {row->text(2), active || fromToolbar, reason == 2 ? row->text(3) : QString()});
        editor->ShowModal();
        setEnabled(true);
        activateWindow();
    }
    ShowTrasferimenti(reason);
}

// Erases the divert of the selected row, whether it is on or off, with a different command from
// the one EditTrasf sends to switch it off.
void frmMain::DelTrasf()
{
    QTreeWidgetItem *row = List1->currentItem();
    const int reason = CurrentView == ViewTrasferimenti ? reasonOf(keyOf(D25Tree->currentItem())) : -1;
    if (!Connected || !DivertsLoaded || !row || reason < 0)
        return;
    // The slot is the last character of the row's key, so "k2" gives 2.
    const int slot = row->data(0, RowKeyRole).toString().right(1).toInt();
    if (Modulo1::SetCallDivert(reason, Modulo1::DivertErase, slot, QString(), 0))
        Modulo1::PlaySoundFile(Sound::OkWav);
    else
        Modulo1::TellDivertNotSet();
    ShowTrasferimenti(reason);
}
