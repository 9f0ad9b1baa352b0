// The program's entry: the start-up form takes it from here (single
// instance, settings, first language choice, splash, main window).
#include "link/ui/frm_wait.h"
#include "platform/ui/widget_prompts.h"
#include "shell/installed_services.h"
#include "startup/ui/frm_i.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Marentix"));
    QApplication::setApplicationName(QStringLiteral("Marentix"));
    QApplication::setApplicationVersion(QStringLiteral(MARENTIX_VERSION));
    PlatformUi::install();
    InstallWaitWindow();
    Shell::InstallServices();

    if (!frmI::Start())
        return 0;
    return app.exec();
}
