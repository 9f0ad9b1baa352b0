#include "link/connect_handshake.h"

#include "core/app_settings.h"
#include "core/desktop_services.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_results.h"
#include "link/at_watchdog.h"
#include "link/line_charset.h"
#include "link/operation_stops.h"
#include "link/phone_identity.h"
#include "link/wait_window.h"
#include "platform/app_paths.h"
#include "platform/serial_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace ConnectHandshake {

namespace {
int stepIntervalMs = 1000;
} // namespace

int StepIntervalMs()
{
    return stepIntervalMs;
}

void setStepIntervalMsForTests(int ms)
{
    stepIntervalMs = ms;
}

void DeleteWorkingCopies()
{
    Modulo1::DeleteFileIfExists(AppPaths::programFile(QStringLiteral("tmp.rub")));
    Modulo1::DeleteFileIfExists(AppPaths::programFile(QStringLiteral("tmp.ri")));
}

QList<LoadedFlag> ClearedFlags(bool autoLoadRub)
{
    using F = LoadedFlag;
    QList<LoadedFlag> flags = {F::BatteryRead, F::NetworkRead};
    if (!autoLoadRub)
        flags << F::PbLoaded0 << F::PbLoaded1 << F::PbLoaded2 << F::PbLoaded3 << F::PbLoaded4 << F::AddressBookLoaded;
    flags << F::OrganiserLoaded << F::SmscLoaded << F::SmsTableLoaded << F::FlexArchiveLoaded << F::CallListLoaded0
          << F::CallListLoaded1 << F::CallListLoaded2 << F::LogoLoaded << F::ClockLoaded << F::LocksLoaded
          << F::DivertsLoaded;
    return flags;
}

void ClearReadFlags()
{
    PhoneInfo.Identified = false;
    for (LoadedFlag flag : ClearedFlags(AppSettings.AutoLoadRub != 0))
        Shell::clearLoadedFlag(flag);
}

QString LinkName()
{
    return IrDAMode ? QStringLiteral("IrDA") : QStringLiteral("COM") + QString::number(Link::MSComm1().CommPort());
}

WakeUpResult WakePhone()
{
    const AtEngine::WakeUp wakeUp;
    WakeUpResult result;
    // Any answer to a line of the wake-up (OK, a refusal, the first data
    // that stopped the watchdog) shows that the cable reaches the phone.
    const auto heard = [&result](const AtReply &reply) {
        if (reply.outcome == AtOutcome::Ok || reply.outcome == AtOutcome::WatchdogStopped || AtResults::isRefusal(reply.outcome))
            result.answered = true;
        return reply;
    };
    const auto probe = [&heard](int attempt, int seconds) {
        Modulo1::SetWaitMessage(Txt(ProgressText).arg(LinkName()).arg(attempt).arg(WakeAttempts));
        return heard(Modulo1::SendATReply(QStringLiteral("AT"), seconds, true));
    };
    // A phone left at its data prompt (by an earlier session, a line cut
    // while it waited for data) takes every line as data and says nothing:
    // Esc brings it back to commands (it answers OK). It goes out at once
    // when the echo step's "ATE0" is still unanswered, else as soon as a
    // line goes unanswered ("+++", which only the bridge socket waits for,
    // or the first probe). A phone at commands takes it as nothing.
    bool promptLeft = false;
    const auto leavePrompt = [&promptLeft] {
        AtEngine::LeavePossiblePrompt();
        promptLeft = true;
    };
    // The echo step's answer has had the connect chain's step to come; a
    // tick more on a busy line.
    QElapsedTimer echoWait;
    echoWait.start();
    while (AtEngine::LateReplies() > 0 && echoWait.elapsed() < Watchdog::TickMs() && Link::PortaAperta())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    if (AtEngine::LateReplies() > 0)
        leavePrompt();
    const auto unanswered = [&promptLeft, &leavePrompt](const AtReply &reply) {
        if (reply.outcome == AtOutcome::Timeout && !promptLeft)
            leavePrompt();
    };
    unanswered(heard(Modulo1::SendATReply(QStringLiteral("+++"), 6, true, true)));
    if (WaitWindow::CancelPressed())
        return result;
    // A phone of the newest family that sits in its binary USB protocol
    // answers nothing at all; the OBEX layer's probe brings it back (its
    // result is not needed: the next probes tell). A phone that answered
    // anything (an ERROR for the "+++" line below) speaks AT commands and is
    // not probed.
    const AtReply first = probe(1, 2);
    if (WaitWindow::CancelPressed())
        return result;
    unanswered(first);
    if (first.outcome == AtOutcome::Timeout && !first.text.contains(QLatin1String("OK")) && LinkHooks::ProbeUsbX65)
        LinkHooks::ProbeUsbX65();
    const int seconds[] = {1, 1, 2};
    for (int attempt = 2; attempt <= WakeAttempts; ++attempt) {
        probe(attempt, seconds[attempt - 2]);
        if (WaitWindow::CancelPressed())
            return result;
    }
    // Every late answer of the probes ("+++" taken for a command line by a
    // phone already in command mode, a probe answered after its time-out)
    // is let through by the engine before the next command goes out.
    result.awake = Modulo1::LastAtReply().outcome == AtOutcome::Ok;
    return result;
}

void LearnCharacterSet()
{
    LineCharset::LearnAtConnect();
    Modulo1::SendAT(LineCharset::switchCommand(LineCharset::Set::Gsm), 6, true);
}

void SetResultFormat()
{
    Modulo1::SendAT(QStringLiteral("ATQ0V1"), 6, true);
    Modulo1::SendAT(QStringLiteral("AT+CMEC=2"), 6, true);
}

void PrepareConnection()
{
    Modulo1::SendAT(QStringLiteral("AT+CMEE=0"), 6, true);
    for (int i = 0; i < 3; ++i)
        Modulo1::SendAT(QStringLiteral("ATE0"), 6, true);
}

quint8 ModelAfterUnsupportedPhone()
{
    const quint8 before = Identity::ModelBeforeIdentification();
    return before < ModelCount ? before : 0;
}

QString FailureText(bool answered, bool checkRefused, bool silentWhileIdentified)
{
    if (!answered)
        return OperationStop::WithReason(Txt(100), silentWhileIdentified ? OperationStop::Why::NoAnswer : OperationStop::Why::None);
    // "The phone answered, but the connection could not be completed. Try
    // to connect again."
    constexpr int AnsweredKey = 1340;
    // "The phone answers, but refuses the line check the program makes
    // before each command."
    constexpr int CheckRefusedKey = 1341;
    return Txt(AnsweredKey) + QStringLiteral("\n\n") + (checkRefused ? Txt(CheckRefusedKey) : OperationStop::Reason(OperationStop::Why::NoAnswer));
}

QString NotSupportedText(const QString &manufacturer, const QString &model)
{
    return QStringLiteral("Phone not supported (") + manufacturer + u' ' + model + u')';
}

QString PhoneNodeText(const QString &manufacturer, const QString &model)
{
    const QString text = manufacturer + u' ' + model;
    return text == QLatin1String(" ") ? Txt(32) : text;
}

} // namespace ConnectHandshake
