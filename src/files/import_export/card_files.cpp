#include "files/import_export/card_files.h"

#include "core/string_table.h"
#include "files/file_io.h"
#include "platform/cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace ImportFiles {

namespace {

// Texts: photos passed over; a file larger than an address book can be;
// a card not read, for a line too long or for its missing END line; a card
// without a name.
constexpr int PhotosNotTakenText = 271;
constexpr int LargerThanAnAddressBookText = 281;
constexpr int LineTooLongCardText = 960;
constexpr int NoEndLineCardText = 961;
constexpr int UnnamedCardText = 962;

// What of a card's values is held (ContentLines::Holding): pictures
// (Outlook's own X-MS-CARDPICTURE too), sounds and keys never; the
// properties some reader takes whole (the contact's fields, and what tells
// a card's version, its kind and its numbers' labels), up to
// MaxImportLineLength characters of their line; of every other property (a
// note, a title, Outlook's X-MS-OL-DESIGN) its first MaxUntakenValue
// characters, which is more than a message names.
const ContentLines::Holding CardHolding{
    {QStringLiteral("PHOTO"), QStringLiteral("LOGO"), QStringLiteral("SOUND"), QStringLiteral("KEY"),
     QStringLiteral("X-MS-CARDPICTURE")},
    {QStringLiteral("BEGIN"), QStringLiteral("END"), QStringLiteral("VERSION"), QStringLiteral("N"), QStringLiteral("FN"),
     QStringLiteral("ADR"), QStringLiteral("ORG"), QStringLiteral("TEL"), QStringLiteral("EMAIL"), QStringLiteral("URL"),
     QStringLiteral("CATEGORIES"), QStringLiteral("BDAY"), QStringLiteral("KIND"), QStringLiteral("X-ADDRESSBOOKSERVER-KIND"),
     QStringLiteral("X-ABLABEL"), QStringLiteral("X-ESI-CATEGORIES"), QStringLiteral("X-IRMC-LUID")},
    MaxImportLineLength,
    MaxUntakenValue};

// The name a card gives itself: its FN, else the names of its N.
QString nameOfCard(const ContentLines::Object &card)
{
    QString fromN;
    for (const ContentLines::Line &line : card.lines) {
        if (line.overLong)
            continue;
        if (line.name == u"FN") {
            if (const QString fn = ContentLines::oneLine(ContentLines::textOf(line)).simplified(); !fn.isEmpty())
                return fn;
        } else if (line.name == u"N" && fromN.isEmpty()) {
            const QStringList parts = ContentLines::partsOf(line);
            fromN = ContentLines::oneLine(parts.value(0) + u' ' + parts.value(1)).simplified();
        }
    }
    return fromN;
}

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
        const QByteArray chunk = file.read(CardFileChunk);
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
    return readCards(path, budget, [&card](const ContentLines::Object &object, int) { card(object); });
}

CardFileReading readCards(const QString &path, CardBudget &budget,
                          const std::function<void(const ContentLines::Object &card, int ordinal)> &card)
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

    ContentLines::Unfolder unfolder(CardHolding);
    ContentLines::ObjectReader reader(QStringLiteral("VCARD"));
    bool refused = false;
    int ordinal = 0; // of the card in the file
    // The logical lines completed so far into cards, and the cards ended
    // (all of them at the end of the file).
    const auto handOver = [&](bool end) {
        if (end)
            unfolder.finish();
        QList<bool> overLong;
        const QStringList logicals = unfolder.take(&overLong);
        for (qsizetype i = 0; i < logicals.size(); ++i) {
            std::optional<ContentLines::Line> line = ContentLines::parse(logicals.at(i));
            if (!line)
                continue;
            line->overLong = overLong.at(i);
            budget.characters -= logicals.at(i).size();
            reader.add(std::move(*line));
        }
        if (end)
            reader.finish();
        const QList<ContentLines::Object> cards = reader.take();
        for (const ContentLines::Object &object : cards) {
            if (budget.characters < 0 || --budget.cards < 0)
                break;
            ++ordinal;
            // A card with a line too long for any field is not read, and
            // named; the file reads on.
            const auto tooLong = std::find_if(object.lines.cbegin(), object.lines.cend(),
                                              [](const ContentLines::Line &l) { return l.overLong; });
            if (tooLong != object.lines.cend()) {
                out.notRead.append(lineTooLongInCard(cardName(nameOfCard(object), ordinal), path, tooLong->name));
                continue;
            }
            card(object, ordinal);
        }
        if (budget.cards < 0 || budget.characters < 0) {
            out.problem = largerThanAnAddressBook(path);
            refused = true;
        }
    };

    QStringDecoder decoder(QStringDecoder::Utf8);
    qint64 octets = 0;
    bool afterCr = false; // a CR ended the last line: a LF right after it is the same line end
    while (!file.atEnd() && !refused) {
        const QByteArray chunk = file.read(CardFileChunk);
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
            unfolder.feed(QStringView(text).mid(start, i - start), true);
            if (c == u'\r') {
                if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                    ++i;
                else if (i + 1 == text.size())
                    afterCr = true;
            }
            start = i + 1;
        }
        if (start < text.size())
            unfolder.feed(QStringView(text).mid(start), false);
        handOver(false);
    }
    if (refused)
        return out;
    handOver(true);
    if (refused)
        return out;
    out.photos = unfolder.passedOver(QStringLiteral("PHOTO")) + unfolder.passedOver(QStringLiteral("LOGO"))
                 + unfolder.passedOver(QStringLiteral("X-MS-CARDPICTURE"));
    out.ok = true;
    return out;
}

QString photosNotTaken(int photos)
{
    return Txt(PhotosNotTakenText).arg(photos);
}

QString cardName(const QString &name, int ordinal)
{
    return name.isEmpty() ? Txt(UnnamedCardText).arg(ordinal) : name;
}

QString lineTooLongInCard(const QString &card, const QString &path, const QString &property)
{
    return Txt(LineTooLongCardText).arg(card, QFileInfo(path).fileName(), property, QString::number(MaxImportLineLength));
}

QString noEndLineInCard(const QString &card, const QString &path)
{
    return Txt(NoEndLineCardText).arg(card, QFileInfo(path).fileName());
}

} // namespace ImportFiles
