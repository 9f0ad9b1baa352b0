#pragma once
// The "Netscape (LDIF)" exchange file: one record of attribute lines per
// phonebook entry or contact, with the attribute names of the Netscape
// address book, each record ended by an empty line. CR LF line ends.
//
// A contact's birthday goes out as Thunderbird writes it ("birthyear",
// "birthmonth" and "birthday", each of its digits), which Thunderbird and
// the address-book import read back.
//
// Values follow RFC 2849 so that every LDIF reader takes the file: a value
// that is not a safe string (a line break, a NUL, a character outside
// ASCII, a leading blank, ":" or "<", a trailing blank) is written as
// "name:: " and the base64 of its UTF-8 bytes; the name in the "dn" is
// escaped as RFC 4514 asks ("\," "\+" "\"" "\\" "\<" "\>" "\;" "\=", a
// leading "#" or blank, a trailing blank). The file is therefore plain
// ASCII.
//
// Reading (both imports), as RFC 2849 has it: a line that begins with a
// blank continues the line before it; "name:: value" is base64, decoded as
// UTF-8 (else Windows-1252) and kept exactly, blanks at either end
// included (they are why a writer chose base64); a plain value loses the
// blanks around it; "name:< url" refers to outside content, which is never
// fetched (the value reads as empty); "#" lines are comments, folded ones
// too; a "version" line before the first record is not a record of its
// own; a change record (a "changetype" other than "add": modify, delete,
// a new name) holds no entry and is passed over. Attribute names are
// compared without regard to case. An attribute with options (RFC 4512:
// "telephoneNumber;lang-en", "mobile;x-work") is of its type: its number
// is a number of that kind, and its e-mail address an e-mail address,
// for both imports; any other attribute with options (a name in another
// language, "cn;lang-ja", beside the plain "cn") is an attribute of its
// own, which the phonebook import passes over and the address-book import
// names.

#include "addressbook/card_fields.h"
#include "files/import_export/export_request.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace ImportExport {

QByteArray netscapeLdif(const ExportRequest &request);
bool ExportNetscapeLdif(const ExportRequest &request, QString *error = nullptr);

// One attribute line as read: its name as written, its value (decoded),
// its line number in the file.
struct LdifLine {
    QString name;
    QString value;
    int line = 0;
    // The attribute's name in lower case, for comparing.
    QString type() const;
    // Its type without its options ("telephonenumber" of
    // "telephoneNumber;lang-en"), in lower case.
    QString baseType() const;
};
// One record: the lines between empty lines (an empty record when two
// empty lines follow each other).
using LdifRecord = QList<LdifLine>;

struct LdifFile {
    bool ok = false;
    QString problem;
    QList<LdifRecord> records;
    // The attribute lines passed over, one line each for the user: longer,
    // unfolded, than ImportFiles::MaxImportLineLength (a photo, a note of
    // a book's length), named by the file, the line and the attribute.
    QStringList notRead;
};

// The kind of number an attribute (its type in lower case,
// LdifLine::baseType) holds, for both imports: "homephone" and Mozilla's
// "mozillaHomePhone" a home number, "telephonenumber" an office one,
// "cellphone" and "mobile" a mobile one, "facsimiletelephonenumber" and
// Evolution's "otherFacsimileTelephoneNumber" a fax,
// "homeFacsimileTelephoneNumber" a home fax, "pager" a pager, and the
// numbers of no kind of their own (Evolution's "otherPhone",
// "primaryPhone", "carPhone" ..., an ISDN number, "isdnPhone" or LDAP's
// "internationaliSDNNumber", Netscape's copy "xmozillaanyphone") a voice
// number; none for an attribute that holds no number a phone dials (a
// telex number, "telexNumber").
std::optional<CardFields::NumberKind> ldifNumberKind(const QString &type);

// Whether a record is a group of entries (objectclass groupOfNames: a
// Thunderbird mailing list) rather than one person.
bool isGroupOfNames(const LdifRecord &record);

// Reads the records of `path`; a base64 value that does not decode refuses
// the whole file (with its line number). An attribute line longer than an
// import reads is passed over and named (notRead); its record reads on.
LdifFile readLdif(const QString &path);

// Encoding helpers, exposed for the tests.
bool isSafeLdifValue(const QString &value);
QString escapeDnValue(const QString &value);

} // namespace ImportExport
