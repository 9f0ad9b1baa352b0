// The main window's call, clock and network pages offscreen against the
// simulated phone: the call-list folder and pages with their reads, rows,
// images, counts, toolbar and menus; clearing the dialled calls; voice
// calls followed to their end, cancelled, busy, refused and unreachable on
// both links; the credit query; the clock page both ways with its checks
// and focus chain; the network selection panel, its preferred-position
// commands and operator picker; the network page's refresh with a choice
// made meanwhile, its signal graph, and the panel leaving with the link;
// the status timer on the clock page; and screenshots of the pages in two
// languages.
#include "link_fixture.h"

#include "calls/call_list_page.h"
#include "calls/operator_tables.h"
#include "calls/phone_clock.h"
#include "calls/ui/frm_sel_rete.h"
#include "calls/voice_call.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/operation_stops.h"
#include "link/ui/frm_wait.h"
#include "link/link_state.h"
#include "link/phone_identity.h"
#include "link/wait_window.h"
#include "phonebook/phone_charset.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/frm_input_voce_rub.h"
#include "phonesim/calls_commands.h"
#include "phonesim/clock_commands.h"
#include "phonesim/network_commands.h"
#include "platform/app_paths.h"
#include "platform/settings_store.h"
#include "platform/sound.h"
#include "sound_recorder.h"
#include "platform/system_clock.h"
#include "platform/user_prompts.h"
#include "platform/wait_display.h"
#include "shell/installed_services.h"
#include "shell/main_window_rules.h"
#include "shell/ui/drawn_icons.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "startup/ui/status_pictures.h"
#include "test_support.h"
#include "main_window_events.h"
#include "user_clicks.h"

#include <QAction>
#include <QScopeGuard>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QFile>
#include <QTest>

#include <algorithm>

using LinkFixture::Kind;

namespace {

// One watchdog tick in these tests, in milliseconds. init() hands it to the link layer so that an
// unanswered command is given up quickly; cancelInSilenceGivesControlBackAtOnce() swaps in 1000
// for its timing and comes back to this value afterwards.
constexpr int TickMs = 20;

// Takes the place of the computer's clock for as long as the object lives: the constructor
// installs it and the destructor takes it out again, so a local in the test is enough. The time
// asked for is noted in `set` and the machine's own clock stays as it is.
class ClockRecorder : public SystemClock::Setter
{
public:
    ClockRecorder() { SystemClock::install(this); }
    ~ClockRecorder() override { SystemClock::install(nullptr); }
    SystemClock::Outcome setLocalTime(const QDateTime &time) override
    {
        set << time;
        // A default-made Outcome counts as success: the test that uses this recorder expects no
        // message after the copy.
        return {};
    }
    QList<QDateTime> set;
};

// Draws the icon at a fixed 16 by 16, because QIcon has no comparison of its own while two QImages
// compare by their pixels. Both sides of a comparison must go through here to have the same size.
QImage imageOf(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}

// Looks at the icon of the first column. Two empty icons give equal null images, so a number that
// draws nothing would match a row without an icon; hasStatusImage() rules that case out by asking
// for an icon first.
bool hasImage(const QTreeWidgetItem *row, int image)
{
    return imageOf(row->icon(0)) == imageOf(DrawnIcons::listImage(image));
}

// The network page's pictures (registration states, signal levels).
bool hasStatusImage(const QTreeWidgetItem *row, int image)
{
    return !row->icon(0).isNull() && imageOf(row->icon(0)) == imageOf(StatusPictures::listImage(image));
}

// Collects one column from the top row to the bottom one, so a single comparison with a list
// checks the number of rows, their texts and their order. A list without rows gives an empty
// QStringList.
QStringList column(const QTreeWidget *list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

} // namespace

// QtTest calls init() before and cleanup() after every test function and every data row. The tests
// lean on that, since much of what they set (Connected, LinkIdle, Phonebooks, CallLists,
// OperatorNames) is program-wide. A test usually calls load(), then connectPhone(), then clears
// the received lines once its page is up, so that sent() holds just the step under test.
class tst_frm_main_calls : public QObject
{
    Q_OBJECT

private:
    // Not owned here: the window sits in the slot of Forms, and cleanup() deletes it through that
    // slot. Null until load() has run.
    frmMain *w = nullptr;
    // Null until connectPhone() has run. sent() follows the pointer without asking, so a test that
    // stays disconnected must not call it.
    std::unique_ptr<LinkFixture::PhoneOnLink> link;
    std::unique_ptr<TestSupport::SoundRecorder> sounds;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

    // The model and the language are set before the window is made and loaded, so that Form_Load()
    // already finds them. Anything else Form_Load() is to see, such as the operator cache file or
    // AppSettings.AutoLoadOPsList, must also be in place before this call.
    frmMain *load(quint8 model = 5, int language = StringTable::English)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(language);
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(900, 640);
        w->show();
        QApplication::setActiveWindow(w);
        // QVERIFY leaves its function with a bare return, which would not compile in a function
        // that returns a pointer. The lambda takes that return: a window that does not become
        // active is recorded as a failure, but load() still hands back w.
        [&] { QVERIFY(QTest::qWaitForWindowActive(w)); }();
        return w;
    }

    // The window, connected to a simulated S45 over `kind`.
    bool connectPhone(Kind kind = Kind::Serial)
    {
        link = std::make_unique<LinkFixture::PhoneOnLink>(kind);
        // The simulated phone can be adjusted as soon as it exists, before the link is open. The
        // network search is set to 200 ms here to keep the tests of the selection panel short.
        PhoneSim::networksOf(link->phone).searchMs = 200;
        if (!link->open())
            return false;
        // The program's flags are set by hand, and after the link has opened: a failed open
        // returns false and leaves Connected false, as init() put it. Callers wrap the call in
        // QVERIFY, so the test ends there.
        Connected = true;
        LinkIdle = true;
        PollAllowed = true;
        return true;
    }

    // The lines the phone has heard since the last clearReceived(), in the order they came.
    // Latin-1 turns each byte into one character, so a control character such as the Esc of a line
    // probe stays visible and can be compared.
    QStringList sent() const
    {
        QStringList out;
        for (const QByteArray &line : link->phone.receivedLines())
            out << QString::fromLatin1(line);
        return out;
    }

    QStringList messages() const { return prompts->messages(); }

    // The order is that of the page: day, month, year, hour, minute. The command to the phone has
    // the year first, so {"31", "12", "03", "23", "59"} goes out as 03/12/31,23:59:00. value(i)
    // gives an empty text for a position that was left out, so a short list clears the remaining
    // boxes.
    void setBoxes(const QStringList &values)
    {
        QLineEdit *boxes[] = {w->txtGGcell, w->txtMMcell, w->txtAAcell, w->txtHcell, w->txtMcell};
        for (int i = 0; i < 5; ++i)
            boxes[i]->setText(values.value(i));
    }
    // Gives the phone's five boxes in the order setBoxes() takes them, so what was typed can be
    // compared directly with what stands there later.
    QStringList boxes() const
    {
        return {w->txtGGcell->text(), w->txtMMcell->text(), w->txtAAcell->text(), w->txtHcell->text(), w->txtMcell->text()};
    }

private slots:
    // State is wiped first and built up afterwards: the empty program folder and the resets come
    // before the services are installed and the settings loaded. A reset moved below those two
    // could undo what they have just set up.
    void init()
    {
        TestSupport::freshProgramFolder();
        SettingsStore::resetForTests();
        AppSettingsState::resetForTests();
        ModelTables::resetForTests();
        LinkFixture::resetLinkLayer(TickMs);
        Connected = false;
        LinkIdle = true;
        StringTable::resetForTests();
        PhonebookStore::resetForTests();
        Identity::resetForTests();
        OperatorTables::resetForTests();
        PhoneClock::resetForTests();
        Shell::InstallServices();
        Shell::resetTempFolderForTests();
        resetCurrentViewForTests();
        Modulo1::LoadSettings();
        Sound::InstallSoundFiles();
        // Set after LoadSettings(), so that loading cannot put another value over it. The tests
        // that expect "ok.wav" in the recorder need the sound switched on.
        AppSettings.Sound = 1;
        // A call in progress is asked about every 100 ms instead of at the program's own pace. The
        // poll counts in answeredCallIsFollowedToItsEnd() are worked out from this number.
        VoiceCall::setMonitorIntervalForTests(100);
        sounds = std::make_unique<TestSupport::SoundRecorder>();
        // Message boxes are recorded here instead of being opened. Nobody sits at the test to
        // close a real one, and the call that showed it would not come back.
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
    }

    void cleanup()
    {
        // The window goes first, while the phone, the prompts and the sound recorder still exist
        // for it to use. Its deletion also ends the connections that had w as their context. Where
        // a test never loaded a window the slot is empty, and deleting a null pointer does
        // nothing.
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        // The link layer is reset before the phone and its link are destroyed in the next line, so
        // that it does not keep hold of a link that is gone.
        Link::resetForTests();
        link.reset();
        prompts.reset();
        sounds.reset();
    }

    // --- Call lists -------------------------------------------------------------

    void folderPageListsTheThreeLists()
    {
        load();
        w->ShowListFolder();
        QCOMPARE(CurrentView, quint8(ViewListFolder));
        QCOMPARE(w->selectedKey(), QStringLiteral("LIST"));
        QCOMPARE(w->List1->headerItem()->text(0), QStringLiteral("Records"));
        QCOMPARE(column(w->List1, 0), (QStringList{"Calls received", "Calls missed", "Calls dialled"}));
        QStringList keys;
        for (int i = 0; i < 3; ++i) {
            // The digit in a row's key is the index of the list in CallLists and CallListLoaded: 0
            // received, 1 missed, 2 dialled.
            keys << w->List1->topLevelItem(i)->data(0, frmMain::RowKeyRole).toString();
            QVERIFY(hasImage(w->List1->topLevelItem(i), 2));
        }
        QCOMPARE(keys, (QStringList{"L0", "L1", "L2"}));
    }

    void missedPageReadsAllThreeLists()
    {
        load();
        QVERIFY(connectPhone());
        link->phone.profile().setValue("pb.mc.1", "0123456789,129,X");
        link->phone.profile().setValue("pb.mc.2", "+393470000002,145,Y");
        // Position 5 follows two empty ones, and the page still shows three rows in a block: empty
        // positions make no row. The names X, Y and Z stored with the calls do not appear either,
        // because the page takes its names from the phonebooks.
        link->phone.profile().setValue("pb.mc.5", "0399999999,129,Z");
        PbCapacity = {250, 10, 100, 3};
        Phonebooks[0][7] = {"007", "Bob", "0123456789", false, 0};
        Phonebooks[2][3] = {"003", "Marco!", "+393470000002", false, 0};
        w->ShowList(CallsMissed);
        // The phone's character sets asked once, for the first list.
        QStringList reads;
        for (const char *list : {"RC", "MC", "LD"}) {
            reads << QStringLiteral("AT+CPBS=") + QLatin1String(list);
            // The size is 1 just once, after the first list's selection has been added. The first
            // pass ends with five lines, so the second pass is at six when it gets here.
            // Altogether 5 + 4 + 4 = 13 commands are expected.
            if (reads.size() == 1)
                reads << "AT+CSCS=?";
            // Each list is read in UCS-2 and the phone is put back to GSM straight afterwards,
            // before the next list is selected. The cancel test further down breaks off between
            // these two switches.
            reads << "AT+CSCS=\"UCS2\"" << "AT+CPBR=1,10" << "AT+CSCS=\"GSM\"";
        }
        QCOMPARE(sent(), reads);
        QVERIFY(CallListLoaded[0] && CallListLoaded[1] && CallListLoaded[2]);
        QCOMPARE(CurrentView, quint8(ViewList));
        QCOMPARE(w->selectedKey(), QStringLiteral("LIST_MC"));
        QCOMPARE(column(w->List1, 0), (QStringList{"Bob", "Marco!", "Not in phonebook"}));
        QCOMPARE(column(w->List1, 1), (QStringList{"0123456789", "+393470000002", "0399999999"}));
        // The picture depends on what the lookup gave: 17 for Bob from Phonebooks[0], 16 for
        // Marco! from Phonebooks[2], and 29 where no phonebook has the number.
        QVERIFY(hasImage(w->List1->topLevelItem(0), 17));
        QVERIFY(hasImage(w->List1->topLevelItem(1), 16));
        QVERIFY(hasImage(w->List1->topLevelItem(2), 29));
        QCOMPARE(w->List1->headerItem()->text(0), QStringLiteral("Name"));
        QCOMPARE(w->List1->headerItem()->data(1, frmMain::ColumnKeyRole).toString(), QStringLiteral("kNum"));
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("3 calls"));
        // These four buttons belong to the page of any list with rows. Button 45 calls the
        // selected number and button 46 adds it to the phonebook, as later tests show. Button 47
        // clears the dialled calls and so stays hidden on this page.
        for (int i : {4, 15, 45, 46}) {
            QVERIFY(w->toolbarButton(i)->isVisible());
            QVERIFY(w->toolbarButton(i)->isEnabled());
        }
        QVERIFY(!w->toolbarButton(47)->isVisible());
        QVERIFY(!w->menuItem("popLDel")->isVisible());
        QVERIFY(!w->menuItem("popLS1")->isVisible());
        QVERIFY(w->menuItem("mnuLSta")->isEnabled());

        // Shown again from memory; a name no longer in the phonebooks goes.
        link->phone.clearReceived();
        Phonebooks[0][7] = PhonebookEntry();
        w->ShowList(CallsMissed);
        QVERIFY(sent().isEmpty());
        QCOMPARE(w->List1->topLevelItem(0)->text(0), QStringLiteral("Not in phonebook"));
        // The lookup is repeated at every showing and its result is written into the list itself,
        // so the old name is gone from memory as well as from the row.
        QVERIFY(CallLists[1][0].Nome.isEmpty());
    }

    void cancelledListReadStopsTheOthers()
    {
        load();
        QVERIFY(connectPhone());
        link->phone.profile().setValue("pb.mc.1", "0123456789,129,X");
        link->phone.setSilent(true);
        {
            // Cancel once the first list's selection is on the wire (the
            // phone heard it, and says nothing).
            QObject pressing;
            // ShowList() comes back only when the read is over, so the Cancel has to be arranged
            // beforehand. The zero timer lets the phone finish handling the line before Cancel is
            // pressed from the event loop. `pressing` is the context of both, so they end with
            // this block and cannot cancel the later read.
            QObject::connect(&link->phone, &PhoneSim::Phone::lineReceived, &pressing, [&pressing](const QByteArray &line) {
                if (line == "AT+CPBS=RC")
                    QTimer::singleShot(0, &pressing, [] { WaitWindow::pAnnulla_Click(); });
            });
            w->ShowList(CallsMissed);
        }
        // A single line shows two things: the rest of the first list's read was dropped, and the
        // other two lists were not started.
        QCOMPARE(sent(), QStringList{"AT+CPBS=RC"});
        QVERIFY(!CallListLoaded[0] && !CallListLoaded[1] && !CallListLoaded[2]);
        // The read brought nothing: unavailable, never a list of no calls.
        QCOMPARE(column(w->List1, 0), QStringList{"Unavailable"});
        QVERIFY(!w->sbarPanel(5)->text().contains(QStringLiteral("calls")));

        // Shown again by the program (after the cancelled read): nothing is
        // read on its own account.
        link->phone.setSilent(false);
        link->phone.clearReceived();
        w->ShowList(CallsMissed);
        QVERIFY(sent().isEmpty());
        QCOMPARE(column(w->List1, 0), QStringList{"Unavailable"});

        // The user asks for the page again, the phone back: all three are read.
        TestSupport::clickNode(w, QStringLiteral("LIST_MC"));
        QCOMPARE(sent().count("AT+CPBR=1,10"), 3);
        QCOMPARE(column(w->List1, 1), QStringList{"0123456789"});
    }

    // Cancel while the phone is silent in the middle of the call-list read,
    // at the watchdog's real second, on a phone that reads the names in
    // UCS-2: the user has control back within a second, however long the
    // line would take to come back in step (the way back to the GSM
    // character set is owed, not sent from the wait window), and is told
    // once. Once the phone answers again, the status timer's tick puts GSM
    // back, before anything else is asked; a name written before that puts
    // it back first (phonebook tests).
    void cancelInSilenceGivesControlBackAtOnce_data() { LinkFixture::addKindRows(); }
    void cancelInSilenceGivesControlBackAtOnce()
    {
        QFETCH(Kind, kind);
        load();
        InstallWaitWindow();
        QVERIFY(connectPhone(kind));
        // The tick goes up to a full second after the link is open. With the short tick of init()
        // the program could give up on the silent phone by itself before the user presses Cancel
        // at 1500 ms, and there would be nothing left to cancel.
        Watchdog::setTickMsForTests(1000);
        link->phone.profile().setValue("pb.rc.1", "0123456789,129,X");
        QElapsedTimer sinceCancel;
        TestSupport::WindowGone waitGone(sinceCancel);
        bool offered = false;
        {
            QObject user;
            QObject::connect(&link->phone, &PhoneSim::Phone::lineReceived, &user, [&](const QByteArray &line) {
                // The silence begins at the read itself. By then the phone has accepted the switch
                // to UCS-2, so the cancelled read leaves it in the wrong character set, and that
                // is the state the second half of the test needs.
                if (!line.startsWith("AT+CPBR=1,"))
                    return;
                link->phone.setSilent(true);
                // The user waits a second and a half, then presses Cancel
                // with the mouse.
                QTimer::singleShot(1500, &user, [&] {
                    frmWait *wait = CurrentWaitWindow();
                    offered = wait && wait->isVisible() && wait->pAnnulla->isVisible();
                    if (!offered)
                        return;
                    waitGone.watch(wait);
                    // Started just before the click, so the time covers everything from the press
                    // of the button until clickNode() returns below.
                    sinceCancel.start();
                    TestSupport::giveCancel(wait);
                });
            });
            TestSupport::clickNode(w, QStringLiteral("LIST_RC"));
        }
        // clickNode() returns when the whole read is over, so the time is taken right here. If
        // Cancel was not offered the timer was not started and -1 is kept; `offered` is checked
        // first, so that the failure names the real cause.
        const qint64 backMs = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
        QVERIFY2(offered, "no Cancel in the wait window during the silence");
        QVERIFY2(backMs >= 0 && backMs <= 1000, qPrintable(QStringLiteral("control back %1 ms after Cancel").arg(backMs)));
        QVERIFY2(waitGone.goneMs >= 0 && waitGone.goneMs <= 1000, qPrintable(QString::number(waitGone.goneMs)));
        QVERIFY(!AtEngine::InFlight());
        QCOMPARE(messages(), QStringList{Txt(OperationStop::NotAllReadText) + QStringLiteral("\n\n") + Txt(893)});
        QVERIFY(!CallListLoaded[0]);
        // Nothing went out after the read: the way back is owed.
        QCOMPARE(sent().mid(sent().indexOf(QStringLiteral("AT+CPBR=1,10"))), QStringList{"AT+CPBR=1,10"});
        QVERIFY(PhoneCharset::RestorePending());
        QCOMPARE(link->phone.var("CSCS", "GSM"), QByteArray("UCS2"));

        // The phone answers again: the status timer's tick puts it back
        // (the line put in step first), and asks nothing before it.
        link->phone.setSilent(false);
        // Back to the short tick: putting the line in step again may have to wait for answers,
        // which would take seconds at the slow tick.
        Watchdog::setTickMsForTests(TickMs);
        link->phone.clearReceived();
        w->Timer1_Timer();
        QCOMPARE(link->phone.var("CSCS", "GSM"), QByteArray("GSM"));
        QVERIFY(!PhoneCharset::RestorePending());
        QStringList asked = sent();
        // How many probe lines go out depends on timing, so they are taken out before the first
        // real command is checked. value(0) gives an empty text if nothing is left, which fails
        // the comparison instead of reading past the end.
        asked.removeIf([](const QString &line) { return AtEngine::IsLineProbe(line); });
        QCOMPARE(asked.value(0), QStringLiteral("AT+CSCS=\"GSM\""));
        // The one message is still that of the cancelled read: putting the character set back is
        // done without telling the user.
        QCOMPARE(messages().size(), 1);
    }

    void dialledPageOffersTheClearCommand()
    {
        load();
        QVERIFY(connectPhone());
        w->ShowList(CallsDialled);
        QVERIFY(w->toolbarButton(47)->isVisible());
        QVERIFY(!w->toolbarButton(47)->isEnabled()); // no rows
        QVERIFY(w->menuItem("popLDel")->isVisible());
        QVERIFY(w->menuItem("popLS1")->isVisible());
        // This list was read and is empty, so its count of 0 is written. A list that could not be
        // read leaves the panel as it was, see unreadListWhileDisconnected().
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("0 calls"));
        w->ShowList(CallsReceived);
        QVERIFY(!w->toolbarButton(47)->isVisible());
        QVERIFY(!w->menuItem("popLDel")->isVisible());
    }

    void unreadListWhileDisconnected()
    {
        load();
        // A marker: if it still stands after ShowList(), the page wrote no count. An empty panel
        // could not show the difference.
        w->sbarPanel(5)->setText("before");
        w->ShowList(CallsReceived);
        QCOMPARE(column(w->List1, 0), QStringList{"Unavailable"});
        QVERIFY(hasImage(w->List1->topLevelItem(0), 27));
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("before"));
        QVERIFY(!w->toolbarButton(4)->isEnabled());
        QVERIFY(!w->toolbarButton(45)->isEnabled());
    }

    void readListStaysWhileDisconnected()
    {
        load();
        CallLists[0][0] = {QString(), "0123456789"};
        // This flag separates a list held in memory from an unavailable one. With it set, the rows
        // and the command buttons are there even though no phone is connected; without it the same
        // page shows "Unavailable".
        CallListLoaded[0] = true;
        w->ShowList(CallsReceived);
        QCOMPARE(column(w->List1, 1), QStringList{"0123456789"});
        QVERIFY(w->toolbarButton(4)->isEnabled());
    }

    void clearingTheDialledCalls()
    {
        load();
        QVERIFY(connectPhone());
        link->phone.profile().setValue("pb.ld.1", "0123456789,129,Bob");
        w->ShowList(CallsDialled);
        QCOMPARE(w->List1->topLevelItemCount(), 1);

        // Refused: the rows stay, the user is told, no success sound.
        link->phone.script("AT^SDLD", "\r\nERROR\r\n");
        // The scripted refusal serves a single command. The same AT^SDLD sent from the menu
        // further down therefore reaches the simulated phone's own handling and succeeds.
        w->toolbarButton(47)->trigger();
        QCOMPARE(messages(), QStringList{"Error"});
        QCOMPARE(prompts->shown.at(0).icon, Prompts::Icon::Critical);
        QVERIFY(sounds->heard.isEmpty());
        QCOMPARE(w->List1->topLevelItemCount(), 1);

        w->menuItem("popLDel")->trigger();
        QCOMPARE(messages().size(), 1);
        QCOMPARE(sounds->heard, QStringList{"ok.wav"});
        QCOMPARE(w->List1->topLevelItemCount(), 0);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("0 calls"));
        QCOMPARE(sent().count("AT^SDLD"), 2);
        // After the clearing the list counts as read and empty, so the page says "0 calls" and not
        // "Unavailable".
        QVERIFY(CallListLoaded[2]);
    }

    // A listed number goes into the SIM phonebook through the entry editor,
    // on the first free location; the page then shows the new name.
    void addsAListedNumberToThePhonebook()
    {
        load();
        QVERIFY(connectPhone());
        link->phone.profile().setValue("pb.mc.1", "0399999999,129,Z");
        PbCapacity = {250, 10, 100, 3};
        PbLoaded[0] = true;
        // Locations 1 to 4 are taken and marked as loaded, so the editor has to propose 5. The "5"
        // in `seen` and in the AT+CPBW command both come from this.
        for (int i = 1; i <= 4; ++i)
            Phonebooks[0][i] = {QString::number(i), QStringLiteral("N%1").arg(i), QStringLiteral("01%1").arg(i), false, 0};
        PbUsed[0] = 4;
        w->ShowList(CallsMissed);
        w->List1->setCurrentItem(w->List1->topLevelItem(0));
        w->List1->topLevelItem(0)->setSelected(true);
        QStringList seen;
        // The toolbar button opens the editor and does not return until it is closed, so the
        // user's part is queued first and runs inside that wait. If no editor came up the lambda
        // leaves at once, `seen` stays empty and the comparison after the trigger fails.
        QTimer::singleShot(0, w, [&] {
            frmInputVoceRub *e = Forms::slot<frmInputVoceRub>().data();
            if (!e)
                return;
            seen << e->windowTitle() << e->txtNome->text() << e->txtNumero->text() << e->txtMem->text();
            e->txtNome->setText("Zeno");
            e->pOK_Click();
            // If the editor did not accept the entry it is still open, and trigger() would wait
            // for it without end; Cancel closes it so that the test can fail normally. The slot is
            // asked afresh because OK may have closed or deleted the form.
            if (QPointer<frmInputVoceRub> still = Forms::slot<frmInputVoceRub>(); still && still->isVisible())
                still->pAnnulla_Click();
        });
        w->toolbarButton(46)->trigger();
        QCOMPARE(seen, (QStringList{"Add entry to phonebook", "", "0399999999", "5"}));
        QVERIFY(sent().contains("AT+CPBW=5,\"0399999999\",129,\"Zeno\""));
        QCOMPARE(Phonebooks[0][5].Nome, QStringLiteral("Zeno"));
        QCOMPARE(CurrentView, quint8(ViewList));
        QCOMPARE(w->List1->topLevelItem(0)->text(0), QStringLiteral("Zeno"));
    }

    void addingNeedsAReadList()
    {
        load();
        w->ShowList(CallsMissed);
        // Called directly, as the unavailable page offers no row to add. The check accepts both
        // outcomes that mean no editor: the form was not created, or it exists but is hidden.
        w->AddListToRub(0);
        QVERIFY(!Forms::isLoaded<frmInputVoceRub>() || !Forms::slot<frmInputVoceRub>()->isVisible());
    }

    void proposedPhonebookLocation()
    {
        // With a capacity of 10, a location counts as taken when its Pos is filled. Entries 1 to 4
        // give 5 as the first free one, and entries 1 to 9 give 10, which shows that the last
        // location is proposed too.
        PbCapacity[0] = 10;
        for (int i = 1; i <= 4; ++i)
            Phonebooks[0][i].Pos = QString::number(i);
        QCOMPARE(CallListPage::ProposedLocation(0), 5);
        for (int i = 5; i <= 9; ++i)
            Phonebooks[0][i].Pos = QString::number(i);
        QCOMPARE(CallListPage::ProposedLocation(0), 10);
        QCOMPARE(CallListPage::KindOfNode("LIST_LD"), 2);
        // A node that is no call list also gives 0, the index of the received calls, so a 0 alone
        // does not tell that the node belongs to the call lists.
        QCOMPARE(CallListPage::KindOfNode("RUB_SIM"), 0);
    }

    // --- Voice calls ----------------------------------------------------------

    void answeredCallIsFollowedToItsEnd_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("serial") << int(Kind::Serial);
        QTest::newRow("socket") << int(Kind::Socket);
    }
    void answeredCallIsFollowedToItsEnd()
    {
        QFETCH(int, kind);
        load();
        QVERIFY(connectPhone(Kind(kind)));
        PhoneSim::SimCalls &calls = PhoneSim::callsOf(link->phone);
        calls.answerAfterMs = 100;
        calls.callLastsMs = 800;
        bool waitShown = false;
        bool cancellable = false;
        bool minimised = false;
        bool pollHeld = false;
        // Each line the phone hears overwrites the four notes, so the values checked below are
        // those at the last line it heard. The wait window, the minimised main window and the held
        // status poll must therefore last to the end of the call, not just to the dial.
        QObject::connect(&link->phone, &PhoneSim::Phone::lineReceived, w, [&] {
            waitShown = WaitWindow::IsShown() && WaitWindow::Message() == QStringLiteral("Calling...");
            cancellable = WaitWindow::CancelOffered();
            minimised = w->isMinimized();
            pollHeld = !PollAllowed;
        });
        w->ChiamaNumero("0123456789");
        const QStringList lines = sent();
        QCOMPARE(lines.first(), QStringLiteral("ATD 0123456789;"));
        // Checked on the raw bytes, since sent() has already split the stream into lines. The
        // semicolon makes the dial a voice call, and a single carriage return ends the command.
        QCOMPARE(link->phone.receivedBytes().left(16), QByteArray("ATD 0123456789;\r"));
        // Polled every 100 ms while the call lasts (how soon the first poll
        // goes out depends on the link and the machine's load), the last
        // poll finding no call.
        const int polls = int(lines.count("AT+clcc"));
        // An answer at 100 ms and a call of 800 ms leave time for eight or nine polls at 100 ms.
        // The limits of 3 and 14 are wide so that a slow machine does not fail the test.
        QVERIFY2(polls >= 3 && polls <= 14, qPrintable(lines.join(' ')));
        // Over the socket the dial waits for the call's progress past its
        // time-out: the line is probed once (an Esc, for a prompt that may be
        // open, and the probe, with S10 beside it when the Esc's refusal may
        // be the probe's) before the first poll.
        const qsizetype probeLines = std::count_if(lines.cbegin(), lines.cend(), [](const QString &l) { return AtEngine::IsLineProbe(l); });
        QVERIFY(probeLines <= 3);
        // Besides the probes there is the one dial and the polls, nothing more: no status reading
        // slipped in between, and no hang-up was sent for a call that had ended by itself.
        QCOMPARE(lines.size() - probeLines, 1 + polls);
        QVERIFY(waitShown && cancellable && minimised && pollHeld);
        QVERIFY(messages().isEmpty());
        QVERIFY(!WaitWindow::IsShown());
        QVERIFY(!w->isMinimized());
        QVERIFY(!Dialling);
        QVERIFY(PollAllowed);
        QVERIFY(!calls.call);
        QCOMPARE(calls.log("LD").value(0).number, QByteArray("0123456789"));
        // The wait for the call's progress runs past the time-out on the socket, yet it must not
        // be counted as a phone that failed to answer.
        QCOMPARE(TimeoutHits, qint16(0));
    }

    void cancelHangsUpOnce()
    {
        load();
        QVERIFY(connectPhone());
        PhoneSim::SimCalls &calls = PhoneSim::callsOf(link->phone);
        calls.answerAfterMs = 50;
        // A call with -1 does not end by itself, so it can be over at the end of the test only
        // because of the hang-up. The Cancel at 350 ms comes well after the answer at 50 ms, when
        // the call is already being polled.
        calls.callLastsMs = -1;
        QTimer::singleShot(350, [] { WaitWindow::pAnnulla_Click(); });
        w->ChiamaNumero("0123456789");
        // The hang-up goes out and is not waited for.
        QVERIFY(messages().isEmpty());
        QVERIFY(!WaitWindow::IsShown());
        QVERIFY(!Dialling);
        // ChiamaNumero() is back before the phone has dealt with the ATH0, so the end of the call
        // is waited for here and not checked at once.
        QTRY_VERIFY(!calls.call);
        QCOMPARE(sent().count("ATH0"), 1);
        QCOMPARE(sent().last(), QStringLiteral("ATH0"));
    }

    void busyLineOnTheSerialLink()
    {
        load();
        QVERIFY(connectPhone(Kind::Serial));
        PhoneSim::SimCalls &calls = PhoneSim::callsOf(link->phone);
        calls.okAtOnce = false; // the phone answers the dial with its result
        calls.outcome = PhoneSim::CallOutcome::Busy;
        calls.busyAfterMs = 40;
        PbCapacity[0] = 250;
        Phonebooks[0][1] = {"001", "Bob", "0123456789", false, 0};
        w->ChiamaNumero("0123456789");
        // The name from the phonebook comes first and the number stands in brackets. Without an
        // entry the number takes both places, as the next test shows.
        QCOMPARE(messages(), QStringList{"Bob [0123456789]\r\n\r\nBUSY"});
        QCOMPARE(prompts->shown.at(0).icon, Prompts::Icon::Critical);
        QCOMPARE(prompts->shown.at(0).title, Modulo1::AppName());
        QVERIFY(sent().contains("AT+clcc"));
    }

    void busyAfterTheOkNamesAnUnknownNumberTwice()
    {
        load();
        QVERIFY(connectPhone(Kind::Serial));
        PhoneSim::SimCalls &calls = PhoneSim::callsOf(link->phone);
        calls.outcome = PhoneSim::CallOutcome::Busy;
        // okAtOnce is left alone here, so the dial gets its OK first and BUSY arrives later, while
        // the call is being followed. In the test before, BUSY was the answer to the dial itself.
        calls.busyAfterMs = 150;
        w->ChiamaNumero("0399999999");
        QCOMPARE(messages(), QStringList{"0399999999 [0399999999]\r\n\r\nBUSY"});
    }

    void busyLineOnTheSocket()
    {
        load();
        QVERIFY(connectPhone(Kind::Socket));
        PhoneSim::SimCalls &calls = PhoneSim::callsOf(link->phone);
        calls.okAtOnce = false;
        calls.outcome = PhoneSim::CallOutcome::Busy;
        calls.busyAfterMs = 40;
        w->ChiamaNumero("0123456789");
        // "BUSY" came back as the dial's own reply: followed, no message.
        QVERIFY(messages().isEmpty());
        // The dial counts as accepted, so the call is followed; the first poll finds no call and
        // ends it. That is why there is one poll and no more.
        QCOMPARE(sent().count("AT+clcc"), 1);
        QVERIFY(!Dialling);
    }

    void longDialReplyIsShownWithoutFollowing()
    {
        load();
        QVERIFY(connectPhone(Kind::Socket));
        // The same link as in busyLineOnTheSocket(), but a longer reply than BUSY. It is taken as
        // the end of the attempt: the text is shown and no poll goes out.
        PhoneSim::callsOf(link->phone).outcome = PhoneSim::CallOutcome::NoDialtone;
        w->ChiamaNumero("0123456789");
        QCOMPARE(messages(), QStringList{"0123456789 [0123456789]\r\n\r\nNO DIALTONE"});
        QVERIFY(!sent().contains("AT+clcc"));
        QVERIFY(!WaitWindow::IsShown());
        QVERIFY(!w->isMinimized());
    }

    void undialableNumberIsNotSent()
    {
        load();
        QVERIFY(connectPhone());
        // A semicolon ends the number in a dial command, and the phone would read the rest as a
        // further command, here a phonebook write. The number is refused before anything reaches
        // the link.
        w->ChiamaNumero("012;+CPBW=1");
        QCOMPARE(messages(), QStringList{"Invalid number"});
        QCOMPARE(prompts->shown.at(0).icon, Prompts::Icon::Critical);
        QVERIFY(sent().isEmpty());
        QVERIFY(!Dialling);
    }

    void nothingWhileDisconnected()
    {
        load();
        w->ChiamaNumero("0123456789");
        w->ShowCredito();
        QVERIFY(messages().isEmpty());
        QVERIFY(!WaitWindow::IsShown());
    }

    void callsTheSelectedRow()
    {
        load();
        QVERIFY(connectPhone());
        PhoneSim::SimCalls &calls = PhoneSim::callsOf(link->phone);
        // A call of 100 ms answered after 20 ms: the test is about which number is dialled, and
        // the button's trigger() returns only after the call is over.
        calls.callLastsMs = 100;
        calls.answerAfterMs = 20;
        link->phone.profile().setValue("pb.rc.1", "0123456789,129,X");
        link->phone.profile().setValue("pb.rc.2", "+393471234567,145,Y");
        w->ShowList(CallsReceived);
        w->List1->topLevelItem(1)->setSelected(true);
        w->List1->setCurrentItem(w->List1->topLevelItem(1));
        link->phone.clearReceived();
        w->toolbarButton(45)->trigger();
        QCOMPARE(sent().value(0), QStringLiteral("ATD +393471234567;"));
    }

    void creditQuery()
    {
        load();
        QVERIFY(connectPhone());
        PhoneSim::callsOf(link->phone).ussdAfterMs = 50;
        w->menuItem("mnuTCredito")->setVisible(true);
        w->menuItem("mnuTCredito")->trigger();
        // The credit query is a dial of the code *123# with a semicolon. The phone's answer comes
        // later as a +CUSD line, which the message shows unchanged, with its code and quotation
        // marks.
        QCOMPARE(sent(), QStringList{"ATD*123#;"});
        QCOMPARE(messages(), QStringList{"+CUSD: 0,\"Credito residuo: 5,00 EUR\",15"});
        QCOMPARE(prompts->shown.at(0).icon, Prompts::Icon::Information);
        QVERIFY(!WaitWindow::IsShown());
    }

    void creditQueryCancelled()
    {
        // Cancel clicked while the phone has not yet answered: no box, an
        // empty one least of all.
        load();
        QVERIFY(connectPhone());
        InstallWaitWindow();
        // The guard puts the silent display back even when a QVERIFY leaves the test early;
        // otherwise the following tests would open real wait windows.
        const auto silentAgain = qScopeGuard([] { WaitDisplay::install(nullptr); });
        PhoneSim::callsOf(link->phone).ussdAfterMs = 100;
        QObject watching;
        bool cancelGiven = false;
        // Arranged before the menu item is triggered, because trigger() returns only when the
        // query has ended. The mouse needs a window to click on, hence InstallWaitWindow() above.
        TestSupport::giveCancelWhenOffered(&watching, TestSupport::CancelBy::Mouse, [&] { cancelGiven = true; });
        w->menuItem("mnuTCredito")->setVisible(true);
        w->menuItem("mnuTCredito")->trigger();
        QVERIFY(cancelGiven);
        QCOMPARE(sent(), QStringList{"ATD*123#;"});
        QCOMPARE(messages(), QStringList());
        QVERIFY(!WaitWindow::IsShown());
    }

    // --- Clock ----------------------------------------------------------------

    void clockPageReadsOnEveryShowing()
    {
        load();
        QVERIFY(connectPhone());
        // The phone gives the year first: 05/01/09 is 9 January 2005, and the boxes show it as 09,
        // 01, 05.
        link->phone.profile().setValue("clock", "05/01/09,07:03:00");
        w->ShowDataOra();
        QCOMPARE(CurrentView, quint8(ViewDataOra));
        QCOMPARE(w->selectedKey(), QStringLiteral("ORA"));
        QCOMPARE(boxes(), (QStringList{"09", "01", "05", "07", "03"}));
        QVERIFY(w->frameOra->isVisible() && w->frameOra->isEnabled());
        QVERIFY(!w->List1->isVisible());
        // The set button is off while the boxes hold what the phone reported.
        // setsTheTypedDateAndTime() shows that changing them switches it on.
        QVERIFY(!w->pImpostaOra->isEnabled());
        QVERIFY(w->toolbarButton(4)->isVisible() && w->toolbarButton(4)->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w->txtGGcell);
        QCOMPARE(w->txtGGpc->text(), QDateTime::currentDateTime().toString("dd"));
        w->ShowDataOra();
        QCOMPARE(sent(), (QStringList{"AT+CCLK?", "AT+CCLK?"}));
    }

    void clockPageFollowsTheStatusTimer()
    {
        load();
        QVERIFY(connectPhone());
        link->phone.profile().setValue("clock", "05/01/09,07:03:00");
        w->ShowDataOra();
        // Every tick writes the computer's clock, whatever was there.
        for (QLineEdit *box : {w->txtGGpc, w->txtMMpc, w->txtAApc, w->txtHpc, w->txtMpc})
            box->setText("xx");
        w->Timer1_Timer();
        const QDateTime now = QDateTime::currentDateTime();
        QCOMPARE(w->txtAApc->text(), now.toString("yy"));
        QCOMPARE(w->txtMMpc->text(), now.toString("MM"));
        QVERIFY(w->frameOra->isEnabled());

        // The link goes: the next tick disables the panel, the reading stays.
        w->PortaChiudi();
        w->Timer1_Timer();
        QVERIFY(!Connected);
        QVERIFY(!w->frameOra->isEnabled());
        QCOMPARE(boxes(), (QStringList{"09", "01", "05", "07", "03"}));
        // Shown again: the held reading, greyed out, nothing sent.
        link->phone.clearReceived();
        w->ShowDataOra();
        QVERIFY(sent().isEmpty());
        QVERIFY(!w->frameOra->isEnabled());
        QCOMPARE(boxes(), (QStringList{"09", "01", "05", "07", "03"}));
        QVERIFY(w->toolbarButton(4)->isEnabled());
    }

    void clockPageWhileDisconnected()
    {
        load();
        w->ShowDataOra();
        QVERIFY(!w->frameOra->isEnabled());
        QCOMPARE(boxes(), (QStringList{"", "", "", "", ""}));
        // Button 4 goes by whether a reading is held and not by the link. Nothing has been read
        // here, so it is off; once ClockLoaded is set below it is on, still without a phone.
        QVERIFY(!w->toolbarButton(4)->isEnabled());
        // The held date has the day first, unlike the phone's own form. The time may be padded
        // with blanks after the minutes, since the page has boxes for hours and minutes only.
        PhoneDate = "09/01/05";
        PhoneTime = "07:03   ";
        ClockLoaded = true;
        w->ShowDataOra();
        QVERIFY(!w->frameOra->isEnabled());
        QCOMPARE(boxes(), (QStringList{"09", "01", "05", "07", "03"}));
        QVERIFY(w->toolbarButton(4)->isEnabled());
    }

    void setsTheTypedDateAndTime()
    {
        load();
        QVERIFY(connectPhone());
        link->phone.profile().setValue("clock", "05/01/09,07:03:00");
        w->ShowDataOra();
        link->phone.clearReceived();
        setBoxes({"31", "12", "03", "23", "59"});
        QVERIFY(w->pImpostaOra->isEnabled());
        w->pImpostaOra->click();
        // The seconds go out as 00, as the page has no box for them. The write is followed by two
        // readings, so the boxes checked below show what the phone took, not just what was typed.
        QCOMPARE(sent(), (QStringList{"AT+CCLK=\"03/12/31,23:59:00\"", "AT+CCLK?", "AT+CCLK?"}));
        QCOMPARE(sounds->heard, QStringList{"ok.wav"});
        QVERIFY(messages().isEmpty());
        QCOMPARE(boxes(), (QStringList{"31", "12", "03", "23", "59"}));
        QCOMPARE(PhoneSim::clockOf(link->phone).now().date(), QDate(2003, 12, 31));
        // One digit is sent with two.
        link->phone.clearReceived();
        setBoxes({"7", "3", "05", "8", "4"});
        w->pImpostaOra_Click();
        QCOMPARE(sent().value(0), QStringLiteral("AT+CCLK=\"05/03/07,08:04:00\""));
    }

    void invalidFieldsAreRefused_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("busy");
        QTest::newRow("month 13") << QStringList{"01", "13", "05", "10", "00"} << false;
        QTest::newRow("hour 24") << QStringList{"01", "12", "05", "24", "00"} << false;
        QTest::newRow("day 0") << QStringList{"00", "12", "05", "10", "00"} << false;
        QTest::newRow("empty minute") << QStringList{"01", "12", "05", "10", ""} << false;
        QTest::newRow("letters") << QStringList{"ab", "12", "05", "10", "00"} << false;
        // The fields of this row are valid. It is refused because LinkIdle is false, and the user
        // sees the same message as for a bad date.
        QTest::newRow("link busy") << QStringList{"01", "12", "05", "10", "00"} << true;
    }
    void invalidFieldsAreRefused()
    {
        QFETCH(QStringList, values);
        QFETCH(bool, busy);
        load();
        QVERIFY(connectPhone());
        w->ShowDataOra();
        link->phone.clearReceived();
        setBoxes(values);
        LinkIdle = !busy;
        w->pImpostaOra_Click();
        LinkIdle = true;
        QCOMPARE(messages(), QStringList{"Invalid date/time."});
        QCOMPARE(prompts->shown.at(0).title, QStringLiteral("Error"));
        QVERIFY(sent().isEmpty());
        QCOMPARE(boxes(), values); // not shown again
    }

    void refusedDateIsReadAgain()
    {
        load();
        QVERIFY(connectPhone());
        link->phone.profile().setValue("clock", "05/01/09,07:03:00");
        w->ShowDataOra();
        link->phone.clearReceived();
        // 31 February passes the check of the single fields, as 31 is a possible day and 02 a
        // possible month, so the command goes out and the phone refuses it. The page is then read
        // again and the typed values are replaced, whereas a field refused by the program stays in
        // its box.
        setBoxes({"31", "02", "05", "10", "41"});
        w->pImpostaOra_Click();
        QCOMPARE(sent().value(0), QStringLiteral("AT+CCLK=\"05/02/31,10:41:00\""));
        QCOMPARE(messages(), QStringList{"Unable to set date and time."});
        QVERIFY(sounds->heard.isEmpty());
        QCOMPARE(boxes(), (QStringList{"09", "01", "05", "07", "03"}));
    }

    void copiesTheComputerClockToThePhone()
    {
        load();
        QVERIFY(connectPhone());
        w->ShowDataOra();
        link->phone.clearReceived();
        // Fixed values are written over the computer's row, so the command can be compared
        // exactly. It also shows that the copy takes what the boxes hold and does not ask the
        // system clock again.
        w->txtGGpc->setText("09");
        w->txtMMpc->setText("01");
        w->txtAApc->setText("05");
        w->txtHpc->setText("10");
        w->txtMpc->setText("41");
        w->pSincrOra[0]->click();
        QCOMPARE(sent().value(0), QStringLiteral("AT+CCLK=\"05/01/09,10:41:00\""));
        QCOMPARE(sounds->heard, QStringList{"ok.wav"});
        QCOMPARE(w->txtMcell->text(), QStringLiteral("41"));

        // Refused: the message, and the phone's row stays as it was.
        link->phone.script("AT+CCLK=", "\r\nERROR\r\n", 1, PhoneSim::Phone::Match::Prefix);
        // A marker in the phone's row: if the refused copy read the phone again or copied the
        // boxes, the 22 would be gone.
        w->txtGGcell->setText("22");
        w->pSincrOra_Click(0);
        QCOMPARE(messages(), QStringList{"Unable to set date and time."});
        QCOMPARE(w->txtGGcell->text(), QStringLiteral("22"));

        // Nothing while another exchange runs.
        link->phone.clearReceived();
        LinkIdle = false;
        w->pSincrOra_Click(0);
        LinkIdle = true;
        QVERIFY(sent().isEmpty());
    }

    void copiesThePhoneClockToTheComputer()
    {
        ClockRecorder clock;
        load();
        // No phone is connected. The copy to the computer needs nothing but the boxes, and takes
        // 05 as the year 2005 and the seconds as 0.
        setBoxes({"09", "01", "05", "07", "03"});
        w->pSincrOra[1]->click();
        QCOMPARE(clock.set, QList<QDateTime>{QDateTime(QDate(2005, 1, 9), QTime(7, 3))});
        // 31 February makes no valid date, so the clock is not asked to change and no message
        // appears; the count stays at the one call from before.
        setBoxes({"31", "02", "05", "07", "03"});
        w->pSincrOra_Click(1);
        QCOMPARE(clock.set.size(), 1);
        QVERIFY(messages().isEmpty());
    }

    // The copy to the computer through the program that sets the clock
    // (timedatectl, here a stand-in first on the path): its answer is
    // waited for, and a failure is told with its reason.
    void computerClockSetOrRefused_data()
    {
        QTest::addColumn<QString>("script");  // the stand-in's body; empty: no program at all
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<QString>("message"); // empty: none
        const QString head = Txt(932) + QStringLiteral("\r\n");
        QTest::newRow("set") << "exit 0" << 5000 << QString();
        QTest::newRow("time synchronisation on")
            << "echo 'Failed to set time: Automatic time synchronization is enabled' >&2; exit 1" << 5000
            << head + QStringLiteral("Failed to set time: Automatic time synchronization is enabled");
        // When the program fails and writes nothing, its exit code 3 goes into the message instead
        // of a reason.
        QTest::newRow("refused without a word") << "exit 3" << 5000 << head + Txt(935).arg(3);
        QTest::newRow("no program") << QString() << 5000 << head + Txt(933);
        QTest::newRow("no answer") << "exec sleep 20" << 300 << head + Txt(934);
    }

    void computerClockSetOrRefused()
    {
        QFETCH(QString, script);
        QFETCH(int, waitMs);
        QFETCH(QString, message);
        QTemporaryDir bin;
        const QString argsFile = bin.filePath(QStringLiteral("args"));
        if (!script.isEmpty()) {
            QFile program(bin.filePath(QStringLiteral("timedatectl")));
            QVERIFY(program.open(QIODevice::WriteOnly));
            program.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n%2\n").arg(argsFile, script).toUtf8());
            program.close();
            program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", script.isEmpty() ? bin.path().toUtf8() : bin.path().toUtf8() + ':' + path);
        const auto restore = qScopeGuard([path] { qputenv("PATH", path); });
        SystemClock::TimedatectlSetter clock;
        clock.waitMs = waitMs;
        SystemClock::install(&clock);
        // Guards run in reverse order of their making: the setter is taken out first, then the
        // path is restored, and `clock` is destroyed after this guard. The program is so left
        // without a pointer to a dead local.
        const auto uninstall = qScopeGuard([] { SystemClock::install(nullptr); });
        load();
        setBoxes({"09", "01", "05", "07", "03"});

        QTest::mouseClick(w->pSincrOra[1], Qt::LeftButton);

        QCOMPARE(messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
            QCOMPARE(prompts->shown.last().title, Txt(26));
        }
        if (!script.isEmpty()) {
            QFile args(argsFile);
            QVERIFY(args.open(QIODevice::ReadOnly));
            // Two lines mean two arguments: date and time are passed together as one, with the
            // blank between them.
            QCOMPARE(args.readAll(), QByteArray("set-time\n2005-01-09 07:03:00\n"));
        }
        QVERIFY(w->pSincrOra[1]->isEnabled());
    }

    void focusMovesOnAfterTwoCharacters()
    {
        load();
        QVERIFY(connectPhone());
        w->ShowDataOra();
        // The focus and the selection of the text arrive through the event loop, so both are
        // waited for. Typing before the text is selected would add to the old day and not replace
        // it.
        QTRY_COMPARE(QApplication::focusWidget(), w->txtGGcell);
        QTRY_VERIFY(w->txtGGcell->hasSelectedText());
        QTest::keyClick(w->txtGGcell, Qt::Key_5);
        QCOMPARE(QApplication::focusWidget(), w->txtGGcell);
        QCOMPARE(w->txtGGcell->text(), QStringLiteral("5"));
        // The 0 is typed in front of the 5. The focus moves on because the box now holds two
        // characters, wherever the cursor stands.
        QTest::keyClick(w->txtGGcell, Qt::Key_Home);
        QTest::keyClick(w->txtGGcell, Qt::Key_0);
        QCOMPARE(QApplication::focusWidget(), w->txtMMcell);
        // The box taking the focus has its text selected: typing replaces it.
        QTRY_VERIFY(w->txtMMcell->hasSelectedText());
        QTest::keyClicks(w->txtMMcell, "02");
        QCOMPARE(w->txtMMcell->text(), QStringLiteral("02"));
        QCOMPARE(QApplication::focusWidget(), w->txtAAcell);
        w->txtMcell->setFocus();
        // The box is emptied so that "30" makes exactly two characters. The minute is the last box
        // of the chain, and the focus goes from it to the set button.
        w->txtMcell->clear();
        QTest::keyClicks(w->txtMcell, "30");
        QCOMPARE(QApplication::focusWidget(), w->pImpostaOra);
    }

    // --- Network selection ------------------------------------------------------

    void selectionPanelListsBothLists()
    {
        load();
        QVERIFY(connectPhone());
        PhoneSim::SimNetworks &networks = PhoneSim::networksOf(link->phone);
        // The first number is the state of a network: 1 available, 2 current, 3 forbidden, 0
        // unknown. Five entries go in and three rows come out, as the unknown one and the second
        // 22210 are dropped. State 1 has picture 49, state 2 picture 50 and state 3 picture 52.
        networks.networks = {{2, "22201", "I TIM"}, {1, "22210", "I VODAFONE"}, {3, "22288", "I WIND"}, {0, "22299", "I 3"},
                             {1, "22210", "I VODAFONE"}};
        networks.preferred = {{1, "26201"}, {2, "20810"}};
        w->ShowSelRete(1);
        QCOMPARE(sent(), (QStringList{"AT+COPN", "AT^SPLR=?", "AT^SPLR=1,20", "AT+COPS=?"}));
        QCOMPARE(CurrentView, quint8(ViewSelRete));
        QVERIFY(w->frameReti->isVisible());
        QVERIFY(!w->SignalBox->isVisible());
        QCOMPARE(w->frameReti->title(), QStringLiteral("Selezione Rete"));
        QCOMPARE(w->labRetiDisp->text(), QStringLiteral("Reti disponibili:"));

        QTreeWidget *found = w->ListaRetiDisp;
        QCOMPARE(column(found, 0), (QStringList{"I TIM", "I VODAFONE", "I WIND"}));
        QCOMPARE(column(found, 1), (QStringList{"22201", "22210", "22288"}));
        QVERIFY(hasStatusImage(found->topLevelItem(0), 50));
        QVERIFY(hasStatusImage(found->topLevelItem(1), 49));
        QVERIFY(hasStatusImage(found->topLevelItem(2), 52));
        QCOMPARE(found->topLevelItem(1)->data(0, frmMain::RowKeyRole).toString(), QStringLiteral("k22210"));

        QTreeWidget *pref = w->ListaRetiPref;
        QCOMPARE(pref->headerItem()->text(0), QStringLiteral("#"));
        // A row for each of the 20 positions asked for, whether filled or not, so that a position
        // can be chosen to be written. Row index and position differ by one: index 2 shows " 3",
        // padded to two characters.
        QCOMPARE(pref->topLevelItemCount(), 20);
        QCOMPARE(pref->topLevelItem(2)->text(0), QStringLiteral(" 3"));
        QCOMPARE(pref->topLevelItem(0)->text(1), QStringLiteral("T-Mobile D"));
        QCOMPARE(pref->topLevelItem(0)->text(2), QStringLiteral("26201"));
        QVERIFY(hasImage(pref->topLevelItem(0), 79));
        QVERIFY(hasImage(pref->topLevelItem(1), 79));
        for (int i = 2; i < 20; ++i) {
            QCOMPARE(pref->topLevelItem(i)->text(1), QStringLiteral("<vuoto>"));
            QVERIFY(pref->topLevelItem(i)->text(2).isEmpty());
            QVERIFY(hasImage(pref->topLevelItem(i), 78));
        }
        // Shown again: the lists are read again, the operator table is not.
        link->phone.clearReceived();
        w->ShowSelRete(1);
        QCOMPARE(sent(), (QStringList{"AT^SPLR=?", "AT^SPLR=1,20", "AT+COPS=?"}));

        w->ShowSelRete(0);
        QCOMPARE(CurrentView, quint8(ViewRete));
        QVERIFY(!w->frameReti->isVisible());
    }

    void loadsTheOperatorCacheAtStartWhenAsked_data()
    {
        QTest::addColumn<int>("option");
        QTest::newRow("on") << 1;
        QTest::newRow("off") << 0;
    }
    void loadsTheOperatorCacheAtStartWhenAsked()
    {
        QFETCH(int, option);
        // The cache file and the option must be there before load(), because the file is read
        // while the window loads.
        QFile file(QDir(AppPaths::programFolder()).filePath("reti.op"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("22201,I TIM\r\n");
        file.close();
        AppSettings.AutoLoadOPsList = quint8(option);
        load();
        QCOMPARE(OperatorNamesLoaded, option != 0);
        // A code without a known name is given back as it is, so the caller has something to show
        // in either case.
        QCOMPARE(Modulo1::OperatorNameOf("22201"), option != 0 ? QStringLiteral("I TIM") : QStringLiteral("22201"));
    }

    void panelNeedsThePhone()
    {
        load();
        w->ShowSelRete(1);
        QCOMPARE(CurrentView, quint8(ViewRete));
        QVERIFY(!w->frameReti->isVisible());
    }

    void deletingAPreferredPosition()
    {
        load();
        QVERIFY(connectPhone());
        PhoneSim::SimNetworks &networks = PhoneSim::networksOf(link->phone);
        // Position 5 in the phone is the row with index 4 in the list. OperatorNamesLoaded is set
        // below so that the table of names is not read from the phone.
        networks.preferred = {{5, "26201"}};
        OperatorNamesLoaded = true;
        w->ShowSelRete(1);
        link->phone.clearReceived();
        QTreeWidget *pref = w->ListaRetiPref;

        // Without a selected row nothing is sent.
        pref->clearSelection();
        pref->setCurrentItem(nullptr);
        // 46 is the key code the handler takes for Delete; the real key press further down ends in
        // the same command.
        w->ListaRetiPref_KeyUp(46);
        QVERIFY(sent().isEmpty());

        pref->setCurrentItem(pref->topLevelItem(4));
        // AT^SPLW with a position and no network code empties that position. Refused here and
        // unanswered below, it leaves the row alone: the row is cleared only after the phone has
        // said OK.
        link->phone.script("AT^SPLW=5", "\r\nERROR\r\n");
        w->ListaRetiPref_KeyUp(46);
        QCOMPARE(messages(), QStringList{"Error"});
        QCOMPARE(pref->topLevelItem(4)->text(2), QStringLiteral("26201"));

        link->phone.setSilent(true);
        w->ListaRetiPref_KeyUp(46);
        QCOMPARE(messages().size(), 2);
        QCOMPARE(pref->topLevelItem(4)->text(2), QStringLiteral("26201"));
        link->phone.setSilent(false);

        QTest::keyClick(pref, Qt::Key_Delete);
        // After the unanswered one, the line is probed before the next (Esc
        // first, for a prompt that may be open; the S10 probe beside it when
        // the Esc's refusal came after the probe's write, and so may be its
        // refusal).
        QStringList wire = sent();
        // removeIf() returns how many lines it took out. The S10 probe may or may not have been
        // needed, so one at most is allowed, and the rest of the sequence can be compared exactly.
        QVERIFY(wire.removeIf([](const QString &line) { return line.startsWith(u"ATS10="); }) <= 1);
        QCOMPARE(wire, (QStringList{"AT^SPLW=5", "AT^SPLW=5", "\x1b", "ATS7=100S7?", "AT^SPLW=5"}));
        QCOMPARE(pref->topLevelItem(4)->text(1), QStringLiteral("<vuoto>"));
        QVERIFY(pref->topLevelItem(4)->text(2).isEmpty());
        QVERIFY(hasImage(pref->topLevelItem(4), 78));
        QVERIFY(!networks.preferred.contains(5));
        QCOMPARE(messages().size(), 2);
    }

    void pickerWritesThePosition()
    {
        load();
        QVERIFY(connectPhone());
        OperatorNames = {OperatorEntry::of(u"22210", "I VODAFONE"), OperatorEntry::of(u"26201", "T-Mobile D")};
        OperatorNamesLoaded = true;
        w->ShowSelRete(1);
        link->phone.clearReceived();
        // The picker writes to the position of the row that is current in the main window: index 6
        // is position 7 in the command and in the phone, but at(6) in PreferredOperators.
        w->ListaRetiPref->setCurrentItem(w->ListaRetiPref->topLevelItem(6));

        // A local with the window as its parent is fine because it is destroyed when the test
        // returns, before cleanup() deletes the window. The other order would delete it twice.
        frmSelRete picker(w);
        QCOMPARE(picker.windowTitle(), QStringLiteral("Lista reti"));
        QCOMPARE(picker.pOK->text(), QStringLiteral("&Seleziona"));
        QCOMPARE(column(picker.ListaReti, 0), (QStringList{"I VODAFONE", "T-Mobile D"}));
        picker.show();
        picker.ListaReti->setCurrentItem(picker.ListaReti->topLevelItem(1));

        link->phone.script("AT^SPLW=7,26201", "\r\nERROR\r\n");
        picker.pOK_Click();
        QCOMPARE(messages(), QStringList{"Error"});
        // After a refusal the picker stays open with its choice, so pressing OK again sends the
        // same command; the scripted error was good for one.
        QVERIFY(picker.isVisible());
        QCOMPARE(w->ListaRetiPref->topLevelItem(6)->text(1), QStringLiteral("<vuoto>"));

        picker.pOK->click();
        QCOMPARE(sent(), (QStringList{"AT^SPLW=7,26201", "AT^SPLW=7,26201"}));
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(w->ListaRetiPref->topLevelItem(6)->text(1), QStringLiteral("T-Mobile D"));
        QCOMPARE(w->ListaRetiPref->topLevelItem(6)->text(2), QStringLiteral("26201"));
        QVERIFY(hasImage(w->ListaRetiPref->topLevelItem(6), 79));
        QCOMPARE(PreferredOperators.at(6).Codice, QStringLiteral("26201"));
        QCOMPARE(PhoneSim::networksOf(link->phone).preferred.value(7), QByteArray("26201"));
    }

    void pickerRefusesABadCodeFromTheCacheFile()
    {
        load();
        QVERIFY(connectPhone());
        // The code holds characters other than digits. It is checked before the command is put
        // together, so the user sees "Error" and the phone hears nothing.
        OperatorNames = {OperatorEntry::of(u"2;AT+", "Bad")};
        OperatorNamesLoaded = true;
        w->ShowSelRete(1);
        link->phone.clearReceived();
        w->ListaRetiPref->setCurrentItem(w->ListaRetiPref->topLevelItem(0));
        frmSelRete picker(w);
        picker.ListaReti->setCurrentItem(picker.ListaReti->topLevelItem(0));
        picker.pOK_Click();
        QVERIFY(sent().isEmpty());
        QCOMPARE(messages(), QStringList{"Error"});
    }

    void pickerSortsInTurns()
    {
        load();
        OperatorNames = {OperatorEntry::of(u"22210", "B"), OperatorEntry::of(u"26201", "A"), OperatorEntry::of(u"20801", "C")};
        OperatorNamesLoaded = true;
        frmSelRete picker(w);
        QCOMPARE(column(picker.ListaReti, 0), (QStringList{"B", "A", "C"}));
        // Columns are counted from 1 here: 1 is the name, 2 the code. The direction turns with
        // each click whichever column it is on: names upwards, then codes downwards, then codes
        // upwards. The header counts from 0, so its section 1 is the same as column 2.
        picker.ListaReti_ColumnClick(1);
        QCOMPARE(column(picker.ListaReti, 0), (QStringList{"A", "B", "C"}));
        picker.ListaReti_ColumnClick(2);
        QCOMPARE(column(picker.ListaReti, 1), (QStringList{"26201", "22210", "20801"}));
        picker.ListaReti->header()->sectionClicked(1);
        QCOMPARE(column(picker.ListaReti, 1), (QStringList{"20801", "22210", "26201"}));
    }

    void choiceDuringTheRefreshIsSentAfterIt()
    {
        load();
        QVERIFY(connectPhone());
        PhoneSim::SimNetworks &networks = PhoneSim::networksOf(link->phone);
        networks.networks = {{2, "22201", "I TIM"}, {1, "22210", "I VODAFONE"}};
        OperatorNamesLoaded = true;
        w->ShowSelRete(1);
        w->ListaRetiDisp->setCurrentItem(w->ListaRetiDisp->topLevelItem(1));
        link->phone.clearReceived();
        bool clicked = false;
        // The double click is queued in the middle of the refresh, and `clicked` keeps it to one.
        // The choice is held in PendingOperator until the refresh has asked for everything
        // including AT+CSQ; sent at once, it would fall between commands that are still waiting
        // for their answers.
        QObject::connect(&link->phone, &PhoneSim::Phone::lineReceived, w, [&](const QByteArray &line) {
            if (line == "AT+CREG?" && !clicked) {
                clicked = true;
                QTimer::singleShot(0, w, [this] { w->ListaRetiDisp_DblClick(); });
            }
        });
        w->AggiornaRete();
        QVERIFY(clicked);
        const QStringList lines = sent();
        QCOMPARE(lines.count("AT+COPS=1,2,22210"), 1);
        QCOMPARE(lines.last(), QStringLiteral("AT+COPS=1,2,22210"));
        QVERIFY(lines.indexOf("AT+CSQ") < lines.indexOf("AT+COPS=1,2,22210"));
        QVERIFY(w->PendingOperator.isEmpty());
        QVERIFY(!w->NetworkRefreshing);
        QCOMPARE(networks.registered, QByteArray("22210"));

        // Outside a refresh the choice goes out at once.
        link->phone.clearReceived();
        w->ListaRetiDisp->setCurrentItem(w->ListaRetiDisp->topLevelItem(0));
        // Return does the same as a double click on the row.
        QTest::keyClick(w->ListaRetiDisp, Qt::Key_Return);
        QCOMPARE(sent(), QStringList{"AT+COPS=1,2,22201"});
    }

    void refreshWritesTheNetworkRows()
    {
        load();
        QVERIFY(connectPhone());
        OperatorNames = {OperatorEntry::of(u"22201", "I TIM")};
        OperatorNamesLoaded = true;
        PhoneInfo.Imsi = "222015501234567";
        // The network page's seven rows, as its page leaves them.
        w->List1->clear();
        w->List1->setColumnCount(2);
        // The "old" texts show which rows the refresh writes. The third keeps its text, the other
        // six are replaced.
        for (int i = 1; i <= 7; ++i)
            new QTreeWidgetItem(w->List1, {QString::number(i), "old"});
        CurrentView = ViewRete;
        w->toolbarButton(44)->setVisible(true);
        w->toolbarButton(44)->setEnabled(false);
        w->AggiornaRete();
        QCOMPARE(sent(), (QStringList{"AT+CREG=2", "AT+CREG?", "AT+COPS=3,2", "AT+COPS?", "AT+CSQ"}));
        QCOMPARE(column(w->List1, 1),
                 (QStringList{PhoneInfo.RegStateText + " \"I TIM\"", "I TIM", "old", "1A2B", "3C4D", "-83 dBm", PhoneInfo.BitErrorRate}));
        QVERIFY(hasStatusImage(w->List1->topLevelItem(0), 49 + PhoneInfo.RegState));
        QVERIFY(hasStatusImage(w->List1->topLevelItem(5), 55 + 3));
        // The number of the picture is kept beside the icon, so it can be read back without
        // comparing pixels: 55 + 3 = 58 for this signal level.
        QCOMPARE(w->List1->topLevelItem(5)->data(0, StatusPictures::PictureRole).toInt(), 58);
        // The reading joined the signal history.
        QCOMPARE(w->SignalHistory.SampleCount(), qint16(1));
        QCOMPARE(w->SignalHistory.Sample(0), qint16(-83));
        QVERIFY(w->sbarPanel(5)->text().isEmpty());
        QVERIFY(w->toolbarButton(44)->isEnabled());
    }

    void networkNodeShowsThePageRefreshedAndTheGraph()
    {
        load();
        QVERIFY(connectPhone());
        PhoneInfo.Imsi = "222015501234567";
        w->Espandi("RETE");
        w->D25Tree_NodeClick(w->nodeOf("RETE"));
        // The page reads the status and the operator table, the refresh
        // the status again.
        const QStringList status{"AT+CREG=2", "AT+CREG?", "AT+COPS=3,2", "AT+COPS?", "AT+CSQ"};
        // Five status commands, the operator table, and the same five again: eleven lines. The
        // table is read once, as OperatorNamesLoaded was false when the page opened.
        QCOMPARE(sent(), status + QStringList{"AT+COPN"} + status);
        QCOMPARE(CurrentView, quint8(ViewRete));
        QCOMPARE(w->List1->topLevelItemCount(), 7);
        QCOMPARE(w->List1->topLevelItem(0)->text(1), PhoneInfo.RegStateText + " \"I TIM\"");
        QCOMPARE(w->List1->topLevelItem(1)->text(1), QStringLiteral("I TIM"));
        QCOMPARE(w->List1->topLevelItem(5)->text(1), QStringLiteral("-83 dBm"));
        // Only the refresh adds to the history, and it draws it.
        QCOMPARE(w->SignalHistory.SampleCount(), qint16(1));
        QCOMPARE(w->SignalHistory.Sample(0), qint16(-83));
        QVERIFY(w->SignalBox->isVisible());
        QVERIFY(w->sbarPanel(5)->text().isEmpty());

        // The selection button opens the panel in the graph's place and
        // closes it again.
        QAction *select = w->toolbarButton(44);
        QVERIFY(select->isVisible() && select->isEnabled());
        select->trigger();
        QVERIFY(select->isChecked());
        QCOMPARE(CurrentView, quint8(ViewSelRete));
        QVERIFY(w->frameReti->isVisible());
        QVERIFY(!w->SignalBox->isVisible());
        QCOMPARE(w->ListaRetiPref->topLevelItemCount(), 20);

        // A refresh while the panel shows writes the rows but leaves the
        // history and the button alone.
        link->phone.profile().setValue("signal", "5,99");
        w->AggiornaRete();
        QCOMPARE(w->List1->topLevelItem(5)->text(1), QStringLiteral("-103 dBm"));
        QCOMPARE(w->SignalHistory.SampleCount(), qint16(1));
        QVERIFY(!w->SignalBox->isVisible());

        select->trigger();
        QVERIFY(!select->isChecked());
        QCOMPARE(CurrentView, quint8(ViewRete));
        QVERIFY(!w->frameReti->isVisible());
        QVERIFY(w->SignalBox->isVisible());
        // No signal: nothing recorded.
        link->phone.profile().setValue("signal", "99,99");
        w->AggiornaRete();
        QCOMPARE(w->SignalHistory.SampleCount(), qint16(1));
        link->phone.profile().setValue("signal", "5,99");
        w->AggiornaRete();
        // The same signal of 5 that was left out while the panel was open is recorded now that the
        // network page itself is showing.
        QCOMPARE(w->SignalHistory.SampleCount(), qint16(2));
        QCOMPARE(w->SignalHistory.Sample(1), qint16(-103));
    }

    void lostLinkClosesTheSelectionPanel()
    {
        load();
        QVERIFY(connectPhone());
        OperatorNamesLoaded = true;
        w->Espandi("RETE");
        w->D25Tree_NodeClick(w->nodeOf("RETE"));
        QAction *select = w->toolbarButton(44);
        select->trigger();
        QCOMPARE(CurrentView, quint8(ViewSelRete));

        w->PortaChiudi();
        // Closing the port leaves the panel to the next status tick, called here by hand. The tick
        // takes the view back to the network page, with the button released, the graph visible and
        // the seven rows still there.
        w->Timer1_Timer();
        QCOMPARE(CurrentView, quint8(ViewRete));
        QVERIFY(!w->frameReti->isVisible());
        QVERIFY(!select->isChecked());
        QVERIFY(w->SignalBox->isVisible());
        QCOMPARE(w->List1->topLevelItemCount(), 7);
    }

    // --- Screenshots ----------------------------------------------------------

    void screenshots_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << int(StringTable::English);
        QTest::newRow("fr") << int(StringTable::French);
    }
    void screenshots()
    {
        QFETCH(int, language);
        load(11, language);
        QVERIFY(connectPhone());
        link->phone.profile().setValue("clock", "05/01/09,07:03:00");
        link->phone.profile().setValue("pb.mc.1", "+393471234567,145,X");
        link->phone.profile().setValue("pb.mc.2", "0612345678,129,Y");
        link->phone.profile().setValue("pb.mc.3", "0399999999,129,Z");
        PbCapacity[0] = 250;
        Phonebooks[0][1] = {"001", "Anna Rossi", "+393471234567", false, 0};
        Phonebooks[0][2] = {"002", QString::fromUtf8("C\u00e9line!"), "0612345678", false, 0};
        PhoneSim::networksOf(link->phone).networks = {{2, "22201", "I TIM", {}}, {1, "22210", "I VODAFONE", {}}, {3, "22288", "I WIND", {}}};
        // Beside the program folder, which the next test empties.
        const QString folder = QDir(AppPaths::programFolder()).filePath("../screenshots");
        QDir().mkpath(folder);
        const QString suffix = language == StringTable::English ? "en" : "fr";
        // Pending events are handled first, so that the page is laid out before it is grabbed.
        // QVERIFY returns only from the lambda: a picture that cannot be saved is recorded as a
        // failure and the next ones are still taken.
        auto shoot = [&](const QString &name) {
            QApplication::processEvents();
            QVERIFY(w->grab().save(QDir(folder).filePath(name + "-" + suffix + ".png")));
        };
        w->ShowList(CallsMissed);
        shoot("call-list");
        w->ShowListFolder();
        shoot("call-folder");
        w->ShowDataOra();
        shoot("clock");
        // The network page with a few readings in its graph, then the panel.
        for (int i = 0; i < 40; ++i)
            w->SignalHistory.Add(qint16(-90 + (i * 7) % 15));
        w->Espandi("RETE");
        w->D25Tree_NodeClick(w->nodeOf("RETE"));
        shoot("network-page");
        w->toolbarButton(44)->trigger();
        shoot("networks");
        frmSelRete picker(w);
        picker.show();
        QApplication::processEvents();
        QVERIFY(picker.grab().save(QDir(folder).filePath("picker-" + suffix + ".png")));
    }
};

// Supplies main() with the application object the widgets need and runs the private slots as
// tests. The class is declared in a .cpp file, so the code moc makes for its Q_OBJECT has to be
// included below it.
QTEST_MAIN(tst_frm_main_calls)
#include "tst_frm_main_calls.moc"
