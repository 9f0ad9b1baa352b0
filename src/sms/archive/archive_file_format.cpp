/*
 * Converts between archive files and stored-record images. Read works on octets: it settles the
 * header form, then cuts out records of fixed length and collects complaints instead of failing.
 * RecordProblem judges one such record by its first fields. In the other direction SingleImage and
 * LongImage build the file as hex text, which Octets turns into bytes.
 */
#include "sms/archive/archive_file_format.h"

#include "sms/stored_record.h"

#include "codecs/conversions.h"
#include "codecs/semi_octets.h"

namespace SmsArchiveFile {

Reading Read(const QByteArray &content)
{
    Reading reading;
    const qsizetype size = content.size();
    // The limit is 17 + 255 * 176 = 44897 octets; it is tested before any octet is looked at.
    if (size > MaxFileOctets) {
        reading.problems << QStringLiteral("%1 octets, longer than any archive file").arg(size);
        return reading;
    }
    if (size < SingleHeaderOctets) {
        reading.problems << QStringLiteral("%1 octets, shorter than any archive header").arg(size);
        return reading;
    }
    const auto octet = [&content](int at) { return quint8(content.at(at)); };
    if (octet(2) == 0 && octet(3) == 0) {
        reading.headerOctets = SingleHeaderOctets;
        reading.declaredParts = 1;
    } else {
        reading.headerOctets = octet(2) == 1 ? OlderHeaderOctets : HeaderOctets;
        // A file of exactly 5 octets passes the length test above, so octet 5 may not exist; 0
        // then stands for the count.
        reading.declaredParts = size > 5 ? octet(5) : 0;
        if (size < reading.headerOctets) {
            reading.problems << QStringLiteral("%1 octets, shorter than its %2-octet header")
                                    .arg(size)
                                    .arg(reading.headerOctets);
            reading.headerOctets = 0;
            return reading;
        }
        if (reading.declaredParts == 0)
            reading.problems << QStringLiteral("the header counts no parts");
    }
    qsizetype at = reading.headerOctets;
    // With a 17-octet header and three parts counted, records start at 17, 193 and 369. A file of
    // 300 octets gives one whole record and one of 107 octets, and the third turn stops at 369
    // with the report that the file holds 2.
    for (int part = 0; part < reading.declaredParts; ++part, at += RecordOctets) {
        if (at >= size) {
            reading.problems << QStringLiteral("the header counts %1 parts, the file holds %2")
                                    .arg(reading.declaredParts)
                                    .arg(part);
            break;
        }
        const QByteArray record = content.mid(at, RecordOctets);
        if (record.size() < RecordOctets)
            reading.problems << QStringLiteral("part %1 is cut after %2 of %3 octets")
                                    .arg(part + 1)
                                    .arg(record.size())
                                    .arg(RecordOctets);
        reading.records << record;
    }
    // Surplus octets are reported only when every counted record was taken; after a cut record, at
    // already lies beyond the end.
    if (at < size && reading.records.size() == reading.declaredParts && reading.declaredParts > 0)
        reading.problems << QStringLiteral("%1 octets after the last of its %2 parts")
                                .arg(size - at)
                                .arg(reading.declaredParts);
    return reading;
}

// Walks the record's leading fields: status, length of the service-centre address, that address,
// the message's first octet, then the length of the other party's address. Each position depends
// on the length read before it, so the first bad field ends the check.
QString RecordProblem(const QByteArray &record)
{
    constexpr int LongestServiceCentre = 11;   // type of address and 10 octets of digits
    constexpr int LongestAddressDigits = 20;
    if (record.isEmpty())
        return QStringLiteral("empty");
    const quint8 status = quint8(record.at(0));
    if (status != 0x01 && status != 0x03 && status != 0x05 && status != 0x07)
        return QStringLiteral("status octet %1 is no message's").arg(status, 2, 16, QLatin1Char('0'));
    // Gives -1 past the end of the record, so the range tests below also catch a record that is
    // cut short.
    const auto at = [&record](qsizetype i) { return i < record.size() ? int(quint8(record.at(i))) : -1; };
    const int serviceCentre = at(1);
    if (serviceCentre < 0 || serviceCentre > LongestServiceCentre)
        return QStringLiteral("a service-centre address of %1 octets").arg(serviceCentre);
    const qsizetype first = 2 + serviceCentre;   // the first octet of the message proper
    const int type = at(first);
    if (type < 0 || (type & 3) == 3)
        return QStringLiteral("no message type");
    // A deliver message (type 0) has its address length right after the first octet; submit and
    // status report carry a message reference in between. With a service-centre length of 7, first
    // is 9 and the address length is at 10 or 11.
    const qsizetype address = first + ((type & 3) == 0 ? 1 : 2);
    if (at(address) < 0 || at(address) > LongestAddressDigits)
        return QStringLiteral("an address of %1 digits").arg(at(address));
    return QString();
}

QString SingleImage(int stato, const QString &pdu)
{
    if (pdu.size() > StoredSmsRecord::MaxPduDigits)
        return QString();
    // Ten hex digits make the 5-octet header; its octets 2 and 3 are 00, by which Read knows the
    // single form.
    return QStringLiteral("0B0B000000") + StoredSmsRecord::Wrap(StoredSmsRecord::StatusFor(stato), pdu);
}

namespace {

// The header's stamp: the seven octets as they stand in a PDU. A field that
// is not a 14-digit stamp (a validity value, a blank field) gives seven zero
// octets, so the header stays hex and keeps its length.
QString headerStampOf(const QString &data)
{
    static const QString none(14, QLatin1Char('0'));
    if (data.size() != SmsStampWidth)
        return none;
    for (QChar c : data)
        if (!c.isDigit())
            return none;
    // The digits of each pair change places: 24 is written as 42.
    return Modulo1::SwapSemiOctetText(data).left(14);
}

} // namespace

// partCount may be larger than the number of parts given, when some are missing; Read then reports
// that the file holds fewer than the header counts.
QString LongImage(int partCount, const QList<const SmsRecord *> &parts)
{
    if (parts.isEmpty())
        return QString();
    const QString status = StoredSmsRecord::StatusFor(parts.first()->Stato);
    QString image;
    // 34 digits are the 17-octet header.
    image.reserve(34 + parts.size() * StoredSmsRecord::ImageDigits);
    // The count takes one octet, so partCount has to be within 255. Three parts give 03, written
    // twice.
    const QString count = ModuloConv::HexByte(quint8(partCount));
    image += QStringLiteral("0B0B020C00") + count + count + QStringLiteral("0000")
             + headerStampOf(parts.first()->Data) + QStringLiteral("00");
    for (const SmsRecord *part : parts)
        image += StoredSmsRecord::Wrap(status, part->PDU);
    return image;
}

QByteArray Octets(const QString &hex)
{
    return QByteArray::fromHex(hex.toLatin1());
}

} // namespace SmsArchiveFile
