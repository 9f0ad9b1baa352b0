#include "files/address_book_csv.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/slot_transfer.h"
#include "core/debug_log.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/field_split.h"
#include "files/file_io.h"
#include "files/phonebook_text_files.h"
#include "platform/vb.h"

#include <optional>

namespace {

const QString BannerWarning = QStringLiteral("   -   ATTENZIONE: non inserire , o ; all'interno dei campi!");
constexpr int AddressBookTitleKey = 131; // "Addressbook"

QString text(const QString &value)
{
    return Modulo1::ReplaceFieldSeparators(value, QStringLiteral(" "), QStringLiteral(","), QStringLiteral(";"));
}

QString number(const QString &value)
{
    return u'\'' + value;
}

QString contactLine(const AddressBookEntry &c, bool irmc)
{
    QStringList f{QString::number(c.Pos), text(c.Cognome), text(c.Nome), text(c.Ditta), number(c.NumCasa),
                  number(c.NumLavoro), number(c.NumCell), number(c.NumFax)};
    if (irmc) {
        f << number(c.NumFax2) << text(c.Via) << text(c.CAP) << text(c.Citta) << text(c.Stato) << text(c.Email)
          << text(c.Email2) << text(c.URL) << c.NomeGruppo;
    } else {
        f << text(c.Via) << text(c.CAP) << text(c.Citta) << text(c.Stato) << text(c.Email) << text(c.URL)
          << (c.VIP ? QStringLiteral("True") : QStringLiteral("False"));
    }
    return f.join(u',');
}

std::optional<qint16> position(const QString &field)
{
    bool ok = false;
    const int value = vb::Trim(field).toInt(&ok);
    if (!ok || value < 0 || value > 32767)
        return std::nullopt;
    return qint16(value);
}


QString numberField(const QString &field)
{
    return field.startsWith(u'\'') ? field.mid(1) : field;
}

// Fills a contact from the fields of one line; returns whether its
// position could be read.
bool fillContact(AddressBookEntry &c, const QStringList &f)
{
    const auto at = [&f](int n) { return n <= f.size() ? f.at(n - 1) : QString(); };
    const std::optional<qint16> pos = position(at(1));
    c.Cognome = at(2);
    c.Nome = at(3);
    c.Ditta = at(4);
    c.NumCasa = numberField(at(5));
    c.NumLavoro = numberField(at(6));
    c.NumCell = numberField(at(7));
    c.NumFax = numberField(at(8));
    if (f.size() == 15) {
        c.Via = at(9);
        c.CAP = at(10);
        c.Citta = at(11);
        c.Stato = at(12);
        c.Email = at(13);
        c.URL = at(14);
        if (const std::optional<bool> vip = Modulo1::BooleanText(at(15)))
            c.VIP = *vip;
    } else {
        c.NumFax2 = numberField(at(9));
        c.Via = at(10);
        c.CAP = at(11);
        c.Citta = at(12);
        c.Stato = at(13);
        c.Email = at(14);
        c.Email2 = at(15);
        c.URL = at(16);
        if (f.size() >= 17) {
            c.NomeGruppo = vb::Trim(f.at(16));
            c.Gruppo = quint8(Modulo1::GroupIndexByName(c.NomeGruppo));
        }
    }
    c.Pos = pos.value_or(-1);
    return pos.has_value();
}

} // namespace

namespace Modulo1 {

bool SaveAddressBookCsv(const QString &path)
{
    if (!AddressBookLoaded)
        ReadAddressBook();
    const bool irmc = UsesIrMC();
    QByteArray bytes = FileIo::encodeLine(CsvBannerStart + AppName() + BannerWarning);
    bytes += FileIo::encodeLine(Txt(AddressBookTitleKey));
    for (const AddressBookEntry &contact : std::as_const(AddressBook)) {
        if (contact.Pos >= 0)
            bytes += FileIo::encodeLine(contactLine(contact, irmc));
    }
    return Modulo1::WriteFileWhole(path, bytes);
}

bool LoadAddressBookCsv(const QString &path)
{
    AddressBookFromFile = false;
    const std::optional<QStringList> lines = FileIo::readTextLines(path);
    if (!lines || lines->size() < 2) {
        Debug::LogDebug(QStringLiteral("Address-book CSV not loaded: "), path);
        AddressBookLoaded = false;
        return false;
    }
    QList<AddressBookEntry> book{FreeAddressBookEntry()};
    QList<qsizetype> withoutPosition;
    QString separator;
    int n = 0;
    for (qsizetype i = 2; i < lines->size(); ++i) {
        const QString &line = lines->at(i);
        Debug::LogDebug(line);
        if (vb::Trim(line).isEmpty())
            continue;
        if (n >= AddressBookCapacity) {
            Debug::LogDebug(QStringLiteral("Address-book CSV: more than 500 contacts, the rest left out"));
            break;
        }
        if (separator.isEmpty())
            separator = line.contains(u',') ? QStringLiteral(",") : line.contains(u';') ? QStringLiteral(";") : QString();
        QStringList fields;
        if (!SplitByChars(line, separator, fields))
            continue;
        if (n > 0)
            book.append(AddressBookEntry{});
        if (!fillContact(book.last(), fields)) {
            Debug::LogDebug(QStringLiteral("Address-book CSV: no position in line "), i + 1);
            withoutPosition << book.size() - 1;
        }
        ++n;
    }
    AddressBook = book;
    // Contacts without a readable position take the free ones, in file order.
    for (qsizetype index : std::as_const(withoutPosition))
        AddressBook[index].Pos = NextAddressBookIndex(0);
    AddressBookLoaded = true;
    return true;
}

std::optional<bool> BooleanText(const QString &field)
{
    const QString t = vb::Trim(field);
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value != 0;
}

} // namespace Modulo1
