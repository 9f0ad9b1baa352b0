#pragma once
// The program's link to the phone: the serial port MSComm1 and the socket
// Sock to the IrDA bridge (127.0.0.1, port 39993), one program-wide
// instance each, with the three link primitives of the main window:
// PortaAperta (is the link open), PortaApri (open it), PortaChiudi (close
// it). IrDAMode chooses the socket. The receive handlers of both are those
// of link/receive_path.h. The main window's procedures of the same names
// call these.

#include <QByteArray>
#include <QString>

#include <functional>

class SerialPort;
class TcpLink;

namespace Link {

SerialPort &MSComm1();
TcpLink &Sock();

// The bridge's address; the port can be moved (tests, a second bridge).
inline const QString BridgeHost = QStringLiteral("127.0.0.1");
quint16 bridgePort();
void setBridgePort(quint16 port);

// IrDA: the socket is connecting (6) or connected (7); serial: the port is open.
bool PortaAperta();
// IrDA: closes the socket and connects it to the bridge; serial: opens the
// port. Failures are not reported here: the caller tests PortaAperta.
void PortaApri();
// How many times the link was opened since the program started. What the
// program learnt of the phone's own state through one opening (the memory
// its phonebook commands act on, phonebook/phone_selection.h) holds only
// while this count stays the same: the link opened again may lead to
// another phone, or to one that started afresh.
quint32 Openings();
// Leaves OBEX mode first when the phone is in it, lets pending events run
// once, closes the link and clears Connected. Indications still waiting
// to be handled are dropped.
void PortaChiudi();
// Writes bytes as they stand to whichever link is in use (the echo step's
// "ATE0", the OBEX packets); nothing when it is not open.
void Write(const QByteArray &bytes);

// Tests: both links closed, the bridge port back to 39993.
void resetForTests();

} // namespace Link

// Procedures of subsystems built elsewhere that the link layer calls. Each
// owner installs its procedure at start; until then the call is left out.
namespace LinkHooks {
// ModuloMMC.EsciModoObex: switches the phone from OBEX back to AT commands
// (it clears ObexMode before sending its own commands).
inline std::function<void()> LeaveObexMode;
// ModuloMMC.ProvaUsbX65: the connect handshake's probe for a phone that
// sits in its binary USB protocol; true when one was brought back.
inline std::function<bool()> ProbeUsbX65;
// An OBEX exchange is in flight: the AT engine refuses a command meanwhile.
inline std::function<bool()> ObexExchangeBusy;
// Enables the main window's status timer (frmMain.Timer1).
inline std::function<void()> EnableStatusTimer;
// The link was found closed: the main window takes the look of the link
// as it is now (it does so from its own event loop, not inside the
// receive event that reports it).
inline std::function<void()> ShowLinkState;
} // namespace LinkHooks
