// One stop, one true message, against the simulated S45 through the main
// window: a phone that answers but refuses the line check (S7 and S10
// refused, which the connect finds, checking it with a plain AT), a change
// whose answer was lost there, the change after it that is not sent, and
// the user's next click on a page; and the engine's bare "Timeout" box,
// never beside an operation that tells what stopped it; and the pages
// opened while the phone is still at a network search the user cancelled,
// each told that the phone is still busy, never that it stopped answering.
// (A phone that
// starts refusing the check only after the connect found it answering is
// never taken to refuse it after a lost answer: a refusal is no probe's
// while a line written before it may still be answered.)

#include "addressbook/address_book.h"
#include "calls/operator_tables.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/connect_handshake.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "link_fixture.h"
#include "main_window_events.h"
#include "obex/obex_services.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_writer.h"
#include "phonesim/network_commands.h"
#include "phonesim/phonebook_commands.h"
#include "phonesim/sms_commands.h"
#include "s45_window.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/sms_table.h"
#include "sms_bench.h"
#include "test_support.h"
#include "user_clicks.h"

#include <QTest>

#include <functional>
#include <memory>

using LinkFixture::Kind;

namespace {

constexpr int TickMs = 250;

void fillPhone(PhoneSim::Phone &phone)
{
    PhoneSim::SimPhonebookMemory &me = PhoneSim::phonebooksOf(phone).memory("ME");
    me.offered = true;
    me.capacity = 20;
    me.entries = {{1, {"+39021111", 129, "Anna"}}, {2, {"+39022222", 129, "Bruno"}}};
    PhoneSim::SimSmsStore &sms = PhoneSim::smsStoreOf(phone);
    sms.memory("SM").capacity = 6;
    sms.memory("SM").messages = {{1, {1, SmsBench::deliverPdu(QStringLiteral("Ciao"))}}};
    sms.memory("ME").capacity = 6;
    sms.memory("ME").messages.clear();
}

// The answer of the first line that starts with `prefix` is lost on the
// wire: the phone holds it, drops it as the next line comes, and answers
// from that line on at once. `heard` tells whether the line came.
std::unique_ptr<QObject> loseTheAnswerOf(PhoneSim::Phone &phone, const QByteArray &prefix, bool &heard)
{
    auto watching = std::make_unique<QObject>();
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, watching.get(), [&phone, prefix, &heard](const QByteArray &line) {
        if (!heard && line.startsWith(prefix)) {
            heard = true;
            phone.holdAnswers();
        } else if (heard && phone.holdingAnswers()) {
            phone.setSilent(true);
            phone.setSilent(false);
            phone.resumeAnswers(0);
        }
    });
    return watching;
}

bool writeEntry(int location, const QString &name)
{
    return Modulo1::WritePhonebookEntry(MemoryPhone, QString::number(location), name, QStringLiteral("+39029999"), true, true);
}

} // namespace

class tst_stop_messages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lostChangeOnAPhoneRefusingTheLineCheck_data() { LinkFixture::addKindRows(); }
    void lostChangeOnAPhoneRefusingTheLineCheck();
    void lostReadOnAPhoneRefusingTheLineCheck_data() { LinkFixture::addKindRows(); }
    void lostReadOnAPhoneRefusingTheLineCheck();
    void oneClickOneMessageOnAPhoneRefusingTheLineCheck_data() { LinkFixture::addKindRows(); }
    void oneClickOneMessageOnAPhoneRefusingTheLineCheck();
    void noTimeoutBoxBesideAnOperation_data();
    void noTimeoutBoxBesideAnOperation();
    void pagesBehindACancelledSearchAreBusy_data() { LinkFixture::addKindRows(); }
    void pagesBehindACancelledSearchAreBusy();
    void pagesBehindACancelledSearchReadOnceItAnswers_data();
    void pagesBehindACancelledSearchReadOnceItAnswers();

private:
    // The main window connected, as the user does, to the simulated S45
    // over `kind`, a phone that refuses the line check on S7 and S10, its
    // phone memory read.
    PhoneSim::Phone &connectToARefusingPhone(Kind kind);

    frmMain *w = nullptr;
    std::unique_ptr<SmsBench::Bench> bench;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
};

void tst_stop_messages::init()
{
    TestSupport::resetProgramState();
}

void tst_stop_messages::cleanup()
{
    S45Window::tearDown(bench, prompts);
}

PhoneSim::Phone &tst_stop_messages::connectToARefusingPhone(Kind kind)
{
    PhoneSim::Phone &phone = S45Window::setUp(w, bench, prompts, kind, TickMs);
    fillPhone(phone);
    phone.setCmee(1);
    phone.setSParameters(PhoneSim::Phone::SParameters::Refused, {7, 10});
    [&] {
        QVERIFY(bench->link.open());
        QVERIFY(S45Window::connectAsTheUser(w, *bench, kind, TickMs));
        QVERIFY2(prompts->messages().isEmpty(), qPrintable(prompts->messages().join(u'|')));
        QVERIFY(Modulo1::ReadPhonebookMemory(MemoryPhone));
    }();
    return phone;
}

void tst_stop_messages::lostChangeOnAPhoneRefusingTheLineCheck()
{
    QFETCH(Kind, kind);
    PhoneSim::Phone &phone = connectToARefusingPhone(kind);
    if (QTest::currentTestFailed())
        return;

    // A write the phone makes, whose answer is lost on the wire: the phone
    // cannot be asked what it holds, so the outcome is unknown, and the one
    // message says why, never that nothing was sent.
    bool writeHeard = false;
    const std::unique_ptr<QObject> losing = loseTheAnswerOf(phone, "AT+CPBW=2,", writeHeard);
    QVERIFY(!writeEntry(2, QStringLiteral("Bruna")));
    QCOMPARE(PhoneSim::phonebooksOf(phone).memory("ME").entries.value(2).name, QStringLiteral("Bruna"));
    QCOMPARE(prompts->messages().size(), 1);
    const QString unknown = prompts->messages().first();
    QVERIFY2(unknown.startsWith(Txt(963)), qPrintable(unknown));
    QVERIFY2(unknown.endsWith(Txt(1600)), qPrintable(unknown));
    QVERIFY2(!unknown.contains(Txt(1200)) && !unknown.contains(Txt(100)), qPrintable(unknown));
    QVERIFY(Connected && Link::PortaAperta());
    prompts->shown.clear();

    // The next change is not sent: it is not made, known so (no unknown
    // outcome), and why is that nothing was sent.
    phone.clearReceived();
    QVERIFY(!writeEntry(5, QStringLiteral("Carla")));
    QVERIFY(!PhoneSim::phonebooksOf(phone).memory("ME").entries.contains(5));
    for (const QByteArray &line : phone.receivedLines())
        QVERIFY2(!line.startsWith("AT+CPBW"), line.constData());
    QVERIFY(!LostAnswers::AnyUnknown());
    QCOMPARE(OperationStop::Reason(LostAnswers::NotDoneNow().why), Txt(1200));
    QVERIFY2(prompts->messages().isEmpty(), qPrintable(prompts->messages().join(u'|')));
}

void tst_stop_messages::lostReadOnAPhoneRefusingTheLineCheck()
{
    QFETCH(Kind, kind);
    PhoneSim::Phone &phone = connectToARefusingPhone(kind);
    if (QTest::currentTestFailed())
        return;

    // A read that went out and met silence, the probe after it refused on
    // both ways: the read was sent, so its stop is never told as nothing
    // sent; the phone could not be asked again.
    bool readHeard = false;
    const std::unique_ptr<QObject> losing = loseTheAnswerOf(phone, "AT+CPBR=1,", readHeard);
    phone.clearReceived();
    QVERIFY(!Modulo1::ReadPhonebookMemory(MemoryPhone));
    QVERIFY(readHeard);
    QVERIFY(AtEngine::ProbeRefused());
    QCOMPARE(OperationStop::OfLastCommand(), OperationStop::Why::UnaskedLineCheck);
    QVERIFY(OperationStop::PhoneStopped());
    QCOMPARE(OperationStop::Reason(OperationStop::OfLastCommand()), Txt(1600));
    for (const QString &message : prompts->messages())
        QVERIFY2(!message.contains(Txt(1200)) && !message.contains(Txt(100)), qPrintable(message));

    // The next command is not sent, and is told so.
    phone.clearReceived();
    QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT+CPBR=1"), Modulo1::CommandTimeout, true).outcome, AtOutcome::Timeout);
    QVERIFY2(phone.receivedLines().isEmpty(), phone.receivedLines().join(' ').constData());
    QCOMPARE(OperationStop::OfLastCommand(), OperationStop::Why::NotSentLineCheck);
}

void tst_stop_messages::oneClickOneMessageOnAPhoneRefusingTheLineCheck()
{
    QFETCH(Kind, kind);
    PhoneSim::Phone &phone = connectToARefusingPhone(kind);
    if (QTest::currentTestFailed())
        return;
    // An answer is owed (a command sent without waiting for it, as the
    // connect's echo step is): the next command puts the line in step first.
    AtEngine::ExpectLateReply();

    // One click on the SMS page: one message, that nothing was sent, and no
    // offer to load the phonebook on top.
    SmsTableLoaded = false;
    PbLoaded[MemorySim] = false;
    phone.clearReceived();
    TestSupport::clickNode(w, QStringLiteral("SMS_IN"));
    QVERIFY(!AtEngine::InFlight());
    QCOMPARE(prompts->shown.size(), 1);
    QVERIFY2(prompts->shown.first().text.contains(Txt(1200)), qPrintable(prompts->shown.first().text));
    QVERIFY(prompts->shown.first().buttons == Prompts::Buttons::Ok);
    prompts->shown.clear();
    // Another page asks the phone nothing until the user's Refresh.
    phone.clearReceived();
    TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
    QVERIFY(!AtEngine::InFlight());
    QVERIFY2(prompts->messages().isEmpty(), qPrintable(prompts->messages().join(u'|')));
    QVERIFY2(phone.receivedLines().isEmpty(), phone.receivedLines().join(' ').constData());
}

void tst_stop_messages::noTimeoutBoxBesideAnOperation_data()
{
    QTest::addColumn<bool>("operation");
    QTest::newRow("a command of an operation") << true;
    QTest::newRow("a command alone") << false;
}

void tst_stop_messages::noTimeoutBoxBesideAnOperation()
{
    // Two commands in a row unanswered on a live link (a phone brought back
    // from OBEX mode under load): the second strike's bare "Timeout" box
    // shows only where no operation tells what stopped; inside one (its
    // wait window shown) the operation's own message is the one message.
    QFETCH(bool, operation);
    LinkFixture::resetLinkLayer(20);
    prompts = std::make_unique<Prompts::ScriptedPrompts>();
    LinkFixture::PhoneOnLink link(Kind::Serial);
    QVERIFY(link.open());
    Connected = true;
    TimeoutHits = 0;
    if (operation)
        Modulo1::ShowWait(Txt(363), true);
    link.phone.setSilent(true);
    {
        const AtEngine::WakeUp wakeUp;
        QCOMPARE(Modulo1::SendATReply(QStringLiteral("AT"), 2, true).outcome, AtOutcome::Timeout);
        QCOMPARE(Modulo1::SendATReply(QStringLiteral("ATE0"), 2, true).outcome, AtOutcome::Timeout);
    }
    QCOMPARE(TimeoutHits, qint16(2));
    if (operation)
        Modulo1::HideWait();
    QCOMPARE(prompts->messages(), operation ? QStringList{} : QStringList{QStringLiteral("Timeout")});
    QVERIFY(Link::PortaAperta());
}

void tst_stop_messages::pagesBehindACancelledSearchAreBusy()
{
    // The user cancels a network search a second in, while the phone goes
    // on searching for 30 s (the search's limit is 60 s), then opens the
    // phonebook, SMS and address-book pages one after another, each waiting
    // behind the search until the user cancels it: each wait window says
    // the phone is still busy with the earlier command, nothing says that
    // it stopped answering or to unplug the cable, no wait is a strike and
    // the link stays open. Once the search's answer has come, the next page
    // reads what it lacks.
    QFETCH(Kind, kind);
    PhoneSim::Phone &phone = S45Window::setUp(w, bench, prompts, kind, TickMs);
    fillPhone(phone);
    [&] {
        QVERIFY(bench->link.open());
        QVERIFY(S45Window::connectAsTheUser(w, *bench, kind, TickMs));
        QVERIFY2(prompts->messages().isEmpty(), qPrintable(prompts->messages().join(u'|')));
    }();
    if (QTest::currentTestFailed())
        return;
    TimeoutHits = 0;
    PhoneSim::networksOf(phone).searchMs = 30 * TickMs;
    QElapsedTimer sinceSearch;
    QObject context;
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &context, [&](const QByteArray &line) {
        if (line == "AT+COPS=?") {
            sinceSearch.start();
            QTimer::singleShot(TickMs, &context, [&context] { TestSupport::giveCancelWhenOffered(&context); });
        }
    });
    QList<quint8> statuses;
    QVERIFY(!Modulo1::ScanOperators(statuses));
    QVERIFY(sinceSearch.isValid());
    prompts->shown.clear();

    for (const char *page : {"RUB_TEL", "SMS_IN", "RUB_MMC"}) {
        PbLoaded.fill(false);
        SmsTableLoaded = false;
        AddressBookLoaded = false;
        // Cancel, once the wait window says why it waits.
        QString said;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &context, [&] {
            frmWait *wait = CurrentWaitWindow();
            if (!said.isEmpty() || !WaitWindow::CancelOffered() || !wait || !wait->isVisible() || WaitWindow::Message() != Txt(1610))
                return;
            said = WaitWindow::Message();
            TestSupport::giveCancel(wait);
        });
        poll.start(5);
        TestSupport::clickNode(w, QString::fromLatin1(page));
        QTRY_VERIFY_WITH_TIMEOUT(!AtEngine::InFlight() && !WaitWindow::IsShown(), 60 * TickMs);
        poll.stop();
        QVERIFY2(said == Txt(1610), page);
        for (const QString &message : prompts->messages())
            QVERIFY2(!message.contains(Txt(895)) && !message.contains(Txt(100)), qPrintable(message));
        QCOMPARE(TimeoutHits, qint16(0));
        QVERIFY(Connected && Link::PortaAperta());
        prompts->shown.clear();
    }
    QVERIFY2(sinceSearch.elapsed() < 30 * TickMs, qPrintable(QStringLiteral("%1 ms").arg(sinceSearch.elapsed())));

    // The search's answer has come: the next page reads what it lacks.
    QTest::qWait(int(31 * TickMs - sinceSearch.elapsed()));
    PbLoaded.fill(false);
    TestSupport::clickNode(w, QStringLiteral("RUB_TEL"));
    QTRY_VERIFY_WITH_TIMEOUT(PbLoaded[MemoryPhone] && !AtEngine::InFlight(), 60 * TickMs);
    QVERIFY2(prompts->messages().isEmpty(), qPrintable(prompts->messages().join(u'|')));
    QCOMPARE(Phonebooks[MemoryPhone][2].Nome, QStringLiteral("Bruno"));
    QCOMPARE(TimeoutHits, qint16(0));
    QCOMPARE(phone.receivedLines().count("AT+COPS=?"), 1);
}

void tst_stop_messages::pagesBehindACancelledSearchReadOnceItAnswers_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("escAfterMs");
    for (Kind k : {Kind::Serial, Kind::Socket}) {
        QTest::addRow("%s: paced at 19200 bit/s", LinkFixture::nameOf(k)) << k << 19200 << -1;
        QTest::addRow("%s: the Esc and probe answered 10 ms after the search", LinkFixture::nameOf(k)) << k << 0 << 10;
        QTest::addRow("%s: the Esc and probe answered 40 ms after the search", LinkFixture::nameOf(k)) << k << 0 << 40;
    }
}

void tst_stop_messages::pagesBehindACancelledSearchReadOnceItAnswers()
{
    // The user cancels a network search a tick in, while the phone goes on
    // searching for twelve ticks, and opens the phonebook, SMS or
    // address-book page at once, each after a search of its own. The page
    // says the phone is still busy; the search's answer comes, the phone's
    // bytes paced at the line's speed or the Esc and the probe behind it
    // answered a moment later: the page reads what it lacks, and nothing
    // says the phone stopped answering; no wait is a strike.
    QFETCH(Kind, kind);
    QFETCH(int, baud);
    QFETCH(int, escAfterMs);
    constexpr int Tick = 50;
    PhoneSim::Phone &phone = S45Window::setUp(w, bench, prompts, kind, Tick);
    fillPhone(phone);
    [&] {
        QVERIFY(bench->link.open());
        QVERIFY(S45Window::connectAsTheUser(w, *bench, kind, Tick));
        QVERIFY2(prompts->messages().isEmpty(), qPrintable(prompts->messages().join(u'|')));
    }();
    if (QTest::currentTestFailed())
        return;
    PhoneSim::networksOf(phone).searchMs = 12 * Tick;
    QObject context;
    // From the search to the line check after it, the phone's bytes come as
    // the row says; the page's reads after it go fast.
    bool behindSearch = false;
    bool escSeen = false;
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &context, [&](const QByteArray &line) {
        const bool probe = AtEngine::IsLineProbe(QString::fromLatin1(line));
        if (line == "AT+COPS=?") {
            behindSearch = true;
            escSeen = false;
            phone.setBaudRate(baud);
            phone.setFinalSplit(baud > 0 ? PhoneSim::Phone::RealFinalSplitMs : -1);
            QTimer::singleShot(Tick, &context, [&context] { TestSupport::giveCancelWhenOffered(&context); });
        } else if (behindSearch && !escSeen && line.startsWith(QChar(27).toLatin1())) {
            // The Esc of the page's first command: what the phone answers
            // now (the Esc, the probe) waits behind the search, then as long
            // as the row says.
            escSeen = true;
            if (escAfterMs >= 0)
                phone.setReplyDelay(int(phone.outputDueInMs()) + escAfterMs);
        } else if (behindSearch && probe && !line.startsWith("ATS7=")) {
            phone.setReplyDelay(0);
        } else if (behindSearch && !probe) {
            behindSearch = false;
            phone.setReplyDelay(0);
            phone.setBaudRate(0);
            phone.setFinalSplit(-1);
        }
    });

    // Each page with what it reads not read yet.
    struct Page {
        const char *key;
        std::function<bool &()> loaded;
    };
    const QList<Page> pages = {{"RUB_TEL", []() -> bool & { return PbLoaded[MemoryPhone]; }},
                               {"SMS_IN", []() -> bool & { return SmsTableLoaded; }},
                               {"RUB_MMC", []() -> bool & { return AddressBookLoaded; }}};
    for (const Page &page : pages) {
        TimeoutHits = 0;
        QList<quint8> statuses;
        QVERIFY(!Modulo1::ScanOperators(statuses));
        prompts->shown.clear();
        page.loaded() = false;
        QStringList said;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &context, [&said] {
            if (WaitWindow::IsShown() && !said.contains(WaitWindow::Message()))
                said << WaitWindow::Message();
        });
        poll.start(5);
        TestSupport::clickNode(w, QString::fromLatin1(page.key));
        QTRY_VERIFY_WITH_TIMEOUT(!AtEngine::InFlight() && !WaitWindow::IsShown(), 60 * Tick + 5000);
        poll.stop();
        QVERIFY2(said.contains(Txt(1610)), qPrintable(QString::fromLatin1(page.key) + QStringLiteral(": ") + said.join(u'|')));
        QVERIFY2(page.loaded(), page.key);
        QVERIFY2(prompts->messages().isEmpty(), qPrintable(QString::fromLatin1(page.key) + QStringLiteral(": ") + prompts->messages().join(u'|')));
        QCOMPARE(TimeoutHits, qint16(0));
        QVERIFY(Connected && Link::PortaAperta());
    }
    QCOMPARE(Phonebooks[MemoryPhone][2].Nome, QStringLiteral("Bruno"));
    QCOMPARE(phone.receivedLines().count("AT+COPS=?"), 3);
}

QTEST_MAIN(tst_stop_messages)
#include "tst_stop_messages.moc"
