#pragma once
// The exports that keep the Windows-1252 code page their readers expect
// (the phonebook and address-book CSV files, Outlook Express and Palm
// Desktop CSV, the SMS CSV file) write "?" for every character the code
// page lacks: a Greek or Cyrillic name, a Polish "Ł". Such an export
// encodes each entry's line here, which notes the entries that lost a
// character; the command that ran it then tells the user how many did and
// names the first few, so that the user can choose a format that keeps
// every character.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace CodePageLosses {

// Forgets the entries noted so far; a command starts with it before it
// runs an export.
void Clear();

// One line of an entry in Windows-1252, ended by CR LF. When the code page
// lacks a character of the line, the entry is noted under `entry` (its
// name, or whatever shows it best).
QByteArray EncodeLine(const QString &line, const QString &entry);

// The entries noted since Clear, in order.
QStringList Entries();

enum class Kind { Entries, Messages };

// What the user is told after the export: how many entries (or messages)
// lost characters, the first few by name, and which formats keep them;
// empty when none did.
QString Notice(Kind kind = Kind::Entries);

} // namespace CodePageLosses
