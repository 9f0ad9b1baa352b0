#include "link/at_results.h"

#include "platform/vb.h"

#include <algorithm>
#include <iterator>

namespace AtResults {

namespace {

enum class Form {
    Whole,     // the line is the text
    Start,     // the line begins with the text (a code follows)
    Word       // the line is the text, or the text, a blank and more ("CONNECT 9600")
};

struct FinalResult {
    QStringView text;
    Form form;
    bool dialOnly;    // a result only while dialling over the socket
    AtOutcome outcome;
    int dialText;
};

constexpr FinalResult kFinalResults[] = {
    {u"OK", Form::Whole, false, AtOutcome::Ok, 0},
    {u"ERROR", Form::Whole, false, AtOutcome::Error, 803},
    {u"+CME ERROR:", Form::Start, false, AtOutcome::CmeError, 0},
    {u"+CMS ERROR:", Form::Start, false, AtOutcome::CmsError, 0},
    {u"CONNECT", Form::Word, false, AtOutcome::Connect, 0},
    {u"BUSY", Form::Whole, true, AtOutcome::DialResult, 800},
    {u"NO CARRIER", Form::Whole, true, AtOutcome::DialResult, 801},
    {u"NO DIALTONE", Form::Whole, true, AtOutcome::DialResult, 802},
};

// The numeric results of V0 that end a command's wait.
struct NumericResult {
    QStringView code;
    QStringView verbose;
    AtOutcome outcome;
};
constexpr NumericResult kNumericResults[] = {
    {u"0", u"OK", AtOutcome::Ok},
    {u"4", u"ERROR", AtOutcome::Error},
};

bool matches(const FinalResult &row, const QString &text)
{
    switch (row.form) {
    case Form::Whole: return text == row.text;
    case Form::Start: return text.startsWith(row.text);
    case Form::Word: return text == row.text || (text.startsWith(row.text) && text.at(row.text.size()) == u' ');
    }
    return false;
}

constexpr QChar CtrlZ = QChar(26);

} // namespace

std::optional<FinalMatch> finalResultOf(QStringView line, bool dialling, bool crOnly)
{
    const QString text = vb::Trim(line);
    if (crOnly) {
        for (const NumericResult &row : kNumericResults) {
            if (text == row.code) {
                FinalMatch match;
                match.outcome = row.outcome;
                match.verbose = row.verbose.toString();
                return match;
            }
        }
    }
    for (const FinalResult &row : kFinalResults) {
        if (row.dialOnly && !dialling)
            continue;
        if (!matches(row, text))
            continue;
        FinalMatch match;
        match.outcome = row.outcome;
        match.dialText = row.dialText;
        if (row.form == Form::Start) {
            bool ok = false;
            const int code = text.mid(row.text.size()).trimmed().toInt(&ok);
            match.errorCode = ok ? code : -1;
        }
        return match;
    }
    return std::nullopt;
}

bool isNoiseLine(QStringView line)
{
    const QStringView text = line.trimmed();
    for (QChar c : text) {
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            return false;
    }
    return true;
}

CleanReply cleanReply(const QString &text, const std::optional<FinalMatch> &final)
{
    // Every line ending becomes CR LF: CR LF stays, a bare CR or a bare LF
    // ends a line too.
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            parts.append(current);
            current.clear();
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            parts.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    const QString tail = current; // cut short (empty when the text ends with a line break)

    qsizetype first = 0;
    while (first < parts.size() && isNoiseLine(parts.at(first)))
        ++first;
    // Noise alone before a final result that is its own first line: the
    // final line itself is no noise.
    if (final && first == parts.size() && !parts.isEmpty())
        first = parts.size() - 1;
    QStringList lines = parts.mid(first);

    CleanReply out;
    if (final && !lines.isEmpty()) {
        if (!final->verbose.isEmpty())
            lines.last() = final->verbose;
        const qsizetype body = lines.size() - 1;
        for (qsizetype i = 0; i < body; ++i) {
            if (!lines.at(i).isEmpty())
                out.lines.append(lines.at(i));
        }
        if (body > 0 && !lines.at(body - 1).isEmpty())
            lines.insert(body, QString());
        out.text = QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        return out;
    }
    for (const QString &line : std::as_const(lines)) {
        if (!line.isEmpty())
            out.lines.append(line);
    }
    if (lines.isEmpty()) {
        out.text = (first > 0 ? QStringLiteral("\r\n") : QString()) + tail;
        return out;
    }
    out.text = QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + tail;
    return out;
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
    // The first "+" or "^" after "AT" (a plain search: this runs for every
    // command, and a pattern compiled each time costs more than the rest).
    qsizetype start = 2;
    while (start < command.size() && command.at(start) != u'+' && command.at(start) != u'^')
        ++start;
    if (start >= command.size())
        return {};
    qsizetype end = start + 1;
    while (end < command.size() && command.at(end).isLetterOrNumber())
        ++end;
    if (end == start + 1)
        return {};
    return command.mid(start, end - start).toString().toUpper() + u':';
}

bool awaitsPrompt(QStringView command)
{
    const QString c = command.trimmed().toString().toUpper();
    if (c.startsWith(u"AT+CMGS=") || c.startsWith(u"AT+CMGW"))
        return true;
    return c.startsWith(u"AT^SBNW=") && c.count(u',') >= 3;
}

bool changesNothing(QStringView command)
{
    // Reads, and choices that only say what the next commands act on.
    static const QStringView ReadOnly[] = {u"AT+CPBR=", u"AT+CPBF=", u"AT+CMGL",  u"AT+CMGR=", u"AT^SBNR=",
                                          u"AT+CPBS=", u"AT+CPMS=", u"AT+CSCS=", u"AT+CMGF="};
    static const QStringView Whole[] = {u"AT+CGMI", u"AT+CGMM", u"AT+CGMR", u"AT+CGSN", u"AT+CIMI",
                                       u"AT^SCID", u"AT+CBC",  u"AT+CSQ",  u"ATI"};
    const QStringView c = command.trimmed();
    if (!c.startsWith(u"AT", Qt::CaseInsensitive) || !isSafeCommand(c) || c.contains(CtrlZ) || c.contains(u';'))
        return false;
    // A query ("AT+CPBS?") or a test ("AT+CPBR=?"); a "?" at the end of a
    // command's arguments is no question.
    if (c.endsWith(u"=?") || (c.endsWith(u'?') && !c.contains(u'=')))
        return true;
    const auto startsWith = [c](QStringView head) { return c.startsWith(head, Qt::CaseInsensitive); };
    if (std::any_of(std::begin(ReadOnly), std::end(ReadOnly), startsWith))
        return true;
    return std::any_of(std::begin(Whole), std::end(Whole), [c](QStringView whole) { return c.compare(whole, Qt::CaseInsensitive) == 0; });
}

int firstAnswerSeconds(QStringView command, int timeoutSeconds)
{
    if (!changesNothing(command) || command.trimmed().compare(u"AT+COPS=?", Qt::CaseInsensitive) == 0)
        return timeoutSeconds;
    return qMin(timeoutSeconds, FirstAnswerSeconds);
}

bool isData(QStringView command)
{
    return command.endsWith(CtrlZ);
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
