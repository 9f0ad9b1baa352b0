#include "link/operation_stops.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "platform/user_prompts.h"

namespace OperationStop {

namespace {

constexpr int CancelledKey = 893;
constexpr int LinkLostKey = 894;
constexpr int NoAnswerKey = 895;
// "The phone answers, but refuses the line check the program makes before
// each command: nothing was sent. Connect to the phone again." and "...: it
// could not be asked what it holds. ..."
constexpr int NotSentLineCheckKey = 1200;
constexpr int UnaskedLineCheckKey = 1600;
// "The phone refused to switch to the character set the command is written
// in: nothing was sent. ..."
constexpr int NotSentCharsetKey = 1842;
// "The phone could not be read completely: nothing that was shown was
// changed, and nothing read in part was saved."
constexpr int NothingChangedKey = 990;

QuietReads *quiet = nullptr;

} // namespace

QuietReads::QuietReads(AtEnd atEnd) : outer_(quiet), atEnd_(atEnd)
{
    quiet = this;
}

QuietReads::~QuietReads()
{
    quiet = outer_;
    if (stopped_ && atEnd_ == AtEnd::TellNothingChanged)
        TellIncompleteRead(NothingChangedKey, why_);
}

Why OfLastCommand()
{
    const AtOutcome outcome = Modulo1::LastAtReply().outcome;
    if (outcome == AtOutcome::Cancelled || WaitWindow::CancelPressed())
        return Why::Cancelled;
    if (outcome == AtOutcome::Closed || outcome == AtOutcome::NotOpen || !Link::PortaAperta() || !Connected)
        return Why::LinkLost;
    // On a phone that refuses the line check: not sent, or sent and its
    // answer lost with no way to ask again.
    if (outcome == AtOutcome::Timeout && AtEngine::ProbeRefused())
        return Modulo1::LastAtReply().notSent ? Why::NotSentLineCheck : Why::UnaskedLineCheck;
    if (outcome == AtOutcome::Timeout || outcome == AtOutcome::WatchdogStopped)
        return Why::NoAnswer;
    // Held back by the engine, not refused by the phone: no empty answer.
    if (outcome == AtOutcome::Refused && Modulo1::LastAtReply().notSent)
        return Why::NotSentCharset;
    return Why::None;
}

QString Reason(Why why)
{
    switch (why) {
    case Why::Cancelled:
        return Txt(CancelledKey);
    case Why::LinkLost:
        return Txt(LinkLostKey);
    case Why::NoAnswer:
        return Txt(NoAnswerKey);
    case Why::NotSentLineCheck:
        return Txt(NotSentLineCheckKey);
    case Why::UnaskedLineCheck:
        return Txt(UnaskedLineCheckKey);
    case Why::NotSentCharset:
        return Txt(NotSentCharsetKey);
    case Why::None:
        break;
    }
    return {};
}

QString WithReason(const QString &text, Why why)
{
    const QString reason = Reason(why);
    return reason.isEmpty() ? text : text + QStringLiteral("\n\n") + reason;
}

void TellCancelled()
{
    Prompts::MsgBox(Reason(Why::Cancelled), Prompts::Buttons::Ok, Prompts::Icon::Warning, Modulo1::AppName());
}

void TellIncompleteRead(int textKey, Why why)
{
    TellIncompleteRead(Txt(textKey), why);
}

void TellIncompleteRead(const QString &text, Why why)
{
    if (quiet) {
        // The first stop's reason is the one told.
        if (!quiet->stopped_)
            quiet->why_ = why;
        quiet->stopped_ = true;
        return;
    }
    // One stop, one message: the watchdog that closed the link said so.
    if (why == Why::LinkLost && Watchdog::TakeClosingTold())
        return;
    Prompts::MsgBox(WithReason(text, why), Prompts::Buttons::Ok, Prompts::Icon::Warning, Modulo1::AppName());
}

bool StoppedAndTold(int textKey)
{
    const Why why = OfLastCommand();
    if (why == Why::None)
        return false;
    Modulo1::HideWait();
    TellIncompleteRead(textKey, why);
    return true;
}

} // namespace OperationStop
