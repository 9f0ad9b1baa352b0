#include "addressbook/contact_editing.h"

#include "addressbook/card_refusals.h"
#include "addressbook/slot_transfer.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"

#include <QScopeGuard>

#include <algorithm>

namespace Modulo1 {

bool ContactNameExists(const AddressBookEntry &entry)
{
    const QString last = vb::Trim(entry.Cognome);
    const QString first = vb::Trim(entry.Nome);
    return std::any_of(AddressBook.cbegin(), AddressBook.cend(), [&](const AddressBookEntry &e) {
        return e.Pos >= 0 && vb::Trim(e.Cognome) == last && vb::Trim(e.Nome) == first;
    });
}

} // namespace Modulo1

namespace ContactEditing {

Outcome commit(int tag, const EditorFields &fields)
{
    // 1. The element: a new one appended, or the edited one.
    const bool isNew = tag > NewContactTag;
    int index = tag;
    if (isNew) {
        const int position = tag - NewContactTag;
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
    if (Modulo1::SendContact(qint16(index), Connected, Connected, true))
        return Outcome::Written;

    // Whether the phone took it is unknown (told): nothing is put back,
    // and the address book is read again before it is used.
    if (LostAnswers::AnyUnknown())
        return Outcome::Unknown;
    // 5. Refused. On the slot models a write that did not finish leaves
    // the card the phone had, and the user reads so, and why; a card the
    // phone refused while it carries characters in UTF-8 is named, with
    // those characters, on every model.
    const QString utf8 = CardRefusals::reason(index);
    const QString text = !utf8.isEmpty()
        ? CardRefusals::notWritten(Modulo1::DisplayNameOf(AddressBook.at(index)), utf8)
        : Modulo1::UsesIrMC()
        ? Txt(26)
        : OperationStop::WithReason(Txt(SlotTransfer::NotWrittenText), OperationStop::OfLastCommand());
    Prompts::MsgBox(text, Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppNameOf(PhoneModel));
    if (isNew) {
        if (index == AddressBook.size() - 1)
            AddressBookTable::removeLast();
    } else if (index < AddressBook.size()) {
        fields.restore(AddressBook[index]);
    }
    return Outcome::Refused;
}

} // namespace ContactEditing
