// The IrDA bridge between the program and the simulated phone: the phone on
// a pseudo-terminal, pentoirda relaying, the engine over TCP as the program
// uses it.

#include "link_fixture.h"

#include "link/at_watchdog.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/indications.h"
#include "link/link_state.h"
#include "platform/com_ports.h"
#include "platform/tcp_link.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace LinkFixture;

namespace {

// The resident memory of a process, in KiB (0 when unknown).
qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// A pentoirda process for one test, ended by its own handle afterwards.
class Bridge
{
public:
    ~Bridge()
    {
        // Ended in order, so it closes the device and removes its lock.
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished(2000);
            }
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
    void stalledSideHoldsTheOtherBack_data();
    void stalledSideHoldsTheOtherBack();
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
    // Each answer crosses the bridge, a process of its own: on a second
    // long enough for a busy machine to let it run, as a real one is.
    Watchdog::setTickMsForTests(500);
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

void tst_pentoirda::stalledSideHoldsTheOtherBack_data()
{
    QTest::addColumn<bool>("towardsTheDevice");
    QTest::newRow("client to a stalled device") << true;
    QTest::newRow("device to a stalled client") << false;
}

void tst_pentoirda::stalledSideHoldsTheOtherBack()
{
    // 32 MiB pushed at a side that reads nothing: the bridge keeps only its
    // bounded buffers and stops reading from the pushing side.
    QFETCH(bool, towardsTheDevice);
    int master = -1;
    int slave = -1;
    char name[256] = {};
    QVERIFY(::openpty(&master, &slave, name, nullptr, nullptr) == 0);
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    const auto closeAll = qScopeGuard([&] {
        ::close(master);
        ::close(slave);
    });

    Bridge bridge;
    const quint16 port = bridge.start({QStringLiteral("--device"), QString::fromLocal8Bit(name)});
    QVERIFY(port != 0);
    QTcpSocket client;
    client.setReadBufferSize(64 * 1024); // a client that reads nothing holds its socket full
    client.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(client.waitForConnected(5000));
    QVERIFY(QTest::qWaitFor([&] { return bridge.errors().contains(QLatin1String("client connected")); }, 5000));
    const qint64 rssBefore = residentKiB(bridge.process.processId());

    constexpr qint64 Total = 32 * 1024 * 1024;
    const QByteArray block(64 * 1024, 'x');
    qint64 pushed = 0;
    QElapsedTimer clock;
    clock.start();
    while (pushed < Total && clock.elapsed() < 1500) {
        if (towardsTheDevice) {
            // The socket takes what the bridge reads; never more than 1 MiB
            // waits in the test's own buffer.
            while (client.bytesToWrite() < 1024 * 1024 && pushed < Total) {
                client.write(block);
                pushed += block.size();
            }
            QTest::qWait(1);
        } else {
            const ssize_t n = ::write(master, block.constData(), size_t(block.size()));
            if (n > 0)
                pushed += n;
            else
                QTest::qWait(1);
        }
    }
    QTest::qWait(300);
    const qint64 rssAfter = residentKiB(bridge.process.processId());
    // Far below what was pushed; the bridge holds its 64 KiB buffers and
    // the kernel's, not the stream.
    QVERIFY2(rssAfter - rssBefore < 4 * 1024,
             qPrintable(QStringLiteral("pushed %1 KiB, the bridge grew from %2 to %3 KiB").arg(pushed / 1024).arg(rssBefore).arg(rssAfter)));
}

QTEST_GUILESS_MAIN(tst_pentoirda)
#include "tst_pentoirda.moc"
