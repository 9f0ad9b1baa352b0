/*
 * Keeps one shared pointer to the display in use; current() falls back to a do-nothing object, so
 * callers need no null check.
 */
#include "platform/wait_display.h"

namespace WaitDisplay {

namespace {

class SilentDisplay : public Display
{
public:
    void show(const QString &, bool, int) override {}
    void hide() override {}
    void setLedColour(Rgb) override {}
    void setOwnerEnabled(int, bool, bool) override {}
    void setBusyPointer(bool) override {}
    void repaintNow() override {}
};

SilentDisplay silent;
Display *installed = nullptr;

} // namespace

Display &current()
{
    return installed ? *installed : silent;
}

void install(Display *display)
{
    // A display must be replaced here before it is destroyed.
    installed = display;
}

} // namespace WaitDisplay
