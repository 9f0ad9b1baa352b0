/*
 * Turns a caller group number into the character appended to its names; group 0 and groups out of
 * range share code 0, so names stay unmarked.
 */
#include "phonebook/group_suffixes.h"

#include "platform/cp1252.h"

namespace Modulo1 {

quint8 GroupSuffixCode(int group)
{
    if (group < 0 || group >= CallerGroupCount)
        return 0;
    return DefaultGroupSuffixes[std::size_t(group)];
}

QChar GroupSuffixChar(int group)
{
    return Cp1252::toUnicode(GroupSuffixCode(group));
}

QString NameWithGroupSuffix(const QString &name, int group)
{
    return GroupSuffixCode(group) == 0 ? name : name + GroupSuffixChar(group);
}

} // namespace Modulo1
