#include "phonebook/phone_charset.h"

#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "link/status_queries.h"
#include "phonebook/phone_selection.h"

namespace PhoneCharset {

namespace {

bool restorePending = false;

bool backToGsm()
{
    return StatusReplies::IsBareOk(Modulo1::SendAT(QStringLiteral("AT+CSCS=\"GSM\""), Modulo1::CommandTimeout, true));
}

} // namespace

bool offersUcs2()
{
    if (const std::optional<bool> known = PhoneSelection::OffersUcs2())
        return *known;
    const QString reply = Modulo1::SendAT(QStringLiteral("AT+CSCS=?"), Modulo1::CommandTimeout, true);
    const AtOutcome outcome = Modulo1::LastAtReply().outcome;
    if (outcome == AtOutcome::Ok)
        PhoneSelection::Ucs2Offered(reply.toUpper().contains(QLatin1String("\"UCS2\"")));
    else if (AtResults::isRefusal(outcome))
        // A phone that will not list its character sets has the GSM one.
        PhoneSelection::Ucs2Offered(false);
    else
        return false; // unanswered: asked again next time
    return *PhoneSelection::OffersUcs2();
}

Ucs2Scope::Ucs2Scope()
{
    if (!offersUcs2())
        return;
    active_ = StatusReplies::IsBareOk(Modulo1::SendAT(QStringLiteral("AT+CSCS=\"UCS2\""), Modulo1::CommandTimeout, true));
    // Unanswered, the switch may still have been made.
    if (OperationStop::Stopped())
        restorePending = true;
}

Ucs2Scope::~Ucs2Scope()
{
    close();
}

bool Ucs2Scope::close()
{
    if (closed_)
        return true;
    closed_ = true;
    const bool switched = active_;
    active_ = false;
    if (!switched && !restorePending)
        return !OperationStop::Stopped();
    // A stopped operation ends at once: the way back is owed, and made up
    // for before anything that depends on it, or in the background. (After
    // Cancel it would first wait for the line to come back in step, which a
    // silent phone makes the user wait for, with nothing to stop it.)
    if (OperationStop::Stopped()) {
        restorePending = true;
        return false;
    }
    restorePending = !backToGsm();
    return !OperationStop::Stopped();
}

bool RestorePending()
{
    return restorePending;
}

bool RestoreIfPending()
{
    if (!restorePending)
        return true;
    if (!Connected || !Link::PortaAperta() || AtEngine::Busy())
        return false;
    if (backToGsm())
        restorePending = false;
    return !restorePending;
}

bool RestoreInBackground()
{
    if (!restorePending)
        return true;
    // A status poll: any command the user gives meanwhile goes first.
    const AtEngine::StatusPoll poll;
    return RestoreIfPending();
}

void resetForTests()
{
    restorePending = false;
}

} // namespace PhoneCharset
