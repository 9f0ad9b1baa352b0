#include "shell/ui/editor_dialog.h"

#include "link/link_state.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QKeyEvent>

EditorDialog::EditorDialog(QWidget *parent) : QDialog(parent ? parent : Forms::slot<frmMain>().data())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
}

void EditorDialog::done(int result)
{
    if (!closed_) {
        closed_ = true;
        DialogClosed = true;
        WaitOwner = 0;
        if (QWidget *main = Forms::slot<frmMain>().data()) {
            main->setEnabled(true);
            main->activateWindow();
            main->setFocus();
        }
    }
    QDialog::done(result);
}

void EditorDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
