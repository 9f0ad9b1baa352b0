#include "obex/obex_exchange.h"

#include "core/debug_log.h"
#include "core/model_tables.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "link/receive_path.h"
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

// The packet length a response carries in its bytes 1 and 2.
int declaredLength()
{
    return quint8(ObexRxBuffer.at(1)) << 8 | quint8(ObexRxBuffer.at(2));
}

// The wait of one exchange, from the write to the end of the response.
End awaitResponse(const QElapsedTimer &sinceCall, int tickLimit)
{
    QEventLoop loop;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Connected after the receive path's own handlers, so the buffer has
    // already taken the chunk when the wait looks at it.
    QObject watch;
    const auto look = [&loop] { loop.quit(); };
    QObject::connect(&Link::MSComm1(), &SerialPort::OnComm, &watch, look);
    QObject::connect(&Link::Sock(), &TcpLink::DataArrival, &watch, look);
    QObject::connect(&Link::Sock(), &TcpLink::Closed, &watch, look);
    QObject::connect(&ReceivePath::TOutRaw(), &QTimer::timeout, &watch, look);

    const bool lengthRule = ObexConnessoFB;
    const qint64 idleLimitMs = qint64(tickLimit) * TickMs;
    QElapsedTimer silence;
    int seen = 0;
    for (;;) {
        if (ObexRxCount != seen) {
            seen = ObexRxCount;
            silence.start();
        }
        if (!Link::PortaAperta())
            return End::Closed;
        if (lengthRule) {
            if (ObexRxCount >= 3 && declaredLength() == ObexRxCount)
                return End::Length;
            if (!ReceivePath::TOutRaw().isActive())
                return End::RawTimeout;
            // TOutRaw or the next chunk wakes the wait.
        } else {
            const qint64 elapsed = sinceCall.elapsed();
            if (elapsed >= IdleRuleCapMs)
                return End::Cap;
            qint64 next = IdleRuleCapMs - elapsed;
            if (ObexRxCount > 0) {
                const qint64 quiet = silence.elapsed();
                if (quiet / TickMs >= tickLimit)
                    return End::Idle;
                if (!ReceivePath::TOutRaw().isActive())
                    return End::RawTimeout;
                next = std::min(next, idleLimitMs - quiet);
            }
            wake.start(int(std::max<qint64>(next, 1)));
        }
        loop.exec();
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
    rawTimeout.setInterval(RawTimeoutMs);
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

QString SendAndWaitLogged(const QByteArray &request, const QByteArray &logged, QByteArray &reply, int timeoutMs,
                          const QString &label)
{
    QElapsedTimer sinceCall;
    sinceCall.start();
    reply.clear();
    if (busy || AtEngine::Busy()) {
        qCWarning(lcObex) << "OBEX exchange refused, an exchange or an AT command is in flight:" << label;
        Debug::LogDebug(QStringLiteral("OBEX exchange refused (an exchange or an AT command is in flight): ") + label);
        last = {End::Refused, sinceCall.elapsed(), 0};
        return QStringLiteral("ERRORE");
    }
    busy = true;
    const auto release = qScopeGuard([] { busy = false; });

    const int tickLimit = ModuloMMC::IdleTickLimit(timeoutMs);
    AbortRequested = false;
    LinkIdle = false;
    TimeoutCount = 0;

    End end = End::NotOpen;
    if (Link::PortaAperta())
        end = exchangeOnOpenLink(request, logged, reply, tickLimit, label, sinceCall);
    last = {end, sinceCall.elapsed(), int(reply.size())};

    QString result;
    if (AbortRequested)
        result = QStringLiteral("ERRORE");
    if (TimeoutCount == -1)
        result = QStringLiteral("TIMEOUT");
    LinkIdle = true;
    return result;
}

void resetForTests()
{
    busy = false;
    last = Outcome();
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
