#include "media/binary_files.h"

#include "core/file_services.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace Modulo1 {

bool WriteBinaryFile(const QString &path, const QByteArray &bytes)
{
    if (bytes.isEmpty() || path.isEmpty())
        return false;
    return WriteFileWhole(path, bytes);
}

bool ReadBinaryFile(const QString &path, QByteArray &bytes, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size <= 0 || (maxBytes >= 0 && size > maxBytes))
        return false;
    QByteArray read;
    try {
        read = file.readAll();
    } catch (const std::bad_alloc &) {
        return false; // more than memory holds
    }
    if (read.size() != size)
        return false;
    bytes = read;
    return true;
}

bool FileLargerThan(const QString &path, qint64 maxBytes)
{
    return QFileInfo(path).size() > maxBytes;
}

} // namespace Modulo1
