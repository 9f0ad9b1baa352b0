#pragma once
// The start of a test that drives the program's windows against the
// simulated phone. Header only: for the tests that link the windows and
// the link fixture.

#include "core/app_settings.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link_fixture.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "sound_recorder.h"
#include "test_support.h"

#include <memory>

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

// What a test of the main window's pages on the simulated phone holds: the
// window, the phone on its link, the user's answers and the sounds heard.
// Each test starts with startTest() and ends with endTest().
struct MainWindowOnPhone
{
    frmMain *w = nullptr;
    std::unique_ptr<LinkFixture::PhoneOnLink> link;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<SoundRecorder> sounds;

    // The program as a new run finds it (startWindowsOnThePhone), the
    // user's answers scripted and the sounds it plays recorded.
    void startTest()
    {
        startWindowsOnThePhone();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        sounds = std::make_unique<SoundRecorder>();
    }

    // startTest(), with the program's sounds installed and on (as the user
    // hears them) and no phone connected yet.
    void startTestWithSoundsOn()
    {
        startTest();
        Sound::InstallSoundFiles();
        AppSettings.Sound = 1;
        Connected = false;
        LinkIdle = true;
    }

    // The main window closed (the windows over it are closed first), the
    // phone and its link gone, the link layer back to its start.
    void endTest()
    {
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        link.reset();
        prompts.reset();
        sounds.reset();
        LinkFixture::resetLinkLayer();
    }
};

} // namespace TestSupport
