// Voice calls from the main window: dialling the selected row's number or a
// picked one, following the call with the monitor until it ends or the
// user cancels, and the credit query.
#include "shell/ui/frm_main.h"

#include "calls/voice_call.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "link/wait_window.h"
#include "platform/user_prompts.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>

void frmMain::Chiama()
{
    const QString number = columnText(currentRow(), 2);
    if (!number.isEmpty())
        ChiamaNumero(number);
}

void frmMain::ChiamaNumero(const QString &number)
{
    if (!Connected)
        return;
    if (!VoiceCall::IsDialable(number)) {
        Prompts::MsgBox(Txt(386), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
        return;
    }
    Dialling = true;
    AbortRequested = false;
    const auto done = qScopeGuard([this] {
        TimerCall->stop();
        Dialling = false;
        PollAllowed = true;
    });
    WaitOwner = 0;
    Modulo1::ShowWait(Txt(63), true);
    showMinimized();
    PollAllowed = false;
    LastResult = QString();

    // Over the bridge socket the engine waits past the phone's OK, so a call
    // that goes through ends this wait by the silence limit: the usual way
    // there, not a silent link, and not counted against it.
    const qint16 timeoutsBefore = TimeoutHits;
    const AtReply dial = Modulo1::SendATReply(VoiceCall::DialCommand(number), 5, true);
    if (IrDAMode && dial.outcome == AtOutcome::Timeout)
        TimeoutHits = timeoutsBefore;
    const QString reply = dial.text;
    if (!VoiceCall::IsFollowed(reply)) {
        Prompts::MsgBox(VoiceCall::ResultMessage(number, reply), Prompts::Buttons::Ok, Prompts::Icon::Critical,
                        Modulo1::AppName());
        Modulo1::HideWait();
        showNormal();
        return;
    }
    CallActive = false;
    TimerCall->start(VoiceCall::MonitorIntervalMs());
    // Until the phone lists no call, the user cancels, or the link is gone.
    while (!CallActive && !AbortRequested && Connected)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    TimerCall->stop();
    if (AbortRequested)
        Modulo1::SendAT(QStringLiteral("ATH0"), 6, true); // returns at once: the Cancel is still pending
    Modulo1::HideWait();
    showNormal();
    const QString result = LastResult.toString();
    if (!result.isEmpty())
        Prompts::MsgBox(VoiceCall::ResultMessage(number, result), Prompts::Buttons::Ok, Prompts::Icon::Critical,
                        Modulo1::AppName());
}

void frmMain::TimerCall_Timer()
{
    TimerCall->stop();
    if (!Dialling)
        return;
    if (VoiceCall::PollFindsNoCall())
        CallActive = true;
    else if (Dialling)
        TimerCall->start(VoiceCall::MonitorIntervalMs());
}

void frmMain::ShowCredito()
{
    if (!Connected)
        return;
    WaitOwner = 0;
    Modulo1::ShowWait(Modulo1::DefaultWaitMessage, false);
    const QString reply = VoiceCall::QueryCredit();
    Modulo1::HideWait();
    // The user's Cancel ended the wait: there is no answer to show.
    if (OperationStop::OfLastCommand() == OperationStop::Why::Cancelled)
        return;
    Prompts::MsgBox(reply, Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppName());
}
