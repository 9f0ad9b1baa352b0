#include "sms/sms_phone_link.h"

#include "link/at_engine.h"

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
    // Seconds the phone may take to leave its prompt.
    constexpr int timeout = 2;
    Modulo1::SendAT(QString(QChar(27)), timeout, false);
}

bool Stops(Ending ending)
{
    return ending == Ending::NoAnswer || ending == Ending::Cancelled;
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
