// The two link primitives under the engine: the serial port (settings
// text, COM numbers, modem lines on a pseudo-terminal, a device that goes
// away) and the bridge socket's states as the program tests them.

#include "phonesim/phone.h"
#include "phonesim/pty_endpoint.h"
#include "platform/com_ports.h"
#include "platform/serial_port.h"
#include "platform/tcp_link.h"

#include <QTcpServer>
#include <QTest>

// Drives SerialPort against a simulated phone on a pseudo-terminal, and TcpLink against a local
// QTcpServer, with no engine on top. Each test builds its own ports and phone as locals; the COM
// number mapping in ComPorts is shared, so tests that use numbers reset it first. Incoming bytes
// are collected in handlers of the link's signals, while the QTRY macros run the event loop until
// the expected state or text is there.
class tst_link_ports : public QObject
{
    Q_OBJECT

private slots:
    void settingsText_data();
    void settingsText();
    void opensTheDeviceOfItsComNumber();
    void modemLinesOnAPseudoTerminalAreNotFatal();
    void missingDeviceIsReported();
    void deviceGoingAwayClosesThePort();
    void socketStates();
};

void tst_link_ports::settingsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the program's") << "115200,N,8,1" << true;
    QTest::newRow("even parity, 7 bits, 2 stop bits") << "19200,E,7,2" << true;
    QTest::newRow("one and a half stop bits") << "9600,o,5,1.5" << true;
    QTest::newRow("blanks") << " 38400 , N , 8 , 1 " << true;
    QTest::newRow("no speed") << ",N,8,1" << false;
    QTest::newRow("parity X") << "9600,X,8,1" << false;
    QTest::newRow("9 data bits") << "9600,N,9,1" << false;
    QTest::newRow("3 stop bits") << "9600,N,8,3" << false;
    QTest::newRow("three fields") << "9600,N,8" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_link_ports::settingsText()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    SerialPort port;
    const QString before = port.Settings();
    QCOMPARE(port.setSettings(text), accepted);
    // Accepted text reads back exactly as given, so " 38400 , N , 8 , 1 " keeps its blanks;
    // refused text must leave the previous settings in force.
    QCOMPARE(port.Settings(), accepted ? text : before);
}

void tst_link_ports::opensTheDeviceOfItsComNumber()
{
    ComPorts::resetForTests();
    PhoneSim::Phone phone;
    PhoneSim::PtyEndpoint pty(phone);
    ComPorts::setDevicePath(3, pty.slavePath());
    SerialPort port;
    port.setCommPort(3);
    QCOMPARE(port.devicePath(), pty.slavePath());
    QVERIFY2(port.setPortOpen(true), qPrintable(port.errorString()));
    port.Output("AT\r");
    QByteArray got;
    connect(&port, &SerialPort::OnComm, this, [&] {
        // OnComm also reports events that carry no data, such as a lost link, so input is read
        // only on a receive event.
        if (port.CommEvent() == SerialPort::comEvReceive)
            got += port.Input();
    });
    // The simulated phone echoes by default: first the command "AT\r", then its reply
    // "\r\nOK\r\n".
    QTRY_COMPARE(got, QByteArray("AT\r\r\nOK\r\n"));
    port.setPortOpen(false);
    QVERIFY(!port.PortOpen());
    // The mapping outlives this test but the pseudo-terminal does not, so COM 3 must not keep its
    // path.
    ComPorts::setDevicePath(3, QString());
}

void tst_link_ports::modemLinesOnAPseudoTerminalAreNotFatal()
{
    PhoneSim::Phone phone;
    phone.setEcho(false);
    PhoneSim::PtyEndpoint pty(phone);
    SerialPort port;
    port.setDevicePath(pty.slavePath());
    // Set while the port is closed, so opening has to cope with them on a device without modem
    // lines; the later DTR change covers the open port.
    port.setDTREnable(true);
    port.setRTSEnable(true);
    port.setHandshaking(SerialPort::comRTSXOnXOff);
    QVERIFY(port.setPortOpen(true));
    port.setDTREnable(false);
    QVERIFY(port.PortOpen());
    QByteArray got;
    connect(&port, &SerialPort::OnComm, this, [&] { got += port.Input(); });
    port.Output("AT+CGMM\r");
    QTRY_COMPARE(got, QByteArray("\r\nS45\r\n\r\nOK\r\n"));
}

void tst_link_ports::missingDeviceIsReported()
{
    SerialPort port;
    port.setDevicePath(QStringLiteral("/dev/no-such-serial-port"));
    QVERIFY(!port.setPortOpen(true));
    QVERIFY(!port.PortOpen());
    QVERIFY(!port.errorString().isEmpty());
    SerialPort unmapped;
    ComPorts::resetForTests();
    // With the mapping reset and the device list emptied, COM 24 cannot resolve to a real port of
    // the machine running the test.
    ComPorts::setSystemDevicesForTests({});
    unmapped.setCommPort(24);
    QVERIFY(!unmapped.setPortOpen(true));
}

void tst_link_ports::deviceGoingAwayClosesThePort()
{
    PhoneSim::Phone phone;
    PhoneSim::PtyEndpoint pty(phone);
    SerialPort port;
    port.setDevicePath(pty.slavePath());
    QVERIFY(port.setPortOpen(true));
    QList<int> events;
    connect(&port, &SerialPort::OnComm, this, [&] { events.append(port.CommEvent()); });
    phone.cutLine();
    QTRY_VERIFY(!port.PortOpen());
    // Checked without a further wait: the loss must have been signalled by the time the port is
    // seen closed.
    QVERIFY(events.contains(SerialPort::comEvLinkLost));
}

void tst_link_ports::socketStates()
{
    TcpLink link;
    QCOMPARE(link.State(), int(TcpLink::sckClosed));
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    link.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
    // Right after asking, the socket counts as connecting, which the
    // program takes for an open link.
    QCOMPARE(link.State(), int(TcpLink::sckConnecting));
    QTRY_COMPARE(link.State(), int(TcpLink::sckConnected));
    // The client can be connected before the server's side has taken the connection from the event
    // loop, hence a wait of its own.
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket *peer = server.nextPendingConnection();
    peer->write("\r\nOK\r\n");
    QByteArray got;
    // The peer's bytes stay in its write buffer until the event loop runs, so a handler connected
    // after the write still gets them.
    connect(&link, &TcpLink::DataArrival, this, [&] { got += link.GetData(); });
    QTRY_COMPARE(got, QByteArray("\r\nOK\r\n"));
    link.SendData("AT\r");
    QByteArray sent;
    // The expression runs again at each try; += keeps the pieces already read, and a repeat after
    // the match adds nothing.
    QTRY_COMPARE(sent += peer->readAll(), QByteArray("AT\r"));
    link.Close();
    QCOMPARE(link.State(), int(TcpLink::sckClosed));

    // Nobody listening: connecting, then an error state, never "connected".
    const quint16 port = server.serverPort();
    // The port number is read before closing, since a closed server reports 0.
    server.close();
    link.Connect(QStringLiteral("127.0.0.1"), port);
    QTRY_COMPARE(link.State(), int(TcpLink::sckError));
}

QTEST_GUILESS_MAIN(tst_link_ports)
#include "tst_link_ports.moc"
