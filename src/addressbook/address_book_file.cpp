#include "addressbook/address_book_file.h"

#include "addressbook/address_book.h"
#include "addressbook/vcard_codec.h"
#include "codecs/hex_codec.h"
#include "core/file_services.h"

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

} // namespace Modulo1
