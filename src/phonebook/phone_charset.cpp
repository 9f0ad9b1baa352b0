#include "phonebook/phone_charset.h"

#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/last_reply_kept.h"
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

// After Cancel the phone still answers: the way back goes out at once,
// once the line is back in step (the engine waits for the answer the
// cancelled command owes), rather than when the link is next quiet. The
// operation still reads that it was cancelled.
void restoreAfterCancel()
{
    if (OperationStop::OfLastCommand() != OperationStop::Why::Cancelled || AtEngine::PhoneSilent())
        return;
    const AtEngine::BringBack afterCancel;
    const AtEngine::LastReplyKept cancelReason;
    restorePending = !backToGsm();
}

} // namespace

bool offersUcs2()
{
    if (const std::optional<bool> known = PhoneSelection::OffersUcs2())
        return *known;
    const QString reply = Modulo1::SendAT(QStringLiteral("AT+CSCS=?"), Modulo1::CommandTimeout, true);
    switch (Modulo1::LastAtReply().outcome) {
    case AtOutcome::Ok:
        PhoneSelection::Ucs2Offered(reply.toUpper().contains(QLatin1String("\"UCS2\"")));
        break;
    case AtOutcome::Error:
    case AtOutcome::CmeError:
        // A phone that will not list its character sets has the GSM one.
        PhoneSelection::Ucs2Offered(false);
        break;
    default:
        return false; // unanswered: asked again next time
    }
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
    // A stopped operation ends at once; a silent phone is not asked again:
    // the way back is made up for later.
    if (OperationStop::Stopped()) {
        restorePending = true;
        restoreAfterCancel();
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

void resetForTests()
{
    restorePending = false;
}

} // namespace PhoneCharset
