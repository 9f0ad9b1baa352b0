// A phone that fell silent, and the user goes on through the main window
// (clicks sent to the window, as the window system gives them): after a
// write on the silent phone (one silence, one strike), the pages
// that read what they lack (SMS, address book, call lists, diverts,
// reminders) send nothing and show it unavailable, with Refresh on; the
// link stays open and no box comes. Refresh reads again once the phone is
// back; Refresh while it is still silent tells once. Deleting several
// phonebook rows on a silent phone stops at the first silence: one
// message, the link kept, within the first-answer wait and one line
// probe's; so does a read stopped inside its answer, and the phonebook
// pages show what arrived of it (or show the memory unavailable, when
// none of its entries did), as their one message says.

#include "addressbook/address_book.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "link_fixture.h"
#include "main_window_events.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_writer.h"
#include "phonesim/addressbook_commands.h"
#include "phonesim/phonebook_commands.h"
#include "phonesim/sms_commands.h"
#include "platform/user_prompts.h"
#include "shell/toolbar_table.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/sms_table.h"
#include "sms_bench.h"
#include "test_support.h"
#include "window_shots.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace {

// The watchdog's second: long enough that a busy machine does not take a
// phone that answers at once for a silent one.
constexpr int TickMs = 100;
// The longest a command waits for a phone that says nothing: its
// first-answer wait, then one line probe, in the watchdog's seconds.
constexpr int SilentWaitTicks = 6 + 6;

// A click of the window system at `pos` of `widget`: into the window's
// QWindow, where a modal window would take it first.
void clickInWindow(QWidget *widget, QPoint pos, Qt::KeyboardModifiers modifiers = {})
{
    QWidget *top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, modifiers, widget->mapTo(top, pos));
}

void clickNode(frmMain *w, const QString &key)
{
    QTreeWidgetItem *node = w->nodeOf(key);
    QVERIFY2(node, qPrintable(key));
    w->D25Tree->scrollToItem(node);
    clickInWindow(w->D25Tree->viewport(), w->D25Tree->visualItemRect(node).center());
}

void clickToolbar(frmMain *w, int index)
{
    QAction *button = w->toolbarButton(index);
    QVERIFY(button && button->isVisible() && button->isEnabled());
    QWidget *widget = w->Toolbar1->widgetForAction(button);
    clickInWindow(widget, widget->rect().center());
}

// A row of the list on show says "Unavailable", in any column.
bool showsUnavailable(frmMain *w)
{
    for (QTreeWidget *list : {w->List1, w->ListProm}) {
        if (!list->isVisible())
            continue;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            for (int column = 0; column < list->columnCount(); ++column)
                if (list->topLevelItem(i)->text(column) == Txt(81))
                    return true;
    }
    return false;
}

// The watchdog's ticks while something runs: the program's seconds.
class TickCount
{
public:
    TickCount() { QObject::connect(&Watchdog::TimerOUT(), &QTimer::timeout, &guard, [this] { ++ticks; }); }
    int ticks = 0;

private:
    QObject guard;
};

} // namespace

class tst_silent_pages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pagesWaitForTheUsersRefresh();
    void refreshOnAStillSilentPhoneTellsOnce();
    void callListRefreshOnASilentPhoneShowsUnavailable();
    void addressBookRefreshOnASilentPhoneKeepsWhatItHeld();
    void deletingSeveralStopsAtTheSilence_data();
    void deletingSeveralStopsAtTheSilence();
    void readStoppedInsideItsAnswerIsToldOnce_data();
    void readStoppedInsideItsAnswerIsToldOnce();
    void smsReadCancelledInsideItsAnswerIsToldOnce();
    void rangeReadStoppedShowsWhatArrived_data();
    void rangeReadStoppedShowsWhatArrived();

private:
    void openConnected();
    void writeOnTheSilentPhone();
    // The engine's line probes the phone took from `from` on, and the other
    // command lines.
    int probesSince(qsizetype from) const;
    QStringList commandsSince(qsizetype from) const;

    std::unique_ptr<SmsBench::Bench> bench;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    frmMain *w = nullptr;
};

void tst_silent_pages::init()
{
    TestSupport::resetProgramState();
    LinkFixture::resetLinkLayer(TickMs);
    InstallWaitWindow();
    bench = std::make_unique<SmsBench::Bench>();
    prompts = std::make_unique<Prompts::ScriptedPrompts>();
    // The user's language is Italian: what the pages show is in it.
    w = TestSupport::showMainWindow(5, StringTable::Italian);
    InstallWaitWindow();
    Link::MSComm1().setDevicePath(bench->link.pty->slavePath());
    PhoneSim::Phone &phone = bench->link.phone;
    PhoneSim::SimPhonebookMemory &me = PhoneSim::phonebooksOf(phone).memory("ME");
    me.offered = true;
    me.capacity = 20;
    me.entries = {{1, {"+39021111", 129, "Anna"}}, {2, {"+39022222", 129, "Bruno"}}, {5, {"+39025555", 129, "Carla"}}};
    PhoneSim::SimSmsStore &sms = PhoneSim::smsStoreOf(phone);
    sms.memory("SM").capacity = 6;
    sms.memory("SM").messages = {{1, {1, SmsBench::deliverPdu(QStringLiteral("Ciao"))}}};
    sms.memory("ME").capacity = 6;
    openConnected();
}

void tst_silent_pages::cleanup()
{
    delete Forms::slot<frmMain>().data();
    w = nullptr;
    prompts.reset();
    bench.reset();
    LinkFixture::resetLinkLayer();
}

void tst_silent_pages::openConnected()
{
    QVERIFY(bench->link.open());
    Connected = true;
    LinkIdle = true;
    PollAllowed = false; // the status timer's polls are no part of these cells
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
}

void tst_silent_pages::writeOnTheSilentPhone()
{
    bench->link.phone.setSilent(true);
    // A write on the silent phone: its silence, and the line probe before
    // the read that asks whether it was made, one silence.
    Modulo1::WritePhonebookEntry(MemoryPhone, QStringLiteral("2"), QStringLiteral("Bruna"), QStringLiteral("+39029999"), true, true);
    QVERIFY(Connected);
    QVERIFY(AtEngine::PhoneSilent());
    prompts->shown.clear();
}

int tst_silent_pages::probesSince(qsizetype from) const
{
    int probes = 0;
    for (const SmsBench::Sent &sent : bench->sent.mid(from))
        probes += sent.line.startsWith(QLatin1String("ATS7=")) ? 1 : 0;
    return probes;
}

QStringList tst_silent_pages::commandsSince(qsizetype from) const
{
    QStringList lines;
    for (const SmsBench::Sent &sent : bench->sent.mid(from))
        if (!AtEngine::IsLineProbe(sent.line) && !sent.line.trimmed().isEmpty())
            lines << sent.line;
    return lines;
}

void tst_silent_pages::pagesWaitForTheUsersRefresh()
{
    PhoneSim::Phone &phone = bench->link.phone;
    writeOnTheSilentPhone();
    const QStringList before = bench->lines();

    // Every page that reads what it lacks: nothing sent, "Unavailable",
    // Refresh on, no box, the link open.
    for (const char *key : {"SMS_IN", "RUB_MMC", "RUB", "LIST_RC", "TRASF0", "CAL"}) {
        clickNode(w, QString::fromLatin1(key));
        QTRY_VERIFY2_WITH_TIMEOUT(showsUnavailable(w), key, 2000);
        QCOMPARE(bench->lines(), before);
        QVERIFY2(w->toolbarButton(ToolbarKey::pAggiorna)->isEnabled(), key);
        QVERIFY2(prompts->messages().isEmpty(), qPrintable(prompts->messages().join(u'|')));
        QVERIFY(Connected && Link::PortaAperta());
        QVERIFY(!TestSupport::saveWindowShot(w, QStringLiteral("silent-%1-it.png").arg(QLatin1String(key))).isEmpty());
    }
    clickNode(w, QStringLiteral("SMS_IN"));
    QTRY_VERIFY(showsUnavailable(w));

    // The phone back, the user's Refresh reads the page.
    phone.setSilent(false);
    prompts->answers = {Prompts::No}; // the SIM phonebook not read now
    clickToolbar(w, ToolbarKey::pAggiorna);
    QTRY_VERIFY_WITH_TIMEOUT(SmsTableLoaded, 10000);
    QTRY_VERIFY(!showsUnavailable(w));
    QCOMPARE(SmsTable[1].Testo, QStringLiteral("Ciao"));
    // Only the page's own offer to read the SIM phonebook.
    const QStringList shown = prompts->messages();
    QVERIFY2(shown.size() == 1 && shown.first().startsWith(Txt(235)), qPrintable(shown.join(u'|')));
    QVERIFY(Connected);
}

void tst_silent_pages::refreshOnAStillSilentPhoneTellsOnce()
{
    // The user's Refresh while the phone is still silent: one line probe
    // goes out (the line is out of step: no command of the page), it meets
    // the same silence, and the page tells it once; the link stays open.
    // The background status check asks the silent phone nothing, and shows
    // nothing.
    writeOnTheSilentPhone();
    clickNode(w, QStringLiteral("SMS_IN"));
    QTRY_VERIFY_WITH_TIMEOUT(showsUnavailable(w), 2000);
    const qsizetype before = bench->sent.size();
    TickCount count;
    clickToolbar(w, ToolbarKey::pAggiorna);
    QTRY_VERIFY_WITH_TIMEOUT(!prompts->messages().isEmpty() && !AtEngine::InFlight(), 30 * TickMs * SilentWaitTicks);
    QTest::qWait(5 * TickMs); // nothing more goes out, nothing more is shown
    QCOMPARE(probesSince(before), 1);
    QCOMPARE(commandsSince(before), QStringList());
    QCOMPARE(prompts->messages().size(), 1);
    QVERIFY2(prompts->messages().first().contains(Txt(895)), qPrintable(prompts->messages().first()));
    QVERIFY(Connected && Link::PortaAperta());
    QVERIFY2(count.ticks <= SilentWaitTicks / 2 + 1, qPrintable(QString::number(count.ticks)));

    PollAllowed = true;
    w->BatteryPollTicks = 77;
    w->SignalPollTicks = 77;
    w->Timer1_Timer();
    QTest::qWait(5 * TickMs);
    QCOMPARE(probesSince(before), 1);
    QCOMPARE(commandsSince(before), QStringList());
    QCOMPARE(prompts->messages().size(), 1);
    QVERIFY(Connected && Link::PortaAperta());

    // Refresh once more: the third strike in a row closes the link, with
    // one message.
    prompts->shown.clear();
    clickToolbar(w, ToolbarKey::pAggiorna);
    QTRY_VERIFY_WITH_TIMEOUT(!prompts->messages().isEmpty() && !AtEngine::InFlight(), 30 * TickMs * SilentWaitTicks);
    QTest::qWait(5 * TickMs);
    QVERIFY(!Link::PortaAperta());
    QVERIFY2(prompts->messages().size() == 1, qPrintable(prompts->messages().join(u'|')));
}

void tst_silent_pages::callListRefreshOnASilentPhoneShowsUnavailable()
{
    // The user's Refresh of a call list while the phone is silent: the
    // read brings nothing, and the page says the list is unavailable
    // (with Refresh on), never that it holds no calls.
    writeOnTheSilentPhone();
    clickNode(w, QStringLiteral("LIST_RC"));
    QTRY_VERIFY_WITH_TIMEOUT(showsUnavailable(w), 2000);
    clickToolbar(w, ToolbarKey::pAggiorna);
    QTRY_VERIFY_WITH_TIMEOUT(!prompts->messages().isEmpty() && !AtEngine::InFlight(), 30 * TickMs * SilentWaitTicks);
    QTest::qWait(5 * TickMs);
    QVERIFY(!CallListLoaded[0]);
    QVERIFY(showsUnavailable(w));
    QCOMPARE(w->List1->topLevelItemCount(), 1);
    QVERIFY2(!w->sbarPanel(5)->text().contains(Txt(284)), qPrintable(w->sbarPanel(5)->text()));
    QVERIFY(w->toolbarButton(ToolbarKey::pAggiorna)->isEnabled());
    QVERIFY(!TestSupport::saveWindowShot(w, QStringLiteral("silent-call-list-refreshed-it.png")).isEmpty());
}

void tst_silent_pages::addressBookRefreshOnASilentPhoneKeepsWhatItHeld()
{
    // The address book read, its contact pane showing Rossi; the user's
    // Refresh while the phone is silent brings nothing: the book is not
    // taken as read, the page goes on listing the contact the program held
    // (the user is told it is what the program held, to be read again), and
    // the pane shows only a contact the page lists.
    PhoneSim::SimContactSlots &book = PhoneSim::contactSlotsOf(bench->link.phone);
    book.lastSlot = 20;
    book.cards = {{1, QByteArray("BEGIN:VCARD\r\nVERSION:1.0\r\nN:Rossi;Mario\r\nTEL;CELL:+39347030\r\nEND:VCARD\r\n")}};
    clickNode(w, QStringLiteral("RUB_MMC"));
    QTRY_VERIFY_WITH_TIMEOUT(AddressBookLoaded, 10000);
    if (!w->toolbarButton(ToolbarKey::pDetRI)->isChecked())
        clickToolbar(w, ToolbarKey::pDetRI);
    const auto paneShowsRossi = [this] {
        return std::any_of(w->labRI.cbegin(), w->labRI.cend(), [](const QLabel *l) { return l->text().contains(u"Rossi"); });
    };
    const auto listsRossi = [this] {
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            if (w->List1->topLevelItem(i)->text(0).contains(u"Rossi"))
                return true;
        return false;
    };
    QTRY_VERIFY(w->frameRI->isVisible() && paneShowsRossi());
    writeOnTheSilentPhone();
    clickToolbar(w, ToolbarKey::pAggiorna);
    QTRY_VERIFY_WITH_TIMEOUT(!prompts->messages().isEmpty() && !AtEngine::InFlight(), 30 * TickMs * SilentWaitTicks);
    QTest::qWait(5 * TickMs);
    QVERIFY(!AddressBookLoaded);
    QVERIFY(AddressBookIncomplete);
    QVERIFY2(prompts->messages().size() == 1, qPrintable(prompts->messages().join(u'|')));
    QVERIFY2(prompts->messages().constFirst().contains(Txt(1854)), qPrintable(prompts->messages().constFirst()));
    QVERIFY(!showsUnavailable(w));
    QVERIFY(listsRossi());
    QVERIFY(!paneShowsRossi() || listsRossi());
    QVERIFY(w->toolbarButton(ToolbarKey::pAggiorna)->isEnabled());
    QVERIFY(!TestSupport::saveWindowShot(w, QStringLiteral("silent-address-book-refreshed-it.png")).isEmpty());
}

void tst_silent_pages::deletingSeveralStopsAtTheSilence_data()
{
    // The delete the phone falls silent at.
    QTest::addColumn<int>("silentFrom");
    QTest::newRow("silent from the first") << 1;
    QTest::newRow("silent from the second") << 2;
}

void tst_silent_pages::deletingSeveralStopsAtTheSilence()
{
    QFETCH(int, silentFrom);
    clickNode(w, QStringLiteral("RUB_TEL"));
    QTRY_VERIFY_WITH_TIMEOUT(PbLoaded[MemoryPhone], 10000);
    QTRY_COMPARE(w->List1->topLevelItemCount(), 3);
    // The three rows selected with the mouse (Ctrl-click adds a row).
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem *row = w->List1->topLevelItem(i);
        clickInWindow(w->List1->viewport(), w->List1->visualItemRect(row).center(), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
    QCOMPARE(w->List1->selectedItems().size(), 3);
    PhoneSim::Phone &phone = bench->link.phone;
    // Silent from the first line of the delete it falls silent at (each
    // delete looks at its place first).
    QObject context;
    if (silentFrom == 1)
        phone.setSilent(true);
    else
        QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &context, [&phone](const QByteArray &line) {
            if (line.startsWith("AT+CPBW="))
                phone.setSilentAfter(1);
        });
    prompts->shown.clear();
    prompts->answers = {Prompts::Yes};
    const qsizetype sentBefore = bench->lines().size();
    TickCount count;

    clickToolbar(w, ToolbarKey::pElimina);
    QTRY_VERIFY_WITH_TIMEOUT(prompts->messages().size() >= 2 && !AtEngine::InFlight(), 30 * TickMs * SilentWaitTicks);

    QTest::qWait(5 * TickMs); // nothing more is shown
    // The question, then one message: none was deleted from the silence on,
    // the phone stopped answering.
    const QStringList shown = prompts->messages();
    QVERIFY2(shown.size() == 2, qPrintable(shown.join(u'|')));
    QVERIFY2(shown.at(1).contains(Txt(895)), qPrintable(shown.at(1)));
    QVERIFY(Connected && Link::PortaAperta());
    // The deletes before the silence went out, and the first line of the
    // silent one: no more.
    const QStringList sent = bench->lines().mid(sentBefore);
    QCOMPARE(sent.filter(QStringLiteral("AT+CPBW=")).size(), silentFrom - 1);
    QVERIFY(!sent.last().startsWith(QLatin1String("AT+CPBW=")));
    qInfo("the user waited %d of the watchdog's seconds", count.ticks);
    QVERIFY2(count.ticks <= SilentWaitTicks + 1, qPrintable(QString::number(count.ticks)));
    QCOMPARE(PhoneSim::phonebooksOf(phone).memory("ME").entries.size(), 3 - (silentFrom - 1));
}

void tst_silent_pages::readStoppedInsideItsAnswerIsToldOnce_data()
{
    QTest::addColumn<QString>("page");      // the page the user opens
    QTest::addColumn<QByteArray>("read");   // the read the phone stops inside
    QTest::addColumn<QByteArray>("begun");  // what it says of its answer
    QTest::addColumn<QString>("nextPage");  // a page opened afterwards
    QTest::addColumn<bool>("late");         // the answer begins only during the line probe's wait
    const QByteArray range("\r\n+CPBR: 1,\"+39021111\",145,\"Anna\"\r\n+CPBR: 2,");
    QTest::newRow("an SMS read") << QStringLiteral("SMS_IN") << QByteArray("AT+CMGR=")
                                 << QByteArray("\r\n+CMGR: 1,,23\r\n07913") << QStringLiteral("SMS") << false;
    QTest::newRow("the range read") << QStringLiteral("RUB_TEL") << QByteArray("AT+CPBR=1,") << range << QStringLiteral("SMS_IN") << false;
    QTest::newRow("the range read begun late") << QStringLiteral("RUB_TEL") << QByteArray("AT+CPBR=1,") << range
                                               << QStringLiteral("SMS_IN") << true;
}

void tst_silent_pages::readStoppedInsideItsAnswerIsToldOnce()
{
    // The phone stops inside its answer to a read: a pause as long as the
    // first-answer wait is a silence, the line probe goes out at once, and
    // the user is told once, within that wait and one probe's; the phone is
    // silent for every page until Refresh, and the link stays. So too when
    // the answer begins only once the read met silence, during the line
    // probe's wait (the pause inside it counts from its last line).
    QFETCH(QString, page);
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, begun);
    QFETCH(QString, nextPage);
    QFETCH(bool, late);
    PhoneSim::Phone &phone = bench->link.phone;
    QObject context;
    bool readSent = false;
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &context, [&phone, &readSent, read, begun, late](const QByteArray &line) {
        if (line.startsWith(read) && !late) {
            phone.script(line, begun);
            phone.setSilentAfter(1);
        } else if (line.startsWith(read)) {
            readSent = true;
            phone.script(line, QByteArray());
        } else if (readSent && line.startsWith(char(27))) {
            // Half a second into the probe's wait; nothing more after it.
            readSent = false;
            phone.sendRaw(begun, TickMs / 2);
            phone.script("", QByteArray(), -1, PhoneSim::Phone::Match::Prefix);
        }
    });
    prompts->answers = {Prompts::No}; // the SIM phonebook not read now
    TickCount count;
    clickNode(w, page);
    QTRY_VERIFY2_WITH_TIMEOUT(AtEngine::PhoneSilent() && !AtEngine::InFlight(), qPrintable(bench->lines().join(u'|')),
                              30 * TickMs * SilentWaitTicks);
    const int toldAt = count.ticks;
    QTest::qWait(3 * SilentWaitTicks * TickMs); // nothing more goes out, nothing more is shown
    const QStringList shown = prompts->messages();
    QVERIFY2(shown.size() == 1 && shown.first().contains(Txt(895)), qPrintable(shown.join(u'|')));
    qInfo("told after %d of the watchdog's seconds", toldAt);
    QVERIFY2(toldAt <= SilentWaitTicks + (late ? 2 : 1), qPrintable(QString::number(toldAt)));
    QCOMPARE(bench->lines().filter(QString::fromLatin1(read)).size(), 1);
    QVERIFY(Connected && Link::PortaAperta());
    // Another page reads nothing either.
    const qsizetype before = bench->sent.size();
    clickNode(w, nextPage);
    QTest::qWait(5 * TickMs);
    QCOMPARE(bench->sent.size(), before);
    QCOMPARE(prompts->messages().size(), 1);
}

void tst_silent_pages::smsReadCancelledInsideItsAnswerIsToldOnce()
{
    // The phone stops inside its answer to an SMS read of the page, and
    // the user cancels the wait: one box, that they cancelled it. The page
    // reads nothing more on its own account (it shows the folder
    // unavailable, with Refresh on), so no second read meets the silence
    // and no second box comes.
    PhoneSim::Phone &phone = bench->link.phone;
    QObject context;
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &context, [&](const QByteArray &line) {
        if (!line.startsWith("AT+CMGR="))
            return;
        phone.script(line, QByteArray("\r\n+CMGR: 1,,23\r\n07913"));
        phone.setSilentAfter(1);
        TestSupport::giveCancelWhenOffered(&context, TestSupport::CancelBy::Mouse);
    });
    prompts->answers = {Prompts::No}; // the SIM phonebook not read now
    clickNode(w, QStringLiteral("SMS_IN"));
    QTRY_VERIFY_WITH_TIMEOUT(!prompts->messages().isEmpty() && !AtEngine::InFlight(), 30 * TickMs * SilentWaitTicks);
    const qsizetype before = bench->sent.size();
    QTest::qWait(3 * SilentWaitTicks * TickMs); // nothing more goes out, nothing more is shown
    const QStringList shown = prompts->messages();
    QVERIFY2(shown.size() == 1 && shown.first().endsWith(Txt(893)), qPrintable(shown.join(u'|')));
    QCOMPARE(commandsSince(before), QStringList());
    QCOMPARE(bench->lines().filter(QStringLiteral("AT+CMGR=")).size(), 1);
    QVERIFY(!SmsTableLoaded);
    QVERIFY(showsUnavailable(w));
    QVERIFY(w->toolbarButton(ToolbarKey::pAggiorna)->isEnabled());
    QVERIFY(Connected && Link::PortaAperta());
}

void tst_silent_pages::rangeReadStoppedShowsWhatArrived_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("arrived"); // the entries the phone gives before it stops
    QTest::addColumn<bool>("cancel"); // then the user's Cancel, else its silence is told
    for (const char *page : {"RUB_TEL", "RUB"}) {
        QTest::addRow("%s, 15 of 20 entries, silent", page) << QString::fromLatin1(page) << 15 << false;
        QTest::addRow("%s, 15 of 20 entries, Cancel", page) << QString::fromLatin1(page) << 15 << true;
        QTest::addRow("%s, none of 20 entries, silent", page) << QString::fromLatin1(page) << 0 << false;
    }
}

void tst_silent_pages::rangeReadStoppedShowsWhatArrived()
{
    // The phone memory holds 20 entries; its range read stops once the
    // phone gave `arrived` of them whole (it falls silent there, its answer
    // going out in small pieces): the page shows what arrived, or, when
    // none did, the memory unavailable with Refresh on; the one message
    // says which, and why.
    QFETCH(QString, page);
    QFETCH(int, arrived);
    QFETCH(bool, cancel);
    PhoneSim::Phone &phone = bench->link.phone;
    PhoneSim::SimPhonebookMemory &me = PhoneSim::phonebooksOf(phone).memory("ME");
    me.entries.clear();
    QStringList names;
    for (int n = 1; n <= 20; ++n) {
        names << QStringLiteral("Voce %1").arg(n, 2, 10, QLatin1Char('0'));
        me.entries.insert(n, {QByteArray("+3902") + QByteArray::number(1000 + n), 129, names.last()});
    }
    QObject context;
    QByteArray answer;
    bool reading = false;
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &context, [&](const QByteArray &line) {
        if (!line.startsWith("AT+CPBR=1,20"))
            return;
        reading = true;
        phone.setChunking(12, 2);
        if (arrived == 0)
            phone.setSilent(true);
    });
    // Silent once the header of the entry after the last to arrive went out.
    QObject::connect(&phone, &PhoneSim::Phone::output, &context, [&](const QByteArray &chunk) {
        if (!reading || phone.isSilent())
            return;
        answer += chunk;
        if (answer.count("+CPBR: ") > arrived) {
            phone.setSilent(true);
            if (cancel)
                TestSupport::giveCancelWhenOffered(&context, TestSupport::CancelBy::Mouse);
        }
    });

    clickNode(w, page);
    QTRY_VERIFY_WITH_TIMEOUT(!prompts->messages().isEmpty() && !AtEngine::InFlight(), 30 * TickMs * SilentWaitTicks);
    QTest::qWait(5 * TickMs); // nothing more is shown
    phone.setChunking(0, 0);

    QVERIFY(reading);
    QVERIFY(!PbLoaded[MemoryPhone]);
    const QString reason = Txt(cancel ? 893 : 895);
    const QString told = arrived > 0 ? Txt(977) : Txt(1421).arg(PbMemoryNames.value(MemoryPhone));
    QCOMPARE(prompts->messages(), QStringList{told + QStringLiteral("\n\n") + reason});
    // What the list shows of the phone memory: the entries that arrived.
    QStringList shown;
    for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
        if (w->List1->topLevelItem(i)->text(0).startsWith(u"Voce"))
            shown << w->List1->topLevelItem(i)->text(0);
    QCOMPARE(shown, names.mid(0, arrived));
    // The memory page of a memory none of whose entries arrived: unavailable.
    if (page == u"RUB_TEL") {
        QCOMPARE(showsUnavailable(w), arrived == 0);
        QVERIFY(w->toolbarButton(ToolbarKey::pAggiorna)->isEnabled());
    }
    QVERIFY(!TestSupport::saveWindowShot(w, QStringLiteral("stopped-%1-%2-it.png").arg(page).arg(arrived)).isEmpty());
}

QTEST_MAIN(tst_silent_pages)
#include "tst_silent_pages.moc"
