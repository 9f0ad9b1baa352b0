/*
 * Hands out the chooser that asks for a printer: the installed one, or else one that opens Qt's
 * print dialog. Both are held in function-local statics, so neither depends on the start-up order
 * of other files.
 */
#include "printing/ui/print_chooser.h"

#include <QPrintDialog>
#include <QPrinter>

namespace PrintChooser {

namespace {

class DialogChooser : public Chooser
{
public:
    bool choose(QPrinter &printer, bool selection, QWidget *parent) override
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, selection);
        return dialog.exec() == QDialog::Accepted;
    }
};

Chooser *&installed()
{
    static Chooser *chooser = nullptr;
    return chooser;
}

} // namespace

Chooser &current()
{
    static DialogChooser dialog;
    return installed() ? *installed() : dialog;
}

void install(Chooser *chooser)
{
    installed() = chooser;
}

} // namespace PrintChooser
