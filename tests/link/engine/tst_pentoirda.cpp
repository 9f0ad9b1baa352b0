// The IrDA bridge between the program and the simulated phone: the phone on
// a pseudo-terminal, pentoirda relaying, the engine over TCP as the program
// uses it.

#include "link_fixture.h"

#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/indications.h"
#include "link/link_state.h"
#include "platform/com_ports.h"
#include "platform/tcp_link.h"
#include "test_support.h"

#include <QProcess>
#include <QTcpSocket>
#include <QtTest>

using namespace LinkFixture;

namespace {

// A pentoirda process for one test, ended by its own handle afterwards.
class Bridge
{
public:
    ~Bridge()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
        }
    }

    // Starts the bridge; returns the port it listens on, 0 on failure.
    quint16 start(const QStringList &args)
    {
        process.start(TestSupport::buildFile(QStringLiteral("pentoirda/pentoirda")), args + QStringList{QStringLiteral("--port"), QStringLiteral("0")});
        if (!process.waitForStarted(5000) || !QTest::qWaitFor([&] { return process.canReadLine(); }, 5000))
            return 0;
        listenLine = QString::fromLocal8Bit(process.readLine()).trimmed();
        return quint16(listenLine.section(u':', -1).toUInt());
    }

    // Everything the bridge said on standard error so far.
    QString errors()
    {
        said += QString::fromLocal8Bit(process.readAllStandardError());
        return said;
    }

    QProcess process;
    QString listenLine;
    QString said;
};

} // namespace

class tst_pentoirda : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void engineTalksToThePhoneThroughTheBridge_data();
    void engineTalksToThePhoneThroughTheBridge();
    void oneClientAtATime();
    void missingDeviceDropsTheClient();
    void noDeviceAtAll();
};

void tst_pentoirda::init()
{
    resetLinkLayer();
    ComPorts::resetForTests();
    ComPorts::setIrdaDevice(QString());
    TestSupport::freshProgramFolder();
}

void tst_pentoirda::engineTalksToThePhoneThroughTheBridge_data()
{
    QTest::addColumn<bool>("deviceFromSettings");
    QTest::newRow("device given") << false;
    QTest::newRow("device from the settings") << true;
}

void tst_pentoirda::engineTalksToThePhoneThroughTheBridge()
{
    QFETCH(bool, deviceFromSettings);
    PhoneOnLink phone(Kind::Serial); // the phone on a pseudo-terminal, not opened by the program
    Bridge bridge;
    QStringList args;
    if (deviceFromSettings)
        ComPorts::setIrdaDevice(phone.pty->slavePath());
    else
        args << QStringLiteral("--device") << phone.pty->slavePath();
    const quint16 port = bridge.start(args);
    QVERIFY2(port != 0, qPrintable(bridge.errors()));
    QVERIFY(bridge.listenLine.startsWith(QLatin1String("LISTEN 127.0.0.1:")));

    IrDAMode = 1;
    Link::setBridgePort(port);
    Link::PortaApri();
    QVERIFY(Link::PortaAperta());
    QTRY_COMPARE(Link::Sock().State(), int(TcpLink::sckConnected));

    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMI"), 6, true), QStringLiteral("SIEMENS"));
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGSN"), 6, true), QStringLiteral("350066012345671"));
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+NOSUCH"), 6, true), QStringLiteral("ERRORE"));
    // An indication right after a reply comes through and stays out of it.
    LinkIdle = false;
    phone.phone.injectIntoNextReply("\r\n+CMTI: \"SM\",2\r\n", PhoneSim::Phone::Placement::AfterFinal);
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMM"), 6, true), QStringLiteral("S45"));
    QTRY_COMPARE(Indications::Pending(), 1);
    QCOMPARE(phone.phone.receivedLines(), (QList<QByteArray>{"AT+CGMI", "AT+CGSN", "AT+NOSUCH", "AT+CGMM"}));
}

void tst_pentoirda::oneClientAtATime()
{
    PhoneOnLink phone(Kind::Serial);
    Bridge bridge;
    const quint16 port = bridge.start({QStringLiteral("--device"), phone.pty->slavePath()});
    QVERIFY(port != 0);

    QTcpSocket first;
    first.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(first.waitForConnected(3000));
    QTRY_VERIFY(bridge.errors().contains(QStringLiteral("client connected")));

    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, port);
    QTRY_COMPARE(second.state(), QAbstractSocket::UnconnectedState);

    first.write("AT\r");
    QByteArray got;
    QTRY_VERIFY((got += first.readAll()).endsWith("OK\r\n"));
    QCOMPARE(got, QByteArray("\r\nOK\r\n"));

    // Once the first client leaves, the next one is served.
    first.disconnectFromHost();
    QTRY_COMPARE(first.state(), QAbstractSocket::UnconnectedState);
    QTRY_VERIFY(bridge.errors().contains(QStringLiteral("client gone")));
    QTcpSocket third;
    third.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(third.waitForConnected(3000));
    third.write("AT+CGMM\r");
    QByteArray again;
    QTRY_VERIFY((again += third.readAll()).endsWith("OK\r\n"));
    QCOMPARE(again, QByteArray("\r\nS45\r\n\r\nOK\r\n"));
}

void tst_pentoirda::missingDeviceDropsTheClient()
{
    Bridge bridge;
    const quint16 port = bridge.start({QStringLiteral("--device"), QStringLiteral("/dev/no-such-phone")});
    QVERIFY(port != 0);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    QTRY_COMPARE(client.state(), QAbstractSocket::UnconnectedState);
    QTRY_VERIFY(bridge.errors().contains(QStringLiteral("cannot open the device")));
    QCOMPARE(bridge.process.state(), QProcess::Running);
}

void tst_pentoirda::noDeviceAtAll()
{
    Bridge bridge;
    QCOMPARE(bridge.start({}), quint16(0));
    QTRY_COMPARE(bridge.process.state(), QProcess::NotRunning);
    QCOMPARE(bridge.process.exitCode(), 2);
    QVERIFY(bridge.errors().contains(QStringLiteral("no device")));
}

QTEST_GUILESS_MAIN(tst_pentoirda)
#include "tst_pentoirda.moc"
