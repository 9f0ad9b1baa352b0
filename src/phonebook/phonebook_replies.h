#pragma once
// The phonebook replies of the phone, read without touching the link or
// the store: "+CPBS: "SM",12,250", "+CPBR: (1-250),20,14", and the entry
// lines "+CPBR: 5,"+39347...",145,"Anna"". The reader and the writer
// (phonebook_reader.h, phonebook_writer.h) send, then hand the reply here.
//
// Replies arrive as the AT engine returns them: without their framing, the
// lines of a multi-line reply separated by CR LF; "ERRORE" for an error.
// The status and range answers are read on their own header line
// ("+CPBS:", "+CPBR:") wherever it stands: a line of another answer may
// come before it.

#include <QString>
#include <QStringList>

#include <optional>

namespace PhonebookReplies {

// "AT+CPBS?": the two numbers after the first comma, used and capacity.
// A value that cannot be read is missing (the caller keeps its own).
struct MemoryStatus {
    std::optional<int> used;
    std::optional<int> capacity;
};
MemoryStatus parseMemoryStatus(const QString &reply);

// "AT+CPBS=?": the storage codes the phone offers, upper case, from
// +CPBS: ("SM","FD","ME"); empty when the reply holds no list.
QStringList parseOfferedStorages(const QString &reply);

// "AT+CPBR=?": the range between "(" and "-" and between that "-" and ")",
// then the value of the two characters after the first comma (longest
// number) and after the next one (longest name). nullopt when the reply
// holds no range.
struct LocationRange {
    int first = 0;
    int last = 0;
    int maxNumberLen = 0;
    int maxNameLen = 0;
};
std::optional<LocationRange> parseLocationRange(const QString &reply);

// The lines of an entry reply, each without its first seven characters
// (the "+CPBR: " prefix). A reply of 15 characters or fewer (an empty
// memory, a bare OK) has none.
QStringList entryLines(const QString &reply);

// One entry line without its prefix: location, a comma, the number in
// double quotes, a comma, the type, a comma, the name in double quotes.
// The name runs from after the third quote to the line's last character
// (the closing quote) excluded, so quotes inside a name survive. The type
// is the number between the second and the third quote (0 when there is
// none). nullopt for a line without a comma or without three quotes.
struct EntryFields {
    int location = 0;
    QString number;
    int type = 0;
    QString nameText;
};
std::optional<EntryFields> parseEntryLine(const QString &line);

// The character set a name came in: the GSM alphabet (AT+CSCS="GSM"),
// or UCS-2 hexadecimal text (AT+CSCS="UCS2").
enum class NameCoding { Gsm, Ucs2 };

// A name text that is the UCS-2 hexadecimal form the phone sends under
// the GSM character set for a name the GSM alphabet cannot hold: longer
// than three characters, a whole number of four-digit groups, nothing but
// hex digits ("007 Agent" and "0039 Office" are names, not hex), every
// group below 1000 (the alphabets of Europe and the Near East, where a
// plain name of hex letters, "ABBA" or "CAFE", never lies) and none of
// them a control character.
bool isUcs2HexName(const QString &nameText);
// A name text that a read under the GSM character set cannot tell: whole
// four-digit hex groups that are not the form above, or that are digits
// alone. It is the name of a script beyond those (a Chinese name, "674E"),
// a plain name of hex letters and digits ("CAFE", "2024"), or a name of
// digits that the form above would take for hex ("0800", "0039"); read
// under UCS2 it is told.
bool ambiguousUnderGsm(const QString &nameText);

// The characters of a name as the line carries it. Under UCS2 a name of
// four-digit hex groups is decoded whole (any other text, from a phone
// that kept to GSM, is read as GSM); under GSM a name in the hexadecimal
// form above is decoded likewise, any other through the standard GSM
// 03.38 alphabet with its extension table (codecs/gsm_names.h).
QString nameOf(const QString &nameText, NameCoding coding);

} // namespace PhonebookReplies
