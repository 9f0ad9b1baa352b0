// The contact detail pane's labels, and the picture and FlexMemory windows
// that open over the hidden main window.
#include "shell/ui/frm_main.h"

#include "core/desktop_services.h"
#include "core/ui/desktop_windows.h"
#include "link/link_state.h"
#include "media/ui/frm_logo.h"
#include "obex/ui/frm_flex.h"
#include "shell/detail_labels.h"
#include "shell/ui/forms.h"
#include "shell/view_code.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

void frmMain::labRI_Click(int index)
{
    if (index < 0 || index >= int(labRI.size()))
        return;
    const QString text = labRI[index]->text();
    const Shell::DetailLabelClick click = Shell::detailLabelClick(index, text);
    switch (click) {
    case Shell::DetailLabelClick::NumberMenu:
        menu(QStringLiteral("popRIN"))->setProperty("Tag", QString::number(index));
        popupAtPointer(QStringLiteral("popRIN"));
        break;
    case Shell::DetailLabelClick::Mail:
    case Shell::DetailLabelClick::Web:
        // Only a web or mail link goes to the desktop; the outcome is not examined.
        Modulo1::ShellOpen(Shell::detailLabelLink(click, text));
        break;
    case Shell::DetailLabelClick::Nothing:
        break;
    }
}

void frmMain::ShowLogo()
{
    selectingByCode_ = true;
    D25Tree->clearSelection();
    selectingByCode_ = false;
    if (!Connected)
        return;
    // The picture window (WaitOwner 10) takes the main window's place;
    // CurrentView stays as it is.
    auto *logo = Forms::instance<frmLogo>();
    openOverMainWindow(logo);
    logo->Form_Load();
}

void frmMain::ShowBrunvexor()
{
    selectingByCode_ = true;
    D25Tree->clearSelection();
    selectingByCode_ = false;
    if (!Connected)
        return;
    // The FlexMemory window (WaitOwner 11) over the hidden main window.
    auto *flex = Forms::instance<frmFlex>();
    openOverMainWindow(flex);
    CurrentView = ViewBrunvexor;
    flex->Form_Load();
}

void frmMain::openOverMainWindow(QWidget *child)
{
    if (!child)
        return;
    setEnabled(false);
    hide();
    overChild_ = child;
    child->installEventFilter(this);
    connect(child, &QObject::destroyed, this, [this, child] { giveControlBack(child); });
    if (!child->isVisible()) {
        Modulo1::CenterForm(child);
        child->show();
    }
}

void frmMain::giveControlBack(QWidget *child)
{
    // Whichever of the child's close events comes first does the work.
    if (!child || overChild_ != child)
        return;
    overChild_ = nullptr;
    WaitOwner = 0;
    setEnabled(true);
    show();
    activateWindow();
    setFocus();
}
