#include "link/wait_window.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "platform/wait_display.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace WaitWindow {

namespace {

WaitDisplay::Rgb led = LedRed;
bool shown = false;
bool cancelPressed = false;
int cancels = 0;
// Wait windows shown (ShowWait) since the program started.
int shows = 0;
// Living CancelSetAside that hold a Cancel pressed before them.
int cancelsSetAside = 0;
QString message;

// What the display shows now, and since when: it follows the state above at
// most every RefreshMs, and always ends showing the last of it.
QString shownMessage;
WaitDisplay::Rgb shownLed = LedRed;
QElapsedTimer sinceRefresh; // invalid until the first change after ShowWait

void refresh();

QTimer &refreshTimer()
{
    static QTimer *timer = [] {
        auto *t = new QTimer;
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer); // never early
        QObject::connect(t, &QTimer::timeout, [] { refresh(); });
        return t;
    }();
    return *timer;
}

void refresh()
{
    refreshTimer().stop();
    if (!shown)
        return;
    bool changed = false;
    if (message != shownMessage) {
        shownMessage = message;
        WaitDisplay::current().setMessage(message);
        WaitDisplay::current().repaintNow();
        changed = true;
    }
    if (led != shownLed) {
        shownLed = led;
        WaitDisplay::current().setLedColour(led);
        changed = true;
    }
    if (changed)
        sinceRefresh.start();
}

// The state changed: the display shows it now when it has not changed for
// RefreshMs, else when that time is up.
void stateChanged()
{
    if (!shown || (message == shownMessage && led == shownLed))
        return;
    if (!sinceRefresh.isValid() || sinceRefresh.elapsed() >= RefreshMs)
        refresh();
    else if (!refreshTimer().isActive())
        refreshTimer().start(int(RefreshMs - sinceRefresh.elapsed()));
}

// A new window shows `text` and a red LED.
void restart(const QString &text)
{
    refreshTimer().stop();
    sinceRefresh.invalidate();
    led = LedRed;
    shownLed = LedRed;
    message = text;
    shownMessage = text;
}

void setLed(WaitDisplay::Rgb colour)
{
    led = colour;
    stateChanged();
}

bool phoneExchangeInFlight()
{
    return AtEngine::InFlight() || (LinkHooks::ObexExchangeBusy && LinkHooks::ObexExchangeBusy());
}

void lookAtOffer();

// Offers Cancel in a wait window shown without it.
QTimer &offerTimer()
{
    static QTimer *timer = [] {
        auto *t = new QTimer;
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, [] { lookAtOffer(); });
        return t;
    }();
    return *timer;
}

int offerDelayMs()
{
    return qMax(1, int(qint64(OfferCancelAfterMs) * Watchdog::TickMs() / 1000));
}

void lookAtOffer()
{
    if (!shown || WaitCancellable)
        return;
    if (!phoneExchangeInFlight()) {
        // Nothing of the phone's yet: looked at again shortly.
        offerTimer().start(qMax(1, offerDelayMs() / 15));
        return;
    }
    Modulo1::ShowWait(message, true);
}

} // namespace

bool OwnerHasWindow(int ownerCode)
{
    switch (ownerCode) {
    case 0:  // frmMain
    case 1:  // frmSMS
    case 2:  // frmInputVoceRub
    case 3:  // frmProm
    case 6:  // frmInviaRub
    case 10: // frmLogo
    case 11: // frmFlex
        return true;
    default:
        return false;
    }
}

bool OwnerGetsFocus(int ownerCode)
{
    return OwnerHasWindow(ownerCode) && ownerCode != 1;
}

void FlashLED()
{
    setLed(led == LedDarkBlue ? LedOrange : LedDarkBlue);
}

void ToggleSocketLED()
{
    setLed(led == LedRed ? LedGreen : LedRed);
}

WaitDisplay::Rgb LedColour()
{
    return led;
}

void pAnnulla_Click()
{
    // Pressed again while the one read that finds out what the first
    // Cancel left goes out: the same Cancel (a double click, or an
    // impatient one), which must not cut the read it is waiting for.
    if (cancelsSetAside > 0)
        return;
    AbortRequested = true;
    cancelPressed = true;
    ++cancels;
    AtEngine::wake();
}

bool CancelPressed()
{
    return cancelPressed;
}

int Cancels()
{
    return cancels;
}

int Shows()
{
    return shows;
}

void SpendCancel()
{
    if (shown || cancelsSetAside > 0)
        return;
    cancelPressed = false;
}

CancelSetAside::CancelSetAside() : pressed_(cancelPressed)
{
    cancelPressed = false;
    if (pressed_)
        ++cancelsSetAside;
}

CancelSetAside::~CancelSetAside()
{
    if (pressed_)
        --cancelsSetAside;
    cancelPressed = cancelPressed || pressed_;
}

bool IsShown() { return shown; }
QString Message() { return message; }
bool CancelOffered() { return shown && WaitCancellable; }

void resetForTests()
{
    offerTimer().stop();
    shown = false;
    cancelPressed = false;
    cancelsSetAside = 0;
    restart(QString());
}

} // namespace WaitWindow

namespace Modulo1 {

void ShowWait(const QString &text, bool cancellable)
{
    const QString shownText = text == DefaultWaitMessage ? Txt(363) : text;
    if (WaitWindow::OwnerHasWindow(WaitOwner))
        WaitDisplay::current().setOwnerEnabled(WaitOwner, false, false);
    WaitCancellable = cancellable;
    // A fresh window: first animation frame, red LED.
    WaitWindow::restart(shownText);
    WaitWindow::shown = true;
    WaitWindow::cancelPressed = false;
    ++WaitWindow::shows;
    WaitDisplay::current().show(shownText, cancellable, PhoneModel);
    WaitDisplay::current().repaintNow();
    WaitDisplay::current().setBusyPointer(true);
    if (cancellable)
        WaitWindow::offerTimer().stop();
    else
        WaitWindow::offerTimer().start(WaitWindow::offerDelayMs());
    QCoreApplication::processEvents();
}

void SetWaitMessage(const QString &text)
{
    if (!WaitWindow::shown)
        return;
    WaitWindow::message = text;
    WaitWindow::stateChanged();
}

void HideWait()
{
    WaitWindow::offerTimer().stop();
    WaitDisplay::current().setBusyPointer(false);
    WaitDisplay::current().hide();
    WaitWindow::shown = false;
    WaitWindow::refreshTimer().stop();
    if (WaitWindow::OwnerHasWindow(WaitOwner))
        WaitDisplay::current().setOwnerEnabled(WaitOwner, true, WaitWindow::OwnerGetsFocus(WaitOwner));
    QCoreApplication::processEvents();
}

} // namespace Modulo1
