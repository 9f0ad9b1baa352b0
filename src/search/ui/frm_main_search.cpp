// The main window's search command and the jump from a search result to
// its item: the store's page is shown, then the item's line is selected in
// the page's list. A page that could not be shown (not part of the
// program, or its store unavailable) leaves the list as it is, and then no
// line is selected: the line is only looked for in the page of the store.
#include "shell/ui/frm_main.h"

#include "addressbook/address_book.h"
#include "addressbook/address_book_page.h"
#include "core/model_tables.h"
#include "organiser/organiser_items.h"
#include "phonebook/ui/phonebook_list.h"
#include "search/result_jump.h"
#include "search/store_search.h"
#include "search/ui/frm_search.h"
#include "shell/ui/forms.h"
#include "shell/user_commands.h"
#include "shell/view_code.h"
#include "sms/sms_table.h"

#include <QCheckBox>
#include <QTreeWidget>

namespace {

// Selects the first top-level line of `list` that `fits`, scrolled into
// view, after clearing the selection; false when none fits.
template <typename Fits>
bool selectFirstLine(QTreeWidget *list, Fits fits)
{
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *line = list->topLevelItem(i);
        if (!fits(line))
            continue;
        list->setCurrentItem(line);
        line->setSelected(true);
        list->scrollToItem(line);
        return true;
    }
    return false;
}

auto byNumberIn(int column, int n)
{
    return [column, n](const QTreeWidgetItem *line) { return Search::LineHasNumber(line->text(column), n); };
}

} // namespace

void frmMain::ShowSearch(int stores)
{
    frmSearch *search = Forms::instance<frmSearch>();
    for (int i = 0; i < Search::StoreCount; ++i)
        if (stores & (1 << i))
            search->chkFind[size_t(i)]->setChecked(true);
    search->show();
    search->raise();
    search->activateWindow();
}

void frmMain::ShowSearchResult(const Search::Hit &hit)
{
    // The search window's command: the user asks for the result's page.
    const UserCommands::Scope command;
    const std::optional<Search::JumpTarget> target = Search::JumpTargetOf(hit.key(), hit.number());
    if (!target)
        return;
    const int n = target->n;
    switch (target->kind) {
    case Search::Jump::Phonebook:
        runPage(Shell::pageCall(Page::ShowRubrica, target->digit));
        if (CurrentView == ViewRubrica)
            selectFirstLine(List1, byNumberIn(2, n));
        break;
    case Search::Jump::Contact: {
        // The contact's own row, by its index in the table (the list may
        // show two contacts of one name or place, and one the phone does
        // not hold shows none). A table read again since the search may
        // hold another contact there: then no row is selected.
        const int index = hit.element;
        const auto found = [index, place = hit.index, kept = hit.notOnPhone] {
            return index >= 0 && index < AddressBook.size() && AddressBook.at(index).Pos == place
                && AddressBook.at(index).NotOnPhone == kept;
        };
        const QString name = found() ? Modulo1::AddressBookDisplayName(qint16(index)) : QString();
        runPage(Shell::pageCall(Page::ShowRubricaIndirizzi, 99, QString(), false));
        if (!found() || Modulo1::AddressBookDisplayName(qint16(index)) != name)
            break;
        const auto ownRow = [index](const QTreeWidgetItem *line) {
            return line->data(0, PhonebookList::ContactRole).toInt() == index && line->data(0, AddressBookPage::OwnRowRole).toBool();
        };
        if ((CurrentView == ViewRubricaIndirizzi || CurrentView == ViewDettagliRI) && selectFirstLine(List1, ownRow))
            ShowDettagliRI();
        break;
    }
    case Search::Jump::Sms: {
        if (n < 1 || n > SmsTableSlots)
            return;
        Espandi(QStringLiteral("SMS"));
        const int folder = Search::SmsFolderOf(SmsTable[size_t(n)].Stato);
        runPage(Shell::pageCall(Page::ShowSMS, folder));
        if (CurrentView == ViewSMS && SmsPageFolder == folder && selectFirstLine(List1, byNumberIn(0, n)))
            ShowSMSTxt(n, false);
        break;
    }
    case Search::Jump::ArchivedSms:
        // The whole disk archive; its page selects the archive's node.
        runPage(Shell::pageCall(Page::ShowSMSArchive, 0, QStringLiteral("SMS_ARC")));
        if (CurrentView == ViewSMS && selectedKey() == QLatin1String("SMS_ARC") && selectFirstLine(List1, byNumberIn(0, n)))
            ShowSMSTxt(n, false);
        break;
    case Search::Jump::Organiser:
        // The reminder models list their reminders on the reminder page; the
        // organiser models list each kind of item on a page of its own.
        if (Modulo1::HasOrganiser()) {
            const int index = Modulo1::FindOrganiserById(qint16(n));
            if (index < 0)
                return;
            runPage(Shell::pageCall(Page::ShowOrg, 0, OrganiserItems.at(index).Tipo));
            if (CurrentView == ViewOrg)
                selectFirstLine(ListProm, byNumberIn(0, n));
        } else {
            runPage(Shell::pageCall(Page::ShowCalendario));
            if (CurrentView == ViewCalendario)
                selectFirstLine(ListProm, byNumberIn(0, n));
        }
        break;
    case Search::Jump::CallList:
        runPage(Shell::pageCall(Page::ShowList, target->digit));
        if (CurrentView == ViewList)
            selectFirstLine(List1, [&](const QTreeWidgetItem *line) { return Search::CallLineFits(line->text(1), hit.storedNumber); });
        break;
    }
}
