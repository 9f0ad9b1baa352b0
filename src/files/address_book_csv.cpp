#include "files/address_book_csv.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/slot_transfer.h"
#include "core/debug_log.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/address_book_printout.h"
#include "files/code_page_losses.h"
#include "files/csv_records.h"
#include "files/field_split.h"
#include "files/fields_not_written.h"
#include "files/import_export/export_request.h"
#include "files/file_io.h"
#include "files/phonebook_text_files.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "platform/vb.h"

#include <algorithm>
#include <optional>

namespace {

const QString BannerWarning = QStringLiteral("   -   ATTENZIONE: non inserire , o ; all'interno dei campi!");
constexpr int AddressBookTitleKey = 131; // "Addressbook"
constexpr int NotReadKey = 973;          // "The address book has not been read from the phone: ..."
constexpr int SeparatorsKey = 116;       // "Contacts with "," or ";" in a field (%1): ..."

// The contacts of the last save whose text fields held "," or ";".
QStringList separatorsReplaced;

// Every field is written on one line: a line break would end the record
// in the middle. The text fields lose their separators too.
QString text(const QString &value)
{
    return Modulo1::ReplaceFieldSeparators(ImportExport::oneLine(value), QStringLiteral(" "), QStringLiteral(","),
                                           QStringLiteral(";"));
}

QString number(const QString &value)
{
    return u'\'' + ImportExport::oneLine(value);
}

// Whether a text field of the contact holds a separator, which the file
// writes as a blank.
bool holdsSeparators(const AddressBookEntry &c)
{
    for (const QString *f : {&c.Cognome, &c.Nome, &c.Ditta, &c.Via, &c.CAP, &c.Citta, &c.Stato, &c.Email, &c.Email2, &c.URL})
        if (f->contains(u',') || f->contains(u';'))
            return true;
    return false;
}

QString contactLine(const AddressBookEntry &c, bool irmc)
{
    QStringList f{QString::number(c.Pos), text(c.Cognome), text(c.Nome), text(c.Ditta), number(c.NumCasa),
                  number(c.NumLavoro), number(c.NumCell), number(c.NumFax)};
    if (irmc) {
        f << number(c.NumFax2) << text(c.Via) << text(c.CAP) << text(c.Citta) << text(c.Stato) << text(c.Email)
          << text(c.Email2) << text(c.URL) << ImportExport::oneLine(c.NomeGruppo);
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
    separatorsReplaced.clear();
    // A book not read yet is read from the phone while one is connected.
    // The save never changes the book in memory otherwise: without a phone
    // nothing is read, and a read that does not come to its end puts the
    // book back as it was.
    if (!AddressBookLoaded && Connected) {
        const QList<AddressBookEntry> before = AddressBook;
        const bool beforeFromFile = AddressBookFromFile;
        // A read that stops short is undone here, and the user told so.
        const OperationStop::QuietReads quiet;
        ReadAddressBook();
        if (!AddressBookLoaded) {
            AddressBook = before;
            AddressBookFromFile = beforeFromFile;
        }
    }
    // What is in memory is written; a book never read and empty is nothing
    // to save.
    const bool anyContact = std::any_of(AddressBook.cbegin(), AddressBook.cend(),
                                        [](const AddressBookEntry &c) { return c.Pos >= 0; });
    if (!AddressBookLoaded && !anyContact) {
        Debug::LogDebug(QStringLiteral("Address-book CSV not saved: the book was never read"), path);
        FileIo::Refuse(Txt(NotReadKey));
        return false;
    }
    const bool irmc = UsesIrMC();
    QByteArray bytes = FileIo::encodeLine(CsvBannerStart + AppName() + BannerWarning);
    bytes += FileIo::encodeLine(Txt(AddressBookTitleKey));
    for (const AddressBookEntry &contact : std::as_const(AddressBook)) {
        if (contact.Pos < 0)
            continue;
        bytes += CodePageLosses::EncodeLine(contactLine(contact, irmc), AddressBookPrintout::VoceRI(contact));
        if (holdsSeparators(contact))
            separatorsReplaced << AddressBookPrintout::VoceRI(contact).simplified();
    }
    return Modulo1::WriteFileWhole(path, bytes);
}

QString AddressBookCsvFieldsNotWritten()
{
    using Field = FieldsNotWritten::Field;
    QList<int> written;
    for (int i = 0; i < AddressBook.size(); ++i)
        if (AddressBook.at(i).Pos >= 0)
            written << i;
    const bool irmc = UsesIrMC();
    return FieldsNotWritten::notice(FieldsNotWritten::lines(
        written, irmc ? QList<Field>{Field::Vip, Field::Birthday} : QList<Field>{Field::SecondFax, Field::SecondEmail, Field::Group, Field::Birthday},
        irmc));
}

QString AddressBookCsvSeparatorsNotice()
{
    if (separatorsReplaced.isEmpty())
        return {};
    return Txt(SeparatorsKey).arg(separatorsReplaced.size()) + StringTable::ListedLines(separatorsReplaced, 5);
}

bool LoadAddressBookCsv(const QString &path)
{
    FileIo::ClearRefusal();
    const auto refuse = [&path](const QString &reason, const QString &why) {
        Debug::LogDebug(QStringLiteral("Address-book CSV not loaded: ") + why, path);
        FileIo::Refuse(reason);
        return false;
    };
    const FileIo::TextFile file = FileIo::readText(path);
    if (!file.ok)
        return refuse(file.problem, QStringLiteral("unreadable"));
    if (file.lines.size() < 2)
        return refuse(FileIo::notOfItsKind(path), QStringLiteral("fewer than two lines"));
    // The contacts follow the banner and the title (each one record, also
    // when a spreadsheet put the banner in quotes).
    Csv::Reader reader(file.text);
    reader.next(QString());
    reader.next(QString());

    // Every record is read before the address book changes.
    QList<AddressBookEntry> book{FreeAddressBookEntry()};
    QList<qsizetype> withoutPosition;
    QString separator;
    int n = 0;
    while (!reader.atEnd()) {
        const QString line = reader.peekLine().toString();
        if (separator.isEmpty() && !vb::Trim(line).isEmpty())
            separator = line.contains(u',') ? QStringLiteral(",") : line.contains(u';') ? QStringLiteral(";") : QString();
        const QStringList fields = reader.next(separator);
        const int lineNumber = reader.lineOfRecord();
        Debug::LogDebug(fields.join(separator.isEmpty() ? QStringLiteral(",") : separator));
        if (fields.size() == 1 && vb::Trim(fields.first()).isEmpty())
            continue;
        if (fields.size() < 2)
            return refuse(FileIo::notOfItsKind(path), QStringLiteral("line %1 holds no separator").arg(lineNumber));
        if (n >= AddressBookCapacity) {
            Debug::LogDebug(QStringLiteral("Address-book CSV: more than 500 contacts, the rest left out"));
            break;
        }
        if (n > 0)
            book.append(AddressBookEntry{});
        if (!fillContact(book.last(), fields)) {
            Debug::LogDebug(QStringLiteral("Address-book CSV: no position in line "), lineNumber);
            withoutPosition << book.size() - 1;
        }
        ++n;
    }
    if (reader.incomplete())
        return refuse(FileIo::notOfItsKind(path), QStringLiteral("a quoted field that never ends"));
    if (n > 0 && withoutPosition.size() == n)
        return refuse(FileIo::notOfItsKind(path), QStringLiteral("no contact line with a position"));
    // A book without contacts is one when the program's banner says so.
    if (n == 0 && !file.lines.first().startsWith(CsvBannerStart))
        return refuse(FileIo::notOfItsKind(path), QStringLiteral("neither the banner nor a contact"));
    AddressBookFromFile = false;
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
