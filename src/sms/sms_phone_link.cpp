#include "sms/sms_phone_link.h"

#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/selection_refusals.h"

namespace SmsLink {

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
    switch (Modulo1::LastAtReply().outcome) {
    case AtOutcome::Ok:
        return Ending::Answered;
    case AtOutcome::Error:
    case AtOutcome::CmeError:
    case AtOutcome::CmsError:
        return Ending::Refused;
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
