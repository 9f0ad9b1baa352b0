#include "sms/sms_reader.h"

#include "sms/archive/long_sms_grouping.h"
#include "sms/archive_additions.h"
#include "sms/archive_hooks.h"
#include "sms/pdu_decoder.h"
#include "sms/sms_phone_link.h"
#include "sms/sms_replies.h"
#include "sms/sms_table.h"

#include "core/app_settings.h"
#include "core/debug_log.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "link/selection_refusals.h"
#include "link/wait_window.h"
#include "platform/user_prompts.h"

#include <QScopeGuard>

#include <algorithm>
#include <optional>
#include <vector>

namespace Modulo1 {

namespace {

// The message of one location, decoded; nullopt when the phone's answer
// holds none. `empty` tells an empty location from no answer at all.
struct LocationRead {
    bool answered = false;      // the phone answered (an error included)
    bool empty = false;         // the location holds nothing
    bool unreadable = false;    // the phone answered OK, with nothing that can be read as a message
    std::optional<SmsRecord> message;
};

LocationRead readLocation(int location, int memory)
{
    LocationRead out;
    const QString reply = SendAT(QStringLiteral("AT+CMGR=") + QString::number(location), SmsLink::CommandTimeout, true);
    const SmsLink::Ending ending = SmsLink::LastEnding();
    out.answered = ending == SmsLink::Ending::Answered || ending == SmsLink::Ending::Refused;
    if (ending != SmsLink::Ending::Answered)
        return out;
    const SmsReplies::StoredMessage stored = SmsReplies::ReadMessage(reply);
    switch (stored.kind) {
    case SmsReplies::StoredMessage::Empty:
        out.empty = true;
        break;
    case SmsReplies::StoredMessage::Message: {
        SmsRecord record;
        record.Memoria = quint8(memory);
        record.RifConc = -1;
        record.Stato = quint8(stored.stat);
        if (DecodeSmsPdu(record, stored.pdu)) {
            out.message = record;
        } else {
            out.unreadable = true;
            Debug::LogDebug(QStringLiteral("SMS location %1 holds no readable PDU").arg(location));
        }
        break;
    }
    case SmsReplies::StoredMessage::Invalid:
        out.unreadable = true;
        Debug::LogDebug(QStringLiteral("SMS location %1: no message in the answer").arg(location));
        break;
    }
    return out;
}

// A message read from the phone goes into the disk archive when the user
// wants incoming messages archived and the archive does not hold it yet.
void archiveIfNew(const SmsRecord &record)
{
    if (!AppSettings.AutoSaveInSMS)
        return;
    if (!SmsArchiveHooks::IsSmsArchived || !SmsArchiveHooks::SaveSmsFile) {
        Debug::LogDebug(QStringLiteral("SMS archive: not available, message read not archived"));
        return;
    }
    if (SmsArchiveHooks::IsSmsArchived(record.PDU))
        return;
    // The archive turns its copy into an image; the slot keeps its bare PDU.
    QString records = record.PDU;
    QString folderKey;
    AddSmsToDiskArchive(records, record.Tipo, record.Stato, folderKey, QString(), QString());
}

// How a read of both memories went: the last slot filled, and the places
// whose answer held nothing that can be read as a message ("SIM 3").
// `phoneMemoryKept`: the phone memory was not read (the phone refused to
// select it, though it has one), so its slots keep what was known of them.
struct MemoriesRead {
    int lastSlot = 0;
    QStringList unreadable;
    bool phoneMemoryKept = false;
};

// A place of a memory as the user reads it: "SIM 3", "Phone 2".
QString placeName(int memory, int location)
{
    constexpr int SimText = 36;
    constexpr int PhoneText = 38;
    return Txt(memory == 0 ? SimText : PhoneText) + u' ' + QString::number(location);
}

// Reads locations 1 to `capacity` of the selected memory into the slots from
// `firstSlot` on (none beyond the table). False when the phone stopped
// answering; `read.lastSlot` is the last slot filled.
bool readLocations(int memory, int capacity, int firstSlot, MemoriesRead &read)
{
    const QString title = Txt(369);
    for (int location = 1; location <= capacity; ++location) {
        const int slot = firstSlot + location - 1;
        if (slot > SmsTableSlots)
            break;
        EmptySmsSlot(slot, memory);
        read.lastSlot = slot;
        SetWaitMessage(title + QStringLiteral(" [%1/%2]").arg(location).arg(capacity));
        const LocationRead one = readLocation(location, memory);
        if (!one.answered)
            return false;
        if (one.unreadable)
            read.unreadable << placeName(memory, location);
        if (!one.message)
            continue;
        SmsTable[size_t(slot)] = *one.message;
        archiveIfNew(*one.message);
    }
    return true;
}

// "AT+CPMS?" after a selection: the memory's total, and whether the phone
// answered at all.
int memoryCapacity(bool &answered)
{
    const QString reply = SendAT(QStringLiteral("AT+CPMS?"), SmsLink::CommandTimeout, true);
    answered = SmsLink::LastEnding() != SmsLink::Ending::NoAnswer && SmsLink::LastEnding() != SmsLink::Ending::Cancelled;
    return SmsReplies::MemoryCapacity(reply, SmsTableSlots);
}

// The phone refused to select its own memory. When it has none (its
// "AT+CPMS=?" does not offer it) the SIM is all there is: true, and no
// refusal to tell. A memory it offers (or may offer) is unreadable now (a
// phone just switched on refuses for a while): false, and its slots keep
// what was known of them; so too when the question itself went unanswered,
// which is then the stop the user reads of.
bool phoneMemoryRefused(MemoriesRead &read)
{
    const std::optional<bool> offered = SmsLink::MemoryOffered(1);
    if (offered == false) {
        SelectionRefusals::Begin();
        return true;
    }
    if (SmsLink::Stops(SmsLink::LastEnding()))
        SelectionRefusals::Begin();
    read.phoneMemoryKept = true;
    return false;
}

// Both memories; false when the phone stopped answering, the link went,
// the user cancelled, or the phone refused to select a memory it has.
bool readBothMemories(MemoriesRead &read)
{
    // Refused, the SIM's places would be read in whatever memory the phone
    // has selected.
    if (!SmsLink::Select(0))
        return false;
    bool answered = false;
    SimSmsCapacity = quint8(memoryCapacity(answered));
    if (!answered || !readLocations(0, SimSmsCapacity, 1, read))
        return false;

    // An OK without the memory's figures confirms no selection either.
    SmsLink::Ending ending = SmsLink::Ending::Answered;
    QString selected;
    if (!SmsLink::Select(1, &ending, &selected) && ending != SmsLink::Ending::NotSelected)
        return false;
    if (ending == SmsLink::Ending::Answered && !SmsReplies::MemorySelected(selected))
        SelectionRefusals::Note(SmsLink::MemoryName(1));
    if (SelectionRefusals::Any())
        return phoneMemoryRefused(read);
    const int capacity = memoryCapacity(answered);
    if (!answered)
        return false;
    PhoneSmsCapacity = quint8(capacity);
    return readLocations(1, PhoneSmsCapacity, SimSmsCapacity + 1, read);
}

// The phone memory's slots as the table knows them, in location order.
std::vector<SmsRecord> knownPhoneMemory()
{
    std::vector<SmsRecord> known;
    for (int location = 1; location <= PhoneSmsCapacity; ++location) {
        const int slot = SmsSlotOfLocation(1, location);
        if (slot == 0)
            break;
        known.push_back(SmsTable[size_t(slot)]);
    }
    return known;
}

// The phone memory's slots, not read, take what was known of them again,
// behind the SIM's places as read now; the slots it held behind the SIM's
// places as they were before, and holds no longer, are emptied.
void keepPhoneMemory(const std::vector<SmsRecord> &known, int slotsBefore)
{
    int slot = SimSmsCapacity;
    for (const SmsRecord &record : known) {
        if (++slot > SmsTableSlots)
            return;
        SmsTable[size_t(slot)] = record;
    }
    for (++slot; slot <= std::min(slotsBefore, SmsTableSlots); ++slot)
        EmptySmsSlot(slot, 1);
}

// The wait window with Cancel, and no status polling, for as long as the
// returned guard lives.
[[nodiscard]] auto readingWait(const QString &text)
{
    const bool pollWasAllowed = PollAllowed;
    PollAllowed = false;
    ShowWait(text, true);
    return qScopeGuard([pollWasAllowed] {
        HideWait();
        PollAllowed = pollWasAllowed;
    });
}

// "The messages were not read completely..."
constexpr int IncompleteReadText = 891;
// "The phone's answer for these message places could not be read: %1..."
constexpr int UnreadablePlacesText = 251;

// The places whose answer held nothing readable, named to the user once,
// after the wait window has gone.
void tellUnreadablePlaces(const QStringList &places)
{
    if (places.isEmpty())
        return;
    Prompts::MsgBox(Txt(UnreadablePlacesText).arg(places.join(QStringLiteral(", "))), Prompts::Buttons::Ok,
                    Prompts::Icon::Warning, AppName());
}

} // namespace

void ReadSmsMemory()
{
    // Started inside another command's wait, every command would be refused
    // and the table emptied: such a read does not start.
    if (AtEngine::Busy())
        return;
    OperationStop::Why why = OperationStop::Why::None;
    bool complete = false;
    MemoriesRead read;
    SelectionRefusals::Begin();
    const std::vector<SmsRecord> knownPhone = knownPhoneMemory();
    const int knownSlots = SimSmsCapacity + int(knownPhone.size());
    {
        const auto done = readingWait(Txt(369));
        // The read tells the user itself what stopped it, once: the
        // engine's own "Timeout" box is held back.
        const Watchdog::CallerTells callerTells;
        SmsTableLoaded = false;
        complete = readBothMemories(read);
        if (read.phoneMemoryKept)
            keepPhoneMemory(knownPhone, knownSlots);
        if (complete) {
            // Slots past the memories (an earlier phone's, a memory now gone)
            // hold nothing of this phone.
            for (int slot = read.lastSlot + 1; slot <= SmsTableSlots; ++slot)
                EmptySmsSlot(slot, slot <= SimSmsCapacity ? 0 : 1);
        } else {
            why = OperationStop::OfLastCommand();
            Debug::LogDebug(QStringLiteral("SMS memories: the read stopped after slot"), read.lastSlot);
        }
        SmsTableLoaded = complete;
        CountSmsByStatus();
        RebuildSmsLists();
    }
    // What was read is shown, but the user learns it is only a part; and
    // which places the phone answered with nothing readable, shown empty.
    // A memory the phone refused to select is named: it was not read.
    if (!complete && SelectionRefusals::Any())
        SelectionRefusals::Tell();
    else if (!complete)
        OperationStop::TellIncompleteRead(IncompleteReadText, why);
    else
        tellUnreadablePlaces(read.unreadable);
}

void ReadOneSms(int slot)
{
    if (slot < 1 || slot > SmsTableSlots || AtEngine::Busy())
        return;
    const SmsLocation where = SmsLocationOfSlot(slot);
    LocationRead read;
    {
        const auto done = readingWait(Txt(370));
        // Refused, the place would be read in the other memory: the table
        // is read again before it is trusted.
        if (!SmsLink::Select(where.memory)) {
            SmsTableLoaded = false;
            return;
        }
        read = readLocation(where.location, where.memory);
        // A place the phone answered for with nothing readable holds
        // something else than the slot showed: it is shown empty.
        if (read.empty || read.unreadable)
            EmptySmsSlot(slot, where.memory);
        if (read.message) {
            SmsTable[size_t(slot)] = *read.message;
            if (read.message->Parte > 0)
                RebuildSmsLists();
        }
    }
    if (read.unreadable)
        tellUnreadablePlaces({placeName(where.memory, where.location)});
}

std::optional<bool> SmsSlotHoldsMessage(int slot)
{
    if (slot < 1 || slot > SmsTableSlots)
        return std::nullopt;
    const SmsLocation where = SmsLocationOfSlot(slot);
    if (!SmsLink::Select(where.memory))
        return std::nullopt;
    const LocationRead read = readLocation(where.location, where.memory);
    if (read.empty) {
        EmptySmsSlot(slot, where.memory);
        return false;
    }
    if (!read.message)
        return std::nullopt;
    SmsTable[size_t(slot)] = *read.message;
    return true;
}

namespace {

// A PDU without its service-centre part, which a phone may fill in.
QString tpduOf(const QString &pdu)
{
    bool ok = false;
    const int octets = pdu.left(2).toInt(&ok, 16);
    return ok ? pdu.mid(2 + 2 * octets).toUpper() : pdu.toUpper();
}

} // namespace

std::optional<int> FindStoredSmsPdu(int memory, const QString &pdu)
{
    if (!SmsLink::Select(memory))
        return std::nullopt;
    const int capacity = memory == 0 ? SimSmsCapacity : PhoneSmsCapacity;
    const QString sought = tpduOf(pdu);
    // What the table shows at a slot, as the phone's TPDU; empty for free.
    const auto shownAt = [](int slot) { return slot < 1 || SmsSlotIsFree(slot) ? QString() : tpduOf(SmsTable[size_t(slot)].PDU); };
    // Every location in order, those the table shows used too: the table
    // may not know what the phone holds (a message deleted or received
    // on the handset), and the phone stores at its own first free one.
    for (int location = 1; location <= capacity; ++location) {
        const int slot = SmsSlotOfLocation(memory, location);
        const QString shown = shownAt(slot);
        const LocationRead read = readLocation(location, memory);
        if (!read.answered)
            return std::nullopt;
        const QString held = read.message ? tpduOf(read.message->PDU) : QString();
        if (!read.empty && !read.message)
            continue;
        // The table had it wrong: it is read again before it is used.
        if (slot > 0 && held != shown)
            SmsTableLoaded = false;
        if (read.empty)
            return 0;
        // The part as written, where the table did not show it already
        // (the same message stored before is no part stored now).
        if (held == sought && shown != sought) {
            if (slot > 0)
                SmsTable[size_t(slot)] = *read.message;
            return location;
        }
    }
    return 0;
}

void ReadSmscAddress()
{
    if (!Connected)
        return;
    const QString reply = SendAT(QStringLiteral("AT+CSCA?"), SmsLink::CommandTimeout, true);
    const SmsLink::Ending ending = SmsLink::LastEnding();
    if (reply.isEmpty() || ending == SmsLink::Ending::NoAnswer || ending == SmsLink::Ending::Cancelled)
        return;
    if (ending == SmsLink::Ending::Answered) {
        if (const auto number = SmsReplies::ServiceCentre(reply))
            SmscNumber = *number;
    }
    SmscLoaded = true;
}

bool ReadSmscAddressOfRead()
{
    if (!Connected)
        return true;
    OperationStop::Why why = OperationStop::Why::None;
    {
        const Watchdog::CallerTells callerTells;
        ReadSmscAddress();
        why = OperationStop::OfLastCommand();
    }
    if (why == OperationStop::Why::None)
        return true;
    OperationStop::TellIncompleteRead(IncompleteReadText, why);
    return false;
}

void EnsureSmscAddress()
{
    if (!SmscLoaded)
        ReadSmscAddress();
}

} // namespace Modulo1
