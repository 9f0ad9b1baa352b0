#include "phonebook/entry_editor_rules.h"

#include "codecs/gsm_names.h"
#include "core/string_table.h"
#include "link/lost_answers.h"
#include "phonebook/group_suffixes.h"
#include "phonebook/phone_selection.h"
#include "phonebook/phonebook_writer.h"
#include "platform/vb.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr QChar VipMark = u'!';

bool write(const EntryEditor::EntryWrite &w, const QString &location, const QString &name, const QString &number)
{
    return Modulo1::WritePhonebookEntry(w.memory, location, name, number, w.send, w.send);
}

bool clear(const EntryEditor::EntryWrite &w, int location)
{
    return write(w, QString::number(location), QString(), QString());
}

} // namespace

namespace EntryEditor {

bool hasVipMark(const QString &name)
{
    return name.endsWith(VipMark);
}

QString withVipMark(const QString &name, int maxNameLen)
{
    if (hasVipMark(name))
        return name;
    if (maxNameLen <= 0 || nameLength(name) < maxNameLen)
        return name + VipMark;
    return vb::Left(name, name.size() - 1) + VipMark;
}

QString withoutVipMark(const QString &name)
{
    return hasVipMark(name) ? vb::Left(name, name.size() - 1) : name;
}

int nameLength(const QString &name)
{
    if (!GsmNames::holds(name))
        return int(name.size());
    return std::accumulate(name.cbegin(), name.cend(), 0, [](int codes, QChar c) { return codes + GsmNames::codesOf(c).count; });
}

QString nameCutTo(const QString &name, int places)
{
    // A name never takes fewer places than it has characters. The count is
    // taken again for each start: a character outside the GSM alphabet turns
    // the whole name into UCS-2, so a shorter start can take more places.
    for (qsizetype kept = std::min<qsizetype>(name.size(), std::max(places, 0)); kept > 0; --kept)
        if (nameLength(name.left(kept)) <= places)
            return name.left(kept);
    return {};
}

bool nameTooLong(const QString &name, int maxNameLen, bool suffixAppended)
{
    return maxNameLen > 0 && nameLength(name) + (suffixAppended ? 1 : 0) > maxNameLen;
}

bool numberTooLong(const QString &number, int maxNumberLen)
{
    return maxNumberLen > 0 && number.size() > maxNumberLen;
}

std::optional<int> typedLocation(const QString &text)
{
    const QString digits = vb::Trim(text);
    if (digits.isEmpty() || digits.size() > 9
        || !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return digits.toInt();
}

QString takenLocationQuestion(const QString &typed, const PhonebookEntry &occupant)
{
    const QString crlf = QStringLiteral("\r\n");
    return Txt(474) + typed + Txt(475) + crlf
        + occupant.Nome + QStringLiteral("  ") + occupant.Numero + crlf
        + Txt(476) + crlf + crlf
        + Txt(477) + occupant.Nome + Txt(478) + crlf
        + Txt(479) + occupant.Nome + Txt(480) + crlf
        + Txt(481);
}

QString occupantMovedNotice(const PhonebookEntry &occupant, int to)
{
    return occupant.Nome + Txt(482) + QString::number(to) + u'.';
}

namespace {

// The first write failed: refused (nothing written), or its outcome unknown.
WriteOutcome notWritten()
{
    return LostAnswers::AnyUnknown() ? WriteOutcome::Unknown : WriteOutcome::NothingWritten;
}

} // namespace

WriteOutcome writeInPlace(const EntryWrite &w)
{
    return write(w, w.location, w.name, w.number) ? WriteOutcome::Done : notWritten();
}

WriteOutcome writeElsewhere(const EntryWrite &w)
{
    // The write and the clearing of the start go back to back.
    const PhoneSelection::Run run;
    if (!write(w, w.location, w.name, w.number))
        return notWritten();
    if (w.adding)
        return WriteOutcome::Done;
    return clear(w, w.start) ? WriteOutcome::Done : WriteOutcome::StartNotCleared;
}

namespace {

// What the phone shows at the target of a move whose write it did not
// confirm.
enum class AtTarget { Entry, Occupant, Other };

AtTarget shownAtTarget(const EntryWrite &w, int target, const QString &occupantName, const QString &occupantNumber)
{
    if (!w.send)
        return AtTarget::Occupant;
    const std::optional<Modulo1::HeldPhonebookLocation> held = Modulo1::ReadBackPhonebookLocation(w.memory, target);
    if (!held)
        return AtTarget::Other;
    // The table shows what the phone holds there.
    Phonebooks[w.memory][target] = held->entry;
    if (Modulo1::PhoneHoldsPhonebookWrite(w.memory, target, *held, w.name, w.number))
        return AtTarget::Entry;
    if (Modulo1::PhoneHoldsPhonebookWrite(w.memory, target, *held, occupantName, occupantNumber))
        return AtTarget::Occupant;
    return AtTarget::Other;
}

} // namespace

WriteOutcome moveOccupantAndWrite(const EntryWrite &w, int freeLocation)
{
    const std::optional<int> target = typedLocation(w.location);
    if (!target || *target < 1 || *target > PbMaxLocations)
        return WriteOutcome::NothingWritten;
    const PhonebookEntry occupant = Phonebooks[w.memory][*target];
    const QString occupantName = Modulo1::NameWithGroupSuffix(occupant.Nome, occupant.Gruppo);
    // The writes, looks and clearings go back to back.
    const PhoneSelection::Run run;
    if (!write(w, QString::number(freeLocation), occupantName, occupant.Numero))
        return notWritten();
    if (!write(w, w.location, w.name, w.number)) {
        // Whether the entry took the occupant's place is unknown: the
        // occupant's new copy may be the only one left, and stays.
        if (LostAnswers::AnyUnknown())
            return WriteOutcome::Unknown;
        switch (shownAtTarget(w, *target, occupantName, occupant.Numero)) {
        case AtTarget::Entry:
            break; // made, in the phone's own form: the move goes on
        case AtTarget::Occupant:
            // The occupant is still where it was: its new copy goes again.
            clear(w, freeLocation);
            return WriteOutcome::NothingWritten;
        case AtTarget::Other:
            // The new copy may be the only one left: it stays.
            return WriteOutcome::NothingWritten;
        }
    }
    if (w.start == freeLocation || w.adding)
        return WriteOutcome::Done;
    return clear(w, w.start) ? WriteOutcome::Done : WriteOutcome::StartNotCleared;
}

} // namespace EntryEditor
