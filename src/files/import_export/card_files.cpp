#include "files/import_export/card_files.h"

#include "core/string_table.h"
#include "files/file_io.h"
#include "platform/cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace ImportFiles {

namespace {

// Texts: photos passed over; a file larger than an address book can be.
constexpr int PhotosNotTakenText = 271;
constexpr int LargerThanAnAddressBookText = 281;

// The file is read this many octets at a time.
constexpr qint64 ChunkSize = 1024 * 1024;

const QStringList PassedOver{QStringLiteral("PHOTO"), QStringLiteral("LOGO"), QStringLiteral("SOUND"),
                             QStringLiteral("KEY")};

QString largerThanAnAddressBook(const QString &path)
{
    return Txt(LargerThanAnAddressBookText)
        .replace(QStringLiteral("$F"), QFileInfo(path).fileName())
        .replace(QStringLiteral("$N"), QString::number(MaxImportCards))
        .replace(QStringLiteral("$C"), QString::number(MaxImportCardCharacters));
}

// Whether octets that end a file leave a UTF-8 sequence unfinished.
bool endsInsideUtf8Sequence(QByteArrayView tail)
{
    for (qsizetype i = tail.size() - 1, continuation = 0; i >= 0 && continuation < 4; --i, ++continuation) {
        const auto c = static_cast<unsigned char>(tail[i]);
        if ((c & 0xC0) == 0x80)
            continue;
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return continuation + 1 < length;
    }
    return false;
}

// The first pass: whether the file is text at all, and whether it is valid
// UTF-8 as a whole; nullopt (with why) when it is no text or cannot be read.
std::optional<bool> isUtf8Text(QFile &file, QString &problem)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QByteArray tail;
    qint64 octets = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(ChunkSize);
        if (file.error() != QFileDevice::NoError) {
            problem = FileIo::cannotRead(file.fileName());
            return std::nullopt;
        }
        // A file that grows while it is read is as large as it gets.
        if ((octets += chunk.size()) > MaxCardFileSize) {
            problem = FileIo::tooLarge(file.fileName(), MaxCardFileSize);
            return std::nullopt;
        }
        if (!FileIo::isText(chunk)) {
            problem = FileIo::notOfItsKind(file.fileName());
            return std::nullopt;
        }
        // Decoding happens once the result is taken.
        if (!utf8.hasError()) {
            [[maybe_unused]] const QString decoded = utf8.decode(chunk);
        }
        tail = chunk.size() >= 4 ? chunk.right(4) : (tail + chunk).right(4);
    }
    return !utf8.hasError() && !endsInsideUtf8Sequence(tail);
}

} // namespace

CardFileReading readCards(const QString &path, CardBudget &budget,
                          const std::function<void(const ContentLines::Object &card)> &card)
{
    CardFileReading out;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        out.problem = FileIo::cannotRead(path);
        return out;
    }
    if (file.size() > MaxCardFileSize) {
        out.problem = FileIo::tooLarge(path, MaxCardFileSize);
        return out;
    }
    const std::optional<bool> utf8 = isUtf8Text(file, out.problem);
    if (!utf8)
        return out;
    if (!file.seek(0)) {
        out.problem = FileIo::cannotRead(path);
        return out;
    }

    ContentLines::Unfolder unfolder(PassedOver);
    ContentLines::ObjectReader reader(QStringLiteral("VCARD"));
    int lineNumber = 1;
    bool refused = false;
    // The logical lines completed so far into cards, and the cards ended
    // (all of them at the end of the file).
    const auto handOver = [&](bool end) {
        if (end)
            unfolder.finish();
        for (const QString &logical : unfolder.take()) {
            std::optional<ContentLines::Line> line = ContentLines::parse(logical);
            if (!line)
                continue;
            budget.characters -= logical.size();
            reader.add(std::move(*line));
        }
        if (end)
            reader.finish();
        const QList<ContentLines::Object> cards = reader.take();
        for (const ContentLines::Object &object : cards) {
            if (budget.characters < 0 || --budget.cards < 0)
                break;
            card(object);
        }
        if (budget.cards < 0 || budget.characters < 0) {
            out.problem = largerThanAnAddressBook(path);
            refused = true;
        }
    };
    // A line too long to be one of a contact's is refused where it is.
    const auto feed = [&](QStringView piece, bool endsLine) {
        unfolder.feed(piece, endsLine);
        if (unfolder.pending() <= MaxImportLineLength)
            return true;
        out.problem = FileIo::lineTooLong(path, lineNumber, MaxImportLineLength);
        return false;
    };

    QStringDecoder decoder(QStringDecoder::Utf8);
    qint64 octets = 0;
    bool afterCr = false; // a CR ended the last line: a LF right after it is the same line end
    while (!file.atEnd() && !refused) {
        const QByteArray chunk = file.read(ChunkSize);
        octets += chunk.size();
        if (file.error() != QFileDevice::NoError || octets > MaxCardFileSize) {
            out.problem = file.error() != QFileDevice::NoError ? FileIo::cannotRead(path) : FileIo::tooLarge(path, MaxCardFileSize);
            return out;
        }
        const QString text = *utf8 ? decoder.decode(chunk) : Cp1252::toUnicode(chunk);
        qsizetype start = 0;
        if (afterCr && text.startsWith(u'\n'))
            start = 1;
        afterCr = false;
        for (qsizetype i = start; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c != u'\r' && c != u'\n')
                continue;
            if (!feed(QStringView(text).mid(start, i - start), true))
                return out;
            ++lineNumber;
            if (c == u'\r') {
                if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                    ++i;
                else if (i + 1 == text.size())
                    afterCr = true;
            }
            start = i + 1;
        }
        if (start < text.size() && !feed(QStringView(text).mid(start), false))
            return out;
        handOver(false);
    }
    if (refused)
        return out;
    handOver(true);
    if (refused)
        return out;
    out.photos = unfolder.passedOver(QStringLiteral("PHOTO")) + unfolder.passedOver(QStringLiteral("LOGO"));
    out.ok = true;
    return out;
}

QString photosNotTaken(int photos)
{
    return Txt(PhotosNotTakenText).arg(photos);
}

} // namespace ImportFiles
