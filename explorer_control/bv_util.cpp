/*
 * Tests paths, opens files with the desktop and reads short texts and numbers, keeping no state
 * between calls. The folder tests build on each other: IsUsableFolder starts from DirExists and
 * then rules out places that must not be filled or emptied as a cache.
 */
#include "bv_util.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <limits>

namespace BV_Util {

QStringList SplitByChars(const QString &text, const QString &delimiters)
{
    QStringList parts{QString()};
    for (const QChar c : text) {
        if (delimiters.contains(c))
            parts.append(QString());
        else
            parts.last().append(c);
    }
    return parts;
}

void ShellOpen(const QString &file)
{
    // A URL made from a local path keeps characters such as "#" or "?" as part of the file name.
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool FileExists(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

bool DirExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool IsUsableFolder(const QString &path)
{
    if (!DirExists(path))
        return false;
    const QDir dir(path);
    if (dir.isRoot())
        return false;
    // The canonical path resolves symbolic links, so a link to the root or to the home folder is
    // turned down as well.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && canonical != u"/" && canonical != QFileInfo(QDir::homePath()).canonicalFilePath();
}

QString Trim(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

qint32 LeadingNumber(const QString &text)
{
    qint64 value = 0;
    bool negative = false;
    bool signSeen = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t')
            continue;
        if (!signSeen && value == 0 && (c == u'-' || c == u'+')) {
            negative = c == u'-';
            signSeen = true;
            continue;
        }
        // isDigit() also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong value.
        if (!c.isDigit() || c.unicode() > 0x7F)
            break;
        signSeen = true;
        value = value * 10 + (c.unicode() - u'0');
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > std::numeric_limits<qint32>::max())
            return negative ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max();
    }
    return qint32(negative ? -value : value);
}

qint64 DivideRoundHalfEven(qint64 a, qint64 b)
{
    qint64 q = a / b;
    qint64 r = a % b;
    // Division truncates towards zero, so a negative remainder is first turned into a floor: -5 /
    // 2 gives q = -3 and r = 1, a tie with odd q, hence -2.
    if (r < 0) {
        r += b;
        --q;
    }
    if (2 * r > b || (2 * r == b && (q & 1)))
        ++q;
    return q;
}

} // namespace BV_Util
