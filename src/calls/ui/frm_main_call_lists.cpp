// The call-list pages of the main window: the folder of the three lists,
// one page per list with the names the PC's phonebooks know, offering a
// listed number to the phonebook, and clearing the dialled calls.
#include "shell/ui/frm_main.h"

#include "calls/call_list_page.h"
#include "calls/ui/calls_keys.h"
#include "calls/ui/list_helpers.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "phonebook/entry_editor_rules.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/frm_input_voce_rub.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/selected_entry.h"
#include "shell/ui/column_fit.h"
#include "shell/ui/drawn_icons.h"
#include "shell/ui/forms.h"
#include "shell/ui/page_list.h"
#include "shell/view_code.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QLabel>
#include <QTreeWidget>

namespace {

// The list emptied and made ready for a page: not sorted, with these
// columns.
void prepareList(frmMain *w, const QList<PageList::Column> &columns)
{
    QTreeWidget *list = w->List1;
    list->setVisible(true);
    list->setSortingEnabled(false);
    w->setListSorting(false, w->listSort());
    PageList::setColumns(list, columns);
}

QTreeWidgetItem *addRow(QTreeWidget *list, const QString &text, int image, const QString &key = QString())
{
    auto *row = new QTreeWidgetItem(list, {text});
    row->setIcon(0, DrawnIcons::listImage(image));
    row->setData(0, frmMain::RowKeyRole, key);
    return row;
}

} // namespace

void frmMain::ShowListFolder()
{
    CurrentView = ViewListFolder;
    Form_Resize();
    HideButtons();
    Espandi(QStringLiteral("LIST"));
    // One column, two thirds of the list wide.
    prepareList(this, {{"", 47, 1}});
    ColumnFit::setGivenWidth(List1, 0, int(List1->width() / 1.5));
    for (int kind = 0; kind < CallListCount; ++kind)
        addRow(List1, Txt(48 + kind), CallListPage::FolderImage, QStringLiteral("L%1").arg(kind));
}

void frmMain::ShowList(int kind)
{
    if (kind < 0 || kind >= CallListCount)
        return;
    CurrentView = ViewList;
    Form_Resize();
    HideButtons();
    for (int i : {ToolbarKey::pAggiorna, ToolbarKey::pInviaSMS, ToolbarKey::pChiama, ToolbarKey::pAddRub}) {
        toolbarButton(i)->setEnabled(false);
        toolbarButton(i)->setVisible(true);
    }
    // Only the dialled calls can be cleared.
    const bool dialled = kind == CallsDialled;
    menuItem(QStringLiteral("popLS1"))->setVisible(dialled);
    menuItem(QStringLiteral("popLDel"))->setVisible(dialled);
    toolbarButton(ToolbarKey::pDelCh)->setVisible(dialled);
    toolbarButton(ToolbarKey::pDelCh)->setEnabled(false);
    Espandi(QStringLiteral("LIST_") + Modulo1::CallListStorageCode(kind));

    prepareList(this, {{"kNome", 6, 1800}, {"kNum", 7, 1800}});
    // A list not read is unavailable, never a list of no calls: without a
    // phone, with a silent one until the user refreshes the page, and
    // after a read that brought nothing (silence, Cancel, the link lost).
    const auto unavailable = [this] {
        addRow(List1, Txt(81), CallListPage::UnavailableImage);
        toolbarButton(ToolbarKey::pAggiorna)->setEnabled(Connected);
    };
    if (!pageReachesPhone() && !CallListLoaded[size_t(kind)])
        return unavailable();
    // Reading one list reads all three; while another exchange runs, what
    // memory holds is shown.
    if (!CallListLoaded[size_t(kind)] && pageMayRead())
        Modulo1::ReadAllCallLists();

    const QList<CallListPage::Row> rows = CallListPage::RowsOf(kind);
    if (!CallListLoaded[size_t(kind)] && rows.isEmpty())
        return unavailable();
    for (const CallListPage::Row &r : rows) {
        QTreeWidgetItem *row = addRow(List1, r.text, r.smallImage);
        row->setText(1, r.number);
    }
    if (List1->topLevelItemCount() >= 1) {
        menuItem(QStringLiteral("mnuLSta"))->setEnabled(true);
        for (int i : {ToolbarKey::pInviaSMS, ToolbarKey::pChiama, ToolbarKey::pAddRub, ToolbarKey::pDelCh})
            toolbarButton(i)->setEnabled(true);
    }
    sbarPanel(5)->setText(QString::number(rows.size()) + Txt(284));
    toolbarButton(ToolbarKey::pAggiorna)->setEnabled(true);
    List1->viewport()->update();
}

void frmMain::AddListToRub(int memory)
{
    const int kind = CallListPage::KindOfNode(selectedKey());
    if (!CallListLoaded[size_t(kind)] || memory < 0 || memory >= PbMemoryCount)
        return;
    const int location = CallListPage::ProposedLocation(memory);
    // The entry editor, as the phonebook's add command opens it, on the
    // proposed location with the row's number; it deals with an occupied
    // location itself.
    SyncPhonebookIndex = qint16(memory);
    frmInputVoceRub *editor = Forms::instance<frmInputVoceRub>();
    editor->txtNome->clear();
    editor->txtNumero->setText(columnText(currentRow(), 2));
    editor->txtMem->setText(QString::number(location));
    SelectedEntryIndex = qint16(location);
    editor->setWindowTitle(Txt(102));
    editor->ShowModal();
    ShowList(kind);
}

void frmMain::DelChiamate()
{
    if (Modulo1::DeleteDialledCalls())
        Modulo1::PlaySoundFile(Sound::OkWav);
    else
        Prompts::MsgBox(Txt(CallsUi::ErrorKey), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
    ShowList(CallsDialled);
}
