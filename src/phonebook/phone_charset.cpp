#include "phonebook/phone_charset.h"

#include "link/at_engine.h"
#include "link/status_queries.h"

namespace PhoneCharset {

bool offersUcs2()
{
    const QString reply = Modulo1::SendAT(QStringLiteral("AT+CSCS=?"), Modulo1::CommandTimeout, true);
    return Modulo1::LastAtReply().outcome == AtOutcome::Ok && reply.toUpper().contains(QLatin1String("\"UCS2\""));
}

Ucs2Scope::Ucs2Scope()
{
    active_ = offersUcs2()
        && StatusReplies::IsBareOk(Modulo1::SendAT(QStringLiteral("AT+CSCS=\"UCS2\""), Modulo1::CommandTimeout, true));
}

Ucs2Scope::~Ucs2Scope()
{
    if (active_)
        Modulo1::SendAT(QStringLiteral("AT+CSCS=\"GSM\""), Modulo1::CommandTimeout, true);
}

} // namespace PhoneCharset
