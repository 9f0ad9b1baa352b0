#include "link/at_link.h"

#include "link/at_engine.h"
#include "link/indications.h"
#include "link/link_state.h"
#include "link/receive_path.h"
#include "platform/serial_port.h"
#include "platform/tcp_link.h"

#include <QCoreApplication>

namespace Link {

namespace {

quint16 port = TcpLink::BridgePort;
quint32 openings = 0;

struct Links {
    SerialPort serial;
    TcpLink socket;
    Links()
    {
        QObject::connect(&serial, &SerialPort::OnComm, [] { ReceivePath::MSComm1_OnComm(); });
        QObject::connect(&socket, &TcpLink::DataArrival, [](qint64 total) { ReceivePath::Sock_DataArrival(total); });
        QObject::connect(&socket, &TcpLink::Connected, [] { ReceivePath::Sock_Connect(); });
        QObject::connect(&socket, &TcpLink::Closed, [] { ReceivePath::LinkClosed(); });
    }
};

void closeAtExit();

Links &links()
{
    // Created on first use, once the application object exists; kept to the
    // end, when the links are closed.
    static Links *instance = [] {
        qAddPostRoutine(closeAtExit);
        return new Links;
    }();
    return *instance;
}

// A serial port left open at exit would leave its lock file behind; once
// another process carries the number of ours, the device looks locked to
// every program that opens it after.
void closeAtExit()
{
    MSComm1().setPortOpen(false);
    Sock().Close();
}

} // namespace

SerialPort &MSComm1() { return links().serial; }
TcpLink &Sock() { return links().socket; }

quint16 bridgePort() { return port; }
void setBridgePort(quint16 p) { port = p; }

bool PortaAperta()
{
    if (IrDAMode) {
        const int state = Sock().State();
        return state == TcpLink::sckConnecting || state == TcpLink::sckConnected;
    }
    return MSComm1().PortOpen();
}

quint32 Openings()
{
    return openings;
}

void PortaApri()
{
    ++openings;
    AtEngine::ForgetLateReplies();
    if (IrDAMode) {
        Sock().Close();
        Sock().Connect(BridgeHost, port);
        return;
    }
    MSComm1().setPortOpen(true);
}

void PortaChiudi()
{
    if (ObexMode && LinkHooks::LeaveObexMode)
        LinkHooks::LeaveObexMode();
    QCoreApplication::processEvents();
    if (IrDAMode)
        Sock().Close();
    else
        MSComm1().setPortOpen(false);
    Connected = false;
    AtEngine::ForgetLateReplies();
    Indications::Discard();
    ReceivePath::LinkClosed();
}

void Write(const QByteArray &bytes)
{
    if (IrDAMode) {
        if (Sock().State() == TcpLink::sckConnected)
            Sock().SendData(bytes);
        return;
    }
    MSComm1().Output(bytes);
}

void resetForTests()
{
    Sock().Close();
    MSComm1().setPortOpen(false);
    port = TcpLink::BridgePort;
}

} // namespace Link
