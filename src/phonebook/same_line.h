#pragma once
// Whether two numbers ring the same line, as "Add only new numbers" asks
// of the numbers it would add and those the phone holds. Each is read as
// it goes onto the phone (Modulo1::CleanNumberForPhone), then by the
// phone-number library: the same country code and the same national
// number, in the library's international form (E.164). A number written
// without a country code is read as a number of the user's own country
// (Modulo1::HomeRegion, from the home prefix of the settings); with no
// home country, a national number is the same line only as the same
// national number, never as an international one. So "+49 30 1234567"
// (Berlin) and "030 1234567" (Brescia, for a user in Italy) are two lines,
// "0612345678" and "+33612345678" too, while "+39 06 1234 5678" and
// "06 1234 5678" are one for that user.
//
// What follows a pause or an extension must be the same as the phone holds
// it (a pause or wait in either case); codes ("*31#") and numbers the
// library cannot read compare as the phone holds them, character for
// character.

#include "phonebook/numbers_for_phone.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace Modulo1 {

// The line `written` rings, to compare with others: "+<country code>
// <national number>" and what follows a pause, or "=" and the number as
// the phone holds it when the library cannot read it; empty for a text
// no phone dials (refused by the cleaning), which is no line at all.
QString LineKey(const QString &written);

// The same line: both keys the same and not empty.
bool SameLine(const QString &a, const QString &b);

// Whether the phone-number library reads the line `written` rings as a
// mobile line (of its country code, or of the home country for a
// national number): never a fixed line, nor one the library cannot tell
// from a mobile (a North American number), nor a number it cannot read.
bool IsMobileLine(const QString &written);

// Numbers one at a time, each taken unless one taken before rings its
// line (the same LineKey), at the cost of one cleaning each and at most
// one reading by the phone-number library: a number is read only once one
// taken before ends in the same two characters (the numbers of one line
// end alike: in the digits of their national number, and what follows a
// pause), and its line is then looked up among those read, by its key, so
// that many numbers cost time linear in their count. A text no phone
// dials rings no line, and is always taken.
class NewLines
{
public:
    // Whether `written` is taken: no number taken before rings its line.
    bool take(const QString &written);

private:
    QSet<QString> ends_;                              // of the numbers taken
    QHash<QString, QList<NumberForPhone>> unread_;    // the numbers taken, not yet read, by their end
    QSet<QString> lines_;                             // the lines of those read
};

// The lines the used locations of a phonebook memory ring (their LineKeys,
// none empty), to tell of many numbers whether the memory holds their
// line at the cost of one reading each.
QSet<QString> LinesInMemory(int memory);

} // namespace Modulo1
