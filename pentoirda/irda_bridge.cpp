#include "irda_bridge.h"

#include "platform/serial_port.h"

#include <QTcpServer>
#include <QTcpSocket>

IrdaBridge::IrdaBridge(const QString &device, const QString &settings, QObject *parent)
    : QObject(parent), devicePath(device), lineSettings(settings), server(new QTcpServer(this)), serial(new SerialPort(this))
{
    connect(server, &QTcpServer::newConnection, this, &IrdaBridge::accept);
    connect(serial, &SerialPort::OnComm, this, [this] {
        if (serial->CommEvent() == SerialPort::comEvLinkLost) {
            emit message(QStringLiteral("the device went away: ") + serial->errorString());
            dropClient();
            return;
        }
        if (serial->CommEvent() != SerialPort::comEvReceive)
            return;
        const QByteArray bytes = serial->Input();
        if (client)
            client->write(bytes);
    });
}

IrdaBridge::~IrdaBridge()
{
    dropClient();
}

bool IrdaBridge::listen(quint16 port)
{
    return server->listen(QHostAddress::LocalHost, port);
}

quint16 IrdaBridge::port() const
{
    return server->serverPort();
}

QString IrdaBridge::errorString() const
{
    return server->errorString();
}

void IrdaBridge::accept()
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        if (client) {
            emit message(QStringLiteral("a second client was refused"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serial->setDevicePath(devicePath);
        serial->setSettings(lineSettings);
        serial->setHandshaking(SerialPort::comNone);
        if (devicePath.isEmpty() || !serial->setPortOpen(true)) {
            emit message(QStringLiteral("cannot open the device \"%1\": %2").arg(devicePath, serial->errorString()));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serial->Input(); // nothing from before this client
        client = socket;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (client == socket)
                serial->Output(socket->readAll());
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (client == socket)
                dropClient();
            else
                socket->deleteLater();
        });
        emit message(QStringLiteral("client connected"));
    }
}

void IrdaBridge::dropClient()
{
    serial->setPortOpen(false);
    if (QTcpSocket *socket = client.data()) {
        client = nullptr;
        socket->abort();
        socket->deleteLater();
        emit message(QStringLiteral("client gone"));
    }
}
