#include "files/code_page_losses.h"

#include "core/string_table.h"
#include "platform/cp1252.h"

namespace CodePageLosses {

namespace {

constexpr int NamedAtMost = 5;
constexpr int EntriesKey = 968;       // "%1 entries hold characters that ... cannot hold ..."
constexpr int OneEntryKey = 930;      // "1 entry holds ..."
constexpr int MessagesKey = 971;      // "%1 messages hold ..."
constexpr int OneMessageKey = 931;    // "1 message holds ..."
constexpr int EntriesAdviceKey = 970; // the vCard folder and LDIF keep every character
constexpr int MessagesAdviceKey = 972; // text files keep every character

QStringList noted;

} // namespace

void Clear()
{
    noted.clear();
}

QByteArray EncodeLine(const QString &line, const QString &entry)
{
    if (!Cp1252::canEncode(line))
        noted << entry.simplified();
    return Cp1252::fromUnicode(line) + "\r\n";
}

QStringList Entries()
{
    return noted;
}

QString Notice(Kind kind)
{
    if (noted.isEmpty())
        return {};
    const bool messages = kind == Kind::Messages;
    QString text = noted.size() == 1 ? Txt(messages ? OneMessageKey : OneEntryKey)
                                     : Txt(messages ? MessagesKey : EntriesKey).arg(noted.size());
    text += StringTable::ListedLines(noted, NamedAtMost);
    return text + QStringLiteral("\r\n\r\n") + Txt(messages ? MessagesAdviceKey : EntriesAdviceKey);
}

} // namespace CodePageLosses
