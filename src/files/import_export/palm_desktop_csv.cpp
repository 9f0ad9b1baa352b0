#include "files/import_export/palm_desktop_csv.h"

#include "addressbook/address_book.h"
#include "core/file_services.h"
#include "platform/cp1252.h"

#include <QStringList>

namespace ImportExport {

namespace {

constexpr int FieldCount = 21;

QByteArray record(QStringList fields)
{
    while (fields.size() < FieldCount)
        fields << QString();
    QStringList quoted;
    for (const QString &f : fields)
        quoted << u'"' + oneLine(f).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return Cp1252::fromUnicode(quoted.join(u',')) + "\r\n";
}

// Fields 1 to 6 of a phonebook record and its fields 20 and 21.
QStringList phoneFields(const QString &name, const QString &second, const QString &number,
                        const ExportRequest &request, const QString &last)
{
    QStringList f = {name, second, QString(), QString(), request.mobile ? number : QString(),
                     request.home ? number : QString()};
    while (f.size() < 19)
        f << QString();
    f << QStringLiteral("0") << last;
    return f;
}

} // namespace

QByteArray palmDesktopCsv(const ExportRequest &request)
{
    QByteArray out;
    if (request.onlySelected) {
        for (const ListRow &row : request.selectedRows)
            out += record(phoneFields(row.name, QString(), row.number, request, QStringLiteral("Non archiviate")));
        return out;
    }
    if (request.addressBook) {
        for (int index : contactIndexes(request)) {
            const AddressBookEntry &c = AddressBook[index];
            QStringList f = {c.Cognome, c.Nome,   QString(), c.Ditta,   c.NumCasa, c.NumCell, c.NumLavoro,
                             c.NumFax,  c.Email,  c.Via,     c.Citta,   QString(), c.CAP,   c.Stato};
            while (f.size() < 19)
                f << QString();
            f << QStringLiteral("0") << QStringLiteral("From Marenta D25");
            out += record(f);
        }
        return out;
    }
    for (const PhoneRecord &r : phonebookRecords(request))
        out += record(phoneFields(r.name, QStringLiteral(" "), r.number, request, QString()));
    return out;
}

bool ExportPalmDesktopCsv(const ExportRequest &request)
{
    return Modulo1::WriteFileWhole(request.path, palmDesktopCsv(request));
}

} // namespace ImportExport
