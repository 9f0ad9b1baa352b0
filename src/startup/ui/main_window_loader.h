#pragma once
// Loading the main window from the start-up form.

class QWidget;

namespace Startup {

// Loads the program-wide main window (its load handler builds it for the
// last model, applies the saved link settings and shows it) and returns it.
QWidget *LoadMainWindow();

} // namespace Startup
