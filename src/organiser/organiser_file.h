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
// items of `kind` (every item for "ALL") give way to the file's items; on
// the other models the file's items replace the whole table. Objects that
// do not parse are left out. Sets OrganiserLoaded. False, with the table
// as it was, for a file that cannot be read.
bool LoadOrganiserFile(const QString &path, const QString &kind);

} // namespace Modulo1
