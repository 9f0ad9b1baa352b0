#pragma once
// What the wait window shows, as module code asks for it. The program
// installs the window-side display at start (frmWait, link/ui/frm_wait.h);
// until then, and in tests of the module side, a silent one does nothing.

#include <QString>
#include <QtGlobal>

namespace WaitDisplay {

// A colour as 0xAARRGGBB (the layout of QRgb, without needing Qt Gui).
using Rgb = quint32;
constexpr Rgb rgb(int red, int green, int blue)
{
    return 0xff000000u | (quint32(red & 0xff) << 16) | (quint32(green & 0xff) << 8) | quint32(blue & 0xff);
}

class Display
{
public:
    virtual ~Display() = default;
    // Shows the wait window anew (animation from its first frame, LED red)
    // with the message, the phone picture of `phoneModel` (none for a
    // model outside the table), and Cancel when `cancellable`.
    virtual void show(const QString &message, bool cancellable, int phoneModel) = 0;
    // Hides and unloads it.
    virtual void hide() = 0;
    // A new message while the window is shown (progress "[k/n]").
    virtual void setMessage(const QString &message) { Q_UNUSED(message); }
    virtual void setLedColour(Rgb colour) = 0;
    // Disables or enables the window registered under a wait-owner code,
    // giving it the focus when `focus`.
    virtual void setOwnerEnabled(int ownerCode, bool enabled, bool focus) = 0;
    // The hourglass pointer over the whole program, or the normal one.
    virtual void setBusyPointer(bool busy) = 0;
    // Lets the window paint now.
    virtual void repaintNow() = 0;
};

// The display in use; until one is installed, a silent one.
Display &current();
// Installs `display` (not owned); nullptr returns to the silent one.
void install(Display *display);

} // namespace WaitDisplay
