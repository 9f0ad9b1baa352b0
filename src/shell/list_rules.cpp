/*
 * Small decisions behind the main list, worked out from the arguments alone with no state kept
 * between calls; only countSelection changes what it is given. The phonebook status line takes two
 * steps: phonebookStatusPrefix makes the first part and phonebookStatusLine takes it as its
 * prefix. wholeNumberOf is the strict reading of a column and hands accepted text to
 * numericValueOf, which does the range check for both.
 */
#include "shell/list_rules.h"

#include "platform/vb.h"
#include "shell/view_code.h"

#include <limits>

namespace Shell {

bool selectionCountRuns(int currentIndex, bool selectAll)
{
    return currentIndex >= 1 || selectAll;
}

int countSelection(QList<bool> &selected, bool selectAll)
{
    int n = 0;
    for (bool &row : selected) {
        // The loop variable is a reference, so select-all changes the caller's list as well as the
        // count.
        if (selectAll)
            row = true;
        if (row)
            ++n;
    }
    return n;
}

QString smsStatusLine(int selectedCount, int rowCount, const QString &messagesText)
{
    if (selectedCount == 1)
        return QString::number(rowCount) + messagesText;
    return QStringLiteral("%1/%2").arg(selectedCount).arg(rowCount) + messagesText;
}

QString phonebookStatusPrefix(bool vipPage, std::optional<int> used, std::optional<int> capacity, int rowCount)
{
    // Both figures must be known; with either one missing the fraction can't be written and the
    // row count stands alone.
    if (vipPage || !used || !capacity)
        return QString::number(rowCount);
    return QStringLiteral("%1/%2").arg(*used).arg(*capacity);
}

QString phonebookStatusLine(const QString &prefix, int selectedCount, const QString &currentName,
                            const QString &selectedText, const QString &selectionText)
{
    if (selectedCount == 1)
        return prefix + selectedText + currentName;
    return prefix + selectionText + QString::number(selectedCount);
}

int phonebookMemoryOfNode(const QString &nodeKey)
{
    if (nodeKey == QLatin1String("RUB_SIMSP"))
        return 1;
    if (nodeKey == QLatin1String("RUB_TEL"))
        return 2;
    if (nodeKey == QLatin1String("RUB_PER"))
        return 3;
    return 0;
}

std::optional<ListSort> sortAfterColumnClick(ListSort current, int position, const QString &columnKey,
                                             bool hasAddressBook)
{
    if (position == 2 && hasAddressBook)
        return std::nullopt;
    const bool dateColumn = columnKey == QLatin1String("D");
    // The position counts from 1 and the key from 0, so a click at position 3 means key 2. A "D"
    // column at position 3 sorts by key 3 instead, and either key counts as already sorted.
    const bool alreadySorted = current.key == position - 1 || (dateColumn && current.key == position);
    if (alreadySorted) {
        current.order = current.order == 0 ? 1 : 0;
        return current;
    }
    return ListSort{dateColumn ? position : position - 1, 0};
}

int searchBoxesFor(quint8 view)
{
    switch (view) {
    case ViewRubrica:
    case ViewRubricaIndirizzi:
    case ViewDettagliRI:
        return 1 << 0;
    case ViewSMS:
    case ViewSMSInfo:
        return (1 << 1) | (1 << 2);
    case ViewCalendario:
        return 1 << 3;
    case ViewListFolder:
    case ViewList:
        return 1 << 4;
    default:
        return 0;
    }
}

QList<LoadedFlag> phonebookReadAgainFlags(const QString &nodeKey)
{
    if (nodeKey == QLatin1String("RUB_MMC"))
        return {LoadedFlag::AddressBookLoaded};
    return {LoadedFlag::PbLoaded0, LoadedFlag::PbLoaded1, LoadedFlag::PbLoaded2, LoadedFlag::PbLoaded3,
            LoadedFlag::PbLoaded4};
}

bool isAddressBookRow(const QString &memoryColumn)
{
    return memoryColumn == QLatin1String("MMC") || memoryColumn == QLatin1String("Flex");
}

std::optional<int> numericValueOf(const QString &text)
{
    const long long value = vb::ValInt(text);
    // Checked in the wide type before the cut to int: 32767 passes, 32768 gives none.
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return int(value);
}

std::optional<int> wholeNumberOf(const QString &text)
{
    // Without this test, text with no leading number would come back as 0 and pass for a real
    // index.
    if (!vb::IsNumeric(text))
        return std::nullopt;
    return numericValueOf(text);
}

} // namespace Shell
