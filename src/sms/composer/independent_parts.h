#pragma once
// A long text sent as independent messages: the composer's long option
// without EMS sends the prepared text (TestoSMS) in runs of 160 characters,
// each a message of its own without a concatenation header and without the
// signature.
//
// A run never ends between the escape "€" and the character it escapes
// ("€e" euro, "€/" backslash, "€=" tilde): such a pair opens the next run,
// so no message ends with a bare escape and none begins with a stray "e",
// "/" or "=". The runs then hold the whole text, so there can be one run
// more than the composer's part counter estimated.

#include <QString>
#include <QStringList>

namespace SmsComposer {

QStringList IndependentParts(const QString &prepared, int partChars = 160);

} // namespace SmsComposer
