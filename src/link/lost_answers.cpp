#include "link/lost_answers.h"

#include "core/debug_log.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/selection_refusals.h"
#include "link/wait_window.h"
#include "platform/user_prompts.h"

#include <optional>
#include <utility>

namespace LostAnswers {

namespace {

// "The phone's answer to this change was lost...: whether the change was
// made is not known.", "You cancelled the wait for the phone's answer to
// this change...: whether the change was made is not known." and "The
// list will be read from the phone again..."
constexpr int UnknownOutcomeText = 963;
constexpr int CancelledWaitText = 64;
constexpr int ReadAgainText = 964;

bool unknownSinceBegin = false;
OperationStop::Why lostSinceBegin = OperationStop::Why::None;
HeldTelling *held = nullptr;

void tell(const QString &text, OperationStop::Why why)
{
    Prompts::MsgBox(OperationStop::WithReason(text, why), Prompts::Buttons::Ok, Prompts::Icon::Warning, Modulo1::AppName());
}

bool linkAnswers()
{
    return Link::PortaAperta() && Connected;
}

} // namespace

OperationStop::Why OfLastCommand()
{
    switch (Modulo1::LastAtReply().outcome) {
    case AtOutcome::Cancelled:
        return OperationStop::Why::Cancelled;
    case AtOutcome::Closed:
        return OperationStop::Why::LinkLost;
    case AtOutcome::Timeout:
        // Not sent, as the phone refuses the line check: nothing was lost
        // (OperationStop::OfLastCommand).
        if (AtEngine::ProbeRefused() && Modulo1::LastAtReply().notSent)
            return OperationStop::Why::NotSentLineCheck;
        return OperationStop::Why::NoAnswer;
    case AtOutcome::WatchdogStopped:
        return OperationStop::Why::NoAnswer;
    case AtOutcome::Refused:
        // Not sent, the phone refusing the command's character set.
        return Modulo1::LastAtReply().notSent ? OperationStop::Why::NotSentCharset : OperationStop::Why::None;
    default:
        // Answered (a refusal and the data prompt included), or never sent.
        return OperationStop::Why::None;
    }
}

void Begin()
{
    unknownSinceBegin = false;
    lostSinceBegin = OperationStop::Why::None;
    // A selection refused by an earlier change is no reason of this one.
    SelectionRefusals::Begin();
}

Outcome Settle(bool confirmed, OperationStop::Why lost, const ReadBack &readBack, const std::function<void()> &markStale)
{
    if (lost == OperationStop::Why::None)
        return confirmed ? Outcome::Done : Outcome::NotDone;
    // Not sent: not made, and its caller tells why.
    if (lost == OperationStop::Why::NotSentLineCheck || lost == OperationStop::Why::NotSentCharset)
        return Outcome::NotDone;
    if (lostSinceBegin == OperationStop::Why::None)
        lostSinceBegin = lost;
    // The user's Cancel stops the operation: the phone is not asked again,
    // unless a caller tells what became of each change (HeldTelling): the
    // change whose wait was cancelled is then read back like any other.
    const bool cancelled = lost == OperationStop::Why::Cancelled;
    if ((!cancelled || held) && linkAnswers() && readBack) {
        // Should the read go unanswered too, the one message is the one below.
        const Watchdog::CallerTells callerTells;
        // After Cancel the operation sends nothing more, this read aside.
        std::optional<WaitWindow::CancelSetAside> readAfterCancel;
        if (cancelled)
            readAfterCancel.emplace();
        if (const std::optional<bool> holds = readBack()) {
            Debug::LogDebug(QStringLiteral("answer lost, read back: the change is %1").arg(*holds ? u"made" : u"not made"));
            return *holds ? Outcome::Done : Outcome::NotDone;
        }
    }
    Debug::LogDebug(QStringLiteral("answer lost: the outcome of the change is unknown"));
    unknownSinceBegin = true;
    // The change went out; the read that would have asked the phone did
    // not, as the phone refuses the line check: that is why it is unknown
    // (never that nothing was sent).
    if (OperationStop::OfLastCommand() == OperationStop::Why::NotSentLineCheck)
        lost = OperationStop::Why::UnaskedLineCheck;
    if (markStale)
        markStale();
    // Told by the caller, a cancelled wait is told as such.
    QString text = Txt(cancelled && held ? CancelledWaitText : UnknownOutcomeText);
    if (markStale)
        text += u' ' + Txt(ReadAgainText);
    if (held) {
        // The first is told; a store marked later still says so.
        if (held->text_.isEmpty()) {
            held->text_ = text;
            held->why_ = lost;
        } else if (markStale && !held->text_.contains(Txt(ReadAgainText))) {
            held->text_ += u' ' + Txt(ReadAgainText);
        }
        return Outcome::Unknown;
    }
    tell(text, lost);
    return Outcome::Unknown;
}

HeldTelling::HeldTelling() : outer_(held)
{
    held = this;
}

HeldTelling::~HeldTelling()
{
    held = outer_;
    if (!text_.isEmpty())
        tell(text_, why_);
}

QString HeldTelling::take()
{
    return std::exchange(text_, QString());
}

QString HeldTelling::message(QStringList lines, OperationStop::Why stopped)
{
    const bool waitCancelled = why_ == OperationStop::Why::Cancelled && !text_.isEmpty();
    if (const QString held = take(); !held.isEmpty())
        lines << held;
    const QString text = lines.join(u'\n');
    return waitCancelled && stopped == OperationStop::Why::Cancelled ? text : OperationStop::WithReason(text, stopped);
}

void HeldTelling::tellNotDone(const QStringList &lines, OperationStop::Why stopped)
{
    Prompts::MsgBox(message(lines, stopped), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
}

bool AnyUnknown()
{
    return unknownSinceBegin;
}

OperationStop::Why LostSinceBegin()
{
    return lostSinceBegin;
}

NotDone NotDoneNow()
{
    return {unknownSinceBegin, OfLastCommand()};
}

void TellNotDone(const QString &text, OperationStop::Why why)
{
    Prompts::MsgBox(OperationStop::WithReason(text, why), Prompts::Buttons::Ok, Prompts::Icon::Critical,
                    Modulo1::AppName());
}

bool ReadBackAfterCancel()
{
    return held != nullptr;
}

void TellDeletedDespiteCancel(bool several)
{
    TellDoneDespiteCancel(several ? AllDeletedDespiteCancelText : DeletedDespiteCancelText);
}

void TellDoneDespiteCancel(int textKey)
{
    Prompts::MsgBox(Txt(textKey), Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppName());
}

void resetForTests()
{
    unknownSinceBegin = false;
    lostSinceBegin = OperationStop::Why::None;
}

} // namespace LostAnswers
