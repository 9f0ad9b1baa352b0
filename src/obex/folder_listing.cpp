#include "obex/folder_listing.h"

#include "core/debug_log.h"
#include "platform/cp1252.h"

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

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
        const qsizetype semicolon = c == u'&' ? value.indexOf(u';', i + 1) : -1;
        if (semicolon < 0 || semicolon - i > 12) {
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

struct Element
{
    QString name;
    QList<std::pair<QString, QString>> attributes;
};

// Reads the element that starts at text[at] ("<"); `at` moves past its
// closing ">" (or to the end of the text). False for anything that is not
// an element with a name (a declaration, a comment, a closing tag).
bool readElement(const QString &text, qsizetype &at, Element &element)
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
        QString value;
        if (i < n && (text.at(i) == u'"' || text.at(i) == u'\'')) {
            // A value ends at its closing quote; "<" cannot stand in a value,
            // so a value left open ends before the next element.
            const QChar quote = text.at(i);
            const qsizetype close = text.indexOf(quote, i + 1);
            const qsizetype next = text.indexOf(u'<', i + 1);
            const bool closed = close >= 0 && (next < 0 || close < next);
            const qsizetype end = closed ? close : (next < 0 ? n : next);
            value = text.mid(i + 1, end - i - 1);
            i = closed ? close + 1 : end;
        } else {
            const qsizetype valueStart = i;
            while (i < n && !isBlank(text.at(i)) && text.at(i) != u'>' && text.at(i) != u'<'
                   && !(text.at(i) == u'/' && i + 1 < n && text.at(i + 1) == u'>'))
                ++i;
            value = text.mid(valueStart, i - valueStart);
        }
        element.attributes.append({key, decodeReferences(value)});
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
    const QString text = Cp1252::utf8OrCp1252(bytes);
    qsizetype at = text.indexOf(u'<');
    Element element;
    while (at >= 0 && at < text.size()) {
        const bool read = readElement(text, at, element);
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
