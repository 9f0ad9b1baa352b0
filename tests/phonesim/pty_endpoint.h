#pragma once
// The simulated phone on a pseudo-terminal: the phone reads and writes the
// master side; a client opens the slave (slavePath(), "/dev/pts/N") as it
// would open a serial port. The slave stays open on our side too, in raw
// mode, so clients may come and go. A cut line closes both sides.
//
// The second constructor serves on a terminal that exists already (one end
// of a socat pair, say): the phone reads and writes that device, in raw
// mode, and the client opens the other end.

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace PhoneSim {

class Phone;

class PtyEndpoint : public QObject
{
    Q_OBJECT
public:
    explicit PtyEndpoint(Phone &phone, QObject *parent = nullptr);
    PtyEndpoint(Phone &phone, const QString &devicePath, QObject *parent = nullptr);
    ~PtyEndpoint() override;

    bool isOpen() const { return master >= 0; }
    // The slave of a new pseudo-terminal, or the device served.
    QString slavePath() const { return path; }
    QString errorString() const { return error; }

private:
    void watch();
    void readMaster();
    void writeMaster(const QByteArray &bytes);
    void flushPending();
    void close();

    Phone &phone;
    int master = -1;
    int slave = -1;
    QString path;
    QString error;
    QByteArray pending;
    QSocketNotifier *readNotifier = nullptr;
    QSocketNotifier *writeNotifier = nullptr;
};

} // namespace PhoneSim
