// The main window's phonebook transfers: putting the phonebook into the
// phone, copying and moving the selected rows between the memories and the
// address book, the contact detail pane, the contact number picker, and
// the combo number picker that the contact and organiser editors open.
#include "shell/ui/frm_main.h"

#include "addressbook/address_book.h"
#include "addressbook/ui/frm_riz.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "phonebook/contact_details.h"
#include "phonebook/copy_move.h"
#include "phonebook/phonebook_store.h"
#include "organiser/ui/organiser_editor.h"
#include "phonebook/ui/frm_invia_rub.h"
#include "phonebook/ui/frm_pick_num.h"
#include "phonebook/ui/frm_sel_num.h"
#include "phonebook/ui/msg_box_rub.h"
#include "phonebook/ui/phonebook_list.h"
#include "platform/user_prompts.h"
#include "shell/page_dispatch.h"
#include "shell/view_code.h"

#include <QGroupBox>
#include <QPointer>
#include <QLabel>
#include <QTreeWidget>

namespace {

constexpr int AllGroups = 99;
// Sub-item 3 of an address-book row: the contact's index in AddressBook.
constexpr int ContactIndexColumn = 4;

// The memory a SIM or phone page stands for, by its node's key.
int sourceOfNode(const QString &key)
{
    return key.right(3) == u"SIM" ? int(MemorySim) : int(MemoryPhone);
}

// The selected rows of `source`, top to bottom, each by its own location.
QList<PhonebookEntry> selectedEntries(const QTreeWidget *list, int source)
{
    QList<PhonebookEntry> work;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        const PhonebookList::RowEntry entry = PhonebookList::entryOf(item);
        if (item->isSelected() && entry.memory == source && entry.isEntry())
            work.append(Phonebooks[source][entry.location]);
    }
    return work;
}

CopyMove::Ask questionBox(QWidget *owner)
{
    return [owner](const QString &question) { return MsgBoxRub::Ask(question, owner); };
}

} // namespace

void frmMain::InviaRubrica()
{
    bool inMemory = AddressBookLoaded;
    for (int memory = 0; memory < PbMemoryCount; ++memory)
        inMemory = inMemory || PbLoaded[memory];
    if (!inMemory) {
        Prompts::MsgBox(Txt(267), Prompts::Buttons::Ok, Prompts::Icon::Warning, Modulo1::AppName());
        return;
    }
    if (!Connected || !LinkIdle || AtEngine::Busy()) {
        Prompts::MsgBox(Txt(444), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
        return;
    }
    auto *dialog = new frmInviaRub(this);
    DialogClosed = false;
    dialog->exec();
    AggiornaVisRubriche();
}

void frmMain::SpostaRub()
{
    const int source = sourceOfNode(selectedKey());
    const int target = source == MemorySim ? int(MemoryPhone) : int(MemorySim);
    if (!currentRow())
        return;
    const QList<PhonebookEntry> work = selectedEntries(List1, source);
    const CopyMove::Result result = CopyMove::betweenMemories(work, source, target, questionBox(this));
    if (result.started)
        ShowRubrica(source);
}

void frmMain::SpostaRubInRubInd()
{
    const int source = sourceOfNode(selectedKey());
    if (!currentRow())
        return;
    const QList<PhonebookEntry> work = selectedEntries(List1, source);
    const CopyMove::Result result = CopyMove::intoAddressBook(work, source, questionBox(this));
    if (result.started)
        ShowRubrica(source);
}

void frmMain::SpostaRubInd(int target)
{
    if (target != MemorySim && target != MemoryPhone)
        return;
    if (!currentRow())
        return;
    // Each selected row: its text, its number (sub-item 1) and its
    // contact's index (sub-item 3).
    QList<CopyMove::ContactNumber> work;
    for (int i = 0; i < List1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = List1->topLevelItem(i);
        if (!item->isSelected())
            continue;
        bool isIndex = false;
        const int index = columnText(item, ContactIndexColumn).toInt(&isIndex);
        if (!isIndex)
            continue;
        work.append({index, item->text(0), columnText(item, 2)});
    }
    const CopyMove::Result result = CopyMove::fromAddressBook(work, target, questionBox(this));
    if (result.started)
        runPage(Shell::pageCall(Page::ShowRubricaIndirizzi, AllGroups, QString(), false));
}

void frmMain::ShowDettagliRI()
{
    bool isIndex = false;
    const int index = columnText(currentRow(), ContactIndexColumn).toInt(&isIndex);
    if (!isIndex || index < 0 || index >= int(AddressBook.size()))
        return;
    const auto values = ContactDetails::valuesOf(AddressBook[index]);
    for (int i = 0; i < ContactDetails::RowCount; ++i)
        showContactRow(i, values[size_t(i)]);
    if (frameRI->isVisible())
        frameRI->update();
}

void frmMain::clearContactPane()
{
    for (int i = 0; i < ContactDetails::RowCount; ++i)
        showContactRow(i, ContactDetails::Value{QStringLiteral("-")});
    frameRI->update();
}

void frmMain::showContactRow(int row, const ContactDetails::Value &v)
{
    QLabel *label = labRI[size_t(row)];
    label->setText(v.text);
    label->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
    if (v.link)
        label->setCursor(Qt::PointingHandCursor);
    else
        label->unsetCursor();
    label->setToolTip(v.toolTip);
    // A row's picture shows only beside a value.
    IcoRI[size_t(row)]->setVisible(!v.empty);
}

void frmMain::SelectNum(int index, const QString &action)
{
    QPointer<frmPickNum> picker = new frmPickNum(this);
    picker->onChoice = [this](const QString &chosen, const QString &number) {
        if (chosen == u"SMS")
            runCommand(Shell::command(Command::InviaSMS, -2, number, false, false));
        else
            runCommand(Shell::command(Command::ChiamaNumero, 0, number));
    };
    picker->SelectNum(index, action);
    // A picker that showed nothing (an unknown action) is not left behind.
    if (picker && !picker->isVisible())
        picker->deleteLater();
}

void frmMain::setUpNumberPickers()
{
    // The extended contact editor's picture buttons: the number chosen, or
    // none when the picker closed without a choice.
    frmRIz::numberPicker() = [](QWidget *over, const QString &current, const QPoint &topLeft) {
        std::optional<QString> chosen;
        frmSelNum::Pick(over, current, &topLeft, [&chosen](const QString &number) { chosen = number; });
        return chosen;
    };
    // The task, reminder and appointment editors.
    OrganiserNumberPicker::Open = [](QWidget *editor, const QString &current, const QPoint *at,
                                     const std::function<void(const QString &)> &sel) {
        frmSelNum::Pick(editor, current, at, sel);
    };
}
