#include "link/at_engine.h"

#include "core/debug_log.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/indications.h"
#include "link/link_state.h"
#include "link/receive_path.h"
#include "platform/cp1252.h"
#include "platform/serial_port.h"
#include "platform/tcp_link.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QScopeGuard>

#include <optional>

Q_LOGGING_CATEGORY(lcLink, "marentix.link", QtWarningMsg)

namespace {

constexpr QChar CtrlZ = QChar(26);

bool engineBusy = false;
QEventLoop *currentLoop = nullptr;
AtReply lastReply;

// The wait in progress.
struct Wait {
    bool active = false;
    bool socket = false;
    std::optional<AtResults::FinalMatch> final;
    QString finalLine;       // the final result line itself
    qsizetype finalEnd = -1; // where it ends in RxBuffer
};
Wait wait;

bool linkOpen(bool socket)
{
    return socket ? Link::Sock().State() == TcpLink::sckConnected : Link::MSComm1().PortOpen();
}

bool isErrorOutcome(AtOutcome outcome)
{
    return outcome == AtOutcome::Error || outcome == AtOutcome::CmeError || outcome == AtOutcome::CmsError;
}

AtReply refuse(const QString &command, const char *why)
{
    qCWarning(lcLink) << "command refused:" << why << command;
    Debug::LogDebug(QStringLiteral("command refused (%1): %2").arg(QLatin1String(why), command));
    lastReply = {AtResults::Errore, AtOutcome::Refused, -1};
    return lastReply;
}

// Lets events run until something the wait watches may have changed.
void pump(QEventLoop &loop)
{
    currentLoop = &loop;
    loop.exec();
    currentLoop = nullptr;
}

// RxBuffer cut after the final result line (anything behind it in the same
// chunk is no part of this reply), with its CR LF complete.
void cutAtFinal()
{
    if (wait.finalEnd < 0 || wait.finalEnd > RxBuffer.size())
        return;
    qsizetype end = wait.finalEnd;
    if (end < RxBuffer.size() && RxBuffer.at(end) == u'\n' && end > 0 && RxBuffer.at(end - 1) == u'\r')
        ++end;
    RxBuffer.truncate(end);
    if (RxBuffer.endsWith(u'\r'))
        RxBuffer += u'\n'; // the LF of the final CR LF is still on its way
}

// Every way out of an exchange: the serial reply goes to the log, Cancel
// overrides whatever arrived, and the link is idle again.
AtReply finish(AtReply reply, bool socket)
{
    if (!socket)
        Debug::LogDebug(RxBuffer + QStringLiteral("\r\n") + AtResults::Separator + QStringLiteral("\r\n"));
    if (AbortRequested)
        reply = {AtResults::Errore, AtOutcome::Cancelled, -1};
    LinkIdle = true;
    lastReply = reply;
    return reply;
}

AtReply exchange(const QString &command, int timeoutSeconds, bool appendCR, bool noWait, bool socket)
{
    engineBusy = true;
    const auto release = qScopeGuard([] {
        engineBusy = false;
        wait = Wait();
        ReceivePath::Splitter().endReply();
        Indications::Schedule();
    });

    Debug::LogDebug(command);
    if (!Dialling)
        AbortRequested = false;
    LinkIdle = false;

    AtReply reply;
    if (!linkOpen(socket))
        return finish({QString(), AtOutcome::NotOpen, -1}, socket);

    if (!socket)
        Link::MSComm1().InputMode = 0;
    ObexRawMode = false;
    RxBuffer.clear();
    ReceivePath::Splitter().startReply(command, AtResults::expectedPrefixOf(command));
    wait = Wait();
    wait.active = true;
    wait.socket = socket;

    if ((command == u"+++" && PhoneModel >= 20) || (!socket && noWait)) {
        RxBuffer = AtResults::NoWaitOk;
        wait.final = AtResults::FinalMatch{AtOutcome::NoWait, -1, 0};
    }

    QByteArray bytes = Cp1252::fromUnicode(command);
    const bool loneCtrlZ = !socket && command.size() == 1 && command.at(0) == CtrlZ;
    if (appendCR && !loneCtrlZ)
        bytes += '\r';
    if (socket)
        Link::Sock().SendData(bytes);
    else
        Link::MSComm1().Output(bytes);

    Watchdog::Arm(timeoutSeconds);

    QEventLoop loop;
    bool shaped = false; // the reply was replaced by a result text of its own
    AtOutcome ended = AtOutcome::Ok;
    for (;;) {
        if (wait.final)
            break;
        if (!linkOpen(socket)) {
            ended = AtOutcome::Closed;
            break;
        }
        if (!Watchdog::IsArmed()) {
            ended = TimeoutCount <= 0 ? AtOutcome::Timeout : AtOutcome::WatchdogStopped;
            break;
        }
        if (AbortRequested) {
            ended = AtOutcome::Cancelled;
            break;
        }
        pump(loop);

        if (socket && Dialling && wait.final) {
            cutAtFinal();
            if (wait.final->outcome == AtOutcome::Ok && RxBuffer == AtResults::BareOk) {
                // The phone accepted the dial command: wait for the call progress.
                RxBuffer.clear();
                wait.final.reset();
                wait.finalEnd = -1;
                continue;
            }
            if (wait.final->dialText != 0 && RxBuffer == QStringLiteral("\r\n") + wait.finalLine + QStringLiteral("\r\n")) {
                reply = {Txt(wait.final->dialText), AtOutcome::DialResult, -1};
                RxBuffer = reply.text;
                shaped = true;
                break;
            }
        }
        if (!socket && Dialling && (RxBuffer == AtResults::BareOk || TimeoutCount == 1)) {
            RxBuffer = AtResults::NoWaitOk;
            wait.final = AtResults::FinalMatch{AtOutcome::DialResult, -1, 0};
            wait.finalEnd = -1;
        }
        if (wait.final && isErrorOutcome(wait.final->outcome)) {
            reply = {AtResults::Errore, wait.final->outcome, wait.final->errorCode};
            RxBuffer = reply.text;
            shaped = true;
            break;
        }
        if (!wait.final && RxBuffer.endsWith(QStringLiteral("> "))) {
            reply = {AtResults::Prompt, AtOutcome::Prompt, -1};
            RxBuffer = reply.text;
            shaped = true;
            break;
        }
    }

    if (!shaped) {
        if (wait.final) {
            cutAtFinal();
            ended = wait.final->outcome;
        }
        RxBuffer = AtResults::shapeReply(RxBuffer);
        reply = {RxBuffer, ended, -1};
    }
    Watchdog::Disarm();
    return finish(reply, socket);
}

// Everything both entries check before a command goes out.
std::optional<AtReply> refusal(const QString &command)
{
    if (engineBusy)
        return refuse(command, "a command is in flight");
    if (LinkHooks::ObexExchangeBusy && LinkHooks::ObexExchangeBusy())
        return refuse(command, "an OBEX exchange is in flight");
    if (!AtResults::isSafeCommand(command))
        return refuse(command, "line break or Ctrl-Z inside the command");
    return std::nullopt;
}

void leaveObexMode()
{
    // The OBEX layer clears ObexMode before its own commands, so they do
    // not come back here.
    if (ObexMode && LinkHooks::LeaveObexMode)
        LinkHooks::LeaveObexMode();
}

} // namespace

namespace Modulo1 {

AtReply SendATReply(const QString &command, int timeoutSeconds, bool appendCR, bool noWait)
{
    if (auto refused = refusal(command))
        return *refused;
    leaveObexMode();
    if (IrDAMode)
        return exchange(command, timeoutSeconds, appendCR, false, true);
    return exchange(command, timeoutSeconds, appendCR, noWait, false);
}

AtReply SendATSocketReply(const QString &command, int timeoutSeconds, bool appendCR)
{
    if (auto refused = refusal(command))
        return *refused;
    leaveObexMode();
    return exchange(command, timeoutSeconds, appendCR, false, true);
}

QString SendAT(const QString &command, int timeoutSeconds, bool appendCR, bool noWait)
{
    return SendATReply(command, timeoutSeconds, appendCR, noWait).text;
}

QString SendATSocket(const QString &command, int timeoutSeconds, bool appendCR)
{
    return SendATSocketReply(command, timeoutSeconds, appendCR).text;
}

const AtReply &LastAtReply()
{
    return lastReply;
}

} // namespace Modulo1

namespace AtEngine {

bool Busy()
{
    return engineBusy;
}

void wake()
{
    if (currentLoop)
        currentLoop->quit();
}

void takeReplyLines(const QList<AtLineSplitter::Line> &lines, qsizetype base)
{
    if (!wait.active || wait.final)
        return;
    for (const AtLineSplitter::Line &line : lines) {
        if (auto match = AtResults::finalResultOf(line.text, wait.socket && Dialling)) {
            wait.final = match;
            wait.finalLine = line.text;
            wait.finalEnd = base + line.end;
            break;
        }
    }
}

void resetForTests()
{
    lastReply = AtReply();
}

} // namespace AtEngine
