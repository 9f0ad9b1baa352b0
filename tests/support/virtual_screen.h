#pragma once
// A virtual screen for the tests that need the window system's own events,
// such as a drag from one widget to another, which the offscreen platform
// cannot carry: the test program starts itself again under xvfb-run (Debian
// package xvfb), with the small window manager twm on that screen (without
// one, no window there counts as a top-level window for a drop) and Qt on
// its xcb platform. Where no X server can be started there (xvfb-run or twm
// missing) the program goes on as it is, and its tests skip with the reason.

#include <QString>

namespace TestSupport {

// Called first in a test program's main, before the application object:
// returns at once when the program already runs on its virtual screen, or
// when none can be had; otherwise the program runs again under xvfb-run and
// this call does not return.
void runOnVirtualScreen(int argc, char *argv[]);
// Why the program does not run on a virtual screen; empty when it does.
QString virtualScreenProblem();

} // namespace TestSupport
