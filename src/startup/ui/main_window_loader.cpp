#include "startup/ui/main_window_loader.h"

#include "link/ui/frm_wait.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

namespace Startup {

QWidget *LoadMainWindow()
{
    frmMain *main = Forms::instance<frmMain>();
    // The wait window disables the main window while the phone is busy.
    WaitOwnerWindows::Register(0, main);
    main->Form_Load();
    if (!main->isVisible())
        main->show();
    return main;
}

} // namespace Startup
