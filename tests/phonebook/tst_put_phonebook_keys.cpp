// Esc and Space in the wait window of "Put Phonebook"'s complete overwrite,
// given as a user gives them the moment its Cancel shows: to the window
// that has the keyboard, on a virtual screen with a window manager
// (tests/support/virtual_screen.h), where the keyboard moves to a new
// window only once the window system says so, not at once as offscreen.
// The wait window takes the key from its first moment: nothing is written
// after it, every time, and the one message says the user cancelled it.
// And the wait window, once shown, has the keyboard, on its Cancel.
// The pointer rests on the main window's tree, away from the dialog and
// the wait window, as where the window manager gives the keyboard to the
// window under the pointer, a window the program does not activate never
// gets it. Against the simulated S45, which answers 100 ms late on its own
// clock; skipped, with the reason, where no X server can be started.

#include "link_fixture.h"
#include "main_window_events.h"
#include "user_clicks.h"
#include "virtual_screen.h"
#include "window_on_phone.h"
#include "window_shots.h"

#include "addressbook/address_book.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/frm_invia_rub.h"
#include "phonesim/phonebook_commands.h"
#include "platform/user_prompts.h"
#include "shell/toolbar_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <QPointer>

#include <functional>

namespace {

constexpr quint8 S45 = 5;
constexpr int LateMs = 100;
constexpr int Entries = 10;
// How often the key is given, each time in a new overwrite.
constexpr int Runs = 10;

// A write of an entry or a delete of a location.
bool isWrite(const QByteArray &line)
{
    return line.startsWith("AT+CPBW=");
}

// The pointer itself moved to `global` (xdotool), as the user moves it.
void movePointerTo(QPoint global)
{
    // (Not "--sync", which waits for a move that never comes when the
    // pointer is there already.)
    QProcess pointer;
    pointer.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
    QVERIFY(pointer.waitForStarted());
    QVERIFY(pointer.waitForFinished(30000));
    QCOMPARE(pointer.exitCode(), 0);
    QTRY_COMPARE(QCursor::pos(), global);
}

// Runs `act` once, right after the first wait window with Cancel shows
// (after the events of its showing, before any other).
class WhenCancelShows : public QObject
{
public:
    explicit WhenCancelShows(std::function<void(frmWait *)> act) : act(std::move(act))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool done = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!done && event->type() == QEvent::Show) {
            if (auto *wait = qobject_cast<frmWait *>(watched); wait && wait->pAnnulla->isVisibleTo(wait)) {
                done = true;
                QTimer::singleShot(0, this, [this, wait = QPointer<frmWait>(wait)] {
                    if (wait)
                        act(wait);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(frmWait *)> act;
};

} // namespace

class tst_put_phonebook_keys : public QObject, private TestSupport::MainWindowOnPhone
{
    Q_OBJECT

private:
    PhoneSim::SimPhonebookMemory &sim() { return PhoneSim::phonebooksOf(link->phone).memory("SM"); }

    // The S45's main window on the simulated phone over the serial link,
    // connected and idle, its SIM of ten locations.
    void connectTheS45()
    {
        w = TestSupport::showMainWindow(S45);
        link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        QVERIFY(link->open());
        Connected = true;
        LinkIdle = true;
        PollAllowed = false;
        sim().capacity = Entries;
    }

    // The S45's main window on the simulated phone, its SIM of ten
    // locations empty; the program's SIM phonebook holds ten entries, as a
    // file gives them, every memory and the address book taken as read.
    // The merged page shows them, with Put Phonebook on.
    void showTheSimToPut()
    {
        connectTheS45();
        if (QTest::currentTestFailed())
            return;
        for (int m = 0; m < PbMemoryCount; ++m)
            PbLoaded[m] = true;
        AddressBookLoaded = true;
        for (int n = 1; n <= Entries; ++n)
            Phonebooks[MemorySim][n] = {QString::number(n), QStringLiteral("New %1").arg(n), QStringLiteral("+39333%1").arg(n), false, 0};
        TestSupport::clickNode(w, QStringLiteral("RUB"));
        QVERIFY(w->toolbarButton(ToolbarKey::pInviaRub)->isEnabled());
        movePointerTo(w->D25Tree->viewport()->mapToGlobal(QPoint(10, 10)));
        link->phone.clearReceived();
    }

    // "Complete overwrite" of the SIM from the send dialog, each click given
    // to the dialog's window; the phone answers late from the OK on.
    void putTheSim()
    {
        bool ticked = false;
        TestSupport::whenModal<frmInviaRub>(this, [this, &ticked](frmInviaRub *dialog) {
            TestSupport::clickThroughWindow(dialog->Check1[0], Qt::LeftButton, {}, TestSupport::indicatorOf(dialog->Check1[0]));
            ticked = dialog->Check1[0]->isChecked() && dialog->optX[0]->isChecked();
            link->phone.setReplyDelay(LateMs);
            TestSupport::clickThroughWindow(dialog->pOk);
        });
        TestSupport::clickToolbar(w, QStringLiteral("pInviaRub"));
        link->phone.setReplyDelay(0);
        QVERIFY(ticked);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    int writes() const
    {
        int n = 0;
        for (const QByteArray &line : link->phone.receivedLines())
            n += isWrite(line) ? 1 : 0;
        return n;
    }

private slots:
    void initTestCase()
    {
        const QString problem = TestSupport::virtualScreenProblem();
        if (!problem.isEmpty())
            QSKIP(qPrintable(QStringLiteral("the keyboard's own way needs an X server: ") + problem));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                 "xdotool (Debian package xdotool) moves the pointer: install it (scripts/setup.sh)");
    }

    void init()
    {
        PhonebookStore::resetForTests();
        AddressBookTable::resetForTests();
        startTestWithSoundsOn();
    }

    void cleanup()
    {
        endTest();
        PhonebookStore::resetForTests();
        AddressBookTable::resetForTests();
    }

    // The key given to the window that has the keyboard as soon as the
    // wait window with Cancel shows (the window system may not have moved
    // the keyboard to it yet): the overwrite stops, with nothing written
    // after the key.
    void keyAtTheFirstMomentStops_data()
    {
        QTest::addColumn<int>("by");
        for (const TestSupport::CancelBy by : {TestSupport::CancelBy::Escape, TestSupport::CancelBy::Space})
            for (int run = 1; run <= Runs; ++run)
                QTest::addRow("%s, run %d", TestSupport::nameOf(by), run) << int(by);
    }

    void keyAtTheFirstMomentStops()
    {
        QFETCH(int, by);
        showTheSimToPut();
        if (QTest::currentTestFailed())
            return;
        int writesAtKey = -1;
        QString keyWentTo;
        WhenCancelShows giveKey([&](frmWait *wait) {
            writesAtKey = writes();
            keyWentTo = QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->objectName() : QStringLiteral("nowhere");
            TestSupport::giveCancel(wait, TestSupport::CancelBy(by));
        });

        putTheSim();

        QVERIFY2(giveKey.done, "Cancel never showed");
        qInfo("the key went to %s, %d writes before it", qPrintable(keyWentTo), writesAtKey);
        QCOMPARE(writes(), writesAtKey);
        QCOMPARE(prompts->messages().size(), 1);
        const QString told = prompts->messages().first();
        QVERIFY2(told.endsWith(Txt(893)), qPrintable(told));
        QVERIFY2(!told.contains(Txt(266)), qPrintable(told));
        QVERIFY(!WaitWindow::IsShown());
        QVERIFY(w->isEnabled());
    }

    // Once shown, the wait window has the keyboard, on its Cancel: a key
    // the user gives then goes to it by the window system's own way. Here
    // the wait of the SIM page's read, over no modal window: no one but the
    // wait window itself gives it the keyboard (the pointer rests on the
    // tree node the user clicked).
    void cancelHasTheKeyboard()
    {
        connectTheS45();
        if (QTest::currentTestFailed())
            return;
        sim().entries = {{1, {QStringLiteral("+390000"), 145, QStringLiteral("Old")}}};
        QTreeWidgetItem *node = w->nodeOf(QStringLiteral("RUB_SIM"));
        QVERIFY(node);
        w->D25Tree->scrollToItem(node);
        movePointerTo(w->D25Tree->viewport()->mapToGlobal(w->D25Tree->visualItemRect(node).center()));
        link->phone.setReplyDelay(LateMs);
        QObject watching;
        bool focused = false;
        WhenCancelShows watch([&](frmWait *wait) {
            auto *poll = new QTimer(&watching);
            connect(poll, &QTimer::timeout, &watching, [&focused, wait = QPointer<frmWait>(wait), poll] {
                if (!wait || QGuiApplication::focusWindow() != wait->windowHandle() || QApplication::focusWidget() != wait->pAnnulla)
                    return;
                poll->stop();
                focused = true;
                QVERIFY(!TestSupport::saveScreenShot({wait}, QStringLiteral("page-read-wait-focused-en.png")).isEmpty());
                TestSupport::giveCancel(wait, TestSupport::CancelBy::Space);
            });
            poll->start(10);
        });

        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));

        // Four memories read, each command answered 100 ms late: the window
        // system had time enough to give the keyboard.
        QVERIFY2(focused, "the wait window never had the keyboard on its Cancel");
        QVERIFY(!PbLoaded[MemorySim] || !PbLoaded[MemoryOwnNumbers]);
        QCOMPARE(prompts->messages().size(), 1);
        QVERIFY2(prompts->messages().first().endsWith(Txt(893)), qPrintable(prompts->messages().first()));
    }
};

int main(int argc, char *argv[])
{
    TestSupport::runOnVirtualScreen(argc, argv);
    QApplication app(argc, argv);
    tst_put_phonebook_keys test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_put_phonebook_keys.moc"
