#pragma once
// The address book as an HTML page, "html/rubrica.html" in the program
// folder: a header with the phone's picture, the title and the number of
// contacts, then one small table per contact with an icon, a label and the
// value of each filled field. Built from the fixed templates 10001 to 10014
// and written in Windows-1252 with CR LF line ends.
//
// Every text taken from the phone or a file is escaped for HTML (a
// character the code page cannot hold as a character reference), and a
// link is made only of a web address (http or https) or a mail address;
// anything else is shown as text. The page declares its character set.

#include "addressbook/address_book.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace AddressBookHtml {

// Template `id` (10001 to 10014); empty for any other id.
QString Template(int id);

// The page's path: "html/rubrica.html" in the program folder.
QString pagePath();

// `text` for HTML content or an attribute value: & < > " ' escaped, line
// breaks and characters Windows-1252 cannot hold as character references.
QString escaped(const QString &text);
// The cell of a web address or a mail address: an anchor when the value is
// a safe link of that kind, else the escaped value alone.
QString webCell(const QString &url);
QString mailCell(const QString &address);

// The page of `contacts` (in the order given), as the bytes of the file.
// The count is the printout's (AddressBookPrintout::countText); a contact
// the phone does not hold has "(not on the phone)" beside its name.
QByteArray page(const QList<AddressBookEntry> &contacts, const QString &appName);

// Writes the page at `path`, creating its folder when missing; the file
// is replaced whole. False when the folder or the file cannot be written
// (the earlier page, if any, stays as it was).
bool write(const QString &path, const QByteArray &bytes);

} // namespace AddressBookHtml
