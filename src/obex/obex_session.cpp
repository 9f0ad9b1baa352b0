#include "obex/obex_session.h"

#include "core/debug_log.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/operation_stops.h"
#include "link/link_state.h"
#include "obex/obex_bytes.h"
#include "obex/obex_exchange.h"
#include "obex/obex_packets.h"
#include "obex/obex_state.h"

#include <QCoreApplication>

#include <algorithm>

namespace ObexSession {

namespace {

bool answeredSuccess(const QByteArray &reply)
{
    return !reply.isEmpty() && quint8(reply.at(0)) == ObexCodes::Success;
}

} // namespace

void ClearSessions()
{
    ObexConnessoFB = false;
    ObexConnessoIrMC = false;
    ObexMaxPacketFB = 0;
    ObexMaxPacketIrMC = 0;
    InLuidFolder = {};
}

int MaxPacketOf(const QByteArray &connectResponse)
{
    // Response code, packet length, version, flags, then the figure.
    constexpr qsizetype FigureAt = 5;
    if (connectResponse.size() < FigureAt + 2)
        return ObexCodes::MinimumMaxPacket;
    const int figure = quint8(connectResponse.at(FigureAt)) << 8 | quint8(connectResponse.at(FigureAt + 1));
    return std::clamp(figure, ObexCodes::MinimumMaxPacket, ObexCodes::OfferedMaxPacket);
}

} // namespace ObexSession

namespace ModuloMMC {

bool EntraModoObex()
{
    ObexMode = false;
    ObexSession::ClearSessions();
    PollAllowed = false;
    Modulo1::SendAT(QStringLiteral("AT^SQWE=0"), 6, true);
    ObexExchange::NoteAtCommand(true);
    if (OperationStop::Stopped()) {
        // Silent, the link gone, or cancelled: nothing more goes out.
        PollAllowed = true;
        return false;
    }
    Modulo1::Delay(ObexSession::AfterSqwe0Ms);
    Modulo1::SendAT(QStringLiteral("AT^SQWE=3"), 6, true);
    ObexExchange::NoteAtCommand(true);
    switch (Modulo1::LastAtReply().outcome) {
    case AtOutcome::Ok:
        break;
    case AtOutcome::Timeout:
    case AtOutcome::Cancelled:
        // It went out and may still be taken, late: the phone's mode is not
        // known. The escape before the next AT command brings it back
        // either way.
        Debug::LogDebug(QStringLiteral("AT^SQWE=3 unanswered: the phone may switch to OBEX yet"));
        ObexMode = Link::PortaAperta();
        return false;
    default:
        // Refused, or not sent: still at AT commands.
        PollAllowed = true;
        return false;
    }
    Modulo1::Delay(ObexSession::AfterSqwe3Ms);
    QCoreApplication::processEvents();
    ObexMode = true;
    return true;
}

void EsciModoObex()
{
    // The phone comes back to AT commands even from a cancelled operation;
    // its answers to the escape and the commands after it are alike.
    const AtEngine::BringBack bringBack;
    const AtEngine::WakeUp wakeUp;
    if (ObexConnessoFB || ObexConnessoIrMC)
        ObexDisconnect(false);
    QCoreApplication::processEvents();
    // Cleared before the AT commands below, so that they do not come back here.
    ObexMode = false;
    Modulo1::Delay(ObexSession::BeforeEscapeMs);
    Modulo1::SendAT(QStringLiteral("+++"), 6, false);
    ObexExchange::NoteAtCommand();
    ObexSession::ClearSessions();
    // The CX65, M65, S65 and SL65 take longer to come back from OBEX, and
    // the AT engine does not wait for their answer to "+++".
    if (Modulo1::EscapeUnanswered())
        Modulo1::Delay(IrDAMode ? ObexSession::AfterEscapeIrDAMs : ObexSession::AfterEscapeSerialMs);
    Modulo1::SendAT(QStringLiteral("AT"), 6, true);
    ObexExchange::NoteAtCommand();
    Modulo1::SendAT(QStringLiteral("ATE0"), 6, true);
    ObexExchange::NoteAtCommand();
    PollAllowed = true;
}

void LeaveObexModeIfAnswering()
{
    if (!ObexExchange::Cancelled() && !ObexExchange::Unanswered())
        EsciModoObex();
}

bool ObexConnect(quint8 target)
{
    if (!ObexMode && !EntraModoObex())
        return false;
    if (target == ObexCodes::ConnectFolderBrowsing)
        ObexConnessoFB = false;
    ObexConnessoIrMC = false;
    InLuidFolder = {};

    QByteArray request;
    if (!ConnectRequest(target, request))
        return false;
    QByteArray reply;
    SendAndWait(request, reply, ObexSession::ConnectTimeoutMs,
                QStringLiteral("OBEX - connessione (%1)").arg(QString::number(target, 16).toUpper()));
    if (!ObexSession::answeredSuccess(reply))
        return false;
    if (target == ObexCodes::ConnectFolderBrowsing) {
        ObexConnessoFB = true;
        ObexMaxPacketFB = ObexSession::MaxPacketOf(reply);
    } else {
        ObexConnessoIrMC = true;
        ObexMaxPacketIrMC = ObexSession::MaxPacketOf(reply);
    }
    ObexAtRoot = true; // every session starts at the root
    return true;
}

bool ObexDisconnect(bool force)
{
    QByteArray reply;
    if (force || ObexMode) {
        QByteArray request;
        if (DisconnectRequest(request))
            SendAndWait(request, reply, ObexSession::DisconnectTimeoutMs, QStringLiteral("OBEX - disconnessione"));
    }
    if (!force && !ObexSession::answeredSuccess(reply))
        return false;
    ObexSession::ClearSessions();
    return true;
}

void RipristinaObex(bool reopenIrMC)
{
    EsciModoObex();
    EntraModoObex();
    ObexConnect(ObexCodes::ConnectFolderBrowsing);
    ObexConnect(ObexCodes::ConnectIrMC);
    Modulo1::Delay(1);
    ObexDisconnect(true);
    EsciModoObex();
    EntraModoObex();
    ObexConnect(ObexCodes::ConnectFolderBrowsing);
    if (reopenIrMC)
        ObexConnect(ObexCodes::ConnectIrMC);
}

bool ProvaUsbX65()
{
    if (IrDAMode)
        return false;
    // Part of waking the phone: no line probe for a phone that answers none.
    const AtEngine::WakeUp wakeUp;
    Modulo1::SendAT(QStringLiteral("AT^SQWE=1"), 6, true, true);
    Modulo1::Delay(ObexSession::BeforeUsbProbeMs);
    QByteArray reply;
    SendAndWait(HexTextToBytes(QString::fromLatin1(ObexSession::UsbProbeFrame1)), reply, ObexSession::UsbProbeTimeoutMs,
                QStringLiteral("x65 usb #1"));
    if (reply.size() != 8 || quint8(reply.at(6)) != 0x43 || quint8(reply.at(7)) != 0x11)
        return false;
    QByteArray second;
    SendAndWait(HexTextToBytes(QString::fromLatin1(ObexSession::UsbProbeFrame2)), second, ObexSession::UsbProbeTimeoutMs,
                QStringLiteral("x65 usb #2"));
    return true;
}

} // namespace ModuloMMC
