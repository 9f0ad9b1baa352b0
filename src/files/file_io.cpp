#include "files/file_io.h"

#include "platform/cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace FileIo {

std::optional<QByteArray> readWhole(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxReadSize)
        return std::nullopt;
    QByteArray bytes = file.read(MaxReadSize + 1);
    if (bytes.size() > MaxReadSize || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

std::optional<QStringList> readTextLines(const QString &path)
{
    const std::optional<QByteArray> bytes = readWhole(path);
    if (!bytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Only decoding the whole file tells whether it is valid UTF-8.
    const QString whole = utf8.decode(*bytes);
    Q_UNUSED(whole)
    const bool isUtf8 = !utf8.hasError();
    QStringList lines;
    for (const QByteArray &line : splitLines(*bytes))
        lines.append(isUtf8 ? QString::fromUtf8(line) : Cp1252::toUnicode(line));
    return lines;
}

QByteArray encodeLine(const QString &text)
{
    return Cp1252::fromUnicode(text) + "\r\n";
}

} // namespace FileIo
