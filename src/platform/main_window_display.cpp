/*
 * Keeps one display pointer and routes the calls of a long operation through it. current()
 * substitutes a do-nothing object while the pointer is null, so callers need no null check.
 */
#include "platform/main_window_display.h"

namespace MainWindowDisplay {

namespace {

class SilentDisplay : public Display
{
public:
    void setStatusText(int, const QString &) override {}
    void showProgress(double, double) override {}
    void setProgress(double) override {}
    void hideProgress() override {}
    void setEnabled(bool) override {}
    void rebuildTree() override {}
};

SilentDisplay silent;
Display *installed = nullptr;

} // namespace

Display &current()
{
    return installed ? *installed : silent;
}

void beginLongOperation(const QString &text, double maximum)
{
    Display &window = current();
    window.setEnabled(false);
    window.setStatusText(5, text);
    window.showProgress(0.001, maximum);
}

void endLongOperation()
{
    Display &window = current();
    window.setStatusText(5, QString());
    window.hideProgress();
    window.setEnabled(true);
}

void install(Display *display)
{
    // Just the pointer is kept, so a display has to be uninstalled before it is destroyed.
    installed = display;
}

} // namespace MainWindowDisplay
