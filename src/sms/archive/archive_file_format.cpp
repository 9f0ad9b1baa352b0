#include "sms/archive/archive_file_format.h"

#include "sms/stored_record.h"

#include "codecs/conversions.h"
#include "codecs/semi_octets.h"

namespace SmsArchiveFile {

Reading Read(const QByteArray &content)
{
    Reading reading;
    const qsizetype size = content.size();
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
    for (int part = 0; part < reading.declaredParts; ++part) {
        const qsizetype at = reading.headerOctets + qsizetype(part) * RecordOctets;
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
    return reading;
}

QString SingleImage(int stato, const QString &pdu)
{
    if (pdu.size() > StoredSmsRecord::MaxPduDigits)
        return QString();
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
    return Modulo1::SwapSemiOctetText(data).left(14);
}

} // namespace

QString LongImage(int partCount, const QList<const SmsRecord *> &parts)
{
    if (parts.isEmpty())
        return QString();
    const QString status = StoredSmsRecord::StatusFor(parts.first()->Stato);
    QString image;
    image.reserve(34 + parts.size() * StoredSmsRecord::ImageDigits);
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
