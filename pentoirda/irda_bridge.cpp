/*
 * Relays bytes between one TCP socket and the serial port, driven by signals. Data arriving on one
 * side starts a transfer, and so does the other side having sent some of its backlog, because a
 * transfer cut short for lack of room leaves its rest waiting. accept opens the device for a
 * client, and dropClient ends both, whether the socket closes, the link is lost or the bridge is
 * destroyed.
 */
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
        deviceToClient();
    });
    connect(serial, &SerialPort::OutputSent, this, &IrdaBridge::clientToDevice);
    serial->setInBufferSize(BufferLimit);
}

qint64 IrdaBridge::bufferedBytes() const
{
    qint64 held = serial->OutBufferCount() + serial->InBufferCount();
    if (client)
        held += client->bytesToWrite() + client->bytesAvailable();
    return held;
}

void IrdaBridge::deviceToClient()
{
    if (!client) {
        serial->Input(); // no one to hear it
        return;
    }
    // With 60000 bytes still unsent, 5536 more are taken; at the limit nothing is read, and
    // bytesWritten calls this again once the socket has sent some.
    const qint64 room = BufferLimit - client->bytesToWrite();
    if (room > 0)
        client->write(serial->Input(room));
}

void IrdaBridge::clientToDevice()
{
    if (!client)
        return;
    const qint64 room = BufferLimit - serial->OutBufferCount();
    if (room > 0 && client->bytesAvailable() > 0)
        serial->Output(client->read(room));
}

IrdaBridge::~IrdaBridge()
{
    // server and serial are children, deleted only after this body, so both can still be used
    // here.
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
        // The device is opened before client is set, so on failure only the socket is discarded
        // and the loop goes on to the next pending one.
        if (devicePath.isEmpty() || !serial->setPortOpen(true)) {
            emit message(QStringLiteral("cannot open the device \"%1\": %2").arg(devicePath, serial->errorString()));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serial->Input(); // nothing from before this client
        client = socket;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // By default the socket reads without limit; a bound makes TCP hold the client back while
        // clientToDevice leaves data unread.
        socket->setReadBufferSize(BufferLimit);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (client == socket)
                clientToDevice();
        });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
            if (client == socket)
                deviceToClient();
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
        // Cleared before abort, which emits disconnected at once: the handler set in accept then
        // no longer matches client and does not enter dropClient again.
        client = nullptr;
        socket->abort();
        socket->deleteLater();
        emit message(QStringLiteral("client gone"));
    }
}
