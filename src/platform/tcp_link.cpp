/*
 * Wraps one QTcpSocket, passing its signals on as the link's own and its state as StateCode
 * numbers. The socket is unconnected after an error as well as after a plain close; the failed
 * flag tells State() which it was.
 */
#include "platform/tcp_link.h"

#include <QTcpSocket>

TcpLink::TcpLink(QObject *parent) : QObject(parent), socket(new QTcpSocket(this))
{
    connect(socket, &QTcpSocket::readyRead, this, [this] { emit DataArrival(socket->bytesAvailable()); });
    connect(socket, &QTcpSocket::connected, this, [this] {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        emit Connected();
    });
    connect(socket, &QTcpSocket::disconnected, this, &TcpLink::Closed);
    connect(socket, &QTcpSocket::bytesWritten, this, &TcpLink::DataSent);
    // A peer closing the connection also counts as an error in Qt, so State() then gives sckError
    // (9).
    connect(socket, &QTcpSocket::errorOccurred, this, [this] { failed = true; });
}

TcpLink::~TcpLink() = default;

void TcpLink::Connect(const QString &host, quint16 port)
{
    // Cleared before abort(), which can emit Closed at once to a handler that asks State().
    failed = false;
    socket->abort();
    socket->connectToHost(host, port);
}

void TcpLink::Close()
{
    failed = false;
    socket->abort();
}

int TcpLink::State() const
{
    switch (socket->state()) {
    case QAbstractSocket::UnconnectedState:
        return failed ? sckError : sckClosed;
    case QAbstractSocket::HostLookupState:
        return sckResolvingHost;
    case QAbstractSocket::ConnectingState:
        return sckConnecting;
    case QAbstractSocket::ConnectedState:
        return sckConnected;
    case QAbstractSocket::BoundState:
        return sckOpen;
    case QAbstractSocket::ListeningState:
        return sckListening;
    case QAbstractSocket::ClosingState:
        return sckClosing;
    }
    return sckClosed;
}

void TcpLink::SendData(const QByteArray &bytes)
{
    // Without a connection the bytes are dropped, not queued, and Written is not emitted.
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    socket->write(bytes);
    emit Written(bytes);
}

QByteArray TcpLink::GetData()
{
    return socket->readAll();
}
