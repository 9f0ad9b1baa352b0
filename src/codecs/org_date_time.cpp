/*
 * Reads vCalendar date-times into fixed-width texts and tests stamps and repeat rules against a
 * given time. IsOrgItemDue first rejects an unset alarm, then lets either the alarm or the end of
 * the rule decide through IsStampPast.
 */
#include "codecs/org_date_time.h"

#include "codecs/conversions.h"
#include "platform/vb.h"

void OrgDateTime::set(QStringView data, QStringView ora, QStringView stamp)
{
    Data = vb::FixedWidth(data, DataWidth);
    Ora = vb::FixedWidth(ora, OraWidth);
    Stamp = vb::FixedWidth(stamp, StampWidth);
}

bool OrgDateTime::isSet() const
{
    return !vb::Trim(Stamp).isEmpty();
}

namespace Modulo1 {

OrgDateTime IsoToDateRec(QStringView dateTime)
{
    const QString s = ModuloConv::DataISO8601(dateTime, false);
    OrgDateTime rec;
    // With s as "20240315T142530" the fields become "15/03/2024", "14.25:30" and "20240315142530".
    rec.set(vb::Mid(s, 7, 2) + u'/' + vb::Mid(s, 5, 2) + u'/' + vb::Mid(s, 1, 4),
            vb::Mid(s, 10, 2) + u'.' + vb::Mid(s, 12, 2) + u':' + vb::Right(s, 2),
            vb::Left(s, 8) + vb::Right(s, 6));
    return rec;
}

bool IsStampPast(QStringView stamp, const QDateTime &now)
{
    const QString format = stamp.contains(u'T') ? QStringLiteral("yyyyMMdd'T'HHmmss")
                                                : QStringLiteral("yyyyMMddHHmmss");
    const QString current = now.toLocalTime().toString(format);
    // Text order is time order here because the fields run from year to second at fixed widths. A
    // stamp equal to the current second is not past.
    return ModuloConv::DataISO8601(stamp, true) < ModuloConv::DataISO8601(current, true);
}

bool IsOrgItemDue(const OrgDateTime &alarm, QStringView repeatRule, const QDateTime &now)
{
    if (!alarm.isSet())
        return false;
    const QString rule = vb::Trim(repeatRule);
    if (rule.isEmpty())
        return !IsStampPast(vb::Trim(alarm.Stamp), now);
    const qsizetype blank = rule.lastIndexOf(u' ');
    // Without a blank this is the whole rule, and the test below refuses it: a rule of one word
    // has no end.
    const QString last = rule.mid(blank + 1);
    if (blank >= 0 && !last.startsWith(u'#') && last.size() >= 15)
        return !IsStampPast(last, now);
    return true;
}

} // namespace Modulo1
