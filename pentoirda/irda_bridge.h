#pragma once
// The IrDA bridge: carries the AT byte stream between one TCP client on
// 127.0.0.1 and a serial device (an IrCOMM, Bluetooth RFCOMM or USB serial
// port), both ways, unchanged. It listens on the loopback address only,
// serves one client at a time (a second client is refused while one is
// connected), opens the device when a client connects and closes it when
// the client leaves, and drops the client when the device cannot be opened
// or goes away.
//
// Each direction holds at most BufferLimit bytes on its way: while the side
// it goes to has that much still to send, the bridge stops reading from the
// side it comes from, which then holds back its own sender (the device's
// and the socket's own flow control), instead of buffering without end.

#include <QObject>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;
class SerialPort;

class IrdaBridge : public QObject
{
    Q_OBJECT
public:
    // `device`: the serial device's path; `settings`: its line settings
    // ("115200,N,8,1").
    IrdaBridge(const QString &device, const QString &settings, QObject *parent = nullptr);
    ~IrdaBridge() override;

    bool listen(quint16 port);
    quint16 port() const;
    QString errorString() const;
    bool hasClient() const { return !client.isNull(); }

    static constexpr qint64 BufferLimit = 64 * 1024;
    // What the bridge holds now in both directions (tests).
    qint64 bufferedBytes() const;

signals:
    // Something worth telling whoever runs the bridge.
    void message(const QString &text);

private:
    void accept();
    void dropClient();
    // Moves what the receiving side can take now.
    void deviceToClient();
    void clientToDevice();

    QString devicePath;
    QString lineSettings;
    QTcpServer *server = nullptr;
    SerialPort *serial = nullptr;
    QPointer<QTcpSocket> client;
};
