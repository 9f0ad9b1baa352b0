#pragma once
// The TCP client link to the IrDA bridge, as the program drives it: connect
// to a host and port, send, receive, its state in the numbering the
// program tests (6 connecting, 7 connected), and a data-arrival event, over
// QTcpSocket. The bridge listens on 127.0.0.1, port 39993.

#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;

class TcpLink : public QObject
{
    Q_OBJECT
public:
    // The states State() reports.
    enum StateCode {
        sckClosed = 0,
        sckOpen = 1,
        sckListening = 2,
        sckConnectionPending = 3,
        sckResolvingHost = 4,
        sckHostResolved = 5,
        sckConnecting = 6,
        sckConnected = 7,
        sckClosing = 8,
        sckError = 9
    };
    static constexpr quint16 BridgePort = 39993;

    explicit TcpLink(QObject *parent = nullptr);
    ~TcpLink() override;

    // Starts connecting; the state is sckConnecting until the peer answers.
    void Connect(const QString &host, quint16 port);
    void Close();
    int State() const;
    void SendData(const QByteArray &bytes);
    // Everything received and not read yet.
    QByteArray GetData();

signals:
    void DataArrival(qint64 bytesTotal);
    // SendData handed these bytes to the connected socket, at this moment
    // of the program's own time.
    void Written(const QByteArray &bytes);
    void Connected();
    void Closed();
    // Bytes of SendData went out.
    void DataSent();

private:
    QTcpSocket *socket = nullptr;
    bool failed = false;
};
