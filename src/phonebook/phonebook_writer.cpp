#include "phonebook/phonebook_writer.h"

#include "codecs/control_blanks.h"
#include "codecs/gsm_names.h"
#include "codecs/hex_codec.h"
#include "link/at_engine.h"
#include "link/at_watchdog.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/status_queries.h"
#include "link/wait_window.h"
#include "phonebook/automatic_copy.h"
#include "phonebook/entry_editor_rules.h"
#include "phonebook/group_suffixes.h"
#include "phonebook/numbers_for_phone.h"
#include "phonebook/phone_charset.h"
#include "phonebook/phone_selection.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_replies.h"
#include "phonebook/phonebook_store.h"
#include "platform/vb.h"

#include <algorithm>
#include <optional>

namespace {

bool isDigitOrLetterCode(int g)
{
    return (g >= 48 && g <= 57) || (g >= 65 && g <= 90) || (g >= 97 && g <= 122);
}

// The character as the phone holds it: the program's mark of caller group
// 3 ("¨") is the phone's GSM code 96 ("¿").
QChar onPhone(QChar c)
{
    return c == QChar(ProgramGroup3Mark) ? QChar(PhoneGroup3Mark) : c;
}

// A location text the command may carry: digits, with blanks around them.
bool isLocationText(const QString &location)
{
    const QString digits = vb::Trim(location);
    return !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

namespace Modulo1 {

QString EscapePhonebookText(const QString &text)
{
    constexpr int NoGsmCode = 129;
    QString out;
    out.reserve(text.size() + 2);
    out.append(u'"');
    for (QChar c : text) {
        if (c == QChar(8)) {
            out.append(QLatin1String("\\08"));
        } else if (c == u' ' || c == u'!' || c == u'#' || c == u'*' || c == u'+') {
            out.append(c);
        } else if (c == u'"') {
            out.append(QLatin1String("\\22"));
        } else {
            const GsmNames::Codes codes = GsmNames::codesOf(onPhone(c));
            if (codes.count == 0)
                out.append(u'\\' + ByteToHex2(quint8(NoGsmCode)));
            for (int i = 0; i < codes.count; ++i) {
                const int g = codes.code[size_t(i)];
                if (isDigitOrLetterCode(g))
                    out.append(GsmNames::charOf(g));
                else
                    out.append(u'\\' + ByteToHex2(quint8(g)));
            }
        }
    }
    out.append(u'"');
    return out;
}

QString PhonebookNameOnPhone(const QString &name)
{
    QString held = ModuloConv::ControlsAsBlanks(name);
    // The phone keeps no blank at a name's end: none is sent.
    while (held.endsWith(u' '))
        held.chop(1);
    return held;
}

bool PhonebookNameNeedsUcs2(const QString &name)
{
    const QString held = PhonebookNameOnPhone(name);
    return !std::all_of(held.cbegin(), held.cend(), [](QChar c) { return GsmNames::codesOf(onPhone(c)).count > 0; });
}

QString PhonebookNameArgument(const QString &name)
{
    QString held = PhonebookNameOnPhone(name);
    if (!PhonebookNameNeedsUcs2(held))
        return EscapePhonebookText(held);
    std::transform(held.begin(), held.end(), held.begin(), onPhone);
    return u'"' + TextToUcs2Hex(held) + u'"';
}

QString PhonebookWriteCommand(const QString &location, const QString &name, const QString &number, bool ucs2)
{
    return QStringLiteral("AT+CPBW=%1,%2,%3,%4")
        .arg(location, EscapePhonebookText(number), number.startsWith(u'+') ? QStringLiteral("145") : QStringLiteral("129"),
             ucs2 ? PhonebookNameArgument(name) : EscapePhonebookText(PhonebookNameOnPhone(name)));
}

bool SendPhonebookWrite(const QString &location, const QString &name, const QString &number, int timeoutSeconds,
                        OperationStop::Why *lost)
{
    if (lost)
        *lost = OperationStop::Why::None;
    std::optional<PhoneCharset::Ucs2Scope> charset;
    if (PhonebookNameNeedsUcs2(name)) {
        charset.emplace();
        // Unanswered, the name's character set is unknown: nothing is written.
        if (OperationStop::Stopped())
            return false;
    }
    const QString command = PhonebookWriteCommand(location, name, number, charset && charset->active());
    // A caller that takes what was lost settles the outcome and tells it: a
    // lost answer shows no box of the watchdog's beside that message.
    std::optional<Watchdog::CallerTells> callerTells;
    if (lost)
        callerTells.emplace();
    const bool confirmed = StatusReplies::IsBareOk(SendAT(command, timeoutSeconds, true));
    callerTells.reset();
    // Taken before the character set goes back, which is a command too.
    if (lost)
        *lost = LostAnswers::OfLastCommand();
    return confirmed;
}

PhonebookEntry PhonebookEntryAsStored(int memory, int slot, const QString &location, const QString &name, const QString &number)
{
    PhonebookEntry &entry = Phonebooks[memory][slot];
    const PhonebookEntry held = entry;
    entry = PhonebookEntry{};
    entry.Nome = PhonebookNameOnPhone(name);
    entry.Numero = number;
    entry.Pos = location;
    PhonebookEntryGroup(memory, slot);
    const PhonebookEntry stored = entry;
    entry = held;
    return stored;
}

namespace {

// The entry lines of the last reply, as they arrived.
QStringList entryLinesOfLastReply()
{
    QStringList lines;
    for (const QString &line : LastAtReply().lines)
        if (line.startsWith(u"+CPBR:"))
            lines << line;
    return lines;
}

// The entry lines of locations `first` to `last` of the memory selected,
// in the character set the phone is in: one range read, or each location
// alone on a phone that refuses ranges (one location is read alone).
// nullopt when the phone did not answer.
std::optional<QStringList> readLocationLines(int first, int last)
{
    if (first < last) {
        SendAT(QStringLiteral("AT+CPBR=%1,%2").arg(first).arg(last), CommandTimeout, true);
        if (LastAtReply().outcome == AtOutcome::Ok)
            return entryLinesOfLastReply();
        if (!AtResults::isRefusal(LastAtReply().outcome))
            return std::nullopt;
    }
    QStringList lines;
    for (int slot = first; slot <= last; ++slot) {
        SendAT(QStringLiteral("AT+CPBR=%1").arg(slot), CommandTimeout, true);
        if (LastAtReply().outcome != AtOutcome::Ok)
            return std::nullopt;
        lines << entryLinesOfLastReply();
    }
    return lines;
}

// A line whose name the GSM read cannot tell.
bool nameUntold(const QString &line)
{
    const std::optional<PhonebookReplies::EntryFields> fields = PhonebookReplies::parseEntryLine(line.mid(7));
    return fields && PhonebookReplies::ambiguousUnderGsm(fields->nameText);
}

} // namespace

namespace {

// The lines of the look, read in the memory selected for it: the memory is
// selected (unless the run has it confirmed), then the locations read. A
// look in which a command met silence proves nothing of where it looked
// (the phone may have restarted in that silence, with the SIM selected, and
// answered the read sent again): the memory is selected again and the look
// made once more. nullopt when the phone did not answer, or did so twice.
std::optional<QStringList> lookInMemory(int memory, int first, int last, PhonebookReplies::NameCoding &coding)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!SelectPhonebookStorage(PhonebookStorageCode(memory)))
            return std::nullopt;
        const int silences = AtEngine::Silences();
        // Read in the GSM character set, with no switch around the read:
        // there the phone gives a name the GSM alphabet cannot hold in UCS-2
        // hexadecimal. Only a name that form leaves in doubt is read again
        // under UCS2, where the phone offers it.
        std::optional<QStringList> lines = readLocationLines(first, last);
        if (!lines)
            return std::nullopt;
        coding = PhonebookReplies::NameCoding::Gsm;
        if (std::any_of(lines->cbegin(), lines->cend(), nameUntold) && PhoneCharset::offersUcs2()) {
            const PhoneCharset::Ucs2Scope charset;
            if (OperationStop::Stopped())
                return std::nullopt;
            if (charset.active()) {
                lines = readLocationLines(first, last);
                if (!lines)
                    return std::nullopt;
                coding = PhonebookReplies::NameCoding::Ucs2;
            }
        }
        if (AtEngine::Silences() == silences)
            return lines;
        PhoneSelection::ForgetStorage();
    }
    return std::nullopt;
}

} // namespace

std::optional<QMap<int, HeldPhonebookLocation>> ReadBackPhonebookLocations(int memory, int first, int last)
{
    if (!IsPbMemory(memory) || first < 1 || last < first || last > PbMaxLocations)
        return std::nullopt;
    PhonebookReplies::NameCoding coding = PhonebookReplies::NameCoding::Gsm;
    const std::optional<QStringList> lines = lookInMemory(memory, first, last, coding);
    if (!lines)
        return std::nullopt;
    // Read through the store's own line reader, the store left as it was;
    // a line of a location outside the range is none of the range's.
    QMap<int, HeldPhonebookLocation> held;
    for (const QString &line : std::as_const(*lines)) {
        const std::optional<PhonebookReplies::EntryFields> fields = PhonebookReplies::parseEntryLine(line.mid(7));
        if (!fields || fields->location < first || fields->location > last)
            continue;
        PhonebookEntry &entry = Phonebooks[memory][fields->location];
        const PhonebookEntry kept = entry;
        entry = PhonebookEntry{};
        ParsePhonebookLine(memory, line.mid(7), coding);
        held[fields->location] = HeldPhonebookLocation{entry, fields->type};
        entry = kept;
    }
    return held;
}

std::optional<HeldPhonebookLocation> ReadBackPhonebookLocation(int memory, int slot)
{
    const std::optional<QMap<int, HeldPhonebookLocation>> held = ReadBackPhonebookLocations(memory, slot, slot);
    if (!held)
        return std::nullopt;
    return held->value(slot);
}

namespace {

constexpr int InternationalNumberType = 145;

// The name as the phone keeps it: as it went (PhonebookNameOnPhone), the
// group-3 mark as the phone's code, cut to the places the memory takes
// when that is known.
QString nameAsKept(int memory, const QString &name)
{
    QString kept = PhonebookNameOnPhone(name);
    std::transform(kept.begin(), kept.end(), kept.begin(), onPhone);
    return PbMaxNameLen[memory] > 0 ? EntryEditor::nameCutTo(kept, PbMaxNameLen[memory]) : kept;
}

// The text without the blanks at its end, which the phone does not keep.
QStringView withoutTrailingBlanks(const QString &text)
{
    QStringView view(text);
    while (view.endsWith(u' '))
        view.chop(1);
    return view;
}

// The names alike as the phone keeps a name: in either case, without
// blanks at its end, a character the GSM alphabet lacks standing for
// whatever the phone holds in its place.
bool sameNameAsWritten(const QString &writtenName, const QString &heldName)
{
    const QStringView written = withoutTrailingBlanks(writtenName);
    const QStringView held = withoutTrailingBlanks(heldName);
    if (written.size() != held.size())
        return false;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QChar c = written.at(i);
        if (c.toCaseFolded() != held.at(i).toCaseFolded() && GsmNames::codesOf(c).count > 0)
            return false;
    }
    return true;
}

// The numbers alike as the phone keeps a number: its pause and wait
// characters ("p", "w") in either case.
bool sameNumberAsWritten(const QString &written, const QString &held)
{
    return written.compare(held, Qt::CaseInsensitive) == 0;
}

} // namespace

bool PhoneHoldsPhonebookWrite(int memory, int slot, const HeldPhonebookLocation &held, const QString &name,
                              const QString &number)
{
    const bool deleting = name.isEmpty() && number.isEmpty();
    const PhonebookEntry &there = held.entry;
    if (deleting || there.Pos.isEmpty())
        return deleting && there.Pos.isEmpty();
    const bool numberHeld = sameNumberAsWritten(number, there.Numero)
        || (number.startsWith(u'+') && held.numberType == InternationalNumberType
            && sameNumberAsWritten(number.mid(1), there.Numero));
    if (!numberHeld)
        return false;
    const PhonebookEntry written = PhonebookEntryAsStored(memory, slot, there.Pos, nameAsKept(memory, name), there.Numero);
    return written.Gruppo == there.Gruppo && written.VIP == there.VIP && sameNameAsWritten(written.Nome, there.Nome);
}

bool WritePhonebookEntry(int memory, const QString &location, const QString &name, const QString &written, bool showWait, bool send)
{
    // A number from a file or another program ("+44 (0)20 7946 0000") goes
    // out, and is kept, as the phone dials it; one no phone dials is not
    // sent at all.
    const NumberForPhone cleaned = CleanNumberForPhone(written);
    const QString number = cleaned.number;
    LostAnswers::Begin();
    if (memory < 0 || memory >= PbMemoryCount || !isLocationText(location) || (send && AtEngine::Busy())
        || cleaned.refused())
        return false;
    if (showWait)
        ShowWait(DefaultWaitMessage, true);

    const bool deleting = name.isEmpty() && number.isEmpty();
    const int slot = int(vb::Val(location));
    const bool kept = slot >= 1 && slot <= PbMaxLocations;
    const PhonebookEntry after = deleting || !kept ? PhonebookEntry{} : PhonebookEntryAsStored(memory, slot, location, name, number);

    bool done = !send;
    bool readBack = false; // the store took what the phone holds
    if (send && SelectPhonebookStorage(PhonebookStorageCode(memory))) {
        OperationStop::Why lost = OperationStop::Why::None;
        bool confirmed = false;
        if (deleting) {
            // Settled below, and told there when its answer is lost.
            const Watchdog::CallerTells callerTells;
            confirmed = StatusReplies::IsBareOk(SendAT(QStringLiteral("AT+CPBW=") + location, Modulo1::CommandTimeout, true));
            lost = LostAnswers::OfLastCommand();
        } else {
            confirmed = SendPhonebookWrite(location, name, number, Modulo1::CommandTimeout, &lost);
        }
        readBack = lost != OperationStop::Why::None;
        const LostAnswers::Outcome outcome = LostAnswers::Settle(
            confirmed, lost,
            [&]() -> std::optional<bool> {
                // The store takes what the phone holds there, made or not.
                const std::optional<HeldPhonebookLocation> held = ReadBackPhonebookLocation(memory, slot);
                if (!held)
                    return std::nullopt;
                Phonebooks[memory][slot] = held->entry;
                return PhoneHoldsPhonebookWrite(memory, slot, *held, name, number);
            },
            // Locations that look free may hold the entry.
            [memory] { MarkPhonebookForNewRead(memory); });
        done = outcome == LostAnswers::Outcome::Done;
    }
    if (done && kept && !readBack)
        Phonebooks[memory][slot] = after;

    if (showWait)
        HideWait();
    // Not while what the phone holds is unknown, nor once the phone stopped
    // answering or the user cancelled: the copy would read the memories at
    // once, after Cancel or from a phone that is silent.
    if (send && !LostAnswers::AnyUnknown() && !OperationStop::Stopped())
        WritePbReadAllCopy();
    return done;
}

} // namespace Modulo1
