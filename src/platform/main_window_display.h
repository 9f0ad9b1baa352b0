#pragma once
// What module code shows on the main window during a long operation: a text
// in a status-bar panel, the progress bar, the window disabled meanwhile, and
// the navigation tree rebuilt when the folders it shows have changed. The
// main window installs its side when it is created; until then, and in tests
// of the module side, a silent one does nothing.

#include <QString>

namespace MainWindowDisplay {

class Display
{
public:
    virtual ~Display() = default;
    // The text of status-bar panel `panel` (1 to 6).
    virtual void setStatusText(int panel, const QString &text) = 0;
    // The progress bar shown with this maximum and value.
    virtual void showProgress(double value, double maximum) = 0;
    virtual void setProgress(double value) = 0;
    virtual void hideProgress() = 0;
    // The main window takes input or not.
    virtual void setEnabled(bool enabled) = 0;
    // frmMain.InitLang: the captions set again and the navigation tree
    // rebuilt for the model.
    virtual void rebuildTree() = 0;
};

// The start of a long operation on the main window: the window disabled,
// `text` in panel 5, the progress bar shown empty with that maximum.
void beginLongOperation(const QString &text, double maximum);
// Its end: panel 5 emptied, the progress bar hidden, the window enabled.
void endLongOperation();

// The display in use; until one is installed, a silent one.
Display &current();
// Installs `display` (not owned); nullptr returns to the silent one.
void install(Display *display);

} // namespace MainWindowDisplay
