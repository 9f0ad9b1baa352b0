#pragma once
// Texts for the SMS codec tests: prepared 7-bit texts as the composer hands
// them to the encoder, and what the decoder shows for them.

#include <QRandomGenerator>
#include <QString>

namespace SmsTestTexts {

// Every GSM character that the decoder shows as the encoder took it ("@"
// included; the escape and the characters the two tables show differently
// left out).
const QString &RoundTripCharacters();
// A prepared text of `length` characters; about one in `pairOneIn` is an
// escape pair ("€e", "€/", "€=").
QString RandomPrepared(QRandomGenerator &random, int length, int pairOneIn = 10);
// What the decoder shows for a prepared text: the escape pairs as the euro
// sign, the backslash and the tilde.
QString Shown(const QString &prepared);

} // namespace SmsTestTexts
