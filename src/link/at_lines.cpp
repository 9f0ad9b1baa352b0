#include "link/at_lines.h"

#include "link/unsolicited_routes.h"

#include <algorithm>

namespace AtLines {

bool isUnsolicited(QStringView line, QStringView expectedPrefix)
{
    return UnsolicitedRoutes::Match(line, expectedPrefix) != nullptr;
}

bool mayBecomeUnsolicited(QStringView start, QStringView expectedPrefix)
{
    return UnsolicitedRoutes::MayBecome(start, expectedPrefix);
}

} // namespace AtLines

namespace {
bool isLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }
// The data prompt: a line the phone never ends, whole as it stands.
bool isPrompt(QStringView text) { return text == u"> " || text == u">"; }
} // namespace

void AtLineSplitter::startReply(const QString &echoText, const QString &expectedPrefix)
{
    // Data ended by Ctrl-Z comes back without it.
    echo = echoText.endsWith(AtLines::CtrlZ) ? echoText.chopped(1) : echoText;
    echoPossible = !echoText.isEmpty();
    expected = expectedPrefix;
    // A line that has begun arriving is the phone's answer to something
    // written before: it is kept whole, to its end, whatever is written
    // meanwhile (its end does not close the echo that may follow it). The
    // data prompt has no end: it is whole already.
    if (lineStarted && isPrompt(startedText)) {
        promptSpaceDue = startedText == u">";
        lineStarted = false;
        startedText.clear();
    }
    if (lineFeed == LineFeed::Keep)
        lineFeed = LineFeed::Drop; // an LF still due from the last reply does not open this one
}

QString AtLineSplitter::begun() const
{
    return lineStarted && !isPrompt(startedText) ? startedText : QString();
}

bool AtLineSplitter::inLine() const
{
    return !begun().isEmpty() || std::any_of(pending.cbegin(), pending.cend(), [](QChar c) { return !isLineBreak(c); });
}

void AtLineSplitter::endReply()
{
    echo.clear();
    echoPossible = false;
    expected.clear();
}

void AtLineSplitter::reset()
{
    pending.clear();
    lineFeed = LineFeed::None;
    lineStarted = false;
    startedText.clear();
    promptSpaceDue = false;
    followingDue = 0;
    indication.clear();
    endReply();
}

qsizetype AtLineSplitter::terminatorLength(qsizetype at)
{
    if (pending.at(at) == u'\r') {
        if (at + 1 < pending.size())
            return pending.at(at + 1) == u'\n' ? 2 : 1;
        lineFeed = LineFeed::Keep; // the LF may come with the next chunk
        return 1;
    }
    return 1;
}

AtLineSplitter::Output AtLineSplitter::feed(QStringView text)
{
    Output out;
    pending += text;
    for (;;) {
        if (pending.isEmpty())
            break;
        if (promptSpaceDue) {
            // The space of a prompt whose ">" came in a piece of its own.
            promptSpaceDue = false;
            if (pending.at(0) == u' ') {
                pending.remove(0, 1);
                continue;
            }
        }
        if (lineFeed != LineFeed::None) {
            const LineFeed due = lineFeed;
            lineFeed = LineFeed::None;
            if (pending.at(0) == u'\n') {
                pending.remove(0, 1);
                if (due == LineFeed::Keep) {
                    out.reply += u'\n';
                    if (!out.lines.isEmpty() && out.lines.last().end == out.reply.size() - 1)
                        out.lines.last().end = out.reply.size();
                }
                continue;
            }
        }

        if (lineStarted) {
            // The rest of a line whose start went out already.
            qsizetype j = 0;
            while (j < pending.size() && !isLineBreak(pending.at(j)))
                ++j;
            if (j == pending.size()) {
                out.reply += pending;
                startedText += pending;
                pending.clear();
                break;
            }
            const qsizetype term = terminatorLength(j);
            out.reply += pending.left(j + term);
            out.lines.append({startedText + pending.left(j), out.reply.size(), term == 1 && pending.at(j) == u'\r'});
            pending.remove(0, j + term);
            lineStarted = false;
            startedText.clear();
            continue;
        }

        qsizetype i = 0;
        while (i < pending.size() && isLineBreak(pending.at(i)))
            ++i;
        if (i == pending.size())
            break; // only line breaks: they may frame an indication still to come
        qsizetype j = i;
        while (j < pending.size() && !isLineBreak(pending.at(j)))
            ++j;
        const QString content = pending.mid(i, j - i);

        if (j == pending.size()) {
            // An unfinished line: hold it while it may still become an
            // indication or the echo; otherwise it belongs to the reply.
            if (followingDue > 0 || AtLines::mayBecomeUnsolicited(content, expected) || (echoPossible && (echo + AtLines::CtrlZ).startsWith(content)))
                break;
            out.reply += pending;
            startedText = content;
            lineStarted = true;
            echoPossible = false;
            pending.clear();
            break;
        }

        const LineFeed before = lineFeed;
        const qsizetype term = terminatorLength(j);
        const bool crAtEnd = lineFeed == LineFeed::Keep && before != LineFeed::Keep;
        if (followingDue > 0) {
            // A line that belongs to the indication before it (its PDU).
            indication += QStringLiteral("\r\n") + content;
            pending.remove(0, j + term);
            if (crAtEnd)
                lineFeed = LineFeed::Drop;
            if (--followingDue == 0) {
                out.unsolicited.append(indication);
                indication.clear();
            }
            continue;
        }
        if (echoPossible && (content == echo || content == echo + AtLines::CtrlZ)) {
            pending.remove(0, j + term);
            echoPossible = false;
            if (crAtEnd)
                lineFeed = LineFeed::Drop;
            continue;
        }
        if (const UnsolicitedRoutes::Route *route = UnsolicitedRoutes::Match(content, expected)) {
            if (route->followingLines > 0) {
                indication = content;
                followingDue = route->followingLines;
            } else {
                out.unsolicited.append(content);
            }
            pending.remove(0, j + term);
            if (crAtEnd)
                lineFeed = LineFeed::Drop;
            continue;
        }
        const bool crOnly = term == 1 && pending.at(j) == u'\r';
        out.reply += pending.left(j + term);
        out.lines.append({content, out.reply.size(), crOnly});
        pending.remove(0, j + term);
        echoPossible = false;
    }
    return out;
}
