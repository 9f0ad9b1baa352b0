#pragma once
// Writing one location of a phonebook memory with "AT+CPBW", or deleting
// it, and keeping the store equal to what the phone then holds.
//
// WritePhonebookEntry(memory, location, name, number, showWait, send):
//   - the name is the one the phone shall hold, the caller-group suffix
//     already appended (phonebook/group_suffixes.h);
//   - an empty name with an empty number deletes the location;
//   - with send, the memory is selected first ("AT+CPBS=<code>", 6 s); a
//     selection the phone does not answer OK ends the write with false
//     and nothing is written (the command would otherwise land in
//     whatever memory was selected before);
//   - "AT+CPBW=<location>,<number>,<type>,<name>" (6 s), type 145 for a
//     number that begins with "+", else 129; "AT+CPBW=<location>" deletes;
//     a name the GSM alphabet cannot hold is written in UCS-2 under
//     AT+CSCS="UCS2" (then AT+CSCS="GSM" again) when the phone lists
//     UCS2, else in the escaped form, which the phone stores as GSM text;
//   - done when send is false or the phone answered a bare OK; then the
//     store's location takes the entry (Pos = the location text as passed,
//     the group decoded from the name's suffix) or becomes free;
//   - with send, the automatic copy "tmp.rub" is written afterwards,
//     whether the phone accepted the write or not.
// The location must be a number (digits, blanks around them allowed); any
// other text is refused before anything is sent, and so is a write to the
// phone while another command is in flight. A location outside 1 to
// 250 is written to the phone but not kept in the store. PbUsed is not
// changed here; the pages recount it. No sound: the callers play it.

#include <QString>

namespace Modulo1 {

bool WritePhonebookEntry(int memory, const QString &location, const QString &name, const QString &number, bool showWait, bool send);

// The text as a quoted string for AT+CPBW, character by character:
// backspace -> \08; blank, "!", "#", "*", "+" as they are; '"' -> \22;
// any other character by its codes in the standard GSM 03.38 alphabet
// (codecs/gsm_names.h), each code g written as the character itself when
// it is a digit or a letter and as "\" + g in two upper-case hex digits
// otherwise: "@" \00, "$" \02, "," \2C, "ø" \0C, "Δ" \10, "€" \1Be,
// "[" \1B\3C, "\" \1B\2F. The program's group-3 mark "¨" is the phone's
// code 96 (\60). A character the alphabet cannot hold is \81.
QString EscapePhonebookText(const QString &text);

// True for a name the GSM alphabet cannot hold (a Cyrillic letter, "ë").
bool PhonebookNameNeedsUcs2(const QString &name);
// The name argument of AT+CPBW: the escaped text, or, for a name the GSM
// alphabet cannot hold, its UCS-2 hexadecimal form in double quotes (the
// form the phone takes under AT+CSCS="UCS2"; the group-3 mark as 00BF).
QString PhonebookNameArgument(const QString &name);
// "AT+CPBW=<location>,<number>,<type>,<name>", the name in UCS-2 when
// `ucs2` says the phone is under that character set and the name needs it.
QString PhonebookWriteCommand(const QString &location, const QString &name, const QString &number, bool ucs2);
// Sends that command, under AT+CSCS="UCS2" for a name that needs it when
// the phone lists UCS2 (phonebook/phone_charset.h); true for a bare OK.
bool SendPhonebookWrite(const QString &location, const QString &name, const QString &number, int timeoutSeconds);

} // namespace Modulo1
