// Loops of reads, each read with a wait window of its own, cancelled during
// their first read through the window system: the composer's load of the
// phonebooks, the divert editor's, and the search's update of the
// phonebook store. Nothing goes to the phone after the command the Cancel
// stopped, and the user reads one message, that they cancelled it.

#include "addressbook/address_book.h"
#include "calls/ui/frm_trasf.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "link_fixture.h"
#include "main_window_events.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/frm_invia_rub.h"
#include "phonesim/addressbook_commands.h"
#include "phonesim/phonebook_commands.h"
#include "platform/user_prompts.h"
#include "search/ui/frm_search.h"
#include "shell/toolbar_table.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/composer/ui/frm_sms.h"
#include "sms_bench.h"
#include "test_support.h"
#include "put_phonebook_dialog.h"
#include "user_clicks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

constexpr int TickMs = 100;
// Every answer this late: the Cancel lands while the first read's answer
// is on its way.
constexpr int LateMs = 300;

enum class Loop { Composer, DivertEditor, Search };

// What the phone takes after the user's Cancel (line probes aside), the
// Cancel given the way `by` says once the phone takes a line `at` picks.
struct CancelWatch {
    QObject context;
    bool cancelled = false;
    QStringList after;
};

void cancelAtLine(PhoneSim::Phone &phone, CancelWatch &watch, const std::function<bool(const QString &)> &at,
                  TestSupport::CancelBy by = TestSupport::CancelBy::Mouse)
{
    auto armed = std::make_shared<bool>(true);
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &watch.context, [&watch, at, by, armed](const QByteArray &bytes) {
        const QString line = QString::fromLatin1(bytes).trimmed();
        if (line.isEmpty() || AtEngine::IsLineProbe(line))
            return;
        if (watch.cancelled) {
            watch.after << line;
            return;
        }
        if (*armed && at(line)) {
            *armed = false;
            TestSupport::giveCancelWhenOffered(&watch.context, by, [&watch] { watch.cancelled = true; });
        }
    });
}

} // namespace

class tst_cancelled_chains : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loopCancelledDuringItsFirstRead_data();
    void loopCancelledDuringItsFirstRead();
    void putCancelledAtItsFirstWaitReadsNothingAfter_data();
    void putCancelledAtItsFirstWaitReadsNothingAfter();

private:
    std::unique_ptr<SmsBench::Bench> bench;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    frmMain *w = nullptr;
};

void tst_cancelled_chains::init()
{
    TestSupport::resetProgramState();
    LinkFixture::resetLinkLayer(TickMs);
    InstallWaitWindow();
    bench = std::make_unique<SmsBench::Bench>();
    prompts = std::make_unique<Prompts::ScriptedPrompts>();
    w = TestSupport::showMainWindow(5, StringTable::English);
    InstallWaitWindow();
    PhoneSim::SimPhonebooks &books = PhoneSim::phonebooksOf(bench->link.phone);
    for (const char *code : {"SM", "ME", "FD", "ON"}) {
        PhoneSim::SimPhonebookMemory &memory = books.memory(code);
        memory.offered = true;
        memory.capacity = 10;
        memory.entries = {{1, {"+39021111", 129, "Anna"}}, {2, {"+39022222", 129, "Bruno"}}};
    }
    QVERIFY(bench->link.open());
    Connected = true;
    LinkIdle = true;
    PollAllowed = false;
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
}

void tst_cancelled_chains::cleanup()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<frmSMS *>(top) || qobject_cast<frmSearch *>(top))
            windows << top;
    for (const QPointer<QWidget> &window : std::as_const(windows))
        delete window.data();
    delete Forms::slot<frmMain>().data();
    w = nullptr;
    prompts.reset();
    bench.reset();
    LinkFixture::resetLinkLayer();
}

void tst_cancelled_chains::loopCancelledDuringItsFirstRead_data()
{
    QTest::addColumn<int>("loopCode");
    QTest::newRow("composer") << int(Loop::Composer);
    QTest::newRow("divert editor") << int(Loop::DivertEditor);
    QTest::newRow("search") << int(Loop::Search);
}

// The SIM's read is the first of four; Cancel clicked while its entries
// are on their way. The phone takes nothing after that command: no other
// memory is read, and the user reads once that they cancelled it.
void tst_cancelled_chains::loopCancelledDuringItsFirstRead()
{
    QFETCH(int, loopCode);
    const Loop loop = Loop(loopCode);
    PbLoaded.fill(false);
    if (loop == Loop::DivertEditor) {
        TestSupport::clickNode(w, QStringLiteral("TRASF0"));
        QTRY_VERIFY_WITH_TIMEOUT(DivertsLoaded && w->List1->topLevelItemCount() > 0, 10000);
        w->List1->setCurrentItem(w->List1->topLevelItem(0));
    }
    prompts->shown.clear();
    bench->clear();

    CancelWatch watch;
    cancelAtLine(bench->link.phone, watch, [](const QString &line) { return line.startsWith(QLatin1String("AT+CPBR=1")); });
    bench->link.phone.setReplyDelay(LateMs);
    bool done = false;
    switch (loop) {
    case Loop::Composer:
        // From the received messages' page, where the user writes a new one.
        bench->link.phone.setReplyDelay(0);
        prompts->answers = {Prompts::No}; // the page's own offer of the phonebooks
        TestSupport::clickNode(w, QStringLiteral("SMS_IN"));
        QTRY_VERIFY_WITH_TIMEOUT(SmsTableLoaded, 10000);
        prompts->shown.clear();
        bench->link.phone.setReplyDelay(LateMs);
        prompts->answers = {Prompts::Yes};
        TestSupport::whenShown<frmSMS>(&watch.context, [&](frmSMS *f) {
            TestSupport::clickThroughWindow(f->pAnnulla);
            done = true;
        });
        w->menuItem(QStringLiteral("mnuSMSNew"))->trigger();
        break;
    case Loop::DivertEditor:
        prompts->answers = {Prompts::Yes};
        TestSupport::whenShown<frmTrasf>(&watch.context, [&](frmTrasf *e) {
            TestSupport::clickThroughWindow(e->pAnnulla);
            done = true;
        });
        w->EditTrasf(false);
        break;
    case Loop::Search: {
        w->ShowSearch(1);
        frmSearch *s = Forms::instance<frmSearch>();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        for (int m = 0; m < 4; ++m)
            s->mnuOpt0Rub[size_t(m)]->setChecked(true);
        s->txtFind->setText(QStringLiteral("Anna"));
        s->chkAgg[0]->setChecked(true);
        prompts->answers = {Prompts::Ok};
        TestSupport::clickThroughWindow(s->pOK);
        QTRY_VERIFY_WITH_TIMEOUT(s->pOK->isEnabled(), 20000);
        done = true;
        break;
    }
    }
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    QTest::qWait(LateMs + 2 * TickMs); // nothing more goes out

    QVERIFY2(watch.cancelled, "Cancel was never offered");
    QVERIFY2(watch.after.isEmpty(), qPrintable(watch.after.join(u' ')));
    QCOMPARE(bench->lines().filter(QStringLiteral("AT+CPBR=1")).size(), 1);
    QVERIFY(!PbLoaded[MemorySim] && !PbLoaded[MemoryPhone]);
    // One message of the stop (the question to read the phonebooks, and
    // the search's count of hits, aside).
    QStringList stops = prompts->messages();
    stops.removeIf([](const QString &m) { return m.startsWith(Txt(387)) || m.startsWith(Txt(678)); });
    QVERIFY2(stops.size() == 1, qPrintable(stops.join(u'|')));
    QVERIFY2(stops.first().contains(Txt(893)), qPrintable(stops.first()));
    QVERIFY(Connected);
    QVERIFY(!WaitWindow::IsShown());
}

void tst_cancelled_chains::putCancelledAtItsFirstWaitReadsNothingAfter_data()
{
    QTest::addColumn<int>("by");
    for (const TestSupport::CancelBy by : {TestSupport::CancelBy::Escape, TestSupport::CancelBy::Space})
        QTest::addRow("%s", TestSupport::nameOf(by)) << int(by);
}

// "Put Phonebook", adding the contacts of the program's address book (from
// a file) to the phone's: its first wait window is the read of the phone's
// address book, which the user cancels with a key at once. One message,
// and nothing is read afterwards: not by the transfer, not by the page
// shown again, not seconds later.
void tst_cancelled_chains::putCancelledAtItsFirstWaitReadsNothingAfter()
{
    QFETCH(int, by);
    PhoneSim::contactSlotsOf(bench->link.phone).lastSlot = 20;
    TestSupport::showAContactToPut(w);
    if (QTest::currentTestFailed())
        return;
    prompts->shown.clear();
    bench->clear();

    // The first line the phone takes after OK is the address book's read.
    bool armed = false;
    CancelWatch watch;
    cancelAtLine(bench->link.phone, watch, [&armed](const QString &) { return armed; }, TestSupport::CancelBy(by));
    TestSupport::whenModal<frmInviaRub>(this, [&](frmInviaRub *dialog) {
        TestSupport::putAddressBookAdding(dialog, [&] {
            bench->link.phone.setReplyDelay(LateMs);
            armed = true;
        });
    });
    TestSupport::clickToolbar(w, QStringLiteral("pInviaRub"));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget() && !prompts->messages().isEmpty(), 20000);
    QTest::qWait(3000); // no read comes seconds later either

    QVERIFY2(watch.cancelled, "Cancel was never offered");
    QVERIFY2(watch.after.isEmpty(), qPrintable(watch.after.join(u' ')));
    QCOMPARE(prompts->messages().size(), 1);
    QVERIFY2(prompts->messages().first().endsWith(Txt(893)), qPrintable(prompts->messages().first()));
    QVERIFY(!WaitWindow::IsShown());
}

QTEST_MAIN(tst_cancelled_chains)
#include "tst_cancelled_chains.moc"
