#include "files/address_book_ri.h"

#include "addressbook/address_book.h"
#include "addressbook/vcard_codec.h"
#include "core/debug_log.h"
#include "files/file_io.h"

namespace {

// The location of a line: its first three characters when they are
// digits, else 0.
qint16 locationOf(const QString &line)
{
    if (line.size() < 3)
        return 0;
    for (int i = 0; i < 3; ++i) {
        if (line.at(i) < u'0' || line.at(i) > u'9')
            return 0;
    }
    return qint16(line.left(3).toInt());
}

} // namespace

namespace Modulo1 {

bool LoadAddressBookRi(const QString &path)
{
    AddressBookFromFile = false;
    const std::optional<QStringList> lines = FileIo::readTextLines(path);
    if (!lines) {
        Debug::LogDebug(QStringLiteral("Address-book file not loaded: "), path);
        AddressBookLoaded = false;
        return false;
    }
    AddressBookTable::resetToFreeElement();
    bool placeholderFree = true;
    int contacts = 0;
    for (const QString &line : *lines) {
        const QString hex = line.mid(3);
        if (hex.isEmpty())
            continue;
        if (contacts >= AddressBookCapacity) {
            Debug::LogDebug(QStringLiteral("Address-book file: more than 500 contacts, the rest left out"));
            break;
        }
        const qint16 location = locationOf(line);
        const bool intoPlaceholder = location == 0 && placeholderFree;
        const int index = intoPlaceholder ? 0 : AddressBookTable::append();
        if (ParseVCard(hex, qint16(index), location, false)) {
            ++contacts;
            if (intoPlaceholder)
                placeholderFree = false;
            continue;
        }
        Debug::LogDebug(QStringLiteral("Address-book file: a contact that does not parse at "), location);
        if (intoPlaceholder)
            AddressBook[0] = FreeAddressBookEntry();
        else
            AddressBookTable::removeLast();
    }
    if (contacts > 0)
        AddressBookLoaded = true;
    return true;
}

} // namespace Modulo1
