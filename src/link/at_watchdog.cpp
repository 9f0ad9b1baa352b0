#include "link/at_watchdog.h"

#include "core/debug_log.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "platform/user_prompts.h"

#include <QElapsedTimer>
#include <QTimer>

#include <utility>

namespace Watchdog {

namespace {

int tickMs = 1000;
// Tests: the timer fires this share of its interval early, as a coarse
// timer may.
int earlyPercent = 0;
int tag = 0;
// When the next second is to be taken off TimeoutCount, in nanoseconds on
// the monotonic clock below: a timer that fires before it only wakes the
// wait.
qint64 tickDueNs = 0;
constexpr qint64 NsPerMs = 1000 * 1000;
bool connecting = false;
int callerTellsDepth = 0;
int withheldBoxes = 0; // "Timeout" boxes a CallerTells scope held back
// The link was closed at a strike, with its message, and no command was
// armed since.
bool closingTold = false;

QTimer &timer()
{
    static QTimer *instance = [] {
        auto *t = new QTimer;
        t->setTimerType(Qt::PreciseTimer);
        t->setInterval(tickMs);
        QObject::connect(t, &QTimer::timeout, [] { TimerOUT_Timer(); });
        return t;
    }();
    return *instance;
}

qint64 nowNs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.nsecsElapsed();
}

// The timer wakes the wait when the next second is due, `ns` from now.
void wakeIn(qint64 ns)
{
    const qint64 ms = (ns + NsPerMs - 1) / NsPerMs;
    timer().start(int(qMax<qint64>(1, ms - ms * earlyPercent / 100)));
}

// The count runs from now: its first second ends a whole tick later.
void startCounting()
{
    tickDueNs = nowNs() + tickMs * NsPerMs;
    wakeIn(tickMs * NsPerMs);
}

} // namespace

QTimer &TimerOUT() { return timer(); }
int Tag() { return tag; }

void Arm(int seconds)
{
    timer().stop();
    TimeoutCount = qint16(seconds);
    tag = seconds;
    closingTold = false;
    startCounting();
}

void Reload()
{
    // The seconds keep their steps (a limit clamped to them stays exact):
    // when the next one falls due before a whole second has passed, the
    // count holds one more, so that the wait lasts the Tag at least.
    const bool partSecond = timer().isActive() && tickDueNs - nowNs() < tickMs * NsPerMs;
    TimeoutCount = qint16(tag + (partSecond ? 1 : 0));
}

void Disarm()
{
    timer().stop();
    // The wait sleeps until something it watches changes: a stopped
    // watchdog never ticks again to wake it.
    AtEngine::wake();
}

void DisarmUnlessWaiting()
{
    if (AtEngine::InFlight())
        return;
    Disarm();
}

bool IsArmed()
{
    return timer().isActive();
}

void TimerOUT_Timer()
{
    // A timer may fire early: only a second that has passed on the
    // monotonic clock is taken off the count.
    const qint64 now = nowNs();
    if (now < tickDueNs) {
        wakeIn(tickDueNs - now);
        return;
    }
    tickDueNs += tickMs * NsPerMs;
    if (tickDueNs <= now) // the program was held up: the next second runs from now
        tickDueNs = now + tickMs * NsPerMs;
    wakeIn(tickDueNs - now);
    --TimeoutCount;
    if (TimeoutCount <= 0) { // also a wait armed with 0 seconds ends, instead of never
        Debug::LogDebug(QStringLiteral("timeout! [%1]").arg(TimeoutHits));
        ++TimeoutHits;
        timer().stop();
        AtEngine::wake();
        if (TimeoutHits >= 2) {
            if (!Connected || TimeoutHits >= 3) {
                LinkIdle = false;
                Connected = false;
                Link::PortaChiudi();
                // The connect handshake tells itself why it failed: it knows
                // whether the phone answered its wake-up, and a phone that
                // did is never told to replug its cable.
                if (!connecting) {
                    Prompts::MsgBox(Txt(100), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
                    closingTold = true;
                }
            } else if (connecting) {
                Debug::LogDebug(QStringLiteral("no warning while connecting"));
            } else {
                WarnTimeout();
            }
        }
        if (LinkHooks::EnableStatusTimer)
            LinkHooks::EnableStatusTimer();
        HandshakeBusy = false;
    }
    AtEngine::wake();
}

bool TakeClosingTold()
{
    return std::exchange(closingTold, false);
}

void Forgive()
{
    if (TimeoutHits == 0)
        return;
    Debug::LogDebug(QStringLiteral("answered in step: the strikes count anew"));
    TimeoutHits = 0;
}

void SetConnecting(bool on)
{
    connecting = on;
}

void WarnTimeout()
{
    // An operation shows its wait window: it tells the user itself what
    // stopped it, in the user's language, and one stop is one message.
    if (callerTellsDepth > 0 || WaitWindow::IsShown()) {
        ++withheldBoxes;
        Debug::LogDebug(QStringLiteral("no warning: the caller tells what stopped"));
        return;
    }
    Prompts::MsgBox(QStringLiteral("Timeout"), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
}

CallerTells::CallerTells() : withheldBefore_(withheldBoxes)
{
    ++callerTellsDepth;
}

bool CallerTells::withheld() const
{
    return withheldBoxes > withheldBefore_;
}

CallerTells::~CallerTells()
{
    --callerTellsDepth;
}

int TickMs() { return tickMs; }

void setTickMsForTests(int ms)
{
    tickMs = ms;
    timer().setInterval(ms);
}

void setEarlyTimerForTests(int percent)
{
    earlyPercent = qBound(0, percent, 90);
}

void resetForTests()
{
    timer().stop();
    tag = 0;
    connecting = false;
    callerTellsDepth = 0;
    closingTold = false;
    earlyPercent = 0;
    setTickMsForTests(1000);
}

} // namespace Watchdog
