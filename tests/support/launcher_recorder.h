#pragma once
// What the desktop is asked to open (links, files): while a recorder lives
// it is the program's launcher, and it keeps every URL handed to it. It
// answers as `answer` says: true, as a desktop that opens them, or false,
// as one with no program for them.

#include "core/desktop_services.h"

#include <QList>
#include <QUrl>

namespace TestSupport {

class LauncherRecorder : public DesktopServices::Launcher
{
public:
    LauncherRecorder() { DesktopServices::install(this); }
    ~LauncherRecorder() override { DesktopServices::install(nullptr); }
    LauncherRecorder(const LauncherRecorder &) = delete;
    LauncherRecorder &operator=(const LauncherRecorder &) = delete;

    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return answer;
    }

    QList<QUrl> opened;
    bool answer = true;
};

} // namespace TestSupport
