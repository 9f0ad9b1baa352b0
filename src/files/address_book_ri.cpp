#include "files/address_book_ri.h"

#include "addressbook/address_book.h"
#include "addressbook/vcard_codec.h"
#include "codecs/hex_codec.h"
#include "core/debug_log.h"
#include "core/file_services.h"
#include "files/file_io.h"
#include "platform/vb.h"

namespace {

// A line of the file: a location of three digits and the card as pairs of
// hexadecimal digits.
bool isRiLine(const QString &line)
{
    if (line.size() < 3 || (line.size() - 3) % 2 != 0)
        return false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        const bool digit = c >= u'0' && c <= u'9';
        if (!(digit || (i >= 3 && ((c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))))
            return false;
    }
    return true;
}

} // namespace

namespace Modulo1 {

bool SaveAddressBookRi(const QString &path)
{
    QByteArray bytes;
    bool complete = true;
    for (qsizetype i = 0; i < AddressBook.size(); ++i) {
        AddressBookEntry &entry = AddressBook[i];
        if (entry.Pos < 0)
            continue;
        // The reader takes exactly three digits: a longer position would
        // come back as another contact, so it is left out and reported.
        if (entry.Pos > 999) {
            complete = false;
            continue;
        }
        if (entry.VCardHex.isEmpty())
            entry.VCardHex = TextToHex(BuildVCard(qint16(i)));
        if (entry.VCardHex.isEmpty())
            continue;
        bytes += QByteArray::number(entry.Pos).rightJustified(3, '0') + entry.VCardHex.toLatin1() + "\r\n";
    }
    return WriteFileWhole(path, bytes, FileAccess::OwnerOnly) && complete;
}

bool LoadAddressBookRi(const QString &path)
{
    FileIo::ClearRefusal();
    const auto refuse = [&path](const QString &reason, const QString &why) {
        Debug::LogDebug(QStringLiteral("Address-book file not loaded: ") + why, path);
        FileIo::Refuse(reason);
        return false;
    };
    const FileIo::TextFile file = FileIo::readText(path);
    if (!file.ok)
        return refuse(file.problem, QStringLiteral("unreadable"));
    // Every line is read and every card parsed before the address book
    // changes: a file of another kind, or a damaged one, leaves it whole.
    QList<AddressBookEntry> book{FreeAddressBookEntry()};
    bool placeholderFree = true;
    int contacts = 0;
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        const QString &line = file.lines.at(i);
        if (vb::Trim(line).isEmpty())
            continue;
        if (!isRiLine(line))
            return refuse(FileIo::notOfItsKind(path), QStringLiteral("line %1 is no contact line").arg(i + 1));
        const QString hex = line.mid(3);
        if (hex.isEmpty())
            continue;
        if (contacts >= AddressBookCapacity) {
            Debug::LogDebug(QStringLiteral("Address-book file: more than 500 contacts, the rest left out"));
            break;
        }
        const qint16 location = qint16(line.left(3).toInt());
        const VCard::Parsed parsed = VCard::parse(hex, location);
        if (parsed.refused || !parsed.complete)
            return refuse(FileIo::notOfItsKind(path), QStringLiteral("the card of line %1 is damaged").arg(i + 1));
        // Location 000 fills the placeholder while it is still free.
        if (location == 0 && placeholderFree) {
            book[0] = parsed.entry;
            placeholderFree = false;
        } else {
            book.append(parsed.entry);
        }
        ++contacts;
    }
    AddressBookFromFile = false;
    AddressBook = book;
    if (contacts > 0)
        AddressBookLoaded = true;
    return true;
}

} // namespace Modulo1
