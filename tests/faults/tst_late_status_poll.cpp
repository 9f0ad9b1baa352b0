// The status timer's poll answered late, and the user's command beside
// it, through the main window: on the phonebook page the background
// battery or signal check goes out, the phone answers it half a second
// past its six-second limit, and the user adds an entry with the New
// entry window (clicks and keys sent through the window system) while the
// poll waits, once the poll's limit has passed, or as its late answer
// comes. The entry is written, once, and the page shows it. The same when
// the status timer puts back a character set that a cancelled read left
// switched, the phone answering that late: the way back steps aside as a
// poll does, and the user's add goes at once.

#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "link_fixture.h"
#include "main_window_events.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/frm_input_voce_rub.h"
#include "phonebook/phone_charset.h"
#include "phonebook/phonebook_reader.h"
#include "phonesim/phonebook_commands.h"
#include "platform/serial_port.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms_bench.h"
#include "startup/status_timer.h"
#include "test_support.h"
#include "user_clicks.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The watchdog's second: long enough that a busy machine does not take a
// phone that answers at once for a silent one.
constexpr int TickMs = 200;
// The poll's limit, and how late its answer comes (in the phone's
// milliseconds of the watchdog's second).
constexpr int PollSeconds = 6;
constexpr int LateMs = PollSeconds * TickMs + TickMs / 2;

// When the user gives the command.
enum class Moment {
    PollWaiting,   // as the phone takes the poll's question
    PastItsLimit,  // a quarter of a second after the poll's limit, its answer still on its way
    AnswerArrived, // as the phone sends its late answer
};

} // namespace

class tst_late_status_poll : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void usersAddBesideALatePoll_data();
    void usersAddBesideALatePoll();
    void usersAddBesideALateCharsetRestore();

private:
    // The user's add through the New entry window, once.
    void addAsTheUser(bool &added);
    // The add was written at the first free location, once, and shown;
    // nothing to tell.
    void addedOnce();

private:
    std::unique_ptr<SmsBench::Bench> bench;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    frmMain *w = nullptr;
};

void tst_late_status_poll::addedOnce()
{
    QTest::qWait(3 * TickMs);
    QCOMPARE(PhoneSim::phonebooksOf(bench->link.phone).memory("ME").entries.value(3).name, QStringLiteral("Dora"));
    QCOMPARE(bench->lines().filter(QStringLiteral("AT+CPBW=")).size(), 1);
    QCOMPARE(Phonebooks[MemoryPhone][3].Nome, QStringLiteral("Dora"));
    QVERIFY2(prompts->messages().isEmpty(), qPrintable(prompts->messages().join(u'|')));
    QVERIFY(Connected && Link::PortaAperta());
}

void tst_late_status_poll::addAsTheUser(bool &added)
{
    if (added)
        return;
    added = true;
    TestSupport::whenModal<frmInputVoceRub>(w, [](frmInputVoceRub *e) {
        e->txtNome->selectAll();
        QTest::keyClicks(e->txtNome, QStringLiteral("Dora"));
        e->txtNumero->selectAll();
        QTest::keyClicks(e->txtNumero, QStringLiteral("+39024444"));
        const QPointer<frmInputVoceRub> editor(e);
        TestSupport::clickThroughWindow(e->pOK);
        // A write that failed leaves the editor open: the user closes it.
        if (editor && editor->isVisible())
            TestSupport::clickThroughWindow(editor->pAnnulla);
    });
    TestSupport::clickToolbar(w, QStringLiteral("pNuovo"));
}

void tst_late_status_poll::init()
{
    TestSupport::resetProgramState();
    LinkFixture::resetLinkLayer(TickMs);
    InstallWaitWindow();
    bench = std::make_unique<SmsBench::Bench>();
    prompts = std::make_unique<Prompts::ScriptedPrompts>();
    w = TestSupport::showMainWindow(5);
    InstallWaitWindow();
    Link::MSComm1().setDevicePath(bench->link.pty->slavePath());
    PhoneSim::SimPhonebookMemory &me = PhoneSim::phonebooksOf(bench->link.phone).memory("ME");
    me.offered = true;
    me.capacity = 20;
    me.entries = {{1, {"+39021111", 129, "Anna"}}, {2, {"+39022222", 129, "Bruno"}}};
    QVERIFY(bench->link.open());
    Connected = true;
    LinkIdle = true;
    PollAllowed = true;
}

void tst_late_status_poll::cleanup()
{
    delete Forms::slot<frmMain>().data();
    w = nullptr;
    prompts.reset();
    bench.reset();
    LinkFixture::resetLinkLayer();
}

void tst_late_status_poll::usersAddBesideALatePoll_data()
{
    QTest::addColumn<QByteArray>("poll");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<Moment>("moment");
    const struct {
        const char *name;
        QByteArray line;
        QByteArray answer;
    } polls[] = {{"battery", "AT+CBC", "\r\n+CBC: 0,80\r\n\r\nOK\r\n"}, {"signal", "ATE0+CSQ", "\r\n+CSQ: 20,99\r\n\r\nOK\r\n"}};
    const struct {
        const char *name;
        Moment moment;
    } moments[] = {{"while the poll waits", Moment::PollWaiting},
                   {"past its limit", Moment::PastItsLimit},
                   {"as its answer comes", Moment::AnswerArrived}};
    for (const auto &p : polls)
        for (const auto &m : moments)
            QTest::addRow("%s poll, the add %s", p.name, m.name) << p.line << p.answer << m.moment;
}

void tst_late_status_poll::usersAddBesideALatePoll()
{
    QFETCH(QByteArray, poll);
    QFETCH(QByteArray, answer);
    QFETCH(Moment, moment);
    PhoneSim::Phone &phone = bench->link.phone;

    TestSupport::clickNode(w, QStringLiteral("RUB_TEL"));
    QTRY_VERIFY_WITH_TIMEOUT(PbLoaded[MemoryPhone] && !AtEngine::InFlight(), 30000);
    prompts->shown.clear();

    // The user's add: the New entry button, name and number typed, OK.
    bool added = false;
    const auto addAsTheUser = [this, &added] { this->addAsTheUser(added); };
    QObject context;
    phone.script(poll, QList<PhoneSim::Phone::Timed>{{answer, LateMs}});
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &context, [&, poll](const QByteArray &line) {
        if (line != poll)
            return;
        if (moment == Moment::PollWaiting)
            QTimer::singleShot(0, &context, addAsTheUser);
        else if (moment == Moment::PastItsLimit)
            QTimer::singleShot(PollSeconds * TickMs + TickMs / 4, Qt::PreciseTimer, &context, addAsTheUser);
    });
    QObject::connect(&phone, &PhoneSim::Phone::output, &context, [&](const QByteArray &chunk) {
        if (moment == Moment::AnswerArrived && chunk.contains(answer.mid(2, 5)))
            QTimer::singleShot(0, &context, addAsTheUser);
    });

    // The status timer's next tick polls the battery and the signal.
    w->BatteryPollTicks = StatusTimer::BatteryPollAfter;
    w->SignalPollTicks = StatusTimer::SignalPollAfter;
    w->Timer1->start(); // as after the connect
    QTRY_VERIFY_WITH_TIMEOUT(added, 30 * PollSeconds * TickMs);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget() && !AtEngine::InFlight(), 60 * PollSeconds * TickMs);
    addedOnce();
}

void tst_late_status_poll::usersAddBesideALateCharsetRestore()
{
    // On the phonebook page, a read of the SIM phonebook under UCS2,
    // cancelled by the user in the wait window: the way back to GSM is
    // owed. The status timer puts it back once the link is quiet; the phone
    // answers that half a second past its limit, and the user adds an entry
    // as the phone takes it.
    PhoneSim::Phone &phone = bench->link.phone;
    const int tick = TickMs;
    TestSupport::clickNode(w, QStringLiteral("RUB_TEL"));
    QTRY_VERIFY_WITH_TIMEOUT(PbLoaded[MemoryPhone] && !AtEngine::InFlight(), 30000);
    phone.script("AT+CPBR=1,", QList<PhoneSim::Phone::Timed>{{"\r\nOK\r\n", 3 * tick}}, 1, PhoneSim::Phone::Match::Prefix);
    QObject context;
    // Cancel in this read alone: the program reads the SIM again after the
    // add (the page shown then reads what it lacks), and nobody cancels
    // that read.
    auto cancelled = std::make_unique<QObject>();
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, cancelled.get(), [&cancelled](const QByteArray &line) {
        if (line.startsWith("AT+CPBR=1,"))
            TestSupport::giveCancelWhenOffered(cancelled.get());
    });
    QVERIFY(!Modulo1::ReadPhonebookMemory(MemorySim));
    cancelled.reset();
    QVERIFY(PhoneCharset::RestorePending());
    prompts->shown.clear();
    QTest::qWait(4 * tick); // the cancelled read's answer has come

    const QByteArray restore("AT+CSCS=\"GSM\"");
    phone.script(restore, QList<PhoneSim::Phone::Timed>{{"\r\nOK\r\n", LateMs}});
    bool added = false;
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &context, [&, restore](const QByteArray &line) {
        if (line == restore)
            QTimer::singleShot(0, &context, [this, &added] { addAsTheUser(added); });
    });
    phone.clearReceived();
    w->Timer1->start(); // as after the connect
    QTRY_VERIFY_WITH_TIMEOUT(added, 30 * PollSeconds * TickMs);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget() && !AtEngine::InFlight(), 60 * PollSeconds * TickMs);
    QVERIFY(phone.receivedLines().contains(restore));
    addedOnce();
}

QTEST_MAIN(tst_late_status_poll)
#include "tst_late_status_poll.moc"
