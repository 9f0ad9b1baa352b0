#pragma once
// The "Outlook Express (CSV)" exchange file: a header of fixed Italian
// column titles, then one row per phonebook entry or per contact; fields
// separated by ";", no quoting, Windows-1252 text, CR LF line ends. The
// rows that lost characters to the code page are noted in CodePageLosses.
//
// Phonebook form: "Nome completo;" and one title for each ticked number
// kind ("Cellulare;", "Telefono (ab.);", "Telefono (uff.);"), every title
// followed by ";"; each row the name and the number once per ticked kind.
// Address-book form: 13 titles and 13 fields, no ";" after the last.
//
// A ";", CR or LF inside a value is written as a blank: either would move
// every later field of the row for any reader. The entries whose fields
// held a ";" (a company with its department, "Acme;Vendite", among them)
// are noted, for the export's message.

#include "files/import_export/contact_csv_columns.h"
#include "files/import_export/export_request.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace ImportExport {

// The address-book form's header titles.
const QStringList &outlookExpressAddressTitles();

// The file's bytes for `request`.
QByteArray outlookExpressCsv(const ExportRequest &request);
// After the file's bytes were made: how many entries had ";" in a field,
// which the file holds as a blank, the first few by name; empty when none had.
QString outlookExpressSemicolonsNotice();
// Writes the file (WriteExportFile).
bool ExportOutlookExpressCsv(const ExportRequest &request, QString *error = nullptr);
// After the address-book form was written: the contacts whose second fax,
// second e-mail address, VIP mark, group or birthday it has no column for,
// named with those fields (files/fields_not_written.h); empty when none.
QString outlookExpressFieldsNotWritten(const ExportRequest &request);

// --- Reading for the address-book import ---------------------------------

// A file split into fields for the column mapping, as every CSV file is
// read (files/csv_records.h): cut at every ";" (empty fields kept), or at
// "," when the header holds no ";" but a "," (the comma files of
// spreadsheets and of other address books); a field in double quotes keeps
// its separators and line breaks.
struct CsvTable {
    bool ok = false;
    QString problem;            // a reason beyond the fixed refusal, or empty
    // The header's columns, the first included; of a file without a title
    // row, "Column 1", "Column 2" ... (one per field of its first row); then
    // "Column N" for each column a row holds beyond them.
    QStringList titles;
    ContactCsvLayout layout;    // what the titles are, when they are a contact program's
    // Every further record (every one, without a title row) that is a
    // contact: a blank line, a row of empty or blank fields, the titles
    // again (takeContactRow) are none.
    QList<QStringList> rows;
    QStringList notes;          // what could not be read as written (a quote never closed)
};

// Refused: a file that cannot be read, a first line holding the program's
// own banner "File generato da Marenta", a header of fewer than two columns.
// A first row that is no title row (csvLayoutOfFirstRow: "Anna
// Rossi,0301234567") is the file's first contact: its first column the
// name, and the columns whose values are mostly phone numbers its numbers.
CsvTable readAddressBookCsv(const QString &path);

} // namespace ImportExport
