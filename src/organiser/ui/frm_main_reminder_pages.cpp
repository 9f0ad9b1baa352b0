// The main window's reminder list (ShowCalendario) and the events of the
// list ListProm, which serve the reminder list of the reminder models and
// the organiser lists of the organiser models: click and keys move the
// calendar window to the selected item's start, a double click edits the
// item, Insert and Delete add and delete, the right button opens the
// reminder menu, and a header click sorts (the date column by its hidden
// stamp column).
#include "shell/ui/frm_main.h"

#include "core/app_settings.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "organiser/organiser_items.h"
#include "organiser/organiser_page_rows.h"
#include "organiser/reminder_slots.h"
#include "organiser/ui/frm_cal.h"
#include "organiser/ui/organiser_list.h"
#include "shell/list_rules.h"
#include "shell/ui/column_fit.h"
#include "shell/ui/page_list.h"
#include "shell/ui/forms.h"
#include "shell/user_commands.h"
#include "shell/view_code.h"
#include "shell/virtual_keys.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {

// The list's mouse and key events as its handlers take them. The list
// takes a click first, so the handlers see the selection it leaves.
class ListPromEvents : public QObject
{
public:
    explicit ListPromEvents(frmMain *window) : QObject(window), w(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == w->ListProm->viewport() && !forwarding
            && (type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick)) {
            auto *me = static_cast<QMouseEvent *>(event);
            forwarding = true;
            QCoreApplication::sendEvent(watched, event);
            forwarding = false;
            const UserCommands::Scope command;
            if (type == QEvent::MouseButtonDblClick) {
                w->ListProm_DblClick();
            } else {
                const int button = VirtualKeys::buttonCode(me->button());
                if (button == 1)
                    w->ListProm_Click();
                const QPoint p = me->position().toPoint();
                w->ListProm_MouseUp(button, VirtualKeys::shiftBitsOf(me->modifiers()), p.x(), p.y());
            }
            return true;
        }
        if (watched == w->ListProm && type == QEvent::KeyRelease) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (!ke->isAutoRepeat()) {
                const UserCommands::Scope command;
                w->ListProm_KeyUp(VirtualKeys::fromQtKey(ke->key()), VirtualKeys::shiftBitsOf(ke->modifiers()));
            }
        }
        return false;
    }

private:
    frmMain *w;
    bool forwarding = false;
};

bool hasText(QTreeWidgetItem *row, int column)
{
    return row && !row->text(column - 1).isEmpty();
}

} // namespace

void frmMain::setUpOrganiser()
{
    auto *events = new ListPromEvents(this);
    ListProm->installEventFilter(events);
    ListProm->viewport()->installEventFilter(events);
    // The pages sort the list themselves: a header click goes to its handler.
    ListProm->setSortingEnabled(false);
    ListProm->header()->setSectionsClickable(true);
    ListProm->header()->setSortIndicatorShown(true);
    onUserCommand(ListProm->header(), [this](int logical) { ListProm_ColumnClick(logical + 1); });
}

void frmMain::applyListPromSort()
{
    const Qt::SortOrder order = ListPromSort.order == 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    ListProm->sortItems(ListPromSort.key, order);
    // The hidden stamp column sorts for the date column, which shows the mark.
    int shown = ListPromSort.key;
    if (shown == OrganiserList::SortColumn - 1)
        shown = OrganiserList::DateColumn - 1;
    ListProm->header()->setSortIndicator(shown, order);
}

// --- The pages of ListProm ------------------------------------------------------

void frmMain::beginListPromPage(quint8 view, const QString &node, const QString &fileTipSuffix,
                                const QList<PageList::Column> &columns, const Shell::ListSort &sort)
{
    // The page protocol; the calendar window stays.
    List1->setVisible(false);
    CurrentView = view;
    Form_Resize();
    HideButtons();

    // Refresh and the organiser buttons, all off but opening a file.
    toolbarButton(ToolbarKey::pAggiorna)->setVisible(true);
    toolbarButton(ToolbarKey::pAggiorna)->setEnabled(false);
    for (int i = ToolbarKey::pNuovoProm; i <= ToolbarKey::pStampaProm; ++i) {
        toolbarButton(i)->setVisible(true);
        toolbarButton(i)->setEnabled(false);
    }
    toolbarButton(ToolbarKey::pApriProm)->setEnabled(true);
    toolbarButton(ToolbarKey::pApriProm)->setToolTip(Txt(623) + fileTipSuffix);
    toolbarButton(ToolbarKey::pSalvaProm)->setToolTip(Txt(624) + fileTipSuffix);

    // The list, the tree and the panel.
    ListProm->setVisible(true);
    PageList::setColumns(ListProm, columns);
    ListPromSort = sort;
    Espandi(node);
    frameCal->setVisible(true);
}

bool frmMain::readListPromSource(const std::function<void()> &read)
{
    // Without a phone, or with a silent one until the user refreshes the
    // page, an organiser not read is unavailable.
    if (pageReachesPhone()) {
        if (!OrganiserLoaded && LinkIdle) {
            read();
            frameCal->setEnabled(true);
        }
    } else if (!OrganiserLoaded && OrganiserItems.at(0).Testo.isEmpty()) {
        OrganiserList::addUnavailableRow(ListProm);
        toolbarButton(ToolbarKey::pAggiorna)->setEnabled(Connected);
        return false;
    }
    return true;
}

QTreeWidgetItem *frmMain::showListPromRows(const QList<OrganiserPages::ListRow> &rows)
{
    ListProm->setUpdatesEnabled(false);
    for (const OrganiserPages::ListRow &row : rows)
        OrganiserList::addRow(ListProm, row);
    applyListPromSort();
    ColumnFit::fit(ListProm);
    ListProm->setUpdatesEnabled(true);

    // The commands for any row; a row's own follow on the first one.
    menuItem(QStringLiteral("mnuCNuovo"))->setEnabled(true);
    QTreeWidgetItem *first = ListProm->topLevelItem(0);
    if (first) {
        frameCal->setEnabled(true);
        ListProm->clearSelection();
        ListProm->setCurrentItem(first);
        first->setSelected(true);
        for (int i : {ToolbarKey::pModificaProm, ToolbarKey::pEliminaProm, ToolbarKey::pStampaProm,
                      ToolbarKey::pSalvaProm})
            toolbarButton(i)->setEnabled(true);
        if (Connected)
            toolbarButton(ToolbarKey::pInviaProm)->setEnabled(true);
    }
    toolbarButton(ToolbarKey::pNuovoProm)->setEnabled(true);
    toolbarButton(ToolbarKey::pAggiorna)->setEnabled(true);
    return first;
}

void frmMain::endListPromPage(const QString &statusText)
{
    sbarPanel(5)->setText(statusText);
    placeStatusBarItems();
    ListProm->viewport()->update();
}

// --- The reminder list -----------------------------------------------------------

void frmMain::ShowCalendario()
{
    // 1 to 4. The page, sorted by the first column in the order the user left.
    beginListPromPage(ViewCalendario, QStringLiteral("CAL"), QString(), OrganiserList::reminderColumns(),
                      Shell::ListSort{0, ListPromSort.order});

    // 5. Read the phone when its reminders were not read yet.
    if (!readListPromSource([] { Modulo1::ReadReminders(); }))
        return;

    // 6 to 9. The rows and the commands that apply.
    if (QTreeWidgetItem *first = showListPromRows(OrganiserPages::reminderRows())) {
        for (const char *name : {"mnuCAtt", "mnuCEdit", "mnuCDel", "mnuCSalva"})
            menuItem(QString::fromLatin1(name))->setEnabled(true);
        if (Connected) {
            menuItem(QStringLiteral("mnuCInvia"))->setEnabled(true);
            menuItem(QStringLiteral("mnuCStampa"))->setEnabled(true);
        }
        setAlarmCaptions(first);
    }

    // 10, 11. The count.
    endListPromPage(OrganiserPages::reminderStatusText(ListProm->topLevelItemCount()));
}

// --- The list's events ---------------------------------------------------------------

void frmMain::setAlarmCaptions(QTreeWidgetItem *row)
{
    const int index = OrganiserList::indexOf(row);
    if (index < 0)
        return;
    const bool on = OrganiserItems.at(index).Allarme.isSet();
    menuItem(QStringLiteral("popPAtt"))->setText(Txt(on ? 794 : 793));
    menuItem(QStringLiteral("mnuCAtt"))->setText(Txt(on ? 796 : 795));
}

void frmMain::ListProm_Click()
{
    if (ListProm->topLevelItemCount() < 1)
        return;
    QTreeWidgetItem *row = OrganiserList::selectedRow(ListProm);
    if (!hasText(row, OrganiserList::SlotColumn))
        return;
    const int index = OrganiserList::indexOf(row);
    if (index >= 0 && AppSettings.ShowCal == 1)
        Forms::instance<frmCal>()->setDateOf(OrganiserItems.at(index).Inizio.Stamp);
}

void frmMain::ListProm_ColumnClick(int position)
{
    const QString key = ListProm->headerItem()->data(position - 1, ColumnKeyRole).toString();
    const OrganiserList::Sort sort =
        OrganiserList::sortAfterHeaderClick({ListPromSort.key, ListPromSort.order}, position, key == u"D");
    ListPromSort = Shell::ListSort{sort.key, sort.order};
    applyListPromSort();
}

void frmMain::ListProm_DblClick()
{
    if (ListProm->topLevelItemCount() < 1 || !hasText(OrganiserList::selectedRow(ListProm), OrganiserList::SlotColumn))
        return;
    if (CurrentView == ViewCalendario) {
        EditProm();
    } else if (CurrentView == ViewOrg) {
        const QString key = selectedKey();
        if (key == u"ORG_APP")
            EditApp();
        else if (key == u"ORG_ATT")
            EditAtt();
        else if (key == u"ORG_NOT")
            EditNot();
    }
}

void frmMain::ListProm_KeyUp(int keyCode, int)
{
    if (ListProm->topLevelItemCount() < 1)
        return;
    QTreeWidgetItem *row = OrganiserList::selectedRow(ListProm);
    // 1. The calendar window follows the selection.
    if (hasText(row, OrganiserList::SlotColumn) && AppSettings.ShowCal == 1) {
        const int index = OrganiserList::indexOf(row);
        frmCal *cal = Forms::instance<frmCal>();
        cal->show();
        if (index >= 0)
            cal->setDateOf(OrganiserItems.at(index).Inizio.Stamp);
    }
    // 2. The alarm items name what they would do.
    if (hasText(row, OrganiserList::DateColumn))
        setAlarmCaptions(row);
    // 3. Insert and Delete.
    if (CurrentView == ViewCalendario || CurrentView == ViewOrg) {
        if (keyCode == VirtualKeys::Insert)
            AddProm();
        else if (keyCode == VirtualKeys::Delete)
            DelProm();
    }
}

void frmMain::ListProm_MouseUp(int button, int, int, int)
{
    if (CurrentView != ViewCalendario || ListProm->topLevelItemCount() < 1)
        return;
    QTreeWidgetItem *row = OrganiserList::selectedRow(ListProm);
    if (!hasText(row, OrganiserList::DateColumn))
        return;
    setAlarmCaptions(row);
    if (button == 2)
        menu(QStringLiteral("popProm"))->popup(QCursor::pos());
    if (AppSettings.ShowCal == 1)
        Forms::instance<frmCal>()->show();
}
