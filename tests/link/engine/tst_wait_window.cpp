// The module side of the wait window, with a display that records what it
// was asked to show: messages, Cancel, the owner window, the pointer and the LED.

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "platform/wait_display.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

namespace {

// The tests drive the wait window through Modulo1's ShowWait, HideWait and SetWaitMessage and
// through WaitWindow's LED functions, with a display that draws nothing. It writes the window,
// owner and pointer requests as text into one ordered list, so a test can compare their wording
// and their order at once. Message and LED changes go into separate fields with a time, since
// these may reach the display later than the call that caused them. A test builds its display
// before the first ShowWait, because construction is what installs it.
class RecordingDisplay : public WaitDisplay::Display
{
public:
    RecordingDisplay() { WaitDisplay::install(this); }
    // Uninstalling here also covers a failed check, which returns early from the test: no pointer
    // to the dead local display stays behind.
    ~RecordingDisplay() override { WaitDisplay::install(nullptr); }

    // The parameter hides the field of the same name, so the field holds only what setMessage
    // brought.
    void show(const QString &message, bool cancellable, int model) override
    {
        calls.append(QStringLiteral("show '%1' cancel=%2 model=%3").arg(message).arg(cancellable).arg(model));
        visible = true;
        // Set without a time in changedAt: the red of a new window does not count as a refresh.
        led = WaitWindow::LedRed;
    }
    void hide() override
    {
        calls.append(QStringLiteral("hide"));
        visible = false;
    }
    void setMessage(const QString &text) override
    {
        message = text;
        changedAt << clock.nsecsElapsed();
    }
    void setLedColour(WaitDisplay::Rgb colour) override
    {
        led = colour;
        changedAt << clock.nsecsElapsed();
    }
    void setOwnerEnabled(int code, bool enabled, bool focus) override
    {
        // Code 2 gives "owner 2 off" when disabled and "owner 2 on focus" when enabled with the
        // focus.
        calls.append(QStringLiteral("owner %1 %2%3").arg(code).arg(enabled ? "on" : "off").arg(focus ? " focus" : ""));
    }
    void setBusyPointer(bool busy) override { calls.append(busy ? QStringLiteral("hourglass") : QStringLiteral("pointer")); }
    void repaintNow() override {}

    QStringList calls;
    bool visible = false;
    WaitDisplay::Rgb led = 0;
    QString message;
    // When the message or the LED changed on the display, by the program's clock.
    QElapsedTimer clock;
    QList<qint64> changedAt;
};

} // namespace

class tst_wait_window : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void defaultMessageWithoutCancel();
    void cancelSetsTheFlagAndTheWindowStays();
    void ownerCodes_data();
    void ownerCodes();
    void secondShowWaitReplacesTheWindow();
    void hideWithoutShowIsHarmless();
    void ledColours_data();
    void ledColours();
    void displayFollowsAtAPersonsPace();
};

void tst_wait_window::init()
{
    LinkState::resetForTests();
    WaitWindow::resetForTests();
    ModelTables::resetForTests();
    // The tests compare with English texts, and model 5 is the "model=5" they expect in the show
    // entry.
    LangBase = StringTable::BaseOf(StringTable::English);
    PhoneModel = 5;
}

void tst_wait_window::defaultMessageWithoutCancel()
{
    RecordingDisplay display;
    // This message is not shown as it stands: text 363 takes its place, while other messages pass
    // through unchanged.
    Modulo1::ShowWait(QStringLiteral("kaboom"), false);
    QCOMPARE(Txt(363), QStringLiteral("Communication with phone..."));
    // The owner is disabled before the window shows, and HideWait undoes the steps in reverse. The
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(display.calls, (QStringList{QStringLiteral("owner 0 off"), QStringLiteral("show 'Communication with phone...' cancel=0 model=5"),
                                         QStringLiteral("hourglass")}));
    QVERIFY(WaitWindow::IsShown());
    QCOMPARE(WaitWindow::Message(), QStringLiteral("Communication with phone..."));
    QVERIFY(!WaitWindow::CancelOffered());
    display.calls.clear();
    Modulo1::HideWait();
    QCOMPARE(display.calls, (QStringList{QStringLiteral("pointer"), QStringLiteral("hide"), QStringLiteral("owner 0 on focus")}));
    QVERIFY(!WaitWindow::IsShown());
}

void tst_wait_window::cancelSetsTheFlagAndTheWindowStays()
{
    RecordingDisplay display;
    Modulo1::ShowWait(QStringLiteral("Reading SIM phonebook..."), true);
    QVERIFY(WaitWindow::CancelOffered());
    QVERIFY(WaitCancellable);
    // The click only raises the flag; the window stays up until HideWait takes it down.
    WaitWindow::pAnnulla_Click();
    QVERIFY(AbortRequested);
    QVERIFY(WaitWindow::IsShown());
    QVERIFY(display.visible);
    Modulo1::HideWait();
    QVERIFY(AbortRequested); // the next command clears it, not the window
}

void tst_wait_window::ownerCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("onShow");
    QTest::addColumn<QStringList>("onHide");
    // Builds both expectations for a code that names a window: 3 with focus gives "owner 3 off" on
    // show and "owner 3 on focus" on hide.
    const auto window = [](int code, bool focus) {
        return std::make_pair(QStringList{QStringLiteral("owner %1 off").arg(code)},
                              QStringList{QStringLiteral("owner %1 on%2").arg(code).arg(focus ? " focus" : "")});
    };
    for (int code : {0, 2, 3, 6, 10, 11}) {
        const auto [show, hide] = window(code, true);
        QTest::addRow("%d names a window", code) << code << show << hide;
    }
    const auto [show, hide] = window(1, false);
    QTest::newRow("1: the composer gets no focus") << 1 << show << hide;
    // For these codes the owner must not be touched at all, so both lists are empty; 255 is the
    // largest value a quint8 holds.
    for (int code : {4, 5, 7, 8, 9, 12, 255})
        QTest::addRow("%d names none", code) << code << QStringList() << QStringList();
}

void tst_wait_window::ownerCodes()
{
    QFETCH(int, code);
    QFETCH(QStringList, onShow);
    QFETCH(QStringList, onHide);
    RecordingDisplay display;
    WaitOwner = quint8(code);
    Modulo1::ShowWait(QStringLiteral("x"), false);
    // The filter matches substrings, so the message "x" keeps the show entry out of the result.
    QStringList owners = display.calls.filter(QStringLiteral("owner"));
    QCOMPARE(owners, onShow);
    display.calls.clear();
    Modulo1::HideWait();
    owners = display.calls.filter(QStringLiteral("owner"));
    QCOMPARE(owners, onHide);
    QCOMPARE(WaitOwner, quint8(code)); // neither procedure changes it
}

void tst_wait_window::secondShowWaitReplacesTheWindow()
{
    RecordingDisplay display;
    Modulo1::ShowWait(QStringLiteral("first"), true);
    // Moves the LED off red, so that the red checked below can only come from the second ShowWait.
    WaitWindow::FlashLED();
    Modulo1::ShowWait(QStringLiteral("second"), false);
    QCOMPARE(display.calls.filter(QStringLiteral("show")).size(), 2);
    QCOMPARE(WaitWindow::Message(), QStringLiteral("second"));
    QVERIFY(!WaitWindow::CancelOffered());
    QCOMPARE(WaitWindow::LedColour(), WaitWindow::LedRed); // a fresh window starts red
    Modulo1::HideWait();
    // The list was never cleared, so this one hide is HideWait's: the second ShowWait did not hide
    // the first window.
    QCOMPARE(display.calls.filter(QStringLiteral("hide")).size(), 1);
}

void tst_wait_window::hideWithoutShowIsHarmless()
{
    RecordingDisplay display;
    WaitOwner = 2;
    // With no window up, the owner is still enabled and given the focus.
    Modulo1::HideWait();
    QVERIFY(!WaitWindow::IsShown());
    QCOMPARE(display.calls.filter(QStringLiteral("owner")), QStringList{QStringLiteral("owner 2 on focus")});
}

void tst_wait_window::ledColours_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<QList<quint32>>("colours");
    // Serial chunks leave red at the first change and then alternate between two other colours,
    // while socket chunks come back to red.
    QTest::newRow("serial chunks") << true
                                   << QList<quint32>{WaitWindow::LedDarkBlue, WaitWindow::LedOrange, WaitWindow::LedDarkBlue, WaitWindow::LedOrange};
    QTest::newRow("socket chunks") << false << QList<quint32>{WaitWindow::LedGreen, WaitWindow::LedRed, WaitWindow::LedGreen};
}

void tst_wait_window::ledColours()
{
    QFETCH(bool, serial);
    QFETCH(QList<quint32>, colours);
    RecordingDisplay display;
    Modulo1::ShowWait(QStringLiteral("kaboom"), false);
    for (quint32 colour : colours) {
        serial ? WaitWindow::FlashLED() : WaitWindow::ToggleSocketLED();
        QCOMPARE(WaitWindow::LedColour(), colour);
        // Compares colours, not positions, so it runs again at the third chunk: the display must
        // still show the first colour, the second having been held back.
        if (colour == colours.first())
            QCOMPARE(display.led, colour); // the first change shows at once
    }
    // The chunks came faster than a person sees: the window shows the last
    // colour a moment later.
    QTRY_COMPARE(display.led, colours.last());
    QCOMPARE(WaitWindow::LedDarkBlue, WaitDisplay::rgb(0, 0, 153));
    QCOMPARE(WaitWindow::LedOrange, WaitDisplay::rgb(255, 107, 9));
}

void tst_wait_window::displayFollowsAtAPersonsPace()
{
    // A read changes the message for every slot and the LED for every chunk
    // of the reply: the display changes at most once every RefreshMs on the
    // program's clock, and ends showing the last message and colour.
    RecordingDisplay display;
    display.clock.start();
    Modulo1::ShowWait(QStringLiteral("Reading"), false);
    // 300 slots with at least 2 ms of sleep each last 600 ms or more, with 900 LED changes among
    // them.
    const int steps = 300;
    for (int slot = 1; slot <= steps; ++slot) {
        Modulo1::SetWaitMessage(QStringLiteral("Reading [%1/%2]").arg(slot).arg(steps));
        for (int chunk = 0; chunk < 3; ++chunk)
            WaitWindow::FlashLED();
        // Lets events run between slots, as the test never returns to an event loop by itself
        // here.
        QCoreApplication::processEvents();
        QThread::usleep(2000);
    }
    // Both places carry the same number, so one arg fills them: "Reading [300/300]".
    const QString last = QStringLiteral("Reading [%1/%1]").arg(steps);
    QCOMPARE(WaitWindow::Message(), last);
    QTRY_COMPARE(display.message, last);
    QTRY_COMPARE(display.led, WaitWindow::LedColour());

    QVERIFY(display.changedAt.size() >= 2);
    // Holds the first time of each group: changes at 0, 0.2 and 100.3 ms give two refreshes, at 0
    // and 100.3 ms.
    QList<qint64> refreshes;
    for (qint64 at : display.changedAt) {
        // The message and the LED of one refresh come together.
        if (refreshes.isEmpty() || at - refreshes.last() > 1'000'000)
            refreshes << at;
    }
    for (qsizetype i = 1; i < refreshes.size(); ++i) {
        // Whole milliseconds, rounded down: 98.7 ms counts as 98. The 2 ms allowed below take in
        // this loss and small timer differences.
        const qint64 gapMs = (refreshes.at(i) - refreshes.at(i - 1)) / 1'000'000;
        QVERIFY2(gapMs >= WaitWindow::RefreshMs - 2, qPrintable(QStringLiteral("refresh %1 after %2 ms").arg(i).arg(gapMs)));
    }
    Modulo1::HideWait();
}

// No GUI application is needed with a recording display, but the core one still provides the event
// loop that QTRY_COMPARE runs.
QTEST_GUILESS_MAIN(tst_wait_window)
#include "tst_wait_window.moc"
