/*
 * Compares, rewrites and checks phone numbers as plain text, with no numbering library behind it.
 * SameNumber tries its direct rules first and falls back on the NormalizeNumber form of both
 * sides, so that last match depends on the current HomePrefix. ToInternationalNumber takes off and
 * puts back the same prefix, but by its own table of ranges. IsValidPhoneNumber stands apart and
 * looks at length and characters alone.
 */
#include "phonebook/phone_numbers.h"

#include "core/app_settings.h"
#include "platform/vb.h"

#include <algorithm>

namespace {

bool between(const QString &text, QLatin1String low, QLatin1String high)
{
    return text >= low && text <= high;
}

bool startsInternational(const QString &n) { return n.startsWith(u'+') && n.size() >= 3; }

} // namespace

namespace Modulo1 {

QString NormalizeNumber(const QString &number)
{
    QString n = vb::Trim(number);
    if (!HomePrefix.isEmpty() && n.startsWith(HomePrefix))
        n.remove(0, HomePrefix.size());
    if (n.startsWith(u'0')) {
        // Mid counts from 1, so these are the three characters after the zero: "0212345678" gives
        // "212" and loses its zero, "0301234567" gives "301" and keeps it.
        const QString next = vb::Mid(n, 2, 3);
        if (!between(next, QLatin1String("300"), QLatin1String("309")) && !between(next, QLatin1String("341"), QLatin1String("346")))
            n.remove(0, 1);
    }
    return n;
}

bool SameNumber(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    // Rules 2 to 4 compare what is left after the country code or the
    // trunk "0"; nothing left matches nothing.
    const auto sameRest = [](const QString &x, const QString &y) { return !x.isEmpty() && x == y; };
    // Starting at 4 skips the "+" and two characters, whatever the country: "+393331234567"
    // matches "3331234567".
    if (startsInternational(a) && sameRest(vb::Mid(a, 4), b))
        return true;
    if (startsInternational(a) && b.startsWith(u'0') && sameRest(vb::Mid(a, 4), vb::Mid(b, 2)))
        return true;
    if (a.startsWith(u'0') && startsInternational(b) && sameRest(vb::Mid(a, 2), vb::Mid(b, 4)))
        return true;
    return sameRest(NormalizeNumber(a), NormalizeNumber(b));
}

QString ToInternationalNumber(const QString &number, bool noPrefix)
{
    QString n = vb::Trim(number);
    const QString prefix = noPrefix ? QString() : HomePrefix;
    if (!noPrefix && !HomePrefix.isEmpty() && n.startsWith(HomePrefix))
        n.remove(0, HomePrefix.size());
    if (n.startsWith(u'3'))
        return prefix + n;
    if (n.startsWith(QLatin1String("03"))) {
        const QString head = vb::Left(n, 4);
        if (between(head, QLatin1String("0300"), QLatin1String("0319")) || between(head, QLatin1String("0341"), QLatin1String("0346"))
            || between(head, QLatin1String("0390"), QLatin1String("0399")))
            return number;
        // With "+39" as prefix, "03331234567" becomes "+393331234567".
        return prefix + n.mid(1);
    }
    if (n.size() >= 7 && n.front() >= u'0' && n.front() <= u'9')
        return prefix + n;
    // The argument goes back rather than n, which may have lost its prefix above: "+39112" stays
    // whole.
    return number;
}

bool IsValidPhoneNumber(const QString &number)
{
    if (number.isEmpty())
        return false;
    const QStringView rest = number.startsWith(u'+') ? QStringView(number).mid(1) : QStringView(number);
    if (rest.size() > 20)
        return false;
    return std::all_of(rest.begin(), rest.end(), [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'*' || c == u'#'; });
}

} // namespace Modulo1
