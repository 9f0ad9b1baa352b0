#include "link/at_watchdog.h"

#include "core/debug_log.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "platform/user_prompts.h"

#include <QTimer>

namespace Watchdog {

namespace {

int tickMs = 1000;
int tag = 0;
bool connecting = false;
int callerTellsDepth = 0;
int withheldBoxes = 0; // "Timeout" boxes a CallerTells scope held back

QTimer &timer()
{
    static QTimer *instance = [] {
        auto *t = new QTimer;
        t->setInterval(tickMs);
        QObject::connect(t, &QTimer::timeout, [] { TimerOUT_Timer(); });
        return t;
    }();
    return *instance;
}

} // namespace

QTimer &TimerOUT() { return timer(); }
int Tag() { return tag; }

void Arm(int seconds)
{
    timer().stop();
    TimeoutCount = qint16(seconds);
    tag = seconds;
    timer().start(tickMs);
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
                Prompts::MsgBox(Txt(100), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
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

void SetConnecting(bool on)
{
    connecting = on;
}

void WarnTimeout()
{
    if (callerTellsDepth > 0) {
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

void resetForTests()
{
    timer().stop();
    tag = 0;
    connecting = false;
    callerTellsDepth = 0;
    setTickMsForTests(1000);
}

} // namespace Watchdog
