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
#include "link/link_state.h"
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

// Stores one part PDU in the selected memory; the phone's index, or 0 when
// it did not store it. `ending` tells how the last exchange ended.
int storePart(const QString &pdu, quint8 stato, SmsLink::Ending &ending)
{
    const QString announce = QStringLiteral("AT+CMGW=%1,%2").arg(SmsReplies::TpduLength(pdu)).arg(stato);
    SendAT(announce, SmsLink::CommandTimeout, true);
    ending = SmsLink::LastEnding();
    if (ending == SmsLink::Ending::Cancelled)
        SmsLink::LeavePrompt();
    if (ending == SmsLink::Ending::Refused || ending == SmsLink::Ending::Cancelled)
        return 0;
    const QString reply = SendAT(pdu + AtLines::CtrlZ, SmsLink::CommandTimeout, true);
    ending = SmsLink::LastEnding();
    if (ending != SmsLink::Ending::Answered)
        return 0;
    const auto index = SmsReplies::StoredIndex(reply);
    return index && *index >= 1 ? *index : 0;
}

// Deletes one stored message; its slot becomes empty when the phone confirms.
bool deleteStored(int slot, SmsLink::Ending &ending)
{
    const SmsLocation where = SmsLocationOfSlot(slot);
    SmsLink::SelectMemory(where.memory);
    ending = SmsLink::LastEnding();
    if (SmsLink::Stops(ending))
        return false;
    SendAT(QStringLiteral("AT+CMGD=") + QString::number(where.location), SmsLink::CommandTimeout, true);
    ending = SmsLink::LastEnding();
    if (ending == SmsLink::Ending::Answered) {
        EmptySmsSlot(slot, where.memory);
        return true;
    }
    if (ending == SmsLink::Ending::NoAnswer)
        SmsTableLoaded = false;
    return false;
}

} // namespace

bool WriteSmsToPhone(QString &records, quint8 stato, bool showWait, bool &toSim)
{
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
    SmsLink::SelectMemory(memory);
    if (SmsLink::Stops(SmsLink::LastEnding()))
        return false;

    LastResult = QString();
    int stored = 0;
    QList<int> storedSlots;
    for (int k = 0; k < parts; ++k) {
        const QString pdu = StoredSmsRecord::PduOf(images.at(k));
        if (pdu.size() <= ShortestPdu)
            continue;
        SmsLink::Ending ending = SmsLink::Ending::Answered;
        const int index = storePart(pdu, stato, ending);
        if (index == 0) {
            // An OK without the location, or no answer at all: the phone may
            // hold the part without our knowing where.
            if (ending == SmsLink::Ending::Answered || SmsLink::Stops(ending))
                SmsTableLoaded = false;
            if (SmsLink::Stops(ending))
                break;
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

bool DeleteSmsOnPhone(int slot, bool showWait)
{
    if (slot < 1 || slot > SmsTableSlots || !Connected || AtEngine::Busy())
        return false;
    // The parts are found before the slot is emptied: the look-up reads its
    // part number.
    const bool isPart = SmsTable[size_t(slot)].Parte > 0;
    int object = -1;
    const QList<int> others = OtherPartSlots(slot, &object);

    // The wait window (with Cancel) from the first deletion on: each may
    // take its time-out.
    if (showWait)
        ShowWait(DefaultWaitMessage, true);
    const auto done = qScopeGuard([showWait] {
        if (showWait)
            HideWait();
    });
    SmsLink::Ending ending = SmsLink::Ending::Answered;
    if (!deleteStored(slot, ending))
        return false;
    if (!isPart)
        return true;
    const bool result = SmsLink::EachPart(others, deleteStored);
    if (object >= 0)
        EmsObjects[size_t(object)].reset();
    return result;
}

} // namespace Modulo1
