#include "sms/sms_storing.h"

#include "sms/pdu_decoder.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_phone_link.h"
#include "sms/sms_reader.h"
#include "sms/sms_replies.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include "core/debug_log.h"
#include "link/at_engine.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/wait_window.h"

#include <QScopeGuard>

namespace Modulo1 {

namespace {

// The memory for `parts` parts, or -1 when neither has room.
int chooseMemory(int parts, bool &toSim)
{
    if (toSim && SmsSlotInfo(0) >= parts)
        return 0;
    toSim = false;
    return SmsSlotInfo(1) >= parts ? 1 : -1;
}

void markTableStale()
{
    SmsTableLoaded = false;
}

// Stores one part PDU in `memory` (selected); the phone's index, or 0 when
// it did not store it. `ending` tells how the last exchange ended. When the
// answer to the part's data is lost, the phone is asked where it holds the
// part (if it does): found, the part counts as stored there.
int storePart(int memory, const QString &pdu, quint8 stato, SmsLink::Ending &ending)
{
    const QString announce = QStringLiteral("AT+CMGW=%1,%2").arg(SmsReplies::TpduLength(pdu)).arg(stato);
    SendAT(announce, SmsLink::CommandTimeout, true);
    ending = SmsLink::LastEnding();
    if (ending == SmsLink::Ending::Cancelled)
        SmsLink::LeavePrompt();
    // No prompt, no data: the part is not stored (a prompt that comes late
    // is closed by the engine), and an unanswered announce stops the store.
    if (LastAtReply().outcome != AtOutcome::Prompt)
        return 0;
    // Its outcome is settled below, and told there when its answer is lost.
    QString reply;
    {
        const Watchdog::CallerTells callerTells;
        reply = SendAT(pdu + AtLines::CtrlZ, SmsLink::CommandTimeout, true);
    }
    ending = SmsLink::LastEnding();
    // The location the phone gave, 0 for none.
    const int index = ending == SmsLink::Ending::Answered ? SmsReplies::StoredIndex(reply).value_or(0) : 0;
    // An OK without the location: the phone may hold the part without our
    // knowing where.
    if (ending == SmsLink::Ending::Answered && index < 1)
        markTableStale();
    int found = 0;
    const OperationStop::Why lost = LostAnswers::OfLastCommand();
    const LostAnswers::Outcome outcome = LostAnswers::Settle(
        index >= 1, lost,
        [memory, &pdu, &found]() -> std::optional<bool> {
            const std::optional<int> location = FindStoredSmsPdu(memory, pdu);
            if (location)
                found = *location;
            return location ? std::optional<bool>(*location > 0) : std::nullopt;
        },
        markTableStale);
    if (outcome == LostAnswers::Outcome::Unknown)
        return 0;
    if (lost != OperationStop::Why::None)
        ending = SmsLink::Ending::Answered; // read back: the phone answers
    if (outcome != LostAnswers::Outcome::Done)
        return 0;
    return found > 0 ? found : index;
}

// Deletes one stored message; its slot becomes empty when the phone
// confirms, or when, its answer lost, the location reads back empty.
bool deleteStored(int slot, SmsLink::Ending &ending)
{
    const SmsLocation where = SmsLocationOfSlot(slot);
    // Refused, the other memory may be selected (the SIM, after a restart):
    // the delete would erase its message at that location.
    if (!SmsLink::Select(where.memory, &ending))
        return false;
    {
        // Settled below, and told there when its answer is lost.
        const Watchdog::CallerTells callerTells;
        SendAT(QStringLiteral("AT+CMGD=") + QString::number(where.location), SmsLink::CommandTimeout, true);
    }
    ending = SmsLink::LastEnding();
    const OperationStop::Why lost = LostAnswers::OfLastCommand();
    const LostAnswers::Outcome outcome = LostAnswers::Settle(
        ending == SmsLink::Ending::Answered, lost,
        [slot]() -> std::optional<bool> {
            const std::optional<bool> holds = SmsSlotHoldsMessage(slot);
            return holds ? std::optional<bool>(!*holds) : std::nullopt;
        },
        markTableStale);
    if (lost != OperationStop::Why::None && outcome != LostAnswers::Outcome::Unknown)
        ending = SmsLink::Ending::Answered; // read back: the other parts may go on
    if (outcome != LostAnswers::Outcome::Done)
        return false;
    EmptySmsSlot(slot, where.memory);
    return true;
}

// Deletes one part of a message. Once another part of it is gone
// (`begun`), for a caller that reads back what a Cancel left
// (LostAnswers::ReadBackAfterCancel), a Cancel pressed before is set aside
// for this part, and one pressed while it went (its place still holding it,
// or its memory's selection cut short) lets it go once more, set aside: the
// user's Cancel never leaves a message on the phone in part. Cancel
// pressed again while a part goes set aside is the same Cancel: the part
// goes on. Any other caller stops at the Cancel at once.
bool deletePart(int slot, bool begun, SmsLink::Ending &ending)
{
    const bool finishing = begun && LostAnswers::ReadBackAfterCancel();
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<WaitWindow::CancelSetAside> despiteCancel;
        if (finishing && WaitWindow::CancelPressed())
            despiteCancel.emplace();
        ending = SmsLink::Ending::Answered;
        if (deleteStored(slot, ending))
            return true;
        const bool cancelledNow = !despiteCancel && WaitWindow::CancelPressed();
        if (!finishing || !cancelledNow || LostAnswers::AnyUnknown() || ending == SmsLink::Ending::Refused
            || ending == SmsLink::Ending::NotSelected)
            return false;
    }
    return false;
}

} // namespace

bool WriteSmsToPhone(QString &records, quint8 stato, bool showWait, bool &toSim)
{
    LostAnswers::Begin();
    if (!Connected || AtEngine::Busy())
        return false;
    EnsureSmscAddress();
    if (!SmsTableLoaded) {
        ReadSmsMemory();
        // Without both memories read, the room in them is unknown.
        if (!SmsTableLoaded)
            return false;
    }
    if (showWait)
        ShowWait(DefaultWaitMessage, true);
    const auto done = qScopeGuard([showWait] {
        if (showWait)
            HideWait();
    });

    const QStringList images = StoredSmsRecord::ImagesOfRecords(records, stato);
    const int parts = int(images.size());
    const int memory = chooseMemory(parts, toSim);
    if (memory < 0)
        return false;
    // Refused, the parts would land in the memory the phone has selected,
    // recorded at places of the other.
    if (!SmsLink::Select(memory))
        return false;

    LastResult = QString();
    int stored = 0;
    QList<int> storedSlots;
    for (int k = 0; k < parts; ++k) {
        const QString pdu = StoredSmsRecord::PduOf(images.at(k));
        if (pdu.size() <= ShortestPdu)
            continue;
        SmsLink::Ending ending = SmsLink::Ending::Answered;
        const int index = storePart(memory, pdu, stato, ending);
        if (index == 0) {
            // Stopped: what the phone holds is to be read again before use.
            if (SmsLink::Stops(ending)) {
                SmsTableLoaded = false;
                break;
            }
            continue;
        }
        ++stored;
        const int slot = SmsSlotOfLocation(memory, index);
        if (slot == 0) {
            Debug::LogDebug(QStringLiteral("SMS stored beyond the table: location"), index);
            continue;
        }
        if (k == 0)
            LastResult = slot;
        EmptySmsSlot(slot, memory);
        DecodeSmsPdu(SmsTable[size_t(slot)], pdu);
        SmsTable[size_t(slot)].Stato = stato;
        storedSlots << slot;
    }
    if (parts >= 2)
        RegisterSmsObject(OriginSmsTable, storedSlots);
    return stored == parts;
}

bool StoreComposedSms(const QString &text, const QString &number, QString &vpOrStamp, bool statusReport,
                      const QString &dcs, quint8 stato, bool &toSim)
{
    EnsureSmscAddress();
    QString records = EncodeSmsPdu(text, number, vpOrStamp, statusReport, dcs, false);
    if (records.isEmpty()) {
        LastResult = QString();
        Debug::LogDebug(QStringLiteral("SMS not stored: the text or the number cannot be encoded"));
        return false;
    }
    return WriteSmsToPhone(records, stato, true, toSim);
}

SmsDeleted DeleteStoredSms(int slot, bool showWait, QList<int> *keptParts)
{
    if (keptParts)
        keptParts->clear();
    LostAnswers::Begin();
    if (slot < 1 || slot > SmsTableSlots || !Connected || AtEngine::Busy())
        return SmsDeleted::None;
    // The parts are found before the slot is emptied: the look-up reads its
    // part number.
    QList<int> parts{slot};
    int object = -1;
    if (SmsTable[size_t(slot)].Parte > 0)
        parts << OtherPartSlots(slot, &object);

    // The wait window (with Cancel) from the first deletion on: each may
    // take its time-out.
    if (showWait)
        ShowWait(DefaultWaitMessage, true);
    const auto done = qScopeGuard([showWait] {
        if (showWait)
            HideWait();
    });
    int gone = 0;
    QList<int> kept; // the parts not deleted (refused, or never asked)
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const int part = parts.at(k);
        SmsLink::Ending ending = SmsLink::Ending::Answered;
        if (deletePart(part, gone > 0, ending)) {
            ++gone;
            continue;
        }
        kept << part;
        // The first part kept: the message stays as it was. A later one
        // kept: the pass goes on, unless the link stopped it.
        if (gone == 0 || SmsLink::Stops(ending)) {
            kept << parts.mid(k + 1);
            break;
        }
    }
    if (gone > 0 && object >= 0)
        EmsObjects[size_t(object)].reset();
    if (LostAnswers::AnyUnknown())
        return SmsDeleted::Unknown;
    if (gone == parts.size())
        return SmsDeleted::Whole;
    if (gone == 0)
        return SmsDeleted::None;
    if (keptParts)
        *keptParts = kept;
    return SmsDeleted::InPart;
}

bool DeleteSmsOnPhone(int slot, bool showWait)
{
    return DeleteStoredSms(slot, showWait) == SmsDeleted::Whole;
}

} // namespace Modulo1
