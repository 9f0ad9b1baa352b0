#include "sms/sms_record.h"

#include "platform/vb.h"

void SmsRecord::setData(const QString &stamp)
{
    // A stamp of the width already is shared, not copied.
    Data = stamp.size() == SmsStampWidth ? stamp : vb::FixedWidth(stamp, SmsStampWidth);
}

bool SmsRecord::dataIsBlank() const
{
    return vb::Trim(Data).isEmpty();
}

bool SmsRecord::inUse() const
{
    return !PDU.isEmpty() || !dataIsBlank();
}
