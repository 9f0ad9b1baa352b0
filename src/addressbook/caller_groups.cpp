#include "addressbook/caller_groups.h"

#include "addressbook/address_book.h"
#include "core/file_services.h"
#include "phonebook/caller_group_names.h"
#include "phonebook/group_suffixes.h"
#include "platform/app_paths.h"
#include "platform/cp1252.h"

#include <QFile>

namespace {

struct GroupConstants
{
    qint16 imgGruppi;
    qint16 imgNodo;
    qint16 imgNodoSel;
};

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
        if (CallerGroups[std::size_t(g)].Nome == name)
            found = qint16(g);
    }
    return found;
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
    QByteArray bytes;
    for (std::size_t g = 1; g < CallerGroups.size(); ++g)
        bytes += Cp1252::fromUnicode(oneLine(CallerGroups[g].Nome)) + "\r\n";
    return WriteFileWhole(AppPaths::programFile(CustomGroupsFile), bytes);
}

bool LoadGroupNames()
{
    QFile file(AppPaths::programFile(CustomGroupsFile));
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A group name is short; a huge file is no group file.
    constexpr qint64 MaxLine = 4096;
    for (std::size_t g = 1; g < CallerGroups.size() && !file.atEnd(); ++g) {
        QByteArray line = file.readLine(MaxLine);
        if (line.isEmpty() && file.error() != QFile::NoError)
            return false;
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        CallerGroups[g].Nome = Cp1252::toUnicode(line);
    }
    return true;
}

} // namespace Modulo1

namespace CallerGroupTable {

void resetForTests()
{
    CallerGroups = {};
}

} // namespace CallerGroupTable
