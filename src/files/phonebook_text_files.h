#pragma once
// The phonebooks as text: a listing to read or print (".txt", written
// only) and a comma-separated file for spreadsheets (".csv"), which is
// also read back. Both always hold the four memories SIM, special SIM,
// phone and own numbers, each under its title line, text with CR LF line
// ends. The listing is Windows-1252 unless a name needs UTF-8 (the rule of
// the program's own files, platform/own_text.h). The CSV file stays
// Windows-1252, as spreadsheets expect it: the entries whose characters it
// cannot hold are noted for the user (files/code_page_losses.h).
//
// The CSV file: "File generato da <application>", then per memory the title
// "Phonebook <memory>" and one line "<Pos>,<name>,'<number>" per used
// location. Nothing is quoted; the apostrophe keeps a spreadsheet from
// taking the number for a value.

#include <QString>

// The fixed Italian first line of the program's own CSV files, followed by
// the application's title.
inline const QString CsvBannerStart = QStringLiteral("File generato da ");

namespace Modulo1 {

// The listing: per memory "Phonebook <memory>   Numbers: used/capacity",
// then each used location with its position ending in column 3, the name
// from column 6 and the number from column 25 (on the next line when the
// name reaches that column). Memories not loaded are read from the phone
// first while connected; a read that does not come to its end leaves the
// table as it was (files/phonebook_save_reads.h), and the file holds what
// the table holds. False on a file error, the old file then whole.
bool SavePhonebookText(const QString &path);
// The CSV file, as above.
bool SavePhonebookCsv(const QString &path);

// Reads a CSV file into the four memories, replacing them. Each line takes
// "," as separator when it holds one, else ";", and is read as every CSV
// file is (files/csv_records.h: a field a spreadsheet put in double quotes
// keeps its separators). A line without separator, or a title padded by a
// spreadsheet with empty fields, closes one memory and opens the next; a
// row of empty fields only (",,") is passed over. An entry line, without
// the empty fields a spreadsheet adds at its end ("1,Anna,'333,,"): the
// location, the name (every field up to the last, so a name with a comma
// survives) and the number, whose leading apostrophe is
// dropped when it has one; a name ending in "!" is a VIP entry. A memory's
// capacity becomes its last location read (the phone memory: the model's
// default).
// The whole file is checked before the table takes it: a file that cannot
// be read, holds no text (a phonebook file renamed, UTF-16 text), is empty,
// has neither the program's banner line nor one entry, has an entry with
// one separator only, a location outside 1 to 250, or a line after the
// fourth memory was closed is refused: False, the table and its loaded
// flags as they were, and the reason in FileIo::LastRefusal.
bool LoadPhonebookCsv(const QString &path);

} // namespace Modulo1
