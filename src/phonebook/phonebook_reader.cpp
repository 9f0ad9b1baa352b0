#include "phonebook/phonebook_reader.h"

#include "codecs/gsm_codec.h"
#include "codecs/hex_codec.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/status_queries.h"
#include "link/wait_window.h"
#include "phonebook/automatic_copy.h"
#include "phonebook/name_lookups.h"
#include "phonebook/phonebook_replies.h"
#include "phonebook/phonebook_store.h"
#include "platform/vb.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

constexpr int CommandTimeout = 6;
constexpr int RangeReadTimeout = 120;

bool validMemory(int memory) { return memory >= 0 && memory < PbMemoryCount; }
bool validKind(int kind) { return kind >= 0 && kind < CallListCount; }

qint16 toInt16(int value) { return qint16(std::clamp(value, 0, 32767)); }
quint8 toByte(int value) { return quint8(std::clamp(value, 0, 255)); }

// The last command's reply ended in OK (not a time-out, nor a closed link).
bool endedInOk() { return Modulo1::LastAtReply().outcome == AtOutcome::Ok; }

// The entry lines of the last command's reply. A reply cut short by a
// time-out or a lost link lost its last characters with its framing: its
// last line may be a damaged entry, and is left out.
QStringList entryLinesOfLastReply(const QString &reply)
{
    QStringList lines = PhonebookReplies::entryLines(reply);
    if (!endedInOk() && !lines.isEmpty())
        lines.removeLast();
    return lines;
}

// Steps 5 to 9 of a memory read, once the memory is selected.
void readSelectedMemory(int memory)
{
    const PhonebookReplies::MemoryStatus status = PhonebookReplies::parseMemoryStatus(Modulo1::SendAT(QStringLiteral("AT+CPBS?"), CommandTimeout, true));
    if (status.used)
        PbUsed[memory] = toInt16(*status.used);
    if (status.capacity)
        PbCapacity[memory] = toInt16(*status.capacity);

    const auto range = PhonebookReplies::parseLocationRange(Modulo1::SendAT(QStringLiteral("AT+CPBR=?"), CommandTimeout, true));
    if (!range)
        return; // no range to read: the memory stays empty
    PbMaxNumberLen[memory] = toByte(range->maxNumberLen);
    PbMaxNameLen[memory] = toByte(range->maxNameLen);

    QString reply = Modulo1::SendAT(QStringLiteral("AT+CPBR=%1,%2").arg(range->first).arg(range->last), RangeReadTimeout, true);
    if (reply == AtResults::Errore) {
        // The phone refuses the range: one location at a time, within the table.
        const int last = std::min(range->last, PbMaxLocations);
        for (int location = 1; location <= last; ++location) {
            reply = Modulo1::SendAT(QStringLiteral("AT+CPBR=%1").arg(location), CommandTimeout, true);
            if (endedInOk())
                Modulo1::ParsePhonebookLine(memory, vb::Mid(reply, 7));
        }
    }
    for (const QString &line : entryLinesOfLastReply(reply))
        Modulo1::ParsePhonebookLine(memory, line);
}

} // namespace

namespace Modulo1 {

bool SelectPhonebookStorage(const QString &code)
{
    return StatusReplies::IsBareOk(SendAT(QStringLiteral("AT+CPBS=") + code, CommandTimeout, true));
}

void ReadPhonebookMemory(int memory)
{
    // A read started while a command is in flight (from a handler running
    // inside that wait) would have every command refused and leave the
    // memory empty yet marked as read: it is not started at all.
    if (!validMemory(memory) || AtEngine::Busy())
        return;
    const bool pollWasAllowed = PollAllowed;
    PollAllowed = false;
    ShowWait(Txt(361) + PbMemoryNames.value(memory), false);
    const auto done = qScopeGuard([pollWasAllowed] {
        HideWait();
        PollAllowed = pollWasAllowed;
    });

    ClearPhonebookMemory(memory);
    if (SelectPhonebookStorage(PhonebookStorageCode(memory)))
        readSelectedMemory(memory);
    PbLoaded[memory] = true;
    if (std::all_of(PbLoaded.begin(), PbLoaded.begin() + PbMemoryCount, [](bool loaded) { return loaded; }))
        WritePbReadAllCopy();
}

void ParsePhonebookLine(int memory, const QString &line)
{
    if (!validMemory(memory))
        return;
    const auto fields = PhonebookReplies::parseEntryLine(line);
    if (!fields || fields->location < 1 || fields->location > PbMaxLocations)
        return;
    PhonebookEntry &entry = Phonebooks[memory][fields->location];
    // A UCS-2 name is already made of characters; only a name in the GSM
    // alphabet goes through the GSM table.
    entry.Nome = PhonebookReplies::isUcs2HexName(fields->nameText) ? Ucs2HexToText(fields->nameText) : GsmToText(fields->nameText);
    entry.Numero = fields->number;
    entry.Pos = vb::FormatNumber(fields->location, u"00#");
    PhonebookEntryGroup(memory, fields->location);
}

void ReadCallList(int kind)
{
    if (!validKind(kind) || AtEngine::Busy())
        return;
    ShowWait(Txt(362) + QString::number(kind), false);
    ClearCallList(kind);
    if (SelectPhonebookStorage(CallListStorageCode(kind))) {
        const QString reply = SendAT(QStringLiteral("AT+CPBR=1,%1").arg(CallListRows), CommandTimeout, true);
        for (const QString &line : entryLinesOfLastReply(reply))
            ParseCallListLine(kind, line);
    }
    CallListLoaded[kind] = true;
    HideWait();
}

void ParseCallListLine(int kind, const QString &line)
{
    if (!validKind(kind))
        return;
    const auto fields = PhonebookReplies::parseEntryLine(line);
    if (!fields || fields->location < 1 || fields->location > CallListRows)
        return;
    CallListEntry &row = CallLists[kind][fields->location - 1];
    const QString known = FindNameByNumber(fields->number, 0);
    row.Nome = known != fields->number ? known : GsmToText(fields->nameText);
    row.Numero = fields->number;
}

} // namespace Modulo1
