#pragma once
// The simulated phone on TCP: listens on 127.0.0.1 (a port of the system's
// choice when 0) and serves one client at a time; a second client is
// refused while one is connected. A cut line drops the client; the next
// client is served again.

#include <QObject>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace PhoneSim {

class Phone;

class TcpEndpoint : public QObject
{
    Q_OBJECT
public:
    TcpEndpoint(Phone &phone, quint16 port, QObject *parent = nullptr);

    bool isListening() const;
    quint16 port() const;
    QString errorString() const;
    bool hasClient() const { return !client.isNull(); }

private:
    void accept();

    Phone &phone;
    QTcpServer *server = nullptr;
    QPointer<QTcpSocket> client;
};

} // namespace PhoneSim
