/*
 * Sets up both ends of a link inside one test: the engine's global state on the program's side, a
 * simulated phone on the other. A test resets the globals, builds a PhoneOnLink and calls open(),
 * which picks serial port or socket through IrDAMode. The recorders listen to signals of the ports
 * or the phone and note what passes without changing it. The late-answer helpers make the phone
 * hold its answers and let them go once the program has given up waiting. Both ends share one
 * thread, so they advance only while the event loop runs.
 */
#include "link_fixture.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/indications.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/menu_language.h"
#include "link/receive_path.h"
#include "link/wait_window.h"
#include "phonebook/phone_selection.h"
#include "platform/serial_port.h"
#include "platform/tcp_link.h"
#include "sms/sms_table.h"

#include <QTest>
#include <QTimer>

namespace LinkFixture {

void addKindRows()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow(nameOf(Kind::Serial)) << Kind::Serial;
    QTest::newRow(nameOf(Kind::Socket)) << Kind::Socket;
}

void resetLinkLayer(int tickMs)
{
    Link::resetForTests();
    LinkState::resetForTests();
    ReceivePath::resetForTests();
    Indications::resetForTests();
    Watchdog::resetForTests();
    // Set after the watchdog's reset, so that the caller's tick is the one left standing.
    Watchdog::setTickMsForTests(tickMs);
    WaitWindow::resetForTests();
    MenuLanguage::resetForTests();
    PhoneSelection::resetForTests();
    AtEngine::resetForTests();
    LostAnswers::resetForTests();
    AppSettingsState::resetForTests();
    ModelTables::resetForTests();
    Modulo1::ResetSmsTableState();
    // A hook can hold a lambda that captures a test's local variable, as the counter in
    // watchdogStrikes; left in place, it would be called after that variable is gone.
    IndicationHooks::ReadOneSms = nullptr;
    IndicationHooks::ReadSmsMemory = nullptr;
    IndicationHooks::ShowNewSms = nullptr;
    IndicationHooks::IsSmsArchived = nullptr;
    IndicationHooks::CopySmsPhoneToDisk = nullptr;
    IndicationHooks::FindNameByNumber = nullptr;
    LinkHooks::LeaveObexMode = nullptr;
    LinkHooks::EnableStatusTimer = nullptr;
    LinkHooks::ShowLinkState = nullptr;
    PhoneModel = 5;
    // As after a successful connect.
    Connected = true;
    LinkIdle = true;
    PollAllowed = true;
}

bool openToDevice(const QString &device)
{
    resetLinkLayer(100);
    IrDAMode = 0;
    Link::MSComm1().setDevicePath(device);
    Link::MSComm1().setSettings(QStringLiteral("115200,N,8,1"));
    Link::PortaApri();
    return Link::PortaAperta();
}

// Makes only the endpoint of this kind and leaves the other pointer null, so open() must branch on
// the same kind. The link stays closed until open(), which leaves a test time to script the phone
// first.
PhoneOnLink::PhoneOnLink(Kind k) : kind(k)
{
    phone.setEcho(false);
    // Tests of the link's logic, not of its timing: no reply delay.
    phone.setFastTiming();
    if (kind == Kind::Serial)
        pty = std::make_unique<PhoneSim::PtyEndpoint>(phone);
    else
        tcp = std::make_unique<PhoneSim::TcpEndpoint>(phone, 0);
}

PhoneOnLink::~PhoneOnLink()
{
    // The program lets go of the link before the phone goes away.
    Link::resetForTests();
}

bool PhoneOnLink::open()
{
    if (kind == Kind::Serial) {
        IrDAMode = 0;
        Link::MSComm1().setDevicePath(pty->slavePath());
        Link::MSComm1().setSettings(QStringLiteral("115200,N,8,1"));
        // As the settings usually have them; a pseudo-terminal has no such lines.
        Link::MSComm1().setDTREnable(true);
        Link::MSComm1().setRTSEnable(false);
        Link::PortaApri();
        if (!Link::PortaAperta())
            qWarning("cannot open %s: %s", qPrintable(pty->slavePath()), qPrintable(Link::MSComm1().errorString()));
        return Link::PortaAperta();
    }
    IrDAMode = 1;
    Link::setBridgePort(tcp->port());
    Link::PortaApri();
    if (!Link::PortaAperta())
        return false;
    // The connection completes through the event loop, so both ends are waited for, up to 5 s
    // each: the program's socket may count as connected before the phone has accepted its client.
    return QTest::qWaitFor([] { return Link::Sock().State() == TcpLink::sckConnected; }, 5000)
        && QTest::qWaitFor([this] { return tcp->hasClient(); }, 5000);
}

ProgramWrites::ProgramWrites()
{
    clock.start();
    const auto note = [this](const QByteArray &bytes) { writes.append({bytes, clock.elapsed()}); };
    // Both ports are watched, so the record works for either kind of link. `context` is the last
    // member and so destroyed first, which ends the connections before `writes` goes.
    QObject::connect(&Link::MSComm1(), &SerialPort::Written, &context, note);
    QObject::connect(&Link::Sock(), &TcpLink::Written, &context, note);
}

int ProgramWrites::indexOf(const QByteArray &start, int from) const
{
    for (int i = qMax(0, from); i < writes.size(); ++i)
        if (writes.at(i).first.startsWith(start))
            return i;
    return -1;
}

// The second search starts behind the first hit, so the same text may be given twice. With AT+CSQ
// written at 5 ms, ATE0 at 12 and AT+CSQ at 40, gap("AT+CSQ", "AT+CSQ") is 35 and gap("AT+CSQ",
// "AT") is 7.
qint64 ProgramWrites::gap(const QByteArray &first, const QByteArray &then) const
{
    const int a = indexOf(first);
    const int b = a < 0 ? -1 : indexOf(then, a + 1);
    return b < 0 ? -1 : at(b) - at(a);
}

SentLog::SentLog(PhoneSim::Phone &phone)
{
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, [this](const QByteArray &line) {
        sent.append({QString::fromLatin1(line), AtEngine::CommandSeconds(), WaitWindow::IsShown() ? WaitWindow::Message() : QString()});
    });
}

QStringList SentLog::lines() const
{
    QStringList out;
    for (const Sent &s : sent)
        out << s.line;
    return out;
}

// In the order of lines(), so one index means the same command in both lists.
QList<int> SentLog::timeouts() const
{
    QList<int> out;
    for (const Sent &s : sent)
        out << s.timeout;
    return out;
}

RandomCuts::RandomCuts(PhoneSim::Phone &phone)
    : phone_(phone), seed_(PhoneSim::Phone::cutSeedFromEnvironment().value_or(QRandomGenerator::global()->generate()))
{
    phone_.setRandomCuts(seed_);
}

RandomCuts::~RandomCuts()
{
    phone_.setRandomCuts(std::nullopt);
    // Asked as the object leaves the test's scope, so a check that failed and returned early is
    // seen too.
    if (QTest::currentTestFailed())
        qWarning("the phone's output was cut at random with seed %u (MARENTIX_PHONE_CUTS=%u repeats it)", seed_, seed_);
}

void answerAfterTimeout(PhoneSim::Phone &phone, int afterMs, const std::function<void()> &released)
{
    phone.holdAnswers();
    // Answers may be owed already from earlier commands, so only a rise counts: with one owed now,
    // the watch waits for two.
    const int owedBefore = AtEngine::LateReplies();
    auto *watch = new QTimer(&phone);
    watch->setInterval(1);
    QObject::connect(watch, &QTimer::timeout, &phone, [&phone, watch, owedBefore, afterMs, released] {
        if (!phone.holdingAnswers()) { // told to go on meanwhile
            // Deletion waits for the event loop, as the timer's own slot is still running; stop()
            // keeps it from firing again until then.
            watch->deleteLater();
            watch->stop();
            return;
        }
        if (AtEngine::LateReplies() <= owedBefore)
            return;
        watch->deleteLater();
        watch->stop();
        phone.resumeAnswers(afterMs);
        if (released)
            released();
    });
    watch->start();
}

// Each matching line starts a watch with its own count of owed answers. Disconnecting the phone's
// lineReceived ends this for later lines.
void answerAfterTimeouts(PhoneSim::Phone &phone, const std::function<bool(const QByteArray &)> &late, int afterMs)
{
    // The phone takes the line before it answers it: its answer is held.
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&phone, late, afterMs](const QByteArray &line) {
        if (late(line))
            answerAfterTimeout(phone, afterMs);
    });
}

void releaseHeldAnswersAfterEachTimeout(PhoneSim::Phone &phone, int afterMs)
{
    // The watchdog's own handler runs first: a tick that ran the count out
    // has stopped the timer.
    QObject::connect(&Watchdog::TimerOUT(), &QTimer::timeout, &phone, [&phone, afterMs] {
        // A stopped watchdog alone proves no time-out: an answer stops it too, with seconds left
        // in TimeoutCount. Only a count run down to zero tells that the limit passed.
        if (!Watchdog::IsArmed() && TimeoutCount <= 0 && phone.holdingAnswers())
            phone.resumeAnswers(afterMs);
    });
}

} // namespace LinkFixture
