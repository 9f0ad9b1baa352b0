#include "sms/sms_record.h"

#include "platform/vb.h"

#include <algorithm>

void SmsRecord::setData(const QString &stamp)
{
    // A stamp of the width already is shared, not copied.
    Data = stamp.size() == SmsStampWidth ? stamp : vb::FixedWidth(stamp, SmsStampWidth);
}

bool SmsRecord::dataIsBlank() const
{
    // Asked of every message at every search: looked at in place, no copy.
    return std::all_of(Data.cbegin(), Data.cend(), [](QChar c) { return c == u' '; });
}

bool SmsRecord::inUse() const
{
    return !PDU.isEmpty() || !dataIsBlank();
}
