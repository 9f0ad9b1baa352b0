#include "sms/sms_phone_link.h"

#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/selection_refusals.h"
#include "sms/sms_replies.h"

#include <QStringList>

namespace SmsLink {

namespace {

// The memories the phone offers, as it said on one opening of the link.
struct Offer {
    quint32 opening = 0;
    std::optional<QStringList> memories;
};
Offer offer;

} // namespace

QString StorageCode(int memory)
{
    return memory == 0 ? QStringLiteral("SM") : QStringLiteral("ME");
}

QString SelectMemory(int memory)
{
    const QString code = u'"' + StorageCode(memory) + u'"';
    return Modulo1::SendAT(QStringLiteral("AT+CPMS=") + code + u',' + code + u',' + code, CommandTimeout, true);
}

QString MemoryName(int memory)
{
    constexpr int SimText = 36;
    constexpr int PhoneText = 38;
    return Txt(memory == 0 ? SimText : PhoneText);
}

std::optional<bool> MemoryOffered(int memory)
{
    if (offer.opening != Link::Openings())
        offer = Offer{Link::Openings(), std::nullopt};
    if (!offer.memories) {
        const QString reply = Modulo1::SendAT(QStringLiteral("AT+CPMS=?"), CommandTimeout, true);
        // An answer that lists no memory at all tells nothing.
        const QStringList memories = SmsReplies::OfferedMemories(reply);
        if (LastEnding() != Ending::Answered || memories.isEmpty())
            return std::nullopt;
        offer.memories = memories;
    }
    return offer.memories->contains(StorageCode(memory));
}

bool Select(int memory, Ending *ending, QString *reply)
{
    const QString answer = SelectMemory(memory);
    if (reply)
        *reply = answer;
    Ending how = LastEnding();
    if (how == Ending::Refused) {
        SelectionRefusals::NoteIfRefused(MemoryName(memory));
        how = Ending::NotSelected;
    }
    if (ending)
        *ending = how;
    return how == Ending::Answered;
}

Ending LastEnding()
{
    const AtOutcome outcome = Modulo1::LastAtReply().outcome;
    if (AtResults::isRefusal(outcome))
        return Ending::Refused;
    switch (outcome) {
    case AtOutcome::Ok:
        return Ending::Answered;
    case AtOutcome::Cancelled:
        return Ending::Cancelled;
    default:
        return Ending::NoAnswer;
    }
}

void LeavePrompt()
{
    // The Esc goes out at once and the operation ends: its answer (OK
    // from a phone at its prompt, nothing from one that never showed it)
    // is let pass before the next command, not waited for now.
    AtEngine::LeavePrompt();
}

bool Stops(Ending ending)
{
    return ending == Ending::NoAnswer || ending == Ending::Cancelled || ending == Ending::NotSelected;
}

bool EachPart(const QList<int> &parts, const std::function<bool(int slot, Ending &ending)> &step)
{
    bool result = true;
    for (int slot : parts) {
        Ending ending = Ending::Answered;
        if (step(slot, ending))
            continue;
        result = false;
        if (Stops(ending))
            break;
    }
    return result;
}

} // namespace SmsLink
