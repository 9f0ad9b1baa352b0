// The main window's address-book page (ShowRubricaIndirizzi): every contact
// or one caller group's, with one indented row per further number, the
// counts against 500, the page's toolbar buttons and menus, the row
// selected again and the contact detail pane.
#include "shell/ui/frm_main.h"

#include "addressbook/address_book.h"
#include "addressbook/address_book_page.h"
#include "addressbook/slot_transfer.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "phonebook/ui/phonebook_list.h"
#include "shell/main_layout.h"
#include "shell/selected_entry.h"
#include "shell/ui/column_fit.h"
#include "shell/ui/page_list.h"
#include "shell/view_code.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTreeWidget>

#include <algorithm>

namespace {

QList<PhonebookList::Column> pageColumns()
{
    QList<PhonebookList::Column> columns = {{"kNome", 6, AddressBookPage::NameColumnWidth},
                                            {"kNum", 7, AddressBookPage::NumberColumnWidth},
                                            {"kPos", 99, AddressBookPage::PositionColumnWidth},
                                            {"kArr", 0, 0}};
    for (int c = 1; c <= 3; ++c)
        if (AppSettings.riColW[c] >= 1)
            columns[c - 1].widthTwips = AppSettings.riColW[c];
    return columns;
}

} // namespace

void frmMain::ShowRubricaIndirizzi(bool detailOnly, int group)
{
    // 1. View and pane.
    const bool withPane = toolbarButton(ToolbarKey::pDetRI)->isChecked();
    CurrentView = withPane ? ViewDettagliRI : ViewRubricaIndirizzi;
    frameRI->setVisible(withPane);

    // 2. The pane alone.
    if (detailOnly) {
        Form_Resize();
        runCommand(Shell::command(Command::ShowDettagliRI));
        if (QTreeWidgetItem *row = currentRow())
            List1->scrollToItem(row);
        return;
    }

    // 3. Page reset and the page's buttons, all off for now.
    HideButtons();
    Form_Resize();
    for (int i : {ToolbarKey::pAggiorna, ToolbarKey::pApriRubrica, ToolbarKey::pSalvaRubrica, ToolbarKey::pNuovo,
                  ToolbarKey::pModifica, ToolbarKey::pElimina, ToolbarKey::pStampaRub, ToolbarKey::pInviaSMS,
                  ToolbarKey::pChiama, ToolbarKey::pDetRI}) {
        toolbarButton(i)->setVisible(true);
        toolbarButton(i)->setEnabled(i == ToolbarKey::pApriRubrica);
    }
    const QString which = QStringLiteral(" (") + Txt(131) + u')';
    toolbarButton(ToolbarKey::pApriRubrica)->setToolTip(Txt(601) + which);
    toolbarButton(ToolbarKey::pSalvaRubrica)->setToolTip(Txt(602) + which);
    for (int i = 0; i <= 3; ++i)
        menuItem(QStringLiteral("popRMove"), i)->setVisible(false);
    menuItem(QStringLiteral("popRS2"))->setVisible(false);

    // 4. The list, kept in name order.
    List1->setVisible(true);
    PhonebookList::setColumns(List1, pageColumns());
    setListSorting(true, Shell::ListSort{0, 0});

    // 5. Without a phone (or with a silent one) only a table in memory is
    // listed; with one, the
    // book is read the first time (not while another exchange holds the
    // link), and the automatic copy written after a complete read.
    // A silent phone is as none until the user refreshes the page.
    // Unavailable, the detail pane shows no contact either.
    const auto unavailable = [this] {
        PhonebookList::addUnavailableRow(List1);
        sbarPanel(5)->clear();
        clearContactPane();
        toolbarButton(ToolbarKey::pAggiorna)->setEnabled(Connected);
    };
    if (!pageReachesPhone()) {
        if (!AddressBookLoaded && !AddressBookFromFile)
            return unavailable();
    } else if (!AddressBookLoaded && LinkIdle) {
        Modulo1::ReadAddressBook();
        AddressBookPage::SaveAutomaticCopy(AppSettings.AutoSaveRub == 1);
    }
    // A read that brought nothing (a silent phone, Cancel) is no empty
    // book: unavailable, as on the other pages, and the user can ask for
    // the read again.
    if (!AddressBookLoaded && !AddressBookFromFile
        && std::none_of(AddressBook.cbegin(), AddressBook.cend(), [](const AddressBookEntry &c) { return c.Pos >= 0; }))
        return unavailable();

    // 6. The page's node.
    Espandi(AddressBookPage::nodeKeyOf(group));

    // 7. The rows, each contact's under its own; those of a contact the
    // phone does not hold in italics.
    const AddressBookPage::Rows page = AddressBookPage::build(group, Modulo1::UsesIrMC());
    List1->setUpdatesEnabled(false);
    QStringList ownTexts;
    int rank = 0;
    for (const AddressBookPage::Row &r : page.rows) {
        const QStringList texts{r.name, r.number, r.position, QString::number(r.index)};
        if (r.indent == 0) {
            ownTexts = texts;
            rank = 0;
        }
        auto *item = new PageList::ItemRow(texts, ownTexts, r.index, rank++);
        if (!r.onPhone)
            PageList::showAsNotOnPhone(item, List1);
        item->setIcon(0, PageList::picture(r.image));
        item->setData(0, AddressBookPage::ImageRole, r.image);
        item->setData(0, PhonebookList::MemoryRole, -1);
        item->setData(0, PhonebookList::ContactRole, r.index);
        item->setData(0, AddressBookPage::OwnRowRole, r.indent == 0);
        List1->addTopLevelItem(item);
        if (r.indent > 0) {
            item->setSelected(true);
            for (int level = 0; level < r.indent; ++level)
                IndentaItem(List1, 0);
            item->setSelected(false);
        }
    }
    setListSorting(true, Shell::ListSort{0, 0});
    // The name column shows the indented further-number rows whole, as far
    // as the other columns leave room.
    ColumnFit::fit(List1);
    List1->setUpdatesEnabled(true);

    // 8. Counts.
    toolbarButton(ToolbarKey::pAggiorna)->setEnabled(true);
    toolbarButton(ToolbarKey::pNuovo)->setEnabled(true);
    menuItem(QStringLiteral("mnuRubInvia"))->setEnabled(Connected);
    menuItem(QStringLiteral("mnuRubNuovo"))->setEnabled(true);
    sbarPanel(5)->setText(AddressBookPage::statusText(page));
    placeStatusBarItems();
    PBarMain->setRange(0, AddressBookCapacity);

    // 9. The row selected again, and the detail pane.
    if (page.contacts + page.notOnPhone == 0) {
        if (frameRI->isVisible())
            clearContactPane();
        PBarMain->setValue(0);
    } else {
        for (const char *name : {"mnuRubEdit", "mnuRubCanc", "mnuRubStampa"})
            menuItem(QString::fromLatin1(name))->setEnabled(true);
        for (int i : {ToolbarKey::pSalvaRubrica, ToolbarKey::pModifica, ToolbarKey::pElimina, ToolbarKey::pStampaRub,
                      ToolbarKey::pInviaSMS, ToolbarKey::pChiama, ToolbarKey::pDetRI})
            toolbarButton(i)->setEnabled(true);
        List1->clearSelection();
        const int wanted = SelectedEntryIndex < 1 ? 1 : SelectedEntryIndex;
        if (QTreeWidgetItem *row = List1->topLevelItem(wanted - 1)) {
            List1->setCurrentItem(row);
            row->setSelected(true);
            List1->scrollToItem(row);
        }
        runCommand(Shell::command(Command::ShowDettagliRI));
        PBarMain->setValue(qMin(page.contacts, AddressBookCapacity));
    }

    // 10. Menus.
    PBarMain->setVisible(true);
    for (const char *name : {"mnuRubVis", "mnuRubSalvaF", "mnuRubIE", "mnuRubSync"})
        menuItem(QString::fromLatin1(name))->setEnabled(true);
    menuItem(QStringLiteral("mnuRubNorm"), 0)->setEnabled(true);
    menuItem(QStringLiteral("mnuRubNorm"), 1)->setEnabled(true);
    menuItem(QStringLiteral("popRMove"), 2)->setVisible(true);
    menuItem(QStringLiteral("popRS2"))->setVisible(true);
    menuItem(QStringLiteral("popRMove"), 3)->setVisible(Modulo1::HasPhonePhonebook());
    menuItem(QStringLiteral("popRCambiaGrp"))->setVisible(Modulo1::UsesIrMC());
    menuItem(QStringLiteral("popRS3"))->setVisible(Modulo1::UsesIrMC());
    List1->viewport()->update();
}
