/*
 * Drives a QSerialPort from settings that are kept here and outlive each opening. The setters
 * store their value and, where the port is open, pass it on; setPortOpen() applies the stored
 * values when it opens the device. Received bytes and a lost device both arrive as OnComm, with
 * lastEvent set beforehand so that a handler can tell them apart. The modem lines are set through
 * applyLines(), since a refusal there must not count as a failure.
 */
#include "platform/serial_port.h"

#include "platform/com_ports.h"

#include <QSerialPort>
#include <QStringList>

namespace {

struct LineSettings {
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// Fills *out only when all four parts are accepted, so a refused text leaves the caller's values
// alone. Blanks around the parts and a lower-case parity are allowed: "9600, e, 7, 2" gives 9600
// baud, even parity, 7 data bits and 2 stop bits.
bool parseSettings(const QString &text, LineSettings *out)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int baud = parts.at(0).trimmed().toInt(&ok);
    if (!ok || baud <= 0)
        return false;
    LineSettings s;
    s.baud = baud;
    const QString parity = parts.at(1).trimmed().toUpper();
    if (parity == u"N")
        s.parity = QSerialPort::NoParity;
    else if (parity == u"E")
        s.parity = QSerialPort::EvenParity;
    else if (parity == u"O")
        s.parity = QSerialPort::OddParity;
    else if (parity == u"M")
        s.parity = QSerialPort::MarkParity;
    else if (parity == u"S")
        s.parity = QSerialPort::SpaceParity;
    else
        return false;
    const int bits = parts.at(2).trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return false;
    // The enumerators Data5 to Data8 have the values 5 to 8, so the cast is valid once the range
    // is checked.
    s.dataBits = QSerialPort::DataBits(bits);
    const QString stop = parts.at(3).trimmed();
    if (stop == u"1")
        s.stopBits = QSerialPort::OneStop;
    else if (stop == u"1.5")
        s.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == u"2")
        s.stopBits = QSerialPort::TwoStop;
    else
        return false;
    *out = s;
    return true;
}

QSerialPort::FlowControl flowOf(int mode)
{
    switch (mode) {
    case SerialPort::comXOnXoff:
        return QSerialPort::SoftwareControl;
    case SerialPort::comRTS:
    case SerialPort::comRTSXOnXOff: // Qt offers no combined mode: the hardware lines win
        return QSerialPort::HardwareControl;
    default:
        return QSerialPort::NoFlowControl;
    }
}

} // namespace

SerialPort::SerialPort(QObject *parent) : QObject(parent), serial(new QSerialPort(this))
{
    connect(serial, &QSerialPort::readyRead, this, [this] {
        lastEvent = comEvReceive;
        emit OnComm();
    });
    connect(serial, &QSerialPort::errorOccurred, this, &SerialPort::onError);
    // The byte count of bytesWritten is dropped. One Output may raise OutputSent more than once,
    // as the device takes the bytes in portions.
    connect(serial, &QSerialPort::bytesWritten, this, &SerialPort::OutputSent);
}

SerialPort::~SerialPort() = default;

void SerialPort::setCommPort(int number)
{
    port = number;
    // Without this the direct path would go on hiding the number, as devicePath() prefers it.
    directPath.clear();
}

QString SerialPort::devicePath() const
{
    return directPath.isEmpty() ? ComPorts::devicePath(port) : directPath;
}

void SerialPort::setDevicePath(const QString &path)
{
    // An open port stays on its present device; the path counts at the next opening.
    directPath = path;
}

bool SerialPort::setSettings(const QString &text)
{
    LineSettings s;
    if (!parseSettings(text, &s))
        return false;
    // Stored only after it parsed, so `settings` holds a valid text at any time and setPortOpen()
    // can parse it again without checking.
    settings = text;
    if (serial->isOpen()) {
        serial->setBaudRate(s.baud);
        serial->setParity(s.parity);
        serial->setDataBits(s.dataBits);
        serial->setStopBits(s.stopBits);
    }
    return true;
}

void SerialPort::setDTREnable(bool on)
{
    dtr = on;
    applyLines();
}

void SerialPort::setRTSEnable(bool on)
{
    rts = on;
    applyLines();
}

void SerialPort::setHandshaking(int mode)
{
    handshake = mode;
    if (serial->isOpen())
        serial->setFlowControl(flowOf(mode));
}

bool SerialPort::PortOpen() const
{
    return serial->isOpen();
}

bool SerialPort::setPortOpen(bool open)
{
    if (!open) {
        if (serial->isOpen())
            serial->close();
        return true;
    }
    // Opening an open port succeeds without touching it, so a changed number or path needs a close
    // first.
    if (serial->isOpen())
        return true;
    const QString path = devicePath();
    if (path.isEmpty()) {
        error = QStringLiteral("COM%1 is not mapped to a device").arg(port);
        return false;
    }
    LineSettings s;
    parseSettings(settings, &s);
    serial->setPortName(path);
    serial->setBaudRate(s.baud);
    serial->setParity(s.parity);
    serial->setDataBits(s.dataBits);
    serial->setStopBits(s.stopBits);
    serial->setFlowControl(flowOf(handshake));
    if (!serial->open(QIODevice::ReadWrite)) {
        error = serial->errorString();
        serial->clearError();
        return false;
    }
    error.clear();
    // The lines can be set only on an open device, so values chosen while it was closed take
    // effect here.
    applyLines();
    return true;
}

void SerialPort::applyLines()
{
    if (!serial->isOpen())
        return;
    // Devices without modem lines refuse these; the port works all the same.
    if (handshake != comRTS && handshake != comRTSXOnXOff)
        serial->setRequestToSend(rts);
    serial->setDataTerminalReady(dtr);
    // Drops the error a refusal leaves behind, so that it is not taken for a later failure.
    serial->clearError();
}

void SerialPort::Output(const QByteArray &bytes)
{
    if (!serial->isOpen())
        return;
    serial->write(bytes);
    // Raised once the bytes are handed over, which may be before the device has taken them; on a
    // closed port neither the write nor the signal happens.
    emit Written(bytes);
}

QByteArray SerialPort::Input()
{
    return serial->isOpen() ? serial->readAll() : QByteArray();
}

QByteArray SerialPort::Input(qint64 maxBytes)
{
    // Zero or a negative limit reads nothing; it does not mean "no limit".
    return serial->isOpen() && maxBytes > 0 ? serial->read(maxBytes) : QByteArray();
}

qint64 SerialPort::OutBufferCount() const
{
    return serial->isOpen() ? serial->bytesToWrite() : 0;
}

qint64 SerialPort::InBufferCount() const
{
    return serial->isOpen() ? serial->bytesAvailable() : 0;
}

void SerialPort::setInBufferSize(qint64 bytes)
{
    serial->setReadBufferSize(bytes);
}

void SerialPort::onError()
{
    // clearError() emits errorOccurred again and so re-enters this method, which is why NoError
    // has to end it at once.
    const QSerialPort::SerialPortError e = serial->error();
    if (e == QSerialPort::NoError)
        return; // clearError() itself reports NoError
    switch (e) {
    case QSerialPort::UnsupportedOperationError: // modem lines on a device without them
    case QSerialPort::TimeoutError:
    case QSerialPort::NotOpenError:
    case QSerialPort::OpenError:                 // a failed open: setPortOpen reports it
        serial->clearError();
        return;
    default:
        break;
    }
    // With the port already closed there is no link to lose, so no event is raised.
    if (!serial->isOpen()) {
        serial->clearError();
        return;
    }
    // The device failed under us (unplugged, the other end closed): the
    // port closes, and the receive path hears of it.
    error = serial->errorString();
    serial->clearError();
    // Closed before OnComm is raised, so a handler finds PortOpen() false and may open the port
    // again. Bytes not read by then are gone: Input() gives nothing on a closed port.
    serial->close();
    lastEvent = comEvLinkLost;
    emit OnComm();
}
