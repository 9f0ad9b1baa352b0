#include "addressbook/contact_editing.h"

#include "addressbook/card_refusals.h"
#include "addressbook/free_slots.h"
#include "addressbook/slot_transfer.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/selection_refusals.h"
#include "platform/user_prompts.h"

#include <QScopeGuard>

#include <optional>

namespace Modulo1 {

QString ListedNameKey(const AddressBookEntry &entry)
{
    return DisplayNameOf(entry).simplified();
}

bool SameListedName(const AddressBookEntry &a, const AddressBookEntry &b, Qt::CaseSensitivity cs)
{
    const QString name = ListedNameKey(a);
    return !name.isEmpty() && name.compare(ListedNameKey(b), cs) == 0;
}

qsizetype ContactWithListedName(const AddressBookEntry &entry)
{
    if (ListedNameKey(entry).isEmpty())
        return -1;
    for (qsizetype i = 0; i < AddressBook.size(); ++i)
        if (AddressBook.at(i).Pos >= 0 && SameListedName(AddressBook.at(i), entry))
            return i;
    return -1;
}

} // namespace Modulo1

namespace ContactEditing {

Outcome commit(int tag, const EditorFields &fields)
{
    // 1. The element: a new one appended, or the edited one.
    const bool isNew = tag > NewContactTag;
    int index = tag;
    if (isNew) {
        int position = tag - NewContactTag;
        // On the slot models the slot the table shows free is read first:
        // the handset may have stored a card there since the book was read.
        if (Connected && !Modulo1::UsesIrMC() && position <= LastNewPosition) {
            qint16 refusedSlot = -1;
            const std::optional<qint16> free =
                Modulo1::NextFreeAddressBookSlotOnPhone(qint16(position - 1), true, &refusedSlot);
            if (!free) {
                LostAnswers::TellNotDone(Modulo1::NoFreeSlotKnownText(refusedSlot), OperationStop::OfLastCommand());
                return Outcome::Refused;
            }
            if (*free <= 0) {
                Prompts::MsgBox(Txt(101), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppNameOf(PhoneModel));
                return Outcome::Refused;
            }
            position = *free;
        }
        if (position > LastNewPosition)
            return Outcome::NothingDone;
        index = AddressBookTable::append();
        AddressBook[index].Pos = qint16(position);
        if (fields.clearLuidOfNew)
            AddressBook[index].Luid.clear();
    } else if (index < 0 || index >= AddressBook.size()) {
        // The contact is gone from the table (a read replaced it while
        // the editor was open): nothing to store into.
        return Outcome::NothingDone;
    }

    // 2. The fields.
    fields.store(AddressBook[index]);

    // 3, 4. The write; no status poll meanwhile.
    PollAllowed = false;
    const auto pollAgain = qScopeGuard([] { PollAllowed = true; });
    const QString name = Modulo1::DisplayNameOf(AddressBook.at(index));
    if (Modulo1::SendContact(qint16(index), Connected, Connected, true))
        return Outcome::Written;

    // Whether the phone took it is unknown (told): nothing is put back,
    // and the address book is read again before it is used.
    if (LostAnswers::AnyUnknown())
        return Outcome::Unknown;
    // 5. Refused. The user reads which contact and why: a card the phone
    // refused while it carries characters in UTF-8 is named with those
    // characters, on every model. On the slot models a write that did not
    // finish leaves the card the phone had; one the phone answered was
    // refused, and its slot read back tells what the phone holds there: its
    // card, a card changed on the handset (which the contact now shows), or
    // nothing, when the card it had would not go back.
    // A contact not on the phone that found no slot known to be free stays
    // as it was, not on the phone: said as for a new contact.
    const SlotTransfer::WriteLeft left = SlotTransfer::LastWriteLeft();
    if (left.left == SlotTransfer::SlotLeft::FreeSlotUnknown) {
        LostAnswers::TellNotDone(Modulo1::NoFreeSlotKnownText(left.slot), OperationStop::OfLastCommand());
    } else {
        const QString why = CardRefusals::reason(index);
        const bool answered = OperationStop::OfLastCommand() == OperationStop::Why::None;
        const QString text = SelectionRefusals::Any() ? CardRefusals::notWritten(name, SelectionRefusals::Text())
            : left.left == SlotTransfer::SlotLeft::Emptied ? Txt(CardRefusals::LeftEmptyMessageText).arg(name).arg(left.slot)
            : left.left == SlotTransfer::SlotLeft::NoFreeSlot ? Txt(CardRefusals::NoFreeSlotMessageText).arg(name)
            : !why.isEmpty()                                  ? CardRefusals::notWritten(name, why)
            : Modulo1::UsesIrMC()                             ? Txt(26)
            : answered ? CardRefusals::notWritten(name, Txt(CardRefusals::RefusedText))
                       : OperationStop::WithReason(Txt(SlotTransfer::NotWrittenText), OperationStop::OfLastCommand());
        Prompts::MsgBox(text, Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppNameOf(PhoneModel));
    }
    // The contact shows the handset's card now: nothing of the editor's
    // goes back over it.
    if (left.left == SlotTransfer::SlotLeft::ChangedOnPhone)
        return Outcome::Refused;
    if (isNew) {
        if (index == AddressBook.size() - 1)
            AddressBookTable::removeLast();
    } else if (index < AddressBook.size()) {
        fields.restore(AddressBook[index]);
    }
    return Outcome::Refused;
}

} // namespace ContactEditing
