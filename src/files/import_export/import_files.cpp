#include "files/import_export/import_files.h"

#include "core/string_table.h"
#include "files/file_io.h"
#include "platform/cp1252.h"

#include <QFile>
#include <QFileInfo>

namespace ImportFiles {

namespace {

QString withFile(QString text, const QString &path)
{
    return text.replace(QStringLiteral("$F"), QFileInfo(path).fileName());
}

} // namespace

TextFile read(const QString &path, qint64 maxSize)
{
    TextFile out;
    const QFileInfo info(path);
    if (!info.isFile()) {
        out.problem = cannotRead(path);
        return out;
    }
    if (info.size() > maxSize) {
        out.problem = tooLarge(path, maxSize);
        return out;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.problem = cannotRead(path);
        return out;
    }
    const QByteArray bytes = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError) {
        out.problem = cannotRead(path);
        return out;
    }
    if (bytes.size() > maxSize) {
        out.problem = tooLarge(path, maxSize);
        return out;
    }
    const QList<QByteArray> raw = FileIo::splitLines(bytes);
    for (int i = 0; i < raw.size(); ++i)
        if (raw[i].size() > MaxImportLineLength) {
            out.problem = lineTooLong(path, i + 1);
            return out;
        }
    out.text = Cp1252::utf8OrCp1252(bytes);
    // The decoded lines: cut the decoded text the same way (no multi-byte
    // sequence holds a CR or an LF).
    for (const QByteArray &line : FileIo::splitLines(out.text.toUtf8()))
        out.lines.append(QString::fromUtf8(line));
    out.ok = true;
    return out;
}

QString cannotRead(const QString &path)
{
    return withFile(Txt(940), path);
}

QString tooLarge(const QString &path, qint64 maxSize)
{
    return withFile(Txt(944), path).replace(QStringLiteral("$N"), QString::number(maxSize));
}

QString lineTooLong(const QString &path, int line)
{
    return withFile(Txt(941), path)
        .replace(QStringLiteral("$L"), QString::number(line))
        .replace(QStringLiteral("$N"), QString::number(MaxImportLineLength));
}

QString badBase64(const QString &path, int line)
{
    return withFile(Txt(942), path).replace(QStringLiteral("$L"), QString::number(line));
}

QString noEndLine(const QString &path)
{
    return withFile(Txt(943), path);
}

QString tooManyColumns(const QString &path, int maxColumns)
{
    return withFile(Txt(945), path).replace(QStringLiteral("$N"), QString::number(maxColumns));
}

} // namespace ImportFiles
