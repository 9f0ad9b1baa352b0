#include "core/file_services.h"

#include "platform/vb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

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

namespace {

struct InjectedWriteFault {
    QString folder;
    WriteFault fault = WriteFault::DiskFull;
};
InjectedWriteFault injectedWriteFault;

bool writeFaultApplies(const QString &path, WriteFault fault)
{
    if (injectedWriteFault.folder.isEmpty() || injectedWriteFault.fault != fault)
        return false;
    const QString file = QFileInfo(path).absoluteFilePath();
    return file.startsWith(injectedWriteFault.folder + u'/');
}

bool writeFailure(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The injected faults act on the file being written, so that the writer
// meets them where a real system puts them.
//
// A full disk: the temporary file takes no octet more (its descriptor is
// opened again read-only), yet stays the file that commit() would put in
// place of the old one, as a temporary file on a full disk does.
void refuseFurtherWrites(QSaveFile &file)
{
    const int fd = file.handle();
    const int readOnly = ::open(QStringLiteral("/proc/self/fd/%1").arg(fd).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (readOnly < 0)
        qFatal("an injected full disk needs the temporary file again");
    ::dup2(readOnly, fd);
    ::close(readOnly);
}

// A file the system will not replace: once the content is written, the
// final step inside commit() fails. A named temporary file loses its name;
// one without a name (O_TMPFILE, named only by that step) is swapped for
// /dev/full, which cannot be linked into the folder.
void breakTheReplacement(QSaveFile &file)
{
    const QString temporary = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(file.handle()));
    if (!temporary.isEmpty() && QFileInfo::exists(temporary) && QFile::remove(temporary))
        return;
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0)
        qFatal("an injected busy file needs /dev/full");
    ::dup2(full, file.handle());
    ::close(full);
}

} // namespace

void InjectWriteFault(const QString &folder, WriteFault fault)
{
    injectedWriteFault.folder = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    injectedWriteFault.fault = fault;
}

bool WriteFilesWhole(const QList<WholeFile> &files, FileAccess access, QString *error)
{
    // An uncommitted QSaveFile removes its temporary file when it goes.
    std::vector<std::unique_ptr<QSaveFile>> written;
    for (const WholeFile &whole : files) {
        if (whole.path.isEmpty())
            return writeFailure(error, QStringLiteral("no file name"));
        auto file = std::make_unique<QSaveFile>(whole.path);
        if (!file->open(QIODevice::WriteOnly))
            return writeFailure(error, file->errorString());
        if (access == FileAccess::OwnerOnly)
            file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (writeFaultApplies(whole.path, WriteFault::DiskFull))
            refuseFurtherWrites(*file);
        // QSaveFile keeps a small content in its buffer, and when that cannot
        // be written out (a full disk) its commit() still puts the EMPTY
        // temporary file in place of the old one and reports success. So the
        // content is flushed and checked here, before anything is replaced.
        if (file->write(whole.content) != whole.content.size() || !file->flush()
            || file->error() != QFileDevice::NoError)
            return writeFailure(error, file->error() != QFileDevice::NoError ? file->errorString()
                                                                          : QStringLiteral("No space left on device"));
        written.push_back(std::move(file));
    }
    for (std::unique_ptr<QSaveFile> &file : written) {
        if (writeFaultApplies(file->fileName(), WriteFault::TargetBusy))
            breakTheReplacement(*file);
        if (!file->commit())
            return writeFailure(error, file->errorString());
    }
    return true;
}

bool WriteFileWhole(const QString &path, const QByteArray &content, FileAccess access, QString *error)
{
    return WriteFilesWhole({WholeFile{path, content}}, access, error);
}

FileContent ReadFileWhole(const QString &path, qint64 maxSize)
{
    FileContent content;
    QFile file(path);
    // Opening refuses a folder; only then is it asked why.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        content.problem = QFileInfo(path).isFile() ? ReadProblem::Unreadable : ReadProblem::Missing;
        return content;
    }
    const qint64 size = file.size();
    if (size > maxSize) {
        content.problem = ReadProblem::TooLarge;
        return content;
    }
    // One octet more than the file had tells a file that grew meanwhile.
    content.bytes = file.read(size + 1);
    if (content.bytes.size() > size && file.error() == QFileDevice::NoError)
        content.bytes += file.read(maxSize + 1 - content.bytes.size());
    if (file.error() != QFileDevice::NoError)
        content.problem = ReadProblem::Unreadable;
    else if (content.bytes.size() > maxSize)
        content.problem = ReadProblem::TooLarge;
    if (!content.ok())
        content.bytes.clear();
    return content;
}

QDateTime FileModifiedUtc(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000,
                                          Qt::UTC);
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
