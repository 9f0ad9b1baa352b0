#pragma once
// The window-side implementations of the platform interfaces: message
// boxes and choosers (Qt Widgets dialogs), sound cues (Qt Multimedia when
// there is an audio device, else the system beep) and opening links and
// documents (the desktop's handlers), and the setter of the computer's
// clock (the system's time service). The program calls
// PlatformUi::install() once, right after creating the application object;
// it also keeps the threads that painting starts from ending and starting
// again while the program rests.

#include "core/desktop_services.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"

namespace PlatformUi {

class WidgetPrompts : public Prompts::UserPrompts
{
public:
    Prompts::Answer messageBox(const QString &text, Prompts::Buttons buttons, Prompts::Icon icon,
                               const QString &title) override;
    Prompts::Answer detailedMessageBox(const QString &text, const QString &details, Prompts::Buttons buttons,
                                       Prompts::Icon icon, const QString &title) override;
    QString browseForFolder(const QString &title, const QString &startFolder) override;
    QString openFileName(const QString &title, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &fileName, const QString &filter) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText, bool *ok) override;
    Prompts::FileChoice chooseFile(const Prompts::FileRequest &request) override;
};

class DesktopLauncher : public DesktopServices::Launcher
{
public:
    bool openUrl(const QUrl &url) override;
};

// Installs these implementations (kept for the whole run).
void install();

} // namespace PlatformUi
