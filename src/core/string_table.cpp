/*
 * Holds the interface texts and picks one by key and language. The first lookup parses the
 * resource into a hash from key to Row, which then serves the whole run. Txt sends numbered keys
 * through Entry, which splits LangBase + key back into language and key, and wider keys through
 * Text; both ask Has before they read a cell, so a gap shows as a bracketed number instead of
 * failing. The message helpers build on Txt and so follow LangBase.
 */
#include "core/string_table.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

struct Row {
    QString text[StringTable::LanguageCount];
    // Language cells the row really had. A cell that is there but empty counts, and shows as an
    // empty text, not as "[K]".
    int cells = 0;
};

QString unescapeCell(const QString &cell)
{
    if (!cell.contains(u'\\'))
        return cell;
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell.at(i);
        if (c != u'\\' || i + 1 >= cell.size()) {
            out += c;
            continue;
        }
        const QChar next = cell.at(i + 1);
        switch (next.unicode()) {
        case 'n': out += u'\n'; ++i; break;
        case 'r': out += u'\r'; ++i; break;
        case 't': out += u'\t'; ++i; break;
        case '\\': out += u'\\'; ++i; break;
        // Adds the backslash alone and leaves the next character to the next turn of the loop, so
        // "\x" comes out unchanged.
        default: out += c; break;
        }
    }
    return out;
}

QHash<int, Row> loadTable()
{
    QHash<int, Row> rows;
    QFile file(QStringLiteral(":/strings.tsv"));
    // The empty table is kept for the run, so every text then reads "[K]".
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    const QString all = QString::fromUtf8(file.readAll());
    // Split before unescaping: a line feed or tab written as an escape is still two characters
    // here and cannot break a row.
    const QStringList lines = all.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'\t');
        bool ok = false;
        const int key = cells.first().trimmed().toInt(&ok);
        if (!ok || key < 0 || key > StringTable::LastKey)
            continue; // the header row, or a key out of the table's range
        Row row;
        row.cells = int(std::min<qsizetype>(cells.size() - 1, StringTable::LanguageCount));
        for (int lang = 0; lang < row.cells; ++lang)
            row.text[lang] = unescapeCell(cells.at(lang + 1));
        rows.insert(key, row);
    }
    return rows;
}

const QHash<int, Row> &table()
{
    static const QHash<int, Row> rows = loadTable();
    return rows;
}

QString missing(int key) { return QStringLiteral("[%1]").arg(key); }

} // namespace

QString Txt(int key)
{
    if (key < 0 || key > StringTable::LastKey)
        return missing(key);
    if (key < StringTable::BandSize)
        return StringTable::Entry(LangBase + key);
    const int language = (LangBase - 1) / StringTable::BandSize;
    // LangBase is tested as well as the quotient because division rounds towards zero: LangBase 0
    // gives -1 / 1000 = 0, which would pass for Italian.
    if (LangBase < 1 || language >= StringTable::LanguageCount)
        return missing(key);
    return StringTable::Text(key, StringTable::Language(language));
}

namespace StringTable {

QString ListedLines(const QStringList &lines, int atMost)
{
    // "... and %1 more."
    constexpr int MoreText = 969;
    QString text;
    for (const QString &line : lines.mid(0, atMost))
        text += QStringLiteral("\r\n") + line;
    if (lines.size() > atMost)
        text += QStringLiteral("\r\n") + Txt(MoreText).arg(lines.size() - atMost);
    return text;
}

QString ListedInline(const QStringList &items, int atMost)
{
    // "and %1 more"
    constexpr int MoreInlineText = 1710;
    QString text = items.mid(0, atMost).join(QStringLiteral(", "));
    if (items.size() > atMost)
        text += u' ' + Txt(MoreInlineText).arg(items.size() - atMost);
    return text;
}

QString CountOfTotal(int manyKey, int oneKey, int count, int total)
{
    // Each arg() fills the lowest marker left, so both texts need %1 and %2, the singular
    // included. A count of 0 takes `manyKey`.
    return Txt(count == 1 ? oneKey : manyKey).arg(count).arg(total);
}

QString Entry(int entry)
{
    if (entry < 1)
        return missing(entry);
    // Entry 1334 becomes 1333 once the 1 is taken off: language 1, key 333.
    const int language = (entry - 1) / BandSize;
    const int key = (entry - 1) % BandSize;
    if (language >= LanguageCount)
        return missing(key);
    return Has(key, Language(language)) ? table().value(key).text[language] : missing(key);
}

QString Text(int key, Language language)
{
    if (key < 0 || key > LastKey)
        return missing(key);
    if (key < BandSize)
        return Entry(BaseOf(language) + key);
    return Has(key, language) ? table().value(key).text[language] : missing(key);
}

bool Has(int key, Language language)
{
    const auto it = table().constFind(key);
    return it != table().constEnd() && int(language) >= 0 && int(language) < it->cells;
}

QList<int> Keys()
{
    QList<int> keys = table().keys();
    // QHash keeps its keys in no set order.
    std::sort(keys.begin(), keys.end());
    return keys;
}

void resetForTests() { LangBase = BaseOf(English); }

} // namespace StringTable
