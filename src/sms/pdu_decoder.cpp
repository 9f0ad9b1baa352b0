#include "sms/pdu_decoder.h"

#include "sms/sms_alphabet.h"
#include "sms/sms_table.h"

#include "codecs/hex_codec.h"
#include "core/time_stamps.h"
#include "platform/cp1252.h"

#include <QByteArray>

namespace Modulo1 {

namespace {

// The octets of the PDU with bounds: every read is checked, nothing is read
// beyond the end.
class Octets
{
public:
    explicit Octets(QStringView hex)
    {
        const qsizetype pairs = hex.size() / 2;
        m_octets.resize(pairs);
        char *out = m_octets.data();
        qsizetype k = 0;
        for (; k < pairs; ++k) {
            const int hi = HexDigits::digitValue(hex[2 * k]);
            const int lo = HexDigits::digitValue(hex[2 * k + 1]);
            if (hi < 0 || lo < 0)
                break;      // the PDU ends at the first pair that is not hex
            out[k] = char(hi * 16 + lo);
        }
        m_octets.truncate(k);
        m_whole = k == pairs && hex.size() % 2 == 0;
    }

    int size() const { return int(m_octets.size()); }
    bool whole() const { return m_whole; }
    bool has(int pos, int count = 1) const { return pos >= 0 && count >= 0 && pos + count <= size(); }
    // Octet `pos`; the octet right after the end reads as 0.
    quint8 at(int pos) const { return pos >= 0 && pos < size() ? quint8(m_octets[pos]) : 0; }
    // `count` octets from `pos` as upper-case hex digits.
    QString hex(int pos, int count) const
    {
        QString out(2 * count, Qt::Uninitialized);
        QChar *d = out.data();
        for (int k = 0; k < count; ++k) {
            const quint8 v = at(pos + k);
            *d++ = digit(v >> 4);
            *d++ = digit(v & 0xF);
        }
        return out;
    }
    // `count` octets from `pos` read as swapped semi-octets, what
    // SemiOctetsToDigits makes of their hex digits: each octet's low digit,
    // then its high one unless that is the filler F.
    QString semiOctets(int pos, int count) const
    {
        QString out;
        out.reserve(2 * count);
        for (int k = 0; k < count; ++k) {
            const quint8 v = at(pos + k);
            out.append(digit(v & 0xF));
            if (v >> 4 != 0xF)
                out.append(digit(v >> 4));
        }
        return out;
    }

    // Septet `s` of the 7-bit stream that starts at octet `start`, or -1 when
    // its bits lie beyond the end.
    int septet(int start, int s) const
    {
        const int bit = 7 * s;
        const int pos = start + bit / 8;
        const int shift = bit % 8;
        if (!has(pos, shift > 1 ? 2 : 1))
            return -1;
        int v = at(pos) >> shift;
        if (shift > 1)
            v |= at(pos + 1) << (8 - shift);
        return v & 0x7F;
    }

private:
    static QChar digit(int value) { return QLatin1Char("0123456789ABCDEF"[value]); }

    QByteArray m_octets;
    bool m_whole = false;
};

// Address digits: the swapped semi-octets, the "F" filler dropped, and the
// other BCD codes shown as what they stand for (A "*", B "#", C-E "a"-"c").
QString addressDigits(const Octets &o, int pos, int count)
{
    QString digits = o.semiOctets(pos, count);
    for (QChar &c : digits) {
        switch (c.unicode()) {
        case 'A': c = QLatin1Char('*'); break;
        case 'B': c = QLatin1Char('#'); break;
        case 'C': c = QLatin1Char('a'); break;
        case 'D': c = QLatin1Char('b'); break;
        case 'E': c = QLatin1Char('c'); break;
        default: break;
        }
    }
    return digits;
}

// Type of number "international" (bits 6-4 = 001) and "alphanumeric" (101).
bool isInternational(quint8 toa) { return (toa & 0x70) == 0x10; }
bool isAlphanumeric(quint8 toa) { return (toa & 0x70) == 0x50; }

// An alphanumeric address: the first `count` septets of the value, each
// shown through GsmAlphabet, a carriage return followed by a line feed.
QString alphanumericAddress(const Octets &o, int start, int count)
{
    QString name;
    for (int s = 0; s < count; ++s) {
        const int v = o.septet(start, s);
        if (v < 0)
            break;
        const QString c = AddressCharacter(v);
        name += c;
        if (c == QLatin1String("\r"))
            name += QLatin1Char('\n');
    }
    return name;
}

// 7-bit text: septets `first` to `udl` - 1 of the stream starting at `u`.
// Returns false when the PDU ends before the last septet.
bool decodeGsm7(const Octets &o, int u, int first, int udl, QString &text)
{
    text.reserve(udl - first);
    bool escaped = false;
    for (int s = first; s < udl; ++s) {
        const int v = o.septet(u, s);
        if (v < 0)
            return false;
        if (v == 27 && !escaped) {
            escaped = true;
            continue;
        }
        const QChar c = SmsTextAlphabet(v);
        if (escaped) {
            escaped = false;
            if (c == QLatin1Char('e'))
                text += QChar(0x20AC);
            else if (c == QLatin1Char('/'))
                text += QLatin1Char('\\');
            else if (c == QLatin1Char('='))
                text += QLatin1Char('~');
            else
                text += QLatin1Char('*') + c;
        } else {
            text += c;
        }
    }
    return true;
}

// The decoder proper; `end` receives the octet after the PDU as its own
// lengths give it (0 when the PDU ends before its user-data length).
bool decode(SmsRecord &r, const QString &pdu, int &end)
{
    end = 0;
    r.PDU = pdu;
    const Octets o(QStringView(pdu).trimmed());
    bool ok = o.whole();

    // Service-centre part.
    if (!o.has(0))
        return false;
    const int scaLength = o.at(0);
    if (scaLength == 0) {
        r.SMSC = SmscNumber;
    } else {
        if (!o.has(1, scaLength))
            return false;
        const QString prefix = isInternational(o.at(1)) ? QStringLiteral("+") : QString();
        r.SMSC = prefix + addressDigits(o, 2, scaLength - 1);
    }
    int i = scaLength + 1;

    // First octet.
    if (!o.has(i))
        return false;
    const quint8 fo = o.at(i++);
    r.Tipo = fo & 3;
    r.Rapporto = fo & 0x20 ? -1 : 0;
    const bool udhi = fo & 0x40;
    const int vpf = (fo & 0x18) >> 3;

    // Message reference.
    if (r.Tipo == 1 || r.Tipo == 2) {
        if (!o.has(i))
            return false;
        r.MR = o.at(i++);
    }

    // Originating, destination or recipient address.
    if (!o.has(i))
        return false;
    const int semiOctets = o.at(i);
    if (semiOctets == 0) {
        r.Numero = QStringLiteral("???");
        i += 2;
    } else {
        const int valueOctets = (semiOctets + 1) / 2;
        if (!o.has(i + 1, valueOctets + 1))
            return false;
        const quint8 toa = o.at(i + 1);
        if (isAlphanumeric(toa))
            r.Numero = alphanumericAddress(o, i + 2, semiOctets * 4 / 7);
        else
            r.Numero = (isInternational(toa) ? QStringLiteral("+") : QString())
                       + addressDigits(o, i + 2, valueOctets);
        i += valueOctets + 2;
    }

    // A status report: two time stamps and a text made of them.
    if (r.Tipo == 2) {
        if (!o.has(i, 14))
            return false;
        const QString sent = o.semiOctets(i, 7);
        const QString done = o.semiOctets(i + 7, 7);
        r.Testo = QStringLiteral("Inviato: ") + FormatStamp(sent) + QStringLiteral("\r\nRicevuto: ")
                  + FormatStamp(done);
        r.setData(done);
        r.Lunghezza = qint16(r.Testo.size());
        r.RifConc = -1;
        r.Parti = 0;
        r.Parte = 0;
        end = i + 15;   // the status octet follows the two stamps
        return ok;
    }

    if (!o.has(i, 2))
        return false;
    r.PID = o.at(i);
    r.DCS = o.at(i + 1);
    i += 2;

    // Service-centre time stamp or validity period.
    if (r.Tipo == 0 || vpf == 3) {
        if (!o.has(i, 7))
            return false;
        r.setData(o.semiOctets(i, 7));
        i += 7;
    } else if (vpf == 2) {
        if (!o.has(i))
            return false;
        r.setData(QString::number(o.at(i)));
        i += 1;
    } else if (vpf == 1) {
        i += 7;
    }

    // User-data length; an octet 00 or FF in its place is passed over.
    if (!o.has(i))
        return false;
    if (o.at(i) == 0x00 || o.at(i) == 0xFF)
        ++i;
    const int udl = o.at(i);
    r.Lunghezza = qint16(udl);
    // An empty message: the length octet 00 passed over was the last one.
    const int u = qMin(i + 1, o.size());
    const TextCoding coding = TextCodingOf(r.DCS);
    end = u + (coding == TextCoding::Gsm7 ? (udl * 7 + 7) / 8 : udl);

    // User-data header: the concatenation elements.
    r.RifConc = -1;
    r.Parti = 0;
    r.Parte = 0;
    int headerOctets = 0;   // the header with its length octet
    // The header lives inside the user data: with no user data (length 0)
    // there is none, whatever the flag says, and the message is empty.
    if (udhi && udl > 0) {
        if (!o.has(u))
            return false;
        const int h = o.at(u);
        headerOctets = h + 1;
        const int e = u + 1;
        for (int off = 0; off < h && o.has(e + off, 2); ) {
            const int iei = o.at(e + off);
            const int el = o.at(e + off + 1);
            if (!o.has(e + off + 2, el))
                break;
            if (iei == 0 && el == 3) {
                r.RifConc = o.at(e + off + 2);
                r.Parti = o.at(e + off + 3);
                r.Parte = o.at(e + off + 4);
            } else if (iei == 8 && el == 4) {
                r.RifConc = 256 * o.at(e + off + 2) + o.at(e + off + 3);
                r.Parti = o.at(e + off + 4);
                r.Parte = o.at(e + off + 5);
            }
            off += el + 2;
        }
        if (!o.has(u, headerOctets))
            ok = false;
    }

    // The text, bounded by the user-data length. A text that cannot be
    // read whole (the PDU ends before it, the header is longer than the
    // user data) leaves Testo as it was.
    QString text;
    bool textWhole = true;
    if (coding == TextCoding::Gsm7) {
        // The header and its fill bits take the first septet positions.
        const int first = (headerOctets * 8 + 6) / 7;
        if (first > udl)
            textWhole = false;
        else if (!decodeGsm7(o, u, first, udl, text))
            textWhole = false;
    } else {
        const int udEnd = u + udl;
        const int from = u + headerOctets;
        if (from > udEnd || udEnd > o.size())
            textWhole = false;
        const int stop = qMin(udEnd, o.size());
        if (coding == TextCoding::Ucs2) {
            text = Ucs2HexToText(o.hex(from, qMax(0, stop - from)));
        } else {
            for (int p = from; p < stop; ++p)
                text += Cp1252::toUnicode(o.at(p));
        }
    }
    if (!textWhole)
        return false;
    r.Testo = text;
    return ok;
}

} // namespace

TextCoding TextCodingOf(quint8 dcs)
{
    switch (dcs >> 4) {
    case 0xC: case 0xD:     // message waiting, default alphabet
        return TextCoding::Gsm7;
    case 0xE:               // message waiting, UCS2
        return TextCoding::Ucs2;
    case 0xF:               // data coding / message class
        return dcs & 0x04 ? TextCoding::Data8 : TextCoding::Gsm7;
    default:                // general data coding: bits 3 and 2
        if (dcs & 0x08)
            return TextCoding::Ucs2;
        return dcs & 0x04 ? TextCoding::Data8 : TextCoding::Gsm7;
    }
}

bool DecodeSmsPdu(SmsRecord &record, const QString &pdu)
{
    int end = 0;
    return decode(record, pdu, end);
}

int PduLengthOctets(const QString &pdu)
{
    SmsRecord scratch;
    int end = 0;
    decode(scratch, pdu, end);
    return end;
}

} // namespace Modulo1
