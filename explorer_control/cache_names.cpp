#include "cache_names.h"

#include "bv_util.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace ModuloMD5 {

QString MD5(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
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

QString CacheFileName(const QString &cachePath, const QString &parentPath, const QString &name,
                      const QString &date, const QString &extension)
{
    const QString part = ExtensionPart(extension);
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
        if (isControl(c))
            c = QChar(0xFFFD);
    }
    return shown;
}

} // namespace CacheNames
