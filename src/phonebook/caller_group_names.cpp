/*
 * Maps a caller group number, 0 to 8, to its name, list picture and page code, and a page code
 * back to its group. One shared range check guards the table lookups. Default names are chosen by
 * UsesIrMC() at each call, so they follow the connected model.
 */
#include "phonebook/caller_group_names.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "phonebook/group_suffixes.h"
#include "phonebook/phonebook_hooks.h"

#include <array>

namespace {

constexpr int FirstGroupCode = 31;

bool validGroup(int group) { return group >= 0 && group < CallerGroupCount; }

// All three tables are indexed by group; NameKeys and ListImages are not consecutive, so neither
// can be computed from a base.
constexpr std::array<int, CallerGroupCount> IrMcNameKeys = {681, 682, 683, 684, 685, 686, 687, 688, 689};
constexpr std::array<int, CallerGroupCount> NameKeys = {652, 648, 649, 650, 651, 690, 691, 692, 693};
constexpr std::array<int, CallerGroupCount> ListImages = {80, 81, 82, 83, 84, 89, 90, 91, 92};

} // namespace

namespace Modulo1 {

QString DefaultCallerGroupName(int group)
{
    if (!validGroup(group))
        return {};
    return Txt((UsesIrMC() ? IrMcNameKeys : NameKeys)[std::size_t(group)]);
}

QStringList DefaultCallerGroupNames(int group)
{
    if (!validGroup(group))
        return {};
    const int key = (UsesIrMC() ? IrMcNameKeys : NameKeys)[std::size_t(group)];
    QStringList names;
    for (int language = 0; language < StringTable::LanguageCount; ++language)
        names << StringTable::Text(key, StringTable::Language(language));
    return names;
}

QString CallerGroupName(int group)
{
    if (!validGroup(group))
        return {};
    // Once the hook is installed its answer is final, even an empty one.
    if (PhonebookHooks::CallerGroupName)
        return PhonebookHooks::CallerGroupName(group);
    return DefaultCallerGroupName(group);
}

int CallerGroupCode(int group)
{
    return validGroup(group) ? FirstGroupCode + group : 0;
}

int CallerGroupOfCode(int code)
{
    // Code 33 gives 2; code 0, which CallerGroupCode returns for a bad group, gives -31 and so
    // ends as -1.
    const int group = code - FirstGroupCode;
    return validGroup(group) ? group : -1;
}

int CallerGroupListImage(int group)
{
    return ListImages[std::size_t(validGroup(group) ? group : 0)];
}

} // namespace Modulo1
