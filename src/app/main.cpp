// The program's entry: the start-up form takes it from here (single
// instance, settings, first language choice, splash, main window).
#include "link/ui/frm_wait.h"
#include "phonebook/phonebook_services.h"
#include "platform/ui/widget_prompts.h"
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
    PhonebookServices::install();

    if (!frmI::Start())
        return 0;
    return app.exec();
}
