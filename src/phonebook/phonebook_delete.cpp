#include "phonebook/phonebook_delete.h"

#include "core/debug_log.h"
#include "core/string_table.h"
#include "link/lost_answers.h"
#include "link/wait_window.h"
#include "phonebook/automatic_copy.h"
#include "phonebook/group_suffixes.h"
#include "phonebook/phone_selection.h"
#include "phonebook/phonebook_command_rules.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_writer.h"

#include <QScopeGuard>

namespace {

// "The phone now holds another entry where %1 was: ...", and for several.
constexpr int EntryHeldOtherText = 69;
constexpr int EntriesHeldOtherText = 70;

} // namespace

namespace Modulo1 {

ShownDelete DeleteShownPhonebookEntry(int memory, int location, bool showWait, bool send)
{
    const QString place = QString::number(location);
    if (!send || !IsPbMemory(memory) || location < 1 || location > PbMaxLocations)
        return WritePhonebookEntry(memory, place, QString(), QString(), showWait, send) ? ShownDelete::Deleted
                                                                                      : ShownDelete::NotDeleted;
    LostAnswers::Begin();
    if (showWait)
        ShowWait(DefaultWaitMessage, true);
    const auto done = qScopeGuard([showWait] {
        if (showWait)
            HideWait();
    });
    const PhonebookEntry shown = Phonebooks[memory][location];
    // The look selects the memory and proves where it looked; the delete
    // follows it at once, in the same memory unless an answer went missing.
    const PhoneSelection::Run run;
    const std::optional<HeldPhonebookLocation> held = ReadBackPhonebookLocation(memory, location);
    if (!held)
        return ShownDelete::NotDeleted;
    if (held->entry.Pos.isEmpty()) {
        // Gone already: the automatic copy follows the table, as after the
        // writer's delete.
        Phonebooks[memory][location] = PhonebookEntry{};
        WritePbReadAllCopy();
        return ShownDelete::Deleted;
    }
    if (shown.Pos.isEmpty()
        || !PhoneHoldsPhonebookWrite(memory, location, *held, NameWithGroupSuffix(shown.Nome, shown.Gruppo), shown.Numero)) {
        Debug::LogDebug(QStringLiteral("phonebook %1 location %2 holds another entry: not deleted").arg(memory).arg(location));
        Phonebooks[memory][location] = held->entry;
        return ShownDelete::HoldsOther;
    }
    return WritePhonebookEntry(memory, place, QString(), QString(), false, true) ? ShownDelete::Deleted
                                                                               : ShownDelete::NotDeleted;
}

QString HeldOtherText(const QStringList &names)
{
    return Txt(names.size() == 1 ? EntryHeldOtherText : EntriesHeldOtherText).arg(PhonebookCommands::bracketed(names));
}

} // namespace Modulo1
