/*
 * Decides what one tick of the status timer does and interprets the battery and signal texts.
 * PlanTick copies the present state into a plan, settles whether the link is up, then lets either
 * the connected or the disconnected look fill in the rest; polls are counted only when connected.
 * The plan changes nothing by itself: the caller applies it and hands the counters back in the
 * next TickInput. TakeBatteryReply, in contrast, writes to the global PhoneInfo.
 */
#include "startup/status_timer.h"

#include "calls/operator_tables.h"
#include "calls/signal_level.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/phone_identity.h"
#include "link/status_queries.h"
#include "platform/vb.h"

namespace StatusTimer {

namespace {

// Shared by the whole process. While it is 0, any level above 0 counts as nested.
int mainLoopLevel = 0;

constexpr int ConnectKey = 88;     // "Connect"
constexpr int DisconnectKey = 89;  // "Disconnect"
constexpr int ConnectedKey = 87;   // "Connected to COM"
constexpr int NotConnectedKey = 78;

void connectedLook(const TickInput &in, TickPlan &plan)
{
    // During a handshake the text stays unset, so the plan does not overwrite what the status bar
    // shows.
    if (!in.handshakeBusy)
        plan.statusText = ConnectedText(in.irda, in.commPort);
    // Only the disconnected picture is replaced, and this happens during a handshake too; a button
    // with any other picture keeps it.
    if (plan.button.picture == DisconnectedPicture) {
        plan.button.picture = ConnectedPicture;
        plan.button.tooltip = Txt(DisconnectKey);
    }
    // The tooltip follows the language too, not only the picture.
    if (plan.button.picture == ConnectedPicture && !in.handshakeBusy)
        plan.button.tooltip = Txt(DisconnectKey);
    plan.ledsShown = true;
    plan.menus = ConnectedMenus();
}

void disconnectedLook(const TickInput &in, TickPlan &plan)
{
    plan.stopWatchdog = !in.handshakeBusy;
    plan.setLinkIdle = true;
    plan.ledsShown = false;
    // A disabled button is given back only when no handshake runs; until then the button and the
    // status text pass through unchanged.
    if (!plan.button.enabled && !in.handshakeBusy) {
        plan.button.enabled = true;
        plan.button.tooltip = Txt(ConnectKey);
    }
    if (!in.handshakeBusy) {
        if (plan.button.picture == ConnectedPicture)
            plan.button.picture = DisconnectedPicture;
        plan.button.tooltip = Txt(ConnectKey);
        plan.statusText = Txt(NotConnectedKey);
    }
    plan.menus = DisconnectedMenus();
    plan.panelsDisabled = true;
    if (plan.currentView == 13)
        plan.currentView = 14;
    plan.relayout = true;
}

void countPolls(const TickInput &in, TickPlan &plan)
{
    // A tick that may not poll leaves both counters where they are and both due flags false, so
    // waiting time is neither lost nor added.
    plan.pollingAllowed = in.pollAllowed && in.linkIdle && !in.obexMode && in.quietTick;
    if (!plan.pollingAllowed)
        return;
    // Counted up before the test: a counter of 76 becomes 77 and is not yet due, the next allowed
    // tick makes it 78 and is. Nothing is reset here, so a poll that could not run stays due on
    // the following allowed ticks.
    ++plan.batteryPollTicks;
    plan.batteryDue = plan.batteryPollTicks > BatteryPollAfter;
    ++plan.signalPollTicks;
    plan.signalDue = plan.signalPollTicks > SignalPollAfter;
}

} // namespace

TickPlan PlanTick(const TickInput &in)
{
    // Start from the present values, so whatever a look does not touch comes out as it went in.
    TickPlan plan;
    plan.button = in.button;
    plan.currentView = in.currentView;
    plan.batteryPollTicks = in.batteryPollTicks;
    plan.signalPollTicks = in.signalPollTicks;

    // A link that the other side or the system closed shows in this tick.
    bool connected = in.connected;
    // Both flags must agree: a closed port overrides the connected flag, and clearConnected tells
    // the caller to drop that flag as well.
    if (!in.portOpen && connected) {
        plan.clearConnected = true;
        connected = false;
    }
    plan.connected = connected;
    if (connected) {
        connectedLook(in, plan);
        countPolls(in, plan);
    } else {
        disconnectedLook(in, plan);
    }
    return plan;
}

const QList<MenuState> &ConnectedMenus()
{
    // Index -1 marks an item that is not part of an indexed group. The list is built once and
    // returned by reference, so it stays valid until the program exits.
    static const QList<MenuState> menus = {
        {"mnuTConn", -1, false},     {"mnuTDisc", -1, true},      {"mnuTAlim", -1, true},
        {"mnuTRete", -1, true},      {"mnuTAltro", -1, true},     {"mnuTCredito", -1, true},
        {"mnuTSpegni", -1, true},    {"mnuRubRic", -1, true},     {"mnuRubVis", -1, true},
        {"mnuRubSalvaF", -1, true},  {"mnuSMSRic", -1, true},     {"mnuSMSNew", -1, true},
        {"mnuSMSVInfo", -1, true},   {"mnuSMSVM", 0, true},       {"mnuSMSVM", 1, true},
        {"mnuSMSVM", 2, true},       {"mnuSMSVM", 3, true},       {"mnuSMSNotifica", -1, true},
        {"mnuCRic", -1, true},       {"mnuCVisProm", -1, true},   {"mnuLRic", -1, true},
        {"mnuLVis", -1, true},
    };
    return menus;
}

const QList<MenuState> &DisconnectedMenus()
{
    // Not the mirror image of ConnectedMenus: items missing here, such as mnuRubVis or mnuSMSNew,
    // are not switched off by this look and keep the state they had.
    static const QList<MenuState> menus = {
        {"mnuTel", -1, true},        {"mnuRub", -1, true},        {"mnuSMS", -1, true},
        {"mnuCal", -1, true},        {"mnuList", -1, true},       {"mnuOpzioni", -1, true},
        {"mnuHelp", -1, true},       {"mnuTConn", -1, true},      {"mnuTDisc", -1, false},
        {"mnuTAlim", -1, false},     {"mnuTRete", -1, false},     {"mnuTAltro", -1, false},
        {"mnuTCredito", -1, false},  {"mnuTSpegni", -1, false},   {"mnuRubRic", -1, false},
        {"mnuSMSRic", -1, false},    {"mnuCRic", -1, false},      {"mnuLRic", -1, false},
    };
    return menus;
}

QString ConnectedText(bool irda, int commPort)
{
    const QString text = Txt(ConnectedKey);
    // Cuts "COM" from "Connected to COM" to give "Connected to IrDA". Every translation of text 87
    // must therefore end in a three-letter port word; qMax keeps the length from going negative on
    // a shorter text.
    if (irda)
        return vb::Left(text, qMax<qsizetype>(0, text.size() - 3)) + QStringLiteral("IrDA");
    return text + QString::number(commPort);
}

std::optional<StatusPicture> TakeBatteryReply(const QString &reply)
{
    const QString trimmed = vb::Trim(reply);
    if (trimmed.isEmpty())
        return std::nullopt;
    // A reply that does not parse skips this block, and the picture and tooltip below are then
    // made from the level stored earlier.
    if (const auto reading = StatusReplies::ParseCbc(trimmed)) {
        // A code outside 0 to 3 names no power source: those fields stay.
        if (reading->source < PowerSourceNames.size()) {
            PhoneInfo.PowerSourceText = PowerSourceNames.at(reading->source);
            PhoneInfo.PowerSource = reading->source;
        }
        PhoneInfo.BatteryLevelText = reading->levelText;
    }
    StatusPicture look;
    // Without any level read yet there is nothing to draw.
    if (!PhoneInfo.BatteryLevelText.isEmpty())
        look.picture = BatteryPicture(PhoneInfo.BatteryLevelText);
    look.tooltip = PhoneInfo.BatteryLevelText;
    return look;
}

std::optional<int> BatteryPicture(const QString &levelText)
{
    // The tie rule shows at "50%": 2.5 becomes 2, picture 3. "105%" still rounds to 5 and gives
    // picture 6; "110%" is 5.5, rounds to 6 and gives none.
    const long long picture = vb::RoundHalfEven(vb::Val(levelText) / 20) + 1;
    if (picture < 1 || picture > 6)
        return std::nullopt;
    return int(picture);
}

StatusPicture SignalPicture(const QString &signal)
{
    return {Modulo1::SignalLevelOf(signal) + 7, signal};
}

std::array<QString, 5> ClockFields(const QDateTime &now)
{
    // Both texts come from the same moment, so the fields cannot straddle a minute or a midnight.
    // Mid counts from 1: from yyMMdd, position 3 is the month. Leading zeros are kept.
    const QString d = now.toString(QStringLiteral("yyMMdd"));
    const QString t = now.toString(QStringLiteral("HHmmss"));
    return {vb::Right(d, 2), vb::Mid(d, 3, 2), vb::Left(d, 2), vb::Left(t, 2), vb::Mid(t, 3, 2)};
}

void setMainLoopLevel(int level)
{
    mainLoopLevel = level;
}

bool InNestedWait(int loopLevel)
{
    return loopLevel > mainLoopLevel;
}

} // namespace StatusTimer
