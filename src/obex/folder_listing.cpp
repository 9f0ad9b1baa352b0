#include "obex/folder_listing.h"

#include "core/debug_log.h"
#include "platform/cp1252.h"

#include <limits>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The longest character reference read ("&#x10FFFF;" and then some).
constexpr qsizetype LongestReference = 12;

// The XML character references of `value` replaced by their characters; an
// unknown or broken reference stays as it stands.
QString decodeReferences(const QString &value)
{
    if (!value.contains(u'&'))
        return value;
    QString out;
    out.reserve(value.size());
    qsizetype i = 0;
    while (i < value.size()) {
        const QChar c = value.at(i);
        // The ";" is looked for a few characters on only, so that a value
        // full of "&" is still read in one pass.
        qsizetype semicolon = -1;
        if (c == u'&') {
            for (qsizetype j = i + 1; j < value.size() && j - i <= LongestReference; ++j) {
                if (value.at(j) == u';') {
                    semicolon = j;
                    break;
                }
            }
        }
        if (semicolon < 0) {
            out += c;
            ++i;
            continue;
        }
        const QStringView ref = QStringView(value).mid(i + 1, semicolon - i - 1);
        QString replacement;
        if (ref == u"amp")
            replacement = QStringLiteral("&");
        else if (ref == u"lt")
            replacement = QStringLiteral("<");
        else if (ref == u"gt")
            replacement = QStringLiteral(">");
        else if (ref == u"quot")
            replacement = QStringLiteral("\"");
        else if (ref == u"apos")
            replacement = QStringLiteral("'");
        else if (ref.startsWith(u'#') && ref.size() > 1) {
            bool ok = false;
            const bool hex = ref.at(1) == u'x' || ref.at(1) == u'X';
            const uint code = hex ? ref.mid(2).toUInt(&ok, 16) : ref.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t codePoint = char32_t(code);
                replacement = QString::fromUcs4(&codePoint, 1);
            }
        }
        if (replacement.isEmpty()) {
            out += c;
            ++i;
            continue;
        }
        out += replacement;
        i = semicolon + 1;
    }
    return out;
}

// A value as the document holds it (one character per byte) made text: its
// own bytes read as UTF-8, or as Windows-1252 when they are not UTF-8 (a
// name of another encoding spoils no other name), then its references.
QString valueText(QStringView raw)
{
    return decodeReferences(Cp1252::utf8OrCp1252(raw.toLatin1()));
}

struct Element
{
    QString name;
    QList<std::pair<QString, QString>> attributes;
};

// What one reading of a document has learnt: from where on no closing
// quote of either kind comes any more, so that no value is scanned to the
// end of the text twice.
struct Scan
{
    qsizetype noDoubleQuoteFrom = std::numeric_limits<qsizetype>::max();
    qsizetype noSingleQuoteFrom = std::numeric_limits<qsizetype>::max();
};

// Reads the element that starts at text[at] ("<"); `at` moves past its
// closing ">" (or to the end of the text). False for anything that is not
// an element with a name (a declaration, a comment, a closing tag).
bool readElement(const QString &text, qsizetype &at, Element &element, Scan &scan)
{
    const qsizetype n = text.size();
    qsizetype i = at + 1;
    if (i < n && (text.at(i) == u'!' || text.at(i) == u'?' || text.at(i) == u'/')) {
        const qsizetype close = text.indexOf(u'>', i);
        at = close < 0 ? n : close + 1;
        return false;
    }
    const qsizetype nameStart = i;
    while (i < n && !isBlank(text.at(i)) && text.at(i) != u'/' && text.at(i) != u'>' && text.at(i) != u'<')
        ++i;
    element.name = text.mid(nameStart, i - nameStart);
    element.attributes.clear();
    while (i < n) {
        while (i < n && isBlank(text.at(i)))
            ++i;
        if (i >= n)
            break;
        const QChar c = text.at(i);
        if (c == u'>') {
            ++i;
            break;
        }
        if (c == u'<')
            break; // an element left open: the next one starts here
        if (c == u'/') {
            ++i;
            continue;
        }
        const qsizetype keyStart = i;
        while (i < n && !isBlank(text.at(i)) && text.at(i) != u'=' && text.at(i) != u'>' && text.at(i) != u'/'
               && text.at(i) != u'<')
            ++i;
        const QString key = text.mid(keyStart, i - keyStart);
        while (i < n && isBlank(text.at(i)))
            ++i;
        if (i >= n || text.at(i) != u'=') {
            if (i == keyStart)
                ++i; // nothing read: step over it
            continue; // an attribute without a value
        }
        ++i;
        while (i < n && isBlank(text.at(i)))
            ++i;
        QStringView value;
        if (i < n && (text.at(i) == u'"' || text.at(i) == u'\'')) {
            // A quoted value runs to its closing quote, whatever it holds
            // ("<" and "&" as some peers write them raw, a line break). It
            // is left open when a line that starts with "<" comes first (it
            // ends with the line before), or when no closing quote comes at
            // all (it ends before the next "<").
            const QChar quote = text.at(i);
            qsizetype &noneFrom = quote == u'"' ? scan.noDoubleQuoteFrom : scan.noSingleQuoteFrom;
            const qsizetype start = i + 1;
            qsizetype end = start >= noneFrom ? n : start; // known: no closing quote comes
            bool closed = false;
            while (end < n) {
                const QChar c = text.at(end);
                if (c == quote) {
                    closed = true;
                    break;
                }
                if (c == u'\r' || c == u'\n') {
                    qsizetype next = end;
                    while (next < n && isBlank(text.at(next)))
                        ++next;
                    if (next < n && text.at(next) == u'<')
                        break;
                    end = next;
                    continue;
                }
                ++end;
            }
            if (!closed && end >= n) {
                noneFrom = std::min(noneFrom, start);
                const qsizetype tag = text.indexOf(u'<', start);
                if (tag >= 0)
                    end = tag;
            }
            value = QStringView(text).mid(start, end - start);
            i = closed ? end + 1 : end;
        } else {
            const qsizetype valueStart = i;
            while (i < n && !isBlank(text.at(i)) && text.at(i) != u'>' && text.at(i) != u'<'
                   && !(text.at(i) == u'/' && i + 1 < n && text.at(i + 1) == u'>'))
                ++i;
            value = QStringView(text).mid(valueStart, i - valueStart);
        }
        element.attributes.append({key, valueText(value)});
    }
    at = i;
    return !element.name.isEmpty();
}

// A name for the log: control characters shown as \xNN.
QString visible(const QString &name)
{
    QString out;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace

void FolderListing::clear()
{
    for (QStringList &row : rows)
        row.clear();
}

void FolderListing::append(const QString &kind, const QString &name, const QString &size, const QString &modified,
                           const QString &permissions)
{
    rows[Kind].append(kind);
    rows[Name].append(name);
    rows[Size].append(size);
    rows[Modified].append(modified);
    rows[Permissions].append(permissions);
}

QVariant FolderListing::toVariant() const
{
    QVariantList list;
    for (const QStringList &row : rows)
        list.append(row);
    return list;
}

namespace FolderListingReader {

QString UnsafeNameReason(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("empty name");
    if (name == u"." || name == u"..")
        return QStringLiteral("not a name");
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\')
            return QStringLiteral("path separator");
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("control character");
    }
    return {};
}

} // namespace FolderListingReader

namespace ModuloMMC {

int ParseFolderListing(const QByteArray &bytes, FolderListing &listing)
{
    listing.clear();
    // The document's structure is ASCII: it is read one character per byte,
    // and each value is made text on its own (valueText).
    const QString text = QString::fromLatin1(bytes);
    qsizetype at = text.indexOf(u'<');
    Element element;
    Scan scan;
    while (at >= 0 && at < text.size()) {
        const bool read = readElement(text, at, element, scan);
        if (read && (element.name == u"file" || element.name == u"folder")) {
            QString name, size, modified, permissions;
            bool named = false;
            for (const auto &[key, value] : std::as_const(element.attributes)) {
                if (key == u"name") {
                    name = value;
                    named = true;
                } else if (key == u"size") {
                    size = value;
                } else if (key == u"modified") {
                    modified = value;
                } else if (key == u"user-perm") {
                    permissions = value;
                }
            }
            const QString unsafe = named ? FolderListingReader::UnsafeNameReason(name) : QStringLiteral("no name");
            if (unsafe.isEmpty()) {
                listing.append(element.name == u"file" ? QStringLiteral("F") : QStringLiteral("D"), name, size,
                               modified, permissions);
            } else {
                Debug::LogDebug(QStringLiteral("folder listing: entry dropped (%1): \"%2\"").arg(unsafe, visible(name)));
            }
        }
        at = text.indexOf(u'<', at);
    }
    return listing.count();
}

} // namespace ModuloMMC
