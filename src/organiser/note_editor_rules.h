#pragma once
// The note editor's rules (frmNote): the text's limit and counter, the
// creation and last-change labels, and what OK writes into the note.

#include "organiser/organiser_items.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace NoteEditor {

// The characters of a note: 150 below the CX65 (model 20), 160 from it on.
int textLimit(int model);
// The counter: "12/150".
QString counterText(int length, int limit);
// The characters a text of the box takes as the note is stored: each line
// break counts two (CR LF).
int storedLength(const QString &boxText);
// The longest beginning of a text of the box that takes at most `room`
// characters as stored.
QString fittingText(const QString &boxText, int room);

// A date-time as the labels show it, "dd/mm/yyyy hh.mm"; "?" when the note
// has none (its Data never filled).
QString labelOf(const OrgDateTime &d);
QString labelOf(const QDateTime &moment);
// A label read back: none when it names no date and time ("?", or the
// window's default "00/00/0000 00.00.00").
std::optional<OrgDateTime> dateOfLabel(const QString &label);

// A note's text as the text box holds it (line feeds) and as the table
// keeps it (CR LF).
QString boxTextOf(const QString &stored);
QString storedTextOf(const QString &boxText);

// The editor's values when OK is pressed.
struct Values
{
    QString text;        // as the box holds it
    bool confidential = false;
    QString created;     // the labels
    QString modified;
};
// Writes the values into a note: creation and last change from the labels
// (a label that names no date keeps what the note had, so that no object
// is ever built from an unreadable date), class, kind, summary and text.
void apply(const Values &v, OrganiserItem &item);

} // namespace NoteEditor
