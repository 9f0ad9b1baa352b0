#include "phonebook/phone_charset.h"

#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/line_charset.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "link/status_queries.h"
#include "phonebook/phone_selection.h"

namespace PhoneCharset {

namespace {

// Back to the set the commands written for GSM go out in ("GSM", or the
// one a phone that refuses it keeps); what came of it the line's set tells
// (link/line_charset.h).
void backToGsm()
{
    if (const std::optional<QString> way = LineCharset::wayBack())
        Modulo1::SendAT(*way, Modulo1::CommandTimeout, true);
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
    // Unanswered or refused, the switch leaves the set unknown: the engine
    // puts it back before the next command written for GSM.
    active_ = StatusReplies::IsBareOk(
        Modulo1::SendAT(LineCharset::switchCommand(LineCharset::Set::Ucs2), Modulo1::CommandTimeout, true));
    if (active_)
        writtenIn_.emplace(LineCharset::Set::Ucs2);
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
    active_ = false;
    writtenIn_.reset();
    if (!LineCharset::gsmOwed())
        return !OperationStop::Stopped();
    // A stopped operation ends at once: the way back is owed, and the
    // engine pays it before the next command, or the status timer in the
    // background. (After Cancel it would first wait for the line to come
    // back in step, which a silent phone makes the user wait for, with
    // nothing to stop it.)
    if (OperationStop::Stopped())
        return false;
    backToGsm();
    return !OperationStop::Stopped();
}

bool RestorePending()
{
    return LineCharset::gsmOwed();
}

bool RestoreInBackground()
{
    if (!LineCharset::gsmOwed())
        return true;
    if (!Connected || !Link::PortaAperta() || AtEngine::Busy())
        return false;
    // A status poll: any command the user gives meanwhile goes first, and
    // pays the way back itself.
    const AtEngine::StatusPoll poll;
    backToGsm();
    return !LineCharset::gsmOwed();
}

} // namespace PhoneCharset
