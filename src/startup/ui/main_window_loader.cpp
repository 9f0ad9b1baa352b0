#include "startup/ui/main_window_loader.h"

#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

namespace Startup {

QWidget *LoadMainWindow()
{
    frmMain *main = Forms::instance<frmMain>();
    main->Form_Load();
    if (!main->isVisible())
        main->show();
    return main;
}

} // namespace Startup
