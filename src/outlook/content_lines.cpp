/*
 * Turns the text of a vCard or iCalendar file into name, parameters and raw value per line, and
 * writes values back. When reading, parseAll runs unfold first, so parse sees whole logical lines.
 * Values stay escaped in Line::value until splitValue or unescapeText decodes them, because once
 * decoded an escaped separator looks like a real one. When writing, a value is escaped before its
 * line is put together and folded. The functions share no state.
 */
#include "outlook/content_lines.h"

namespace ContentLines {

// Both spellings give one list: "TEL;TYPE=HOME,VOICE" holds one parameter cut at the comma,
// "TEL;HOME;VOICE" two parameters named TYPE.
QStringList Line::types() const
{
    QStringList found;
    for (const auto &[key, value] : params) {
        if (key != u"TYPE")
            continue;
        for (const QString &part : value.split(u',', Qt::SkipEmptyParts))
            found.append(part.trimmed().toUpper());
    }
    return found;
}

// An absent parameter and one with an empty value both give an empty string.
QString Line::param(const QString &name) const
{
    const QString wanted = name.toUpper();
    for (const auto &[key, value] : params)
        if (key == wanted)
            return value;
    return QString();
}

QStringList unfold(const QString &text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(u'\r', u'\n');
    QStringList lines;
    for (const QString &raw : normal.split(u'\n')) {
        if ((raw.startsWith(u' ') || raw.startsWith(u'\t')) && !lines.isEmpty()) {
            // Just one blank belongs to the fold; a second one is content and stays.
            lines.last() += raw.mid(1);
            continue;
        }
        lines.append(raw);
    }
    // Removed only after joining, so a continuation that follows an empty line starts a line of
    // its own.
    lines.removeAll(QString());
    return lines;
}

namespace {

// The position of the first `wanted` outside double quotes from `from`; -1 when none.
qsizetype findUnquoted(const QString &text, QChar wanted, qsizetype from = 0)
{
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (c == wanted && !quoted)
            return i;
    }
    return -1;
}

} // namespace

// "item1.TEL;TYPE=\"HOME,VOICE\":123" gives the name TEL, the parameter TYPE with HOME,VOICE, and
// the value 123. Colons and semicolons inside quotes do not cut.
std::optional<Line> parse(const QString &line)
{
    const qsizetype colon = findUnquoted(line, u':');
    if (colon <= 0)
        return std::nullopt;
    const QString head = line.left(colon);
    Line result;
    result.value = line.mid(colon + 1);
    QStringList parts;
    qsizetype start = 0;
    for (;;) {
        // Each search starts just after an unquoted semicolon, so beginning in the unquoted state
        // is right.
        const qsizetype semi = findUnquoted(head, u';', start);
        parts.append(head.mid(start, semi < 0 ? -1 : semi - start));
        if (semi < 0)
            break;
        start = semi + 1;
    }
    QString name = parts.takeFirst().trimmed();
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0)
        name = name.mid(dot + 1);
    if (name.isEmpty())
        return std::nullopt;
    result.name = name.toUpper();
    for (const QString &part : parts) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0) {
            result.params.append({QStringLiteral("TYPE"), part.trimmed()});
            continue;
        }
        QString value = part.mid(eq + 1).trimmed();
        value.remove(u'"');
        result.params.append({part.left(eq).trimmed().toUpper(), value});
    }
    return result;
}

QList<Line> parseAll(const QString &text)
{
    QList<Line> lines;
    for (const QString &raw : unfold(text))
        if (auto line = parse(raw))
            lines.append(*line);
    return lines;
}

QString escapeText(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' || c == u',' || c == u';') {
            out += u'\\';
            out += c;
        } else if (c == u'\r') {
            // CR LF is one line break and must give one \n, so its LF is skipped.
            if (i + 1 < value.size() && value.at(i + 1) == u'\n')
                ++i;
            out += QStringLiteral("\\n");
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

// Each backslash takes the next character with it, so two backslashes and an n give a backslash
// and an n, no line break. A lone backslash at the end is kept.
QString unescapeText(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        if (next == u'n' || next == u'N')
            out += u'\n';
        else
            out += next;
    }
    return out;
}

// An empty value gives one empty part, so the result has at least one entry.
QStringList splitValue(const QString &value, QChar separator)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size()) {
            // The pair is copied still escaped; unescapeText decodes it once, when the part is
            // complete.
            current += c;
            current += value.at(++i);
        } else if (c == separator) {
            parts.append(unescapeText(current));
            current.clear();
        } else {
            current += c;
        }
    }
    parts.append(unescapeText(current));
    return parts;
}

QString fold(const QString &line)
{
    constexpr int MaxOctets = 75;
    QString out;
    int octets = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A surrogate pair is one character of four octets.
        const bool pair = line.at(i).isHighSurrogate() && i + 1 < line.size();
        const QString c = pair ? line.mid(i, 2) : QString(line.at(i));
        const int size = int(c.toUtf8().size());
        if (octets + size > MaxOctets) {
            out += QStringLiteral("\r\n ");
            // The blank that opens a continuation counts as an octet: 160 ASCII characters become
            // pieces of 75, 74 and 11.
            octets = 1;
        }
        out += c;
        octets += size;
        if (pair)
            ++i;
    }
    return out + QStringLiteral("\r\n");
}

} // namespace ContentLines
