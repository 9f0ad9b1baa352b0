#pragma once
// The program's start as its entry runs it: the application's names, the
// platform's prompts, the wait window and the services installed, then the
// start-up form (single instance, settings, first language choice, splash,
// main window) and the event loop.

class QApplication;

namespace ProgramStart {

// Runs the program in `app` until it ends; its exit code.
int Run(QApplication &app);

} // namespace ProgramStart
