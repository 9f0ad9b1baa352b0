/*
 * Converts string fields between QString and the bytes on the wire. textField() encodes and
 * fieldText() decodes, and both ask charsetInUse() on each call, so a changed set applies from the
 * next field. The remaining functions are the conversions for one set each.
 */
#include "phonesim/text_fields.h"

#include "phonesim/phone.h"
#include "phonesim/phonebook_commands.h"
#include "phonesim/sim_arguments.h"

namespace PhoneSim {

QByteArray charsetInUse(Phone &phone)
{
    // Used when neither a CSCS value nor a "charset" key is there: "GSM,UCS2" gives "GSM".
    const QByteArray listedFirst = phone.profile().value("charsets", "GSM,UCS2").split(',').value(0).trimmed();
    return phone.var("CSCS", phone.profile().value("charset", listedFirst).trimmed()).toUpper();
}

bool underUcs2(Phone &phone)
{
    return charsetInUse(phone) == "UCS2";
}

namespace {

bool underIra(Phone &phone)
{
    return charsetInUse(phone) == "IRA";
}

QByteArray toIra(const QString &text)
{
    QByteArray out;
    for (QChar c : text)
        out.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
    return out;
}

} // namespace

QByteArray toUcs2Hex(const QString &text)
{
    QByteArray out;
    // Works per UTF-16 unit: "+" is 2B, padded to "002B"; a character beyond U+FFFF takes two
    // units, eight digits.
    for (QChar c : text)
        out += QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    return out;
}

std::optional<QString> fromUcs2Hex(const QByteArray &hex)
{
    // An empty field passes and gives an empty text, not nullopt.
    if (hex.size() % 4 != 0)
        return std::nullopt;
    QString out;
    for (qsizetype i = 0; i < hex.size(); i += 4) {
        int unit = 0;
        for (qsizetype k = 0; k < 4; ++k) {
            const int v = hexDigit(hex.at(i + k));
            if (v < 0)
                return std::nullopt;
            unit = unit * 16 + v;
        }
        out.append(QChar(char16_t(unit)));
    }
    return out;
}

QByteArray toGsmWire(const QString &text)
{
    // One character outside the alphabet turns the whole text to hex. fromGsmWire() does not undo
    // this: it reads "0418" as four digits.
    if (!SimGsm::holds(text))
        return toUcs2Hex(text);
    return SimGsm::codesOf(text);
}

QString fromGsmWire(const QByteArray &bytes)
{
    QByteArray codes;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        // Both hex digits must be there: "\41" becomes the single code 0x41, while a backslash
        // without them stays as its own byte.
        if (c == '\\' && i + 2 < bytes.size() && hexDigit(bytes.at(i + 1)) >= 0 && hexDigit(bytes.at(i + 2)) >= 0) {
            codes.append(char(hexDigit(bytes.at(i + 1)) * 16 + hexDigit(bytes.at(i + 2))));
            i += 2;
            continue;
        }
        codes.append(c);
    }
    return SimGsm::textOf(codes);
}

QByteArray textField(Phone &phone, const QString &text)
{
    if (underIra(phone))
        return toIra(text);
    return underUcs2(phone) ? toUcs2Hex(text) : toGsmWire(text);
}

QByteArray textField(Phone &phone, const QByteArray &text)
{
    return textField(phone, QString::fromUtf8(text));
}

std::optional<QString> fieldText(Phone &phone, const QByteArray &bytes)
{
    if (underUcs2(phone))
        return fromUcs2Hex(bytes);
    if (underIra(phone))
        return QString::fromLatin1(bytes);
    return fromGsmWire(bytes);
}

} // namespace PhoneSim
