#pragma once
// The organiser file (".cal"): one line per item, its Pos with at least
// three digits ("00#") followed by its object as hexadecimal text (ObjHex),
// each line ended by CR LF. "promemoria.cal" in the program folder is
// rewritten with every item after each delete sent to the phone.
//
// A file whose first line does not begin with three digits is an old
// reminder file (organiser/legacy_reminders.h).

#include "organiser/organiser_items.h"

#include <QString>

namespace OrganiserFile {

// "promemoria.cal" in the program folder.
QString AfterDeletePath();
// The file's text for `kind` ("ALL", "VEVENT", "VTODO", "VNOTE"): every
// element with Pos 0 or more and an object; on the organiser models only
// the elements of that kind, unless it is "ALL".
QString textOf(const QString &kind);
// Whether the file of `kind` holds the item (a position above 999 aside).
bool belongsToFile(const OrganiserItem &item, const QString &kind);

} // namespace OrganiserFile

namespace Modulo1 {

// Writes the organiser file anew (the old file stays whole until the new
// one is complete). False when it cannot be written, and when an item with
// a position of more than three digits had to be left out.
bool SaveOrganiserFile(const QString &path, const QString &kind);
// Reads an organiser file into the table. On the organiser models the
// items of `kind` (every item for "ALL") give way to the file's items of
// that kind (the others of the file are left out); on the other models the
// file's items replace the whole table. Lines at location 000 or with no
// object are passed over; the table takes at most MaxOrganiserItems items
// (the rest are left out and logged). Sets OrganiserLoaded.
// A file whose first line does not begin with three digits is handed to
// the old reminder-file loader. Otherwise the whole file is checked before
// the table changes: a file that cannot be read or is larger than any
// organiser, a line that is not a location and pairs of hexadecimal
// digits, or an object that does not parse or is no appointment, task or
// note (a vCard of an address-book file) refuses the file: False, the
// table as it was, and the reason in FileIo::LastRefusal.
bool LoadOrganiserFile(const QString &path, const QString &kind);

} // namespace Modulo1
