#pragma once
// The serial port as the program drives it: the port number (COM n), the
// settings text ("115200,N,8,1"), the DTR and RTS lines, the handshaking
// mode, opening and closing, output, input and a receive event, over
// QSerialPort.
//
// COM n is mapped to a device path through the COM map (platform/com_ports.h);
// a device path may also be given directly (a pseudo-terminal in tests).
// Setting the modem lines may fail on devices that have none (a
// pseudo-terminal): that is not an error, the port stays open and works.
// A device that goes away while open (unplugged, the other end of a
// pseudo-terminal closed) closes the port and raises OnComm with
// comEvLinkLost.

#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;

class SerialPort : public QObject
{
    Q_OBJECT
public:
    // The events OnComm reports in CommEvent.
    enum CommEventCode {
        comEvReceive = 2,    // bytes arrived: read them with Input
        comEvLinkLost = 1100 // the device failed or went away; the port is closed
    };
    // Handshaking modes, as the settings store them.
    enum HandshakeMode { comNone = 0, comXOnXoff = 1, comRTS = 2, comRTSXOnXOff = 3 };

    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    // COM 1 to 24; selecting a number replaces a device path given before.
    int CommPort() const { return port; }
    void setCommPort(int number);
    // The device that opening the port opens: the one given directly, else
    // the one COM n maps to (empty when none).
    QString devicePath() const;
    void setDevicePath(const QString &path);

    // "speed,parity,data bits,stop bits": parity N, E, O, M or S, data
    // bits 5 to 8, stop bits 1, 1.5 or 2. False (nothing changed) when the
    // text is not of that form.
    QString Settings() const { return settings; }
    bool setSettings(const QString &text);

    bool DTREnable() const { return dtr; }
    void setDTREnable(bool on);
    bool RTSEnable() const { return rts; }
    void setRTSEnable(bool on);
    int Handshaking() const { return handshake; }
    void setHandshaking(int mode);

    bool PortOpen() const;
    // Opens or closes the port; false when it could not be opened
    // (errorString() says why).
    bool setPortOpen(bool open);
    QString errorString() const { return error; }

    // 0 text, 1 binary. Input hands over bytes in both modes; the receive
    // path decides how to read them.
    int InputMode = 0;

    void Output(const QByteArray &bytes);
    // Everything received and not read yet; at most `maxBytes` when given.
    QByteArray Input();
    QByteArray Input(qint64 maxBytes);
    int CommEvent() const { return lastEvent; }
    // Bytes written and not sent to the device yet (MSComm's OutBufferCount).
    qint64 OutBufferCount() const;
    // Bytes received and not read yet (InBufferCount).
    qint64 InBufferCount() const;
    // The most the port holds of received bytes before it stops reading
    // from the device (0: no limit), so that a reader that cannot keep up
    // holds the device back instead of growing the buffer.
    void setInBufferSize(qint64 bytes);

signals:
    void OnComm();
    // Bytes of Output went to the device.
    void OutputSent();
    // Output handed these bytes to the open port, at this moment of the
    // program's own time (what the program wrote, and when).
    void Written(const QByteArray &bytes);

private:
    void applyLines();
    void onError();

    QSerialPort *serial = nullptr;
    int port = 1;
    QString directPath;
    QString settings = QStringLiteral("9600,N,8,1");
    bool dtr = false;
    bool rts = false;
    int handshake = comNone;
    QString error;
    int lastEvent = 0;
};
