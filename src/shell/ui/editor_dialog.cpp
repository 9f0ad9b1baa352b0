#include "shell/ui/editor_dialog.h"

#include "link/link_state.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// Refuses typing beyond the limit; a text already longer (set by the
// program) may only get shorter.
class TypingLimit : public QValidator
{
public:
    TypingLimit(QLineEdit *box, int limit) : QValidator(box), box_(box), limit_(limit) {}
    State validate(QString &input, int &) const override
    {
        return input.size() <= limit_ || input.size() < box_->text().size() ? Acceptable : Invalid;
    }

private:
    QLineEdit *box_;
    int limit_;
};

} // namespace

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

void EditorDialog::limitTyping(QLineEdit *box, int limit)
{
    box->setMaxLength(32767);
    box->setValidator(new TypingLimit(box, limit));
}
