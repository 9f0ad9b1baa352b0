#include "media/binary_files.h"

#include <QFile>
#include <QSaveFile>

namespace Modulo1 {

bool WriteBinaryFile(const QString &path, const QByteArray &bytes)
{
    if (bytes.isEmpty() || path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

bool ReadBinaryFile(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size <= 0)
        return false;
    const QByteArray read = file.readAll();
    if (read.size() != size)
        return false;
    bytes = read;
    return true;
}

} // namespace Modulo1
