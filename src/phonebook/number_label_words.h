#pragma once
// The words that name a phone number's kind in the program's languages and
// in the exports of other programs: "Phone", "Telefono", "Mobile", "Cell",
// "Handy", "Fax", "Home", "Casa", "Work", "Ufficio", "Büro" ... A CSV
// column's title is read by them, and such a word written after a number
// ("+39 333 1234567 CELL", "555-0100/HOME", "112HOME") is the number's
// label, never letters to dial.

#include <QString>

namespace Modulo1 {

enum class NumberWord { None, Phone, Mobile, Fax, Home, Work, Other };

// What the word (lower case, one word) names: a phone ("phone",
// "telefono", "rufnummer"), a mobile, a fax, the home, work; Other for
// the further labels a number is written with ("pager", "voice", "main",
// "other", "pref"); None for any other word.
NumberWord NumberWordOf(const QString &lowerWord);

// The word, in any case, is a label of a number: any word NumberWordOf names.
bool IsNumberLabel(QStringView word);

} // namespace Modulo1
