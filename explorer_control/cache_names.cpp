/*
 * Turns names received from the phone into local file names, and tests the files stored under
 * them. CacheFileName takes the extension through ExtensionPart, refuses unsafe names and puts the
 * rest into an MD5 digest. LocalFileName serves copies that keep a readable name and shortens it
 * by whole characters; it does not check the name, so IsSafeName has to be asked first.
 */
#include "cache_names.h"

#include "bv_util.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <utility>

namespace ModuloMD5 {

QString MD5(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    // Characters that differ only above the low 8 bits give the same digest. Another encoding here
    // could change the names of non-ASCII files and leave their present cache files unfound.
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(text.at(i).unicode() & 0xFF);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace ModuloMD5

namespace CacheNames {

namespace {

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0);
}

bool hasSeparatorOrControl(const QString &text)
{
    for (const QChar c : text) {
        if (c == u'/' || c == u'\\' || isControl(c))
            return true;
    }
    return false;
}

} // namespace

QString ExtensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString ExtensionPart(const QString &extension)
{
    if (BV_Util::Trim(extension).isEmpty())
        return QString();
    if (extension.startsWith(u'.'))
        return extension;
    return u'.' + extension;
}

bool IsSafeName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !hasSeparatorOrControl(name);
}

namespace {

// The octets of the code point starting at `text[i]` in UTF-8, and how many
// UTF-16 units it takes.
std::pair<int, int> utf8Octets(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    // A surrogate pair is one code point of 4 octets in two UTF-16 units; taking both together
    // keeps a cut from splitting it.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {4, 2};
    const char16_t u = c.unicode();
    return {u < 0x80 ? 1 : u < 0x800 ? 2 : 3, 1};
}

// As much of `text` from its start as `octets` of UTF-8 hold.
QString utf8Prefix(const QString &text, int octets)
{
    qsizetype i = 0;
    int used = 0;
    while (i < text.size()) {
        const auto [size, units] = utf8Octets(text, i);
        if (used + size > octets)
            break;
        used += size;
        i += units;
    }
    return text.left(i);
}

} // namespace

QString LocalFileName(const QString &name, int maxOctets)
{
    if (name.toUtf8().size() <= maxOctets)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place starts no extension here, so ".profile" counts as all stem.
    QString extension = dot > 0 ? name.mid(dot) : QString();
    const int extensionOctets = int(extension.toUtf8().size());
    if (extensionOctets >= maxOctets)
        extension.clear();
    const QString stem = name.left(name.size() - extension.size());
    // With maxOctets 10, "abcdefghij.txt" keeps ".txt" (4 octets) and 6 octets of stem:
    // "abcdef.txt".
    return utf8Prefix(stem, maxOctets - int(extension.toUtf8().size())) + extension;
}

QString CacheFileName(const QString &cachePath, const QString &parentPath, const QString &name,
                      const QString &date, const QString &extension)
{
    const QString part = ExtensionPart(extension);
    // The extension is checked on its own because it enters the path as plain text, while
    // parentPath and date go only into the digest.
    if (!IsSafeName(name) || hasSeparatorOrControl(part))
        return QString();
    return cachePath + ModuloMD5::MD5(parentPath + name + date) + part;
}

bool HoldsContent(const QString &cacheFile)
{
    if (cacheFile.isEmpty())
        return false;
    const QFileInfo info(cacheFile);
    return info.isFile() && info.size() >= 1;
}

QString DisplayName(const QString &name)
{
    QString shown = name;
    for (QChar &c : shown) {
        // Replaced one for one, so the text keeps its length.
        if (isControl(c))
            c = QChar(0xFFFD);
    }
    return shown;
}

} // namespace CacheNames
