/*
 * Judges dialled digits with the phone-number library, by validity or by mere length. A number
 * with its country code is parsed under the library's unknown region "ZZ", one without under
 * HomeRegion. Both valid and possible go through parsed, which keeps unsuitable text from the
 * library. CallsSomeone tries the length rule first, then the home country's short numbers.
 */
#include "phonebook/library_numbers.h"

#include "phonebook/home_country.h"

#include <phonenumbers/phonenumberutil.h>
#include <phonenumbers/shortnumberinfo.h>

#include <algorithm>
#include <string>

namespace Modulo1 {

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

// No number is longer (a country code and the longest national number):
// the library is not asked about a longer text.
constexpr qsizetype LongestAsked = 20;
// The longest national number, its national prefix included.
constexpr qsizetype LongestNational = 15;
constexpr qsizetype ShortestNational = 3;

bool onlyDigits(QStringView digits)
{
    // Plain ASCII digits only: QChar::isDigit would also accept digits of other scripts.
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// `digits` with its country code as "+..." ("00" read as "+"), empty when
// it has none.
QString international(const QString &digits)
{
    if (digits.startsWith(u'+'))
        return digits;
    if (digits.startsWith(QLatin1String("00")))
        return u'+' + digits.mid(2);
    return {};
}

// `written` read as a number of `region` ("ZZ": with its country code).
bool parsed(const QString &written, const std::string &region, PhoneNumber &number)
{
    // The limit counts the "+": "00" and 19 digits arrive here as 20 characters and pass, one
    // digit more is refused. A lone "+" leaves no digits and fails.
    if (written.size() > LongestAsked || !onlyDigits(QStringView(written).sliced(written.startsWith(u'+') ? 1 : 0)))
        return false;
    return PhoneNumberUtil::GetInstance()->Parse(written.toStdString(), region, &number) == PhoneNumberUtil::NO_PARSING_ERROR;
}

bool valid(const QString &written, const std::string &region)
{
    PhoneNumber number;
    if (!parsed(written, region, number))
        return false;
    const PhoneNumberUtil *const util = PhoneNumberUtil::GetInstance();
    // A country code can serve several regions, as 1 does the US and Canada, so a home number must
    // belong to the region itself, not just share its code.
    return region == "ZZ" ? util->IsValidNumber(number) : util->IsValidNumberForRegion(number, region);
}

bool possible(const QString &written, const std::string &region)
{
    PhoneNumber number;
    if (!parsed(written, region, number))
        return false;
    const PhoneNumberUtil::ValidationResult result = PhoneNumberUtil::GetInstance()->IsPossibleNumberWithReason(number);
    // The local-only result is a length dialled within an area, without the area code; it counts
    // as possible.
    return result == PhoneNumberUtil::IS_POSSIBLE || result == PhoneNumberUtil::IS_POSSIBLE_LOCAL_ONLY;
}

} // namespace

bool ValidAtHome(const QString &digits)
{
    const QString region = HomeRegion();
    return !region.isEmpty() && international(digits).isEmpty() && valid(digits, region.toStdString());
}

bool KnownToTheLibrary(const QString &digits)
{
    if (const QString withCode = international(digits); !withCode.isEmpty())
        return valid(withCode, "ZZ");
    return ValidAtHome(digits) || valid(u'+' + digits, "ZZ");
}

bool CanBeANumber(const QString &digits)
{
    if (const QString withCode = international(digits); !withCode.isEmpty())
        return possible(withCode, "ZZ");
    const QString region = HomeRegion();
    // Without a region the library cannot read a national number, so only its digits are counted.
    if (region.isEmpty())
        return onlyDigits(digits) && digits.size() >= ShortestNational && digits.size() <= LongestNational;
    return possible(digits, region.toStdString());
}

bool CallsSomeone(const QString &digits)
{
    if (CanBeANumber(digits))
        return true;
    const QString region = HomeRegion();
    PhoneNumber number;
    // The parsed call stays last: it fills number for the short-number check below.
    if (region.isEmpty() || !international(digits).isEmpty() || !parsed(digits, region.toStdString(), number))
        return false;
    static const i18n::phonenumbers::ShortNumberInfo shortNumbers;
    return shortNumbers.IsValidShortNumberForRegion(number, region.toStdString());
}

} // namespace Modulo1
