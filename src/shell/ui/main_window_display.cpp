// The main window's side of what module code shows on it during a long
// operation (platform/main_window_display.h).
#include "shell/ui/frm_main.h"

#include "platform/main_window_display.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace {

// The progress bar counts in thousandths, so that the fractional values the
// loaders start from (0.001) show as an empty bar.
constexpr double ProgressScale = 1000.0;

class MainWindowOnScreen : public MainWindowDisplay::Display
{
public:
    QPointer<frmMain> window;

    void setStatusText(int panel, const QString &text) override
    {
        if (window && window->sbarPanel(panel))
            window->sbarPanel(panel)->setText(text);
    }
    void showProgress(double value, double maximum) override
    {
        if (!window)
            return;
        window->PBarMain->setRange(0, int(maximum * ProgressScale));
        setProgress(value);
        window->PBarMain->setVisible(true);
    }
    void setProgress(double value) override
    {
        if (window)
            window->PBarMain->setValue(qBound(0, int(value * ProgressScale), window->PBarMain->maximum()));
    }
    void hideProgress() override
    {
        if (window)
            window->PBarMain->setVisible(false);
    }
    void setEnabled(bool enabled) override
    {
        if (window)
            window->setEnabled(enabled);
    }
    void rebuildTree() override
    {
        if (window)
            window->InitLang();
    }
};

} // namespace

void frmMain::installMainWindowDisplay()
{
    static MainWindowOnScreen display;
    display.window = this;
    MainWindowDisplay::install(&display);
}
