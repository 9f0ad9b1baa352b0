/*
 * Bridges a TCP socket and the simulated phone. Bytes the phone emits go to the current client,
 * and bytes the client sends go to the phone's line input. The guarded client pointer is the
 * shared state: it decides where output goes and whether a newcomer is turned away.
 */
#include "phonesim/tcp_endpoint.h"

#include "phonesim/phone.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace PhoneSim {

TcpEndpoint::TcpEndpoint(Phone &p, quint16 port, QObject *parent) : QObject(parent), phone(p)
{
    server = new QTcpServer(this);
    // The result is not checked here; isListening() and errorString() tell the caller.
    server->listen(QHostAddress::LocalHost, port);
    connect(server, &QTcpServer::newConnection, this, &TcpEndpoint::accept);
    connect(&phone, &Phone::output, this, [this](const QByteArray &bytes) {
        if (client)
            client->write(bytes);
    });
    connect(&phone, &Phone::lineCut, this, [this] {
        if (QTcpSocket *socket = client.data()) {
            // Cleared before abort(), which can emit disconnected at once, so that handler already
            // finds no client.
            client = nullptr;
            socket->abort();
            socket->deleteLater();
        }
    });
}

bool TcpEndpoint::isListening() const { return server->isListening(); }
quint16 TcpEndpoint::port() const { return server->serverPort(); }
QString TcpEndpoint::errorString() const { return server->errorString(); }

void TcpEndpoint::accept()
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        if (client) {
            // No disconnected handler is attached to this socket yet, so it is deleted here.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        client = socket;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { phone.receiveFromLine(socket->readAll()); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (client == socket)
                client = nullptr;
            socket->deleteLater();
        });
    }
}

} // namespace PhoneSim
