#include "addressbook/card_refusals.h"

#include "addressbook/address_book.h"
#include "addressbook/card_numbers.h"
#include "addressbook/caller_groups.h"
#include "addressbook/slot_transfer.h"
#include "addressbook/vcard_codec.h"
#include "codecs/content_lines.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "obex/obex_exchange.h"
#include "platform/vb.h"

#include <QStringList>

namespace CardRefusals {

namespace {

constexpr int NamedRefusals = 20;

// How the last write was cut short: by Cancel, a lost link or silence (in
// OBEX on the IrMC models, in AT commands on the slot models); None when
// the phone answered it.
OperationStop::Why stopOfLastWrite()
{
    if (!Modulo1::UsesIrMC())
        return OperationStop::OfLastCommand();
    if (ObexExchange::Cancelled())
        return OperationStop::Why::Cancelled;
    if (ObexExchange::Unanswered())
        return Connected ? OperationStop::Why::NoAnswer : OperationStop::Why::LinkLost;
    return OperationStop::Why::None;
}

bool phoneAnswered()
{
    return stopOfLastWrite() == OperationStop::Why::None;
}

} // namespace

QString spaced(const QString &characters)
{
    QStringList each;
    for (char32_t c : characters.toUcs4())
        each << QString::fromUcs4(&c, 1);
    return each.join(u' ');
}

QString listedInUtf8(const QString &object)
{
    return spaced(ContentLines::charactersInUtf8(object));
}

QString reason(int index)
{
    if (index < 0 || index >= AddressBook.size())
        return {};
    // No card can be made for a group the phone does not have: nothing was sent.
    const AddressBookEntry &contact = AddressBook.at(index);
    if (Modulo1::UsesIrMC() && contact.Gruppo >= CallerGroups.size())
        return Txt(UnknownGroupText).arg(contact.NomeGruppo, Txt(GroupNamesWindowText));
    // A number no phone dials: nothing was sent.
    AddressBookEntry numbers = contact;
    const QStringList undialled = CardNumbers::clean(numbers, false).refusals;
    if (!undialled.isEmpty())
        return undialled.join(QStringLiteral("; "));
    if (!phoneAnswered())
        return {};
    const SlotTransfer::WriteLeft left = SlotTransfer::LastWriteLeft();
    if (left.left == SlotTransfer::SlotLeft::ChangedOnPhone)
        return Txt(ChangedOnPhoneText).arg(left.slot);
    if (left.left == SlotTransfer::SlotLeft::Emptied)
        return Txt(LeftEmptyText).arg(left.slot);
    if (left.left == SlotTransfer::SlotLeft::NoFreeSlot)
        return Txt(NoFreeSlotText);
    if (left.left == SlotTransfer::SlotLeft::FreeSlotUnknown && left.slot >= 0)
        return Txt(RefusedSlotReadText).arg(left.slot);
    const QString characters = listedInUtf8(Modulo1::BuildVCard(qint16(index)));
    return characters.isEmpty() ? QString() : Txt(ReasonText).arg(characters);
}

QString notWritten(const QString &name, const QString &why)
{
    return Txt(NotWrittenText).arg(name, why);
}

QString refusedLine(const QString &name, int index)
{
    QString why = reason(index);
    if (why.isEmpty())
        why = OperationStop::Reason(stopOfLastWrite());
    if (why.isEmpty())
        why = Txt(RefusedText);
    return vb::Trim(name) + QStringLiteral(" (") + why + u')';
}

QString refusedList(const QStringList &lines)
{
    return Txt(NotWrittenListText) + StringTable::ListedLines(lines, NamedRefusals);
}

} // namespace CardRefusals
