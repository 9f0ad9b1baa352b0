#pragma once
// A readable text copy of one SMS (".txt"): who sent it and when, or to
// whom it was sent or is to be sent, an empty line, then the message's
// whole text, CR LF line ends. Windows-1252, unless the text holds other
// characters (a Greek or Cyrillic message): then UTF-8 behind a byte-order
// mark, as every file of the program's own (platform/own_text.h).

#include <QString>

namespace Modulo1 {

// Writes the text copy of message `index` of store `source` (0 the SMS
// table, 1 the disk archive, 2 the phone-side archive; any other store, or
// an index with no message, gives False and writes nothing).
//
// With `folder` empty, `fileName` is the whole path. Otherwise the trailing
// separator is removed from `folder` and the file goes into it: under
// `fileName` (".txt" added unless it already ends so, in any case), or,
// when `fileName` is empty, under the party's name or number (characters
// not allowed in file names made "#") and " (n).txt" with the smallest n
// not yet taken. On return `fileName` holds the path written. False on a
// file error; an old file of that name then stays whole.
bool ExportSmsText(int index, int source, QString &fileName, QString &folder);

} // namespace Modulo1
