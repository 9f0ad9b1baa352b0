#pragma once
// The start of a test that drives the program's windows against the
// simulated phone. Header only: for the tests that link the windows and
// the link fixture.

#include "link/ui/frm_wait.h"
#include "link_fixture.h"
#include "shell/installed_services.h"
#include "shell/view_code.h"
#include "test_support.h"

namespace TestSupport {

// Program state as a new run finds it, the link layer back to its start
// with the watchdog ticking every 50 ms, the program's services and its
// wait window installed, and no page shown yet. Stores a test resets on
// its own are reset before this.
inline void startWindowsOnThePhone()
{
    resetProgramState();
    LinkFixture::resetLinkLayer(50);
    Shell::InstallServices();
    InstallWaitWindow();
    resetCurrentViewForTests();
}

} // namespace TestSupport
