#include "link/wait_window.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "platform/wait_display.h"

#include <QCoreApplication>

namespace WaitWindow {

namespace {

WaitDisplay::Rgb led = LedRed;
bool shown = false;
bool cancelPressed = false;
QString message;

void setLed(WaitDisplay::Rgb colour)
{
    led = colour;
    WaitDisplay::current().setLedColour(colour);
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
    AbortRequested = true;
    cancelPressed = true;
    AtEngine::wake();
}

bool CancelPressed()
{
    return cancelPressed;
}

bool IsShown() { return shown; }
QString Message() { return message; }
bool CancelOffered() { return shown && WaitCancellable; }

void resetForTests()
{
    shown = false;
    cancelPressed = false;
    message.clear();
    led = LedRed;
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
    WaitWindow::led = WaitWindow::LedRed;
    WaitWindow::shown = true;
    WaitWindow::cancelPressed = false;
    WaitWindow::message = shownText;
    WaitDisplay::current().show(shownText, cancellable, PhoneModel);
    WaitDisplay::current().repaintNow();
    WaitDisplay::current().setBusyPointer(true);
    QCoreApplication::processEvents();
}

void SetWaitMessage(const QString &text)
{
    if (!WaitWindow::shown)
        return;
    WaitWindow::message = text;
    WaitDisplay::current().setMessage(text);
    WaitDisplay::current().repaintNow();
}

void HideWait()
{
    WaitDisplay::current().setBusyPointer(false);
    WaitDisplay::current().hide();
    WaitWindow::shown = false;
    if (WaitWindow::OwnerHasWindow(WaitOwner))
        WaitDisplay::current().setOwnerEnabled(WaitOwner, true, WaitWindow::OwnerGetsFocus(WaitOwner));
    QCoreApplication::processEvents();
}

} // namespace Modulo1
