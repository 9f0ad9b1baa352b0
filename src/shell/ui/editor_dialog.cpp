/*
 * Base behaviour for editors modal to the main window. The constructor falls back to that window
 * as parent, and done() enables and focuses it once, whatever the result. limitTyping leaves
 * length checks to a validator that compares an edit with the text still in the box.
 */
#include "shell/ui/editor_dialog.h"

#include "link/link_state.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QLineEdit>
#include <QValidator>

namespace {

int charactersOf(const QString &text)
{
    return int(text.size());
}

// Refuses typing beyond the limit; a text already longer (set by the
// program) may only get shorter.
class TypingLimit : public QValidator
{
public:
    TypingLimit(QLineEdit *box, int limit, EditorDialog::LengthOf lengthOf)
        : QValidator(box), box_(box), limit_(limit), lengthOf_(lengthOf)
    {
    }
    State validate(QString &input, int &) const override
    {
        const int length = lengthOf_(input);
        // With limit 10 and 14 characters in the box, 13 pass as shorter; 14 or 15 are Invalid and
        // the old text stays.
        return length <= limit_ || length < lengthOf_(box_->text()) ? Acceptable : Invalid;
    }

private:
    QLineEdit *box_;
    int limit_;
    EditorDialog::LengthOf lengthOf_;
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

void EditorDialog::limitTyping(QLineEdit *box, int limit, LengthOf lengthOf)
{
    // A smaller maximum would cut longer texts set by the program.
    box->setMaxLength(32767);
    box->setValidator(new TypingLimit(box, limit, lengthOf ? lengthOf : charactersOf));
}
