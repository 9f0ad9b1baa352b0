/*
 * Derives the region from HomePrefix on each call, so a changed setting counts at once.
 */
#include "phonebook/home_country.h"

#include "core/app_settings.h"

#include <phonenumbers/phonenumberutil.h>

#include <string>

namespace Modulo1 {

QString HomeRegion()
{
    QString code = HomePrefix.trimmed();
    if (code.startsWith(u'+'))
        code.remove(0, 1);
    else if (code.startsWith(QLatin1String("00")))
        code.remove(0, 2);
    bool ok = false;
    const int country = code.toInt(&ok);
    if (!ok || country <= 0)
        return {};
    std::string region;
    i18n::phonenumbers::PhoneNumberUtil::GetInstance()->GetRegionCodeForCountryCode(country, &region);
    // "ZZ" is the library's unknown region; a code shared by several countries, such as 1, gives
    // its main one, "US".
    return region == "ZZ" ? QString() : QString::fromStdString(region);
}

} // namespace Modulo1
