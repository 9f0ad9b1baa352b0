/*
 * Switches the phone's new-message announcements with one AT command, and counts only a bare OK as
 * success.
 */
#include "sms/new_sms_indication.h"

#include "link/at_engine.h"
#include "link/status_queries.h"

namespace Modulo1 {

bool SetNewSmsIndication(bool on)
{
    const QString command = on ? QStringLiteral("AT+CNMI=1,1,0,0,1") : QStringLiteral("AT+CNMI=0,0,0,0,1");
    return StatusReplies::IsBareOk(SendAT(command, 6, true));
}

} // namespace Modulo1
