/*
 * Turns stamp fields into display text and moments into stamps. FormatStamp tells the two kinds of
 * field apart by length alone and hands anything but 14 characters to ValidityPeriodText. StampOf
 * formats a QDateTime as it stands, while LocalStampOf builds the same 14 characters from the
 * system's time rules and falls back on StampOf where it cannot.
 */
#include "core/time_stamps.h"

#include "core/string_table.h"
#include "platform/vb.h"

#include <QLocale>

#include <cstdlib>
#include <ctime>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

namespace Modulo1 {

namespace {

enum TextKey {
    TxtUnknown = 372,
    TxtHours = 373,
    TxtMins = 374,
    TxtHoursAnd = 375,
    TxtDays = 376,
    TxtWeeks = 377,
};

bool holdsNumber(QStringView text)
{
    const QString t = vb::Trim(text);
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    return i < t.size() && t[i] >= u'0' && t[i] <= u'9';
}

} // namespace

QString FormatStamp(QStringView field)
{
    const QString s = vb::Trim(field);
    if (s.size() != 14)
        return ValidityPeriodText(s);
    // Positions count from 1: "04031517253000" gives "15/03/04 17.25".
    return vb::Mid(s, 5, 2) + u'/' + vb::Mid(s, 3, 2) + u'/' + vb::Mid(s, 1, 2) + u' '
           + vb::Mid(s, 7, 2) + u'.' + vb::Mid(s, 9, 2);
}

QString ValidityPeriodText(QStringView value)
{
    // 0 is a valid period (5 minutes), so a text without a number has to be sorted out before the
    // conversion.
    if (!holdsNumber(value))
        return Txt(TxtUnknown);
    const long long v = vb::ValInt(value);
    if (v >= 0 && v <= 143) {
        // 11 gives 60, still shown in minutes; 12 gives 65, an hour and 5 minutes; 143 gives 720,
        // the 12 hours from which the half hours go on.
        const long long m = (v + 1) * 5;
        if (m <= 60)
            return QString::number(m) + Txt(TxtMins);
        if (m % 60 == 0)
            return QString::number(m / 60) + Txt(TxtHours);
        return QString::number(m / 60) + Txt(TxtHoursAnd) + QString::number(m % 60) + Txt(TxtMins);
    }
    if (v >= 144 && v <= 167)
        // In the locale of the language in use ("12,5 ore").
        return QLocale().toString(double(v - 143) / 2 + 12, 'g', 6) + Txt(TxtHours);
    // 168 is 2 days and 196 is 30; in the next range 197 is 5 weeks and 255 is 63.
    if (v >= 168 && v <= 196)
        return QString::number(v - 166) + Txt(TxtDays);
    if (v >= 197 && v <= 255)
        return QString::number(v - 192) + Txt(TxtWeeks);
    return Txt(TxtUnknown);
}

QString ExpandYear(QStringView stamp)
{
    const QString century = stamp.startsWith(u'9') ? QStringLiteral("19") : QStringLiteral("20");
    return century + vb::Left(stamp, 12);
}

QString StampOf(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral("00");
}

namespace {

// The system's local time rules read again when TZ has changed since they
// were last read, as Qt reads them before its own conversions (read at
// every conversion, they would cost a look at the zone file each time).
void readZoneRulesWhenChanged()
{
    using Zone = std::pair<bool, std::string>;   // TZ set, and its value
    static std::optional<Zone> rulesReadFor;
    const char *tz = std::getenv("TZ");
    // An unset TZ and an empty one can mean different rules, so the flag is compared too.
    const Zone now{tz != nullptr, tz ? tz : ""};
    if (!rulesReadFor || rulesReadFor->first != now.first || rulesReadFor->second.compare(now.second) != 0) {
        tzset();
        rulesReadFor = now;
    }
}

} // namespace

QString LocalStampOf(const QDateTime &moment)
{
    if (!moment.isValid())
        return StampOf(moment);
    const qint64 msecs = moment.toMSecsSinceEpoch();
    // Rounds down, not towards zero: -1 ms must become second -1, or moments before 1970 would
    // come out a second late.
    const std::time_t seconds = std::time_t(msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0));
    std::tm local{};
    // localtime_r need not look at TZ itself, so this has to come first.
    readZoneRulesWhenChanged();
    // A negative year would give negative digits below, so Qt's conversion takes over.
    if (!localtime_r(&seconds, &local) || local.tm_year + 1900 < 0)
        return StampOf(moment.toLocalTime());
    const int fields[] = {(local.tm_year + 1900) % 100, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour, local.tm_min, local.tm_sec, 0};
    // Seven fields of two digits; the loop must write all 14 characters, as they start
    // uninitialized.
    QString stamp(2 * int(std::size(fields)), Qt::Uninitialized);
    QChar *out = stamp.data();
    for (const int field : fields) {
        *out++ = QChar(u'0' + field / 10);
        *out++ = QChar(u'0' + field % 10);
    }
    return stamp;
}

} // namespace Modulo1
