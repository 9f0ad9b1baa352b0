#pragma once
// Phone numbers as swapped semi-octets (GSM 03.40 address fields: a length
// octet, type of address 91 international or 81 unknown, the digits pairwise
// swapped with an "F" filler), and the PDU inside a stored SMS record image.

#include <QString>
#include <QStringView>

namespace Modulo1 {

// A pair of hex digits: the second, then the first unless it is "F"
// ("21" gives "12", "F3" gives "3").
QString SwapSemiOctet(QStringView pair);
// Pair by pair from the left, as SwapSemiOctet; a lone last character stays
// (unless it is "F"). Its own inverse for numbers of even length.
QString SwapSemiOctetText(QStringView digits);
// Semi-octet hex to the digits ("9343103254F6" gives "39340123456").
QString SemiOctetsToDigits(QStringView semiOctets);

// The address field of a number: length octet, type of address, swapped
// digits. A leading "+" gives type 91 (and is dropped), anything else 81.
// With the length flag the length octet counts the digits (destination
// address); without it, the octets after it, type included (service-centre
// address). The number is taken as it stands: callers pass a normalised
// number of digits.
// "+393401234567" gives 0C91934310325476 with the flag, 0791934310325476
// without; an empty number 0081 with the flag, 0181 without.
QString NumberToSemiOctets(QStringView number, bool lengthFlag);

// The PDU hex out of the hex image of a stored 176-octet SMS record (a status
// octet, the PDU, then "FF" filler): the status octet and the trailing filler
// are cut; a run of "FF" inside the PDU is kept when other octets follow it,
// and a last PDU octet ending in "F" is kept whole. A record without filler
// (a PDU of all 175 octets) gives everything after the status octet.
QString StripFiller(QStringView record);

} // namespace Modulo1
