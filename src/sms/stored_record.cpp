#include "sms/stored_record.h"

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
    image += QString(ImageDigits - image.size(), QLatin1Char('F'));
    return image;
}

bool HoldsImages(QStringView text)
{
    return text.size() > MaxPduDigits;
}

} // namespace StoredSmsRecord
