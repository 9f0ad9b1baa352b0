/*
 * Builds a contact or phone list as CSV bytes in memory, then hands them to the shared file
 * writer. One of three sources is chosen by the request: selected list rows, address book contacts
 * or phonebook records. Each becomes a list of 21 fields that a single function quotes and
 * encodes, so the quoting rules are the same for all three. A separate notice names what the
 * contact form leaves out.
 */
#include "files/import_export/palm_desktop_csv.h"

#include "addressbook/address_book.h"
#include "core/file_services.h"
#include "files/address_book_printout.h"
#include "files/code_page_losses.h"
#include "files/fields_not_written.h"

#include <QStringList>

namespace ImportExport {

namespace {

constexpr int FieldCount = 21;

// A record's line; the record is noted under `entry` when the code page
// lacks one of its characters.
QByteArray record(QStringList fields, const QString &entry)
{
    // Both callers already bring 21 fields; a shorter list is filled with empty ones, a longer one
    // is not cut.
    while (fields.size() < FieldCount)
        fields << QString();
    QStringList quoted;
    // Inner quotes are doubled before the outer pair goes on: Bar "Roma" becomes "Bar ""Roma""".
    for (const QString &f : fields)
        quoted << u'"' + oneLine(f).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return CodePageLosses::EncodeLine(quoted.join(u','), entry);
}

// Fields 1 to 6 of a phonebook record and its fields 20 and 21.
QStringList phoneFields(const QString &name, const QString &second, const QString &number,
                        const ExportRequest &request, const QString &last)
{
    QStringList f = {name, second, QString(), QString(), request.mobile ? number : QString(),
                     request.home ? number : QString()};
    // Six fields are set above, so 13 empty ones follow, which puts "0" at field 20 and `last` at
    // field 21.
    while (f.size() < 19)
        f << QString();
    f << QStringLiteral("0") << last;
    return f;
}

} // namespace

QByteArray palmDesktopCsv(const ExportRequest &request)
{
    QByteArray out;
    // Selected rows of the address book are its contacts' (contactIndexes):
    // each written whole, as the whole book's.
    if (request.onlySelected && !request.addressBook) {
        for (const ListRow &row : request.selectedRows)
            out += record(phoneFields(row.name, QString(), row.number, request, QStringLiteral("Non archiviate")),
                          row.name.isEmpty() ? row.number : row.name);
        return out;
    }
    if (request.addressBook) {
        for (int index : contactIndexes(request)) {
            const AddressBookEntry &c = AddressBook[index];
            QStringList f = {c.Cognome, c.Nome,   QString(), c.Ditta,   c.NumCasa, c.NumCell, c.NumLavoro,
                             c.NumFax,  c.Email,  c.Via,     c.Citta,   QString(), c.CAP,   c.Stato};
            // The 14 fields above, two of them empty to hold their place, get five more.
            while (f.size() < 19)
                f << QString();
            f << QStringLiteral("0") << QStringLiteral("From Marenta D25");
            out += record(f, AddressBookPrintout::VoceRI(c));
        }
        return out;
    }
    for (const PhoneRecord &r : phonebookRecords(request))
        out += record(phoneFields(r.name, QStringLiteral(" "), r.number, request, QString()),
                      r.name.isEmpty() ? r.number : r.name);
    return out;
}

bool ExportPalmDesktopCsv(const ExportRequest &request, QString *error)
{
    return WriteExportFile(request.path, palmDesktopCsv(request), error);
}

QString palmDesktopFieldsNotWritten(const ExportRequest &request)
{
    if (!request.addressBook)
        return {};
    using Field = FieldsNotWritten::Field;
    // Takes the same contactIndexes as palmDesktopCsv, so the notice covers the contacts written.
    return FieldsNotWritten::notice(FieldsNotWritten::lines(
        contactIndexes(request),
        {Field::Web, Field::SecondFax, Field::SecondEmail, Field::Vip, Field::Group, Field::Birthday}, request.irmc));
}

} // namespace ImportExport
