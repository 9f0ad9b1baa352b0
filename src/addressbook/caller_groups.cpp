/*
 * Fills and maintains the shared CallerGroups table and ties contacts to it by group name.
 * InitGroupNames sets the defaults, lays the user's file over them and adds the fixed constants.
 * After an address book read, TakeGroupNamesOfPhone may rename groups to match the contacts'
 * names, and then works out the unknown contacts' groups again. Saving and loading share one rule:
 * a name's line in the file is its group number.
 */
#include "addressbook/caller_groups.h"

#include "addressbook/address_book.h"
#include "core/file_services.h"
#include "files/file_io.h"
#include "platform/own_text.h"
#include "phonebook/caller_group_names.h"
#include "phonebook/group_suffixes.h"
#include "platform/app_paths.h"

namespace {

struct GroupConstants
{
    qint16 imgGruppi;
    qint16 imgNodo;
    qint16 imgNodoSel;
};

// Indexed by group number, so the order of the rows matters: group 1 gets dialog picture 2 and
// node pictures 3 and 5.
constexpr std::array<GroupConstants, 9> Constants = {{
    {1, 101, 102},
    {2, 3, 5},
    {3, 87, 88},
    {4, 68, 69},
    {5, 85, 86},
    {13, 93, 94},
    {14, 95, 96},
    {15, 97, 98},
    {16, 99, 100},
}};

// A group name as one line of the file: no line break inside.
QString oneLine(const QString &name)
{
    // A break inside a name would push every later name down a line, and so into the wrong group
    // on loading.
    QString line = name;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return line;
}

} // namespace

namespace Modulo1 {

void InitGroupNames()
{
    for (int g = 0; g < int(CallerGroups.size()); ++g) {
        CallerGroup &group = CallerGroups[std::size_t(g)];
        group.NomePredefinito = DefaultCallerGroupName(g);
        group.Nome = group.NomePredefinito;
    }
    // Must follow the defaults: a missing or short file leaves them in place for the groups it
    // does not reach.
    LoadGroupNames();
    for (int g = 0; g < int(CallerGroups.size()); ++g) {
        CallerGroup &group = CallerGroups[std::size_t(g)];
        const GroupConstants &c = Constants[std::size_t(g)];
        group.Codice = quint8(CallerGroupCode(g));
        group.Suffisso = DefaultGroupSuffixes[std::size_t(g)];
        group.ImgLista = qint16(CallerGroupListImage(g));
        group.ImgGruppi = c.imgGruppi;
        group.ImgNodo = c.imgNodo;
        group.ImgNodoSel = c.imgNodoSel;
    }
}

qint16 GroupIndexByName(const QString &name)
{
    qint16 found = UnknownGroup;
    for (int g = 0; g < int(CallerGroups.size()); ++g) {
        // No early exit, so of groups 3 and 5 with equal names, 5 is returned.
        if (CallerGroups[std::size_t(g)].Nome == name)
            found = qint16(g);
    }
    return found;
}

qint16 GroupOfNamed(const QString &name)
{
    return name.trimmed().isEmpty() ? 0 : GroupIndexByName(name);
}

bool TakeGroupNamesOfPhone()
{
    bool taken = false;
    bool kept = false;
    for (const AddressBookEntry &entry : std::as_const(AddressBook)) {
        if (entry.Gruppo != UnknownGroup || GroupIndexByName(entry.NomeGruppo) != UnknownGroup)
            continue;
        for (int g = 0; g < int(CallerGroups.size()); ++g) {
            const QStringList defaults = DefaultCallerGroupNames(g);
            CallerGroup &group = CallerGroups[std::size_t(g)];
            // Both names must be defaults of the same group. Once renamed, the group is found by
            // name, so further contacts with that name are skipped above.
            if (defaults.contains(entry.NomeGruppo) && defaults.contains(group.Nome)) {
                group.Nome = entry.NomeGruppo;
                taken = true;
                kept = kept || g > 0;
                break;
            }
        }
    }
    if (!taken)
        return false;
    // A second pass, since one new name can settle many contacts; those still unmatched stay at
    // 99.
    for (AddressBookEntry &entry : AddressBook)
        if (entry.Gruppo == UnknownGroup)
            entry.Gruppo = quint8(GroupIndexByName(entry.NomeGruppo));
    if (kept)
        SaveGroupNames();
    return true;
}

bool AllGroupsKnown()
{
    for (const AddressBookEntry &entry : std::as_const(AddressBook)) {
        if (entry.Gruppo == UnknownGroup)
            return false;
    }
    return true;
}

bool SaveGroupNames()
{
    QString text;
    for (std::size_t g = 1; g < CallerGroups.size(); ++g)
        text += oneLine(CallerGroups[g].Nome) + QStringLiteral("\r\n");
    return WriteFileWhole(AppPaths::programFile(CustomGroupsFile), OwnText::encode(text));
}

bool LoadGroupNames()
{
    // A group name is short; a huge file is no group file.
    constexpr qint64 MaxFile = 64 * 1024;
    constexpr qsizetype MaxLine = 4096;
    const FileIo::TextFile file = FileIo::readText(AppPaths::programFile(CustomGroupsFile), MaxFile, MaxLine);
    if (!file.ok)
        return false;
    // A file of three lines changes groups 1 to 3 only.
    for (std::size_t g = 1; g < CallerGroups.size() && qsizetype(g) <= file.lines.size(); ++g)
        CallerGroups[g].Nome = file.lines.at(qsizetype(g) - 1);
    return true;
}

} // namespace Modulo1

namespace CallerGroupTable {

void resetForTests()
{
    // Also empties NomePredefinito, which the phonebook's CallerGroupName hook takes as "not set
    // up yet".
    CallerGroups = {};
}

} // namespace CallerGroupTable
