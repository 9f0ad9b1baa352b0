#pragma once
// The SMS CSV file a spreadsheet opens: a title line, then one line per
// message with its list number, direction, date and time, contact name,
// number and text. Windows-1252, CR LF line ends, commas between fields,
// every field that needs it quoted as RFC 4180 says. The messages that lost
// characters to the code page are noted in CodePageLosses.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace SmsCsv {

// A field as RFC 4180 writes it: between double quotes, every inner quote
// doubled, when it holds a comma, a double quote, a CR or a LF, or when
// `quoted` asks for quotes in any case; else as it is.
QString Field(const QString &text, bool quoted = false);

// "Pos.,Status,Date and Time,Name,Number,Text" in the user's language.
QString TitleLine();

// The line of message `index` of store `origin` (0 the SMS table, 1 the
// disk archive, 2 the phone-side archive), without its line end:
// `rowNumber` as the list shows it; "Outgoing" or "Incoming"; the stamp as
// the lists show it; the contact's name, or "<Not in phonebook>"; the
// number after an apostrophe (so that a spreadsheet keeps it as text); the
// whole text of the message, each line feed a blank, always quoted.
// std::nullopt when the store holds no message at `index`. `party`, when
// given, receives who the message is from or to: the contact's name, else
// the number.
std::optional<QString> Line(const QString &rowNumber, int origin, int index, QString *party = nullptr);

// Lines as the file holds them: each followed by CR LF, in Windows-1252.
// A line whose characters the code page cannot all hold is noted in
// CodePageLosses under its party (`parties` holds one per line).
QByteArray FileBytes(const QStringList &lines, const QStringList &parties = {});

} // namespace SmsCsv
