// The status timer's tick as rules over the link state (looks, menus,
// connect button, polling cadence), what its battery and signal polls make
// of a reply, the PC clock fields, the signal history and its graph, the
// operator and signal look-ups, and the rows of the three status pages.

#include "calls/operator_tables.h"
#include "calls/signal_level.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/phone_identity.h"
#include "startup/signal_meter.h"
#include "startup/status_rows.h"
#include "startup/status_timer.h"

#include <QTest>

using namespace StatusTimer;

namespace {

// A window on a live, quiet link: connected, idle, polling allowed.
TickInput connectedInput()
{
    TickInput in;
    in.portOpen = true;
    in.connected = true;
    in.pollAllowed = true;
    in.linkIdle = true;
    in.quietTick = true;
    in.commPort = 3;
    in.currentView = 0;
    // The button starts in the connected look with the flag set, so a test about the button's
    // change has to put in another look first, as connectedLook does.
    in.button = {ConnectedPicture, true, Txt(89)};
    return in;
}

// Fields not set here keep the defaults of TickInput. The button deliberately holds the connected
// picture with its flag false, so the tick has to change picture, flag and tooltip to reach the
// disconnected look.
TickInput disconnectedInput()
{
    TickInput in;
    in.commPort = 3;
    in.button = {ConnectedPicture, false, Txt(89)};
    return in;
}

// Collects the menus of one state in the order the plan lists them, so the comparisons below check
// order as well as content. A negative index marks a single menu and gives the bare name; an
// element of a menu array gets its index, for example mnuSMSVM(2). A menu the plan doesn't mention
// appears in neither the enabled nor the disabled list.
QStringList menuNames(const QList<MenuState> &menus, bool enabled)
{
    QStringList names;
    for (const MenuState &m : menus)
        if (m.enabled == enabled)
            names << (m.index < 0 ? QString::fromLatin1(m.name) : QStringLiteral("%1(%2)").arg(QLatin1String(m.name)).arg(m.index));
    return names;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here. A slot ending in _data fills the table for the slot of the same name, which then runs once
// per row; init is not a test but runs before each of those runs.
class tst_status_timer : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void connectedLook_data();
    void connectedLook();
    void connectedMenus();
    void disconnectedLook();
    void linkLossShowsInTheSameTick();
    void handshakeKeepsStatusAndButton();
    void buttonTooltipFollowsTheLanguage();
    void firstAllowedTickPollsBoth();
    void cadenceCountsOnlyAllowedTicks_data();
    void cadenceCountsOnlyAllowedTicks();
    void pollsOverTenMinutes();
    void pausedPollingKeepsTheCounters();

    void batteryReply_data();
    void batteryReply();
    void batteryErrorKeepsTheFields();
    void batteryPicture_data();
    void batteryPicture();
    void signalPicture_data();
    void signalPicture();
    void clockFields();
    void nestedWait();

    void signalLevel_data();
    void signalLevel();
    void operatorName();

    void meterNewObject();
    void meterSlides();
    void meterResetThenOneReading();
    void meterTrace();
    void meterNarrowBox();

    void identityRows();
    void powerRows_data();
    void powerRows();
    void networkRows();
    void networkSignalPicture_data();
    void networkSignalPicture();
};

// The code under test works on globals such as PhoneInfo, OperatorNames and LangBase, and several
// tests leave them changed. Resetting before every test and every data row keeps the results
// independent of the order. A new test that touches other global state needs its reset added here.
void tst_status_timer::init()
{
    // Also brings back English after a test has switched LangBase to Italian; the expected texts
    // of the later tests depend on it.
    StringTable::resetForTests();
    ModelTables::resetForTests();
    Identity::resetForTests();
    OperatorTables::resetForTests();
    // nestedWait leaves the level at 1, so the baseline has to go back to zero here.
    setMainLoopLevel(0);
}

// --- Looks --------------------------------------------------------------------

void tst_status_timer::connectedLook_data()
{
    QTest::addColumn<bool>("irda");
    QTest::addColumn<QString>("text");
    QTest::newRow("COM3") << false << "Connected to COM3";
    QTest::newRow("IrDA") << true << "Connected to IrDA";
}

void tst_status_timer::connectedLook()
{
    QFETCH(bool, irda);
    QFETCH(QString, text);
    TickInput in = connectedInput();
    in.irda = irda;
    // Start from the opposite look, so that the picture and tooltip expected below can only come
    // from the plan and not from the input passing through.
    in.button = {DisconnectedPicture, true, Txt(88)};
    const TickPlan plan = PlanTick(in);
    QVERIFY(plan.connected);
    QVERIFY(!plan.clearConnected);
    // value_or turns a missing text into an empty string, so a plan that leaves the panel alone
    // fails the comparison instead of reading an empty optional.
    QCOMPARE(plan.statusText.value_or(QString()), text);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // arguments at the commas inside the braces.
    QCOMPARE(plan.button, (ConnectButton{ConnectedPicture, true, QStringLiteral("Disconnect")}));
    QVERIFY(plan.ledsShown);
    // These are the actions of the disconnected look; on a live link none of them may slip into
    // the plan.
    QVERIFY(!plan.stopWatchdog && !plan.setLinkIdle && !plan.relayout && !plan.panelsDisabled);
}

// The two looks do not mirror each other: mnuRubVis, for instance, is enabled here but is not
// named at all in the disconnected plan, so losing the link leaves it as it was.
void tst_status_timer::connectedMenus()
{
    const TickPlan plan = PlanTick(connectedInput());
    QCOMPARE(menuNames(plan.menus, false), QStringList{"mnuTConn"});
    QCOMPARE(menuNames(plan.menus, true),
             QStringList({"mnuTDisc", "mnuTAlim", "mnuTRete", "mnuTAltro", "mnuTCredito", "mnuTSpegni", "mnuRubRic",
                          "mnuRubVis", "mnuRubSalvaF", "mnuSMSRic", "mnuSMSNew", "mnuSMSVInfo", "mnuSMSVM(0)",
                          "mnuSMSVM(1)", "mnuSMSVM(2)", "mnuSMSVM(3)", "mnuSMSNotifica", "mnuCRic", "mnuCVisProm",
                          "mnuLRic", "mnuLVis"}));
}

void tst_status_timer::disconnectedLook()
{
    TickInput in = disconnectedInput();
    // View 13 is the case the disconnected plan redirects: it comes out as 14, while the view 4
    // tried at the end comes out unchanged.
    in.currentView = 13;
    const TickPlan plan = PlanTick(in);
    QVERIFY(!plan.connected);
    QCOMPARE(plan.statusText.value_or(QString()), QStringLiteral("Not connected"));
    QCOMPARE(plan.button, (ConnectButton{DisconnectedPicture, true, QStringLiteral("Connect")}));
    QVERIFY(!plan.ledsShown);
    QVERIFY(plan.stopWatchdog);
    QVERIFY(plan.setLinkIdle);
    QVERIFY(plan.panelsDisabled);
    QVERIFY(plan.relayout);
    QCOMPARE(int(plan.currentView), 14);
    QCOMPARE(menuNames(plan.menus, true),
             QStringList({"mnuTel", "mnuRub", "mnuSMS", "mnuCal", "mnuList", "mnuOpzioni", "mnuHelp", "mnuTConn"}));
    QCOMPARE(menuNames(plan.menus, false),
             QStringList({"mnuTDisc", "mnuTAlim", "mnuTRete", "mnuTAltro", "mnuTCredito", "mnuTSpegni", "mnuRubRic",
                          "mnuSMSRic", "mnuCRic", "mnuLRic"}));
    QVERIFY(!plan.pollingAllowed && !plan.batteryDue && !plan.signalDue);

    // Another page keeps its view; the layout runs on every disconnected tick.
    in.currentView = 4;
    QCOMPARE(int(PlanTick(in).currentView), 4);
    QVERIFY(PlanTick(in).relayout);
}

// The input still says connected but the port is closed. The plan must both ask for the flag to be
// cleared and already build the disconnected look from the corrected state, rather than show a
// stale link until the next tick.
void tst_status_timer::linkLossShowsInTheSameTick()
{
    TickInput in = connectedInput();
    in.portOpen = false;
    const TickPlan plan = PlanTick(in);
    QVERIFY(plan.clearConnected);
    QVERIFY(!plan.connected);
    QCOMPARE(plan.statusText.value_or(QString()), QStringLiteral("Not connected"));
    QCOMPARE(plan.button.picture, DisconnectedPicture);
    QVERIFY(!plan.batteryDue && !plan.signalDue);
}

void tst_status_timer::handshakeKeepsStatusAndButton()
{
    // The handshake runs and the phone has not answered yet.
    TickInput in = disconnectedInput();
    in.handshakeBusy = true;
    // An empty tooltip and a false flag match neither finished look, so comparing the whole button
    // afterwards reveals any change made by the tick.
    in.button = {ConnectedPicture, false, QString()};
    TickPlan plan = PlanTick(in);
    // The optional is unset, which means leave the panel as it is; an empty string would be a text
    // to show.
    QVERIFY(!plan.statusText);
    QCOMPARE(plan.button, in.button);
    // Being unconnected is not enough to stop the watchdog: while a handshake runs it has to keep
    // going, unlike in disconnectedLook.
    QVERIFY(!plan.stopWatchdog);
    QVERIFY(!plan.ledsShown);
    // The same number of menus is enabled as in the plain disconnected look, so the handshake
    // holds back the status text and the button but not the menus.
    QCOMPARE(menuNames(plan.menus, true).size(), 8);

    // Answered, still handshaking: menus follow, panel 1 stays "Connecting...".
    in.connected = true;
    // The port has to be open along with the connected flag, otherwise the tick would treat this
    // as a lost link, as in linkLossShowsInTheSameTick.
    in.portOpen = true;
    plan = PlanTick(in);
    QVERIFY(plan.connected);
    QVERIFY(!plan.statusText);
    QCOMPARE(plan.button, in.button);
    QVERIFY(plan.ledsShown);
}

void tst_status_timer::buttonTooltipFollowsTheLanguage()
{
    TickInput in = connectedInput();
    // The input was built before this switch, so its tooltip is still in the former language. The
    // tick has to renew the text even though the picture is already the right one.
    LangBase = StringTable::BaseOf(StringTable::Italian);
    QCOMPARE(PlanTick(in).button.tooltip, QStringLiteral("Disconnetti"));
    QCOMPARE(PlanTick(in).statusText.value_or(QString()), QStringLiteral("Connesso a COM3"));
    in = disconnectedInput();
    // disconnectedInput ran after the switch to Italian, so the English tooltip is put in by hand
    // to give the tick an outdated text to replace.
    in.button = {DisconnectedPicture, true, QStringLiteral("Connect")};
    QCOMPARE(PlanTick(in).button.tooltip, QStringLiteral("Connetti"));
    QCOMPARE(PlanTick(in).statusText.value_or(QString()), QStringLiteral("Non connesso"));
}

// --- Polling ------------------------------------------------------------------

void tst_status_timer::firstAllowedTickPollsBoth()
{
    TickInput in = connectedInput();
    // Both counters are already well past the values at which the polls fall due, 78 and 46. The
    // due test therefore has to be at least, not equal, or a counter that starts high would never
    // trigger a poll.
    in.batteryPollTicks = 165;
    in.signalPollTicks = 110;
    const TickPlan plan = PlanTick(in);
    QVERIFY(plan.batteryDue);
    QVERIFY(plan.signalDue);
}

void tst_status_timer::cadenceCountsOnlyAllowedTicks_data()
{
    QTest::addColumn<bool>("pollAllowed");
    QTest::addColumn<bool>("linkIdle");
    QTest::addColumn<bool>("obex");
    QTest::addColumn<bool>("quiet");
    // The first row meets all four conditions; each row after it breaks exactly one, so a failure
    // points at the condition that was ignored.
    QTest::newRow("allowed") << true << true << false << true;
    QTest::newRow("PollAllowed clear") << false << true << false << true;
    QTest::newRow("command in flight") << true << false << false << true;
    QTest::newRow("OBEX mode") << true << true << true << true;
    QTest::newRow("nested wait or connect chain") << true << true << false << false;
}

void tst_status_timer::cadenceCountsOnlyAllowedTicks()
{
    QFETCH(bool, pollAllowed);
    QFETCH(bool, linkIdle);
    QFETCH(bool, obex);
    QFETCH(bool, quiet);
    TickInput in = connectedInput();
    in.pollAllowed = pollAllowed;
    in.linkIdle = linkIdle;
    in.obexMode = obex;
    in.quietTick = quiet;
    // One tick short of both limits: an allowed tick counts to 78 and 46 and makes both polls due,
    // a blocked tick leaves 77 and 45 and polls nothing.
    in.batteryPollTicks = 77;
    in.signalPollTicks = 45;
    const TickPlan plan = PlanTick(in);
    const bool allowed = pollAllowed && linkIdle && !obex && quiet;
    QCOMPARE(plan.pollingAllowed, allowed);
    // The plan reports 78 even when the poll is due. It does not set the counter back to zero;
    // that is up to the caller once the poll is taken.
    QCOMPARE(plan.batteryPollTicks, allowed ? 78 : 77);
    QCOMPARE(plan.signalPollTicks, allowed ? 46 : 45);
    QCOMPARE(plan.batteryDue, allowed);
    QCOMPARE(plan.signalDue, allowed);
}

void tst_status_timer::pollsOverTenMinutes()
{
    // 600 allowed ticks from zero, each due poll taken (its counter back to 0).
    TickInput in = connectedInput();
    QList<int> battery, signal;
    for (int tick = 1; tick <= 600; ++tick) {
        const TickPlan plan = PlanTick(in);
        // Plays the caller's part: a due poll restarts its own counter and leaves the other one
        // alone, so the two cadences drift independently.
        in.batteryPollTicks = plan.batteryDue ? 0 : plan.batteryPollTicks;
        in.signalPollTicks = plan.signalDue ? 0 : plan.signalPollTicks;
        if (plan.batteryDue)
            battery << tick;
        if (plan.signalDue)
            signal << tick;
    }
    // Every 78th tick polls the battery, and the eighth poll would come at 624, past the end. The
    // signal is polled every 46th tick, which gives 13 polls in 600 ticks, the last at 598.
    QCOMPARE(battery, QList<int>({78, 156, 234, 312, 390, 468, 546}));
    QCOMPARE(signal.size(), 13);
    QCOMPARE(signal.first(), 46);
    QCOMPARE(signal.at(1), 92);
}

void tst_status_timer::pausedPollingKeepsTheCounters()
{
    TickInput in = connectedInput();
    in.batteryPollTicks = 50;
    in.signalPollTicks = 20;
    in.pollAllowed = false;
    // Carries the planned counters back into the input each time, so even a slow drift during the
    // pause would show up in the values checked after the loop.
    for (int tick = 0; tick < 600; ++tick) {
        const TickPlan plan = PlanTick(in);
        QVERIFY(!plan.batteryDue && !plan.signalDue);
        in.batteryPollTicks = plan.batteryPollTicks;
        in.signalPollTicks = plan.signalPollTicks;
    }
    QCOMPARE(in.batteryPollTicks, 50);
    QCOMPARE(in.signalPollTicks, 20);
    // After the pause the count goes on from where it stopped, to 51 and 21, instead of starting
    // again or making up for the lost ticks.
    in.pollAllowed = true;
    const TickPlan plan = PlanTick(in);
    QCOMPARE(plan.batteryPollTicks, 51);
    QCOMPARE(plan.signalPollTicks, 21);
}

// --- Poll replies -------------------------------------------------------------

void tst_status_timer::batteryReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("sourceText");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("picture");
    QTest::newRow("battery, 80") << "+CBC: 0,80" << 0 << "From battery" << "80%" << 5;
    QTest::newRow("external, 100") << "+CBC: 1,100" << 1 << "External (battery present)" << "100%" << 6;
    // Blanks around the reply are accepted, so it has to be trimmed before it is matched.
    QTest::newRow("no battery") << "  +CBC: 2,0  " << 2 << "External (battery not present)" << "0%" << 1;
    // A level of more than three digits does not make the reply invalid: 1010 is shown as 100%
    // with the full picture.
    QTest::newRow("level 1010") << "+CBC: 1,1010" << 1 << "External (battery present)" << "100%" << 6;
    QTest::newRow("level 30") << "+CBC: 0,30" << 0 << "From battery" << "30%" << 3;
}

void tst_status_timer::batteryReply()
{
    QFETCH(QString, reply);
    QFETCH(int, source);
    QFETCH(QString, sourceText);
    QFETCH(QString, level);
    QFETCH(int, picture);
    // The call does two things: it stores the source and level in PhoneInfo and returns what to
    // draw. Both are checked, and the tooltip has to equal the stored level text.
    const auto look = TakeBatteryReply(reply);
    QVERIFY(look);
    QCOMPARE(int(PhoneInfo.PowerSource), source);
    QCOMPARE(PhoneInfo.PowerSourceText, sourceText);
    QCOMPARE(PhoneInfo.BatteryLevelText, level);
    QCOMPARE(look->picture.value_or(0), picture);
    QCOMPARE(look->tooltip, level);
}

void tst_status_timer::batteryErrorKeepsTheFields()
{
    // Two kinds of nothing are kept apart: an empty or blank reply gives no look at all, while an
    // error text gives a look that may lack a picture.
    QVERIFY(!TakeBatteryReply(QString()));
    QVERIFY(!TakeBatteryReply(QStringLiteral("   ")));
    // An error before anything was read: nothing to draw.
    auto look = TakeBatteryReply(QStringLiteral("ERRORE"));
    QVERIFY(look && !look->picture);
    QVERIFY(PhoneInfo.BatteryLevelText.isEmpty());

    // A good reply first, so that the fields hold source 1 and 60% and any overwriting by the bad
    // replies becomes visible.
    QVERIFY(TakeBatteryReply(QStringLiteral("+CBC: 1,60")));
    // In turn an error text, a source that is no number, a missing level, a missing colon and one
    // field too many. Each must be refused as a whole: no single field may be taken over from a
    // partly readable reply.
    for (const char *bad : {"ERRORE", "+CBC: x,70", "+CBC: 0,", "+CBC 0,70", "+CBC: 0,70,1"}) {
        look = TakeBatteryReply(QString::fromLatin1(bad));
        // The second argument puts the reply into the failure message, as the loop would otherwise
        // not tell which one failed.
        QVERIFY2(look, bad);
        QCOMPARE(PhoneInfo.BatteryLevelText, QStringLiteral("60%"));
        QCOMPARE(PhoneInfo.PowerSourceText, QStringLiteral("External (battery present)"));
        // The look is drawn from the level kept from before: 60% is 3 fifths, and pictures count
        // from 1, so the result is 4.
        QCOMPARE(look->picture.value_or(0), 4);
    }
    // A connection code outside 0 to 3 names no source: the source stays.
    look = TakeBatteryReply(QStringLiteral("+CBC: 7,40"));
    // Source and level are judged separately here: the source stays at 1 from the earlier reply
    // while the level moves on to 40%.
    QCOMPARE(int(PhoneInfo.PowerSource), 1);
    QCOMPARE(PhoneInfo.PowerSourceText, QStringLiteral("External (battery present)"));
    QCOMPARE(PhoneInfo.BatteryLevelText, QStringLiteral("40%"));
}

void tst_status_timer::batteryPicture_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("picture");
    // Half to even: 10 % is 0.5 fifths (0), 30 % 1.5 (2), 50 % 2.5 (2), 70 % 3.5 (4), 90 % 4.5 (4).
    QTest::newRow("0") << "0%" << 1;
    QTest::newRow("10") << "10%" << 1;
    // 11% is 0.55 fifths and rounds to 1, so one more percent than the row before moves to the
    // second picture. The picture is the rounded number of fifths plus one.
    QTest::newRow("11") << "11%" << 2;
    QTest::newRow("30") << "30%" << 3;
    QTest::newRow("50") << "50%" << 3;
    QTest::newRow("70") << "70%" << 5;
    QTest::newRow("80") << "80%" << 5;
    QTest::newRow("90") << "90%" << 5;
    QTest::newRow("100") << "100%" << 6;
    // 130% is 6.5 fifths, beyond the full battery, and has no picture; 0 stands in this table for
    // an unset optional.
    QTest::newRow("above 110") << "130%" << 0;
}

void tst_status_timer::batteryPicture()
{
    QFETCH(QString, level);
    QFETCH(int, picture);
    QCOMPARE(BatteryPicture(level).value_or(0), picture);
}

void tst_status_timer::signalPicture_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("recorded"); // 0: nothing
    // A reading given only as a bound is recorded as the bound itself, here -113, and likewise -51
    // at the upper end.
    QTest::newRow("below -113") << "< -113 dBm" << 7 << -113;
    QTest::newRow("above -51") << "> -51 dBm" << 12 << -51;
    QTest::newRow("-83") << "-83 dBm" << 10 << -83;
    QTest::newRow("-107") << "-107 dBm" << 8 << -107;
    // A text without a number draws the same picture as the weakest signal but gives no reading,
    // so the history is not fed a value nobody measured.
    QTest::newRow("unknown") << "Unknown" << 7 << 0;
    QTest::newRow("empty") << "" << 7 << 0;
}

void tst_status_timer::signalPicture()
{
    QFETCH(QString, signal);
    QFETCH(int, picture);
    QFETCH(int, recorded);
    const StatusPicture look = SignalPicture(signal);
    QCOMPARE(look.picture.value_or(0), picture);
    QCOMPARE(look.tooltip, signal);
    QCOMPARE(int(SignalMeter::ReadingOf(signal).value_or(0)), recorded);
}

void tst_status_timer::clockFields()
{
    const QDateTime at(QDate(2004, 1, 2), QTime(12, 30, 45));
    // The order is day, month, two-digit year, hour, minute, each padded to two digits. Seconds
    // are cut off and not rounded: 12:30:45 still gives 30.
    QCOMPARE(ClockFields(at), (std::array<QString, 5>{"02", "01", "04", "12", "30"}));
    const QDateTime evening(QDate(2019, 12, 31), QTime(23, 5, 9));
    QCOMPARE(ClockFields(evening), (std::array<QString, 5>{"31", "12", "19", "23", "05"}));
}

// A wait counts as nested when the loop level is above the stored main level. With the main level
// at 0, level 1 is nested; once the program's own loop is recorded as 1, only level 2 is.
void tst_status_timer::nestedWait()
{
    QVERIFY(!InNestedWait(0));
    QVERIFY(InNestedWait(1));
    setMainLoopLevel(1); // the program's own loop runs
    QVERIFY(!InNestedWait(1));
    QVERIFY(InNestedWait(2));
}

// --- Look-ups -----------------------------------------------------------------

void tst_status_timer::signalLevel_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("level");
    // A plain zero means no bars, although as a number it lies above -51 and would otherwise look
    // like a very strong signal.
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("above -51") << "> -51 dBm" << 5;
    QTest::newRow("below -113") << "< -113 dBm" << 0;
    QTest::newRow("-53") << "-53 dBm" << 4;
    // This row and the next pin the edge between four bars and three: -79 still has four, -80 has
    // three.
    QTest::newRow("-79") << "-79 dBm" << 4;
    QTest::newRow("-80") << "-80 dBm" << 3;
    QTest::newRow("-85") << "-85 dBm" << 3;
    QTest::newRow("-94") << "-94 dBm" << 2;
    QTest::newRow("-104") << "-104 dBm" << 1;
    QTest::newRow("-111") << "-111 dBm" << 0;
    // An unknown signal has no bars (not four).
    QTest::newRow("unknown") << "Unknown" << 0;
    // The language is still the one set by init, so the Italian word has to give no bars whatever
    // language is current.
    QTest::newRow("Italian unknown") << "Sconosciuto" << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_status_timer::signalLevel()
{
    QFETCH(QString, signal);
    QFETCH(int, level);
    QCOMPARE(int(Modulo1::SignalLevelOf(signal)), level);
}

void tst_status_timer::operatorName()
{
    // With no matching entry in the table the code itself is returned, so the caller always has
    // something to show, and an empty code stays empty.
    QCOMPARE(Modulo1::OperatorNameOf(QStringLiteral("22201")), QStringLiteral("22201"));
    QCOMPARE(Modulo1::OperatorNameOf(QString()), QString());
    // The code 22201 is entered twice on purpose: the first entry has to win.
    OperatorNames = {{QStringLiteral("22210"), QStringLiteral("Vodafone IT")},
                     {QStringLiteral("22201"), QStringLiteral("I TIM")},
                     {QStringLiteral("22201"), QStringLiteral("second TIM")}};
    QCOMPARE(Modulo1::OperatorNameOf(QStringLiteral("22201")), QStringLiteral("I TIM"));
    // A code that is only the beginning of a listed one must not match; the whole code is
    // compared.
    QCOMPARE(Modulo1::OperatorNameOf(QStringLiteral("2220")), QStringLiteral("2220"));
    QCOMPARE(Modulo1::OperatorNameOf(QStringLiteral("22288")), QStringLiteral("22288"));
}

// --- The signal history and its graph --------------------------------------------

void tst_status_timer::meterNewObject()
{
    const SignalMeter meter;
    QCOMPARE(SignalMeter::Capacity, qint16(150));
    QCOMPARE(meter.SampleCount(), qint16(0));
    // The trace starts at x = 50 and spreads the capacity over the rest of the width, so 350 gives
    // a step of (350 - 50) / 150 = 2.
    const SignalMeter::Drawing d = meter.DrawingFor(350);
    QCOMPARE(d.traceSegments, 0);
    QCOMPARE(d.texts.size(), 5);
    QCOMPARE(d.texts.at(0).text, QStringLiteral("dBm"));
    QCOMPARE(d.texts.at(0).topLeft, QPointF(0, 0));
    const QStringList labels = {"-50", "-70", "-90", "-110"};
    // Each label sits 5 above the grid line of its value: a reading is drawn at y = -reading - 40,
    // so -70 has its line at 30 and its label at 25.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(d.texts.at(i + 1).text, labels.at(i));
        QCOMPARE(d.texts.at(i + 1).topLeft, QPointF(28, 5 + 20 * i));
    }
    // One vertical axis followed by seven grid lines. The trace is appended after them, which is
    // why the later tests can reach it through the last line.
    QCOMPARE(d.lines.size(), 8);
    QCOMPARE(d.lines.at(0).line, QLineF(49, 5, 49, 75));
    // The grid lines at 10 to 70 stand for -50 to -110 in steps of 10 and end 2 short of the given
    // width.
    for (int k = 1; k <= 7; ++k) {
        QCOMPARE(d.lines.at(k).line, QLineF(47, 10 * k, 348, 10 * k));
        QCOMPARE(d.lines.at(k).rgb, SignalMeter::GridColor);
    }
}

void tst_status_timer::meterSlides()
{
    SignalMeter meter;
    // One reading more than the capacity, all different, so that it can be seen which one is
    // dropped.
    for (int i = 0; i < 151; ++i)
        meter.Add(qint16(-i));
    QCOMPARE(meter.SampleCount(), qint16(150));
    // The oldest reading, 0, has gone and the rest have moved down one place; the count stays at
    // the capacity.
    QCOMPARE(meter.Sample(0), qint16(-1));
    QCOMPARE(meter.Sample(149), qint16(-150));
    const SignalMeter::Drawing d = meter.DrawingFor(350);
    // A segment joins two neighbouring readings, so there is one fewer than there are samples.
    // With a step of 2 the last point falls at x = 348, where the grid lines end.
    QCOMPARE(d.traceSegments, 149);
    // The newest reading sits at x = 50 + 149 * step.
    QCOMPARE(d.lines.last().line.p2(), QPointF(50 + 149 * 2.0, 150 - 40));
}

void tst_status_timer::meterResetThenOneReading()
{
    SignalMeter meter;
    meter.Add(-60);
    meter.Add(-70);
    meter.Add(-80);
    // After a reset the next reading must stand alone: no segment may join it to the -80 from
    // before, so the trace appears only with the second new reading.
    meter.Reset();
    meter.Add(-90);
    QCOMPARE(meter.SampleCount(), qint16(1));
    QCOMPARE(meter.DrawingFor(350).traceSegments, 0);
    meter.Add(-95);
    QCOMPARE(meter.DrawingFor(350).traceSegments, 1);
}

void tst_status_timer::meterTrace()
{
    SignalMeter meter;
    meter.Add(-51);
    meter.Add(-113);
    const SignalMeter::Drawing d = meter.DrawingFor(350); // step 2
    QCOMPARE(d.traceSegments, 1);
    // Index 0 lies at x = 50 and index 1 one step further at 52. The heights follow from the
    // mapping: 51 - 40 = 11 and 113 - 40 = 73.
    QCOMPARE(d.lines.last().line, QLineF(50, 11, 52, 73));
    QCOMPARE(d.lines.last().rgb, SignalMeter::TraceColor);
    // Readings outside the grid are drawn where the mapping puts them.
    meter.Add(-20);
    // The third reading is at x = 50 + 2 * 2 = 54 and y = 20 - 40 = -20, above the top edge.
    // Values are not clamped to the grid.
    QCOMPARE(meter.DrawingFor(350).lines.last().line.p2(), QPointF(54, -20));
}

// A box narrower than the left margin gives (35 - 50) / 150 = -0.1 as the step. The drawing is
// still produced, but runs from right to left.
void tst_status_timer::meterNarrowBox()
{
    SignalMeter meter;
    meter.Add(-60);
    meter.Add(-60);
    const SignalMeter::Drawing d = meter.DrawingFor(35); // step -0.1
    // The right end is 35 - 2 = 33, left of the start at 47, and is not corrected.
    QCOMPARE(d.lines.at(1).line, QLineF(47, 10, 33, 10));
    QCOMPARE(d.lines.last().line.p1().x(), 50.0);
    // The second point lies near 49.9; only its side is checked, because 0.1 has no exact binary
    // form.
    QVERIFY(d.lines.last().line.p2().x() < 50.0);
}

// --- Page rows ----------------------------------------------------------------------

void tst_status_timer::identityRows()
{
    PhoneInfo.InfoA = QStringLiteral("SIEMENS");
    PhoneInfo.InfoB = QStringLiteral("S45");
    PhoneInfo.Firmware = QStringLiteral("21");
    PhoneInfo.Imei = QStringLiteral("350066012345671");
    PhoneInfo.Imsi = QStringLiteral("222015501234567");
    const QList<StatusRows::Row> rows = StatusRows::Identity();
    QCOMPARE(rows, (QList<StatusRows::Row>{{"Info (A)", "SIEMENS", 1},
                                          {"Info (B)", "S45", 1},
                                          {"Software version", "21", 1},
                                          {"IMEI code", "350066012345671", 1},
                                          {"IMSI code", "222015501234567", 1}}));
    // The rows are built afresh on each call, so a language switch shows in the labels of the next
    // call while the values still come from PhoneInfo.
    LangBase = StringTable::BaseOf(StringTable::Italian);
    QCOMPARE(StatusRows::Identity().at(0).label, QStringLiteral("Info (A)"));
    QCOMPARE(StatusRows::Identity().at(2).label, QStringLiteral("Versione software"));
}

void tst_status_timer::powerRows_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("sourcePicture");
    QTest::addColumn<QString>("sourceText");
    QTest::addColumn<int>("levelPicture");
    QTest::newRow("battery, 80") << "+CBC: 0,80" << 18 << "From battery" << 25;
    QTest::newRow("no battery, 0") << "+CBC: 2,0" << 20 << "External (battery not present)" << 21;
    QTest::newRow("external, 100") << "+CBC: 1,100" << 19 << "External (battery present)" << 26;
    // Source 3 is a valid code with the text Error, not a failed reply, so the level beside it is
    // read as usual. Its picture number 21 is also the one for an empty battery in the other row.
    QTest::newRow("error, 50") << "+CBC: 3,50" << 21 << "Error" << 23;
}

void tst_status_timer::powerRows()
{
    QFETCH(QString, reply);
    QFETCH(int, sourcePicture);
    QFETCH(QString, sourceText);
    QFETCH(int, levelPicture);
    // Must come before the rows are built, because they take source and level from PhoneInfo,
    // which this call fills. The pictures follow the codes: 18 plus the source, and 20 plus the
    // battery picture, so 80% gives 20 + 5 = 25.
    QVERIFY(TakeBatteryReply(reply));
    const QList<StatusRows::Row> rows = StatusRows::Power();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0), (StatusRows::Row{"Power supply", sourceText, sourcePicture}));
    QCOMPARE(rows.at(1), (StatusRows::Row{"Battery level", PhoneInfo.BatteryLevelText, levelPicture}));
}

void tst_status_timer::networkRows()
{
    // Only the network in use is listed. The status row therefore shows a name, while the home
    // operator 22201, the first five digits of the IMSI, has no entry and appears as its bare
    // code.
    OperatorNames = {{QStringLiteral("22210"), QStringLiteral("Vodafone IT")}};
    PhoneInfo.RegState = 1;
    PhoneInfo.RegStateText = RegStateNames.at(1);
    PhoneInfo.OperatorCode = QStringLiteral("22210");
    PhoneInfo.Imsi = QStringLiteral("222015501234567");
    PhoneInfo.SimCardId = QStringLiteral("8939010000123456789");
    PhoneInfo.AreaCode = QStringLiteral("1A2B");
    PhoneInfo.CellId = QStringLiteral("3C4D");
    PhoneInfo.Signal = QStringLiteral("-83 dBm");
    PhoneInfo.BitErrorRate = QStringLiteral("Unknown");
    const QList<StatusRows::Row> rows = StatusRows::Network();
    QCOMPARE(rows, (QList<StatusRows::Row>{{"Status", "Checked in \"Vodafone IT\"", 50},
                                          {"Operator", "22201", 0},
                                          {"SIM Code", "8939010000123456789", 45},
                                          {"Area code", "1A2B", 75},
                                          {"Cell ID", "3C4D", 75},
                                          {"Signal level", "-83 dBm", 58},
                                          {"BER", "Unknown", 74}}));
    // Roaming on a network the list does not name: its code between quotes.
    PhoneInfo.RegState = 5;
    // State and text are separate fields and have to be changed together. The picture moves with
    // the state, from 50 for state 1 to 54 for state 5.
    PhoneInfo.RegStateText = RegStateNames.at(5);
    PhoneInfo.OperatorCode = QStringLiteral("26201");
    QCOMPARE(StatusRows::Network().at(0), (StatusRows::Row{"Status", "Registered, roaming \"26201\"", 54}));
}

void tst_status_timer::networkSignalPicture_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("picture");
    // The pictures are 55 plus the number of bars from signalLevel: five bars give 60, three bars
    // at -85 give 58, and none gives 55.
    QTest::newRow("above -51") << "> -51 dBm" << 60;
    QTest::newRow("-85") << "-85 dBm" << 58;
    QTest::newRow("below -113") << "< -113 dBm" << 55;
    QTest::newRow("unknown") << "Unknown" << 55;
}

void tst_status_timer::networkSignalPicture()
{
    QFETCH(QString, signal);
    QFETCH(int, picture);
    PhoneInfo.Signal = signal;
    // SignalRow counts from 1, the list from 0. The page and the separate picture look-up must
    // agree, so both are checked against the same expected number.
    QCOMPARE(StatusRows::Network().at(StatusRows::SignalRow - 1).picture, picture);
    QCOMPARE(StatusRows::SignalRowPicture(signal), picture);
}

// Runs on a core application without a GUI, so the tests need no display; this works because
// plans, pictures and drawings are checked as plain data.
QTEST_GUILESS_MAIN(tst_status_timer)
#include "tst_status_timer.moc"
