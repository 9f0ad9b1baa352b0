#include "phonebook/entry_fit.h"

#include "core/string_table.h"
#include "phonebook/entry_editor_rules.h"
#include "phonebook/group_suffixes.h"
#include "phonebook/phone_numbers.h"
#include "phonebook/phonebook_store.h"

namespace {

// 407 no number, 408 a number too long, 409 a name shortened, 410
// refused by the phone, 411 a name too long.
constexpr int NoNumberText = 407;
constexpr int NumberTooLongText = 408;
constexpr int NameShortenedText = 409;
constexpr int RefusedText = 410;
constexpr int NameTooLongText = 411;
// A number longer than any phone dials, where no memory's limit applies.
constexpr int LongerThanDialledText = 1021;

bool grouped(int group)
{
    return Modulo1::GroupSuffixCode(group) != 0;
}

} // namespace

namespace PhonebookFit {

QString numberProblem(const QString &number, int maxNumberLen)
{
    return numberProblem(Modulo1::CleanNumberForPhone(number), maxNumberLen);
}

QString numberProblem(const Modulo1::NumberForPhone &cleaned, int maxNumberLen)
{
    if (cleaned.refused())
        return cleaned.refusal;
    if (cleaned.number.isEmpty())
        return Txt(NoNumberText);
    if (maxNumberLen > 0) {
        if (EntryEditor::numberTooLong(cleaned.number, maxNumberLen))
            return Txt(NumberTooLongText).arg(cleaned.number.size()).arg(maxNumberLen);
        return {};
    }
    // No memory's limit (not known, or none: a contact of the address
    // book): the longest number a phone dials, counted without its "+".
    if (EntryEditor::numberTooLong(cleaned.number, Modulo1::LongestNumberAsWritten(cleaned.number)))
        return Txt(LongerThanDialledText)
            .arg(cleaned.number.size() - (cleaned.number.startsWith(u'+') ? 1 : 0))
            .arg(Modulo1::LongestDialledDigits);
    return {};
}

QString nameProblem(const QString &name, int group, int maxNameLen)
{
    if (!EntryEditor::nameTooLong(name, maxNameLen, grouped(group)))
        return {};
    return Txt(NameTooLongText).arg(EntryEditor::nameLength(name) + (grouped(group) ? 1 : 0)).arg(maxNameLen);
}

QString nameWithin(const QString &name, int group, int maxNameLen)
{
    if (!EntryEditor::nameTooLong(name, maxNameLen, grouped(group)))
        return name;
    const int places = maxNameLen - (grouped(group) ? 1 : 0);
    if (EntryEditor::hasVipMark(name))
        return EntryEditor::nameCutTo(EntryEditor::withoutVipMark(name), places - 1) + u'!';
    return EntryEditor::nameCutTo(name, places);
}

QString shortenedNote(const QString &written, int maxNameLen)
{
    return Txt(NameShortenedText).arg(maxNameLen).arg(written);
}

QString refusalReason(int memory, const QString &name, int group, const QString &number)
{
    const bool known = IsPbMemory(memory);
    QString why = numberProblem(number, known ? PbMaxNumberLen[memory] : 0);
    if (why.isEmpty())
        why = nameProblem(name, group, known ? PbMaxNameLen[memory] : 0);
    return why.isEmpty() ? Txt(RefusedText) : why;
}

} // namespace PhonebookFit
