#include "sms/archive/archive_paths.h"

#include "core/app_settings.h"
#include "platform/cp1252.h"
#include "platform/folder_departures.h"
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

namespace {

// How far each numbered series is known to be taken. A series is the names
// stem & n & ")" & extension in one folder (stem ending in "("); for each,
// the lowest number not known to be taken: every lower one was seen taken,
// and no file of the series has left its folder since. The folders are
// watched for files that leave (this program's deletions and moves, and
// any other program's), and such a departure lowers the number again, so
// the memory never passes over a free name; a file that appears is found
// when its name is tried. A folder that cannot be watched is not
// remembered: its names are tried from 1 every time.
class SeriesMemory
{
public:
    // The remembered number of the series, the folder now watched; nullptr
    // when the folder cannot be watched.
    qint64 *next(const QString &folder, const QString &stem, const QString &extension)
    {
        settleDepartures();
        auto known = folders_.find(folder);
        if (known == folders_.end()) {
            if (!departures_.watch(folder))
                return nullptr;
            known = folders_.insert(folder, {});
        }
        return &(*known)[seriesKey(stem, extension)];
    }

    void forget()
    {
        folders_.clear();
        departures_.clear();
    }

private:
    static QString seriesKey(QStringView stem, QStringView extension)
    {
        QString key;
        key.reserve(stem.size() + 1 + extension.size());
        key += stem;
        key += u'\n';
        key += extension;
        return key;
    }

    // A file that left lowers the number of every series it belongs to:
    // each "(" in its name followed by decimal digits (no leading zero) and
    // a ")" splits it into a stem, a number and an extension.
    void fileLeft(const QString &folder, const QString &name)
    {
        const auto known = folders_.find(folder);
        if (known == folders_.end())
            return;
        for (qsizetype open = name.indexOf(u'('); open >= 0; open = name.indexOf(u'(', open + 1)) {
            qsizetype close = open + 1;
            while (close < name.size() && name[close].isDigit() && name[close].unicode() < 0x80)
                ++close;
            if (close == open + 1 || close >= name.size() || name[close] != u')' || name[open + 1] == u'0')
                continue;
            const auto series = known->find(seriesKey(QStringView(name).left(open + 1), QStringView(name).mid(close + 1)));
            if (series == known->end())
                continue;
            bool ok = false;
            const qint64 n = QStringView(name).mid(open + 1, close - open - 1).toLongLong(&ok);
            if (ok && n < *series)
                *series = n;
        }
    }

    void settleDepartures()
    {
        for (const FolderDepartures::Departure &d : departures_.take()) {
            if (d.name.isEmpty())
                folders_.remove(d.folder);
            else
                fileLeft(d.folder, d.name);
        }
    }

    FolderDepartures departures_;
    // Per folder (host path), per series (stem and extension), the number.
    QHash<QString, QHash<QString, qint64>> folders_;
};

SeriesMemory &seriesMemory()
{
    static SeriesMemory memory;
    return memory;
}

// The one rule for the next free numbered name: stem & n & ")" & extension
// for the first n = 1, 2, 3 ... that names no file below the archive root.
// `stem` is a key ending in "(".
QString firstFreeInSeries(const QString &stem, const QString &extension)
{
    const auto candidate = [&](qint64 n) { return stem + QString::number(n) + u')' + extension; };
    const QString host = ArchiveHostPath(stem);
    const qsizetype slash = host.lastIndexOf(u'/');
    qint64 *next = slash > 0 ? seriesMemory().next(host.left(slash), host.mid(slash + 1), extension) : nullptr;
    for (qint64 n = next ? qMax<qint64>(*next, 1) : 1;; ++n) {
        if (!fileExistsBelowRoot(candidate(n))) {
            // Not n + 1: should this name not be written after all, it is
            // the next one's again.
            if (next)
                *next = n;
            return candidate(n);
        }
    }
}

} // namespace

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
    return firstFreeInSeries(base, extension);
}

QString FirstFreeNumberedName(const QString &base, const QString &extension)
{
    return firstFreeInSeries(base + QStringLiteral(" ("), extension);
}

void ForgetNumberedNames()
{
    seriesMemory().forget();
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
