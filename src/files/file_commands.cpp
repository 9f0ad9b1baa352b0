/*
 * Maps the key of a tree node, or a file's name, to the choices of the file commands: selectors,
 * print entry, following page and titles. The functions keep no state; titleStore of ruleOf ends
 * the title in phonebookTitle, and the result of pageAfterOpen is what nodeAfterOpen takes. A key
 * without a case of its own falls back to all phonebooks.
 */
#include "files/file_commands.h"

#include "core/string_table.h"
#include "platform/app_paths.h"

#include <QDir>

namespace FileCommands {

NodeRule ruleOf(const QString &nodeKey)
{
    NodeRule rule;
    if (nodeKey == u"RUB_SIM") {
        rule.saveSelector = 1;
        rule.openSelector = 1;
        rule.printIndex = 0;
        rule.titleStore = QStringLiteral(" (") + Txt(36) + u')';
    } else if (nodeKey == u"RUB_TEL") {
        rule.saveSelector = 3;
        rule.openSelector = 3;
        rule.printIndex = 2;
        rule.titleStore = QStringLiteral(" (") + Txt(38) + u')';
    } else if (nodeKey == u"RUB_SIMSP") {
        // Only the print entry is set, so save keeps selector 0 and open 255, both meaning all
        // phonebooks.
        rule.printIndex = 1;
    } else if (nodeKey == u"RUB_PER") {
        rule.printIndex = 3;
    } else if (nodeKey == u"RUB_ROS") {
        rule.printIndex = 4;
    } else if (nodeKey == u"RUB_MMC") {
        rule.addressBook = true;
        rule.printIndex = 5;
    }
    return rule;
}

PageAfterOpen pageAfterOpen(const QString &nodeKey)
{
    if (nodeKey == u"RUB_SIM")
        return PageAfterOpen::Sim;
    if (nodeKey == u"RUB_TEL")
        return PageAfterOpen::Phone;
    if (nodeKey == u"RUB_MMC")
        return PageAfterOpen::AddressBook;
    return PageAfterOpen::AllPhonebooks;
}

QString nodeAfterOpen(PageAfterOpen page)
{
    switch (page) {
    case PageAfterOpen::Sim: return QStringLiteral("RUB_SIM");
    case PageAfterOpen::Phone: return QStringLiteral("RUB_TEL");
    case PageAfterOpen::AddressBook: return QStringLiteral("RUB_MMC");
    case PageAfterOpen::AllPhonebooks: break;
    }
    return QStringLiteral("RUB");
}

OpenFormat openFormatOf(const QString &path)
{
    // Upper case makes "a.rub" and "A.RUB" equal; a name shorter than four characters is compared
    // whole and gives Unknown.
    const QString end = path.right(4).toUpper();
    if (end == u".RUB")
        return OpenFormat::Rub;
    if (end == u".CSV")
        return OpenFormat::Csv;
    return OpenFormat::Unknown;
}

QString proposedFile(const QString &pattern)
{
    return QDir(AppPaths::programFolder()).filePath(pattern);
}

QString phonebookTitle(bool save, const NodeRule &rule)
{
    return Txt(save ? 253 : 260) + rule.titleStore;
}

QString addressBookTitle(bool save)
{
    return Txt(save ? 253 : 260) + QStringLiteral(" (") + Txt(131) + u')';
}

} // namespace FileCommands
