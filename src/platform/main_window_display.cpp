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

void install(Display *display)
{
    installed = display;
}

} // namespace MainWindowDisplay
