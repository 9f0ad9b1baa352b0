/*
 * Switches the phone's caller-number indications; an error or any other reply gives false.
 */
#include "calls/caller_id.h"

#include "link/at_engine.h"
#include "link/status_queries.h"

namespace Modulo1 {

bool SetCallerId(bool enable)
{
    return StatusReplies::IsBareOk(SendAT(enable ? QStringLiteral("AT+CLIP=1") : QStringLiteral("AT+CLIP=0"), 6, true));
}

} // namespace Modulo1
