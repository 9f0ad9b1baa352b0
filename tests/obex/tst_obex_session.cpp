// OBEX mode and the sessions against the simulated phone over a
// pseudo-terminal (and over TCP where the link matters): the mode switch
// on the wire and its waits, the session flags, leaving OBEX mode before
// any AT command and when the link closes, the recovery, and the probe of
// the connect handshake for a phone in its binary USB protocol.

#include "obex_fixture.h"

#include "core/desktop_services.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/connect_handshake.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "obex/obex_exchange.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"
#include "platform/serial_port.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QTest>

using LinkFixture::Kind;
using ObexFixture::ModelPhoneOnLink;

namespace {

constexpr quint8 FB = ObexCodes::ConnectFolderBrowsing;
constexpr quint8 IrMC = ObexCodes::ConnectIrMC;

// The command lines the phone received, each with the time it arrived.
const QByteArray Escape = "<escape>";

// The escape "+++" (no line of its own) is noted when the phone's OBEX side
// takes it.
struct LineClock
{
    explicit LineClock(PhoneSim::Phone &phone)
    {
        clock.start();
        QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &context,
                         [this](const QByteArray &line) { lines.append({line, clock.elapsed()}); });
        QObject::connect(&PhoneSim::ObexFrontEnd::of(phone), &PhoneSim::ObexFrontEnd::modeChanged, &context,
                         [this](bool obex) {
                             if (!obex)
                                 lines.append({Escape, clock.elapsed()});
                         });
    }
    // The AT command lines (binary traffic the silent phone read as lines left out).
    QList<std::pair<QByteArray, qint64>> commands() const
    {
        QList<std::pair<QByteArray, qint64>> out;
        for (const auto &l : lines) {
            if (l.first == Escape)
                out.append({"+++", l.second});
            else if (l.first.startsWith("AT"))
                out.append(l);
        }
        return out;
    }
    QByteArrayList names() const
    {
        QByteArrayList out;
        for (const auto &l : commands())
            out << l.first;
        return out;
    }
    QElapsedTimer clock;
    QObject context;
    QList<std::pair<QByteArray, qint64>> lines;
};

} // namespace

class tst_obex_session : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void enterModeOnTheWire();
    void switchTakenOnlyOnItsOk_data();
    void switchTakenOnlyOnItsOk();
    void sessionFlags();
    void disconnect();
    void atCommandLeavesObexMode_data();
    void atCommandLeavesObexMode();
    void slowModelsWaitAfterEscape();
    void closingTheLinkLeavesObexMode();
    void recovery();
    void atCommandRefusedDuringExchange();
    void usbProbeNotOnIrDA();
    void usbProbeBringsPhoneBack();
    void handshakeProbesOnlyWithoutAnswer();
};

void tst_obex_session::init()
{
    ObexFixture::reset(11);
}

void tst_obex_session::enterModeOnTheWire()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    LineClock lines(link.phone);
    LinkFixture::ProgramWrites writes;
    QElapsedTimer elapsed;
    elapsed.start();
    ModuloMMC::EntraModoObex();
    QVERIFY(elapsed.elapsed() >= ObexSession::AfterSqwe0Ms + ObexSession::AfterSqwe3Ms);
    QVERIFY(ObexMode);
    QVERIFY(!PollAllowed);
    QCOMPARE(lines.names(), (QByteArrayList{"AT^SQWE=0", "AT^SQWE=3"}));
    // The pause between the two, where the program keeps it.
    QVERIFY(writes.gap("AT^SQWE=0", "AT^SQWE=3") >= ObexSession::AfterSqwe0Ms);
    QVERIFY(link.obex.active());
    QVERIFY(!link.obex.framed());

    QVERIFY(ModuloMMC::ObexConnect(FB));
    QVERIFY(ObexConnessoFB);
    QVERIFY(link.obex.server().folderBrowsing());
    QCOMPARE(ObexFixture::requestsHex(link.obex),
             QStringList{QStringLiteral("80 00 1A 10 00 40 06 46 00 13 6B 01 CB 31 41 06 11 D4 9A 77 00 50 DA 3F 47 1F")});
    QVERIFY(ObexFixture::logText().contains(QStringLiteral("--- Comando:  [OBEX - connessione (0)]")));
}

void tst_obex_session::switchTakenOnlyOnItsOk_data()
{
    QTest::addColumn<QByteArray>("silentAt"); // the command the phone leaves unanswered
    QTest::addColumn<QByteArray>("refusal");  // AT^SQWE=3's answer when it is refused
    QTest::addColumn<bool>("cancel");         // the user cancels during the silence
    QTest::newRow("AT^SQWE=3 refused") << QByteArray() << QByteArray("\r\nERROR\r\n") << false;
    QTest::newRow("AT^SQWE=3 refused with +CME ERROR") << QByteArray() << QByteArray("\r\n+CME ERROR: 4\r\n") << false;
    QTest::newRow("AT^SQWE=0 met silence") << QByteArray("AT^SQWE=0") << QByteArray() << false;
    QTest::newRow("AT^SQWE=0 cancelled") << QByteArray("AT^SQWE=0") << QByteArray() << true;
}

void tst_obex_session::switchTakenOnlyOnItsOk()
{
    // A refusal is an answer: a switch the phone did not confirm is never
    // taken (the program stays at AT commands, the status polls go on), and
    // after AT^SQWE=0 met silence or Cancel the switch itself never goes.
    QFETCH(QByteArray, silentAt);
    QFETCH(QByteArray, refusal);
    QFETCH(bool, cancel);
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    Connected = true;
    ObexFixture::scaleWaits(0.1, link.obex);
    LineClock lines(link.phone);
    if (!refusal.isEmpty())
        link.phone.script("AT^SQWE=3", refusal);
    if (!silentAt.isEmpty())
        link.phone.script(silentAt, QByteArray());
    if (cancel)
        QTimer::singleShot(50, [] { WaitWindow::pAnnulla_Click(); });
    QVERIFY(!ModuloMMC::EntraModoObex());
    QVERIFY(!ObexMode);
    QVERIFY(!link.obex.active());
    const QByteArrayList sent = lines.names();
    QCOMPARE(sent.contains("AT^SQWE=3"), silentAt.isEmpty());
    QCOMPARE(sent.count("AT^SQWE=0"), 1);
    if (silentAt.isEmpty())
        QVERIFY(PollAllowed); // still at AT commands: the status polls go on
}

void tst_obex_session::sessionFlags()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    ObexFixture::scaleWaits(0.1, link.obex);
    // ObexConnect enters the mode itself.
    QVERIFY(ModuloMMC::ObexConnect(FB));
    QVERIFY(ObexMode);
    InLuidFolder = {true, true, true};
    QVERIFY(ModuloMMC::ObexConnect(IrMC));
    QVERIFY(ObexConnessoFB);
    QVERIFY(ObexConnessoIrMC);
    QCOMPARE(InLuidFolder, (std::array<bool, 3>{}));
    QVERIFY(ObexFixture::logText().contains(QStringLiteral("[OBEX - connessione (C0)]")));
    // A folder-browsing CONNECT clears the IrMC flag.
    QVERIFY(ModuloMMC::ObexConnect(FB));
    QVERIFY(ObexConnessoFB);
    QVERIFY(!ObexConnessoIrMC);
    // A CONNECT the phone refuses leaves the flag cleared.
    link.obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse, PhoneSim::ObexFrontEnd::opcode(0x80), 1, "\xC3"});
    QVERIFY(!ModuloMMC::ObexConnect(FB));
    QVERIFY(!ObexConnessoFB);
}

void tst_obex_session::disconnect()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    ObexFixture::scaleWaits(0.1, link.obex);

    // Out of OBEX mode an unforced DISCONNECT sends nothing.
    QVERIFY(!ModuloMMC::ObexDisconnect(false));
    QVERIFY(link.obex.requests().isEmpty());

    QVERIFY(ModuloMMC::ObexConnect(FB));
    QVERIFY(ModuloMMC::ObexConnect(IrMC));
    // Refused: false, and the sessions still count as open.
    link.obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse, PhoneSim::ObexFrontEnd::opcode(0x81), 1, "\xC0"});
    QVERIFY(!ModuloMMC::ObexDisconnect(false));
    QVERIFY(ObexConnessoFB && ObexConnessoIrMC);
    // Forced, with the phone silent: every flag cleared all the same.
    link.obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Silence, PhoneSim::ObexFrontEnd::opcode(0x81), 1, {}});
    InLuidFolder[0] = true;
    QVERIFY(ModuloMMC::ObexDisconnect(true));
    QVERIFY(!ObexConnessoFB && !ObexConnessoIrMC && !InLuidFolder[0]);
    // Answered: one DISCONNECT ends both sessions in the phone too.
    QVERIFY(ModuloMMC::ObexConnect(FB));
    QVERIFY(ModuloMMC::ObexConnect(IrMC));
    QVERIFY(ModuloMMC::ObexDisconnect(false));
    QVERIFY(!link.obex.server().folderBrowsing() && !link.obex.server().irmc());
    QCOMPARE(ObexFixture::requestsHex(link.obex).last(), QStringLiteral("81 00 03"));
}

void tst_obex_session::atCommandLeavesObexMode_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("serial") << Kind::Serial << false;
    QTest::newRow("socket") << Kind::Socket << false;
    // The user pressed Cancel in the operation's wait window, and the
    // operation ends in OBEX mode: no command of it goes out any more, but
    // those that bring the phone back to AT commands do.
    QTest::newRow("serial, the operation cancelled") << Kind::Serial << true;
    QTest::newRow("socket, the operation cancelled") << Kind::Socket << true;
}

void tst_obex_session::atCommandLeavesObexMode()
{
    QFETCH(Kind, kind);
    QFETCH(bool, cancelled);
    ModelPhoneOnLink link(kind, QStringLiteral("s55"));
    QVERIFY(link.open());
    ObexFixture::installServices();
    if (cancelled)
        Modulo1::ShowWait(Modulo1::DefaultWaitMessage, true);
    QVERIFY(ModuloMMC::ObexConnect(FB));
    link.obex.clearReceived();
    LineClock lines(link.phone);
    LinkFixture::ProgramWrites writes;

    if (cancelled) {
        WaitWindow::pAnnulla_Click();
        QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CGMI"), 6, true).outcome, AtOutcome::Refused);
        QVERIFY(link.obex.active());
        ModuloMMC::EsciModoObex();
        QVERIFY(WaitWindow::IsShown());
        Modulo1::HideWait();
        QCOMPARE(lines.names(), (QByteArrayList{"+++", "AT", "ATE0"}));
        // The next operation finds the phone at AT commands.
        QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMI"), 6, true), QStringLiteral("SIEMENS"));
    } else {
        const QString reply = Modulo1::SendAT(QStringLiteral("AT+CGMI"), 6, true);
        QCOMPARE(reply, QStringLiteral("SIEMENS"));
    }
    QCOMPARE(lines.names(), (QByteArrayList{"+++", "AT", "ATE0", "AT+CGMI"}));
    QCOMPARE(link.obex.requests().constFirst(), QByteArray::fromHex("810003"));
    // The DISCONNECT, then at least 1200 ms of silence before the escape,
    // kept by the program between its two writes.
    const qint64 silence = writes.gap(QByteArray::fromHex("810003"), "+++");
    QVERIFY2(silence >= ObexSession::BeforeEscapeMs, qPrintable(QString::number(silence)));
    QVERIFY(!ObexMode && !ObexConnessoFB && PollAllowed);
    QVERIFY(!link.obex.active());
    QCOMPARE(link.obex.escapes(), 1);
}

void tst_obex_session::slowModelsWaitAfterEscape()
{
    ObexFixture::reset(22);
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s65"));
    QVERIFY(link.open());
    ObexFixture::installServices();
    ObexFixture::scaleWaits(0.25, link.obex); // the phone stays deaf 200 ms after "+++"
    QVERIFY(ModuloMMC::ObexConnect(FB));
    LineClock lines(link.phone);
    LinkFixture::ProgramWrites writes;
    // The process gets the processor late as the pause begins (as on a busy
    // machine): the phone, in the same thread, reads the escape late too.
    QObject stall;
    QObject::connect(&Link::MSComm1(), &SerialPort::Written, &stall, [](const QByteArray &bytes) {
        if (bytes == "+++")
            QTimer::singleShot(0, [] { QThread::msleep(400); });
    });
    ModuloMMC::EsciModoObex();
    QCOMPARE(lines.names(), (QByteArrayList{"+++", "AT", "ATE0"}));
    // The program does not wait for the OK of "+++" here, but for the
    // phone: the pause lies between its two writes.
    const qint64 pause = writes.gap("+++", "AT");
    QVERIFY2(pause >= ObexSession::AfterEscapeSerialMs / 4, qPrintable(QString::number(pause)));
    QCOMPARE(Modulo1::LastAtReply().outcome, AtOutcome::Ok);
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMM"), 6, true), QStringLiteral("S65"));
}

void tst_obex_session::closingTheLinkLeavesObexMode()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    ObexFixture::installServices();
    ObexFixture::scaleWaits(0.1, link.obex);
    QVERIFY(ModuloMMC::ObexConnect(FB));
    LineClock lines(link.phone);
    Link::PortaChiudi();
    QCOMPARE(lines.names(), (QByteArrayList{"+++", "AT", "ATE0"}));
    QVERIFY(!link.obex.active());
    QVERIFY(!ObexMode);
}

void tst_obex_session::recovery()
{
    for (const bool reopenIrMC : {false, true}) {
        ObexFixture::reset(11);
        ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
        QVERIFY(link.open());
        ObexFixture::scaleWaits(0.05, link.obex);
        QVERIFY(ModuloMMC::ObexConnect(FB));
        link.obex.clearReceived();
        ModuloMMC::RipristinaObex(reopenIrMC);
        const QString fb = QStringLiteral("80 00 1A 10 00 40 06 46 00 13 6B 01 CB 31 41 06 11 D4 9A 77 00 50 DA 3F 47 1F");
        const QString irmc = QStringLiteral("80 00 13 10 00 40 06 46 00 0C 49 52 4D 43 2D 53 59 4E 43");
        const QString bye = QStringLiteral("81 00 03");
        QStringList expected{bye, fb, irmc, bye, fb};
        if (reopenIrMC)
            expected << irmc;
        QCOMPARE(ObexFixture::requestsHex(link.obex), expected);
        QCOMPARE(link.obex.escapes(), 2);
        QVERIFY(ObexMode && ObexConnessoFB);
        QCOMPARE(ObexConnessoIrMC, reopenIrMC);
    }
}

void tst_obex_session::atCommandRefusedDuringExchange()
{
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s55"));
    QVERIFY(link.open());
    ObexFixture::installServices();
    ObexFixture::scaleWaits(0.1, link.obex);
    ModuloMMC::EntraModoObex();
    link.obex.script({{QByteArray::fromHex("A00003"), 300}});
    AtReply during;
    QTimer::singleShot(100, [&] { during = Modulo1::SendATReply(QStringLiteral("AT+CSQ"), 6, true); });
    QByteArray reply;
    ModuloMMC::SendAndWait(QByteArray::fromHex("810003"), reply, 500, QStringLiteral("test"));
    QCOMPARE(reply, QByteArray::fromHex("A00003"));
    QCOMPARE(during.outcome, AtOutcome::Refused);
    QCOMPARE(during.text, QStringLiteral("ERRORE"));
    QVERIFY(ObexMode); // the refused command did not leave OBEX mode
}

void tst_obex_session::usbProbeNotOnIrDA()
{
    ModelPhoneOnLink link(Kind::Socket, QStringLiteral("s65"));
    QVERIFY(link.open());
    link.obex.setUsbBinaryMode(true);
    QVERIFY(!ModuloMMC::ProvaUsbX65());
    QTest::qWait(100);
    QVERIFY(link.phone.receivedBytes().isEmpty());
}

void tst_obex_session::usbProbeBringsPhoneBack()
{
    ObexFixture::reset(22);
    ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s65"));
    QVERIFY(link.open());
    link.obex.setUsbBinaryMode(true);
    // In its USB protocol the phone answers no AT command.
    QVERIFY(!Modulo1::SendAT(QStringLiteral("AT"), 2, true).contains(QLatin1String("OK")));
    link.phone.clearReceived();
    QVERIFY(ModuloMMC::ProvaUsbX65());
    const QByteArray expected = "AT^SQWE=1\r" + QByteArray::fromHex("1701000204108011")
        + QByteArray::fromHex("1701000A203C41545E535157453D300D95EC");
    QVERIFY2(link.phone.receivedBytes().startsWith(expected), link.phone.receivedBytes().toHex(' ').constData());
    QVERIFY(!link.obex.usbBinaryMode());
    QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CGMM"), 6, true), QStringLiteral("S65"));
    QVERIFY(ObexFixture::logText().contains(QStringLiteral("[x65 usb #2]")));
}

void tst_obex_session::handshakeProbesOnlyWithoutAnswer()
{
    ObexFixture::reset(22);
    ObexFixture::installServices();
    {
        ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s65"));
        QVERIFY(link.open());
        QVERIFY(ConnectHandshake::WakePhone().awake);
        QVERIFY(!ObexFixture::logText().contains(QStringLiteral("x65 usb")));
    }
    {
        ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s65"));
        QVERIFY(link.open());
        link.obex.setUsbBinaryMode(true);
        QVERIFY(ConnectHandshake::WakePhone().awake);
        QVERIFY(ObexFixture::logText().contains(QStringLiteral("[x65 usb #2]")));
        QVERIFY(!link.obex.usbBinaryMode());
    }
}

QTEST_GUILESS_MAIN(tst_obex_session)
#include "tst_obex_session.moc"
