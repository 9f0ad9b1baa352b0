#include "phonebook/phonebook_reader.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/debug_log.h"
#include "link/at_engine.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "link/selection_refusals.h"
#include "link/status_queries.h"
#include "link/wait_window.h"
#include "phonebook/automatic_copy.h"
#include "phonebook/name_lookups.h"
#include "phonebook/phone_charset.h"
#include "phonebook/phone_selection.h"
#include "phonebook/phonebook_replies.h"
#include "phonebook/phonebook_store.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

constexpr int RangeReadTimeout = 120;
// "The phonebook was not read completely: the entries that arrived are
// shown..." and "The phonebook “%1” could not be read: none of its entries
// arrived..."
constexpr int IncompleteReadKey = 977;
constexpr int NothingReadKey = 1421;

bool validKind(int kind) { return kind >= 0 && kind < CallListCount; }

qint16 toInt16(int value) { return qint16(std::clamp(value, 0, 32767)); }
quint8 toByte(int value) { return quint8(std::clamp(value, 0, 255)); }

// The last command got its answer: it ended in a final result (OK or an
// error), not in a time-out, a lost link or the user's Cancel.
bool answered()
{
    const AtOutcome outcome = Modulo1::LastAtReply().outcome;
    return outcome == AtOutcome::Ok || AtResults::isRefusal(outcome);
}

// The entry lines of the last reply that arrived whole, each without its
// first seven characters (the "+CPBR: " prefix): the lines that begin with
// it, wherever they stand (a line of another answer may come before
// them). A reply cut short by a time-out, a lost link or Cancel keeps the
// entries that came complete.
QStringList entryLinesOfLastReply()
{
    QStringList lines;
    for (const QString &line : Modulo1::LastAtReply().lines)
        if (line.startsWith(u"+CPBR:"))
            lines.append(line.mid(7));
    return lines;
}

// How a memory read went.
struct ReadResult {
    bool complete = true;  // every step got its answer, every used entry arrived
    int entries = 0;       // entry lines read
    // A command of the read met silence and was answered once the line was
    // back in step: the phone may have restarted in between (switched off
    // and on with the line open), and come back with the SIM selected, so
    // what arrived after may be another memory's.
    bool phoneMayHaveRestarted = false;
    // The phone refused to select a memory it offers (link/selection_refusals.h):
    // nothing of it was read, and nothing of it is known now.
    bool refused = false;
};

// A step of the read went unanswered (or the user stopped it): the read
// ends there, with what arrived.
ReadResult stoppedShort(int entries = 0)
{
    return {false, entries};
}

int parseEntries(int memory, const QStringList &lines, PhonebookReplies::NameCoding coding)
{
    int count = 0;
    for (const QString &line : lines) {
        if (PhonebookReplies::parseEntryLine(line))
            ++count;
        Modulo1::ParsePhonebookLine(memory, line, coding);
    }
    return count;
}

PhonebookReplies::NameCoding nameCodingOf(const PhoneCharset::Ucs2Scope &charset)
{
    return charset.active() ? PhonebookReplies::NameCoding::Ucs2 : PhonebookReplies::NameCoding::Gsm;
}

// Steps 7 to 9: the entries of the range, under the character set the
// scope chose.
ReadResult readEntriesUnder(int memory, const PhonebookReplies::LocationRange &range,
                            const PhonebookReplies::MemoryStatus &status, PhonebookReplies::NameCoding coding)
{
    ReadResult result;
    const QString reply = Modulo1::SendAT(QStringLiteral("AT+CPBR=%1,%2").arg(range.first).arg(range.last), RangeReadTimeout, true);
    if (reply == AtResults::Errore && answered()) {
        // The phone refuses the range: one location at a time, within the table.
        const int last = std::min(range.last, PbMaxLocations);
        for (int location = 1; location <= last; ++location) {
            Modulo1::SendAT(QStringLiteral("AT+CPBR=%1").arg(location), Modulo1::CommandTimeout, true);
            if (!answered() || AbortRequested)
                return stoppedShort(result.entries + parseEntries(memory, entryLinesOfLastReply(), coding));
            if (Modulo1::LastAtReply().outcome == AtOutcome::Ok)
                result.entries += parseEntries(memory, entryLinesOfLastReply(), coding);
        }
        return result;
    }
    result.entries = parseEntries(memory, entryLinesOfLastReply(), coding);
    if (!answered())
        return stoppedShort(result.entries);
    // The phone said how many entries it holds: fewer arrived, so some
    // were lost on the way.
    if (status.used && result.entries < *status.used)
        result.complete = false;
    return result;
}

// Steps 7 to 9 in UCS-2 where the phone offers it; the character set goes
// back to GSM as the read's last command, and a phone that falls silent
// at it stops the read there like any other command.
ReadResult readEntries(int memory, const PhonebookReplies::LocationRange &range, const PhonebookReplies::MemoryStatus &status)
{
    PhoneCharset::Ucs2Scope charset;
    if (OperationStop::Stopped())
        return stoppedShort();
    ReadResult result = readEntriesUnder(memory, range, status, nameCodingOf(charset));
    if (!charset.close() && result.complete)
        return stoppedShort(result.entries);
    return result;
}

// Steps 5 to 9 of a memory read, once the memory is selected.
ReadResult readSelectedMemory(int memory)
{
    const PhonebookReplies::MemoryStatus status = PhonebookReplies::parseMemoryStatus(Modulo1::SendAT(QStringLiteral("AT+CPBS?"), Modulo1::CommandTimeout, true));
    if (!answered() || AbortRequested)
        return stoppedShort();
    if (status.used)
        PbUsed[memory] = toInt16(*status.used);
    if (status.capacity)
        PbCapacity[memory] = toInt16(*status.capacity);

    const auto range = PhonebookReplies::parseLocationRange(Modulo1::SendAT(QStringLiteral("AT+CPBR=?"), Modulo1::CommandTimeout, true));
    if (!answered() || AbortRequested)
        return stoppedShort();
    if (!range)
        return {}; // no range to read: the memory stays empty
    PbMaxNumberLen[memory] = toByte(range->maxNumberLen);
    PbMaxNameLen[memory] = toByte(range->maxNameLen);
    return readEntries(memory, *range, status);
}

// Tells the user that a read stopped short, and why: a cancelled read and
// one cut by a lost link are as partial as one the phone left unanswered.
// 447 "... read again: these entries, imported and not yet put into the
// phone, found no free location in it and were not kept:"
constexpr int RowsNotKeptText = 447;

// The entries not in the phone yet, back at the free locations of the
// table after a read (their location is where they stand now); those
// that find none are named.
int keepRowsNotOnPhone(int memory, const QList<PhonebookEntry> &rows)
{
    QStringList notKept;
    int location = 0;
    for (const PhonebookEntry &row : rows) {
        while (++location <= PbMaxLocations && !Phonebooks[memory][location].Pos.isEmpty()) {
        }
        if (location > Modulo1::PbLastLocation(memory)) {
            notKept << vb::Trim(row.Nome) + QStringLiteral("  ") + row.Numero;
            continue;
        }
        PhonebookEntry &entry = Phonebooks[memory][location];
        entry = row;
        entry.Pos = QString::number(location);
    }
    if (!notKept.isEmpty())
        Prompts::MsgBox(Txt(RowsNotKeptText).arg(PbMemoryNames.value(memory)) + StringTable::ListedLines(notKept, 20),
                        Prompts::Buttons::Ok, Prompts::Icon::Warning, Modulo1::AppName());
    return int(rows.size() - notKept.size());
}

void tellIncomplete(int memory, OperationStop::Why why)
{
    OperationStop::TellIncompleteRead(Modulo1::IncompleteReadText(memory), why);
}

// The engine's silences and interruptions when the memory was selected, to
// tell afterwards whether the phone may have restarted since.
class SilenceWatch
{
public:
    // A read that got every answer and met any silence; a read that
    // stopped short and, before that, met a silence the phone answered
    // (the wait that stopped it is a silence of its own).
    bool phoneMayHaveRestarted(const ReadResult &result) const
    {
        const int grew = AtEngine::Silences() - silences_;
        return result.complete ? grew > 0 : grew > AtEngine::Interruptions() - interruptions_;
    }

private:
    int silences_ = AtEngine::Silences();
    int interruptions_ = AtEngine::Interruptions();
};

// Which try of a read this is: the first, or the one after the phone may
// have restarted in the first.
enum class Try { First, Again };

// Whether the phone offers the storage `code` at all, by its answer to
// AT+CPBS=? (6 s, asked once for each opening of the link); nullopt when
// that is not known (unanswered, or refused).
std::optional<bool> storageOffered(const QString &code)
{
    if (!PhoneSelection::OfferedStorages()) {
        const QString reply = Modulo1::SendAT(QStringLiteral("AT+CPBS=?"), Modulo1::CommandTimeout, true);
        if (Modulo1::LastAtReply().outcome != AtOutcome::Ok)
            return std::nullopt;
        PhoneSelection::StoragesOffered(PhonebookReplies::parseOfferedStorages(reply));
    }
    return PhoneSelection::OfferedStorages()->contains(code.toUpper());
}

// The phone refused the selection of `code`. A memory it does not offer
// (not in its list) is read, and empty: there is nothing in it to show.
// One it offers, or may offer, is unreadable now (after a restart the
// phone may refuse for a while): nothing is known of what it holds.
ReadResult refusedSelection(const QString &code)
{
    const std::optional<bool> offered = storageOffered(code);
    if (!answered() || AbortRequested)
        return stoppedShort();
    if (offered == false) {
        SelectionRefusals::Begin(); // no refusal of the phone's: it has no such memory
        return {};
    }
    ReadResult result = stoppedShort();
    result.refused = true;
    return result;
}

// Selects `code` and runs `read` (the commands that read what the
// selection holds).
template <typename Read>
ReadResult selectAndRead(const QString &code, Try attempt, Read read)
{
    if (attempt == Try::Again)
        PhoneSelection::ForgetStorage();
    if (!Modulo1::SelectPhonebookStorage(code)) {
        if (!answered() || AbortRequested)
            return stoppedShort();
        return refusedSelection(code);
    }
    const SilenceWatch watch;
    ReadResult result = read();
    result.phoneMayHaveRestarted = watch.phoneMayHaveRestarted(result);
    return result;
}

// Reads what `code` holds with `read`, after `clear` (which empties what a
// read fills). When the phone may have restarted during the read, the
// memory is selected again and read again, once; should that read meet a
// silence too, what it brought is dropped and the read counts as stopped
// short: nothing another memory holds is shown as this one's.
template <typename Clear, typename Read>
ReadResult readCheckingRestarts(const QString &code, Clear clear, Read read)
{
    ReadResult result = selectAndRead(code, Try::First, read);
    if (result.phoneMayHaveRestarted && result.complete) {
        Debug::LogDebug(QStringLiteral("phonebook %1: the phone may have restarted during the read, read again").arg(code));
        clear();
        result = selectAndRead(code, Try::Again, read);
    }
    if (result.phoneMayHaveRestarted) {
        clear();
        return stoppedShort();
    }
    return result;
}

// What the table knows of a memory: its entries (the imported ones not
// in the phone yet among them) and its figures and flags.
struct KnownMemory
{
    std::array<PhonebookEntry, PbMaxLocations + 1> entries;
    qint16 used = 0;
    qint16 capacity = 0;
    quint8 maxNumberLen = 0;
    quint8 maxNameLen = 0;
    bool loaded = false;
    bool incomplete = false;

    static KnownMemory of(int memory)
    {
        return {Phonebooks[memory], PbUsed[memory], PbCapacity[memory], PbMaxNumberLen[memory],
                PbMaxNameLen[memory], bool(PbLoaded[memory]), bool(PbIncomplete[memory])};
    }
    void restore(int memory) const
    {
        Phonebooks[memory] = entries;
        PbUsed[memory] = used;
        PbCapacity[memory] = capacity;
        PbMaxNumberLen[memory] = maxNumberLen;
        PbMaxNameLen[memory] = maxNameLen;
        PbLoaded[memory] = loaded;
        PbIncomplete[memory] = incomplete;
    }
};

} // namespace

namespace Modulo1 {

bool SelectPhonebookStorage(const QString &code)
{
    if (PhoneSelection::Storage() == code.toUpper())
        return true;
    const bool selected = StatusReplies::IsBareOk(SendAT(QStringLiteral("AT+CPBS=") + code, Modulo1::CommandTimeout, true));
    if (selected)
        PhoneSelection::StorageSelected(code);
    else
        PhoneSelection::ForgetStorage();
    if (!selected)
        SelectionRefusals::NoteIfRefused(StorageName(code));
    return selected;
}

bool ReadPhonebookMemories(OperationStop::Chain &reads)
{
    for (int memory = 0; memory < PbMemoryCount; ++memory)
        if (!reads.run([memory] { return ReadPhonebookMemory(memory); }))
            return false;
    return true;
}

bool ReadPhonebookMemory(int memory)
{
    // A read started while a command is in flight (from a handler running
    // inside that wait) would have every command refused and leave the
    // memory empty yet marked as read: it is not started at all.
    if (!IsPbMemory(memory) || AtEngine::Busy())
        return false;
    // Without the phone there is nothing to read: what the table holds stays.
    if (!Connected)
        return false;
    const bool pollWasAllowed = PollAllowed;
    PollAllowed = false;
    ShowWait(Txt(361) + PbMemoryNames.value(memory), true);
    const auto done = qScopeGuard([pollWasAllowed] {
        HideWait();
        PollAllowed = pollWasAllowed;
    });
    // Every command of the read, the way back to GSM too, runs while the
    // engine's own "Timeout" box is held back: the read tells the user
    // itself what stopped it, once.
    std::optional<Watchdog::CallerTells> callerTells(std::in_place);

    // What the table knows of the memory, kept for a selection the phone
    // refuses: then nothing is known that would change it.
    const KnownMemory known = KnownMemory::of(memory);
    SelectionRefusals::Begin();
    // The imported entries not in the phone yet stay, whatever the read brings.
    const QList<PhonebookEntry> notOnPhone = TakeRowsNotOnPhone(memory);
    ClearPhonebookMemory(memory);
    PbIncomplete[memory] = false;
    const ReadResult result = readCheckingRestarts(
        PhonebookStorageCode(memory), [memory] { ClearPhonebookMemory(memory); },
        [memory] { return readSelectedMemory(memory); });

    if (result.refused) {
        known.restore(memory);
        Debug::LogDebug(QStringLiteral("phonebook %1: its selection refused, the table left as it was").arg(memory));
        HideWait();
        callerTells.reset();
        SelectionRefusals::Tell();
        return false;
    }

    if (!result.complete) {
        // What arrived stays to be seen, but nothing may trust the memory
        // as the phone's whole content: not loaded, no automatic copy, and
        // no location of it is taken as free.
        PbLoaded[memory] = false;
        PbIncomplete[memory] = true;
        Debug::LogDebug(QStringLiteral("phonebook %1 read incompletely: %2 entries").arg(memory).arg(result.entries));
        const OperationStop::Why why = OperationStop::OfLastCommand();
        HideWait();
        callerTells.reset();
        tellIncomplete(memory, why);
        keepRowsNotOnPhone(memory, notOnPhone);
        return false;
    }
    PbLoaded[memory] = true;
    // The automatic copy holds what the phone holds.
    if (std::all_of(PbLoaded.begin(), PbLoaded.begin() + PbMemoryCount, [](bool loaded) { return loaded; }))
        WritePbReadAllCopy();
    HideWait();
    keepRowsNotOnPhone(memory, notOnPhone);
    return true;
}

QString IncompleteReadText(int memory)
{
    // The table shows what arrived from the phone beside the imported
    // entries not in it yet.
    bool arrived = false;
    if (IsPbMemory(memory))
        ForEachUsedLocation(memory, [memory, &arrived](int location) { arrived = arrived || !Phonebooks[memory][location].NotOnPhone; });
    return arrived ? Txt(IncompleteReadKey) : Txt(NothingReadKey).arg(PbMemoryNames.value(memory));
}

QList<PhonebookEntry> TakeRowsNotOnPhone(int memory)
{
    QList<PhonebookEntry> rows;
    if (!IsPbMemory(memory))
        return rows;
    for (int location = 1; location <= PbMaxLocations; ++location) {
        PhonebookEntry &entry = Phonebooks[memory][location];
        if (entry.NotOnPhone && !entry.Pos.isEmpty())
            rows.append(std::exchange(entry, PhonebookEntry{}));
    }
    return rows;
}

int KeepRowsNotOnPhone(int memory, const QList<PhonebookEntry> &rows)
{
    return IsPbMemory(memory) ? keepRowsNotOnPhone(memory, rows) : 0;
}

void ParsePhonebookLine(int memory, const QString &line, PhonebookReplies::NameCoding coding)
{
    if (!IsPbMemory(memory))
        return;
    const auto fields = PhonebookReplies::parseEntryLine(line);
    if (!fields || fields->location < 1 || fields->location > PbMaxLocations)
        return;
    PhonebookEntry &entry = Phonebooks[memory][fields->location];
    entry.Nome = PhonebookReplies::nameOf(fields->nameText, coding);
    entry.Numero = fields->number;
    entry.Pos = vb::FormatNumber(fields->location, u"00#");
    PhonebookEntryGroup(memory, fields->location);
}

bool ReadCallList(int kind)
{
    if (!validKind(kind) || AtEngine::Busy())
        return false;
    ShowWait(Txt(362) + QString::number(kind), true);
    const auto done = qScopeGuard([] { HideWait(); });
    // Kept for a selection the phone refuses: nothing is known then that
    // would change the list (the rows of another memory are never shown
    // as calls).
    const auto knownRows = CallLists[kind];
    SelectionRefusals::Begin();
    ClearCallList(kind);
    const ReadResult result = readCheckingRestarts(CallListStorageCode(kind), [kind] { ClearCallList(kind); }, [kind] {
        ReadResult read;
        PhoneCharset::Ucs2Scope charset;
        if (!OperationStop::Stopped())
            SendAT(QStringLiteral("AT+CPBR=1,%1").arg(CallListRows), Modulo1::CommandTimeout, true);
        read.complete = answered();
        for (const QString &line : entryLinesOfLastReply())
            ParseCallListLine(kind, line, nameCodingOf(charset));
        // The way back to GSM is the list's last command: unanswered, the
        // phone went silent and the read stops there.
        read.complete = charset.close() && read.complete;
        return read;
    });
    if (result.refused) {
        CallLists[kind] = knownRows;
        CallListLoaded[kind] = false;
        HideWait();
        SelectionRefusals::Tell();
        return false;
    }
    CallListLoaded[kind] = result.complete;
    return result.complete;
}

void ParseCallListLine(int kind, const QString &line, PhonebookReplies::NameCoding coding)
{
    if (!validKind(kind))
        return;
    const auto fields = PhonebookReplies::parseEntryLine(line);
    if (!fields || fields->location < 1 || fields->location > CallListRows)
        return;
    CallListEntry &row = CallLists[kind][fields->location - 1];
    const QString known = FindNameByNumber(fields->number, 0);
    row.Nome = known != fields->number ? known : PhonebookReplies::nameOf(fields->nameText, coding);
    row.Numero = fields->number;
}

} // namespace Modulo1
