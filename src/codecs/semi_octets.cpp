/*
 * Swaps digit pairs for phone number fields and cuts the PDU out of a stored record image. One
 * helper, appendSwapped, serves both reading and writing numbers, while StripFiller works on its
 * own with 1-based positions.
 */
#include "codecs/semi_octets.h"

#include "codecs/hex_codec.h"
#include "platform/vb.h"

namespace Modulo1 {

namespace {

// Appends the pair swapped, its "F" filler dropped.
void appendSwapped(QString &out, QStringView pair)
{
    if (pair.size() >= 2)
        out.append(pair[1]);
    // Only the first character is tested for the filler, so "F3" gives "3" but "3F" gives "F3",
    // the form NumberToSemiOctets needs for an odd last digit.
    if (!pair.isEmpty() && pair[0] != u'F')
        out.append(pair[0]);
}

} // namespace

QString SwapSemiOctet(QStringView pair)
{
    QString out;
    appendSwapped(out, pair);
    return out;
}

QString SwapSemiOctetText(QStringView digits)
{
    QString out;
    out.reserve(digits.size());
    for (qsizetype i = 0; i < digits.size(); i += 2)
        appendSwapped(out, digits.mid(i, 2));
    return out;
}

QString SemiOctetsToDigits(QStringView semiOctets)
{
    return SwapSemiOctetText(semiOctets);
}

QString NumberToSemiOctets(QStringView number, bool lengthFlag)
{
    QString type = QStringLiteral("81");
    QString digits = number.toString();
    if (digits.startsWith(u'+')) {
        type = QStringLiteral("91");
        digits.remove(0, 1);
    }
    // Counted before the filler is added. For 11 digits the text grows to 12, or 6 octets, and the
    // length octet is 11 with the flag and 7 without.
    const qsizetype n = digits.size();
    if (n % 2 == 1)
        digits.append(u'F');
    const qsizetype octets = digits.size() / 2;
    const qsizetype length = lengthFlag ? n : octets + 1;
    return ByteToHex2(quint8(length & 0xFF)) + type + SwapSemiOctetText(digits);
}

QString StripFiller(QStringView record)
{
    const qsizetype length = record.size();
    if (length == 0)
        return {};
    // 1-based positions throughout, as the record layout is described.
    bool filler = true;
    qsizetype p = vb::InStr(3, record, u"FFFF");
    if (p == 0)
        filler = false;
    qsizetype q = p + 4;
    while (q < length - 2) {
        if (vb::Mid(record, q, 2) != u"FF") {
            p = vb::InStr(q, record, u"FF");
            if (p == 0) {
                filler = false;
                break;
            }
            filler = true;
            // Octets start at odd positions, so an even hit is the second digit of an octet such
            // as "3F". Moving on by one keeps that "F" in the PDU.
            if (p % 2 == 0)
                ++p;
            q = p;
        }
        q += 2;
    }
    if (!filler)
        return vb::Mid(record, 3);
    QString pdu = vb::Mid(record, 3, p - 3);
    // A run found at an even position began inside the last PDU octet; the "F" cut from it is put
    // back, so "1" becomes "1F" again.
    if (pdu.size() % 2 == 1)
        pdu.append(u'F');
    return pdu;
}

} // namespace Modulo1
