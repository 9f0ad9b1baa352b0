#include "calls/operator_replies.h"

#include "link/at_fields.h"
#include "platform/vb.h"

#include <algorithm>

#include <QRegularExpression>

namespace OperatorReplies {

using vb::InStr;
using vb::Mid;

QStringList SplitLines(QStringView reply)
{
    QStringList lines;
    qsizetype pos = 0;
    while (pos < reply.size()) {
        qsizetype end = reply.indexOf(u"\r\n", pos);
        if (end < 0)
            end = reply.size();
        lines << reply.mid(pos, end - pos).toString();
        pos = end + 2;
    }
    return lines;
}

std::optional<OperatorEntry> ParseCopnLine(QStringView line)
{
    if (!line.startsWith(u"+COPN:"))
        return std::nullopt;
    const qsizetype length = line.size();
    const bool quoted = Mid(line, 8, 1) == u"\"";
    const qsizetype codeStart = quoted ? 9 : 8;
    const qsizetype nameStart = quoted ? 17 : 15;
    OperatorEntry entry = OperatorEntry::of(Mid(line, codeStart, 5));
    // The name runs up to the closing quote, the line's last character.
    if (length > nameStart)
        entry.Nome = Mid(line, nameStart, length - nameStart);
    return entry;
}

int LastPreferredPosition(QStringView reply)
{
    // "(1-20)": the upper end of the range. A list of fewer than ten
    // positions, "(1-8)", would read as -8 from the last three characters.
    static const QRegularExpression range(QStringLiteral("\\(\\s*\\d+\\s*-\\s*(\\d{1,3})\\s*\\)"));
    const QRegularExpressionMatch m = range.match(reply);
    if (m.hasMatch())
        return m.captured(1).toInt();
    return int(vb::ValInt(vb::Right(reply, 3)));
}

std::optional<PreferredLine> ParseSplrLine(QStringView line)
{
    const qsizetype comma = InStr(line, u",");
    if (comma == 0)
        return std::nullopt;
    PreferredLine out;
    out.position = int(vb::ValInt(vb::Trim(Mid(line, comma - 2, 2))));
    if (Mid(line, comma + 1, 1) != u"\"") {
        out.code = vb::FixedWidth(Mid(line, comma + 1, 5), 5);
    } else {
        // Up to five characters of the quoted code, not its closing quote.
        QString quoted = Mid(line, comma + 2, 5);
        if (const qsizetype end = quoted.indexOf(u'"'); end >= 0)
            quoted.truncate(end);
        out.code = vb::Trim(quoted).size() > 4 ? vb::FixedWidth(quoted, 5) : EmptyOperatorCode;
    }
    return out;
}

namespace {

// A numeric operator code: five or six digits.
bool isOperatorCode(const QString &code)
{
    return (code.size() == 5 || code.size() == 6) && std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// One "(<stat>,<long>,<short>,<numeric>[,<AcT>])" group; nullopt for any
// other list (the lists of modes and formats).
std::optional<FoundNetwork> networkOf(const AtFields::Field &group)
{
    if (group.kind != AtFields::Field::List)
        return std::nullopt;
    const auto f = AtFields::split(group.text);
    if (!f || f->size() < 4)
        return std::nullopt;
    const std::optional<int> status = f->at(0).number();
    const auto isName = [](const AtFields::Field &name) { return name.isEmpty() || name.kind == AtFields::Field::Quoted; };
    const AtFields::Field &numeric = f->at(3);
    const QString code = numeric.text.trimmed();
    if (!status || *status < 0 || *status > 9 || !isName(f->at(1)) || !isName(f->at(2)) || numeric.kind == AtFields::Field::List
        || !isOperatorCode(code))
        return std::nullopt;
    FoundNetwork network;
    network.status = quint8(*status);
    // The long name; a phone that leaves it empty may still give the short one.
    const QString name = !f->at(1).text.isEmpty() ? f->at(1).text : f->at(2).text;
    network.network = OperatorEntry::of(code, name);
    return network;
}

} // namespace

QList<FoundNetwork> ParseCopsTest(QStringView reply)
{
    QList<FoundNetwork> found;
    // A line cut short gives no network.
    const QList<QList<AtFields::Field>> lines = AtFields::linesOf(reply, u"+COPS:");
    if (lines.isEmpty())
        return found;
    // The networks come first; an empty place ends them, before the lists
    // of modes and formats.
    for (const AtFields::Field &field : lines.first()) {
        if (field.isEmpty())
            break;
        if (const std::optional<FoundNetwork> network = networkOf(field))
            found << *network;
    }
    return found;
}

} // namespace OperatorReplies
