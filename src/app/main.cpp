// The program's entry: loads the settings and opens the main window.
#include "link/app_settings.h"
#include "link/string_table.h"
#include "platform/ui/widget_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Marentix"));
    QApplication::setApplicationName(QStringLiteral("Marentix"));
    QApplication::setApplicationVersion(QStringLiteral(MARENTIX_VERSION));
    PlatformUi::install();

    // The start-up window (splash, single instance, first language choice)
    // takes these steps over when it is part of the program.
    Modulo1::LoadSettings();
    if (AppSettings.Language <= StringTable::German)
        LangBase = StringTable::BaseOf(AppSettings.Language);

    Forms::instance<frmMain>()->Form_Load();
    return app.exec();
}
