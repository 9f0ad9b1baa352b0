#pragma once
// The relative validity period a composed message asks of the network
// (TP-VP of 3GPP TS 23.040, relative format: 0 to 143 count five-minute
// steps from 5 minutes, 144 to 167 half hours above 12 hours, 168 to 196
// days, 197 to 255 weeks), from the composer's validity value and unit.

#include <QString>

namespace SmsComposer {

// The units of cmbTempo, by list index.
enum ValidityUnit { Minutes = 0, Hours = 1, Days = 2, Weeks = 3 };

// The text CalcolaValidita gives for a value it cannot send.
inline const QString InvalidValidity = QStringLiteral("ERRORE");

// CalcolaValidita: two upper-case hexadecimal digits; "FF" (the longest
// period) for an empty value, for no unit chosen and above each unit's
// range. InvalidValidity for more than 720 minutes and for every value
// that has no period: a text that is not a number, a negative value, a
// value under the unit's first step (under 5 minutes, under one twelfth
// of an hour). A value that is not whole is rounded half to even (minutes
// are first cut to whole five-minute steps). Blanks around the number are
// allowed; a comma may stand for the decimal point.
QString CalcolaValidita(const QString &value, int unit);

// True when `vp` is a period to send (two hexadecimal digits), false for
// InvalidValidity: the send and save commands refuse such a message.
bool IsSendableValidity(const QString &vp);

} // namespace SmsComposer
