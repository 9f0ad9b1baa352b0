/*
 * Tells a bare PDU from a run of images by length alone. Wrap and PduOf are opposites: one pads a
 * PDU to full width, the other finds where it ended.
 */
#include "sms/stored_record.h"

#include "sms/pdu_decoder.h"

#include "codecs/semi_octets.h"
#include "platform/vb.h"

namespace StoredSmsRecord {

QString StatusFor(int stato)
{
    return stato == 0 || stato == 1 ? StatusReceived : StatusOther;
}

QString Wrap(QStringView status, QStringView pdu)
{
    QString image;
    image.reserve(ImageDigits);
    image += status.left(2);
    image += pdu.left(MaxPduDigits);
    // The cuts above leave at most 352 digits, so the filler count cannot go negative.
    image += QString(ImageDigits - image.size(), QLatin1Char('F'));
    return image;
}

bool HoldsImages(QStringView text)
{
    return text.size() > MaxPduDigits;
}

QString PduOf(QStringView image)
{
    QString pdu = Modulo1::StripFiller(image);
    const QStringView rest = image.mid(2);
    const int digits = 2 * Modulo1::PduLengthOctets(rest.toString());
    // Stripping also takes a final FF that belongs to the PDU: of 40 digits 38 are left, and the
    // length of 40 brings them back. A length past the image's end is ignored.
    if (digits > pdu.size() && digits <= rest.size())
        pdu = rest.left(digits).toString();
    return pdu;
}

QStringList Split(QStringView images)
{
    QStringList out;
    for (qsizetype p = 0; p + ImageDigits <= images.size(); p += ImageDigits)
        out << images.mid(p, ImageDigits).toString();
    return out;
}

QStringList PdusOf(QStringView encoded)
{
    if (!HoldsImages(encoded))
        return {encoded.toString()};
    QStringList pdus;
    for (const QString &image : Split(encoded))
        pdus << PduOf(image);
    return pdus;
}

QStringList ImagesOfRecords(QString &records, int stato)
{
    if (!HoldsImages(records)) {
        records = Wrap(StatusFor(stato), records);
        return {records};
    }
    // 900 digits give 2.56, so three images, the last with 196 digits; Split would return two.
    const auto count = qsizetype(vb::RoundHalfEven(double(records.size()) / ImageDigits));
    QStringList images;
    for (qsizetype k = 0; k < count; ++k)
        images << records.mid(k * ImageDigits, ImageDigits);
    return images;
}

} // namespace StoredSmsRecord
