#include "files/import_export/outlook_express_csv.h"

#include "addressbook/address_book.h"
#include "core/file_services.h"
#include "core/string_table.h"
#include "files/address_book_printout.h"
#include "files/code_page_losses.h"
#include "files/csv_records.h"
#include "files/fields_not_written.h"
#include "files/import_export/import_files.h"
#include "platform/cp1252.h"

#include <QFileInfo>

namespace ImportExport {

namespace {

const QString Sep = QStringLiteral(";");
constexpr int SemicolonsKey = 282;  // "Entries with ";" in a field (%1): ..."

// The entries of the last file whose fields held ";", which it writes as a blank.
QStringList semicolonsReplaced;

// `value` on one line, a ";" as a blank; `replaced` set when it held one.
QString field(const QString &value, bool &replaced)
{
    QString v = oneLine(value);
    replaced = replaced || v.contains(u';');
    v.replace(u';', u' ');
    return v;
}

QByteArray line(const QString &text)
{
    return Cp1252::fromUnicode(text) + Crlf;
}

} // namespace

const QStringList &outlookExpressAddressTitles()
{
    static const QStringList titles = {
        QStringLiteral("Nome"), QStringLiteral("Cognome"), QStringLiteral("Indirizzo di posta elettronica"),
        QStringLiteral("Via (ab.)"), QStringLiteral("Citt\u00e0 (ab.)"), QStringLiteral("CAP (ab.)"),
        QStringLiteral("Paese (ab.)"), QStringLiteral("Telefono (ab.)"), QStringLiteral("Cellulare"),
        QStringLiteral("Telefono (uff.)"), QStringLiteral("Fax (uff.):"), QStringLiteral("Societ\u00e0"),
        QStringLiteral("Pagina Web professionale")};
    return titles;
}

QByteArray outlookExpressCsv(const ExportRequest &request)
{
    QByteArray out;
    semicolonsReplaced.clear();
    if (request.addressBook) {
        out += line(outlookExpressAddressTitles().join(Sep));
        for (int index : contactIndexes(request)) {
            const AddressBookEntry &c = AddressBook[index];
            const QStringList fields = {c.Nome, c.Cognome, c.Email, c.Via, c.Citta, c.CAP, c.Stato,
                                        c.NumCasa, c.NumCell, c.NumLavoro, c.NumFax, c.Ditta, c.URL};
            QStringList cleaned;
            bool replaced = false;
            for (const QString &f : fields)
                cleaned << field(f, replaced);
            out += CodePageLosses::EncodeLine(cleaned.join(Sep), AddressBookPrintout::VoceRI(c));
            if (replaced)
                semicolonsReplaced << AddressBookPrintout::VoceRI(c).simplified();
        }
        return out;
    }
    QString header = QStringLiteral("Nome completo;");
    if (request.mobile)
        header += QStringLiteral("Cellulare;");
    if (request.home)
        header += QStringLiteral("Telefono (ab.);");
    if (request.work)
        header += QStringLiteral("Telefono (uff.);");
    out += line(header);
    const int kinds = int(request.mobile) + int(request.home) + int(request.work);
    for (const PhoneRecord &r : phonebookRecords(request)) {
        bool replaced = false;
        QString row = field(r.name, replaced) + Sep;
        for (int k = 0; k < kinds; ++k)
            row += field(r.number, replaced) + Sep;
        const QString entry = r.name.isEmpty() ? r.number : r.name;
        out += CodePageLosses::EncodeLine(row, entry);
        if (replaced)
            semicolonsReplaced << entry.simplified();
    }
    return out;
}

QString outlookExpressSemicolonsNotice()
{
    if (semicolonsReplaced.isEmpty())
        return {};
    return Txt(SemicolonsKey).arg(semicolonsReplaced.size()) + StringTable::ListedLines(semicolonsReplaced, 5);
}

bool ExportOutlookExpressCsv(const ExportRequest &request, QString *error)
{
    return WriteExportFile(request.path, outlookExpressCsv(request), error);
}

QString outlookExpressFieldsNotWritten(const ExportRequest &request)
{
    if (!request.addressBook)
        return {};
    using Field = FieldsNotWritten::Field;
    return FieldsNotWritten::notice(FieldsNotWritten::lines(
        contactIndexes(request), {Field::SecondFax, Field::SecondEmail, Field::Vip, Field::Group, Field::Birthday}, request.irmc));
}

CsvTable readAddressBookCsv(const QString &path)
{
    CsvTable table;
    const ImportFiles::TextFile file = ImportFiles::read(path, ImportFiles::MaxImportFileSize, FileIo::Lines::NotKept);
    if (!file.ok) {
        table.problem = file.problem;
        return table;
    }
    Csv::Reader reader(file.text);
    const QStringView header = reader.peekLine();
    if (file.text.isEmpty() || header.contains(QStringLiteral("File generato da Marenta")))
        return table;
    const QString separator = !header.contains(u';') && header.contains(u',') ? QStringLiteral(",") : Sep;
    // The header, then every record that is a contact (takeContactRow): a
    // blank line, a row of empty or blank fields (spreadsheets write them),
    // the titles again (of another export joined to this one) are none, and
    // are not kept.
    QList<QStringList> records;
    if (!reader.atEnd())
        records << reader.next(separator);
    if (records.isEmpty() || records.first().size() < 2)
        return table;
    // A first row of names and numbers is no title row: it is a contact
    // as every row after it, and the columns are offered by their number.
    table.layout = csvLayoutOfFirstRow(records.first());
    const QStringList titles = table.layout.titled ? records.first() : QStringList();
    while (!reader.atEnd())
        if (QStringList fields = reader.next(separator); takeContactRow(fields, titles))
            records << std::move(fields);
    if (reader.incomplete())
        table.notes.append(ImportFiles::unclosedQuote(path, reader.lineOfRecord()));
    table.layout.file = QFileInfo(path).fileName();
    if (table.layout.titled) {
        table.titles = records.takeFirst();
    } else {
        for (const CsvColumn &column : std::as_const(table.layout.columns))
            table.titles << column.title;
    }
    // Every column a row holds, beyond the titles too, is offered.
    widenToRows(table.layout, records);
    for (qsizetype i = table.titles.size(); i < table.layout.columns.size(); ++i)
        table.titles << table.layout.columns[i].title;
    takeColumnsByValues(table.layout, records);
    decideDateOrder(table.layout, records);
    table.rows = records;
    table.ok = true;
    return table;
}

} // namespace ImportExport
