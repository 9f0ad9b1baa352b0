#pragma once
// The wait window around long phone operations: the operation's message,
// the phone's picture over a running animation, an activity LED that
// flickers as data arrive, and Cancel when the operation can stop between
// steps. Cancel sets AbortRequested, which the AT engine obeys.
//
// While it is shown, the window named by WaitOwner is disabled:
//   0 the main window (it gets the focus back), 1 the SMS composer (enabled
//   again without the focus), 2 the phonebook entry editor, 3 the reminder
//   editor, 6 the phonebook sending dialog, 10 the picture window,
//   11 the FlexMemory window; 4, 5, 7, 8, 9 and any other code: no window.
// Each window registers itself under its code with the display
// (link/ui/frm_wait.h); the caller sets WaitOwner before ShowWait.
//
// A wait window shown without Cancel offers it once it has been shown for
// OfferCancelAfterMs while a command or an OBEX exchange is in flight (the
// window is shown again with Cancel): every wait for the phone can be
// cancelled.
//
// The LED: every chunk on the serial link turns it dark blue, or orange
// when it is dark blue; every chunk on the bridge socket turns it green
// when it is red, else red. Each ShowWait starts with a red LED.
//
// The window shows what a person can follow: the message and the LED change
// on the screen at most every RefreshMs (a read changes them for every slot
// and every chunk), the first change after a quiet spell at once, and the
// last state always, at most RefreshMs after it was set. Message() and
// LedColour() are the state itself, at every moment.

#include "platform/wait_display.h"

#include <QString>

namespace Modulo1 {

// The message that stands for the wait window's own text 363
// "Communication with phone...".
inline const QString DefaultWaitMessage = QStringLiteral("kaboom");

// Shows the wait window anew with `message` (DefaultWaitMessage for the
// window's own text), Cancel when `cancellable`; disables the owner window
// and shows the hourglass.
void ShowWait(const QString &message, bool cancellable);
// Replaces the message of the wait window now shown (a caller's progress);
// nothing when none is shown.
void SetWaitMessage(const QString &message);
// Closes it, enables the owner window again (with the focus, except the
// SMS composer) and restores the pointer. Harmless when nothing is shown.
void HideWait();

} // namespace Modulo1

namespace WaitWindow {

// The shortest time between two changes of the window on the screen.
inline constexpr int RefreshMs = 250;
// How long a wait runs before Cancel is offered (a second and a half of
// the watchdog's ticks for the AT commands; tests shorten the tick).
inline constexpr int OfferCancelAfterMs = 1500;

inline constexpr WaitDisplay::Rgb LedRed = WaitDisplay::rgb(255, 0, 0);
inline constexpr WaitDisplay::Rgb LedDarkBlue = WaitDisplay::rgb(0, 0, 153);
inline constexpr WaitDisplay::Rgb LedOrange = WaitDisplay::rgb(255, 107, 9);
inline constexpr WaitDisplay::Rgb LedGreen = WaitDisplay::rgb(0, 255, 0);

// The serial receive path, for every chunk (frmWait.FlashLED).
void FlashLED();
// The socket receive path, for every chunk.
void ToggleSocketLED();
WaitDisplay::Rgb LedColour();

// The Cancel button (frmWait.pAnnulla_Click): sets AbortRequested, which
// ends the command in flight at once.
void pAnnulla_Click();
// Cancel was pressed in the wait window shown last (until the next
// ShowWait). AbortRequested tells the command in flight and is cleared by
// the next command; this stays, so an operation of many commands stops at
// its next step and can tell the user it was cancelled.
bool CancelPressed();
// How many times Cancel was given since the program started (a loop of
// operations, each with its own wait window, tells by it that one of them
// was cancelled: link/operation_chain.h).
int Cancels();
// How many times a wait window was shown (ShowWait) since the program
// started: each operation the user starts shows its own, so a change of
// it tells that a new operation began.
int Shows();
// The operation Cancel was pressed in has ended (a command of the user's:
// shell/user_commands.h): the Cancel is spent, and CancelPressed() is false
// until Cancel is pressed again, so an operation begun after it is never
// taken for cancelled. Nothing while a wait window is shown (its operation
// still runs) or a Cancel is set aside.
void SpendCancel();

// While one lives, a Cancel already pressed is set aside: the one read
// that finds out what a cancelled change left (link/lost_answers.h) goes
// out and is judged by its own answers. Cancel pressed again meanwhile is
// the same Cancel (a double click): it does not stop that read, which
// ends by its own answer or its own time-out. At its end Cancel counts as
// pressed again. (Made with no Cancel pressed, it sets nothing aside, and
// a Cancel meanwhile is one.)
class CancelSetAside
{
public:
    CancelSetAside();
    ~CancelSetAside();
    CancelSetAside(const CancelSetAside &) = delete;
    CancelSetAside &operator=(const CancelSetAside &) = delete;

private:
    bool pressed_;
};

// What the window shows now.
bool IsShown();
QString Message();
bool CancelOffered();

// Whether a wait-owner code names a window, and whether that window gets
// the focus back when the wait window closes.
bool OwnerHasWindow(int ownerCode);
bool OwnerGetsFocus(int ownerCode);

// Tests: nothing shown, LED red.
void resetForTests();

} // namespace WaitWindow
