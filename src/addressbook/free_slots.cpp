#include "addressbook/free_slots.h"

#include "addressbook/address_book.h"
#include "addressbook/slot_transfer.h"
#include "addressbook/vcard_codec.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/wait_window.h"

#include <QScopeGuard>
#include <QString>

namespace Modulo1 {

std::optional<qint16> NextFreeAddressBookSlotOnPhone(qint16 after, bool send, qint16 *refusedSlot)
{
    if (refusedSlot)
        *refusedSlot = -1;
    const bool look = send && !UsesIrMC();
    // The reads wait for the phone as any command does: in the wait
    // window, with Cancel (the caller's own window when it shows one).
    const bool ownWait = look && !WaitWindow::IsShown();
    if (ownWait)
        ShowWait(DefaultWaitMessage, true);
    const auto done = qScopeGuard([ownWait] {
        if (ownWait)
            HideWait();
    });
    for (;;) {
        const qint16 slot = NextAddressBookIndex(after);
        if (slot <= 0 || slot > LastSlot || !look)
            return slot > LastSlot ? qint16(0) : slot;
        const std::optional<QString> held = SlotTransfer::readBackSlot(slot);
        if (!held) {
            const AtReply refusal = LastAtReply();
            if (refusal.outcome == AtOutcome::CmeError && refusal.errorCode == SlotTransfer::InvalidIndex)
                return qint16(0);
            if (refusedSlot && AtResults::isRefusal(refusal.outcome))
                *refusedSlot = slot;
            return std::nullopt;
        }
        if (held->isEmpty())
            return slot;
        // The handset stored a card here: the table takes it, as a read
        // would have (a card that does not parse is left out, as a read
        // leaves it), and the search goes on past its slot.
        const qsizetype notices = CardsNotTaken.size();
        const int index = AddressBookTable::append();
        if (ParseVCard(*held, qint16(index), slot, false)) {
            AddressBook[index].Pos = slot;
            AddressBook[index].VCardHex = *held;
        } else if (index == AddressBook.size() - 1) {
            AddressBookTable::removeLast();
        }
        CardsNotTaken.resize(notices);
        after = slot;
    }
}

std::optional<qint16> FreeSlotForContactNotOnPhone(int index, qint16 *refusedSlot)
{
    if (refusedSlot)
        *refusedSlot = -1;
    const qint16 keptAt = index >= 0 && index < AddressBook.size() ? AddressBook.at(index).Pos : qint16(-1);
    // One wait window for every read, with Cancel (the caller's when shown).
    const bool ownWait = !UsesIrMC() && !WaitWindow::IsShown();
    if (ownWait)
        ShowWait(DefaultWaitMessage, true);
    const auto done = qScopeGuard([ownWait] {
        if (ownWait)
            HideWait();
    });
    if (keptAt > 0 && keptAt <= LastSlot && !UsesIrMC()) {
        const std::optional<QString> held = SlotTransfer::readBackSlot(keptAt);
        if (!held) {
            const AtReply refusal = LastAtReply();
            // Past the phone's last slot its place is none; any other
            // refusal leaves which slot is free unknown.
            if (!(refusal.outcome == AtOutcome::CmeError && refusal.errorCode == SlotTransfer::InvalidIndex)) {
                if (refusedSlot && AtResults::isRefusal(refusal.outcome))
                    *refusedSlot = keptAt;
                return std::nullopt;
            }
        } else if (held->isEmpty()) {
            return keptAt;
        }
    }
    return NextFreeAddressBookSlotOnPhone(0, true, refusedSlot);
}

QString NoFreeSlotKnownText(qint16 refusedSlot)
{
    // "The phone refused to read slot %1 of the address book: what it
    // holds is not known."
    constexpr int RefusedSlotText = 1423;
    QString text = Txt(266);
    if (refusedSlot >= 0)
        text += QStringLiteral("\n\n") + Txt(RefusedSlotText).arg(refusedSlot);
    return text;
}

} // namespace Modulo1
