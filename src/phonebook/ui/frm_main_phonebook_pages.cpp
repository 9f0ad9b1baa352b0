// The main window's phonebook pages: one memory, the VIP book or a caller
// group (ShowRubrica), every phonebook with the address book
// (ShowRubricaCompleta), and the list services they and the address-book
// page use: the row of a location, the location of a name, a row's indent,
// the group captions of the tree and the change-group submenu.
#include "shell/ui/frm_main.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/operation_chain.h"
#include "link/operation_stops.h"
#include "phonebook/caller_group_names.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_page_rows.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/phonebook_list.h"
#include "platform/app_paths.h"
#include "platform/vb.h"
#include "shell/selected_entry.h"
#include "shell/view_code.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The automatic copy that the pages write after reading, when the user's
// option asks for it.
const QString AutoSaveCopy = QStringLiteral("Kalo.rub");

void writeAutoSaveCopy()
{
    if (AppSettings.AutoSaveRub == 1 && PhonebookHooks::SavePhonebookFile)
        PhonebookHooks::SavePhonebookFile(AppPaths::programFile(AutoSaveCopy), 0);
}

QList<ContactNumbers> addressBookContacts()
{
    return PhonebookHooks::AddressBookNumbers ? PhonebookHooks::AddressBookNumbers() : QList<ContactNumbers>();
}

bool addressBookLoaded()
{
    return PhonebookHooks::AddressBookLoaded && PhonebookHooks::AddressBookLoaded();
}

// The progress bar shows `value` of `maximum`; a maximum of 0 (a memory
// never sized) leaves a still, empty bar rather than a busy one.
void setMeter(QProgressBar *bar, int maximum, int value)
{
    bar->setRange(0, qMax(1, maximum));
    bar->setValue(qBound(0, value, qMax(1, maximum)));
}

} // namespace

// --- Pages -------------------------------------------------------------------

void frmMain::ShowRubrica(int view)
{
    // 1. The VIP book is group 1's page.
    if (view == MemoryVipView)
        view = Modulo1::CallerGroupCode(1);
    const bool groupPage = PhonebookPages::isGroupView(view);

    // 2. The page protocol.
    CurrentView = ViewRubrica;
    Form_Resize();
    HideButtons();

    // 3 to 5. The page's commands, off until it has rows.
    resetPhonebookPageCommands(view);

    // 6. The list and its columns, in name order (the row selected so far
    // is remembered by its place, for step 13).
    const int before = currentRowIndex();
    List1->setVisible(true);
    PhonebookList::setColumns(List1, groupPage ? PhonebookList::groupPageColumns() : PhonebookList::memoryPageColumns());

    // 7, 8. Read the phone when the page's memory never was.
    const int memory = PhonebookPages::pageMemory(view);
    if (!readPhonebookPageMemory(memory)) {
        PhonebookList::addUnavailableRow(List1);
        // No count for a memory not read (not another page's), and,
        // connected, the user can ask for the read.
        sbarPanel(5)->clear();
        toolbarButton(ToolbarKey::pAggiorna)->setEnabled(Connected);
        return;
    }

    // 9, 10. The rows.
    const QList<PhonebookPageRow> rows = groupPage ? PhonebookPages::groupRows(view, addressBookContacts())
                                                   : PhonebookPages::memoryRows(memory);
    fillPhonebookList(rows);

    // 11. Count and meter.
    showPhonebookPageCount(groupPage ? -1 : memory, int(rows.size()));

    // 12. New entries.
    toolbarButton(ToolbarKey::pAggiorna)->setEnabled(true);
    toolbarButton(ToolbarKey::pNuovo)->setEnabled(true);
    menuItem(QStringLiteral("mnuRubInvia"))->setEnabled(Connected);
    menuItem(QStringLiteral("mnuRubNuovo"))->setEnabled(true);

    // 13. Commands on rows, and the row selected again.
    if (List1->topLevelItemCount() >= 1)
        enablePhonebookRowCommands(view, before);
    else
        setMeter(PBarMain, PBarMain->maximum(), 0);

    // 14 to 16. The phonebook menus.
    showPhonebookPageMenus(view);
    List1->viewport()->update();
}

void frmMain::resetPhonebookPageCommands(int view)
{
    // 3. Toolbar: refresh, the entry commands, print, SMS and call, all off.
    toolbarButton(ToolbarKey::pAggiorna)->setEnabled(false);
    toolbarButton(ToolbarKey::pAggiorna)->setVisible(true);
    for (int i = ToolbarKey::pNuovo; i <= ToolbarKey::pInviaSMS; ++i) {
        QAction *button = toolbarButton(i);
        button->setEnabled(false);
        if (!button->isSeparator())
            button->setVisible(true);
    }
    toolbarButton(ToolbarKey::pChiama)->setEnabled(false);
    toolbarButton(ToolbarKey::pChiama)->setVisible(true);

    // 4. The copy and move items of the list's context menu.
    for (int i = 0; i <= 3; ++i)
        menuItem(QStringLiteral("popRMove"), i)->setVisible(false);
    menuItem(QStringLiteral("popRS2"))->setVisible(false);

    // 5. Opening and saving a phonebook file, on the SIM and phone pages.
    QAction *open = toolbarButton(ToolbarKey::pApriRubrica);
    QAction *save = toolbarButton(ToolbarKey::pSalvaRubrica);
    if (view == MemorySim || view == MemoryPhone) {
        const QString which = QStringLiteral(" (") + Txt(36 + view) + u')';
        open->setEnabled(true);
        open->setVisible(true);
        open->setToolTip(Txt(601) + which);
        save->setEnabled(false);
        save->setVisible(true);
        save->setToolTip(Txt(602) + which);
    } else {
        open->setToolTip(Txt(601));
        save->setToolTip(Txt(602));
    }
}

bool frmMain::readPhonebookPageMemory(int memory)
{
    const bool pageLoaded = IsPbMemory(memory) && PbLoaded[memory];
    if (!Connected)
        return pageLoaded;
    // A silent phone is not read again on the page's own account (the
    // page rule, pageReachesPhone): the page shows it unread until the user
    // refreshes it. A phone that was only slow (its probe answered) is
    // read as ever.
    if (!pageLoaded && !pageReachesPhone())
        return false;
    if (!pageLoaded && LinkIdle) {
        // A read cancelled or cut short, or one that met silence, ends the
        // reading of the others too.
        OperationStop::Chain reads;
        for (int m = 0; m < PbMemoryCount; ++m)
            if (!reads.run([m] { return Modulo1::ReadPhonebookMemory(m); }) || !pageReachesPhone())
                break;
        writeAutoSaveCopy();
        // A read that brought nothing of the memory is no empty memory: it
        // shows unavailable, as the user was told; what arrived is shown.
        return PbLoaded[memory] || Modulo1::UsedLocationCount(memory) > 0;
    }
    return true;
}

void frmMain::fillPhonebookList(const QList<PhonebookPageRow> &rows)
{
    List1->setUpdatesEnabled(false);
    for (const PhonebookPageRow &row : rows)
        PhonebookList::addRow(List1, row);
    setListSorting(true, Shell::ListSort{0, 0});
    List1->setUpdatesEnabled(true);
}

void frmMain::showPhonebookPageCount(int memory, int count)
{
    if (IsPbMemory(memory)) {
        PbUsed[memory] = qint16(count);
        sbarPanel(5)->setText(QStringLiteral("%1/%2").arg(PbUsed[memory]).arg(PbCapacity[memory]));
        setMeter(PBarMain, PbCapacity[memory], PbUsed[memory]);
    } else {
        sbarPanel(5)->setText(QString::number(count));
        setMeter(PBarMain, PBarMain->maximum(), 0);
    }
    placeStatusBarItems();
    PBarMain->setVisible(true);
}

void frmMain::enablePhonebookRowCommands(int view, int before)
{
    for (const char *name : {"mnuRubEdit", "mnuRubCanc", "mnuRubStampa"})
        menuItem(QString::fromLatin1(name))->setEnabled(true);
    for (int i : {ToolbarKey::pModifica, ToolbarKey::pElimina, ToolbarKey::pStampaRub, ToolbarKey::pInviaSMS,
                  ToolbarKey::pChiama})
        toolbarButton(i)->setEnabled(true);
    if (view == MemorySim || view == MemoryPhone)
        toolbarButton(ToolbarKey::pSalvaRubrica)->setEnabled(true);
    List1->clearSelection();
    int index = SelectedEntryIndex == 0 ? 1 : IndexDi(SelectedEntryIndex);
    // No row shows that location: the row that was selected before (by its
    // place in the list), else the first.
    if (index == 0)
        index = before >= 1 && before <= List1->topLevelItemCount() ? before : 1;
    QTreeWidgetItem *selected = List1->topLevelItem(index - 1);
    List1->setCurrentItem(selected);
    selected->setSelected(true);
    List1->scrollToItem(selected);
}

void frmMain::showPhonebookPageMenus(int view)
{
    // 14. The phonebook menus.
    for (const char *name : {"mnuRubVis", "mnuRubSalvaF", "mnuRubIE", "mnuRubSync"})
        menuItem(QString::fromLatin1(name))->setEnabled(true);
    menuItem(QStringLiteral("mnuRubNorm"), 0)->setEnabled(true);
    menuItem(QStringLiteral("mnuRubNorm"), 1)->setEnabled(true);

    // 15. Copy and move between the SIM, the phone and the address book.
    if (view == MemorySim || view == MemoryPhone) {
        QAction *toOther = menuItem(QStringLiteral("popRMove"), 0);
        toOther->setText(Txt(791) + PbMemoryNames.value(view == MemorySim ? MemoryPhone : MemorySim));
        toOther->setVisible(view == MemoryPhone || Modulo1::HasPhonePhonebook());
        if (Modulo1::HasAddressBook())
            menuItem(QStringLiteral("popRMove"), 1)->setVisible(true);
        menuItem(QStringLiteral("popRS2"))->setVisible(true);
    }

    // 16. No group change on these pages.
    menuItem(QStringLiteral("popRCambiaGrp"))->setVisible(false);
    menuItem(QStringLiteral("popRS3"))->setVisible(false);
}

void frmMain::ShowRubricaCompleta()
{
    // 1. The page protocol.
    CurrentView = ViewInfo;
    Form_Resize();
    HideButtons();

    // 2, 3. Toolbar: refresh, open, save, send; print, SMS and call.
    QAction *open = toolbarButton(ToolbarKey::pApriRubrica);
    open->setToolTip(Txt(103));
    toolbarButton(ToolbarKey::pSalvaRubrica)->setToolTip(Txt(104));
    for (int i : {ToolbarKey::pAggiorna, ToolbarKey::pApriRubrica, ToolbarKey::pSalvaRubrica,
                  ToolbarKey::pInviaRub, ToolbarKey::pStampaRub, ToolbarKey::pInviaSMS, ToolbarKey::pChiama}) {
        toolbarButton(i)->setEnabled(false);
        toolbarButton(i)->setVisible(true);
    }

    // 4. The list.
    List1->setVisible(true);
    PhonebookList::setColumns(List1, PhonebookList::mergedPageColumns());

    // 5. Read what was not read yet, one memory at a time while the link
    // stays idle (a silent phone only on the user's Refresh, as every page).
    const bool reading = pageMayRead();
    if (reading) {
        OperationStop::Chain reads;
        for (int m = 0; m < PbMemoryCount && !reads.stopped(); ++m)
            if (!PbLoaded[m] && pageMayRead())
                reads.run([m] { return Modulo1::ReadPhonebookMemory(m); });
        if (Modulo1::HasAddressBook() && !addressBookLoaded() && PhonebookHooks::ReadAddressBook && pageMayRead())
            reads.run(PhonebookHooks::ReadAddressBook);
        writeAutoSaveCopy();
    }

    // 7. The rows of every memory read (what arrived of one whose read
    // stopped short among them) and of the address book, by name. The
    // address book's are those it lists: loaded, or held to be read again
    // (what it held stays listed until a read replaces it).
    const bool withContacts = Modulo1::HasAddressBook();
    const QList<PhonebookPageRow> rows = PhonebookPages::mergedRows(
        withContacts ? addressBookContacts() : QList<ContactNumbers>(), withContacts, Modulo1::UsesIrMC(),
        Modulo1::HasMemoryCard());

    // 6. Nothing to show: no memory read, and nothing held of one (what a
    // memory to be read again holds stays listed until a read replaces
    // it). Connected, the user can ask for the read.
    const bool anyLoaded = std::any_of(PbLoaded.cbegin(), PbLoaded.cbegin() + PbMemoryCount, [](bool b) { return b; });
    if (!anyLoaded && rows.isEmpty()) {
        PhonebookList::addUnavailableRow(List1);
        open->setEnabled(true);
        toolbarButton(ToolbarKey::pAggiorna)->setEnabled(Connected);
        return;
    }
    fillPhonebookList(rows);

    // 8. The node of the page.
    Espandi(QStringLiteral("RUB"));

    // 9. The count.
    sbarPanel(5)->setText(QString::number(rows.size()) + Txt(105));

    // 10, 11. Commands.
    for (int i : {ToolbarKey::pAggiorna, ToolbarKey::pApriRubrica, ToolbarKey::pSalvaRubrica, ToolbarKey::pStampaRub,
                  ToolbarKey::pInviaSMS, ToolbarKey::pChiama})
        toolbarButton(i)->setEnabled(true);
    if (Connected) {
        menuItem(QStringLiteral("mnuRubInvia"))->setEnabled(true);
        toolbarButton(ToolbarKey::pInviaRub)->setEnabled(true);
    }
    for (const char *name : {"mnuRubVis", "mnuRubStampa", "mnuRubSalvaF", "mnuRubIE", "mnuRubSync"})
        menuItem(QString::fromLatin1(name))->setEnabled(true);
    menuItem(QStringLiteral("mnuRubNorm"), 0)->setEnabled(true);
    menuItem(QStringLiteral("mnuRubNorm"), 1)->setEnabled(true);

    // 12. The first row.
    if (QTreeWidgetItem *first = List1->topLevelItem(0)) {
        List1->clearSelection();
        List1->setCurrentItem(first);
        first->setSelected(true);
    }

    // 13.
    List1->viewport()->update();
}

// --- List services -------------------------------------------------------------

bool frmMain::IndentaItem(QTreeWidget *list, int)
{
    if (!list)
        return false;
    QTreeWidgetItem *first = nullptr;
    for (int i = 0; i < list->topLevelItemCount() && !first; ++i)
        if (list->topLevelItem(i)->isSelected())
            first = list->topLevelItem(i);
    if (!first)
        return false;
    if (!qobject_cast<PhonebookList::IndentDelegate *>(list->itemDelegateForColumn(0)))
        list->setItemDelegateForColumn(0, new PhonebookList::IndentDelegate(list));
    first->setData(0, PhonebookList::IndentRole, first->data(0, PhonebookList::IndentRole).toInt() + 1);
    return true;
}

int frmMain::IndexDi(int location) const
{
    int column = PhonebookList::columnOfKey(List1, QStringLiteral("kPos"));
    if (column == 0)
        column = PhonebookList::columnOfKey(List1, QStringLiteral("kMem")) ? 4 : 3;
    // A phonebook entry at that location before an address-book contact
    // that happens to have the same position.
    int contactRow = 0;
    for (int i = 0; i < List1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = List1->topLevelItem(i);
        if (vb::ValInt(row->text(column - 1)) != location)
            continue;
        if (!PhonebookList::entryOf(row).isContact())
            return i + 1;
        if (contactRow == 0)
            contactRow = i + 1;
    }
    return contactRow;
}

int frmMain::memoria(int memory, const QString &name) const
{
    if (memory < 0 || memory >= PbMemoryCount)
        return 0;
    const int last = Modulo1::PbLastLocation(memory);
    for (int location = 1; location <= last; ++location)
        if (Phonebooks[memory][location].Nome == name)
            return location;
    return 0;
}

void frmMain::AggiornaGruppi()
{
    auto rename = [this](const QString &prefix, int first, int last) {
        for (int g = first; g <= last; ++g)
            if (QTreeWidgetItem *node = nodeOf(prefix + QString::number(g)))
                node->setText(0, Modulo1::CallerGroupName(g));
    };
    if (Modulo1::PhonebookHasGroups()) {
        rename(QStringLiteral("RUB_GRP"), 1, 4);
        if (Modulo1::PhonebookGroupField())
            rename(QStringLiteral("RUB_GRP"), 5, 8);
    }
    if (Modulo1::UsesIrMC())
        rename(QStringLiteral("RUBMMC_GRP"), 1, 8);
}

void frmMain::GeneraMenuCambioGruppo()
{
    QMenu *groups = menu(QStringLiteral("popRCambiaGrp"));
    for (int g = 0; g < 9; ++g) {
        QAction *item = menuItem(QStringLiteral("popRGrp"), g);
        if (!item && groups) {
            item = groups->addAction(QString());
            const QString name = QStringLiteral("popRGrp(%1)").arg(g);
            item->setObjectName(name);
            actions_.insert(name, item);
            onUserCommand(item, [this, g] { popRGrp_Click(g); });
        }
        if (item)
            item->setText(Modulo1::CallerGroupName(g));
    }
}
