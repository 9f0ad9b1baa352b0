#pragma once
// The operator cache file "reti.op" in the program folder: the operator
// table (calls/operator_tables.h) on disk, so that names are known without
// reading the phone's table.
//
// A text file in Windows-1252 (UTF-8 behind a byte-order mark when a name
// holds a character the code page lacks, platform/own_text.h; a file that
// is valid UTF-8 is read as UTF-8), one operator per line, lines ended by CR LF:
// characters 1 to 5 the code (padded with blanks), character 6 ",",
// character 7 to the end of the line the name. No header, count or check
// sum. Reading takes the first five characters as the code (padded when
// the line is shorter) and everything from the seventh as the name; the
// sixth is not looked at. A line ended by a bare LF or CR reads the same.

#include <QString>

namespace Modulo1 {

// The cache file's place: "reti.op" in the program folder.
QString OperatorCachePath();

// Loads a cache file into OperatorNames (one entry per line, in order) and
// sets OperatorNamesLoaded; true when the whole file was read. An empty
// file leaves the table as it was, still with the flag set. A file that
// cannot be read clears the flag and leaves the table alone.
bool LoadOperatorFile(const QString &path);

// Writes OperatorNames to `path`, replacing the file; true on success. The
// old file is replaced only once the new one is written whole. An empty
// table writes an empty file and gives false.
bool SaveOperatorFile(const QString &path);

} // namespace Modulo1
