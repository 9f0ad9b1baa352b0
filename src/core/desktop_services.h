#pragma once
// Small desktop services every subsystem calls: sound cues, a pause that
// keeps the program responsive, the folder chooser, opening links and
// documents, and the system version the features are offered on.
// The services that need a window go through interfaces the program
// installs at start (platform/user_prompts.h, platform/sound.h and the
// launcher below); tests install their own.

#include <QString>
#include <QUrl>

namespace DesktopServices {

// Opens a URL with the desktop's handler (browser, mail program, viewer).
class Launcher
{
public:
    virtual ~Launcher() = default;
    virtual bool openUrl(const QUrl &url) = 0;
};

// The launcher in use; until one is installed, one that opens nothing.
Launcher &current();
// Installs `launcher` (not owned); nullptr returns to the default.
void install(Launcher *launcher);

// What ShellOpen would open for a text from phone or file data: an http or
// https URL (a bare host such as "www.example.org" gets "http://"), or a
// mailto URL with the first address only and no parameters. An invalid URL
// for anything else: local paths, programs, "file:", other schemes, "-".
QUrl SafeLinkOf(const QString &text);

// Tests: Delay waits `scale` times its interval (1 in the program).
void setDelayScaleForTests(double scale);

} // namespace DesktopServices

namespace Modulo1 {

// Plays "\ok.wav", "\sms.wav" ... from the program folder without waiting;
// nothing when the sound cues are off (AppSettings.Sound 0); the system
// beep when the file is missing.
void PlaySoundFile(const QString &name);

// Waits `ms` milliseconds while the program goes on handling its events
// (received data, timers, clicks); the events already due are handled at
// least once. Each call has its own timer and returns no earlier than its
// own time, also when an event handler inside the wait calls Delay again.
// A negative or zero interval returns at once.
void Delay(int ms);

// The folder chooser; empty when cancelled.
QString BrowseForFolder(const QString &title, const QString &startFolder = QString());

// Opens a link that comes from phone or file data (a contact's web or mail
// field, the about box): only http(s) and mailto targets are opened, see
// DesktopServices::SafeLinkOf. True when it was handed to the desktop.
bool ShellOpen(const QString &target);
// Opens a local file that the program itself wrote (an exported page, a
// saved text): only an existing file is opened. True when handed over.
bool OpenLocalFile(const QString &path);

// The system version on which the program's features are offered: the
// IrDA link is offered on "Windows 2000", which is what this answers.
QString WindowsVersionName();

} // namespace Modulo1
