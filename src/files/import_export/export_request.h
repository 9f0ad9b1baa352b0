#pragma once
// What one export of the import/export window writes: the choices of the
// window (path, stores, "only selected", number kinds) and, for "only
// selected", the selected rows of the main list, in list order. The four
// exchange formats walk the same records: phonebook entries (a name and a
// number) or address-book contacts (their indexes in AddressBook).

#include <QList>
#include <QString>

#include <array>

namespace ImportExport {

// Every export's line ending.
inline constexpr char Crlf[] = "\r\n";

// One selected row of the main list: its name (column 0), its number
// (column 1) and, on the address-book page, the contact's index in
// AddressBook as the list shows it (column 3).
struct ListRow {
    QString name;
    QString number;
    QString contactIndex;
};

struct ExportRequest {
    QString path;                     // a file, or the folder of the vCard files
    std::array<bool, 4> memories{};   // SIM, fixed-dialling SIM, phone, own numbers
    bool addressBook = false;         // the address-book form
    bool onlySelected = false;
    bool home = true, mobile = true, work = true;  // the number kinds
    QList<ListRow> selectedRows;
    QString appName;                  // the connected model's application title
    bool irmc = false;                // the model exchanges its contacts as IrMC vCards
};

struct PhoneRecord {
    QString name;
    QString number;
};

// The phonebook records: the selected rows, or every used location of the
// ticked memories in the order SIM, fixed-dialling SIM, phone, own
// numbers, each in ascending location order.
QList<PhoneRecord> phonebookRecords(const ExportRequest &request);

// The contacts to write, as indexes of AddressBook: for "only selected",
// the contact of each run of adjacent selected rows (a row whose index is
// not a contact of the table is passed over); otherwise every element that
// is a contact (Pos other than -1), in table order.
QList<int> contactIndexes(const ExportRequest &request);

// What the user is told after a vCard or LDIF file of the contacts to
// write was written: the birthdays among them that are no dates, which
// neither file can hold (FieldsNotWritten); empty when there are none, and
// for a phonebook export.
QString undatedBirthdaysNotWritten(const ExportRequest &request);

// Writes the bytes of a one-file export to `path` (replaced whole); false
// on any error, the old file then whole, and `error`, when given, says
// why: a path that names a folder in the language in use, else the
// system's reason.
bool WriteExportFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// A value on one line: every line break (CR LF, CR or LF) and every other
// control character (a tab, a NUL, which would make the file no text for
// any reader) becomes a blank.
QString oneLine(const QString &value);

} // namespace ImportExport
