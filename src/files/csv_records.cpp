/*
 * Cuts CSV text into records and fields in one forward pass. The reader keeps its position between
 * calls: each call of next goes on where the last one stopped and returns at a line break outside
 * quotes, so a caller repeats it until atEnd. A caller that chooses separators line by line looks
 * with peekLine first, which moves nothing.
 */
#include "files/csv_records.h"

#include <algorithm>

namespace Csv {

QStringView Reader::peekLine() const
{
    qsizetype end = m_at;
    while (end < m_text.size() && m_text[end] != u'\r' && m_text[end] != u'\n')
        ++end;
    return m_text.mid(m_at, end - m_at);
}

QStringList Reader::next(QStringView separators)
{
    QStringList out;
    m_recordLine = m_line;
    if (atEnd())
        return out;
    QString field;
    bool quoted = false;      // inside a field that began with a double quote
    bool fieldStart = true;   // nothing of the current field read yet
    const qsizetype n = m_text.size();
    while (m_at < n) {
        const QChar c = m_text[m_at++];
        if (quoted) {
            if (c == u'"') {
                if (m_at < n && m_text[m_at] == u'"') {
                    field += u'"';
                    ++m_at;
                } else {
                    // Fields are not cut here: text after the closing quote is appended up to the
                    // next separator, so "ab"c gives abc.
                    quoted = false;
                }
                continue;
            }
            // A CR LF inside quotes counts once, at its LF, though both characters stay in the
            // field.
            if (c == u'\n' || (c == u'\r' && !(m_at < n && m_text[m_at] == u'\n')))
                ++m_line;
            field += c;
            continue;
        }
        if (c == u'"' && fieldStart) {
            quoted = true;
            fieldStart = false;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && m_at < n && m_text[m_at] == u'\n')
                ++m_at;
            ++m_line;
            out << field;
            return out;
        }
        if (separators.contains(c)) {
            out << field;
            field.clear();
            fieldStart = true;
            continue;
        }
        field += c;
        fieldStart = false;
    }
    if (quoted)
        m_incomplete = true;
    // Text without a final line break ends here; "a,b," gives a, b and an empty third field.
    out << field;
    return out;
}

bool isBlank(QStringView field)
{
    // (A byte-order mark, which begins a file joined to another, shows nothing.)
    return std::all_of(field.cbegin(), field.cend(), [](QChar c) { return c.isSpace() || c == QChar::ByteOrderMark; });
}

bool holdsNothing(const QStringList &fields)
{
    return std::all_of(fields.cbegin(), fields.cend(), [](const QString &f) { return isBlank(f); });
}

QList<QStringList> records(QStringView text, QStringView separators, bool *complete)
{
    Reader reader(text);
    QList<QStringList> out;
    while (!reader.atEnd())
        out << reader.next(separators);
    if (complete)
        *complete = !reader.incomplete();
    return out;
}

} // namespace Csv
