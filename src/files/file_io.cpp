/*
 * Reads files whole and turns each failure into a text for the user. readText runs the steps in
 * order: readBytes fetches the octets within the size limit, isText rejects binary content, decode
 * makes the string, then the line length is checked and the lines are cut. A failure there travels
 * back in TextFile::problem and does not touch the stored refusal; a loader passes it to Refuse
 * itself. That stored text is a single one for the whole program, so a later refusal replaces an
 * earlier one.
 */
#include "files/file_io.h"

#include "core/debug_log.h"
#include "core/file_services.h"
#include "core/string_table.h"
#include "platform/cp1252.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace FileIo {

namespace {

QString lastRefusalText;

QString withFile(QString text, const QString &path)
{
    return text.replace(QStringLiteral("$F"), QFileInfo(path).fileName());
}

} // namespace

std::optional<QByteArray> readBytes(const QString &path, qint64 maxSize, QString *problem)
{
    Modulo1::FileContent content = Modulo1::ReadFileWhole(path, maxSize);
    // The move is written out because a member of a local object is otherwise copied into the
    // result.
    if (content.ok())
        return std::move(content.bytes);
    if (problem)
        *problem = content.problem == Modulo1::ReadProblem::TooLarge ? tooLarge(path, maxSize) : cannotRead(path);
    return std::nullopt;
}

namespace {

// Calls `each`(start, length) for every line of `text`, cut at CR LF, LF or
// CR, until it returns false; a last line ended by a line break gives no
// empty line after it.
template <typename Each>
void forEachLine(const QString &text, Each each)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        if (!each(start, i - start))
            return;
        // Skipping the LF keeps CR LF one break. "a\r\n\r\nb" gives (0, 1), (3, 0) and (5, 1): the
        // blank line between is reported with length 0.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // Only a last line without a line break is left over here; after a final break start equals n.
    if (start < n)
        each(start, n - start);
}

// The first line of `text` (from 1) longer than `maxLength`, 0 for none.
int firstLineLongerThan(const QString &text, qsizetype maxLength)
{
    int line = 0, longer = 0;
    forEachLine(text, [&](qsizetype, qsizetype length) {
        ++line;
        if (length > maxLength)
            longer = line;
        // Returning false ends the walk at the first line that is too long, so the rest of a large
        // text is not scanned.
        return longer == 0;
    });
    return longer;
}

} // namespace

TextFile readText(const QString &path, qint64 maxSize, qsizetype maxLineLength, Lines lines)
{
    TextFile out;
    const std::optional<QByteArray> bytes = readBytes(path, maxSize, &out.problem);
    if (!bytes)
        return out;
    // This must come before decoding, since the check works on raw octets. An empty file passes it
    // and ends as ok with no lines.
    if (!isText(*bytes)) {
        out.problem = notOfItsKind(path);
        return out;
    }
    out.text = decode(*bytes);
    if (maxLineLength > 0) {
        if (const int line = firstLineLongerThan(out.text, maxLineLength)) {
            out.problem = lineTooLong(path, line, maxLineLength);
            // The decoded text is dropped so that a refused file hands no content to its caller.
            out.text.clear();
            return out;
        }
    }
    if (lines == Lines::Kept)
        out.lines = splitLines(out.text);
    out.ok = true;
    return out;
}

bool isText(const QByteArray &bytes)
{
    for (const char c : bytes) {
        // Where char is signed, octets from 0x80 up are negative and would fail the test below as
        // control characters; accented letters would then refuse the file.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && (u < 0x09 || u > 0x0D) && u != 0x1A)
            return false;
    }
    return true;
}

QString decode(const QByteArray &bytes)
{
    return Cp1252::utf8OrCp1252(bytes);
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
        // Same cutting rule as forEachLine, here on octets; the two must stay alike for both
        // overloads to give the same lines.
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    forEachLine(text, [&](qsizetype start, qsizetype length) {
        lines.append(text.mid(start, length));
        return true;
    });
    return lines;
}

QByteArray encodeLine(const QString &text)
{
    return Cp1252::fromUnicode(text) + "\r\n";
}

QString cannotRead(const QString &path)
{
    return withFile(Txt(940), path);
}

QString tooLarge(const QString &path, qint64 maxSize)
{
    return withFile(Txt(944), path).replace(QStringLiteral("$N"), QString::number(maxSize));
}

QString lineTooLong(const QString &path, int line, qsizetype maxLength)
{
    return withFile(Txt(941), path)
        .replace(QStringLiteral("$L"), QString::number(line))
        .replace(QStringLiteral("$N"), QString::number(maxLength));
}

QString notOfItsKind(const QString &path)
{
    return withFile(Txt(899), path);
}

QString LastRefusal()
{
    return lastRefusalText;
}

void ClearRefusal()
{
    lastRefusalText.clear();
}

void Refuse(const QString &reason)
{
    lastRefusalText = reason;
    Debug::LogDebug(QStringLiteral("File refused: ") + reason);
}

} // namespace FileIo
