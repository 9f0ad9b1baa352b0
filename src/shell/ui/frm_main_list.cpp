// The main list's events: click, double click, key release, column-header
// click and loss of focus, the mouse release and move with the dragging of
// SMS rows, and the selection status lines.
#include "shell/ui/frm_main.h"

#include "addressbook/address_book.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "phonebook/name_lookups.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/phonebook_list.h"
#include "shell/list_rules.h"
#include "shell/main_layout.h"
#include "shell/selected_entry.h"
#include "shell/sms_drag.h"
#include "shell/ui/drawn_icons.h"
#include "shell/view_code.h"
#include "shell/virtual_keys.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidget>

#include <limits>

namespace {

// Turns clicks, keys, header clicks, focus loss and mouse events on List1 into commands, page
// calls and status text, with CurrentView deciding what a row means and which keys or buttons
// count. The handlers read the list through small helpers that number rows and columns from 1,
// where Qt numbers them from 0, and that answer 0, -1 or an empty string when there is nothing to
// read. Selection counts feed the status line in panel 5. Dragging SMS rows runs in a fixed order:
// the selection is saved, the payload is built from it, the timer is started, and the timer then
// puts the selection back during or after the drag.
const QString Yes() { return Txt(327); }

// The keys that can move the current row. On their release List1_KeyUp shows the text of the SMS
// the list has arrived at.
bool isNavigationKey(int keyCode)
{
    switch (keyCode) {
    case VirtualKeys::Up:
    case VirtualKeys::Down:
    case VirtualKeys::Home:
    case VirtualKeys::End:
    case VirtualKeys::PageUp:
    case VirtualKeys::PageDown:
        return true;
    default:
        return false;
    }
}

// A value that has to fit a byte argument (the page procedures' kinds).
std::optional<int> asByte(int value)
{
    // Callers pass a row number less an offset, so "no row" arrives as a negative value: row 0
    // less 1 is -1 and gives no value, row 1 gives 0, and row 257 would give 256 and is refused
    // too.
    if (value < 0 || value > 255)
        return std::nullopt;
    return value;
}

// Saturates instead of wrapping: 40000 twips becomes 32767, where a bare cast to qint16 would give
// -25536.
qint16 clampedWidth(int twips)
{
    return qint16(qBound(int(std::numeric_limits<qint16>::min()), twips, int(std::numeric_limits<qint16>::max())));
}

} // namespace

// --- The list as the handlers read it ------------------------------------

QTreeWidgetItem *frmMain::currentRow() const
{
    // Qt's current item need not be selected, for example after a Ctrl+click that deselects it. A
    // selected row is then preferred, and with no selection at all the result is null even though
    // the list has a current item.
    QTreeWidgetItem *row = List1->currentItem();
    if (row && row->isSelected())
        return row;
    const QList<QTreeWidgetItem *> selected = List1->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// The row's number counted from 1, so that 0 can mean no row. An item that is not at the top level
// also gives 0, since indexOfTopLevelItem returns -1 for it.
int frmMain::currentRowIndex() const
{
    QTreeWidgetItem *row = currentRow();
    return row ? List1->indexOfTopLevelItem(row) + 1 : 0;
}

// Gives -1 both for a row that is no contact and for one whose contact index lies past the end of
// AddressBook, as a row drawn before the book shrank would have.
int frmMain::currentRowContact() const
{
    const PhonebookList::RowEntry entry = PhonebookList::entryOf(currentRow());
    return entry.isContact() && entry.contactIndex < AddressBook.size() ? entry.contactIndex : -1;
}

// Columns count from 1 here, so column 4 reads Qt's column 3. A null row or a column below 1 reads
// as empty, which lets the handlers test a cell's text without first testing the row.
QString frmMain::columnText(const QTreeWidgetItem *row, int column)
{
    return row && column >= 1 ? row->text(column - 1) : QString();
}

void frmMain::setListSorting(bool sorted, const Shell::ListSort &sort)
{
    // The sort is remembered even when the list is not to be sorted, because List1_ColumnClick
    // works out the next sort from listSort_. The rows themselves move only when sorted is true.
    listSorted_ = sorted;
    listSort_ = sort;
    if (sorted)
        List1->sortItems(sort.key, sort.order == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Counts the selected rows and, for selectAll, then selects them all. No value means that the
// count did not run, which differs from a count of 0: callers that write a status line leave it
// alone in that case.
std::optional<int> frmMain::countListSelection(bool selectAll)
{
    if (!Shell::selectionCountRuns(currentRowIndex(), selectAll))
        return std::nullopt;
    // The flags are gathered before any row is marked, so with selectAll they still show the old
    // selection. The count relies on countSelection being told of selectAll, not on the marks set
    // afterwards.
    QList<bool> selected;
    for (int i = 0; i < List1->topLevelItemCount(); ++i)
        selected << List1->topLevelItem(i)->isSelected();
    const int n = Shell::countSelection(selected, selectAll);
    if (selectAll)
        for (int i = 0; i < List1->topLevelItemCount(); ++i)
            List1->topLevelItem(i)->setSelected(true);
    return n;
}

void frmMain::writeSmsStatusLine(int selectedCount)
{
    // Aggiorna uses the same panel for its refreshing text and empties it at the end only if that
    // text is still there, so a status line written during a refresh stays.
    sbarPanel(5)->setText(Shell::smsStatusLine(selectedCount, List1->topLevelItemCount(), Txt(238)));
}

void frmMain::writePhonebookStatusLine(int memory, int selectedCount)
{
    std::optional<int> used;
    std::optional<int> capacity;
    // The memory number indexes both arrays, so one outside 0 to PbMemoryCount - 1 leaves used and
    // capacity without a value instead of reading past their ends.
    if (memory >= 0 && memory < PbMemoryCount) {
        used = PbUsed[memory];
        capacity = PbCapacity[memory];
    }
    const QString prefix = Shell::phonebookStatusPrefix(selectedKey() == QLatin1String("RUB_ROS"), used, capacity,
                                                        List1->topLevelItemCount());
    sbarPanel(5)->setText(Shell::phonebookStatusLine(prefix, selectedCount, columnText(currentRow(), 1), Txt(594),
                                                     Txt(595)));
}

// --- Click, double click, keys --------------------------------------------

void frmMain::List1_Click()
{
    const bool hasRows = List1->topLevelItemCount() >= 1;
    QTreeWidgetItem *row = currentRow();
    switch (CurrentView) {
    case ViewRubricaIndirizzi:
    case ViewDettagliRI:
    case ViewRubrica:
        if (!hasRows)
            return;
        // A missing row reads as empty text and so enables nothing. The buttons are only switched
        // on here; a row with an empty first or second column leaves them as they were.
        if (!columnText(row, 1).isEmpty() && !columnText(row, 2).isEmpty())
            for (int i : {ToolbarKey::pModifica, ToolbarKey::pElimina, ToolbarKey::pStampaRub, ToolbarKey::pInviaSMS})
                toolbarButton(i)->setEnabled(true);
        // Only the two address book views record the row, numbered from 1. ViewRubrica shares the
        // buttons but leaves SelectedEntryIndex untouched.
        if (CurrentView != ViewRubrica && row)
            SelectedEntryIndex = qint16(currentRowIndex());
        return;
    case ViewSMS:
        // Runs for an empty list as well, unlike the other views here, so the SMS commands can
        // follow a list that has no rows.
        runCommand(Shell::command(Command::SetCmdSMS));
        return;
    case ViewTrasferimenti:
        if (!hasRows || !row)
            return;
        toolbarButton(ToolbarKey::pEditTrasf)->setEnabled(true);
        // The button mirrors the row's state by comparing the cell with the same table text that
        // Yes() returns. setChecked does not emit triggered(), so showing the state does not count
        // as a press of the button.
        toolbarButton(ToolbarKey::pEditTrasf)->setChecked(columnText(row, 2) == Yes());
        toolbarButton(ToolbarKey::pDelTrasf)->setEnabled(!columnText(row, 3).isEmpty());
        return;
    case ViewBlocchi:
        if (!hasRows || !row)
            return;
        toolbarButton(ToolbarKey::pBlocca)->setEnabled(true);
        toolbarButton(ToolbarKey::pBlocca)->setChecked(columnText(row, 2) == Yes());
        return;
    default:
        return;
    }
}

void frmMain::List1_DblClick()
{
    const bool hasRows = List1->topLevelItemCount() >= 1;
    QTreeWidgetItem *row = currentRow();
    const int index = currentRowIndex();
    switch (CurrentView) {
    case ViewRubricaIndirizzi:
    case ViewDettagliRI:
        // Column 4 carries the contact's number as text. Text that is no whole number opens
        // nothing.
        if (hasRows && !columnText(row, 4).isEmpty())
            if (const std::optional<int> contact = Shell::wholeNumberOf(columnText(row, 4)))
                runCommand(Shell::command(Command::EditRubricaIndirizzi, *contact, QString(), true));
        return;
    case ViewRubrica:
        if (hasRows)
            runCommand(Shell::command(Command::EditRubrica));
        return;
    case ViewListFolder:
        // Page kinds count from 0 and rows from 1, so the third row asks for kind 2.
        if (hasRows && row)
            if (const std::optional<int> kind = asByte(index - 1))
                runPage(Shell::pageCall(Page::ShowList, *kind));
        return;
    case ViewList:
        if (hasRows && row && columnText(row, 1) == Txt(283))
            runCommand(Shell::command(Command::AddListToRub, 0));
        return;
    case ViewOrgInfo:
        // The page is chosen by the key stored in the row's data, not by its visible text or
        // position, so the row order does not matter here.
        if (hasRows && row)
            runPage(Shell::pageCall(Page::ShowOrg, 0, row->data(0, RowKeyRole).toString()));
        return;
    case ViewSMSInfo:
        // The offset is 2 because the first row stands for no folder: it gives -1, which asByte
        // refuses, while the second row opens folder 0 and the fifth folder 3.
        if (hasRows && row)
            if (const std::optional<int> folder = asByte(index - 2))
                runPage(Shell::pageCall(Page::ShowSMS, *folder));
        return;
    case ViewSMS:
        // Rows under a tree node whose tag begins with SMS_MMC are not opened for editing from
        // here; the same tag also keeps them from being dragged.
        if (hasRows && !columnText(row, 3).isEmpty() && !selectedTag().startsWith(QLatin1String("SMS_MMC")))
            runCommand(Shell::command(Command::EditSMS));
        return;
    case ViewBlocchi:
        runCommand(Shell::command(Command::CambiaBlocco));
        return;
    case ViewTrasfFolder:
        if (hasRows && row)
            runPage(Shell::pageCall(Page::ShowTrasferimenti, index - 1));
        return;
    case ViewTrasferimenti:
        if (hasRows)
            runCommand(Shell::command(Command::EditTrasf, 0, QString(), false));
        return;
    default:
        return;
    }
}

void frmMain::List1_KeyUp(int keyCode, int shift)
{
    const bool hasRows = List1->topLevelItemCount() >= 1;
    // Ctrl is tested as one bit of the shift state, so Ctrl+A counts even when another modifier is
    // held as well.
    const bool selectAll = keyCode == VirtualKeys::A && (shift & VirtualKeys::CtrlMask);
    QTreeWidgetItem *row = currentRow();
    const int index = currentRowIndex();
    switch (CurrentView) {
    case ViewListFolder:
        if (keyCode == VirtualKeys::Enter && hasRows && row)
            if (const std::optional<int> kind = asByte(index - 1))
                runPage(Shell::pageCall(Page::ShowList, *kind));
        return;
    case ViewList:
        if (hasRows && keyCode == VirtualKeys::Apps && !columnText(row, 2).isEmpty())
            popupAtPointer(QStringLiteral("popListe"));
        return;
    case ViewOrgInfo:
        if (keyCode == VirtualKeys::Enter && hasRows && row)
            runPage(Shell::pageCall(Page::ShowOrg, 0, row->data(0, RowKeyRole).toString()));
        return;
    case ViewSMSInfo:
        if (keyCode == VirtualKeys::Enter && hasRows && row)
            if (const std::optional<int> folder = asByte(index - 2))
                runPage(Shell::pageCall(Page::ShowSMS, *folder));
        return;
    case ViewSMS: {
        if (!hasRows)
            return;
        runCommand(Shell::command(Command::SetCmdSMS));
        // The row is taken again because a command has run since it was first read, and the
        // pointer from before it is not relied on.
        row = currentRow();
        if (columnText(row, 3).isEmpty())
            return;
        const std::optional<int> n = countListSelection(selectAll);
        if (n)
            writeSmsStatusLine(*n);
        // The message shown follows the keyboard only for keys that move the row. A first column
        // that holds no number shows nothing.
        if (isNavigationKey(keyCode))
            if (const std::optional<int> number = Shell::numericValueOf(columnText(row, 1)))
                runCommand(Shell::command(Command::ShowSMSTxt, *number));
        // Delete acts whatever the count, but Enter edits only when exactly one row is selected. A
        // count that did not run is taken as 0 and so does not edit.
        if (keyCode == VirtualKeys::Delete)
            runCommand(Shell::command(Command::DelSMS));
        else if (keyCode == VirtualKeys::Enter && n.value_or(0) == 1)
            runCommand(Shell::command(Command::EditSMS));
        else if (keyCode == VirtualKeys::Apps)
            popupAtListCorner(QStringLiteral("popSMS"));
        return;
    }
    case ViewRubricaIndirizzi:
    case ViewDettagliRI: {
        if (!hasRows)
            return;
        runCommand(Shell::command(Command::ShowDettagliRI));
        const std::optional<int> n = countListSelection(selectAll);
        // A single selected row with an empty fourth column has no contact behind it, so Insert,
        // Delete and the menu key do nothing there. Any other count goes on to the keys.
        if (n.value_or(0) == 1 && columnText(currentRow(), 4).isEmpty())
            return;
        if (keyCode == VirtualKeys::Insert)
            runCommand(Shell::command(Command::AddRubricaIndirizzi));
        else if (keyCode == VirtualKeys::Delete)
            runCommand(Shell::command(Command::DelRubricaIndirizzi));
        else if (keyCode == VirtualKeys::Apps)
            popupAtListCorner(QStringLiteral("popRub"));
        return;
    }
    case ViewRubrica: {
        if (!hasRows)
            return;
        // The memory is looked up from the name in the first row, which exists because an empty
        // list has already returned. List1_MouseUp takes it from the selected tree node instead.
        const int memory = Modulo1::FindMemoryOfName(List1->topLevelItem(0)->text(0));
        if (const std::optional<int> n = countListSelection(selectAll))
            writePhonebookStatusLine(memory, *n);
        if (keyCode == VirtualKeys::Insert)
            runCommand(Shell::command(Command::AddRubrica));
        else if (keyCode == VirtualKeys::Delete)
            runCommand(Shell::command(Command::DelRubrica));
        else if (keyCode == VirtualKeys::Apps)
            popupAtListCorner(QStringLiteral("popRub"));
        return;
    }
    case ViewBlocchi:
        if (keyCode == VirtualKeys::Enter)
            runCommand(Shell::command(Command::CambiaBlocco));
        return;
    case ViewTrasfFolder:
        // Unlike the list and SMS folders, this number is not limited to a byte, so it is passed
        // on without asByte.
        if (keyCode == VirtualKeys::Enter && hasRows && row)
            runPage(Shell::pageCall(Page::ShowTrasferimenti, index - 1));
        return;
    case ViewTrasferimenti:
        if (keyCode == VirtualKeys::Enter && hasRows)
            runCommand(Shell::command(Command::EditTrasf, 0, QString(), false));
        return;
    default:
        return;
    }
}

// --- Columns and focus ------------------------------------------------------

void frmMain::List1_ColumnClick(int position)
{
    // The position counts from 1, and the column's key is stored in the header item under
    // ColumnKeyRole. The sort rule gets both.
    const QString key = List1->headerItem()->data(position - 1, ColumnKeyRole).toString();
    const std::optional<Shell::ListSort> sort =
        Shell::sortAfterColumnClick(listSort_, position, key, Modulo1::HasAddressBook());
    if (!sort)
        return;
    // listSorted_ is passed back unchanged: in a list that is not sorted, the click only records
    // the new sort and moves no row.
    setListSorting(listSorted_, *sort);
    // Only the SMS view keeps its sort between sessions. The values in memory and the saved
    // settings are written together so that they agree.
    if (CurrentView == ViewSMS) {
        AppSettings.smsOrdC = quint8(sort->key);
        AppSettings.smsOrd = quint8(sort->order);
        Modulo1::SaveAppSetting(SettingsKeys::Sms, QStringLiteral("smsOrdC"), QString::number(sort->key));
        Modulo1::SaveAppSetting(SettingsKeys::Sms, QStringLiteral("smsOrd"), QString::number(sort->order));
    }
}

void frmMain::List1_LostFocus()
{
    // The width arrays are used from element 1, so each needs at least columns + 1 elements. Qt's
    // column 0 goes to widths[1] and, for the SMS list, to the setting smsColW1.
    auto store = [this](auto &widths, int columns, const QString &section, const char *key) {
        for (int i = 1; i <= columns; ++i) {
            widths[i] = clampedWidth(Shell::toTwips(List1->columnWidth(i - 1)));
            Modulo1::SaveAppSetting(section, QString::fromLatin1(key) + QString::number(i), QString::number(widths[i]));
        }
    };
    // The counts must match the columns these views store: four for SMS, three shared by both
    // address book views. Leaving the list in another view saves nothing.
    if (CurrentView == ViewSMS)
        store(AppSettings.smsColW, 4, SettingsKeys::Sms, "smsColW");
    else if (CurrentView == ViewRubricaIndirizzi || CurrentView == ViewDettagliRI)
        store(AppSettings.riColW, 3, SettingsKeys::RubColumns, "riColW");
}

// --- Mouse --------------------------------------------------------------

void frmMain::List1_MouseUp(int button, int, int x, int y)
{
    const bool hasRows = List1->topLevelItemCount() >= 1;
    QTreeWidgetItem *row = currentRow();
    switch (CurrentView) {
    case ViewInfo:
        if (button == 2 && selectedKey() == QLatin1String("RUB")) {
            // The tag is set before the menu opens because popup returns at once, and a choice
            // from the menu can come at any time after that.
            menu(QStringLiteral("popRIN"))->setProperty("Tag", QStringLiteral("-2"));
            popupAtPointer(QStringLiteral("popRIN"));
        }
        return;
    case ViewRubricaIndirizzi:
    case ViewDettagliRI:
        if (!hasRows)
            return;
        if (button == 2) {
            // This command runs before the menu is shown, so that popRub opens with what the
            // command has prepared. It runs even when the empty third column then keeps the menu
            // closed.
            runCommand(Shell::command(Command::GeneraMenuCambioGruppo));
            if (!columnText(row, 3).isEmpty())
                popupAtPointer(QStringLiteral("popRub"));
        } else if (button == 1 && row) {
            runCommand(Shell::command(Command::ShowDettagliRI));
        }
        return;
    case ViewRubrica:
        if (!hasRows)
            return;
        if (button == 2) {
            if (!columnText(row, 3).isEmpty())
                popupAtPointer(QStringLiteral("popRub"));
        } else if (button == 1 && row) {
            // The memory comes from the selected tree node here, so the rows' names play no part
            // in it.
            const int memory = Shell::phonebookMemoryOfNode(selectedKey());
            if (const std::optional<int> n = countListSelection(false))
                writePhonebookStatusLine(memory, *n);
        }
        return;
    case ViewSMS: {
        if (!hasRows)
            return;
        // The text shown is that of the row under the pointer, which need not be the current row.
        // A release over empty space finds no item and leaves the text as it is.
        if (QTreeWidgetItem *under = List1->itemAt(x, y))
            if (const std::optional<int> number = Shell::numericValueOf(columnText(under, 1)))
                runCommand(Shell::command(Command::ShowSMSTxt, *number));
        runCommand(Shell::command(Command::SetCmdSMS));
        row = currentRow();
        if (button == 2) {
            if (!columnText(row, 3).isEmpty())
                popupAtPointer(QStringLiteral("popSMS"));
        } else if (button == 1 && row) {
            // The count runs even if the first column is empty; only the writing of the status
            // line is then left out.
            const std::optional<int> n = countListSelection(false);
            if (n && !columnText(row, 1).isEmpty())
                writeSmsStatusLine(*n);
        }
        return;
    }
    case ViewList:
        if (button == 2 && hasRows && !columnText(row, 2).isEmpty())
            popupAtPointer(QStringLiteral("popListe"));
        return;
    default:
        return;
    }
}

void frmMain::List1_MouseMove(int button, int, int x, int y)
{
    // The tooltip is hidden on every move, before the tests for button and view, so it also goes
    // away when no drag can start.
    tip_.hideNow();
    TIPBox->hide();
    if (button != 1 || CurrentView != ViewSMS)
        return;
    QTreeWidgetItem *under = List1->itemAt(x, y);
    if (!under || selectedTag().startsWith(QLatin1String("SMS_MMC")))
        return;
    // The selection has to be saved before the steps below, since marking the dragged row changes
    // it and the payload is built from the saved state.
    DragDrop_SaveList();
    if (const std::optional<int> number = Shell::numericValueOf(columnText(under, 1)))
        runCommand(Shell::command(Command::ShowSMSTxt, *number));
    under->setSelected(true);

    // The drop takes the rows selected when the drag began, which the drag
    // timer puts back; the row dragged when none was.
    Shell::SmsDrag payload;
    payload.sourceKey = selectedKey();
    // With rows 2 and 4 selected, a drag that begins on row 3 sends the numbers of rows 2 and 4.
    // With nothing selected it sends row 3 alone. Rows without a number are left out, so the
    // payload can be empty.
    for (int i = 0; i < List1->topLevelItemCount(); ++i)
        if (savedSelection_.value(i) || (!savedSelection_.contains(true) && List1->topLevelItem(i) == under))
            if (const std::optional<int> number = Shell::numericValueOf(List1->topLevelItem(i)->text(0)))
                payload.numbers << *number;
    auto *mime = new QMimeData;
    // The drag takes ownership of the MIME data, so nothing here deletes it. The payload carries
    // the source key along with the message numbers.
    mime->setData(Shell::SmsDragMimeType, Shell::encodeSmsDrag(payload));
    auto *drag = new QDrag(List1);
    drag->setMimeData(mime);
    drag->setPixmap(DrawnIcons::toolbarImage(13).pixmap(QSize(32, 32), devicePixelRatio()));
    // The drag runs until the drop; the source folder and the restoring
    // timer are set before it starts.
    List1->setProperty("Tag", selectedKey());
    TimerDrag->start();
    // exec returns only when the drag has ended, but events are still handled meanwhile, so
    // TimerDrag can restore the selection while the rows are being dragged. Moving is the default
    // action and copying is allowed.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void frmMain::TimerDrag_Timer()
{
    DragDrop_RestoreList();
    // Stopping the timer makes the restore happen once per drag; a repeating timer would otherwise
    // keep overwriting later selections.
    TimerDrag->stop();
}

void frmMain::DragDrop_SaveList()
{
    // Emptied first, so that the list holds one flag per current row, in row order, and nothing
    // from an earlier drag.
    savedSelection_.clear();
    for (int i = 0; i < List1->topLevelItemCount(); ++i)
        savedSelection_ << List1->topLevelItem(i)->isSelected();
}

void frmMain::DragDrop_RestoreList()
{
    // The rows can have changed since the save. With 10 flags and 8 rows, the first 8 are
    // restored; with more rows than flags, the extra rows keep their state. Rows are matched by
    // position, not by content.
    const int rows = qMin<int>(List1->topLevelItemCount(), int(savedSelection_.size()));
    for (int i = 0; i < rows; ++i)
        List1->topLevelItem(i)->setSelected(savedSelection_.at(i));
}

// --- Context menus --------------------------------------------------------

void frmMain::popupAtPointer(const QString &menuName)
{
    // popup does not wait for a choice, so the caller goes on at once. An unknown menu name shows
    // nothing.
    if (QMenu *m = menu(menuName))
        m->popup(QCursor::pos());
}

void frmMain::popupAtListCorner(const QString &menuName)
{
    // Menus opened by key in the SMS and phonebook views appear at the list's corner, as the
    // pointer may be anywhere on the screen at that moment.
    if (QMenu *m = menu(menuName))
        m->popup(List1->mapToGlobal(QPoint(0, 0)));
}
