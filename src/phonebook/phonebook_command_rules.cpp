/*
 * Turns the key of a tree node into the place the phonebook commands act on, and builds the texts
 * they show. nodeTarget tries the plain memories first, then the group pages and the address book;
 * pageViewAfter takes such a target and picks the view to show again. The text functions need no
 * target and join string-table entries with names or a count.
 */
#include "phonebook/phonebook_command_rules.h"

#include "core/string_table.h"
#include "phonebook/caller_group_names.h"
#include "phonebook/phonebook_store.h"

namespace PhonebookCommands {

NodeTarget nodeTarget(const QString &nodeKey)
{
    static const struct { const char *key; int memory; } memories[] = {
        {"RUB_SIM", MemorySim}, {"RUB_SIMSP", MemoryFixedDialling}, {"RUB_TEL", MemoryPhone}, {"RUB_PER", MemoryOwnNumbers},
    };
    for (const auto &m : memories)
        if (nodeKey == QLatin1String(m.key))
            return NodeTarget{true, false, m.memory, 0};
    if (nodeKey == QLatin1String("RUB_ROS"))
        return NodeTarget{true, false, MemorySim, 1};
    const QLatin1String groupPrefix("RUB_GRP");
    // Exactly one character may follow the prefix: "RUB_GRP3" gives group 3, while "RUB_GRP12" and
    // "RUB_GRP9" fall through to the default target.
    if (nodeKey.size() == groupPrefix.size() + 1 && nodeKey.startsWith(groupPrefix)) {
        const QChar digit = nodeKey.back();
        if (digit >= u'1' && digit <= u'8')
            return NodeTarget{true, false, MemorySim, digit.digitValue()};
    }
    if (nodeKey == QLatin1String("RUB_MMC"))
        return NodeTarget{false, true, 0, 0};
    return NodeTarget{};
}

int pageViewAfter(const NodeTarget &target)
{
    return target.group > 0 ? Modulo1::CallerGroupCode(target.group) : target.memory;
}

QString deleteOneQuestion(const QString &name)
{
    return Txt(106) + QStringLiteral(" [") + name + QStringLiteral("] ") + Txt(107);
}

QString deleteSeveralQuestion(int count)
{
    return Txt(106) + u' ' + QString::number(count) + Txt(105) + u' ' + Txt(107);
}

QString deletingText(const QString &name)
{
    return Txt(449) + u'[' + name + u']';
}

QString bracketed(const QStringList &names)
{
    QStringList shown;
    for (const QString &name : names)
        shown << u'[' + name + u']';
    return shown.join(QStringLiteral(", "));
}

} // namespace PhonebookCommands
