/*
 * Turns a text and a number into PDU hex, and written dates into time stamps. EncodeSmsPdu first
 * checks the numbers, coding and time field, then has pduHead build everything before the
 * user-data length. A short text is packed straight behind that head. A longer one is cut by
 * ConcatPartStarts, and each part gets the same head, its own concatenation header and a
 * stored-record wrapping. The reference source is the one state kept between calls that a caller
 * can change.
 */
#include "sms/pdu_encoder.h"

#include "sms/date_forms.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include "codecs/conversions.h"
#include "codecs/gsm_codec.h"
#include "codecs/hex_codec.h"
#include "codecs/semi_octets.h"

#include <QDateTime>
#include <QList>
#include <QRandomGenerator>
#include <QTimeZone>

namespace Modulo1 {

namespace {

std::function<quint16()> &referenceSource()
{
    // A function-local static is built on first use, so the source can be set even while other
    // static objects are being initialised.
    static std::function<quint16()> source;
    return source;
}

quint16 newConcatReference()
{
    // An empty function tests false here, which is how setting one brings back the random
    // reference of 0 to 65535.
    if (const auto &source = referenceSource())
        return source();
    return quint16(QRandomGenerator::global()->bounded(65536));
}

bool isHexPair(const QString &s)
{
    if (s.size() != 2)
        return false;
    for (QChar c : s)
        if (HexDigits::digitValue(c) < 0)
            return false;
    return true;
}

// An empty string passes, so the caller checks the length of 14 as well.
bool isDigits(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

// The number as the semi-octet codec takes it: "*" and "#" as the BCD digits
// A and B. Empty (and `ok` false) when it holds anything else.
QString bcdNumber(const QString &number, bool &ok)
{
    ok = true;
    QString out;
    for (qsizetype k = 0; k < number.size(); ++k) {
        const QChar c = number[k];
        // A plus is taken at the front alone: "+39*1" becomes "+39A1", while "39+1" clears `ok`.
        // An empty number passes as it is.
        if (c == QLatin1Char('+') && k == 0)
            out += c;
        else if (c.unicode() >= '0' && c.unicode() <= '9')
            out += c;
        else if (c == QLatin1Char('*'))
            out += QLatin1Char('A');
        else if (c == QLatin1Char('#'))
            out += QLatin1Char('B');
        else
            ok = false;
    }
    return ok ? out : QString();
}

} // namespace

QString StampOfDate(const QString &text)
{
    return StampOfDate(text, QTimeZone::systemTimeZone());
}

QString StampOfDate(const QString &text, const QTimeZone &zone)
{
    // Built once, at the first call, and shared by later ones. The order matters, as the first
    // form that reads the text wins: the four-digit years stand before the two-digit ones. The C
    // locale keeps the result independent of the user's settings.
    static const DateForms common(QLocale::c(), {
        QStringLiteral("d/M/yyyy H:mm:ss"), QStringLiteral("d/M/yyyy H.mm.ss"), QStringLiteral("d/M/yyyy H:mm"),
        QStringLiteral("d/M/yyyy H.mm"), QStringLiteral("d/M/yyyy"), QStringLiteral("d/M/yy H:mm:ss"),
        QStringLiteral("d/M/yy H.mm.ss"), QStringLiteral("d/M/yy H:mm"), QStringLiteral("d/M/yy H.mm"),
        QStringLiteral("d/M/yy"), QStringLiteral("d.M.yyyy H:mm:ss"), QStringLiteral("d.M.yyyy H:mm"),
        QStringLiteral("d-M-yyyy H:mm:ss"), QStringLiteral("d-M-yyyy H:mm"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("yyyyMMddTHHmmss"), QStringLiteral("yyyyMMddHHmmss"), QStringLiteral("yyyyMMdd"),
    });
    return common.stampOf(text, zone);
}

namespace {

// Everything of a PDU up to (not including) the user-data length.
QString pduHead(const QString &smsc, const QString &firstOctet, bool deliverMode, const QString &address,
                const QString &dcs, const QString &timeField)
{
    QString head = NumberToSemiOctets(smsc, false) + firstOctet;
    // A SUBMIT has a message-reference octet after its first octet and a DELIVER has none; an FF
    // here in deliver mode would shift every later field by one octet.
    if (!deliverMode)
        head += QStringLiteral("FF");
    head += address + QStringLiteral("00") + dcs;
    // The stamp's digits are swapped in pairs, "05" going out as "50"; the validity period is a
    // plain octet and stays as it is.
    head += deliverMode ? SwapSemiOctetText(timeField) : timeField;
    return head;
}

} // namespace

void SetConcatReferenceSource(std::function<quint16()> source)
{
    // The function is kept until the next call replaces it, so whatever it captures must stay
    // valid that long.
    referenceSource() = std::move(source);
}

QList<int> ConcatPartStarts(const QString &text)
{
    QList<int> starts;
    const QChar escape = GsmAlphabet[27];
    int start = 0;
    while (start < text.size()) {
        starts.append(start);
        // Walk the part's characters pair-wise, so an escape and the character
        // it escapes always travel together.
        int end = start;
        while (end < text.size()) {
            // An escape that is the text's last character has no partner and counts as one. With
            // an escape at offset 151 of the first part, 151 + 2 exceeds 152, so that part ends
            // with 151 characters and the pair opens the next one.
            const int width = text[end] == escape && end + 1 < text.size() ? 2 : 1;
            if (end + width - start > ConcatPartChars)
                break;
            end += width;
        }
        start = end;
    }
    return starts;
}

QList<int> MessageLengths(const QString &text)
{
    if (text.size() <= SingleSmsChars)
        return {int(text.size())};
    const QList<int> starts = ConcatPartStarts(text);
    QList<int> lengths;
    // Each part runs to the start of the next, the last to the end of the text: 161 characters
    // without escapes give 152 and 9.
    for (qsizetype k = 0; k < starts.size(); ++k)
        lengths << (k + 1 < starts.size() ? starts[k + 1] : int(text.size())) - starts[k];
    return lengths;
}

QString EncodeSmsPdu(const QString &text, const QString &number, QString &vpOrStamp,
                     bool statusReport, const QString &dcs, bool deliverMode)
{
    bool numberOk = false, smscOk = false;
    const QString digits = bcdNumber(number, numberOk);
    const QString smsc = bcdNumber(SmscNumber, smscOk);
    if (!numberOk || !smscOk || !isHexPair(dcs))
        return QString();
    const QString coding = dcs.toUpper();
    QString timeField = vpOrStamp.toUpper();
    if (deliverMode) {
        // Fourteen digits are taken as a finished stamp without checking that they form a date;
        // other text must be read by StampOfDate.
        if (timeField.size() != 14 || !isDigits(timeField)) {
            timeField = StampOfDate(timeField);
            if (timeField.isEmpty())
                return QString();
            vpOrStamp = timeField;
        }
    } else if (!isHexPair(timeField)) {
        return QString();
    }
    const QString address = NumberToSemiOctets(digits, true);

    if (text.size() <= SingleSmsChars) {
        // In submit mode the bit 10 announces a one-octet validity period, and 31 also carries the
        // bit 20 that asks for a status report.
        const QString fo = deliverMode ? QStringLiteral("00")
                           : statusReport ? QStringLiteral("31") : QStringLiteral("91");
        return pduHead(smsc, fo, deliverMode, address, coding, timeField) + PackSeptets(text, true);
    }

    // The same first octets with the bit 40 added, which says that the user data begins with a
    // header: 00, 31 and 91 become 40, 71 and D1.
    const QString fo = deliverMode ? QStringLiteral("40")
                       : statusReport ? QStringLiteral("71") : QStringLiteral("D1");
    const QString head = pduHead(smsc, fo, deliverMode, address, coding, timeField);
    // Drawn once, before the loop, so that all parts carry the same reference. It is padded to
    // four digits to fill its two octets: 26 gives "001A".
    const QString reference = QStringLiteral("%1").arg(newConcatReference(), 4, 16, QLatin1Char('0')).toUpper();
    const QList<int> starts = ConcatPartStarts(text);
    if (starts.size() > 255)
        return QString();   // the part count has one octet
    const QString count = ModuloConv::HexByte(quint8(starts.size()));
    const QString status = deliverMode ? StoredSmsRecord::StatusReceived : StoredSmsRecord::StatusOther;
    QString images;
    for (int k = 0; k < starts.size(); ++k) {
        const int end = k + 1 < starts.size() ? starts[k + 1] : int(text.size());
        const QStringView part = QStringView(text).mid(starts[k], end - starts[k]);
        // The header takes 7 octets (06, 08, 04, two of reference, count, part number), which is
        // 56 bits or exactly 8 septets. The length therefore counts 8 more than the characters,
        // and the packed text starts on an octet boundary without fill bits. A full part gives 152
        // + 8 = 160 septets; a larger ConcatPartChars would exceed that.
        const QString pdu = head + ModuloConv::HexByte(quint8(part.size() + 8))
                            + QStringLiteral("060804") + reference + count
                            + ModuloConv::HexByte(quint8(k + 1)) + PackSeptets(part, false);
        // Images follow one another without a separator, so a reader has to split them by their
        // fixed length.
        images += StoredSmsRecord::Wrap(status, pdu);
    }
    return images;
}

} // namespace Modulo1
