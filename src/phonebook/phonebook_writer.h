#pragma once
// Writing one location of a phonebook memory with "AT+CPBW", or deleting
// it, and keeping the store equal to what the phone then holds.
//
// WritePhonebookEntry(memory, location, name, number, showWait, send):
//   - the name is the one the phone shall hold, the caller-group suffix
//     already appended (phonebook/group_suffixes.h);
//   - the number goes as the phone dials it (Modulo1::CleanNumberForPhone:
//     blanks and separators out, "(0)" after a country code by that
//     country's rule, an extension after a pause ...); the store keeps it
//     so; a number no phone dials is refused before anything is sent;
//   - an empty name with an empty number deletes the location;
//   - with send, the memory is selected right before ("AT+CPBS=<code>",
//     6 s; spared only inside a run where the phone confirmed it and
//     answered every command since, phonebook/phone_selection.h: the
//     handset may have restarted with the SIM selected); a selection the
//     phone does not answer OK ends the write with false and nothing is
//     written (the command would otherwise land in whatever memory was
//     selected before);
//   - "AT+CPBW=<location>,<number>,<type>,<name>" (6 s), type 145 for a
//     number that begins with "+", else 129; "AT+CPBW=<location>" deletes;
//     a name the GSM alphabet cannot hold is written in UCS-2 under
//     AT+CSCS="UCS2" (then AT+CSCS="GSM" again) when the phone lists
//     UCS2, else in the escaped form, which the phone stores as GSM text;
//   - done when send is false or the phone answered a bare OK; then the
//     store's location takes the entry (Pos = the location text as passed,
//     the group decoded from the name's suffix) or becomes free;
//   - when the answer to AT+CPBW was lost (link/lost_answers.h), the
//     location is read back ("AT+CPBR=<location>") once the link answers:
//     the store takes what the phone holds there, and the write counts as
//     done only when that is what was written (PhoneHoldsPhonebookWrite);
//     anything else there (the entry the store had, or one the store never
//     knew of, added on the handset) means the phone did not make it. When
//     it cannot be read back, the outcome is unknown: the memory is marked
//     for a new read (PbLoaded and PbIncomplete) and the user is told;
//   - with send, the automatic copy "tmp.rub" is written afterwards,
//     whether the phone accepted the write or not, unless its outcome is
//     unknown (the copy would read the memory again at once).
// The location must be a number (digits, blanks around them allowed); any
// other text is refused before anything is sent, and so is a write to the
// phone while another command is in flight. A location outside 1 to
// 250 is written to the phone but not kept in the store. PbUsed is not
// changed here; the pages recount it. No sound: the callers play it.

#include "link/operation_stops.h"
#include "phonebook/phonebook_store.h"

#include <QMap>
#include <QString>

#include <optional>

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

// The name as it goes to the phone: a name never carries a line break or
// any other control character there (a line feed on the SIM stops other
// programs reading the memory), each becomes a blank; blanks at its end
// are not sent, as the phone would not keep them ("Two " is held as "Two"). The name argument
// of AT+CPBW, the character set chosen for it and the store's copy of a
// written entry all take this form.
QString PhonebookNameOnPhone(const QString &name);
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
// `lost` (when given) tells why the command's answer was lost, None when
// the phone answered it or it did not go out.
bool SendPhonebookWrite(const QString &location, const QString &name, const QString &number, int timeoutSeconds,
                        OperationStop::Why *lost = nullptr);

// The entry as the store keeps it once written at `slot` (1 to 250): Pos
// the location text as passed, the group decoded from the name's suffix.
PhonebookEntry PhonebookEntryAsStored(int memory, int slot, const QString &location, const QString &name,
                                      const QString &number);

// What a location holds on the phone, read back: the entry as the store
// would keep it (free when the location is), and the type its number came
// with (145, 129; 0 for a free location).
struct HeldPhonebookLocation {
    PhonebookEntry entry;
    int numberType = 0;
};
// What locations `first` to `last` (1 to 250) of `memory` hold on the
// phone, in one range read ("AT+CPBR=<first>,<last>"; one location alone
// for a single one, and each alone on a phone that refuses the range): the
// used ones, by location; the store is left as it is. nullopt when the
// phone did not answer. A look before a write or a delete: the memory is
// selected right before it, unless a run of commands has it confirmed
// (phonebook/phone_selection.h), so the look proves where it looked and
// the write or delete of the same run goes there too (a look in which a
// command met silence proves nothing: the memory is selected again and the
// look made once more, AtEngine::Silences); the read goes in the GSM
// character set the phone is in, where it gives a name the GSM alphabet
// cannot hold in UCS-2 hexadecimal; only when a name read so cannot be told
// (PhonebookReplies::ambiguousUnderGsm) is the range read again under
// AT+CSCS="UCS2", where the phone offers it.
std::optional<QMap<int, HeldPhonebookLocation>> ReadBackPhonebookLocations(int memory, int first, int last);
// The same for location `slot` (1 to 250) alone.
std::optional<HeldPhonebookLocation> ReadBackPhonebookLocation(int memory, int slot);
// Whether the phone holds at `slot` what a write of `name` (the group's
// suffix appended) and `number` put there (a free location for an empty
// name and number), as a phone keeps a written entry:
//   - a name longer than the memory takes (PbMaxNameLen, when known) cut
//     to it, in the places the phone counts (EntryEditor::nameCutTo), its
//     suffix with it;
//   - the name in the phone's own form: without blanks at its end, its
//     letters in either case;
//   - a number that begins with "+" held without it, under type 145; its
//     pause and wait characters ("p", "w") in either case;
//   - the group coding: the program's group-3 mark "¨" held as "¿", the
//     group and the VIP mark taken from the suffix on both sides; a
//     character the GSM alphabet lacks held as whatever the phone made of
//     it (it goes out as \81 where the phone has no UCS-2).
// Any other entry, the one the location held before included, is not
// what was written.
bool PhoneHoldsPhonebookWrite(int memory, int slot, const HeldPhonebookLocation &held, const QString &name,
                              const QString &number);

} // namespace Modulo1
