// A Cancel covers the operation it was pressed in, never one the user
// starts after it. The phone sends as a real one on a slow cable (16-byte
// pieces 40 ms apart, at 19200 baud); the user reads the SIM phonebook (a
// UCS2 read, "AT+CPBR=1,250") and cancels it a second into its answer, by
// the phone's output. A second, or five, after the Cancel (the phone maybe
// still sending the cancelled answer), the user picks a page: SMS (the
// summary or a folder), a phonebook, the address book, the reminders, a
// call list. Each reads and fills, and no box speaks of a Cancel. A real
// stop of that read is still told with its own reason.

#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "link_fixture.h"
#include "main_window_events.h"
#include "phonebook/phonebook_store.h"
#include "phonesim/addressbook_commands.h"
#include "phonesim/organiser_commands.h"
#include "phonesim/phonebook_commands.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms_bench.h"
#include "test_support.h"
#include "user_clicks.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// The watchdog at its real second: the phone's pace is real, and so is the
// time the cancelled answer takes.
constexpr int TickMs = 1000;
// How far into the cancelled answer the user cancels, on the phone's clock.
constexpr int CancelAfterMs = 1000;

enum class Stop { None, Silence };

// A row of the list on show (the main list, or the reminders') that is not
// the "Unavailable" row.
int rowsShown(frmMain *w)
{
    QTreeWidget *list = w->ListProm->isVisible() ? w->ListProm : w->List1;
    int rows = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) != Txt(81))
            ++rows;
    return rows;
}

} // namespace

class tst_cancel_spent : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pagePickedAfterACancelReads_data();
    void pagePickedAfterACancelReads();

private:
    std::unique_ptr<SmsBench::Bench> bench;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    frmMain *w = nullptr;
};

void tst_cancel_spent::init()
{
    TestSupport::resetProgramState();
    LinkFixture::resetLinkLayer(TickMs);
    bench = std::make_unique<SmsBench::Bench>();
    prompts = std::make_unique<Prompts::ScriptedPrompts>();
    w = TestSupport::showMainWindow(5, StringTable::English);
    InstallWaitWindow();
    PhoneSim::Phone &phone = bench->link.phone;
    // A SIM of thirty names with accents: the read's answer, in UCS2, takes
    // the phone some five seconds on this cable.
    PhoneSim::SimPhonebooks &books = PhoneSim::phonebooksOf(phone);
    for (const char *code : {"SM", "ME", "FD", "ON"}) {
        PhoneSim::SimPhonebookMemory &memory = books.memory(code);
        memory.offered = true;
        memory.capacity = 250;
    }
    for (int k = 1; k <= 30; ++k)
        books.memory("SM").entries.insert(k, {QStringLiteral("+3934712345%1").arg(k, 2, 10, QChar(u'0')), 145,
                                              QStringLiteral("Élodie Müller %1").arg(k)});
    books.memory("ME").entries.insert(1, {QStringLiteral("+390212345678"), 145, QStringLiteral("Studio")});
    books.memory("RC").entries.insert(1, {QStringLiteral("+393471112233"), 145, QStringLiteral("Bruno")});
    bench->memory("SM").capacity = 3;
    bench->memory("ME").capacity = 3;
    bench->memory("SM").messages = {{1, {1, SmsBench::deliverPdu(QStringLiteral("Ciao da Anna"))}}};
    PhoneSim::contactSlotsOf(phone).lastSlot = 4;
    PhoneSim::reminderSlotsOf(phone).count = 5;
    QVERIFY(bench->link.open());
    Connected = true;
    LinkIdle = true;
    PollAllowed = false;
    SmscLoaded = false;
    phone.setChunking(16, 40);
    phone.setBaudRate(19200);
    phone.setReplyDelay(40);
}

void tst_cancel_spent::cleanup()
{
    delete Forms::slot<frmMain>().data();
    w = nullptr;
    prompts.reset();
    bench.reset();
    LinkFixture::resetLinkLayer();
}

void tst_cancel_spent::pagePickedAfterACancelReads_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("read");   // a command of the page's read
    QTest::addColumn<int>("afterMs");    // from the Cancel, on the phone's clock
    QTest::addColumn<Stop>("stop");
    const struct {
        const char *name;
        const char *node;
        const char *read;
    } pages[] = {
        {"SMS summary", "SMS", "AT+CMGR="},
        {"received SMS", "SMS_IN", "AT+CMGR="},
        {"phone phonebook", "RUB_TEL", "AT+CPBS=ME"},
        {"address book", "RUB_MMC", "AT^SBNR=\"vcf\","},
        {"reminders", "CAL", "AT^SBNR=vcs,"},
        {"received calls", "LIST_RC", "AT+CPBS=RC"},
    };
    for (const auto &page : pages)
        for (const int afterMs : {1000, 5000})
            QTest::addRow("%s, %d s later", page.name, afterMs / 1000)
                << QString::fromLatin1(page.node) << QString::fromLatin1(page.read) << afterMs << Stop::None;
    // The page's own read meets a silent phone: told as that, not as a Cancel.
    QTest::addRow("SMS summary 1 s later, the phone silent at its read")
        << QStringLiteral("SMS") << QStringLiteral("AT+CMGR=") << 1000 << Stop::Silence;
}

void tst_cancel_spent::pagePickedAfterACancelReads()
{
    QFETCH(QString, node);
    QFETCH(QString, read);
    QFETCH(int, afterMs);
    QFETCH(Stop, stop);
    PhoneSim::Phone &phone = bench->link.phone;

    // The Cancel, a second into the range read's answer by the phone's
    // output.
    QObject watching;
    QElapsedTimer sinceRangeRead;
    QElapsedTimer sinceCancel;
    connect(&phone, &PhoneSim::Phone::lineReceived, &watching, [&](const QByteArray &line) {
        if (line.startsWith("AT+CPBR=1,") && !sinceRangeRead.isValid())
            sinceRangeRead.start();
        if (stop == Stop::Silence && sinceCancel.isValid() && line.startsWith(read.toLatin1()))
            phone.setSilent(true);
    });
    connect(&phone, &PhoneSim::Phone::output, &watching, [&](const QByteArray &) {
        if (!sinceRangeRead.isValid() || sinceCancel.isValid() || sinceRangeRead.elapsed() < CancelAfterMs)
            return;
        frmWait *wait = CurrentWaitWindow();
        if (!WaitWindow::CancelOffered() || !wait)
            return;
        sinceCancel.start();
        TestSupport::giveCancel(wait);
    });
    TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
    QVERIFY2(sinceCancel.isValid(), "the read ended before its Cancel");
    QCOMPARE(bench->lines().filter(QStringLiteral("AT+CSCS=\"UCS2\"")).size(), 1);
    QVERIFY(!PbLoaded[MemorySim]);
    QVERIFY2(prompts->messages().size() == 1 && prompts->messages().first().endsWith(Txt(893)),
             qPrintable(prompts->messages().join(u'|')));

    // The user picks the page later, on the phone's clock.
    QTRY_VERIFY_WITH_TIMEOUT(sinceCancel.elapsed() >= afterMs, afterMs + 1000);
    prompts->shown.clear();
    prompts->answers = {Prompts::No}; // the SMS pages' offer to read the phonebooks
    const qsizetype before = bench->lines().size();
    TestSupport::clickNode(w, node);
    QTRY_VERIFY_WITH_TIMEOUT(!AtEngine::InFlight() && !WaitWindow::IsShown(), 60 * TickMs);
    phone.setSilent(false);

    const QStringList after = bench->lines().mid(before);
    QVERIFY2(!after.filter(read).isEmpty(), qPrintable(after.join(u' ')));
    QStringList told = prompts->messages();
    told.removeIf([](const QString &m) { return m.startsWith(Txt(235)); }); // the offer of the phonebooks
    for (const QString &text : told)
        QVERIFY2(!text.contains(Txt(893)), qPrintable(text));
    if (stop == Stop::Silence) {
        // One box, and its reason is the silence.
        QVERIFY2(told.size() == 1 && told.first().endsWith(Txt(895)), qPrintable(told.join(u'|')));
        return;
    }
    QVERIFY2(told.isEmpty(), qPrintable(told.join(u'|')));
    QVERIFY2(rowsShown(w) > 0, qPrintable(node));
}

QTEST_MAIN(tst_cancel_spent)
#include "tst_cancel_spent.moc"
