/*
 * Reads reply lines by prefix and by field. split cuts parameter text at the commas outside quotes
 * and parentheses and hands each piece to fieldOf, which sorts it by its outer characters; the
 * text of a List field can go through split again. linesOf gathers the fields of every matching
 * line, while headerLine stops at the first one and serves lineOrReply and offeredCodes. Nothing
 * is kept between calls, and returned views point into the caller's text, which must outlive them.
 */
#include "link/at_fields.h"

namespace AtFields {

namespace {

Field fieldOf(QStringView raw)
{
    const QStringView text = raw.trimmed();
    Field f;
    if (text.isEmpty())
        return f;
    // A quoted pair with nothing inside stays Quoted with empty text; only a blank place is Empty.
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') {
        f.kind = Field::Quoted;
        f.text = text.mid(1, text.size() - 2).toString();
    } else if (text.size() >= 2 && text.front() == u'(' && text.back() == u')') {
        f.kind = Field::List;
        f.text = text.mid(1, text.size() - 2).toString();
    } else {
        f.kind = Field::Bare;
        f.text = text.toString();
    }
    return f;
}

} // namespace

std::optional<int> Field::number() const
{
    // Digits in quotes are text, so "145" quoted gives no number; a range such as 0-4 or a value
    // too large for int fails in toInt.
    if (kind != Bare)
        return std::nullopt;
    bool ok = false;
    const int value = QStringView(text).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<QList<Field>> split(QStringView params)
{
    QList<Field> fields;
    bool inQuotes = false;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QChar c = params[i];
        if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (inQuotes) {
            continue;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            // Fails at once, since in "1),(2" the depth would be back at 0 by the end.
            if (--depth < 0)
                return std::nullopt;
        } else if (c == u',' && depth == 0) {
            // For 1,,(0,2) the cuts at 1 and 2 give Bare "1" and Empty; the comma at depth 1 stays
            // in the list.
            fields << fieldOf(params.mid(start, i - start));
            start = i + 1;
        }
    }
    if (inQuotes || depth != 0)
        return std::nullopt;
    // No comma ends the last field, so "1," yields a second, Empty one.
    fields << fieldOf(params.mid(start));
    return fields;
}

std::optional<QStringView> paramsOf(QStringView line, QStringView prefix)
{
    const QStringView trimmed = line.trimmed();
    if (!trimmed.startsWith(prefix))
        return std::nullopt;
    return trimmed.mid(prefix.size());
}

QList<QList<Field>> linesOf(QStringView reply, QStringView prefix)
{
    QList<QList<Field>> lines;
    for (QStringView line : reply.split(u"\r\n")) {
        const std::optional<QStringView> params = paramsOf(line, prefix);
        if (!params)
            continue;
        if (std::optional<QList<Field>> fields = split(*params))
            lines << *fields;
    }
    return lines;
}

std::optional<HeaderLine> headerLine(QStringView reply, QStringView prefix)
{
    qsizetype start = 0;
    while (start <= reply.size()) {
        const qsizetype end = reply.indexOf(u"\r\n", start);
        const QStringView line = (end < 0 ? reply.mid(start) : reply.mid(start, end - start)).trimmed();
        if (line.startsWith(prefix))
            return HeaderLine{line, line.mid(prefix.size()).trimmed(), end < 0 ? QStringView() : reply.mid(end + 2)};
        if (end < 0)
            break;
        start = end + 2;
    }
    return std::nullopt;
}

QStringView lineOrReply(QStringView reply, QStringView prefix)
{
    const std::optional<HeaderLine> header = headerLine(reply, prefix);
    return header ? header->line : reply;
}

QStringList offeredCodes(QStringView reply, QStringView prefix)
{
    const std::optional<HeaderLine> header = headerLine(reply, prefix);
    if (!header)
        return {};
    const QStringView params = header->params;
    const qsizetype open = params.indexOf(u'(');
    const qsizetype close = params.indexOf(u')', open + 1);
    if (open < 0 || close < 0)
        return {};
    QStringList codes;
    // Quotes do not shield a comma here, unlike in split, and blank entries are dropped.
    for (const QStringView code : params.mid(open + 1, close - open - 1).split(u','))
        if (const QString bare = code.trimmed().toString().remove(u'"').toUpper(); !bare.isEmpty())
            codes << bare;
    return codes;
}

} // namespace AtFields
