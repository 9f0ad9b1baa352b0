/*
 * Names the application and installs its services before the start-up form runs, then stays in the
 * event loop until the program ends.
 */
#include "startup/ui/program_start.h"

#include "link/ui/frm_wait.h"
#include "platform/ui/widget_prompts.h"
#include "shell/installed_services.h"
#include "startup/ui/frm_i.h"

#include <QApplication>
#include <QString>

namespace ProgramStart {

int Run(QApplication &app)
{
    QApplication::setOrganizationName(QStringLiteral("Marentix"));
    QApplication::setApplicationName(QStringLiteral("Marentix"));
    QApplication::setApplicationVersion(QStringLiteral(MARENTIX_VERSION));
    PlatformUi::install();
    InstallWaitWindow();
    Shell::InstallServices();

    // A refused start skips the event loop and still counts as a normal exit.
    if (!frmI::Start())
        return 0;
    return app.exec();
}

} // namespace ProgramStart
