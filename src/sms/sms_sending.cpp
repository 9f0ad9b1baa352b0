#include "sms/sms_sending.h"

#include "sms/pdu_encoder.h"
#include "sms/sms_phone_link.h"
#include "sms/sms_reader.h"
#include "sms/sms_replies.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include "core/debug_log.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/wait_window.h"
#include "platform/user_prompts.h"

#include <QScopeGuard>

namespace Modulo1 {

namespace {

enum class PartSent { Sent, Failed, Stopped };

// Why the last send's outcome is unknown (None when it is known).
OperationStop::Why lastSendLost = OperationStop::Why::None;

PartSent sendPart(const QString &pdu)
{
    const QString announce = QStringLiteral("AT+CMGS=") + QString::number(SmsReplies::TpduLength(pdu));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // The prompt is not examined: the data line's answer decides.
        SendAT(announce, SmsLink::SendAnnounceTimeout, true);
        if (SmsLink::LastEnding() == SmsLink::Ending::Cancelled) {
            SmsLink::LeavePrompt();
            return PartSent::Stopped;
        }
        const QString reply = SendAT(pdu + AtLines::CtrlZ, SmsLink::SendDataTimeout, true);
        switch (SmsLink::LastEnding()) {
        case SmsLink::Ending::Answered:
            // An OK without a reference may still have gone out: not sent
            // again, but not counted as sent.
            return SmsReplies::SendConfirmed(reply, u"CMGS") ? PartSent::Sent : PartSent::Failed;
        case SmsLink::Ending::Refused:
        case SmsLink::Ending::NotSelected: // no selection here
            continue;
        case SmsLink::Ending::Cancelled:
        case SmsLink::Ending::NoAnswer:
            // The data went out and its answer was lost (Cancel while it
            // was awaited, a cut line, silence): the phone may have sent it.
            lastSendLost = LostAnswers::OfLastCommand();
            return PartSent::Stopped;
        }
    }
    return PartSent::Failed;
}

// One stored message with "AT+CMSS"; its Stato becomes 3 when the phone
// confirms. `ending` tells how the exchange ended.
bool sendStored(int slot, SmsLink::Ending &ending)
{
    const SmsLocation where = SmsLocationOfSlot(slot);
    // Refused, the other memory may be selected: its message at that
    // location would be sent.
    if (!SmsLink::Select(where.memory, &ending))
        return false;
    const QString reply = SendAT(QStringLiteral("AT+CMSS=") + QString::number(where.location), SmsLink::SendStoredTimeout, true);
    ending = SmsLink::LastEnding();
    if (ending == SmsLink::Ending::Answered && SmsReplies::SendConfirmed(reply, u"CMSS")) {
        SmsTable[size_t(slot)].Stato = 3;
        return true;
    }
    // Without an answer (Cancel while it was awaited, a cut line, silence)
    // the phone may have sent it and marked it sent: the outcome is
    // unknown, and the table is read again before it is trusted.
    if (ending == SmsLink::Ending::NoAnswer || ending == SmsLink::Ending::Cancelled) {
        lastSendLost = LostAnswers::OfLastCommand();
        if (lastSendLost != OperationStop::Why::None)
            SmsTableLoaded = false;
    }
    return false;
}

} // namespace

bool SendSmsPdu(const QString &text, const QString &number, QString &vpOrStamp, bool statusReport,
                const QString &dcs, const QString &waitText)
{
    lastSendLost = OperationStop::Why::None;
    if (AtEngine::Busy())
        return false;
    EnsureSmscAddress();
    ShowWait(waitText.isEmpty() ? Txt(371) : waitText, true);
    const auto done = qScopeGuard([] { HideWait(); });

    QString records = EncodeSmsPdu(text, number, vpOrStamp, statusReport, dcs, false);
    if (records.isEmpty()) {
        Debug::LogDebug(QStringLiteral("SMS not sent: the text or the number cannot be encoded"));
        return false;
    }
    bool result = true;
    for (const QString &image : StoredSmsRecord::ImagesOfRecords(records, 2)) {
        const QString pdu = StoredSmsRecord::PduOf(image);
        Debug::LogDebug(pdu);
        switch (sendPart(pdu)) {
        case PartSent::Sent:
            break;
        case PartSent::Failed:
            result = false;
            break;
        case PartSent::Stopped:
            return false;
        }
    }
    return result;
}

OperationStop::Why LastSendLost()
{
    return lastSendLost;
}

QString SendUnknownMessage(OperationStop::Why why)
{
    constexpr int SendUnknownText = 878;
    return OperationStop::WithReason(Txt(SendUnknownText), why);
}

void TellNotSent(int notSentText, const QString &title)
{
    if (lastSendLost != OperationStop::Why::None)
        Prompts::MsgBox(SendUnknownMessage(lastSendLost), Prompts::Buttons::Ok, Prompts::Icon::Warning, title);
    else
        Prompts::MsgBox(Txt(notSentText), Prompts::Buttons::Ok, Prompts::Icon::Critical, title);
}

bool SendSmsFromMemory(int slot)
{
    if (slot < 1 || slot > SmsTableSlots || !Connected || AtEngine::Busy())
        return false;
    lastSendLost = OperationStop::Why::None;
    EnsureSmscAddress();
    ShowWait(Txt(371), true);
    const auto done = qScopeGuard([] { HideWait(); });

    const QList<int> others = OtherPartSlots(slot);
    SmsLink::Ending ending = SmsLink::Ending::Answered;
    if (!sendStored(slot, ending))
        return false;
    return SmsLink::EachPart(others, sendStored);
}

} // namespace Modulo1
