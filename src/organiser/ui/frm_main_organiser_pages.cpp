// The main window's organiser pages on the x55 and x65 phones: the
// summary with the number of appointments, tasks and notes (ShowOrgInfo)
// and the list of one kind (ShowOrg), with its dates, pictures and
// category marks, sorted by its hidden date key, latest first.
#include "shell/ui/frm_main.h"

#include "core/string_table.h"
#include "link/link_state.h"
#include "organiser/irmc_organiser_store.h"
#include "organiser/organiser_items.h"
#include "organiser/organiser_page_rows.h"
#include "organiser/ui/organiser_list.h"
#include "shell/ui/page_list.h"
#include "shell/view_code.h"

#include <QAction>
#include <QLabel>
#include <QTreeWidget>

// The organiser read over IrMC, when the page may read the phone and the
// organiser was not read yet. The OBEX side installs the read; the count it
// returns is not used.
void frmMain::readOrganiserIfDue()
{
    if (!OrganiserLoaded && pageMayRead() && OrganiserHooks::ReadOrganiser)
        OrganiserHooks::ReadOrganiser();
}

void frmMain::ShowOrgInfo()
{
    // 1, 2. The page protocol; refresh shown, off.
    CurrentView = ViewOrgInfo;
    Form_Resize();
    HideButtons();
    toolbarButton(ToolbarKey::pAggiorna)->setVisible(true);
    toolbarButton(ToolbarKey::pAggiorna)->setEnabled(false);

    // 3, 4. The main list as label and value rows; the tree.
    PageList::prepareKeyValueList(List1, 2.0);
    setListSorting(false, listSort());
    Espandi(QStringLiteral("ORG"));

    // 5. Read, or say that nothing is there.
    readOrganiserIfDue();
    if (!pageReachesPhone() && !OrganiserLoaded) {
        auto *row = new QTreeWidgetItem(List1, {Txt(81)});
        row->setIcon(0, PageList::picture(OrganiserPages::UnavailablePicture));
        toolbarButton(ToolbarKey::pAggiorna)->setEnabled(Connected);
        return;
    }

    // 6, 7. The three counts.
    for (const OrganiserPages::SummaryRow &r : OrganiserPages::summaryRows()) {
        auto *row = new QTreeWidgetItem(List1, {r.label, r.count});
        row->setIcon(0, PageList::picture(r.picture));
        row->setData(0, RowKeyRole, r.kind);
    }
    toolbarButton(ToolbarKey::pAggiorna)->setEnabled(true);
    sbarPanel(5)->clear();
    placeStatusBarItems();
}

void frmMain::ShowOrg(const QString &kind)
{
    // 1 to 5. The page, sorted by its hidden date key, latest first; opening
    // and saving name the kind.
    beginListPromPage(ViewOrg, OrganiserPages::nodeOfKind(kind),
                      QStringLiteral(" (") + OrganiserPages::kindName(kind) + u')', OrganiserList::itemColumns(),
                      Shell::ListSort{OrganiserList::SortColumn - 1, 1});

    // 6. Read, or say that nothing is there.
    if (!readListPromSource([this] { readOrganiserIfDue(); }))
        return;

    // 7 to 10. The rows and the commands that apply.
    if (showListPromRows(OrganiserPages::itemRows(kind))) {
        menuItem(QStringLiteral("mnuCEdit"))->setEnabled(true);
        menuItem(QStringLiteral("mnuCDel"))->setEnabled(true);
    }

    // 11. On this page only the toolbar saves, sends and prints.
    for (const char *name : {"mnuCAtt", "mnuCSalva", "mnuCInvia", "mnuCStampa"})
        menuItem(QString::fromLatin1(name))->setEnabled(false);

    // 12, 13. The count.
    endListPromPage(OrganiserPages::itemStatusText(kind, ListProm->topLevelItemCount()));
}
