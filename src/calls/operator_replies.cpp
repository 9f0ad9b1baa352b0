#include "calls/operator_replies.h"

#include "platform/vb.h"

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

QList<FoundNetwork> ParseCopsTest(QStringView reply)
{
    QList<FoundNetwork> found;
    const qsizetype end = InStr(6, reply, u"),,(");
    if (end == 0)
        return found;
    qsizetype scan = 6;
    while (scan < end) {
        const qsizetype nameStart = InStr(scan, reply, u",\"");
        if (nameStart == 0)
            break;
        const qsizetype nameEnd = InStr(nameStart + 2, reply, u"\",,");
        if (nameEnd == 0)
            break;
        FoundNetwork network;
        network.status = quint8(qBound(0LL, vb::ValInt(Mid(reply, nameStart - 1, 1)), 9LL));
        const QString name = Mid(reply, nameStart + 2, nameEnd - nameStart - 2);
        const bool quotedCode = Mid(reply, nameEnd + 3, 1) == u"\"";
        network.network = OperatorEntry::of(Mid(reply, nameEnd + (quotedCode ? 4 : 3), 5), name);
        found << network;
        scan = nameEnd + 10;
    }
    return found;
}

} // namespace OperatorReplies
