#include "link/at_results.h"

#include "platform/vb.h"

#include <QRegularExpression>

namespace AtResults {

namespace {

struct FinalResult {
    QStringView text;
    bool startOnly;   // the line only has to begin with the text
    bool dialOnly;    // a result only while dialling over the socket
    AtOutcome outcome;
    int dialText;
};

constexpr FinalResult kFinalResults[] = {
    {u"OK", false, false, AtOutcome::Ok, 0},
    {u"ERROR", false, false, AtOutcome::Error, 803},
    {u"+CME ERROR:", true, false, AtOutcome::CmeError, 0},
    {u"+CMS ERROR:", true, false, AtOutcome::CmsError, 0},
    {u"BUSY", false, true, AtOutcome::DialResult, 800},
    {u"NO CARRIER", false, true, AtOutcome::DialResult, 801},
    {u"NO DIALTONE", false, true, AtOutcome::DialResult, 802},
};

constexpr QChar CtrlZ = QChar(26);

} // namespace

std::optional<FinalMatch> finalResultOf(QStringView line, bool dialling)
{
    const QString text = vb::Trim(line);
    for (const FinalResult &row : kFinalResults) {
        if (row.dialOnly && !dialling)
            continue;
        const bool hit = row.startOnly ? text.startsWith(row.text) : text == row.text;
        if (!hit)
            continue;
        FinalMatch match;
        match.outcome = row.outcome;
        match.dialText = row.dialText;
        if (row.startOnly) {
            bool ok = false;
            const int code = text.mid(row.text.size()).trimmed().toInt(&ok);
            match.errorCode = ok ? code : -1;
        }
        return match;
    }
    return std::nullopt;
}

QString shapeReply(const QString &buffer)
{
    const qsizetype length = buffer.size();
    if (length < 10)
        return buffer;
    return vb::Mid(buffer, 3, length - 10);
}

QString expectedPrefixOf(QStringView command)
{
    if (!command.startsWith(u"AT", Qt::CaseInsensitive))
        return {};
    const qsizetype start = command.indexOf(QRegularExpression(QStringLiteral("[+^]")), 2);
    if (start < 0)
        return {};
    qsizetype end = start + 1;
    while (end < command.size() && command.at(end).isLetterOrNumber())
        ++end;
    if (end == start + 1)
        return {};
    return command.mid(start, end - start).toString().toUpper() + u':';
}

bool isSafeCommand(QStringView command)
{
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command.at(i);
        if (c == u'\r' || c == u'\n')
            return false;
        if (c == CtrlZ && i != command.size() - 1)
            return false;
    }
    return true;
}

} // namespace AtResults
