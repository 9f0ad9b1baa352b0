#include "core/file_services.h"

#include "platform/vb.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <limits>

namespace Modulo1 {

QString FileNameOfPath(QStringView path)
{
    QString p = path.toString();
    p.replace(u'/', u'\\');
    return p.mid(p.lastIndexOf(u'\\') + 1);
}

QString FolderOfPath(QStringView path)
{
    const qsizetype at = path.lastIndexOf(u'\\');
    return at < 0 ? QString() : path.left(at).toString();
}

int PreviewLength(QStringView text, int limit)
{
    const qsizetype n = text.size();
    const qsizetype c = text.count(u'\r');
    const qsizetype result = n + c > limit ? qsizetype(limit) + c : n + c;
    return int(std::clamp<qsizetype>(result, 0, 255));
}

bool IsNotFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool IsFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isDir();
}

bool DeleteFileIfExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isDir() || info.isHidden() || !(info.exists() || info.isSymLink()))
        return false;
    return QFile::remove(path);
}

bool WriteFileWhole(const QString &path, const QByteArray &content)
{
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

namespace {

template <typename T>
QVariant incremented(T value)
{
    if (value < std::numeric_limits<T>::max())
        return QVariant::fromValue(T(value + 1));
    return QVariant::fromValue(double(value) + 1);
}

} // namespace

void IncrementVariant(QVariant &counter)
{
    if (!counter.isValid() || counter.isNull()) {
        counter = 1;
        return;
    }
    switch (counter.typeId()) {
    case QMetaType::Bool:
        counter = (counter.toBool() ? -1 : 0) + 1;
        return;
    case QMetaType::Short:
        counter = incremented(counter.value<short>());
        return;
    case QMetaType::UChar:
        counter = incremented(counter.value<uchar>());
        return;
    case QMetaType::Int:
        counter = incremented(counter.toInt());
        return;
    case QMetaType::UInt:
        counter = incremented(counter.toUInt());
        return;
    case QMetaType::Long:
    case QMetaType::LongLong:
        counter = incremented(counter.toLongLong());
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        counter = incremented(counter.toULongLong());
        return;
    case QMetaType::Float:
    case QMetaType::Double:
        counter = counter.toDouble() + 1;
        return;
    case QMetaType::QString:
        if (vb::IsNumeric(counter.toString()))
            counter = vb::Val(counter.toString()) + 1;
        return;
    default:
        return;
    }
}

} // namespace Modulo1
