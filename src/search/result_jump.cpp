/*
 * Turns a search row's key and first column back into a store and an item, and tests which line on
 * a page is that item.
 */
#include "search/result_jump.h"

#include "platform/vb.h"

namespace Search {

std::optional<JumpTarget> JumpTargetOf(const QString &key, const QString &column1)
{
    static const std::pair<const char *, Jump> prefixes[] = {
        {"rub", Jump::Phonebook}, {"rin", Jump::Contact},   {"sms", Jump::Sms},
        {"sma", Jump::ArchivedSms}, {"cal", Jump::Organiser}, {"lst", Jump::CallList},
    };
    const QString prefix = vb::Left(key, 3);
    for (const auto &[name, kind] : prefixes) {
        if (prefix != QLatin1String(name))
            continue;
        JumpTarget target;
        target.kind = kind;
        // In "rub_2_15" the fifth character is the "2", so one digit is read.
        if (kind == Jump::Phonebook || kind == Jump::CallList)
            target.digit = int(vb::ValInt(vb::Mid(key, 5, 1)));
        // For a call list n stays 0.
        if (kind != Jump::CallList)
            target.n = int(vb::ValInt(column1));
        return target;
    }
    return std::nullopt;
}

int SmsFolderOf(int stato)
{
    if (stato == 0 || stato == 1)
        return 0;
    return stato == 3 ? 1 : 2;
}

bool LineHasNumber(const QString &column, int n)
{
    // ValInt reads 0 from an empty column, which would otherwise fit n = 0.
    return !vb::Trim(column).isEmpty() && vb::ValInt(column) == n;
}

bool CallLineFits(const QString &lineNumber, const QString &hitNumber)
{
    return lineNumber == hitNumber;
}

} // namespace Search
