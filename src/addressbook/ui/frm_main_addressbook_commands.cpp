// The address book's commands in the main window: editing and adding a
// contact (handed to the contact forms), deleting the selected contacts,
// and moving them into another caller group.
#include "shell/ui/frm_main.h"

#include "addressbook/address_book.h"
#include "addressbook/address_book_page.h"
#include "addressbook/card_refusals.h"
#include "addressbook/caller_groups.h"
#include "addressbook/contact_form_hooks.h"
#include "addressbook/contact_selection.h"
#include "addressbook/slot_transfer.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/wait_window.h"
#include "obex/irmc_stores.h"
#include "obex/obex_session.h"
#include "phonebook/phonebook_command_rules.h"
#include "phonebook/ui/phonebook_list.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/selected_entry.h"
#include "shell/view_code.h"

#include <QTreeWidget>

namespace {

void criticalKey(int textKey)
{
    Prompts::MsgBox(Txt(textKey), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppNameOf(PhoneModel));
}

bool confirmed(const QString &question)
{
    return Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, Txt(108)) == Prompts::Yes;
}

// The form, when it is part of the program; it returns once closed.
void handOver(const ContactFormRequest &request)
{
    if (ContactFormHooks::Open)
        ContactFormHooks::Open(request);
}

// Moves AddressBook(index) into `group` and writes it; the old group is
// put back when the phone refused it, and the contact noted in `refused`
// with why.
bool regroup(int index, int group, QStringList &refused)
{
    if (index < 0 || index >= AddressBook.size() || AddressBook.at(index).Pos < 0)
        return false;
    const quint8 before = AddressBook.at(index).Gruppo;
    const QString name = Modulo1::DisplayNameOf(AddressBook.at(index));
    AddressBook[index].Gruppo = quint8(group);
    if (Modulo1::SendContact(qint16(index), false, Connected, false))
        return true;
    refused << CardRefusals::refusedLine(name, index);
    // A contact that took the handset's card from its slot keeps it.
    if (SlotTransfer::LastWriteLeft().left != SlotTransfer::SlotLeft::ChangedOnPhone)
        AddressBook[index].Gruppo = before;
    return false;
}

} // namespace

// --- The list's contacts ---------------------------------------------------------

namespace {

// The commands read the contacts of the address-book page's rows; another
// page's list is never read as one.
bool addressBookListShown()
{
    return CurrentView == ViewRubricaIndirizzi || CurrentView == ViewDettagliRI;
}

// The contacts selected in the list, by the index each row carries.
ContactSelection::Selection selectionOf(const QTreeWidget *list)
{
    QList<ContactSelection::ListRow> rows;
    rows.reserve(list->topLevelItemCount());
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        const PhonebookList::RowEntry entry = PhonebookList::entryOf(row);
        rows.append({entry.isContact() ? entry.contactIndex : -1, row->data(0, AddressBookPage::OwnRowRole).toBool(),
                     row->isSelected(), row->text(0)});
    }
    return ContactSelection::of(rows);
}

} // namespace

// --- Editing and adding ------------------------------------------------------------

namespace {

// Selects row `row` (1-based) of the list alone and shows it; none when
// there is no such row.
void selectRowAlone(QTreeWidget *list, int row)
{
    list->clearSelection();
    if (QTreeWidgetItem *item = list->topLevelItem(row - 1)) {
        list->setCurrentItem(item);
        item->setSelected(true);
        list->scrollToItem(item);
    }
}

// The add commands on either form: the full book and a missing table
// refused, the form handed the new position, the page shown again.
void addContact(frmMain &w, ContactFormRequest request)
{
    if (!AddressBookTable::hasRoom()) {
        criticalKey(101);
        return;
    }
    const qint16 position = Modulo1::NextAddressBookIndex(0);
    if (position < 0) {
        criticalKey(26);
        return;
    }
    request.caption = 102;
    request.tag = ContactFormHooks::NewContactTag(position);
    handOver(request);
    w.ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
    selectRowAlone(w.List1, 1);
}

} // namespace

void frmMain::EditRubricaIndirizzi(int index, bool refresh)
{
    if (Modulo1::UsesIrMC()) {
        EditRubricaIndirizzi2(index, refresh);
        return;
    }
    SelectedEntryIndex = qint16(currentRowIndex());
    handOver(ContactFormHooks::EditRequest(index, false));
    if (!refresh)
        return;
    ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
    selectRowAlone(List1, SelectedEntryIndex);
}

void frmMain::EditRubricaIndirizzi2(int index, bool refresh)
{
    SelectedEntryIndex = qint16(currentRowIndex());
    const int group = AddressBookPage::groupOfNode(selectedKey());
    handOver(ContactFormHooks::EditRequest(index, true));
    if (!refresh)
        return;
    ShowRubricaIndirizzi(false, group);
    // A contact moved to another group has left the page: no row selected.
    const bool stillListed = group == AddressBookPage::AllGroups
                             || (index >= 0 && index < AddressBook.size() && AddressBook.at(index).Gruppo == group);
    selectRowAlone(List1, stillListed ? SelectedEntryIndex : 0);
}

void frmMain::AddRubricaIndirizzi()
{
    if (Modulo1::UsesIrMC()) {
        AddRubricaIndirizzi2();
        return;
    }
    addContact(*this, ContactFormRequest{});
}

void frmMain::AddRubricaIndirizzi2()
{
    ContactFormRequest request;
    request.extended = true;
    // The group of the node the contact is created from; group 0 from the
    // node of every contact.
    const int group = AddressBookPage::groupOfNode(selectedKey());
    request.group = group == AddressBookPage::AllGroups ? 0 : group;
    addContact(*this, request);
}

// --- Deleting ----------------------------------------------------------------------

namespace {

// "The contact was not deleted: the phone keeps it.", "%1 of the %2
// contacts were not deleted: the phone keeps them.", "The address book was
// not deleted: the phone keeps its contacts."
constexpr int ContactNotDeletedText = 965;
constexpr int ContactsNotDeletedText = 966;
// "%1 contact of %2 was not deleted: the phone keeps it."
constexpr int ContactOfNotDeletedText = 1717;
constexpr int BookNotDeletedText = 967;
// "The phone now holds another contact where %1 was: ..." and the same for
// several.
constexpr int ContactHeldOtherText = 71;
constexpr int ContactsHeldOtherText = 73;

// The last delete found the contact's slot holding another card: left.
bool slotHeldOther()
{
    return SlotTransfer::LastWriteLeft().left == SlotTransfer::SlotLeft::ChangedOnPhone;
}

} // namespace

void frmMain::DelRubricaIndirizzi()
{
    if (!addressBookListShown() || List1->selectedItems().isEmpty())
        return;
    const ContactSelection::Selection selection = selectionOf(List1);
    const QList<int> &contacts = selection.contacts;
    const int count = selection.selected();

    if (count == 1) {
        if (confirmed(ContactSelection::deleteOneQuestion(selection.firstText))) {
            if (Connected)
                Modulo1::ShowWait(Modulo1::DefaultWaitMessage, false);
            const bool deleted = Modulo1::DeleteContact(qint16(contacts.first()), false, Connected);
            const LostAnswers::NotDone notDeleted = LostAnswers::NotDoneNow();
            const bool heldOther = !deleted && slotHeldOther();
            if (Modulo1::UsesIrMC())
                ModuloMMC::EsciModoObex();
            if (Connected)
                Modulo1::HideWait();
            // A refusal is told (an unknown outcome was told already), and
            // so is a slot that holds another contact now, left as it is;
            // only a delete the phone took sounds as a success.
            if (deleted)
                Modulo1::PlaySoundFile(Sound::OkWav);
            else if (heldOther)
                LostAnswers::TellNotDone(Txt(ContactHeldOtherText).arg(PhonebookCommands::bracketed({selection.firstText})),
                                         OperationStop::Why::None);
            else if (!notDeleted.unknown)
                LostAnswers::TellNotDone(Txt(ContactNotDeletedText), notDeleted.why);
        }
    } else if (count >= 2 && confirmed(ContactSelection::deleteSeveralQuestion(count))) {
        // Taken once: should the link close part way, the contacts still to
        // come are not deleted from the table alone while the phone keeps them.
        const bool send = Connected;
        if (send)
            Modulo1::ShowWait(Modulo1::DefaultWaitMessage, false);
        const bool wholeBook = Modulo1::UsesIrMC() && selectedKey() == u"RUB_MMC" && count == selection.listed;
        int failed = 0;
        int unknown = 0;
        QStringList heldOther; // contacts whose slots hold other cards now: left
        LostAnswers::NotDone lastFailure;
        if (wholeBook) {
            // Every contact of the book: one delete of the phone's whole
            // address book ("telecom/pb.vcf" without body). The table is
            // emptied only when the phone took it (without a phone, the
            // table alone).
            if (!send || IrMCStores::DeleteAddressBookStore()) {
                for (AddressBookEntry &e : AddressBook)
                    e.Pos = -1;
            } else {
                lastFailure = LostAnswers::NotDoneNow();
                ++(lastFailure.unknown ? unknown : failed);
            }
        } else {
            int done = 0;
            for (int contact : contacts) {
                // A phone that went silent is asked nothing more (each look
                // would wait out its time-out, and one more silence closes
                // the link): the contacts still to come stay.
                if (send && AtEngine::PhoneSilent()) {
                    failed += int(contacts.size()) - done;
                    break;
                }
                ++done;
                if (send)
                    Modulo1::SetWaitMessage(ContactSelection::deleteProgress(ContactSelection::percent(done, count)));
                const QString name = Modulo1::AddressBookDisplayName(qint16(contact));
                if (Modulo1::DeleteContact(qint16(contact), false, send))
                    continue;
                if (slotHeldOther()) {
                    heldOther << name;
                    continue;
                }
                // Once more, unless whether the first went is unknown (told).
                if (!LostAnswers::AnyUnknown() && !(send && AtEngine::PhoneSilent())
                    && Modulo1::DeleteContact(qint16(contact), false, send))
                    continue;
                lastFailure = LostAnswers::NotDoneNow();
                ++(lastFailure.unknown ? unknown : failed);
            }
        }
        if (Connected) {
            if (Modulo1::UsesIrMC())
                ModuloMMC::EsciModoObex();
            if (failed == 0 && unknown == 0 && heldOther.isEmpty())
                Modulo1::PlaySoundFile(Sound::OkWav);
        }
        if (send)
            Modulo1::HideWait();
        // One message: the contacts the phone kept are counted, those left
        // in slots that hold other cards now are named.
        QStringList told;
        if (failed > 0)
            told << (wholeBook ? Txt(BookNotDeletedText)
                               : StringTable::CountOfTotal(ContactsNotDeletedText, ContactOfNotDeletedText, failed, count));
        if (!heldOther.isEmpty())
            told << Txt(heldOther.size() == 1 ? ContactHeldOtherText : ContactsHeldOtherText)
                        .arg(PhonebookCommands::bracketed(heldOther));
        if (!told.isEmpty())
            LostAnswers::TellNotDone(told.join(u'\n'), lastFailure.why);
    }

    AddressBookTable::compact();
    SelectedEntryIndex = 0;
    ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
}

// --- Changing the group ------------------------------------------------------------

void frmMain::CambiaGruppoRubInd(int group)
{
    if (!Modulo1::UsesIrMC() || !addressBookListShown() || List1->selectedItems().isEmpty())
        return;
    if (group < 0 || group >= int(CallerGroups.size()))
        return;
    const ContactSelection::Selection selection = selectionOf(List1);
    const int count = selection.selected();
    const QString groupName = CallerGroups[std::size_t(group)].Nome;
    int changed = 0;

    const bool asked = count == 1 ? confirmed(ContactSelection::regroupOneQuestion(selection.firstText, groupName))
                       : count >= 2 ? confirmed(ContactSelection::regroupSeveralQuestion(count, groupName))
                                    : false;
    if (asked) {
        if (Connected)
            Modulo1::ShowWait(Modulo1::DefaultWaitMessage, false);
        int done = 0;
        QStringList refused;
        for (int contact : selection.contacts) {
            ++done;
            if (Connected && count >= 2)
                Modulo1::SetWaitMessage(ContactSelection::regroupProgress(ContactSelection::percent(done, count)));
            if (regroup(contact, group, refused))
                ++changed;
        }
        if (Connected) {
            ModuloMMC::EsciModoObex();
            // The success sound only when the phone took every contact.
            if (changed == int(selection.contacts.size()))
                Modulo1::PlaySoundFile(Sound::OkWav);
            Modulo1::HideWait();
        }
        // The contacts the phone did not take, and why.
        if (!refused.isEmpty())
            Prompts::MsgBox(CardRefusals::refusedList(refused), Prompts::Buttons::Ok, Prompts::Icon::Critical,
                            Modulo1::AppNameOf(PhoneModel));
    }

    SelectedEntryIndex = 0;
    ShowRubricaIndirizzi(false, changed > 0 ? group : AddressBookPage::AllGroups);
}
