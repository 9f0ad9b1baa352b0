#pragma once
// How every vCard file of another program is read (the address-book and the
// phonebook imports, the desktop contacts folder): card by card, as the
// file is read, never the whole file held at once, so that an address
// book's "export all" with its photos (tens of MB, thousands of contacts)
// is read in time and memory that follow its size.
//
// As every text file (files/file_io.h): refused when it is no text at all;
// decoded as UTF-8 when the whole file is valid UTF-8 (a first pass over
// it tells) and as Windows-1252 otherwise; its lines cut at CR LF, LF or
// CR, unfolded and parsed as every vCard (codecs/content_lines.h). The
// values of PHOTO, LOGO and Outlook's X-MS-CARDPICTURE (base64 in any of
// its forms, or a data: URI), SOUND and KEY are passed over as they come,
// never kept: no contact has a field for them, and the photos and logos
// passed over are counted, to be named once. So is every value that no
// field takes beyond its first MaxUntakenValue characters (a note, any X-
// property): only what is kept is bounded.
//
// A card with a line that a field takes (a name, a number, an address ...)
// longer than MaxImportLineLength characters is no contact's: that card is
// not read, and named with its name and the property (notRead); the file
// reads on. What no address book is, is refused with a reason the user can
// read: a file larger than MaxCardFileSize octets, and more cards or more
// characters besides the passed-over values than one import may read
// (CardBudget): the cards of every file of a folder count together.

#include "codecs/content_lines.h"
#include "files/import_export/import_files.h"

#include <QString>

#include <functional>

namespace ImportFiles {

// The largest vCard file read: ten times the largest "export all" with
// photos that address books write.
constexpr qint64 MaxCardFileSize = qint64(256) * 1024 * 1024;
// What one import reads at most: more contacts than the largest address
// books keep (50 000), and their text besides photos.
constexpr qint64 MaxImportCards = 50000;
constexpr qint64 MaxImportCardCharacters = qint64(64) * 1024 * 1024;
// What is held of a value no field takes.
constexpr qsizetype MaxUntakenValue = 4096;
// The file is read this many octets at a time.
constexpr qint64 CardFileChunk = 1024 * 1024;

struct CardBudget
{
    qint64 cards = MaxImportCards;
    qint64 characters = MaxImportCardCharacters;
};

struct CardFileReading
{
    bool ok = false;
    QString problem;  // why the file was refused (empty when ok)
    int photos = 0;   // photos and logos passed over
    // The cards not read (a line too long), one line each, named by the
    // card's name (cardName) and the file's.
    QStringList notRead;
};

// Hands every card of the file at `path` to `card`, in the file's order
// (a card ends at its END line; the last one may have none). On a refusal
// the cards handed over so far belong to a file that was refused.
CardFileReading readCards(const QString &path, CardBudget &budget,
                          const std::function<void(const ContentLines::Object &card)> &card);
// The same, with the card's number in the file (from 1, the cards not read
// counted too), by which a card without a name is named (cardName).
CardFileReading readCards(const QString &path, CardBudget &budget,
                          const std::function<void(const ContentLines::Object &card, int ordinal)> &card);

// "Photos are not taken ... (n passed over)", named once for what was read.
QString photosNotTaken(int photos);
// A card as the messages name it: by its name, else as the file's card
// number `ordinal` (from 1).
QString cardName(const QString &name, int ordinal);
// The card was not read: its `property` line is longer than
// MaxImportLineLength; it has no END line.
QString lineTooLongInCard(const QString &card, const QString &path, const QString &property);
QString noEndLineInCard(const QString &card, const QString &path);

} // namespace ImportFiles
