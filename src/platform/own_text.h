#pragma once
// The characters of the program's own files: the phonebook file and its
// automatic copies, the distribution lists, the caller-group names, the
// phonebook text listing, the text copies of SMS, config.ini and the
// operator cache "reti.op". (The address-book and organiser files hold
// their objects' octets as hexadecimal digits, which any octet passes.)
// It lives beside the Windows-1252 codec so that every floor of the
// program writes its files by the one rule.
//
// A file whose every text Windows-1252 holds is written in it, byte for
// byte as the program has always written it, so that older copies of the
// program and other tools read it as before. A file with any other
// character (Greek, Cyrillic, a Polish "Ł") is written in UTF-8 behind a
// byte-order mark instead: every loader of these formats recognises the
// mark, and every character comes back as it was.
//
// Records of fixed-width text fields (the phonebook file, the distribution
// lists) keep their layout in both forms. A field of n characters takes n
// octets in Windows-1252 and 3n octets in UTF-8: the text is cut to n
// characters, as in Windows-1252, then written in UTF-8 and padded with
// blanks (no 16-bit character takes more than three octets). The mark
// comes first in the file, then the records, each of a fixed size.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace OwnText {

enum class Form { Cp1252, Utf8 };

// The byte-order mark that opens a file of the UTF-8 form.
inline constexpr QByteArrayView Utf8Mark("\xEF\xBB\xBF");

// The form that holds every text: Windows-1252 when it holds them all.
Form formFor(const QStringList &texts);

// The bytes of a whole text file of the program's own. Windows-1252 also
// gives way to UTF-8 when its bytes would read as other characters: the
// readers take a file that is valid UTF-8 as UTF-8.
QByteArray encode(const QString &text);
// The text of such a file: UTF-8 when it is valid UTF-8 (the mark left
// out), else Windows-1252 (Cp1252::utf8OrCp1252), which reads every file
// encode writes back exactly, and the files of older copies as before.
QString decode(const QByteArray &bytes);

// The form of a record file by its first bytes, and the records after the
// mark.
Form formOf(QByteArrayView file);
QByteArrayView records(QByteArrayView file);
// What a record file of the form starts with: the mark, or nothing.
QByteArray fileStart(Form form);

// The octets of a field of `characters` characters.
int fieldOctets(Form form, int characters);
// A field: the text cut to `characters` characters, encoded, padded with
// blanks to fieldOctets.
QByteArray field(Form form, const QString &text, int characters);
// The text of a field's octets, padding included; none when octets of the
// UTF-8 form are no UTF-8 (a damaged file).
std::optional<QString> fieldText(Form form, QByteArrayView octets);

} // namespace OwnText
