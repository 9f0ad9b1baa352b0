#include "sms/composer/validity_period.h"

#include "platform/vb.h"

#include <cmath>
#include <optional>

namespace SmsComposer {

namespace {

const QString Longest = QStringLiteral("FF");

// The value as a number, as the original read it (blanks around it, an
// optional sign, digits and one decimal point or comma); nothing otherwise.
std::optional<double> numberOf(const QString &value)
{
    QString text = value;
    text.replace(u',', u'.');
    if (!vb::IsNumeric(text))
        return std::nullopt;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The period of a value by the unit's rows; nothing for a value above the
// minutes' range (the original's "ERRORE"); 255 above the other ranges.
std::optional<double> periodOf(double v, int unit)
{
    switch (unit) {
    case Minutes:
        if (v > 720)
            return std::nullopt;
        return std::floor(v / 5) - 1;
    case Hours:
        if (v <= 12)
            return v * 12 - 1;
        if (v <= 24)
            return (v - 12) * 2 + 143;
        return 255;
    case Days:
        if (v == 1)
            return 167;
        if (v <= 30)
            return v + 166;
        return 255;
    case Weeks:
        if (v <= 4)
            return v * 7 + 166;
        if (v <= 63)
            return v + 192;
        return 255;
    default:
        return 255;
    }
}

} // namespace

QString CalcolaValidita(const QString &value, int unit)
{
    if (value.isEmpty())
        return Longest;
    const std::optional<double> v = numberOf(value);
    if (!v || *v < 0)
        return InvalidValidity;
    const std::optional<double> period = periodOf(*v, unit);
    // Under the unit's first step there is no period (the rows give less
    // than 0 there).
    if (!period || *period < 0)
        return InvalidValidity;
    const long long rounded = vb::RoundHalfEven(*period);
    if (rounded > 255)
        return InvalidValidity;
    return QStringLiteral("%1").arg(rounded, 2, 16, QLatin1Char('0')).toUpper();
}

bool IsSendableValidity(const QString &vp)
{
    if (vp.size() != 2)
        return false;
    for (QChar c : vp)
        if (!c.isDigit() && !(c >= u'A' && c <= u'F'))
            return false;
    return true;
}

} // namespace SmsComposer
