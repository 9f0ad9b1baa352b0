#include "sms/archive/archive_paths.h"

#include "core/app_settings.h"
#include "platform/cp1252.h"
#include "platform/vb.h"

#include <QFileInfo>
#include <QHash>

namespace Modulo1 {

bool IsReservedInName(QChar c)
{
    switch (c.unicode()) {
    case u'?': case u'*': case u'/': case u'<': case u'>': case u'|': case u':': case u'\\':
        return true;
    default:
        return false;
    }
}

namespace {

// A control character: never part of an archive name.
bool isControlCharacter(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

bool fileExistsBelowRoot(const QString &relativePath)
{
    const QString host = ArchiveHostPath(relativePath);
    return !host.isEmpty() && QFileInfo::exists(host);
}

} // namespace

QString ArchiveHostPath(const QString &root, QStringView key)
{
    if (root.isEmpty())
        return QString();
    QString path = root;
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    qsizetype start = 0;
    while (start <= key.size()) {
        qsizetype end = start;
        while (end < key.size() && key[end] != u'\\' && key[end] != u'/')
            ++end;
        const QStringView level = key.mid(start, end - start);
        if (!level.isEmpty()) {
            if (level == u"." || level == u".." || level.contains(QChar(0)))
                return QString();
            path += u'/';
            path += level;
        }
        start = end + 1;
    }
    return path;
}

QString ArchiveHostPath(QStringView key)
{
    return ArchiveHostPath(AppSettings.SMSArcDir, key);
}

bool SafeFileName(QString &name, bool fix)
{
    for (QChar &c : name) {
        if (!IsReservedInName(c) && !isControlCharacter(c) && c != u'"' && c != u'\'')
            continue;
        if (!fix)
            return false;
        c = u'#';
    }
    return true;
}

bool JoinPath(QStringView path, QStringView folder)
{
    const QChar sep = path.contains(u'/') ? u'/' : u'\\';
    const QChar other = sep == u'/' ? u'\\' : u'/';
    QString p = path.toString();
    QString f = folder.toString();
    p.replace(other, sep);
    f.replace(other, sep);
    const qsizetype last = p.lastIndexOf(sep);
    const QString parent = last >= 1 ? p.left(last) : QString();
    return parent == f;
}

QString UniqueFileName(const QString &relativePath)
{
    if (!fileExistsBelowRoot(relativePath))
        return relativePath;
    const QString extension = vb::Right(relativePath, 4);
    QString base = relativePath.left(qMax<qsizetype>(0, relativePath.size() - 4));
    const qsizetype bracket = base.size() > 5 ? vb::InStr(base.size() - 5, base, u"(") : 0;
    if (bracket > 0)
        base.truncate(bracket);
    else
        base += QStringLiteral(" (");
    for (qint64 n = 1;; ++n) {
        const QString candidate = base + QString::number(n) + u')' + extension;
        if (!fileExistsBelowRoot(candidate))
            return candidate;
    }
}

namespace {

// Per series (its host path), the lowest number not known to be taken.
QHash<QString, qint64> &numberedNameSeries()
{
    static QHash<QString, qint64> series;
    return series;
}

} // namespace

QString FirstFreeNumberedName(const QString &base, const QString &extension)
{
    const QString series = ArchiveHostPath(base) + u'\n' + extension;
    qint64 &next = numberedNameSeries()[series];
    for (qint64 n = qMax<qint64>(next, 1);; ++n) {
        const QString candidate = base + QStringLiteral(" (") + QString::number(n) + u')' + extension;
        if (!fileExistsBelowRoot(candidate)) {
            // Not n + 1: should this name not be written after all, it is
            // the next one's again.
            next = n;
            return candidate;
        }
    }
}

void ForgetNumberedNames()
{
    numberedNameSeries().clear();
}

bool IsArchiveLevelName(QStringView name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (QChar c : name)
        if (c == u'\\' || c == u'/' || isControlCharacter(c))
            return false;
    return true;
}

QString DiskNamePart(const QString &name)
{
    QString part = name;
    for (QChar &c : part)
        if (IsReservedInName(c) || isControlCharacter(c))
            c = u'#';
    return part;
}

QString PhoneNamePart(const QString &name)
{
    QString part;
    part.reserve(name.size());
    for (QChar c : name) {
        const unsigned char code = Cp1252::fromUnicode(c);
        if (code < 21 || code >= 127)
            continue;
        part += IsReservedInName(c) ? QChar(u'#') : c;
    }
    return part;
}

} // namespace Modulo1
