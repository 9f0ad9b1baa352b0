#pragma once
// The string fields of the phone's commands and answers, in the character
// set chosen last with AT+CSCS, as these phones treat them: a service
// centre (+CSCA), an operator's name (+COPS, +COPN), a phonebook name
// (+CPBR), a USSD text (+CUSD), a number in a call list (+CLCC).
//   Under "GSM" (the start state, and again after ATZ or AT&F) a text goes
// out as the bytes of its GSM 03.38 codes ("@" is byte 0, "€" the escape
// 27 and 65); one the alphabet cannot hold goes in its UCS-2 hexadecimal
// form, as these phones report such names. A text sent to the phone may
// carry "\XX" escapes (GSM code XX in hex); every other byte is taken as
// its GSM code, hex digits as the digits they are.
//   Under "UCS2" every field goes both ways in the UCS-2 hexadecimal form:
// four upper-case digits per character ("+39" is "002B00330039"). Under
// "IRA" (ITU T.50, ASCII) a text goes as its ASCII bytes, "?" for a
// character outside them.
// Phonebook numbers stay plain under every set (phonebook_commands.h).
//   The set at power-on is the model's "charset" (the [identity] key;
// default the first of its "charsets"): a phone left in "UCS2" by another
// program is a model with "charset = UCS2". A phone takes a switch
// (AT+CSCS=) only to a set its "charsets" list.

#include <QByteArray>
#include <QString>

#include <optional>

namespace PhoneSim {

class Phone;

// The set the phone is in (upper case): chosen last with AT+CSCS, or the
// one it starts in.
QByteArray charsetInUse(Phone &phone);
// AT+CSCS="UCS2" is the set chosen last.
bool underUcs2(Phone &phone);

QByteArray toUcs2Hex(const QString &text);
// Four hex digits a character, nothing else; nullopt otherwise.
std::optional<QString> fromUcs2Hex(const QByteArray &hex);
// The GSM form above, and back.
QByteArray toGsmWire(const QString &text);
QString fromGsmWire(const QByteArray &bytes);

// A text as the phone sends it in a string field, in the set chosen.
QByteArray textField(Phone &phone, const QString &text);
// The same for a text the model file holds (UTF-8).
QByteArray textField(Phone &phone, const QByteArray &text);
// A string field the phone was sent, read in the set chosen; nullopt for
// one that set cannot give (not UCS-2 hexadecimal under "UCS2").
std::optional<QString> fieldText(Phone &phone, const QByteArray &bytes);

} // namespace PhoneSim
