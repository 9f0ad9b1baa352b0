#include "media/binary_files.h"

#include "core/file_services.h"

#include <QFileInfo>

namespace Modulo1 {

bool WriteBinaryFile(const QString &path, const QByteArray &bytes)
{
    if (bytes.isEmpty() || path.isEmpty())
        return false;
    return WriteFileWhole(path, bytes);
}

bool ReadBinaryFile(const QString &path, QByteArray &bytes, qint64 maxBytes)
{
    // Without a limit of the caller's: far beyond any picture or melody a
    // phone of the family takes.
    constexpr qint64 LargestFile = 16 * 1024 * 1024;
    FileContent content = ReadFileWhole(path, maxBytes >= 0 ? maxBytes : LargestFile);
    if (!content.ok() || content.bytes.isEmpty())
        return false;
    bytes = std::move(content.bytes);
    return true;
}

bool FileLargerThan(const QString &path, qint64 maxBytes)
{
    return QFileInfo(path).size() > maxBytes;
}

} // namespace Modulo1
