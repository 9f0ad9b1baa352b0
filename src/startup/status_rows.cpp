/*
 * Builds the rows of the status pages from the global PhoneInfo and the string table. Nothing is
 * cached: each call reads the values as they are then, so a page must ask again to show newer
 * ones.
 */
#include "startup/status_rows.h"

#include "calls/operator_tables.h"
#include "calls/signal_level.h"
#include "core/string_table.h"
#include "link/phone_identity.h"
#include "platform/vb.h"

namespace StatusRows {

QList<Row> Identity()
{
    return {
        {QStringLiteral("Info (A)"), PhoneInfo.InfoA, IdentityPicture},
        {QStringLiteral("Info (B)"), PhoneInfo.InfoB, IdentityPicture},
        {Txt(82), PhoneInfo.Firmware, IdentityPicture},
        {Txt(83), PhoneInfo.Imei, IdentityPicture},
        {Txt(84), PhoneInfo.Imsi, IdentityPicture},
    };
}

QList<Row> Power()
{
    int levelPicture = 0;
    // Half to even decides the ties: "50%" is 2.5 and gives 2, picture 23, while "70%" is 3.5 and
    // gives 4, picture 25. A level outside 0 to 5 keeps picture 0.
    const long long level = vb::RoundHalfEven(vb::Val(PhoneInfo.BatteryLevelText) / 20);
    if (level >= 0 && level <= 5)
        levelPicture = 21 + int(level);
    // Sources 0 to 3 give pictures 18 to 21; a higher code shows no picture. Picture 21 thus
    // serves both source 3 and battery level 0.
    return {
        {Txt(90), PhoneInfo.PowerSourceText, PhoneInfo.PowerSource <= 3 ? 18 + PhoneInfo.PowerSource : 0},
        {Txt(91), PhoneInfo.BatteryLevelText, levelPicture},
    };
}

QList<Row> Network()
{
    const QString inUse = Modulo1::OperatorNameOf(PhoneInfo.OperatorCode);
    // Registration states 0 to 5 give pictures 49 to 54. The home network is looked up by the
    // first five digits of the IMSI, the country code and a two-digit network code. Keep the
    // signal row sixth, since SignalRow points the timer at it.
    return {
        {Txt(92), PhoneInfo.RegStateText + QStringLiteral(" \"") + inUse + u'"',
         PhoneInfo.RegState <= 5 ? 49 + PhoneInfo.RegState : 0},
        {Txt(93), Modulo1::OperatorNameOf(vb::Left(PhoneInfo.Imsi, 5)), 0},
        {Txt(94), PhoneInfo.SimCardId, 45},
        {Txt(95), PhoneInfo.AreaCode, 75},
        {Txt(68), PhoneInfo.CellId, 75},
        {Txt(96), PhoneInfo.Signal, SignalRowPicture(PhoneInfo.Signal)},
        {Txt(97), PhoneInfo.BitErrorRate, 74},
    };
}

int SignalRowPicture(const QString &signal)
{
    // Also used by Network, so a row rewritten by the timer gets the same picture as one built
    // with the page.
    return 55 + Modulo1::SignalLevelOf(signal);
}

Row Unavailable()
{
    return {Txt(81), QString(), UnavailablePicture};
}

} // namespace StatusRows
