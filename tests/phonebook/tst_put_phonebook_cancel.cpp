// Cancel in the wait window of "Put Phonebook", given as a user gives it:
// the transfer runs inside the send dialog's modal loop, and the user
// clicks Cancel with the mouse, or presses Esc, its Alt key or Space, each
// through the window system (a modal window that keeps the user from the
// wait window keeps these from it too). Against the simulated S55, which
// answers every command 400 ms late on its own clock (the watchdog at its
// real second), the program's SIM phonebook holding 40 entries the phone
// lacks, as a file gives them.
//
// After the Cancel nothing more is written (only the write whose answer was
// on its way is read back), the phone holds the entries written before it,
// and the one message says how many, names the others as not put, and that
// the user cancelled: never that the phone failed.

#include "obex_fixture.h"

#include "addressbook/address_book.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "phonebook/phone_charset.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/frm_invia_rub.h"
#include "phonesim/phonebook_commands.h"
#include "platform/user_prompts.h"
#include "shell/toolbar_table.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "main_window_events.h"
#include "put_phonebook_dialog.h"
#include "test_support.h"
#include "user_clicks.h"
#include "window_on_phone.h"
#include "window_shots.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

constexpr quint8 S55 = 11;
constexpr int RealTickMs = 1000;
// How late the phone answers every command of the transfer.
constexpr int LateMs = 400;
// What a busy machine may add to the end of a cancelled transfer.
constexpr int SlackMs = 800;
constexpr int NewEntries = 40;
// Cancel is given once the phone has taken this many writes of new entries.
constexpr int CancelAtWrite = 3;

QString newName(int n)
{
    return QStringLiteral("New %1").arg(n, 2, 10, QLatin1Char('0'));
}

QString newNumber(int n)
{
    return QStringLiteral("+3933300000%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A write of an entry ("AT+CPBW=5,..."), not a delete ("AT+CPBW=5").
bool isWrite(const QByteArray &line)
{
    return line.startsWith("AT+CPBW=") && line.contains(',');
}

} // namespace

class tst_put_phonebook_cancel : public QObject
{
    Q_OBJECT

private:
    frmMain *w = nullptr;
    std::unique_ptr<ObexFixture::ModelPhoneOnLink> s55;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

    PhoneSim::SimPhonebookMemory &sim() { return PhoneSim::phonebooksOf(s55->phone).memory("SM"); }

    // What the phone's SIM holds: "location:name" for each used location.
    QStringList onPhone()
    {
        QStringList out;
        for (auto it = sim().entries.cbegin(); it != sim().entries.cend(); ++it)
            out << QStringLiteral("%1:%2").arg(it.key()).arg(it.value().name);
        return out;
    }

    // The SIM of the S55 (60 locations) holds "Old" at 1, which the
    // phonebook page reads; then the program's SIM phonebook holds 40 new
    // entries at 1 to 40, as a file gives them.
    void showOldAndPutNew()
    {
        sim().capacity = 60;
        sim().maxNameLen = 14;
        sim().maxNumberLen = 20;
        sim().entries = {{1, {QStringLiteral("+390000"), 145, QStringLiteral("Old")}}};
        // The phonebook page reads the phone's memories.
        TestSupport::clickNode(w, QStringLiteral("RUB"));
        QVERIFY(PbLoaded[MemorySim]);
        QVERIFY(prompts->messages().isEmpty());
        // The program's SIM phonebook, as a file gives it.
        for (int n = 1; n <= PbMaxLocations; ++n)
            Phonebooks[MemorySim][n] = PhonebookEntry();
        for (int n = 1; n <= NewEntries; ++n)
            Phonebooks[MemorySim][n] = {QString::number(n), newName(n), newNumber(n), false, 0};
        s55->phone.clearReceived();
    }

private slots:
    void init()
    {
        TestSupport::startWindowsOnThePhone();
        ObexFixture::reset(S55);
        s55 = std::make_unique<ObexFixture::ModelPhoneOnLink>(LinkFixture::Kind::Serial, QStringLiteral("s55"));
        ObexFixture::installServices();
        ObexFixture::scaleWaits(0.02, s55->obex);
        Watchdog::setTickMsForTests(RealTickMs);
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        w = TestSupport::showMainWindow(S55);
        QVERIFY(s55->open());
        Connected = true;
        LinkIdle = true;
        s55->phone.setReplyDelay(0);
    }

    void cleanup()
    {
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        s55.reset();
        prompts.reset();
        LinkFixture::resetLinkLayer();
    }

    void cancelStopsThePut_data()
    {
        QTest::addColumn<int>("option"); // 0 complete overwrite, 1 add all numbers, 2 add only new numbers
        QTest::addColumn<int>("by");
        const QList<TestSupport::CancelBy> ways{TestSupport::CancelBy::Mouse, TestSupport::CancelBy::Escape,
                                                TestSupport::CancelBy::AltKey, TestSupport::CancelBy::Space};
        for (const TestSupport::CancelBy by : ways) {
            QTest::addRow("complete overwrite, %s", TestSupport::nameOf(by)) << 0 << int(by);
            QTest::addRow("only new numbers, %s", TestSupport::nameOf(by)) << 2 << int(by);
        }
        QTest::addRow("all numbers, mouse") << 1 << int(TestSupport::CancelBy::Mouse);
    }

    // The SIM of the S55 (60 locations) holds "Old" at 1; the program's SIM
    // phonebook holds 40 new entries at 1 to 40. Put into the phone from
    // the send dialog, the user cancels as the phone takes the third write.
    void cancelStopsThePut()
    {
        QFETCH(int, option);
        QFETCH(int, by);
        showOldAndPutNew();
        if (QTest::currentTestFailed())
            return;

        // Cancel as soon as the transfer's wait window offers it once the
        // phone took the third write; the lines the phone takes after the
        // button took it (the Alt key presses it a moment later).
        QObject watching;
        int writes = 0;
        int writesAtCancel = -1;
        QElapsedTimer sinceCancel;
        QList<QByteArray> afterCancel;
        TestSupport::ModalBlocks blocks;
        bool reachable = false;
        TestSupport::WindowGone waitGone(sinceCancel);
        connect(&s55->phone, &PhoneSim::Phone::lineReceived, &watching, [&](const QByteArray &line) {
            if (isWrite(line))
                ++writes;
            if (sinceCancel.isValid()) {
                if (prompts->shown.isEmpty())
                    afterCancel << line;
                return;
            }
            if (!isWrite(line) || writes != CancelAtWrite)
                return;
            TestSupport::giveCancelWhenOffered(&watching, TestSupport::CancelBy(by), [&] {
                frmWait *wait = CurrentWaitWindow();
                reachable = !blocks.blocked(wait);
                waitGone.watch(wait);
                connect(wait->pAnnulla, &QPushButton::clicked, &watching, [&] {
                    sinceCancel.start();
                    writesAtCancel = writes;
                });
                if (by == int(TestSupport::CancelBy::Mouse) && option == 2)
                    for (QWidget *top : QApplication::topLevelWidgets())
                        if (auto *dialog = qobject_cast<frmInviaRub *>(top); dialog && dialog->isVisible())
                            QVERIFY(!TestSupport::saveScreenShot({dialog, wait}, QStringLiteral("put-phonebook-wait-en.png")).isEmpty());
            });
        });

        bool ticked = false;
        TestSupport::whenModal<frmInviaRub>(this, [this, option, &ticked](frmInviaRub *dialog) {
            QRadioButton *how = dialog->optX[size_t(option)];
            TestSupport::clickThroughWindow(how, Qt::LeftButton, {}, TestSupport::indicatorOf(how));
            TestSupport::clickThroughWindow(dialog->Check1[0], Qt::LeftButton, {}, TestSupport::indicatorOf(dialog->Check1[0]));
            ticked = dialog->Check1[0]->isChecked() && how->isChecked();
            s55->phone.setReplyDelay(LateMs);
            TestSupport::clickThroughWindow(dialog->pOk);
        });
        TestSupport::clickToolbar(w, QStringLiteral("pInviaRub"));
        s55->phone.setReplyDelay(0);

        QVERIFY(ticked);
        QVERIFY2(sinceCancel.isValid(), "Cancel did not reach the wait window");
        QVERIFY2(reachable, "a modal window kept the user from the wait window");
        // Nothing written after the Cancel: the write then on its way went
        // (and was read back), none after it.
        const int written = writes;
        QCOMPARE(written, writesAtCancel);
        QVERIFY(written >= CancelAtWrite);
        // The look back selects the memory it looks in, right before it
        // (the Cancel left an answer unwaited for): that and nothing else.
        for (qsizetype i = 0; i < afterCancel.size(); ++i) {
            const QByteArray &line = afterCancel.at(i);
            const bool lookBackSelection = line.startsWith("AT+CPBS=") && afterCancel.value(i + 1).startsWith("AT+CPBR=");
            QVERIFY2(!line.startsWith("AT+CPBW") && (!line.startsWith("AT+CPBS") || lookBackSelection), line.constData());
        }
        // The transfer ended within the answer in flight and the look back
        // (its selection and its read), on the phone's clock.
        const qint64 wentOnMs = waitGone.goneMs;
        qInfo("the wait window went %lld ms after Cancel, %d entries written", wentOnMs, written);
        QVERIFY2(wentOnMs >= 0 && wentOnMs <= 4 * LateMs + SlackMs, qPrintable(QStringLiteral("went on %1 ms after Cancel").arg(wentOnMs)));

        // The phone holds what was written before the Cancel, nothing more.
        QStringList expected;
        const int firstPlace = option == 0 ? 1 : 2; // adding keeps "Old" at 1
        if (option != 0)
            expected << QStringLiteral("1:Old");
        for (int n = 1; n <= written; ++n)
            expected << QStringLiteral("%1:%2").arg(firstPlace + n - 1).arg(newName(n));
        QCOMPARE(onPhone(), expected);

        // One message: how many went, the others not put, and the user's Cancel.
        QCOMPARE(prompts->messages().size(), 1);
        const QString told = prompts->messages().first();
        const QString headline = option == 0
            ? Txt(252).arg(written).arg(NewEntries)
            : Txt(440) + QString::number(written) + Txt(441) + QString::number(NewEntries) + (option == 2 ? Txt(443) : QStringLiteral("."));
        QVERIFY2(told.startsWith(headline), qPrintable(told));
        QVERIFY2(told.endsWith(QStringLiteral("\n\n") + Txt(893)), qPrintable(told));
        QVERIFY2(told.contains(Txt(883)), qPrintable(told));
        QVERIFY2(told.contains(newName(written + 1)), qPrintable(told));
        for (const int blame : {266, 894, 895})
            QVERIFY2(!told.contains(Txt(blame)), qPrintable(told));
        QCOMPARE(prompts->shown.first().icon, Prompts::Icon::Critical);
        QVERIFY(!WaitWindow::IsShown());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(w->isEnabled());
        // The next operation works: the SIM read again shows what the phone
        // holds, and, after "Add only new numbers", the entries not put yet,
        // kept for the next Put.
        QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
        QStringList kept;
        if (option == 2)
            for (int n = written + 1; n <= NewEntries; ++n)
                kept << newName(n);
        QStringList notOnPhone;
        for (int n = 1; n <= PbMaxLocations; ++n)
            if (const PhonebookEntry &e = Phonebooks[MemorySim][n]; !e.Pos.isEmpty() && e.NotOnPhone)
                notOnPhone << e.Nome;
        QCOMPARE(notOnPhone, kept);
        QCOMPARE(Modulo1::UsedLocationCount(MemorySim), int(expected.size() + kept.size()));
    }

    // "Add only new numbers" reads the SIM first, under UCS2; the user
    // presses Esc in that read's wait window while its answer is on its way.
    // The transfer ends at once: nothing more goes out (the way back to GSM
    // is owed, and the status timer's next tick puts it back), nothing is
    // read afterwards, nothing is written, and the one message says that
    // nothing was added, that the read brought none of the SIM's entries,
    // and that the user cancelled it.
    void cancelTheAddingRead()
    {
        showOldAndPutNew();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!PhoneCharset::RestorePending());

        QObject watching;
        bool cancelled = false;
        QByteArrayList afterCancel; // before the message
        QByteArrayList afterMessage;
        connect(&s55->phone, &PhoneSim::Phone::lineReceived, &watching, [&](const QByteArray &line) {
            if (cancelled) {
                if (!AtEngine::IsLineProbe(QString::fromLatin1(line)))
                    (prompts->shown.isEmpty() ? afterCancel : afterMessage) << line;
                return;
            }
            if (line.startsWith("AT+CPBR=1,"))
                TestSupport::giveCancelWhenOffered(&watching, TestSupport::CancelBy::Escape, [&cancelled] { cancelled = true; });
        });
        TestSupport::whenModal<frmInviaRub>(this, [this](frmInviaRub *dialog) {
            QRadioButton *how = dialog->optX[2];
            TestSupport::clickThroughWindow(how, Qt::LeftButton, {}, TestSupport::indicatorOf(how));
            TestSupport::clickThroughWindow(dialog->Check1[0], Qt::LeftButton, {}, TestSupport::indicatorOf(dialog->Check1[0]));
            s55->phone.setReplyDelay(LateMs);
            TestSupport::clickThroughWindow(dialog->pOk);
        });
        TestSupport::clickToolbar(w, QStringLiteral("pInviaRub"));
        s55->phone.setReplyDelay(0);

        QVERIFY2(cancelled, "Cancel was never offered");
        // Nothing after the Cancel, and after the message nothing is read
        // (the page shown again reads nothing of a cancelled operation);
        // the phone ends in GSM (the status timer's tick puts it back,
        // should nothing else have).
        QCOMPARE(afterCancel, QByteArrayList{});
        if (PhoneCharset::RestorePending())
            w->Timer1_Timer();
        QVERIFY2(std::none_of(afterMessage.cbegin(), afterMessage.cend(), [](const QByteArray &l) { return l.startsWith("AT+CPBR"); }),
                 afterMessage.join(' ').constData());
        QCOMPARE(s55->phone.var("CSCS", "GSM"), QByteArray("GSM"));
        QVERIFY(!PhoneCharset::RestorePending());
        QCOMPARE(onPhone(), QStringList{"1:Old"});
        QCOMPARE(prompts->messages(), QStringList{Txt(1120).arg(PbMemoryNames.value(MemorySim)) + QStringLiteral("\n\n")
                                                  + Txt(1421).arg(PbMemoryNames.value(MemorySim)) + QStringLiteral("\n\n") + Txt(893)});
        QCOMPARE(prompts->shown.first().icon, Prompts::Icon::Critical);
        QVERIFY(!WaitWindow::IsShown());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(w->isEnabled());
    }

    // "Put Phonebook" adding the program's address book (as a file gives
    // it) to an S65's, whose book is read over OBEX first: Esc given in that
    // read's wait window the moment the phone takes its first line. One
    // message, and nothing more is asked of the phone, not seconds later
    // either (no OBEX session for a read of the whole book).
    void escOnTheFirstWaitIntoAnS65sAddressBook()
    {
        delete Forms::slot<frmMain>().data();
        s55.reset();
        LinkFixture::resetLinkLayer();
        constexpr quint8 S65 = 22;
        ObexFixture::reset(S65);
        ObexFixture::ModelPhoneOnLink s65(LinkFixture::Kind::Serial, QStringLiteral("s65"));
        ObexFixture::installServices();
        ObexFixture::scaleWaits(0.02, s65.obex);
        Watchdog::setTickMsForTests(RealTickMs);
        w = TestSupport::showMainWindow(S65);
        QVERIFY(s65.open());
        Connected = true;
        LinkIdle = true;
        PollAllowed = false;
        TestSupport::showAContactToPut(w);
        if (QTest::currentTestFailed())
            return;
        prompts->shown.clear();

        QObject watching;
        bool armed = false;
        bool cancelled = false;
        QByteArrayList afterCancel;
        connect(&s65.phone, &PhoneSim::Phone::lineReceived, &watching, [&](const QByteArray &line) {
            if (line.trimmed().isEmpty() || AtEngine::IsLineProbe(QString::fromLatin1(line)))
                return;
            if (cancelled) {
                afterCancel << line;
                return;
            }
            if (armed) {
                armed = false;
                TestSupport::giveCancelWhenOffered(&watching, TestSupport::CancelBy::Escape, [&cancelled] { cancelled = true; });
            }
        });
        const int requestsBefore = int(ObexFixture::requestsHex(s65.obex).size());
        int requestsAtCancel = -1;
        TestSupport::whenModal<frmInviaRub>(this, [&](frmInviaRub *dialog) {
            TestSupport::putAddressBookAdding(dialog, [&] {
                s65.phone.setReplyDelay(LateMs);
                armed = true;
            });
        });
        TestSupport::clickToolbar(w, QStringLiteral("pInviaRub"));
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget() && !prompts->messages().isEmpty(), 20000);
        requestsAtCancel = int(ObexFixture::requestsHex(s65.obex).size());
        QTest::qWait(7000); // no read comes seconds later either
        s65.phone.setReplyDelay(0);

        QVERIFY2(cancelled, "Cancel was never offered");
        QCOMPARE(afterCancel, QByteArrayList{});
        QCOMPARE(int(ObexFixture::requestsHex(s65.obex).size()), requestsAtCancel);
        QVERIFY(requestsAtCancel >= requestsBefore);
        QCOMPARE(prompts->messages().size(), 1);
        // (The OBEX read's own words: cancelled, the book not read.)
        QVERIFY2(prompts->messages().first().startsWith(Txt(924)), qPrintable(prompts->messages().first()));
        QVERIFY(!WaitWindow::IsShown());
        QVERIFY(w->isEnabled());
    }
};

QTEST_MAIN(tst_put_phonebook_cancel)
#include "tst_put_phonebook_cancel.moc"
