#include "obex/obex_exchange.h"

#include "core/debug_log.h"
#include "core/model_tables.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "link/receive_path.h"
#include "link/wait_window.h"
#include "obex/obex_bytes.h"
#include "obex/obex_state.h"
#include "obex/serial_framing.h"
#include "platform/serial_port.h"
#include "platform/tcp_link.h"
#include "platform/vb.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcObex, "marentix.obex", QtWarningMsg)

namespace ObexExchange {

namespace {

bool busy = false;
Outcome last;

// The operation in progress (Operation scopes) and its Cancel.
int operationDepth = 0;
bool cancelled = false;
bool tooLarge = false;
// The answer of an earlier exchange may still come (late answers above).
bool lateOwed = false;
// Tests: every wait of an exchange this many times its length.
double waitScale = 1.0;

qint64 scaled(qint64 ms)
{
    return std::max<qint64>(1, qint64(double(ms) * waitScale));
}

// The packet length a response carries in its bytes 1 and 2.
int declaredLength()
{
    return quint8(ObexRxBuffer.at(1)) << 8 | quint8(ObexRxBuffer.at(2));
}

// The bytes received make up at least one whole packet.
bool packetWhole()
{
    return ObexRxCount >= 3 && declaredLength() >= 3 && declaredLength() <= ObexRxCount;
}

bool isObexRequest(const QByteArray &request)
{
    if (request.isEmpty())
        return false;
    switch (quint8(request.at(0)) & 0x7F) {
    case 0x00: // CONNECT
    case 0x01: // DISCONNECT
    case 0x02: // PUT
    case 0x03: // GET
    case 0x05: // SETPATH
    case 0x7F: // ABORT
        return true;
    default:
        return false;
    }
}

// Cancel, as the current exchange sees it: pressed now, or earlier in the
// operation.
bool cancelSeen()
{
    if (AbortRequested && operationDepth > 0)
        cancelled = true;
    return AbortRequested || (operationDepth > 0 && cancelled);
}

// A loop that wakes when a chunk arrives, the link closes, TOutRaw fires,
// or a Cancel tick passes.
struct Watch
{
    QEventLoop loop;
    QTimer wake;
    QTimer cancelTick;
    QObject context;

    Watch()
    {
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
        cancelTick.setInterval(CancelTickMs);
        QObject::connect(&cancelTick, &QTimer::timeout, &loop, &QEventLoop::quit);
        cancelTick.start();
        // Connected after the receive path's own handlers, so the buffer has
        // already taken the chunk when the wait looks at it.
        const auto look = [this] { loop.quit(); };
        QObject::connect(&Link::MSComm1(), &SerialPort::OnComm, &context, look);
        QObject::connect(&Link::Sock(), &TcpLink::DataArrival, &context, look);
        QObject::connect(&Link::Sock(), &TcpLink::Closed, &context, look);
        QObject::connect(&ReceivePath::TOutRaw(), &QTimer::timeout, &context, look);
    }
};

// Lets the answer of an earlier exchange that ended early arrive, and drops
// it (with whatever came in front of it since).
void dropLateAnswer()
{
    if (!lateOwed)
        return;
    lateOwed = false;
    Watch watch;
    QElapsedTimer total, quiet;
    total.start();
    quiet.start();
    int seen = ObexRxCount;
    while (!packetWhole() && quiet.elapsed() < scaled(LateQuietMs) && total.elapsed() < scaled(LateMaxMs)
           && Link::PortaAperta() && !cancelSeen()) {
        watch.wake.start(int(std::max<qint64>(1, scaled(LateQuietMs) - quiet.elapsed())));
        watch.loop.exec();
        if (ObexRxCount != seen) {
            seen = ObexRxCount;
            quiet.start();
        }
    }
    const QByteArray dropped = ObexRxBuffer.left(std::max(ObexRxCount, 0));
    ModuloMMC::LogLine(QStringLiteral("--- late answer dropped (%1 bytes):\r\n").arg(dropped.size())
                       + ModuloMMC::BytesToHexDump(dropped));
}

// The wait of one exchange, from the write to the end of the response.
End awaitResponse(const QElapsedTimer &sinceCall, int tickLimit)
{
    Watch watch;
    const bool lengthRule = ObexConnessoFB;
    const qint64 idleLimitMs = scaled(qint64(tickLimit) * TickMs);
    const qint64 capMs = scaled(IdleRuleCapMs);
    QElapsedTimer silence;
    int seen = 0;
    for (;;) {
        if (ObexRxCount != seen) {
            seen = ObexRxCount;
            silence.start();
        }
        if (!Link::PortaAperta())
            return End::Closed;
        if (cancelSeen())
            return End::Cancelled;
        if (lengthRule) {
            if (ObexRxCount >= 3 && declaredLength() == ObexRxCount)
                return End::Length;
            if (!ReceivePath::TOutRaw().isActive())
                return End::RawTimeout;
            // TOutRaw, the next chunk or the Cancel tick wakes the wait.
        } else {
            const qint64 elapsed = sinceCall.elapsed();
            if (elapsed >= capMs)
                return End::Cap;
            qint64 next = capMs - elapsed;
            if (ObexRxCount > 0) {
                const qint64 quiet = silence.elapsed();
                if (quiet >= idleLimitMs)
                    return End::Idle;
                if (!ReceivePath::TOutRaw().isActive())
                    return End::RawTimeout;
                next = std::min(next, idleLimitMs - quiet);
            }
            watch.wake.start(int(std::max<qint64>(next, 1)));
        }
        watch.loop.exec();
    }
}

// Steps of one exchange on an open link; the reply and how it ended.
End exchangeOnOpenLink(const QByteArray &request, const QByteArray &logged, QByteArray &reply, int tickLimit,
                       const QString &label, const QElapsedTimer &sinceCall)
{
    if (!IrDAMode)
        Link::MSComm1().InputMode = 1;
    ObexRawMode = true;
    ModuloMMC::LogLine(QStringLiteral("--- Comando:  [") + label + QStringLiteral("]\r\n")
                       + ModuloMMC::BytesToHexDump(logged));

    ObexRxBuffer.clear();
    ObexRxCount = 0;
    QTimer &rawTimeout = ReceivePath::TOutRaw();
    rawTimeout.stop();
    rawTimeout.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    rawTimeout.setInterval(int(scaled(RawTimeoutMs)));
    rawTimeout.start();
    Link::Write(request);
    ReceivePath::TimerRawTag = 0;

    const End end = awaitResponse(sinceCall, tickLimit);

    ReceivePath::TimerRaw().stop();
    rawTimeout.stop();
    // Bytes still waiting in the port's input are part of the response.
    if (!IrDAMode && Link::MSComm1().PortOpen())
        ReceivePath::MSComm1_OnComm();

    reply = ObexRxBuffer.left(std::max(ObexRxCount, 0));
    // A response to an OBEX request that is not whole may still be coming
    // (serial frames and the probe frames have their own ends).
    // The phone's sessions are then no longer known: the next operation opens
    // them anew rather than speak into a session the phone may have ended.
    if (isObexRequest(request) && !packetWhole()) {
        if (end != End::Closed)
            lateOwed = true;
        ObexConnessoFB = false;
        ObexConnessoIrMC = false;
        InLuidFolder = {};
        ObexAtRoot = false;
    }
    ModuloMMC::LogLine(QStringLiteral("--- Risposta:\r\n") + ModuloMMC::BytesToHexDump(reply) + QStringLiteral("\r\n"));
    if (!request.isEmpty() && quint8(request.at(0)) == ModuloMMC::FrameTypeData && Link::PortaAperta())
        Link::Write(ModuloMMC::FramedAck);
    return end;
}

} // namespace

const Outcome &Last()
{
    return last;
}

bool Busy()
{
    return busy;
}

bool Stopped()
{
    return last.end == End::NotOpen || last.end == End::Closed || last.end == End::Cancelled
        || last.end == End::Refused || last.end == End::TooLarge;
}

bool Unanswered()
{
    return Stopped() || last.received == 0;
}

OperationStop::Why WhyStopped()
{
    using Why = OperationStop::Why;
    if (cancelled || last.end == End::Cancelled)
        return Why::Cancelled;
    if (last.end == End::Closed || last.end == End::NotOpen || !Link::PortaAperta())
        return Why::LinkLost;
    if (last.end != End::Refused && last.end != End::TooLarge && last.received == 0)
        return Why::NoAnswer;
    return Why::None;
}

OperationStop::Why AnswerLost()
{
    if (!last.written)
        return OperationStop::Why::None;
    switch (last.end) {
    case End::Closed:
        return OperationStop::Why::LinkLost;
    case End::Cancelled:
        return OperationStop::Why::Cancelled;
    case End::Idle:
    case End::RawTimeout:
    case End::Cap:
        return OperationStop::Why::NoAnswer;
    default:
        return OperationStop::Why::None;
    }
}

QString SendAndWaitLogged(const QByteArray &request, const QByteArray &logged, QByteArray &reply, int timeoutMs,
                          const QString &label)
{
    // The exchange's log entries (the request, the reply's chunks) go to
    // the log with one write, before the call returns.
    const Debug::Burst logBurst(Debug::Burst::WrittenOnReturn);
    QElapsedTimer sinceCall;
    sinceCall.start();
    reply.clear();
    if (busy || AtEngine::Busy()) {
        qCWarning(lcObex) << "OBEX exchange refused, an exchange or an AT command is in flight:" << label;
        Debug::LogDebug(QStringLiteral("OBEX exchange refused (an exchange or an AT command is in flight): ") + label);
        last = {End::Refused, sinceCall.elapsed(), 0};
        return QStringLiteral("ERRORE");
    }
    if (operationDepth == 0) {
        cancelled = false; // an exchange on its own is an operation of its own
        tooLarge = false;
    }
    if (cancelSeen() && operationDepth > 0) {
        Debug::LogDebug(QStringLiteral("OBEX exchange not sent (cancelled): ") + label);
        last = {End::Cancelled, sinceCall.elapsed(), 0};
        return QStringLiteral("ERRORE");
    }
    if (!Fits(request, label)) {
        last = {End::TooLarge, sinceCall.elapsed(), 0};
        return QStringLiteral("ERRORE");
    }
    busy = true;
    const auto release = qScopeGuard([] { busy = false; });

    const int tickLimit = ModuloMMC::IdleTickLimit(timeoutMs);
    AbortRequested = false;
    LinkIdle = false;
    TimeoutCount = 0;

    End end = End::NotOpen;
    bool written = false;
    if (Link::PortaAperta()) {
        dropLateAnswer();
        if (cancelSeen()) {
            end = End::Cancelled;
        } else {
            written = true;
            end = exchangeOnOpenLink(request, logged, reply, tickLimit, label, sinceCall);
        }
    } else {
        lateOwed = false;
    }
    last = {end, sinceCall.elapsed(), int(reply.size()), written};
    if (end == End::Closed) {
        // The line is gone: whatever mode the phone is in when it comes back,
        // the program starts over (the next feature enters OBEX mode anew).
        ObexMode = false;
        ObexRawMode = false;
        PollAllowed = true;
    }

    QString result;
    if (AbortRequested || end == End::Cancelled)
        result = QStringLiteral("ERRORE");
    if (TimeoutCount == -1)
        result = QStringLiteral("TIMEOUT");
    LinkIdle = true;
    return result;
}

namespace {

// The wait window the operation showed or gave Cancel to.
struct Offer
{
    QTimer timer;
    QElapsedTimer running;
    bool offered = false;
    bool shownHere = false;
};
Offer *offer = nullptr;

void lookAtCancel()
{
    if (AbortRequested)
        cancelled = true;
    if (!offer || offer->offered || offer->running.elapsed() < scaled(OfferCancelAfterMs))
        return;
    offer->offered = true;
    if (WaitWindow::CancelOffered())
        return;
    if (WaitWindow::IsShown()) {
        Modulo1::ShowWait(WaitWindow::Message(), true);
    } else {
        Modulo1::ShowWait(Modulo1::DefaultWaitMessage, true);
        offer->shownHere = true;
    }
}

} // namespace

Operation::Operation()
{
    if (operationDepth++ > 0)
        return;
    cancelled = false;
    tooLarge = false;
    AbortRequested = false;
    offer = new Offer;
    offer->running.start();
    offer->timer.setInterval(CancelTickMs);
    QObject::connect(&offer->timer, &QTimer::timeout, [] { lookAtCancel(); });
    offer->timer.start();
}

Operation::~Operation()
{
    if (--operationDepth > 0)
        return;
    if (AbortRequested)
        cancelled = true;
    const bool hide = offer->shownHere && WaitWindow::IsShown();
    delete offer;
    offer = nullptr;
    if (hide)
        Modulo1::HideWait();
}

bool Cancelled()
{
    return cancelled;
}

void NoteAtCommand(bool answerNeeded)
{
    const AtOutcome outcome = Modulo1::LastAtReply().outcome;
    if (operationDepth > 0 && (AbortRequested || outcome == AtOutcome::Cancelled))
        cancelled = true;
    if (!answerNeeded)
        return;
    switch (outcome) {
    case AtOutcome::Timeout:
        last = Outcome{End::RawTimeout, 0, 0, true};
        break;
    case AtOutcome::Closed:
    case AtOutcome::NotOpen:
        last = Outcome{End::Closed, 0, 0, outcome == AtOutcome::Closed};
        break;
    default:
        break;
    }
}

bool Fits(const QByteArray &request, const QString &label)
{
    const int limit = ObexState::PacketLimit();
    if (!isObexRequest(request) || request.size() <= limit)
        return true;
    qCWarning(lcObex) << "OBEX request longer than the phone takes:" << request.size() << ">" << limit << label;
    Debug::LogDebug(QStringLiteral("OBEX request not sent (%1 bytes, the phone takes %2 at most): ")
                        .arg(request.size())
                        .arg(limit)
                        + label);
    tooLarge = true;
    return false;
}

void NoteTooLarge(const QString &label)
{
    Debug::LogDebug(QStringLiteral("OBEX request not sent (too long to build): ") + label);
    tooLarge = true;
}

bool TooLarge()
{
    return tooLarge;
}

void setWaitScaleForTests(double scale)
{
    waitScale = scale;
}

void resetForTests()
{
    busy = false;
    last = Outcome();
    lateOwed = false;
    cancelled = false;
    tooLarge = false;
    waitScale = 1.0;
}

} // namespace ObexExchange

namespace ModuloMMC {

QString SendAndWait(const QByteArray &request, QByteArray &reply, int timeoutMs, const QString &label)
{
    return ObexExchange::SendAndWaitLogged(request, request, reply, timeoutMs, label);
}

void LogLine(const QString &text)
{
    Debug::LogDebug(text + QStringLiteral("\r\n"));
}

int IdleTickLimit(int timeoutMs)
{
    const int divisor = Modulo1::UsesIrMC() ? 30 : 10;
    return int(vb::RoundHalfEven(double(timeoutMs) / divisor));
}

} // namespace ModuloMMC
