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
#include "platform/vb.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTimer>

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

// Commands written whose final result has not arrived (a time-out, a
// Cancel, "+++" and the echo step's "ATE0" sent without waiting). Their
// answers may still come; before the next command the engine lets them
// arrive and drops them, so that no late answer is ever taken for the
// answer of a later command.
int lateReplies = 0;
int interruptions = 0;
QElapsedTimer sinceLastChunk;
// How long the line must stay quiet, in watchdog ticks, before a late
// answer that has not come is given up: the time-out of the command that
// owes it, at least three ticks and at most four.
constexpr int ResyncQuietTicks = 3;
constexpr int ResyncQuietMaxTicks = 4;
int resyncQuietTicks = ResyncQuietTicks;
// The longest the resynchronisation waits while noise keeps coming.
constexpr int ResyncMaxTicks = 8;

void oweAnswer(int timeoutSeconds)
{
    ++lateReplies;
    resyncQuietTicks = qMax(resyncQuietTicks, qBound(ResyncQuietTicks, timeoutSeconds, ResyncQuietMaxTicks));
}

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
    lastReply = {AtResults::Errore, AtOutcome::Refused, -1, {}};
    return lastReply;
}

// Lets events run until something the wait watches may have changed.
void pump(QEventLoop &loop)
{
    currentLoop = &loop;
    loop.exec();
    currentLoop = nullptr;
}

void writeBytes(const QByteArray &bytes, bool socket)
{
    if (socket)
        Link::Sock().SendData(bytes);
    else
        Link::MSComm1().Output(bytes);
}

bool promptArrived()
{
    // "> " or ">" at the start of the last line, with nothing after it but
    // line breaks (an indication after the prompt went to its handler).
    qsizetype end = RxBuffer.size();
    while (end > 0 && (RxBuffer.at(end - 1) == u'\r' || RxBuffer.at(end - 1) == u'\n'))
        --end;
    qsizetype start = end;
    while (start > 0 && RxBuffer.at(start - 1) != u'\r' && RxBuffer.at(start - 1) != u'\n')
        --start;
    const QStringView last = QStringView(RxBuffer).mid(start, end - start);
    return last == u"> " || last == u">";
}

// Lets the late answers of earlier commands arrive and drops them: until
// every one has come, or the line has been quiet for resyncQuietTicks (two
// ticks while the phone has said nothing since opening). A data prompt
// left open by a command that timed out is closed with Esc.
void resync(bool socket, QEventLoop &loop, bool cancelStops)
{
    if (lateReplies <= 0)
        return;
    Debug::LogDebug(QStringLiteral("waiting for %1 late answer(s)").arg(lateReplies));
    RxBuffer.clear();
    // This wait is no command's silence: the watchdog (still armed for the
    // first answer after opening) counts from the next command on.
    Watchdog::Disarm();
    const int tick = Watchdog::TickMs();
    // A phone that has said nothing yet since the link opened gets a
    // shorter wait, so a silent line is given up sooner.
    const int quietTicks = Connected ? resyncQuietTicks : ResyncQuietTicks - 1;
    QElapsedTimer total;
    total.start();
    sinceLastChunk.start();
    QTimer wake;
    wake.setInterval(qMax(1, tick / 4));
    QObject::connect(&wake, &QTimer::timeout, [] { AtEngine::wake(); });
    wake.start();
    while (lateReplies > 0 && linkOpen(socket) && sinceLastChunk.elapsed() < quietTicks * tick
           && total.elapsed() < ResyncMaxTicks * tick && !(cancelStops && AbortRequested)) {
        pump(loop);
        if (promptArrived()) {
            writeBytes(QByteArray(1, char(27)), socket);
            RxBuffer.clear();
        }
    }
    if (cancelStops && AbortRequested) {
        // Cancel while the line settles: the command does not go out, and
        // the answers still due are waited for before the next one.
        RxBuffer.clear();
        return;
    }
    if (lateReplies > 0)
        Debug::LogDebug(QStringLiteral("%1 late answer(s) never came").arg(lateReplies));
    Debug::LogDebug(RxBuffer + QStringLiteral("\r\n") + AtResults::Separator + QStringLiteral("\r\n"));
    lateReplies = 0;
    resyncQuietTicks = ResyncQuietTicks;
    RxBuffer.clear();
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
    if (reply.outcome == AtOutcome::Timeout || reply.outcome == AtOutcome::Closed || AbortRequested)
        ++interruptions;
    if (!socket)
        Debug::LogDebug(RxBuffer + QStringLiteral("\r\n") + AtResults::Separator + QStringLiteral("\r\n"));
    if (AbortRequested) {
        if (reply.outcome == AtOutcome::Prompt) {
            // The phone waits for data that will not come: Esc closes the
            // prompt, and its answer is one to let pass.
            writeBytes(QByteArray(1, char(27)), socket);
            oweAnswer(0);
        }
        // What arrived whole stays readable for a caller that keeps it.
        reply = {AtResults::Errore, AtOutcome::Cancelled, -1, reply.lines};
    }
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
    if (!linkOpen(socket)) {
        lateReplies = 0;
        return finish({QString(), AtOutcome::NotOpen, -1, {}}, socket);
    }

    if (!socket)
        Link::MSComm1().InputMode = 0;
    ObexRawMode = false;
    QEventLoop loop;
    // While a call is dialled a Cancel from before stays set, and the
    // commands that end the call must still go out.
    const bool cancelStops = !AbortRequested;
    resync(socket, loop, cancelStops);
    if (!linkOpen(socket))
        return finish({QString(), AtOutcome::NotOpen, -1, {}}, socket);
    if (cancelStops && AbortRequested)
        return finish({AtResults::Errore, AtOutcome::Cancelled, -1, {}}, socket);
    RxBuffer.clear();
    ReceivePath::Splitter().startReply(command, AtResults::expectedPrefixOf(command));
    wait = Wait();
    wait.active = true;
    wait.socket = socket;

    if ((command == u"+++" && Modulo1::EscapeUnanswered()) || (!socket && noWait)) {
        RxBuffer = AtResults::NoWaitOk;
        wait.final = AtResults::FinalMatch{AtOutcome::NoWait, -1, 0, {}};
        // Whatever the phone answers comes later, and is not the answer of
        // the next command.
        oweAnswer(0);
    }

    QByteArray bytes = Cp1252::fromUnicode(command);
    const bool loneCtrlZ = !socket && command.size() == 1 && command.at(0) == CtrlZ;
    if (appendCR && !loneCtrlZ)
        bytes += '\r';
    writeBytes(bytes, socket);

    Watchdog::Arm(timeoutSeconds);

    bool shaped = false; // the reply was replaced by a result text of its own
    AtOutcome ended = AtOutcome::Ok;
    for (;;) {
        if (wait.final)
            break;
        if (!linkOpen(socket)) {
            ended = AtOutcome::Closed;
            lateReplies = 0;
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
                reply = {Txt(wait.final->dialText), AtOutcome::DialResult, -1, {}};
                RxBuffer = reply.text;
                shaped = true;
                break;
            }
        }
        if (!socket && Dialling && (RxBuffer == AtResults::BareOk || TimeoutCount == 1)) {
            RxBuffer = AtResults::NoWaitOk;
            wait.final = AtResults::FinalMatch{AtOutcome::DialResult, -1, 0, {}};
            wait.finalEnd = -1;
        }
        if (wait.final && isErrorOutcome(wait.final->outcome)) {
            cutAtFinal();
            reply = {AtResults::Errore, wait.final->outcome, wait.final->errorCode, {}};
            reply.lines = AtResults::cleanReply(RxBuffer, wait.final).lines;
            RxBuffer = reply.text;
            shaped = true;
            break;
        }
        if (wait.final && wait.final->outcome == AtOutcome::Connect) {
            cutAtFinal();
            reply = {vb::Trim(wait.finalLine), AtOutcome::Connect, -1, {}};
            RxBuffer = reply.text;
            shaped = true;
            break;
        }
        if (!wait.final && promptArrived()) {
            reply = {AtResults::Prompt, AtOutcome::Prompt, -1, {}};
            RxBuffer = reply.text;
            shaped = true;
            break;
        }
    }

    if (!shaped) {
        if (wait.final) {
            cutAtFinal();
            ended = wait.final->outcome;
        } else {
            // The command's answer may still come: it must not be taken
            // for the answer of the next one.
            if (ended == AtOutcome::Timeout || ended == AtOutcome::WatchdogStopped || ended == AtOutcome::Cancelled)
                oweAnswer(timeoutSeconds);
            RxBuffer += ReceivePath::Splitter().held();
        }
        QStringList lines;
        if (wait.finalEnd >= 0 || !wait.final) {
            const AtResults::CleanReply clean = AtResults::cleanReply(RxBuffer, wait.final);
            RxBuffer = clean.text;
            lines = clean.lines;
        }
        RxBuffer = AtResults::shapeReply(RxBuffer);
        reply = {RxBuffer, ended, -1, lines};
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
    if (!wait.active) {
        // Between commands, or while resynchronising: late answers.
        for (const AtLineSplitter::Line &line : lines) {
            if (lateReplies > 0 && AtResults::finalResultOf(line.text, false, line.crOnly))
                --lateReplies;
        }
        return;
    }
    if (wait.final)
        return;
    for (const AtLineSplitter::Line &line : lines) {
        if (auto match = AtResults::finalResultOf(line.text, wait.socket && Dialling, line.crOnly)) {
            wait.final = match;
            wait.finalLine = line.text;
            wait.finalEnd = base + line.end;
            break;
        }
    }
}

void chunkArrived()
{
    sinceLastChunk.start();
}

void ExpectLateReply()
{
    oweAnswer(0);
}

void ForgetLateReplies()
{
    lateReplies = 0;
    resyncQuietTicks = ResyncQuietTicks;
}

int LateReplies()
{
    return lateReplies;
}

int Interruptions()
{
    return interruptions;
}

void resetForTests()
{
    lastReply = AtReply();
    ForgetLateReplies();
}

} // namespace AtEngine
