#pragma once
// The "Palm Desktop (CSV)" export: no header, one line of 21 fields per
// phonebook entry, contact or selected main-list row (the selected rows of
// the address book give their contacts, each once and whole), every field in
// double quotes, separated by ","; Windows-1252 text, CR LF line ends. A
// double quote inside a value is doubled and a line break written as a
// blank, so every CSV reader sees the 21 fields. The lines that lost
// characters to the code page are noted in CodePageLosses.

#include "files/import_export/export_request.h"

#include <QByteArray>

namespace ImportExport {

QByteArray palmDesktopCsv(const ExportRequest &request);
bool ExportPalmDesktopCsv(const ExportRequest &request, QString *error = nullptr);
// After the contacts were written (the address-book form, every contact or
// those of the selected rows): the contacts whose web address, second fax,
// second e-mail address, VIP mark, group or birthday the file has no
// field for, named with those fields (files/fields_not_written.h); empty
// when none.
QString palmDesktopFieldsNotWritten(const ExportRequest &request);

} // namespace ImportExport
