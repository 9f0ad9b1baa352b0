#include "link/at_lines.h"

namespace AtLines {

namespace {

struct UnsolicitedLine {
    QStringView text;
    bool whole; // the line is exactly the text, else it begins with it
};

// What the phone says on its own. "+CREG:" and "+CLIP:" also answer
// "AT+CREG?" and "AT+CLIP?": the expected prefix tells them apart.
constexpr UnsolicitedLine kUnsolicited[] = {
    {u"+CMTI:", false},  // a new SMS was stored
    {u"+CDSI:", false},  // a status report was stored
    {u"RING", true},     // an incoming call
    {u"+CRING:", false}, // an incoming call, extended form
    {u"+CLIP:", false},  // the caller's number
    {u"+CREG:", false},  // network registration report
    {u"+CGREG:", false}, // packet registration report
};

} // namespace

bool isUnsolicited(QStringView line, QStringView expectedPrefix)
{
    if (!expectedPrefix.isEmpty() && line.startsWith(expectedPrefix))
        return false;
    for (const UnsolicitedLine &row : kUnsolicited) {
        if (row.whole ? line == row.text : line.startsWith(row.text))
            return true;
    }
    return false;
}

bool mayBecomeUnsolicited(QStringView start, QStringView expectedPrefix)
{
    if (!expectedPrefix.isEmpty() && (start.startsWith(expectedPrefix) || expectedPrefix.startsWith(start)))
        return false;
    for (const UnsolicitedLine &row : kUnsolicited) {
        if (row.text.startsWith(start) || (!row.whole && start.startsWith(row.text)))
            return true;
    }
    return false;
}

} // namespace AtLines

namespace {
bool isLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }
} // namespace

void AtLineSplitter::startReply(const QString &echoText, const QString &expectedPrefix)
{
    echo = echoText;
    echoPossible = !echoText.isEmpty();
    expected = expectedPrefix;
    lineStarted = false;
    startedText.clear();
    if (lineFeed == LineFeed::Keep)
        lineFeed = LineFeed::Drop; // an LF still due from the last reply does not open this one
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
            out.lines.append({startedText + pending.left(j), out.reply.size()});
            pending.remove(0, j + term);
            lineStarted = false;
            startedText.clear();
            echoPossible = false;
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
            if (AtLines::mayBecomeUnsolicited(content, expected) || (echoPossible && echo.startsWith(content)))
                break;
            out.reply += pending;
            startedText = content;
            lineStarted = true;
            pending.clear();
            break;
        }

        const LineFeed before = lineFeed;
        const qsizetype term = terminatorLength(j);
        const bool crAtEnd = lineFeed == LineFeed::Keep && before != LineFeed::Keep;
        if (echoPossible && content == echo) {
            pending.remove(0, j + term);
            echoPossible = false;
            if (crAtEnd)
                lineFeed = LineFeed::Drop;
            continue;
        }
        if (AtLines::isUnsolicited(content, expected)) {
            out.unsolicited.append(content);
            pending.remove(0, j + term);
            if (crAtEnd)
                lineFeed = LineFeed::Drop;
            continue;
        }
        out.reply += pending.left(j + term);
        out.lines.append({content, out.reply.size()});
        pending.remove(0, j + term);
        echoPossible = false;
    }
    return out;
}
